#pragma once
// The main IDE's help: the manual in the Help Directory's manual folder,
// shown in the program's help window. Help Topics opens its contents, MCS-51
// Overview the processor's page, F1 in a source the entry of the word at
// the caret, F1 and Help in a dialog the dialog's page.

#include "platform/qt/program_help.h"
#include "plover51/shell/help_topics.h"

namespace plover51 {

// The application's help, made on first use; null without an application.
platform::ProgramHelp *IdeHelp();

// The commands' and buttons' ways in; each reports a manual it cannot read.
void ShowHelpTopics();
void ShowHelpTopic(const char *target);
void ShowKeywordHelp(const QString &word);
// The page of the dialog (or window) the widget is in.
void ShowHelpFor(QWidget *widget);

}  // namespace plover51
