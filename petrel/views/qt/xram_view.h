// The external-memory view: all 64 KB as 4096 lines of 16 bytes, scrolled
// by lines and characters, with a text caret whose byte the New Value
// dialog edits.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>

namespace petrel {

class CPetrelApp;

class CXramView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kLineCount = 4096;
    static constexpr int kLineWidth = 54;

    explicit CXramView(CPetrelApp &app, QWidget *parent = nullptr);

    void OnUpdate();
    int CaretColumn() const { return caretColumn_; }
    int CaretLine() const { return caretLine_; }
    void SetCaret(int column, int line);
    int TopLine() const;
    int LeftColumn() const;
    int VisibleRows() const;
    int VisibleColumns() const;
    int characterWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    // The byte under the caret through the New Value dialog.
    void EditCaretByte(const QString &initial);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateMetrics();
    void ScrollToCaret();

    CPetrelApp &app_;
    QFont font_;
    int fontSize_ = 0;
    int caretColumn_ = 0;
    int caretLine_ = 0;
    int charWidth_ = 1;
    int lineHeight_ = 1;
};

}  // namespace petrel
