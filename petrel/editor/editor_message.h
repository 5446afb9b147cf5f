#pragma once
// The editor's message boxes: captioned with the program's name, as the
// program's own boxes are.

#include "platform/prompter.h"

#include <string>

namespace petrel {

void showEditorMessage(const std::string &text, platform::IconKind icon = platform::IconKind::None);

}  // namespace petrel
