// The family of simulator row views (registers, ports, control registers,
// direct and internal memory, watches): one text line per row in a
// fixed-pitch font, a selected row, keys and clicks that move it, a typed
// value for the selected row through the New Value dialog, and a radix per
// row from a popup menu. Each view takes the simulator's state whenever it
// paints.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>

#include <string>

class QMenu;

namespace petrel {

class CPetrelApp;

namespace command {
// The radix commands of the popup menus: Default, Decimal, Hexadecimal,
// ASCII and Binary set radix codes 0 to 4.
constexpr int RadixDefault = 32822;
constexpr int RadixBinary = 32826;
}  // namespace command

class CRowView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The subclass calls OnUpdate once it can count its rows.
    explicit CRowView(CPetrelApp &app, QWidget *parent = nullptr);

    // Font (when FontSize changed), metrics and scroll sizes again; a repaint.
    void OnUpdate();

    virtual int RowCount() const = 0;
    // The row's text as drawn.
    virtual std::string RowText(int row) const = 0;
    // Where the value begins in the row's text; -1 for a row drawn as one
    // text. Values of rows that say where they begin are drawn in one
    // column, behind the widest name.
    virtual int ValueStart(int /*row*/) const { return -1; }
    // The character column the values are drawn at; -1 when no row says.
    int ValueColumn() const;
    int SelectedRow() const { return selectedRow_; }
    int SelectedColumn() const { return selectedColumn_; }
    bool HasSelectedRow() const { return selectedRow_ >= 0 && selectedRow_ < RowCount(); }
    int characterWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    QSize sizeHint() const override;

    // The New Value dialog for the selected row, the initial text typed;
    // nothing without a selected row.
    void EditSelectedRow(const QString &initial);
    // Radix code 0-4 for the selected row, then every view again.
    void SetSelectedRadix(int code);

protected:
    virtual QString CaptionPrefix() const = 0;
    // Stores the typed text; the message for the user when refused.
    virtual std::string SetRowText(int row, const std::string &text) = 0;
    // The radix a typed value of the row is read in (a RadixCode).
    virtual int TypedRadix(int row) const = 0;
    virtual void SetRowRadix(int row, int code) = 0;
    // Popup menu 150; the watch view has its own.
    virtual void ShowPopup(const QPoint &globalPos);
    // The radix items of the popup menus.
    void AddRadixActions(QMenu &menu);
    CPetrelApp &App() const { return app_; }
    void SetSelection(int row, int column);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateMetrics();
    int PageRows() const;
    int PageColumns() const;
    void SelectAt(const QPoint &point);
    // Keeps the selected row and column in sight.
    void ScrollToSelection();

    CPetrelApp &app_;
    QFont font_;
    int fontSize_ = 0;
    int selectedColumn_ = 0;
    int selectedRow_ = 0;
    int charWidth_ = 1;
    int lineHeight_ = 1;
};

}  // namespace petrel
