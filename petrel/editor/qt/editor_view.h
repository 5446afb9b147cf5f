#pragma once
// The source view of the stand-alone IDE: draws its document itself in a
// fixed-pitch font, with a grey margin that carries the simulator's
// breakpoints (red circles) and program counter (a blue bar); keeps a caret
// and a stream selection; turns keys, mouse and commands into the editing
// behaviour of TextEditor; prints with a page header.
//
// The program connects it through SourceViewHost and the document's
// environment, routes the view's command ids to runCommand while it is the
// active view, calls OnUpdate when every view refreshes, and drives the
// selection auto-scroll from its idle work through autoScrollStep.

#include "petrel/editor/editor_doc.h"
#include "petrel/editor/text_editor.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QTimer>

#include <optional>
#include <span>
#include <string>

class QMenu;
class QPrinter;

namespace petrel {

class SourceViewHost;

class CEditorView : public QAbstractScrollArea, private EditorDocObserver {
    Q_OBJECT

public:
    static constexpr int kHorizontalRange = 512;  // columns the horizontal scroll bar covers
    static constexpr int kMaxPresetLength = 78;   // of the word the find dialogs start with

    explicit CEditorView(CEditorDoc &document, SourceViewHost *host = nullptr, QWidget *parent = nullptr);
    ~CEditorView() override;

    CEditorDoc &document() const { return document_; }
    TextEditor &editor() { return editor_; }
    const TextEditor &editor() const { return editor_; }

    // Every view's refresh: the font and metrics anew and, while the
    // simulator stands in this source, its program counter's line in sight.
    void OnUpdate();
    // The line in sight with the caret at its start.
    void ScrollToLine(int line);
    // Find Next with the last search of the find dialogs.
    std::optional<TextPosition> FindNext(bool showMessage);
    void ReplaceSelection(const std::string &text);

    // The view's commands (petrel/editor/command_ids.h), which the program
    // routes to its active source view.
    static std::span<const int> commands();
    static bool handlesCommand(int id);
    bool isCommandEnabled(int id) const;
    // Runs an enabled command; false when it is not the view's or disabled.
    bool runCommand(int id);
    // Popup menu 151: Undo, Redo, Cut, Copy, Paste, Find, Find in Files,
    // Replace, each running the command of its id.
    QMenu *createPopupMenu(QWidget *parent);

    // The active view shows its caret and tells the main window its title.
    void setActive(bool active);
    bool isActive() const { return active_; }
    // One step of the selection auto-scroll while the mouse selects outside
    // the view; false when no mouse selection is going on.
    bool autoScrollStep();
    bool isPrinting() const { return printing_; }
    // Prints the whole text (or the printer's page range); false when the
    // printer could not start.
    bool print(QPrinter &printer);

    // Geometry in pixels, for the program and for tests.
    int characterWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    int marginWidth() const { return 2 * charWidth_; }
    QRect caretRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    // EditorDocObserver
    void textChanged() override;
    void modifiedChanged(bool modified) override;

    void updateMetrics();
    // After the editor moved: scroll bars, caret, repaint.
    void refresh();
    TextPosition positionAt(QPoint point) const;
    std::string presetWord() const;
    std::string title() const;
    bool save();
    void paintText(QPainter &painter);
    void paintMargin(QPainter &painter);

    CEditorDoc &document_;
    SourceViewHost &host_;
    TextEditor editor_;
    QFont font_;
    int fontSize_ = 0;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    bool active_ = false;
    bool printing_ = false;
    bool caretShown_ = true;
    QTimer caretBlink_;
    QPoint lastMouse_;
    int wheelRest_ = 0;
    bool syncingScrollBars_ = false;
};

}  // namespace petrel
