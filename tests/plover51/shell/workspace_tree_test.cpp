/*
 * Checks the workspace tree at two levels: how single values are encoded in a node, and how a
 * whole tree is written to and read from sectioned text. Values are set on a WorkspaceNode and
 * read back both raw and decoded, which pins the stored form as well as the round trip. The
 * profile tests then go through WriteWorkspaceProfile and ReadWorkspaceProfile, including handmade
 * texts with dangling, odd or repeated child entries.
 */
#include "plover51/shell/workspace_tree.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(WorkspaceEncoding, BytesAreTwoLettersLowNibbleFirst)
{
    // The length is given because the first byte is zero and would otherwise end the string. A to
    // P stand for 0 to 15: 1F gives P for its low half F, then B for 1.
    const std::string bytes("\x00\x1F\xA5\xFF", 4);
    EXPECT_EQ(EncodeWorkspaceBytes(bytes), "AAPBFKPP");
    EXPECT_EQ(DecodeWorkspaceBytes("AAPBFKPP"), bytes);
    // In turn: an odd number of letters, a letter just past P, lower case, and the character just
    // before A.
    for (const char *bad : {"A", "AQ", "aa", "A@"})
        EXPECT_FALSE(DecodeWorkspaceBytes(bad)) << bad;
}

TEST(WorkspaceEncoding, ByteValuesPast250LettersGoInPieces)
{
    const struct {
        std::size_t size;
        std::size_t pieces;  // 0: one plain value
    } cases[] = {{44, 0}, {125, 0}, {126, 2}, {250, 2}, {251, 3}};
    // A byte takes two letters, so 125 bytes fill exactly 250 and stay one value, while 126 bytes
    // make 252 letters: one piece of 250 and one of 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes;
        // Steps of 7 do not repeat within 256 bytes, so pieces joined in the wrong order would
        // show.
        for (std::size_t i = 0; i < c.size; ++i)
            bytes += static_cast<char>(i * 7);
        WorkspaceNode node("n");
        node.setBytes("DockState", bytes);
        EXPECT_EQ(node.value("DockState").has_value(), c.pieces == 0);
        if (c.pieces != 0) {
            EXPECT_EQ(node.intValue("DockState_BinCount"), static_cast<long long>(c.pieces));
            EXPECT_EQ(node.value("DockState_BinVal0")->size(), 250u);
            EXPECT_EQ(node.value("DockState_BinVal" + std::to_string(c.pieces - 1))->size(),
                      c.size * 2 - (c.pieces - 1) * 250);
            // Pieces count from 0, so the index equal to the count must be absent.
            EXPECT_FALSE(node.value("DockState_BinVal" + std::to_string(c.pieces)));
        }
        EXPECT_EQ(node.bytesValue("DockState"), bytes);
    }
}

TEST(WorkspaceEncoding, FlagsIntegersPlacementAndCaret)
{
    WorkspaceNode node("n");
    node.setFlag("On", true);
    node.setFlag("Off", false);
    node.setValue("Odd", "yes");
    node.setValue("Lower", "true");
    node.setInt("Count", -1);
    EXPECT_EQ(node.value("On"), "True");
    EXPECT_EQ(node.value("off"), "False");
    EXPECT_EQ(node.flagValue("On"), true);
    EXPECT_EQ(node.flagValue("Lower"), true);
    // An unknown word is a present value of false, whereas a missing name gives an empty optional.
    // EXPECT_FALSE on the optional tests only for emptiness, hence the comparison here.
    EXPECT_EQ(node.flagValue("Odd"), false);
    EXPECT_FALSE(node.flagValue("Missing"));
    EXPECT_EQ(node.intValue("count"), -1);
    EXPECT_FALSE(node.intValue("Odd"));

    // The second number goes into the upper 16 bits: 7 * 65536 + 120 = 458872.
    EXPECT_EQ(EncodeCursorPos(120, 7), 7 * 65536 + 120);
    EXPECT_EQ(DecodeCursorPos(7 * 65536 + 120), std::make_pair(120, 7));

    const WindowPlacement placement{3, 10, 20, 810, 620};
    const std::string bytes = EncodeWindowPlacement(placement);
    ASSERT_EQ(bytes.size(), 44u);
    node.setBytes("WindowPlacement", bytes);
    // 44 bytes make 88 letters, below the limit of 250, so the placement is stored as one plain
    // value.
    EXPECT_EQ(node.value("WindowPlacement")->size(), 88u);
    EXPECT_EQ(DecodeWindowPlacement(*node.bytesValue("WindowPlacement")), placement);
    // One byte short, 43 instead of 44, is rejected and not filled up.
    EXPECT_FALSE(DecodeWindowPlacement(bytes.substr(1)));
}

TEST(WorkspaceProfile, TheTreeIsOneSectionPerNodeWithItsChildrenListed)
{
    WorkspaceNode root(WorkspaceRootName);
    WorkspaceNode &frame = root.child("Frames").child("MainFrame");
    frame.setValue("Title", "Plover51 - demo");
    frame.setBytes("WindowPlacement", std::string("\x01\x02", 2));
    WorkspaceNode &layout = root.child("WindowLayout");
    layout.setFlag("OutputManagerVisible", true);
    // The leading space makes the writer put quotes around the value, so that the space survives
    // reading.
    layout.setValue("Project0", " /w/a b.zpr");
    layout.setInt("ProjectCount", 1);
    const std::string text = WriteWorkspaceProfile(root);
    EXPECT_EQ(text,
              "[WorkState_v1_1]\r\n"
              "ptn_Child1=Frames\r\n"
              "ptn_Child2=WindowLayout\r\n"
              "[WorkState_v1_1.Frames]\r\n"
              "ptn_Child1=MainFrame\r\n"
              "[WorkState_v1_1.Frames.MainFrame]\r\n"
              "Title=Plover51 - demo\r\n"
              "WindowPlacement=BACA\r\n"
              "[WorkState_v1_1.WindowLayout]\r\n"
              "OutputManagerVisible=True\r\n"
              "Project0=\" /w/a b.zpr\"\r\n"
              "ProjectCount=1\r\n");

    const std::optional<WorkspaceNode> back = ReadWorkspaceProfile(text);
    ASSERT_TRUE(back);
    // Writing the tree again and comparing texts checks names, values and order in one step.
    EXPECT_EQ(WriteWorkspaceProfile(*back), text);
}

TEST(WorkspaceProfile, LongValuesReadWholeAndBrokenFilesGiveWhatTheyHold)
{
    // At 405 characters the path is longer than a piece of encoded bytes, but plain text is kept
    // as one value.
    const std::string path = "/" + std::string(400, 'p') + ".zpr";
    // Gone has no section, and the root's own name as a child would need a section
    // WorkState_v1_1.WorkState_v1_1, which is not there either. The lines end in a bare newline,
    // unlike the writer's.
    const std::string text = "[WorkState_v1_1]\nptn_Child1=WindowLayout\nptn_Child2=Gone\nptn_Child3=WorkState_v1_1\n"
                             "[WorkState_v1_1.WindowLayout]\nProject0=" +
        path + "\nptn_Child1=..\n";
    const std::optional<WorkspaceNode> root = ReadWorkspaceProfile(text);
    ASSERT_TRUE(root);
    const WorkspaceNode *layout = root->findChild("windowlayout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->value("Project0"), path);
    EXPECT_TRUE(layout->children().empty());
    EXPECT_EQ(root->findChild("Gone"), nullptr);

    // Without the root section there is no tree at all, so the result is empty and not a bare
    // root.
    for (const char *broken : {"", "[Other]\nx=1\n", "garbage"})
        EXPECT_FALSE(ReadWorkspaceProfile(broken)) << broken;
}

TEST(WorkspaceProfile, AChildListedManyTimesIsReadOnce)
{
    // Twenty levels, each listing its one child twenty times: read as a
    // chain, not twenty to the twentieth nodes.
    std::string text;
    std::string section = WorkspaceRootName;
    for (int level = 0; level < 20; ++level) {
        text += "[" + section + "]\n";
        for (int i = 1; i <= 20; ++i)
            text += "ptn_Child" + std::to_string(i) + "=N\n";
        // Section names hold the full path, so each level is one ".N" longer than the last.
        section += ".N";
    }
    // The innermost section lists no children and carries the value that proves the chain was read
    // to its end.
    text += "[" + section + "]\nLast=1\n";
    const std::optional<WorkspaceNode> root = ReadWorkspaceProfile(text);
    ASSERT_TRUE(root);
    const WorkspaceNode *node = &*root;
    for (int level = 0; level < 20; ++level) {
        ASSERT_EQ(node->children().size(), 1u);
        node = &node->children().front();
    }
    EXPECT_EQ(node->value("Last"), "1");
}
