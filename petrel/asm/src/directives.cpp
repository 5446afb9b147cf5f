// The directives: origins, data, listing controls, includes, radix,
// conditionals and BREAK.

#include "assembly.h"
#include "keywords.h"
#include "text.h"

#include "petrel/sim/simulator.h"

namespace petrel {
namespace {

constexpr std::size_t kTitleLength = 80;

// False when only blanks or the end of the statement follow the directive.
bool hasOperand(std::string_view operand)
{
    const std::size_t p = skipBlanks(operand, 0);
    return p < operand.size() && !endsStatement(operand[p]);
}

// The format must hold exactly one %ld; the text is cut at 159 characters.
std::string withValue(const char *format, long value)
{
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

Assembly::LineAction Assembly::RunDirective(int index, std::string_view operand)
{
    switch (static_cast<Directive>(index)) {
    case Directive::End:
        if (pass_ == 2) {
            FlushHex();
            // An END inside an include does not close the hex data, since the including file goes
            // on after it.
            if (includes_.empty() && hexFile_.isOpen())
                hex_.End(hexSink_);
            ListStatement();
        }
        return LineAction::End;
    case Directive::Org: Org(operand); break;
    case Directive::DataOrg:
        // sixteenBit_ is a member and keeps the setting of the last evaluation, so it is set anew
        // before an operand is evaluated.
        sixteenBit_ = true;
        dataCounter_ = EvaluateOperand(operand);
        if (pass_ == 2)
            ListStatement();
        break;
    case Directive::Set:
    case Directive::Equ:
    case Directive::Bit:
    case Directive::Ds:
    case Directive::Dd:
        // Nothing is defined at this point; the statement is only listed.
        if (pass_ == 2)
            ListNumberedSource();
        break;
    case Directive::Db: DataList(operand, false); break;
    case Directive::Dw: DataList(operand, true); break;
    case Directive::Page: Page(operand); break;
    case Directive::Title: Title(operand, false); break;
    case Directive::Subtitle: Title(operand, true); break;
    case Directive::TopMargin: Margin(operand, true); break;
    case Directive::BottomMargin: Margin(operand, false); break;
    case Directive::Include:
    case Directive::HashInclude: {
        // The opening quote is optional. The name runs to the next quote or the end of the
        // statement, so "defs.inc" gives defs.inc.
        std::size_t p = skipBlanks(operand, 0);
        if (p < operand.size() && operand[p] == '"')
            ++p;
        std::size_t end = p;
        while (end < operand.size() && operand[end] != '"' && !endsStatement(operand[end]))
            ++end;
        return Include(operand.substr(p, end - p));
    }
    case Directive::Radix:
        Radix(operand);
        if (pass_ == 2)
            ListStatement();
        break;
    case Directive::Name:
    case Directive::Public:
    case Directive::Extern:
    case Directive::Rseg: break;
    case Directive::If: {
        sixteenBit_ = true;
        const std::int32_t value = EvaluateOperand(operand);
        if (pass_ == 2)
            ListStatement();
        // Zero starts skipping; RunPassLoop then sends the following lines to HandleSkippedLine.
        // The value is worked out in both passes, so it must come out the same in each or the
        // addresses drift apart.
        skipping_ = value == 0;
        break;
    }
    case Directive::Else:
        if (pass_ == 2)
            ListStatement();
        // An ELSE met while lines are being assembled ends the true branch, so what follows it is
        // skipped.
        skipping_ = true;
        break;
    case Directive::Endif:
        if (pass_ == 2)
            ListStatement();
        break;
    case Directive::Break:
        Break();
        if (pass_ == 2)
            ListStatement();
        break;
    }
    return LineAction::Next;
}

Assembly::LineAction Assembly::Include(std::string_view name)
{
    // Listed before the file is opened, because opening replaces current_ and with it the INCLUDE
    // line.
    if (pass_ == 2)
        ListSourceOnly();
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    std::string path(name);
    for (char &c : path)
        if (c == '\\')
            c = '/';
    // A bare name is looked for beside the main source, even when the INCLUDE stands in another
    // folder's file: with /src/main.asm, defs.inc becomes /src/defs.inc. A name with a slash is
    // left as it is.
    if (path.find('/') == std::string::npos && !mainDirectory_.empty())
        path = mainDirectory_ + "/" + path;
    return OpenIncludeFile(path, true) ? LineAction::Stay : LineAction::Next;
}

void Assembly::Org(std::string_view operand)
{
    sixteenBit_ = true;
    const std::int32_t value = EvaluateOperand(operand);
    // Moving back is reported but still done: at 0x0100, ORG 0x0080 gives the error and the code
    // goes on from 0x0080.
    if (value < programCounter_)
        ReportAsmError(" ORG caused an overlap of code.");
    programCounter_ = value;
    if (pass_ == 2) {
        // The code after ORG need not follow on from the bytes gathered so far, so those are
        // written out first.
        FlushHex();
        statementAddress_ = programCounter_;
        ListStatement();
    }
}

// Acts only in pass 2 with a listing open; otherwise the operand is not even evaluated, and a
// fault in it goes unreported.
void Assembly::Page(std::string_view operand)
{
    if (pass_ != 2 || !listing_.IsOpen())
        return;
    if (!hasOperand(operand)) {
        listing_.NewPage();
        return;
    }
    sixteenBit_ = true;
    const std::int32_t length = EvaluateOperand(operand);
    // Both limits are allowed. Any other length gives a warning and leaves the page length
    // unchanged.
    if (length >= 10 && length <= 255)
        listing_.SetPageLength(length);
    else
        ReportAsmError(withValue("Specified page length (%ld) is outside limits (10 - 255).", length),
                       MessageKind::Warning);
}

void Assembly::Title(std::string_view operand, bool subtitle)
{
    if (pass_ != 2 || !listing_.IsOpen())
        return;
    const std::size_t open = operand.find('"');
    if (open == std::string_view::npos) {
        ReportAsmError(subtitle ? "Invalid SUBTITLE format." : "Invalid TITLE format.", MessageKind::Warning);
        return;
    }
    std::string_view text = operand.substr(open + 1);
    // Without a closing quote find returns npos, and the smaller value, 80, limits the text
    // instead.
    text = text.substr(0, std::min(text.find('"'), kTitleLength));
    if (subtitle)
        listing_.SetSubtitle(std::string(text));
    else
        listing_.SetTitle(std::string(text));
}

// A margin is accepted only if at least 10 lines stay free between the two. On a page of 60 lines
// with a bottom margin of 4, a top margin of 46 leaves 10 and is set; 47 leaves 9 and gives a
// warning.
void Assembly::Margin(std::string_view operand, bool top)
{
    if (pass_ != 2 || !listing_.IsOpen())
        return;
    sixteenBit_ = true;
    const std::int32_t lines = EvaluateOperand(operand);
    const int length = listing_.PageLength();
    if (top) {
        if (lines < 4)
            ReportAsmError(withValue("Specified top margin (%ld) is less than the minimum of 4.", lines),
                           MessageKind::Warning);
        else if (length - listing_.BottomMargin() - lines >= 10)
            listing_.SetTopMargin(lines);
        else
            ReportAsmError(withValue("Specified top margin (%ld) is invalid for current page length.", lines),
                           MessageKind::Warning);
    } else {
        if (lines < 0)
            ReportAsmError(withValue("Specified bottom margin (%ld) is less than the minimum of 0.", lines),
                           MessageKind::Warning);
        else if (length - listing_.TopMargin() - lines >= 10)
            listing_.SetBottomMargin(lines);
        else
            ReportAsmError(withValue("Specified bottom margin (%ld) is invalid for current page length.", lines),
                           MessageKind::Warning);
    }
}

// Takes the word in any letter case. An unknown word is an error and leaves the radix as it was.
// The setting lasts until the next RADIX or the end of the pass, since each pass starts from 10.
void Assembly::Radix(std::string_view operand)
{
    std::size_t p = skipBlanks(operand, 0);
    std::string word;
    while (p < operand.size() && word.size() < 60 && !isBlank(operand[p]) && !endsStatement(operand[p]))
        word += toUpper(operand[p++]);
    if (word == "HEX")
        radix_ = 16;
    else if (word == "DEC")
        radix_ = 10;
    else if (word == "BIN")
        radix_ = 2;
    else
        ReportAsmError("Invalid radix specifier.");
}

void Assembly::Break()
{
    // In pass 1 the BREAK label may still be ahead in the source, so it is looked up only in pass
    // 2; until then the target is 0.
    if (pass_ == 2) {
        const SymbolTables::Label *label = symbols_.FindLabel("BREAK");
        if (label == nullptr)
            ReportAsmError(" Monitor source code not present.");
        breakTarget_ = label ? label->value : 0;
    }
    breakUsed_ = true;
    // Marks the address of the call itself, so it must come before the bytes are emitted.
    session_.SetBreakpointBit(programCounter_);
    session_.SetMonitorBreak(true, static_cast<std::uint16_t>(breakTarget_));
    // An LCALL with the high address byte first: a target of 0x0F30 gives 12 0F 30. The three
    // bytes are emitted in both passes, so later labels keep their addresses.
    EmitCodeByte(0x12);
    EmitCodeByte(static_cast<std::uint8_t>(breakTarget_ >> 8));
    EmitCodeByte(static_cast<std::uint8_t>(breakTarget_));
}

// Pass 1 only counts, one or two bytes an item, without evaluating anything, so an item may name a
// label defined further down. Pass 2 must emit exactly as many bytes, or the labels after the list
// would be wrong.
void Assembly::DataList(std::string_view operand, bool words)
{
    const int width = words ? 2 : 1;
    std::size_t p = 0;
    for (;;) {
        p = skipBlanks(operand, p);
        // Also reached after a trailing comma, which therefore adds no item.
        if (p >= operand.size() || endsStatement(operand[p]))
            break;
        if (operand[p] == '\'' && !quotedCharAt(operand, p)) {
            // A string: one item per character up to the closing quote.
            for (++p; p < operand.size() && operand[p] != '\''; ++p) {
                locationCounter_ = programCounter_;
                if (pass_ == 1) {
                    programCounter_ = wrapAdd(programCounter_, width);
                    continue;
                }
                // In a word list each character is followed by a zero byte: 'AB' gives 41 00 42
                // 00.
                EmitCodeByte(static_cast<std::uint8_t>(operand[p]));
                if (words)
                    EmitCodeByte(0);
            }
            // A string without a closing quote has run to the end of the operand, and there is
            // nothing to step over.
            if (p < operand.size())
                ++p;
            p = operandEnd(operand, p);
        } else {
            // Moves with each item, not once a statement: in a DW of two values starting at
            // 0x0100, the second is evaluated with the counter at 0x0102.
            locationCounter_ = programCounter_;
            const std::size_t end = operandEnd(operand, p);
            if (pass_ == 1) {
                programCounter_ = wrapAdd(programCounter_, width);
            } else {
                sixteenBit_ = words;
                const std::int32_t value = EvaluateOperand(operand.substr(p, end - p));
                // The unsigned comparison also catches negative values: 255 passes, while 256 and
                // -1 are reported. The low byte is emitted all the same, which keeps the length of
                // the list.
                if (!words && static_cast<std::uint32_t>(value) > 0xFF)
                    ReportAsmError(" " + std::to_string(value) + " will not fit in a single byte.");
                // Words go out low byte first, unlike the address in Break: 0x1234 gives 34 12.
                EmitCodeByte(static_cast<std::uint8_t>(value));
                if (words)
                    EmitCodeByte(static_cast<std::uint8_t>(value >> 8));
            }
            p = end;
        }
        if (p >= operand.size() || operand[p] != ',')
            break;
        ++p;
    }
    if (pass_ == 2)
        ListDataLines(words);
}

}  // namespace petrel
