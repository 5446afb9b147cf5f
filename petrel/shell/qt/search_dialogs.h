// The Find and Replace dialogs as the source views use them. They plug in
// like the jobs; without them Find and Replace stay disabled.
#pragma once

#include "petrel/editor/text_editor.h"

#include <string>

namespace petrel {

class CEditorView;

class SearchDialogs {
public:
    virtual ~SearchDialogs();
    // The Find dialog, its text preset; true on Find Next.
    virtual bool RunFind(const std::string &preset) = 0;
    // The Replace dialog working on the view.
    virtual void RunReplace(CEditorView &view, const std::string &preset) = 0;
    // What the dialogs left for Find Next.
    virtual SearchRequest LastSearch() const = 0;
};

}  // namespace petrel
