#pragma once
// The editor's environment in a Qt program: the system's clipboard. The
// program derives from it to answer the settings.

#include "petrel/editor/editor_environment.h"

namespace petrel {

class QtEditorEnvironment : public EditorEnvironment {
public:
    // The text's bytes are Latin-1 characters, as the views show them.
    void setClipboardText(const std::string &text) override;
    std::optional<std::string> clipboardText() const override;
};

}  // namespace petrel
