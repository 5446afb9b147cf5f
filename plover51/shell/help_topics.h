#pragma once
// Where the main IDE's help commands, F1 and the dialogs' Help buttons
// open the manual (platform/help_catalog.h).

#include "platform/help_catalog.h"

#include <string_view>

namespace plover51 {

inline constexpr const char *Mcs51OverviewTopic = "mcs51-overview.html";

// The pages F1 looks a source's word up in, in order: the languages the IDE
// assembles first, then the instructions and the processor tables.
inline constexpr std::string_view KeywordHelpPages[] = {
    "relocatable-assembler.html", "preprocessor.html", "absolute-assembler.html", "isa-",
    "sfr-8052.html",              "sfr-80c515.html",   "sfr-80c517.html",
};

// The page of each dialog, by its class or its object name.
inline constexpr platform::HelpTopicName DialogHelpTopics[] = {
    {"plover51::CNewProjectDlg", "projects.html#the-new-project-dialog"},
    {"plover51::CModuleDlg", "projects.html#creating-a-module"},
    {"plover51::CAddModulesDlg", "projects.html#importing-copying-and-deleting-modules"},
    {"plover51::ZChoiceDlg", "projects.html#importing-copying-and-deleting-modules"},
    {"125", "building.html#tool-chains-and-targets"},  // the Toolchain / Target Options dialog
    {"Melk51v1Pp", "linker.html#linker-options"},
    {"Tovan51v1PSheet", "building.html#assembly-options"},
    {"Fenn51v1PSheet", "building.html#c-options"},
    {"plover51::ZEditorOptionsDlg", "editor.html#editor-options"},
    {"plover51::ZSyntaxColoringDlg", "editor.html#syntax-colouring"},
    {"plover51::ZPrintDialog", "editor.html#printing"},
    {"plover51::ZPrinterMarginsDlg", "editor.html#printing"},
    {"plover51::ZFindDialog", "editor.html#find-and-replace"},
    {"plover51::ZFindInFilesDlg", "editor.html#find-in-files"},
    {"ZDirectoryDialog", "editor.html#find-in-files"},
    {"WorkDirectoryDialog", "settings.html#the-main-ides-folders"},
    {"plover51::ZCustomizeDlg", "settings.html#toolbars-and-menus"},
    {"plover51::CTTYSettingsDlg", "boards.html#tty-options"},
    {"plover51::CDownloadInProgressDlg", "boards.html#downloading"},
    {"plover51::CBreakpointsDlg", "debugger.html#breakpoints"},
    {"plover51::CWatchDlg", "debugger.html#watches"},
};

}  // namespace plover51
