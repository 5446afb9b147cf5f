/*
 * Checks how flags, formats and error numbers turn into message boxes, without showing one. A
 * ScopedPrompter puts a ScriptedPrompter in place for the length of a test; it hands out the
 * queued answers and records each box for comparison.
 */
#include "plover51/shell/message_boxes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace plover51;
using platform::Answer;
using platform::Buttons;
using platform::IconKind;

TEST(MessageBoxes, CaptionIconAndButtonsFollowTheFlags)
{
    struct Case {
        unsigned flags;
        const char *caption;
        IconKind icon;
        Buttons buttons;
    };
    // The caption depends on the icon flag alone. A question and a box without an icon share the
    // plain Message caption, and the exclamation flag gives the same box as the warning flag.
    const Case cases[] = {
        {MB_ICONERROR, "PLOVER Error", IconKind::Error, Buttons::Ok},
        {MB_ICONWARNING | MB_YESNO, "PLOVER Warning", IconKind::Warning, Buttons::YesNo},
        {MB_ICONEXCLAMATION, "PLOVER Warning", IconKind::Warning, Buttons::Ok},
        {MB_ICONINFORMATION | MB_OKCANCEL, "PLOVER Information", IconKind::Information, Buttons::OkCancel},
        {MB_ICONQUESTION | MB_YESNOCANCEL, "PLOVER Message", IconKind::Question, Buttons::YesNoCancel},
        {MB_RETRYCANCEL, "PLOVER Message", IconKind::None, Buttons::RetryCancel},
    };
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    for (const Case &c : cases) {
        prompter.clear();
        // Retry is given even to boxes that have no such button, which shows that the answer is
        // passed on unchanged.
        prompter.answer(Answer::Retry);
        EXPECT_EQ(FormatMessageBox(c.flags, "text"), Answer::Retry);
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].caption, c.caption);
        EXPECT_EQ(prompter.asked()[0].icon, c.icon);
        EXPECT_EQ(prompter.asked()[0].buttons, c.buttons);
    }
}

TEST(MessageBoxes, OutsideTextIsNeverAFormatAndNeverCut)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    // The percent signs would be expanded if the finished text were formatted a second time, and
    // 2000 characters would show up a short fixed buffer.
    const std::string path = "/w/%s%n%x/" + std::string(2000, 'p') + ".c";
    FormatMessageBox(MB_ICONERROR, "Unable to save %s", path.c_str());
    ASSERT_EQ(prompter.messageTexts().size(), 1u);
    EXPECT_EQ(prompter.messageTexts()[0], "Unable to save " + path);
}

TEST(MessageBoxes, SystemErrorBoxAddsTheSystemsText)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    // The expected texts come from strerror() too, so the test does not depend on the wording of
    // the C library.
    const std::string noEntry = std::strerror(ENOENT);
    FormatSystemErrorBox(MB_ICONERROR, ENOENT, "Cannot open %s", "a.asm");
    FormatSystemErrorBox(MB_ICONERROR, EACCES);
    // Set directly before the call, since calls in between may change errno.
    errno = ENOENT;
    FormatSystemErrorBox(MB_ICONERROR, 0);  // 0: the thread's last error
    const auto texts = prompter.messageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Cannot open a.asm\r\n" + noEntry);
    EXPECT_EQ(texts[1], std::strerror(EACCES));
    EXPECT_EQ(texts[2], noEntry);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Error");
}

TEST(MessageBoxes, InputBoxKeepsAt256Characters)
{
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    // The limit applies in both directions: 300 characters offered are cut to 256, and so are 300
    // typed.
    prompter.answerInput(std::string(300, '7'));
    prompter.answerInput(std::nullopt);
    std::string value(300, '1');
    EXPECT_TRUE(InputBox("Line No:", "Jump", value));
    EXPECT_EQ(value, std::string(256, '7'));
    EXPECT_EQ(prompter.asked()[0].value, std::string(256, '1'));
    // The queued nullopt acts as Cancel: the call returns false and value keeps the result of the
    // first box.
    EXPECT_FALSE(InputBox("Line No:", "Jump", value));
    EXPECT_EQ(value, std::string(256, '7'));
}
