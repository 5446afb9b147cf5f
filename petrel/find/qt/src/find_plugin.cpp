/*
 * Opens the search dialogs over the main frame and passes on what the user entered. RunDialog
 * fills request_ and Start runs the search from it, so Start belongs after a RunDialog that
 * returned true. The Find dialog's entries travel through the profile instead, where LastSearch
 * reads them back.
 */
#include "petrel/find/qt/find_plugin.h"

#include "petrel/find/qt/find_dialog.h"
#include "petrel/find/qt/find_in_files_dialog.h"
#include "petrel/find/qt/search_profile.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"


namespace petrel {

bool FindPlugin::RunDialog(const std::string &preset)
{
    CFindInFilesDlg dialog(app_.GetProfile(), preset, app_.ActiveSourceFolder().toStdString(), app_.MainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Filled by position, so the order matters: swapped flags would still compile. Cancel returns
    // earlier and keeps the previous request.
    request_ = {dialog.Text(),      dialog.Folder(),     dialog.Filter(),
                dialog.MatchCase(), dialog.WholeWords(), dialog.Subdirectories()};
    return true;
}

void FindPlugin::Start()
{
    state_.Start(request_.text, request_.folder, request_.filter, app_.Output(), request_.matchCase,
                 request_.wholeWords, request_.subdirectories);
    app_.Idle().wake();
}

bool FindPlugin::RunFind(const std::string &preset)
{
    CFindDlg dialog(app_.GetProfile(), preset, app_.MainFrame());
    return dialog.exec() == QDialog::Accepted;
}

void FindPlugin::RunReplace(CEditorView &view, const std::string &preset)
{
    CReplaceDlg dialog(app_.GetProfile(), view, preset, app_.MainFrame());
    dialog.exec();
}

SearchRequest FindPlugin::LastSearch() const { return LoadLastSearch(app_.GetProfile()); }

}  // namespace petrel
