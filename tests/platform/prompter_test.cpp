/*
 * Tests how questions to the user get their answers through the installed prompter, from a script
 * or with no prompter at all. The message box, input box and beep calls go to one current
 * prompter, which installPrompter() swaps and ScopedPrompter swaps for the length of a scope.
 * Where nobody answers, a message box gets the answer that closing it would give.
 */
#include "platform/prompter.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Prompter, CloseAnswerIsCancelWhereOfferedElseTheLastButton)
{
    const std::pair<Buttons, Answer> cases[] = {
        {Buttons::Ok, Answer::Ok},
        {Buttons::OkCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},
    };
    for (auto [buttons, expected] : cases)
        EXPECT_EQ(closeAnswer(buttons), expected) << static_cast<int>(buttons);
}

TEST(Prompter, WithoutPrompterNothingIsAskedAndNothingAgreed)
{
    // The prompter that was installed before comes back as the result and has to be put back at
    // the end, or later tests would run without it.
    Prompter *previous = installPrompter(nullptr);
    EXPECT_EQ(showMessageBox("PLOVER Warning", "Delete?", IconKind::Warning, Buttons::YesNo), Answer::No);
    std::string value = "kept";
    // When the input box is not confirmed, the caller's value must stay as it was.
    EXPECT_FALSE(showInputBox("Name", "Title", value));
    EXPECT_EQ(value, "kept");
    beep(IconKind::Error);
    installPrompter(previous);
}

TEST(ScriptedPrompter, RecordsQuestionsAndAnswersFromTheScript)
{
    ScriptedPrompter script;
    ScopedPrompter scope(script);
    script.answer(Answer::Yes);
    script.answerInput(std::string("new"));
    // An empty optional plays the part of a cancelled input box.
    script.answerInput(std::nullopt);

    EXPECT_EQ(showMessageBox("Cap", "first", IconKind::Question, Buttons::YesNoCancel), Answer::Yes);
    // The script is used up: the box is closed.
    EXPECT_EQ(showMessageBox("Cap", "second", IconKind::Error, Buttons::OkCancel), Answer::Cancel);
    beep(IconKind::Error);
    std::string value = "old";
    EXPECT_TRUE(showInputBox("Prompt", "Title", value));
    EXPECT_EQ(value, "new");
    EXPECT_FALSE(showInputBox("Prompt", "Title", value));
    EXPECT_EQ(value, "new");

    const auto &asked = script.asked();
    // Two message boxes, one beep and two input boxes make five records, in the order of the
    // calls.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].caption, "Cap");
    EXPECT_EQ(asked[0].icon, IconKind::Question);
    EXPECT_EQ(asked[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(asked[2].kind, PromptRecord::Kind::Beep);
    EXPECT_EQ(asked[2].icon, IconKind::Error);
    EXPECT_EQ(asked[3].kind, PromptRecord::Kind::InputBox);
    EXPECT_EQ(asked[3].caption, "Title");
    EXPECT_EQ(asked[3].text, "Prompt");
    // The record holds the value offered to the user, not the "new" that the script gave back.
    EXPECT_EQ(asked[3].value, "old");
    EXPECT_EQ(script.messageTexts(), (std::vector<std::string>{"first", "second"}));
}

TEST(ScriptedPrompter, ScopePutsThePreviousPrompterBack)
{
    ScriptedPrompter outer, inner;
    ScopedPrompter outerScope(outer);
    {
        ScopedPrompter innerScope(inner);
        EXPECT_EQ(currentPrompter(), &inner);
    }
    EXPECT_EQ(currentPrompter(), &outer);
}
