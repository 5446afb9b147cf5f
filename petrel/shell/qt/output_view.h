// The output view: the program's output list in a fixed-pitch font, a
// selected line drawn white on dark blue, and a jump from a message or hit
// line to the source file and line it names (double click, Enter).
#pragma once

#include "petrel/shell/output_list.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <string>

namespace petrel {

class COutputView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // What the view needs of the program.
    class Host {
    public:
        virtual ~Host();
        virtual const COutputList &OutputList() const = 0;
        virtual int FontSize() const = 0;
        // Line counted from 0.
        virtual void OpenSourceAtLine(const std::string &path, int line) = 0;
    };

    explicit COutputView(Host &host, QWidget *parent = nullptr);

    // Metrics again, a repaint, and a selection past the list's end gone.
    void OnUpdate();
    // Unless a line is selected: the last line at the bottom.
    void ScrollToEnd();
    // Opens the file and line the selected line names; nothing without one.
    void JumpToSource();

    int SelectedLine() const { return selectedLine_; }
    int SelectedColumn() const { return selectedColumn_; }
    int characterWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateMetrics();
    int PageLines() const;
    // Moves the selected line, clamped to the list, and keeps it in sight.
    void MoveSelection(int line);

    Host &host_;
    QFont font_;
    int fontSize_ = 0;
    int selectedColumn_ = -1;
    int selectedLine_ = -1;
    int charWidth_ = 1;
    int lineHeight_ = 1;
};

}  // namespace petrel
