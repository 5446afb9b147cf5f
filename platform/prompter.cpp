/*
 * Routes questions for the user through one process-wide pointer, and implements a prompter that
 * answers from queues. The free functions load the pointer once and work with that copy, so a null
 * check and the call after it see the same prompter. The pointer owns nothing: whoever installs a
 * prompter must keep it alive until it is replaced.
 */
#include "platform/prompter.h"

#include <atomic>

namespace platform {

namespace {
// Atomic, so a swap and a load on different threads see a whole pointer; it does not extend the
// prompter's lifetime.
std::atomic<Prompter *> g_prompter{nullptr};
}

Prompter::~Prompter() = default;

Answer closeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: break;
    }
    // Reached through the breaks by the three sets that have a Cancel button.
    return Answer::Cancel;
}

Prompter *installPrompter(Prompter *prompter) { return g_prompter.exchange(prompter); }

Prompter *currentPrompter() { return g_prompter.load(); }

Answer showMessageBox(const std::string &caption, const std::string &text, IconKind icon, Buttons buttons)
{
    Prompter *prompter = currentPrompter();
    if (prompter == nullptr)
        return closeAnswer(buttons);
    return prompter->messageBox({caption, text, icon, buttons});
}

bool showInputBox(const std::string &prompt, const std::string &title, std::string &value)
{
    Prompter *prompter = currentPrompter();
    return prompter != nullptr && prompter->inputBox(prompt, title, value);
}

void beep(IconKind icon)
{
    if (Prompter *prompter = currentPrompter())
        prompter->beep(icon);
}

std::vector<std::string> ScriptedPrompter::messageTexts() const
{
    std::vector<std::string> texts;
    for (const PromptRecord &record : asked_)
        if (record.kind == PromptRecord::Kind::MessageBox)
            texts.push_back(record.text);
    return texts;
}

void ScriptedPrompter::clear()
{
    asked_.clear();
    answers_.clear();
    inputs_.clear();
}

Answer ScriptedPrompter::messageBox(const MessageBoxRequest &request)
{
    // Recorded before the queue is looked at, so a box without a scripted answer still shows up in
    // asked().
    asked_.push_back(
        {PromptRecord::Kind::MessageBox, request.caption, request.text, request.icon, request.buttons, {}});
    if (answers_.empty())
        return closeAnswer(request.buttons);
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool ScriptedPrompter::inputBox(const std::string &prompt, const std::string &title, std::string &value)
{
    asked_.push_back({PromptRecord::Kind::InputBox, title, prompt, IconKind::None, Buttons::OkCancel, value});
    if (inputs_.empty())
        return false;
    // Moved out before the pop destroys the element. An empty optional is a scripted Cancel: it is
    // used up, and value keeps its initial text.
    std::optional<std::string> input = std::move(inputs_.front());
    inputs_.pop_front();
    if (!input)
        return false;
    value = std::move(*input);
    return true;
}

void ScriptedPrompter::beep(IconKind icon)
{
    asked_.push_back({PromptRecord::Kind::Beep, {}, {}, icon, Buttons::Ok, {}});
}

}  // namespace platform
