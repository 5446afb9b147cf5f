// Where the stand-alone IDE's help commands, F1 and Shift+F1 open the
// manual (platform/help_catalog.h).
#pragma once

#include "platform/help_catalog.h"

#include <string_view>

namespace petrel {

// The pages F1 looks a source's word up in, in order.
inline constexpr std::string_view PetrelKeywordPages[] = {"petrel-assembler.html", "isa-", "sfr-petrel.html"};

// The page of each window and dialog, by its class.
inline constexpr platform::HelpTopicName PetrelHelpTopics[] = {
    {"petrel::CEditorView", "petrel.html#the-editor"},
    {"petrel::COutputView", "petrel.html#building-and-assembling"},
    {"petrel::CRegisterView", "petrel-simulator.html#register-and-port-views"},
    {"petrel::CPortView", "petrel-simulator.html#register-and-port-views"},
    {"petrel::CControlRegisterView", "petrel-simulator.html#register-and-port-views"},
    {"petrel::CDramView", "petrel-simulator.html#memory-views"},
    {"petrel::CIramView", "petrel-simulator.html#memory-views"},
    {"petrel::CXramView", "petrel-simulator.html#memory-views"},
    {"petrel::CWatchView", "petrel-simulator.html#the-watch-window"},
    {"petrel::CAddWatchDlg", "petrel-simulator.html#the-watch-window"},
    {"petrel::CNewValueDlg", "petrel-simulator.html#changing-values"},
    {"petrel::CConnectionDlg", "petrel-board.html#the-connection-dialog"},
    {"petrel::CDownloadDlg", "petrel-board.html#downloading"},
    {"petrel::CFindDlg", "petrel.html#find-and-replace"},
    {"petrel::CReplaceDlg", "petrel.html#find-and-replace"},
    {"petrel::CFindInFilesDlg", "petrel.html#find-in-files"},
    {"petrel::CChooseDirDlg", "petrel.html#find-in-files"},
    {"petrel::DefaultSettingsDialog", "petrel.html#settings-and-workspaces"},
    {"petrel::CMainFrame", "petrel.html"},
};

}  // namespace petrel
