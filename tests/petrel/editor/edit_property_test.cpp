// Random edits through the view's editing behaviour, checked against a plain
// string that the test edits by the rules themselves; then every step undone
// and redone.
#include "petrel/editor/editor_test_support.h"

#include "petrel/editor/text_editor.h"

#include <random>

using namespace petrel;
using petrel::test::EditorTest;

namespace {

// The text as the buffer holds it, edited by the rules of each key.
struct Model {
    // Lines are parted by a single \r, with no \n and no tab in the text; the line and offset
    // arithmetic below counts on one character for each line end.
    std::string text;

    // The first entry is 0 even for an empty text, so there is at least one line, and a \r at the
    // very end opens an empty last line. "AB\rC" gives 0 and 3.
    std::vector<std::size_t> starts() const
    {
        std::vector<std::size_t> result{0};
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r')
                result.push_back(i + 1);
        }
        return result;
    }
    int lineCount() const { return static_cast<int>(starts().size()); }
    std::string line(int n) const
    {
        const std::vector<std::size_t> s = starts();
        const std::size_t end = n + 1 < static_cast<int>(s.size()) ? s[n + 1] - 1 : text.size();
        return text.substr(s[n], end - s[n]);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < lineCount(); ++i)
            result.push_back(line(i));
        return result;
    }
    std::size_t offset(TextPosition at) const { return starts()[at.line] + at.column; }
    // The two ends may come in either order, as a selection can be drawn backwards. Both offsets
    // are worked out before the text changes.
    void replace(TextPosition a, TextPosition b, const std::string &with)
    {
        const std::size_t from = offset(std::min(a, b));
        text.replace(from, offset(std::max(a, b)) - from, with);
    }
};

// A \r is copied and a \n right behind it dropped, so \r\n, \n and \r each become one \r. A tab
// becomes one blank, not a run up to a tab stop: "a\r\n\tb\nc" turns into "a\r b\rc".
std::string bufferForm(const std::string &text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r')
                result += '\r';
        } else {
            result += text[i] == '\t' ? ' ' : text[i];
        }
    }
    return result;
}

class EditPropertyTest : public EditorTest {
protected:
    TextPosition anywhere()
    {
        const int line = pick(0, model_.lineCount() - 1);
        // The column may equal the length of the line, which is the caret behind its last
        // character. The braces take the column first, then the line.
        return {pick(0, static_cast<int>(model_.line(line).size())), line};
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // The set has 17 characters, so 16 is the last index. It holds the marks that bound a word for
    // Ctrl+T as well as letters.
    char letter() { return "abcXYZ ,;:#()+-*/"[pick(0, 16)]; }
    std::string randomText()
    {
        static const char *const ends[] = {"\n", "\r\n", "\r"};
        std::string text;
        // About one piece in five is a line end, and one in ten of the others is a tab, so a paste
        // often has to be converted to the buffer's form.
        for (int i = pick(0, 12); i > 0; --i)
            text += pick(0, 4) == 0 ? std::string(ends[pick(0, 2)]) : std::string(1, pick(0, 9) == 0 ? '\t' : letter());
        return text;
    }

    // One random key or command; true when it was an edit (one undo step).
    bool randomEdit(TextEditor &editor, CEditorDoc &doc)
    {
        EditorEnvironment &environment = doc.environment();
        // Only the first case sets overwrite mode, and it must not carry over into the next edit.
        environment.setOverwriteMode(false);
        const TextPosition at = anywhere();
        // The offset and the line length belong to the text before the edit; the cases below
        // change the model with them.
        const std::size_t offset = model_.offset(at);
        const int lineLength = static_cast<int>(model_.line(at.line).size());
        switch (pick(0, 10)) {
        case 0: {  // a character, inserted or typed over
            const bool overwrite = pick(0, 1) == 1;
            environment.setOverwriteMode(overwrite);
            const char c = letter();
            editor.select(at, at);
            editor.character(c, false, false);
            // Typing over at the end of a line inserts. Replacing there would overwrite the \r and
            // join two lines.
            if (overwrite && at.column < lineLength)
                model_.text[offset] = c;
            else
                model_.text.insert(offset, 1, c);
            return true;
        }
        case 1:
            editor.select(at, at);
            editor.character(chars::Enter, false, false);
            model_.text.insert(offset, 1, '\r');
            return true;
        case 2:
            editor.select(at, at);
            editor.character(chars::Backspace, false, false);
            // At the start of the text nothing is removed and no undo step may arise. At the start
            // of any later line the \r goes and the lines join.
            if (offset == 0)
                return false;
            model_.text.erase(offset - 1, 1);
            return true;
        case 3:
            editor.select(at, at);
            editor.keyDown(EditorKey::Delete, false, false);
            if (offset == model_.text.size())
                return false;
            model_.text.erase(offset, 1);
            return true;
        case 4: {  // typing over a selection
            const TextPosition to = anywhere();
            // An empty selection is left before the editor is touched, so model and document stay
            // equal without an edit.
            if (to == at)
                return false;
            const char c = letter();
            editor.select(at, to);
            editor.character(c, false, false);
            model_.replace(at, to, std::string(1, c));
            return true;
        }
        case 5: {  // paste over a selection or at the caret
            const TextPosition to = pick(0, 1) ? anywhere() : at;
            const std::string text = randomText();
            // The clipboard gets the raw text with its mixed line ends and tabs; the model gets
            // the converted form, so the editor's own conversion is checked.
            environment.setClipboardText(text);
            editor.select(at, to);
            editor.Paste();
            // An empty paste at a bare caret changes nothing. Over a selection it removes the
            // selected text and counts as one step.
            if (to == at && text.empty())
                return false;
            model_.replace(at, to, bufferForm(text));
            return true;
        }
        case 6: {  // Delete on a selection cuts it
            const TextPosition to = anywhere();
            if (to == at)
                return false;
            editor.select(at, to);
            editor.keyDown(EditorKey::Delete, false, false);
            // The text is taken from the model before it is cut there. The clipboard is expected
            // to hold \n where the buffer has \r.
            std::string cut = model_.text.substr(model_.offset(std::min(at, to)),
                                                 model_.offset(std::max(at, to)) - model_.offset(std::min(at, to)));
            std::replace(cut.begin(), cut.end(), '\r', '\n');
            EXPECT_EQ(environment.clipboardText(), cut);
            model_.replace(at, to, "");
            return true;
        }
        case 7: return blockShift(editor, doc, at);
        case 8: {  // Tab inserts blanks up to the next stop
            editor.select(at, at);
            editor.character(chars::Tab, false, false);
            // NextTabStop counts columns from 1 and the model from 0, hence the added 1 on both
            // sides. If the caret is at column 2 and NextTabStop(3) is 5, two blanks go in.
            model_.text.insert(offset, doc.NextTabStop(at.column + 1) - (at.column + 1), ' ');
            return true;
        }
        case 9:  // Ctrl+Q Y: to the line's end
            editor.select(at, at);
            editor.character(chars::CtrlQ, false, true);
            editor.character('y', false, false);
            if (at.column == lineLength)
                return false;
            // The \r stays, so the next line does not move up.
            model_.text.erase(offset, lineLength - at.column);
            return true;
        default: {  // Ctrl+T: the word at the caret
            editor.select(at, at);
            editor.character(chars::CtrlT, false, true);
            const std::string line = model_.line(at.line);
            int begin = at.column;
            int end = at.column;
            // The two sets differ: # stops the search to the left only, while : and ) stop the
            // search to the right only. In "A,#1" a caret before the # removes "#1", and one
            // behind it removes just "1".
            while (begin > 0 && std::string_view(" \t,#(+-*/").find(line[begin - 1]) == std::string_view::npos)
                --begin;
            while (end < lineLength && std::string_view(" \t,:()+-*/").find(line[end]) == std::string_view::npos)
                ++end;
            if (begin == end)
                return false;
            model_.text.erase(model_.offset({begin, at.line}), end - begin);
            return true;
        }
        }
    }

    // Indent or outdent the lines of a selection over more than one line.
    bool blockShift(TextEditor &editor, CEditorDoc &doc, TextPosition at)
    {
        const TextPosition to = anywhere();
        // The shift commands are tried only on selections that reach into another line.
        if (to.line == at.line)
            return false;
        editor.select(at, to);
        const int how = pick(0, 5);
        switch (how) {
        case 0: editor.character(chars::Tab, false, false); break;
        case 1: editor.character(chars::Tab, true, false); break;
        case 2: editor.character(' ', false, true); break;
        case 3: editor.character(' ', true, true); break;
        case 4:
            editor.character(chars::CtrlK, false, true);
            editor.character('i', false, false);
            break;
        default:
            editor.character(chars::CtrlK, false, true);
            editor.character('U', false, false);
            break;
        }
        // The even choices indent and the odd ones outdent. The Tab forms move by the tab width,
        // the others by one column.
        const bool indent = how == 0 || how == 2 || how == 4;
        const int width = how < 2 ? doc.TabWidth() : 1;
        const TextPosition start = std::min(at, to);
        const TextPosition stop = std::max(at, to);
        const int end = std::min(stop.column > 0 ? stop.line + 1 : stop.line, model_.lineCount());
        // An indent is an edit in any case, since even an empty line gets blanks. An outdent is
        // one only if some line had a blank to lose.
        bool changed = indent;
        for (int line = end - 1; line >= start.line; --line) {
            const std::size_t offset = model_.offset({0, line});
            if (indent) {
                model_.text.insert(offset, width, ' ');
                continue;
            }
            int blanks = 0;
            // A line with fewer blanks than the width loses just those it has. The loop cannot run
            // past the line: a \r stops it, and at the end of the text std::string gives a zero
            // character for the index equal to its size.
            while (blanks < width && model_.text[offset + blanks] == ' ')
                ++blanks;
            model_.text.erase(offset, blanks);
            changed = changed || blanks > 0;
        }
        return changed;
    }

    std::mt19937 random_;
    Model model_;
};

TEST_F(EditPropertyTest, RandomEditsAgreeWithTheModelAndUndoAndRedoWalkTheirHistory)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random_.seed(seed);
        // The tab width and the window size come from the same seeded stream as the edits, so a
        // seed named in a failure repeats the whole case.
        settings_.setTabWidth(pick(1, 8));
        CEditorDoc doc(settings_);
        TextEditor editor(doc);
        editor.setVisibleSize(pick(1, 30), pick(5, 80));
        model_.text = bufferForm("  MOV A,#1\n\tloop: DJNZ R7,loop\n\n; done\n   END");
        doc.ReadText(model_.text);
        // The model takes over what the document made of the text on reading, so the comparisons
        // below test the edits alone.
        model_.text = std::string(doc.text());

        // Fewer edits than the ring holds, or more.
        const int edits = seed % 2 ? 60 : 100;
        std::vector<std::string> history{model_.text};
        // history[0] is the starting text and history[k] the text after k undo steps. Actions that
        // change nothing add no entry but are compared all the same, and the loop goes on until
        // there are enough real edits.
        while (static_cast<int>(history.size()) <= edits) {
            if (randomEdit(editor, doc))
                history.push_back(model_.text);
            ASSERT_EQ(doc.text(), model_.text) << "after edit " << history.size() - 1;
            ASSERT_EQ(petrel::test::lines(doc), model_.lines()) << "after edit " << history.size() - 1;
        }

        // One slot less than the ring has can be undone. If there were 81 slots, 100 edits would
        // allow 80 undos, and the last would reach history[20].
        const int undoable = std::min(edits, CEditorDoc::kUndoSlots - 1);
        for (int step = 1; step <= undoable; ++step) {
            ASSERT_TRUE(editor.canUndo()) << step;
            editor.Undo();
            ASSERT_EQ(doc.text(), history[edits - step]) << "undo " << step;
        }
        EXPECT_FALSE(editor.canUndo());
        for (int step = 1; step <= undoable; ++step) {
            ASSERT_TRUE(editor.canRedo()) << step;
            editor.Redo();
            // Redo starts from history[edits - undoable], the oldest text still reachable, and
            // must pass the same texts in the opposite order.
            ASSERT_EQ(doc.text(), history[edits - undoable + step]) << "redo " << step;
        }
        EXPECT_FALSE(editor.canRedo());
        EXPECT_EQ(doc.text(), history.back());
    }
}

}  // namespace
