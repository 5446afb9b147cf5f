/*
 * Shows editor messages in a platform box under one fixed title.
 */
#include "petrel/editor/editor_message.h"

namespace petrel {

void showEditorMessage(const std::string &text, platform::IconKind icon)
{
    platform::showMessageBox("Petrel", text, icon);
}

}  // namespace petrel
