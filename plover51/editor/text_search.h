#pragma once
// Searching a source view: the text and options of the last search, which
// Find Next repeats, and the searches themselves.

#include <QString>

namespace plover51 {

class ZSourceView;

struct SearchOptions {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true;
};

// The last search of the program.
SearchOptions &LastSearch();

// Selects the next match from the caret on, wrapping at the end; when there
// is none, says so. False when nothing was found.
bool FindNext(ZSourceView &view, const SearchOptions &options);
// Replaces the selection when it is a match, then finds the next one.
bool ReplaceNext(ZSourceView &view, const SearchOptions &options, const QString &replacement);
// Replaces every match in the text as one undo step; the count replaced.
int ReplaceAll(ZSourceView &view, const SearchOptions &options, const QString &replacement);

// Find Next with a text (the toolbar's find box) in the active view.
void FindNextInActiveView(const QString &text);

}  // namespace plover51
