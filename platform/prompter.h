#pragma once
// Message boxes and input boxes without a window system.
//
// Code that must ask the user goes through the process-wide Prompter: the
// programs install the Qt one (platform/qt), tests a ScriptedPrompter that
// records every question and answers from a script.

#include "platform/export.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The icon of a box, which also chooses its beep.
enum class IconKind { None, Error, Warning, Information, Question };

// The buttons a box offers, in their order on screen.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

// The button pressed; the values are the classic dialog result codes.
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// What closing the box (Escape) answers: Cancel where offered, else the last
// button. Also the answer when nobody can be asked.
PLATFORM_API Answer closeAnswer(Buttons buttons);

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    IconKind icon = IconKind::None;
    Buttons buttons = Buttons::Ok;
};

class PLATFORM_API Prompter {
public:
    virtual ~Prompter();
    // Shows the box modally and gives the button pressed.
    virtual Answer messageBox(const MessageBoxRequest &request) = 0;
    // A one-line input box: value is the initial text and, on OK, the text
    // entered. False on Cancel (value unchanged).
    virtual bool inputBox(const std::string &prompt, const std::string &title, std::string &value) = 0;
    // The system sound that goes with the icon.
    virtual void beep(IconKind icon) = 0;
};

// Installs the process-wide prompter (null removes it) and returns the old one.
PLATFORM_API Prompter *installPrompter(Prompter *prompter);
PLATFORM_API Prompter *currentPrompter();

// Through the current prompter. Without one nothing is shown: a message box
// gives closeAnswer(buttons), an input box false, a beep nothing.
PLATFORM_API Answer showMessageBox(const std::string &caption, const std::string &text, IconKind icon = IconKind::None,
                                   Buttons buttons = Buttons::Ok);
PLATFORM_API bool showInputBox(const std::string &prompt, const std::string &title, std::string &value);
PLATFORM_API void beep(IconKind icon);

// Installs a prompter for the lifetime of this object, then puts the old one back.
class PLATFORM_API ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter &prompter) : previous_(installPrompter(&prompter)) {}
    ~ScopedPrompter() { installPrompter(previous_); }
    ScopedPrompter(const ScopedPrompter &) = delete;
    ScopedPrompter &operator=(const ScopedPrompter &) = delete;

private:
    Prompter *previous_;
};

// One question put to a ScriptedPrompter, or one beep.
struct PromptRecord {
    enum class Kind { MessageBox, InputBox, Beep };
    Kind kind = Kind::MessageBox;
    std::string caption;  // message box caption, input box title
    std::string text;     // message box text, input box prompt
    IconKind icon = IconKind::None;
    Buttons buttons = Buttons::Ok;
    std::string value;  // input box: the initial text
};

// For tests: records what was asked and answers from a script. A message box
// without a scripted answer gets closeAnswer(buttons); an input box without
// one is cancelled.
class PLATFORM_API ScriptedPrompter : public Prompter {
public:
    // Queues the answer of the next message box.
    void answer(Answer answer) { answers_.push_back(answer); }
    // Queues the next input box: the text then OK, or nothing for Cancel.
    void answerInput(std::optional<std::string> value) { inputs_.push_back(std::move(value)); }

    const std::vector<PromptRecord> &asked() const { return asked_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;
    void clear();

    Answer messageBox(const MessageBoxRequest &request) override;
    bool inputBox(const std::string &prompt, const std::string &title, std::string &value) override;
    void beep(IconKind icon) override;

private:
    std::vector<PromptRecord> asked_;
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> inputs_;
};

}  // namespace platform
