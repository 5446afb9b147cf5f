/*
 * Checks the undo and redo steps that a TextEditor keeps for its document: how many there are,
 * what counts as one, and when redo ends. Edits go in through the editor, and the text is read
 * back from the document.
 */
#include "petrel/editor/editor_test_support.h"

#include "petrel/editor/text_editor.h"

using namespace petrel;
using petrel::test::EditorTest;
using petrel::test::lines;

namespace {

class UndoRingTest : public EditorTest {
protected:
    // Counts by undoing, so it leaves the text at the oldest state still reachable, with those
    // steps waiting for redo.
    int undoable()
    {
        int steps = 0;
        for (; editor_.canUndo(); ++steps)
            editor_.Undo();
        return steps;
    }
    // Declared before the editor, which refers to it and so must be destroyed first.
    CEditorDoc doc_{settings_};
    TextEditor editor_{doc_};
};

TEST_F(UndoRingTest, OnlyTheLast99StepsStayUndoable)
{
    for (int i = 0; i < 100; ++i)
        editor_.character(static_cast<char>('a' + i % 26), false, false);
    EXPECT_EQ(undoable(), 99);
    // The first of the 100 typed characters has lost its step and can't be taken back.
    EXPECT_EQ(doc_.GetLine(0), "a");
    int redone = 0;
    for (; editor_.canRedo(); ++redone)
        editor_.Redo();
    EXPECT_EQ(redone, 99);
    EXPECT_EQ(doc_.GetLine(0).size(), 100u);
}

TEST_F(UndoRingTest, AStepThatChangesNothingIsNoStep)
{
    editor_.keyDown(EditorKey::Right, false, false);
    editor_.character(chars::Backspace, false, false);  // at the text's start
    editor_.keyDown(EditorKey::Delete, false, false);   // at the text's end
    EXPECT_FALSE(editor_.canUndo());
}

TEST_F(UndoRingTest, AnEditAfterUndoEndsTheRedoSteps)
{
    editor_.character('a', false, false);
    editor_.character('b', false, false);
    editor_.Undo();
    EXPECT_TRUE(editor_.canRedo());
    editor_.character('c', false, false);
    EXPECT_FALSE(editor_.canRedo());
    EXPECT_EQ(doc_.GetLine(0), "ac");
}

TEST_F(UndoRingTest, RecordsHoldTextsAndPlacesOfAnyLength)
{
    // A block far beyond 64 KB, pasted at a column and line beyond 65535.
    const std::string row(70000, 'x');
    std::string text;
    for (int i = 0; i < 70000; ++i)
        text += "\n";
    doc_.ReadText(text + row);
    editor_.select({70000, 70000}, {70000, 70000});
    const std::string block(100000, 'B');
    editor_.ReplaceSelection(block + "\n" + block);
    EXPECT_EQ(doc_.GetLine(70000), row + block);
    // Selects the row's last x, the first block, the line break and one B of the second block.
    // Typing Z over it joins the lines: 69999 x, Z, then 99999 B.
    editor_.select({69999, 70000}, {1, 70001});
    editor_.character('Z', false, false);
    const std::string typed = std::string(69999, 'x') + "Z" + block.substr(1);
    EXPECT_EQ(doc_.GetLine(70000), typed);
    editor_.Undo();
    editor_.Undo();
    EXPECT_EQ(doc_.GetLine(70000), row);
    EXPECT_EQ(doc_.GetLineCount(), 70001);
    editor_.Redo();
    editor_.Redo();
    EXPECT_EQ(doc_.GetLine(70000), typed);
    EXPECT_EQ(doc_.GetLineCount(), 70001);
    EXPECT_EQ(editor_.caret(), (TextPosition{70000, 70000}));
}

}  // namespace
