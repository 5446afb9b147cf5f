/*
 * Runs the find and replace commands on a source view and remembers the search for the next time.
 * The searches go through findFrom, which starts either at a given place or beside the current
 * selection. Replacing one match relies on the selection left by the previous search, so repeated
 * calls walk through the text match by match.
 */
#include "plover51/editor/text_search.h"

#include "plover51/editor/source_view.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"

namespace plover51 {

namespace {

bool findFrom(ZSourceView &view, const SearchOptions &options, bool wrap, int line = -1, int index = -1)
{
    if (line < 0) {
        // On from the selection: past its end forwards, before its start
        // backwards, so the match selected last is not found again.
        const long position = view.SendScintilla(options.forward ? QsciScintilla::SCI_GETSELECTIONEND
                                                                 : QsciScintilla::SCI_GETSELECTIONSTART);
        view.lineIndexFromPosition(static_cast<int>(position), &line, &index);
    }
    // The first false makes the text literal rather than a regular expression; the last argument
    // scrolls the match into view.
    return view.findFirst(options.text, false, options.matchCase, options.wholeWord, wrap, options.forward, line, index,
                          true);
}

void reportNotFound(const QString &text)
{
    FormatMessageBox(MB_ICONINFORMATION, "Cannot find \"%s\".", text.toLatin1().constData());
}

bool selectionMatches(const ZSourceView &view, const SearchOptions &options)
{
    const QString selected = view.selectedText();
    return !selected.isEmpty() &&
        selected.compare(options.text, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

}  // namespace

SearchOptions &LastSearch()
{
    static SearchOptions last;
    return last;
}

// An empty text returns without a message and leaves the remembered search as it was.
bool FindNext(ZSourceView &view, const SearchOptions &options)
{
    if (options.text.isEmpty())
        return false;
    LastSearch() = options;
    if (findFrom(view, options, true))
        return true;
    reportNotFound(options.text);
    return false;
}

// The result tells whether a next match was found, not whether anything was replaced. The first
// call usually only selects a match; the second replaces it.
bool ReplaceNext(ZSourceView &view, const SearchOptions &options, const QString &replacement)
{
    if (options.text.isEmpty() || view.isReadOnly())
        return false;
    if (selectionMatches(view, options))
        view.replaceSelectedText(replacement);
    return FindNext(view, options);
}

int ReplaceAll(ZSourceView &view, const SearchOptions &options, const QString &replacement)
{
    if (options.text.isEmpty() || view.isReadOnly())
        return 0;
    LastSearch() = options;
    SearchOptions forward = options;
    forward.forward = true;
    int count = 0;
    view.beginUndoAction();
    // Each replacement moves the search on past itself, so the loop ends.
    for (bool found = findFrom(view, forward, false, 0, 0); found; found = view.findNext()) {
        view.replace(replacement);
        ++count;
    }
    view.endUndoAction();
    if (count == 0)
        reportNotFound(options.text);
    return count;
}

void FindNextInActiveView(const QString &text)
{
    ZSourceView *view = ActiveSourceView();
    if (view == nullptr)
        return;
    SearchOptions options = LastSearch();
    options.text = text;
    options.forward = true;
    FindNext(*view, options);
    view->setFocus();
}

}  // namespace plover51
