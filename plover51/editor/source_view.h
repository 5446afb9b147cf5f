#pragma once
// The editor view of a source document on QScintilla. It shares the
// document's buffer and adds what the IDE needs: the line marks in the left
// margin, the caret position in the status bar, the context menu with
// Keyword Help, Read-Only and Close, Jump to Line, the font and colours of
// the editor settings, and the reaction to reloads and option changes.

#include "plover51/editor/source_doc.h"

#include <QPointer>
#include <Qsci/qsciscintilla.h>

namespace plover51 {

class ZSyntaxLexer;

class ZSourceView : public QsciScintilla {
    Q_OBJECT
public:
    explicit ZSourceView(ZSourceDoc &document, QWidget *parent = nullptr);
    ~ZSourceView() override;

    ZSourceDoc *document() const { return document_.data(); }
    ZSyntaxLexer *syntaxLexer() const { return lexer_; }

    // Font, tabs and colours from the document's editor settings; the
    // marker size follows the line height.
    void ApplyFontSettings();
    int markerSize() const { return markerSize_; }

    // After a mark was set on the line (1-based): the line is scrolled into
    // view when it lies outside the window, and the caret goes to it.
    void ShowMarkedLine(int line);

    // Jump to Line: asks for the number; a text that is no line number
    // does nothing.
    void OnJumpToLine();
    void OnKeywordHelp();
    void OnReadOnly();
    bool CanCopy() const;
    bool CanCut() const;
    // The word at the caret: letters, digits, "_" and the extra word
    // characters; empty when the caret is on none.
    QString WordAtCaret() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onDocumentChanged(QObject *sender, int hint);
    void onCaretMoved();
    void defineMarkers();
    void restyle();

    QPointer<ZSourceDoc> document_;
    ZSyntaxLexer *lexer_ = nullptr;
    int markerSize_ = 0;
    bool mouseSelecting_ = false;
};

// The font of the editor settings; a face the system lacks falls back to
// its fixed-pitch font.
QFont EditorSettingsFont(const EditorSettings &settings);

// The view of the active child window when it is a source view, or null.
ZSourceView *ActiveSourceView();

}  // namespace plover51
