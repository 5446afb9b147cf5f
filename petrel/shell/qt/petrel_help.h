// The stand-alone IDE's help: the manual in the installation's Documents
// folder, in the program's help window. Help Topics opens its contents;
// F1 opens the entry of the word at a source's caret, or the page of the
// active window or dialog; Shift+F1 the page of the window clicked next.
#pragma once

#include "petrel/shell/help_topics.h"
#include "platform/qt/program_help.h"

namespace petrel {

class CPetrelApp;

// The application's help, made on the first call.
platform::ProgramHelp &PetrelHelp(CPetrelApp &app);

}  // namespace petrel
