// The search dialogs and Find in Files in the program: the Find and Replace
// dialogs for the source views, and the Find in Files job that the idle
// work advances.
//
//     FindPlugin find(app);
//     app.SetFindInFiles(&find);
//     app.SetSearchDialogs(&find);
#pragma once

#include "petrel/find/find_in_files_state.h"
#include "petrel/shell/jobs.h"
#include "petrel/shell/qt/search_dialogs.h"

#include <string>

namespace petrel {

class CPetrelApp;

class FindPlugin : public FindInFilesJob, public SearchDialogs {
public:
    explicit FindPlugin(CPetrelApp &app) : app_(app) {}

    // FindInFilesJob
    bool RunDialog(const std::string &preset) override;
    void Start() override;
    void Step() override { state_.Step(); }
    bool IsRunning() const override { return state_.IsRunning(); }

    // SearchDialogs
    bool RunFind(const std::string &preset) override;
    void RunReplace(CEditorView &view, const std::string &preset) override;
    SearchRequest LastSearch() const override;

private:
    struct Request {
        std::string text;
        std::string folder;
        std::string filter;
        bool matchCase = false;
        bool wholeWords = false;
        bool subdirectories = false;
    };

    CPetrelApp &app_;
    CFindInFilesState state_;
    Request request_;
};

}  // namespace petrel
