/*
 * Drives a CEditorDoc through loading, editing and saving, and compares its lines, written bytes
 * and messages with expected values. Text comes in by ReadText or OnOpenDocument, is held with
 * each line end as one '\r' and tabs as blanks, and goes out by WriteText or OnSaveDocument with
 * the file's own bytes where nothing was edited. Places are {column, line} from zero or offsets
 * into the held text; offsetOf and positionOf convert between them. Tests set the tab width in the
 * shared settings_ before building a document, and the scripted prompter records what the user
 * would have been told.
 */
#include "petrel/editor/editor_test_support.h"

#include "platform/textfile.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/locked_path.h"

#include <fstream>
#include <functional>

using namespace petrel;
using petrel::test::EditorTest;
using petrel::test::lines;

namespace {

using Lines = std::vector<std::string>;

// Binary mode keeps '\n' and '\r' as given on every platform. The temporary stream closes at the
// end of the statement, so the file is complete before a test opens it.
void writeBytes(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class EditorDocTest : public EditorTest {};

// The held lines and the written text are checked apart: tabs are blanks in the first and tabs
// again in the second.
TEST_F(EditorDocTest, EveryLineEndLoadsAsLinesAndSavesAsItCame)
{
    struct Case {
        std::string file;
        Lines lines;
        std::string lineEnd;
    };
    // The first line end found decides LineEnd, so "A\r\nB\nC\rD" gives "\r\n" although all three
    // kinds occur, and "A\n\rB" gives "\n" with an empty line between. Without any line end it is
    // "\n". In the last case the first tab fills columns 0 to 7, A stands at 8, a blank at 9, and
    // the second tab fills 10 to 15.
    const Case cases[] = {
        {"", {""}, "\n"},
        {"MOV A,#1", {"MOV A,#1"}, "\n"},
        {"A\r\nB\r\n", {"A", "B", ""}, "\r\n"},
        {"A\nB\n", {"A", "B", ""}, "\n"},
        {"A\rB", {"A", "B"}, "\r"},
        {"A\r\n\r\nB", {"A", "", "B"}, "\r\n"},
        {"A\n\rB", {"A", "", "B"}, "\n"},
        {"\n\n", {"", "", ""}, "\n"},
        {"A\r\nB\nC\rD", {"A", "B", "C", "D"}, "\r\n"},
        {"\tA \t\r\n", {"        A       ", ""}, "\r\n"},
    };
    for (const Case &c : cases) {
        CEditorDoc doc(settings_);
        doc.ReadText(c.file);
        EXPECT_EQ(lines(doc), c.lines) << c.file;
        EXPECT_EQ(doc.WriteText(), c.file);
        EXPECT_EQ(doc.LineEnd(), c.lineEnd) << c.file;
    }
}

// A save writes back what the user did not edit: line ends, tabs and
// blanks as the file had them, the file's own line end for new lines.
TEST_F(EditorDocTest, ASaveChangesOnlyWhatWasEdited)
{
    struct Case {
        const char *what;
        std::string file;
        std::function<void(CEditorDoc &)> edit;
        std::string saved;
    };
    // The returned function runs after this one has ended, so it must hold copies of the text and
    // the place; references would dangle.
    auto type = [](std::string text, TextPosition at) {
        return [=](CEditorDoc &doc) { doc.InsertText(at, text); };
    };
    // Offsets are worked out when the edit runs, because offsetOf needs the text that ReadText has
    // loaded by then.
    auto erase = [](TextPosition from, TextPosition to) {
        return [=](CEditorDoc &doc) { doc.DeleteRange(doc.offsetOf(from), doc.offsetOf(to)); };
    };
    // Columns count expanded tabs: in "\tMOV\tA,#1" the tabs end at 8 and 16, so the digit is at
    // column 19. A tab is written back only while its blanks still end on a stop. Replacing x by y
    // leaves that so, but an X before "ab\tc" shifts the six blanks to columns 3 to 8, and they
    // are saved as blanks.
    const Case cases[] = {
        {"one character in an LF file", "\tMOV A,#1\n\tRET\n", type(";", {11, 1}), "\tMOV A,#1\n\tRET;\n"},
        {"a new line in a CR file", "A\rB\r", type("\rX", {1, 0}), "A\rX\rB\r"},
        {"a new line in a CR LF file", "A\r\nB", type("C\r", {0, 1}), "A\r\nC\r\nB"},
        {"after a last line without an end", "A\nB", type("\rC", {1, 1}), "A\nB\nC"},
        {"mixed ends kept", "A\r\nB\nC\rD", type("!", {1, 3}), "A\r\nB\nC\rD!"},
        {"tabs before the edit", "\tMOV\tA,#1\n", erase({19, 0}, {20, 0}), "\tMOV\tA,#\n"},
        {"a tab after the edit on its stop", "x\tMOV\n", [](CEditorDoc &doc) {
             doc.DeleteRange(0, 1);
             doc.InsertText({0, 0}, "y");
         }, "y\tMOV\n"},
        {"a tab the edit moved off its stop", "ab\tc\n", type("X", {0, 0}), "Xab      c\n"},
        {"lines gone and new between kept ones", "1\n2\n\t3\n4\n5\n", [](CEditorDoc &doc) {
             doc.DeleteRange(doc.offsetOf({0, 1}), doc.offsetOf({0, 2}));
             doc.InsertText({0, 2}, "X\r");
         }, "1\n\t3\nX\n4\n5\n"},
        {"trailing blanks of other lines", "A  \nB\t\nC\n", type("D", {1, 2}), "A  \nB\t\nCD\n"},
    };
    // The load comes before the edit because the saved text is judged against what the file held.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CEditorDoc doc(settings_);
        doc.ReadText(c.file);
        c.edit(doc);
        EXPECT_EQ(doc.WriteText(), c.saved);
    }
}

// With no file to take a line end from, "\n" is used, even though the inserted text came with
// "\r\n".
TEST_F(EditorDocTest, ANewDocumentSavesWithLineFeeds)
{
    CEditorDoc doc(settings_);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.InsertText({0, 0}, "ORG 0\r\nEND\r\n");
    EXPECT_EQ(doc.WriteText(), "ORG 0\nEND\n");
}

TEST_F(EditorDocTest, TabsBecomeBlanksUpToTheNextStop)
{
    struct Case {
        int width;
        std::string file;
        std::string line;
    };
    // A tab on a stop moves a full width on: after "abcdefgh" it fills columns 8 to 15. The case
    // that starts with "\r\n" shows that columns are counted from the start of each line, not of
    // the text.
    const Case cases[] = {
        {8, "\tX", "        X"},
        {8, "abc\tX", "abc     X"},
        {8, "abcdefgh\tX", "abcdefgh        X"},
        {8, "\r\n a\t\tX", " a              X"},
        {4, "ab\tX", "ab  X"},
        {1, "a\t\tX", "a  X"},
    };
    for (const Case &c : cases) {
        settings_.setTabWidth(c.width);
        CEditorDoc doc(settings_);
        doc.ReadText(c.file);
        // The last line is read because one case has an empty line before the tested one.
        EXPECT_EQ(doc.GetLine(doc.GetLineCount() - 1), c.line) << c.file;
    }
}

// Columns count from 1 here, unlike those in TextPosition, so with width 8 the stops are 1, 9, 17
// and 25. A column on a stop moves to the neighbouring one, 9 to 17 or back to 1, and the previous
// stop does not go below 1.
TEST_F(EditorDocTest, TabStops)
{
    struct Case {
        int width, column, next, previous;
    };
    const Case cases[] = {
        {8, 1, 9, 1}, {8, 2, 9, 1}, {8, 9, 17, 1}, {8, 10, 17, 9}, {8, 17, 25, 9}, {4, 5, 9, 1}, {1, 3, 4, 2},
    };
    for (const Case &c : cases) {
        settings_.setTabWidth(c.width);
        CEditorDoc doc(settings_);
        EXPECT_EQ(doc.NextTabStop(c.column), c.next) << c.width << " " << c.column;
        EXPECT_EQ(doc.PrevTabStop(c.column), c.previous) << c.width << " " << c.column;
    }
}

// Settings hands out any width as it was set, so the limits of 1 and 32 are kept by the document.
// A width of zero would otherwise leave the distance to the next stop undefined.
TEST_F(EditorDocTest, TabWidthOutsideItsRangeIsKeptWithinIt)
{
    for (int width : {0, -3, 33, 1000}) {
        settings_.setTabWidth(width);
        CEditorDoc doc(settings_);
        doc.ReadText("\tX");
        EXPECT_EQ(doc.GetLine(0), std::string(width <= 0 ? 1 : 32, ' ') + "X") << width;
    }
}

TEST_F(EditorDocTest, ALoadGrowsTheBufferRatherThanLoseTheTail)
{
    // Tabs make the text eight times the file: far beyond the load's room.
    const std::string tabs(40000, '\t');
    CEditorDoc doc(settings_);
    // The result counts held characters, not file bytes: 320000 blanks, three for END, one for the
    // "\r\n" and four for TAIL, 320008 in all.
    EXPECT_EQ(doc.ReadText(tabs + "END\r\nTAIL"), 8 * 40000 + 3 + 1 + 4);
    EXPECT_EQ(lines(doc), (Lines{std::string(8 * 40000, ' ') + "END", "TAIL"}));
    EXPECT_GE(doc.capacity(), doc.text().size());
    EXPECT_TRUE(prompter_.asked().empty());
}

// Growth must happen without a message to the user and without disturbing lines typed earlier.
TEST_F(EditorDocTest, TypingBeyondTheBufferGrowsItAndKeepsTheLines)
{
    CEditorDoc doc(settings_);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.capacity(), CEditorDoc::kNewCapacity);
    std::size_t capacity = doc.capacity();
    int grew = 0;
    // 80 000 characters in lines of 40 typed at the end.
    for (int line = 0; line < 2000; ++line) {
        for (int column = 0; column < 39; ++column)
            doc.TypeChar(static_cast<char>('A' + line % 26), {column, line}, false);
        doc.TypeChar('\r', {39, line}, false);
        // Capacity is compared once per line, so a change seen here is the sum of whatever growth
        // those 40 characters caused, and at least one step.
        if (doc.capacity() != capacity) {
            EXPECT_GE(doc.capacity() - capacity, CEditorDoc::kGrowStep);
            capacity = doc.capacity();
            ++grew;
        }
    }
    // Guards the test itself: if the starting capacity held all 80000 characters, nothing above
    // would have exercised growth.
    EXPECT_GE(grew, 1);
    // The last '\r' opens one more line, which is empty.
    ASSERT_EQ(doc.GetLineCount(), 2001);
    for (int line = 0; line < 2000; ++line)
        ASSERT_EQ(doc.GetLine(line), std::string(39, static_cast<char>('A' + line % 26))) << line;
    EXPECT_EQ(doc.GetLine(2000), "");
    EXPECT_TRUE(prompter_.asked().empty());
}

// Edits in turn at scattered places, with lines read between them (which
// moves the buffer's gap), against the same edits on a plain string.
TEST_F(EditorDocTest, EditsAnywhereKeepTheTextThatAPlainStringKeeps)
{
    CEditorDoc doc(settings_);
    std::string model = "ORG 0\rSTART: MOV A,#1\rLOOP: DJNZ R2,LOOP\rEND";
    // The text has no tabs and only one-character line ends, so an offset in the document is the
    // same index in the model. The rest of the test relies on that.
    ASSERT_EQ(doc.ReadText(model), static_cast<long long>(model.size()));
    // A fixed seed repeats the same edits on every run, so a failure at some step can be
    // reproduced. The unsigned arithmetic wraps by definition.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken. Zero is caught because a remainder by zero is undefined.
        return n == 0 ? 0 : static_cast<std::size_t>(seed >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        // The added one lets the place be the end of the text as well.
        const std::size_t at = next(model.size() + 1);
        // Taken before the edit, while document and model still agree on the offset.
        const TextPosition place = doc.positionOf(at);
        switch (next(6)) {
        case 0:
        case 1: {
            const char c = static_cast<char>('a' + next(26));
            doc.TypeChar(c, place, false);
            model.insert(at, 1, c);
            break;
        }
        case 2:
            doc.InsertNewlineAt(place);
            model.insert(at, 1, '\r');
            break;
        case 3: {
            // Removes up to 11 characters, cut off at the text's end. The range may be empty or
            // cross line ends.
            const std::size_t to = std::min(model.size(), at + next(12));
            doc.DeleteRange(at, to);
            model.erase(at, to - at);
            break;
        }
        case 4:
            // Now and then a block large enough to grow the buffer.
            if (step % 500 == 4) {
                const std::string block(CEditorDoc::kNewCapacity, 'x');
                ASSERT_TRUE(doc.InsertText(place, block));
                model.insert(at, block);
            } else if (at < model.size() && model[at] != '\r') {
                doc.TypeChar('#', place, true);
                model[at] = '#';
            }
            break;
        default: {
            const int line = static_cast<int>(next(static_cast<std::size_t>(doc.GetLineCount())));
            const std::size_t start = doc.offsetOf({0, line});
            // On the last line find gives npos, and the huge count that results is cut by substr
            // to the rest of the text.
            ASSERT_EQ(doc.GetLine(line), std::string_view(model).substr(start, model.find('\r', start) - start));
            break;
        }
        }
        // Comparing the whole text at every step would be slow, so it is done every hundredth
        // step, after reading single characters on every seventh line.
        if (step % 100 == 0) {
            for (int line = 0; line < doc.GetLineCount(); line += 7) {
                const std::size_t start = doc.offsetOf({0, line});
                // A line's first character is '\r' when the line is empty, and '\0' when it starts
                // at the end of the text.
                ASSERT_EQ(doc.GetCharAt({0, line}), start < model.size() ? model[start] : '\0');
            }
            ASSERT_EQ(doc.text(), model) << step;
        }
    }
    EXPECT_EQ(doc.text(), model);
    // Read with CR line ends, it is written with them.
    EXPECT_EQ(doc.WriteText(), model);
}

TEST_F(EditorDocTest, TypeCharInsertsReplacesSplitsOrIgnores)
{
    struct Case {
        char c;
        TextPosition at;
        bool overwrite;
        int inserted;
        Lines after;
    };
    // The count is what was put in: a tab from column 1 gives seven blanks, up to column 8, and
    // replaces nothing even when overwriting. Control characters such as '\x07' and '\n' give 0,
    // and '\r' splits the line. The '\xE9' literal is written in two pieces because the d and e
    // after it would be read as further hex digits.
    const Case cases[] = {
        {'X', {1, 0}, false, 1, {"aXbc", "de"}},
        {'X', {1, 0}, true, 1, {"aXc", "de"}},
        {'X', {3, 0}, true, 1, {"abcX", "de"}},  // the line end is not replaced
        {'X', {2, 1}, true, 1, {"abc", "deX"}},  // at the text's end the text grows
        {'\t', {1, 0}, false, 7, {"a       bc", "de"}},
        {'\t', {1, 0}, true, 7, {"a       bc", "de"}},
        {'\r', {1, 0}, false, 1, {"a", "bc", "de"}},
        {'\x07', {1, 0}, false, 0, {"abc", "de"}},
        {'\n', {1, 0}, false, 0, {"abc", "de"}},
        {'\xE9',
         {0, 1},
         false,
         1,
         {"abc",
          "\xE9"
          "de"}},
        {'X', {99, 0}, false, 1, {"abcX", "de"}},  // a place past the line's end is its end
    };
    for (const Case &c : cases) {
        CEditorDoc doc(settings_);
        doc.ReadText("abc\r\nde");
        EXPECT_EQ(doc.TypeChar(c.c, c.at, c.overwrite), c.inserted) << int(c.c);
        EXPECT_EQ(lines(doc), c.after) << int(c.c);
        // A load leaves the document unmodified, and so does a character that is ignored.
        EXPECT_EQ(doc.IsModified(), c.inserted > 0) << int(c.c);
    }
}

// From column 0 the next stop is 32 columns away, but typing stops at 20 blanks. Loading has no
// such cap: a tab in a file fills all 32.
TEST_F(EditorDocTest, ATypedTabInsertsAtMostTwentyBlanks)
{
    settings_.setTabWidth(32);
    CEditorDoc doc(settings_);
    EXPECT_EQ(doc.TypeChar('\t', {0, 0}, false), CEditorDoc::kMaxTabBlanks);
    EXPECT_EQ(doc.GetLine(0), std::string(20, ' '));
}

TEST_F(EditorDocTest, DeletingALineEndJoinsTheLines)
{
    CEditorDoc doc(settings_);
    doc.ReadText("abc\r\nde\r\nf");
    // Column 3 is just past "abc", where the line end stands. It was two bytes in the file but
    // goes with one deletion. Each later call works on the result of the one before.
    doc.DeleteCharAt({3, 0});
    EXPECT_EQ(lines(doc), (Lines{"abcde", "f"}));
    doc.DeleteCharAt({0, 1});
    EXPECT_EQ(lines(doc), (Lines{"abcde", ""}));
    doc.DeleteCharAt({0, 1});  // past the text: nothing
    doc.DeleteCharAt({5, 0});
    EXPECT_EQ(lines(doc), (Lines{"abcde"}));
}

TEST_F(EditorDocTest, InsertTextTakesEveryLineEndAndGivesThePlaceAfterIt)
{
    struct Case {
        std::string text;
        Lines after;
        TextPosition end;
    };
    const Case cases[] = {
        {"XY", {"aXYbc", "de"}, {3, 0}},
        {"X\r\nY\r\nZ", {"aX", "Y", "Zbc", "de"}, {1, 2}},
        {"X\nY\n", {"aX", "Y", "bc", "de"}, {0, 2}},
        {"X\rY", {"aX", "Ybc", "de"}, {1, 1}},
        {"\tX", {"a Xbc", "de"}, {3, 0}},
        {"", {"abc", "de"}, {1, 0}},
    };
    for (const Case &c : cases) {
        CEditorDoc doc(settings_);
        doc.ReadText("abc\r\nde");
        const std::optional<TextPosition> end = doc.InsertText({1, 0}, c.text);
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(end) << c.text;
        EXPECT_EQ(*end, c.end) << c.text;
        EXPECT_EQ(lines(doc), c.after) << c.text;
    }
}

TEST_F(EditorDocTest, InsertTextGrowsTheBufferByWhatItNeeds)
{
    CEditorDoc doc(settings_);
    const std::string big(3 * CEditorDoc::kNewCapacity, 'x');
    // One call needs six times the new-document capacity plus a line end, so a single fixed step
    // of growth need not be enough.
    ASSERT_TRUE(doc.InsertText({0, 0}, big + "\n" + big));
    EXPECT_EQ(lines(doc), (Lines{big, big}));
    EXPECT_TRUE(prompter_.asked().empty());
}

// Unlike InsertText, a tab is expanded to its stop: after "aX" it fills columns 2 to 7. The '\x01'
// is dropped, yet the call still succeeds.
TEST_F(EditorDocTest, InsertStringTypesCharacterByCharacter)
{
    CEditorDoc doc(settings_);
    doc.ReadText("ab");
    ASSERT_TRUE(doc.InsertString({1, 0}, "X\tY\rZ\x01"));
    EXPECT_EQ(lines(doc), (Lines{"aX      Y", "Zb"}));
}

TEST_F(EditorDocTest, DeleteRangeRemovesAcrossLines)
{
    CEditorDoc doc(settings_);
    doc.ReadText("abc\r\ndef\r\nghi");
    // The held text is "abc\ndef\nghi" with one character per line end, so this removes offsets 1
    // up to but not including 10.
    doc.DeleteRange(doc.offsetOf({1, 0}), doc.offsetOf({2, 2}));
    EXPECT_EQ(lines(doc), (Lines{"ai"}));
    EXPECT_EQ(doc.positionOf(1), (TextPosition{1, 0}));
    // An end beyond the text is cut to it. An empty text still has one empty line.
    doc.DeleteRange(0, 999);
    EXPECT_EQ(lines(doc), (Lines{""}));
}

TEST_F(EditorDocTest, OpenAndSaveARealFile)
{
    const std::string path = file("blink.a51");
    writeBytes(path, "\tORG 0\nLOOP:\tSJMP LOOP\n");
    CEditorDoc doc(settings_);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.loaded());
    EXPECT_EQ(doc.GetTitle(), "blink.a51");
    EXPECT_FALSE(doc.IsModified());
    doc.TypeChar(';', {0, 2}, false);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    // The tab between LOOP: and SJMP comes back as a tab, although the document holds it as
    // blanks.
    EXPECT_EQ(suite_test::fileBytes(path), "\tORG 0\nLOOP:\tSJMP LOOP\n;");
    // The next save starts from what this one wrote.
    doc.TypeChar('\r', {1, 2}, false);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(suite_test::fileBytes(path), "\tORG 0\nLOOP:\tSJMP LOOP\n;\n");
    // The folder holds just the saved file, so no helper file stays behind after two saves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
    EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(EditorDocTest, AFileWithNulBytesOpensWithAWarningAndKeepsThem)
{
    const std::string path = file("image.bin");
    // The length is given because a plain literal would stop at its first NUL. Nine takes in the
    // literal's closing NUL, so the last line holds one NUL.
    writeBytes(path, std::string("AB\0C\n\x01\0\n", 9));
    CEditorDoc doc(settings_);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Must hold before element 0 is read.
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, path + " holds NUL bytes and may not be a text file.");
    EXPECT_EQ(prompter_.asked()[0].icon, platform::IconKind::Warning);
    doc.TypeChar('x', {0, 2}, false);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The x went in at column 0 of the last line, so it precedes that final NUL, which is the
    // tenth byte counted here.
    EXPECT_EQ(suite_test::fileBytes(path), std::string("AB\0C\n\x01\0\nx", 10));
}

TEST_F(EditorDocTest, AFileThatCannotBeReadSaysWhy)
{
    writeBytes(file("locked.a51"), "NOP\n");
    // The guard lives to the end of the test, so the path is still locked when the document tries
    // to open it.
    suite_test::LockedPath locked(file("locked.a51"));
    CEditorDoc doc(settings_);
    EXPECT_FALSE(doc.OnOpenDocument(locked.path()));
    EXPECT_EQ(prompter_.messageTexts(),
              (std::vector<std::string>{"Unable to open file: " + locked.path() + " (permission denied)"}));
}

TEST_F(EditorDocTest, AFailedSaveIsSaidAndLeavesNothingBehind)
{
    // A folder in the file's place: the new file cannot take its name.
    const std::string path = file("taken");
    // The folder is not empty, so it cannot simply be replaced by a file.
    std::filesystem::create_directories(path + "/inside");
    CEditorDoc doc(settings_);
    doc.TypeChar('X', {0, 0}, false);
    EXPECT_FALSE(doc.OnSaveDocument(path));
    // A failed save must leave the document modified, or the user could close it and lose the
    // text.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(prompter_.messageTexts(), (std::vector<std::string>{"Unable to save file: " + path + "\nIs a directory"}));
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(EditorDocTest, ASaveOverAFileTheUserMayNotWriteIsRefusedWithTheReason)
{
    const std::string path = file("locked.asm");
    suite_test::ScratchDir::writeFile(path, "old");
    // The folder is open to everyone, so the refusal has to come from the file's own permissions
    // and not from the folder's.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    ASSERT_TRUE(suite_test::makeReadOnlyForOrdinaryUser(path));
    CEditorDoc doc(settings_);
    doc.TypeChar('X', {0, 0}, false);
    // Starts as true so that only a save that ran and failed satisfies the check below.
    bool saved = true;
    {
        // Root is not held back by permission bits, so the save runs as an ordinary user. The
        // block ends that before the file is read back.
        suite_test::ScopedOrdinaryUser user;
        if (!user.ok())
            GTEST_SKIP() << "root's rights cannot be given up here";
        saved = doc.OnSaveDocument(path);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(suite_test::fileBytes(path), "old");
    EXPECT_EQ(prompter_.messageTexts(),
              (std::vector<std::string>{"Unable to save file: " + path + "\nPermission denied"}));
}

TEST_F(EditorDocTest, AMissingFileIsAFailedLoadThatKeepsTheText)
{
    CEditorDoc doc(settings_);
    doc.ReadText("kept");
    const std::string path = file("missing.a51");
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.loaded());
    // The failed load must not clear the old text first.
    EXPECT_EQ(lines(doc), (Lines{"kept"}));
    EXPECT_EQ(prompter_.messageTexts(),
              (std::vector<std::string>{"Unable to open file: " + path + " (no such file or directory)"}));
}

TEST_F(EditorDocTest, ObserversHearOfChangesAndOfTheModifiedState)
{
    // Declared before the document, so it outlives it.
    struct Recorder : EditorDocObserver {
        void textChanged() override { ++changes; }
        void modifiedChanged(bool modified) override { states.push_back(modified); }
        int changes = 0;
        std::vector<bool> states;
    } recorder;
    CEditorDoc doc(settings_);
    doc.addObserver(&recorder);
    doc.TypeChar('a', {0, 0}, false);
    doc.TypeChar('b', {1, 0}, false);
    doc.SetModifiedFlag(false);
    doc.removeObserver(&recorder);
    doc.TypeChar('c', {2, 0}, false);
    EXPECT_EQ(recorder.changes, 2);
    // The second character changes the text but not the state, so true is reported once; clearing
    // the flag reports false. The third comes after removal and is not heard.
    EXPECT_EQ(recorder.states, (std::vector<bool>{true, false}));
}

}  // namespace
