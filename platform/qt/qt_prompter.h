#pragma once
// Message boxes and the input box as Qt dialogs, for the programs:
//     static platform::QtPrompter prompter;
//     platform::installPrompter(&prompter);

#include "platform/prompter.h"
#include "platform/qt/export.h"

namespace platform {

// Boxes are modal to the active modal dialog, else to the active window.
// Without a QApplication nothing is shown (the answers of showMessageBox
// without a prompter).
class PLATFORM_QT_API QtPrompter : public Prompter {
public:
    Answer messageBox(const MessageBoxRequest &request) override;
    // The input box names its controls "prompt" and "value"; its text comes
    // up selected.
    bool inputBox(const std::string &prompt, const std::string &title, std::string &value) override;
    void beep(IconKind icon) override;
};

}  // namespace platform
