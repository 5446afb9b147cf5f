/*
 * Parses the directives: definitions, segment declarations and switches, ORG, linkage lists, and
 * data and reserve statements. Each routine consumes its tokens, evaluates operands through
 * parseExpr, applies the change to the shared assembly state and usually adds a line record with
 * the error mask. Mistakes in meaning go into that mask and parsing continues, whereas a syntax
 * error leaves the routine at once. The keyword's line number is taken before the operands are
 * read, so the record belongs to the line where the directive stands.
 */
#include "operand_checks.h"
#include "parser.h"
#include "terminals.h"

#include <vector>

namespace tovan51v2 {

namespace {

// Any valid operand type: the checks of a directive operand then report
// only malformed and unresolved values.
constexpr int AnyType = VT_KINDS | VT_OTHER | VT_EXTERNAL | VT_BITSEL;

// The items of one DB or DW statement; more are reported, not dropped.
constexpr std::size_t MaxDataItems = 256;

// The output is left alone when the keyword does not match. parseSegmentDeclaration relies on the
// same behaviour of relocationOfKeyword to keep its default.
bool spaceOfKeyword(int terminal, SegmentType &space)
{
    switch (terminal) {
    case T_CODE: space = SegmentType::Code; return true;
    case T_XDATA: space = SegmentType::XData; return true;
    case T_DATA: space = SegmentType::Data; return true;
    case T_IDATA: space = SegmentType::IData; return true;
    case T_BIT: space = SegmentType::Bit; return true;
    default: return false;
    }
}

bool relocationOfKeyword(int terminal, RelocationType &relocation)
{
    switch (terminal) {
    case T_ABS: relocation = RelocationType::Abs; return true;
    case T_UNIT: relocation = RelocationType::Unit; return true;
    case T_BITADDRESSABLE: relocation = RelocationType::BitAddressable; return true;
    case T_INPAGE: relocation = RelocationType::InPage; return true;
    case T_INBLOCK: relocation = RelocationType::InBlock; return true;
    case T_PAGE: relocation = RelocationType::Page; return true;
    default: return false;
    }
}

}  // namespace

// NAME ":", NAME definition-word expr, NAME BIT selector, NAME SEGMENT ...
void Parser::parseNameStatement()
{
    const std::string name = shift().text;
    switch (la()) {
    case ':': {
        const int line = shift().line;
        int type;
        std::uint32_t mask = 0;
        // Without a label type no symbol is entered, but the label record is still added, so the
        // line keeps its place among the records.
        if (asm_.labelType(type))
            mask = asm_.symbols.Insert({name, asm_.locationCounter, type, asm_.currentIndex});
        asm_.AddLine(KIND_LABEL, mask, nullptr, line);
        return;
    }
    case T_EQU: parseDefinition(Definition::Equ, name, shift().line); return;
    case T_SET: parseDefinition(Definition::Set, name, shift().line); return;
    case T_BIT: {
        const int line = shift().line;
        // A selector token is resolved from its text by DefineBitSelector; anything else after BIT
        // is parsed as an ordinary expression.
        if (la() == T_BITSEL) {
            const std::string selector = shift().text;
            asm_.AddLine(KIND_DEFINITION, asm_.DefineBitSelector(name, selector), nullptr, line);
            return;
        }
        parseDefinition(Definition::Bit, name, line);
        return;
    }
    case T_DATA: parseDefinition(Definition::Data, name, shift().line); return;
    case T_IDATA: parseDefinition(Definition::IData, name, shift().line); return;
    case T_XDATA: parseDefinition(Definition::XData, name, shift().line); return;
    case T_CODE: parseDefinition(Definition::Code, name, shift().line); return;
    case T_SEGMENT: parseSegmentDeclaration(name); return;
    default: error();
    }
}

// selector EQU expr, selector BIT expr: the whole text becomes a bit symbol.
void Parser::parseBitSelectorStatement()
{
    const std::string name = shift().text;
    if (la() != T_EQU && la() != T_BIT)
        return error();
    parseDefinition(Definition::Bit, name, shift().line);
}

void Parser::parseDefinition(Definition definition, const std::string &name, int line)
{
    StackGuard guard(*this, 2);
    const Operand value = parseExpr();
    // After a failed expression there is no usable value, so neither a symbol nor a record is
    // made.
    if (failed_)
        return;
    asm_.AddLine(KIND_DEFINITION, asm_.Define(definition, name, value), nullptr, line);
}

void Parser::parseSegmentDeclaration(const std::string &name)
{
    const int line = shift().line;
    SegmentType space;
    if (!spaceOfKeyword(la(), space))
        return error();
    shift();
    // The space keyword is required and the relocation keyword optional; Unit applies when it is
    // absent.
    RelocationType relocation = RelocationType::Unit;
    if (relocationOfKeyword(la(), relocation))
        shift();
    std::uint32_t mask = 0;
    const int slot = asm_.segments.FindSegment(name);
    if (slot < 0) {
        SegmentRecord s;
        s.name = name;
        s.space = space;
        s.relocation = relocation;
        if (!asm_.segments.AddSegment(s))
            mask = E_TOO_MANY_SEGMENTS;
    } else if (asm_.segments.byIndex(slot + 1).space != space) {
        mask = E_SEGMENT_REDEFINED;
    }
    asm_.AddLine(KIND_DECLARATION, mask, nullptr, line);
}

void Parser::parseAbsoluteSegment(SegmentType space)
{
    const int line = shift().line;
    std::uint32_t mask = 0;
    if (accept(T_AT)) {
        StackGuard guard(*this, 2);
        const Operand at = parseExpr();
        if (failed_)
            return;
        mask = checkOperand(at, AnyType);
        // A bad address still enters the segment, at its own counter.
        if (mask == 0)
            asm_.switchToAbsoluteAt(space, at.value);
        else
            asm_.switchToAbsolute(space);
    } else {
        asm_.switchToAbsolute(space);
    }
    const int code = static_cast<int>(absoluteWord(space));
    // The segment word is stored low byte first, with the third byte unused.
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), 0};
    asm_.AddLine(KIND_SWITCH, mask, bytes, line);
}

void Parser::parseOrg()
{
    const int line = shift().line;
    StackGuard guard(*this, 2);
    const Operand at = parseExpr();
    if (failed_)
        return;
    std::uint32_t mask = checkOperand(at, AnyType);
    // The range is tested only for an operand that passed the check, so an unresolved value does
    // not earn a second error. ORG 0x10000 gives E_RANGE, and the location counter stays where it
    // was.
    if (mask == 0 && (at.value < 0 || at.value > 0xFFFF))
        mask = E_RANGE;
    if (mask == 0)
        asm_.setLocation(at.value);
    asm_.AddLine(KIND_SWITCH, mask, nullptr, line);
}

// EXTRN type names, PUBLIC names.
void Parser::parseLinkage(bool external)
{
    const int line = shift().line;
    int type = 0;
    if (external) {
        SegmentType space;
        if (la() == T_NUMBERWORD)
            type = VT_NUMBER | VT_EXTERNAL;
        else if (spaceOfKeyword(la(), space))
            type = typeOfSpace(space) | VT_EXTERNAL;
        else
            return error();
        shift();
    }
    // The names are gathered in a scratch list first, so a syntax error halfway through leaves the
    // externals and publics as they were.
    asm_.nameList.Clear();
    for (;;) {
        if (la() != T_NAME)
            return error();
        const TokenValue name = shift();
        if (asm_.nameList.contains(name.text)) {
            // A name repeated within the statement is reported on its own line and skipped; the
            // others still count.
            asm_.AddLine(KIND_CHECK, E_DEFINED, nullptr, name.line);
        } else {
            // For PUBLIC the copy brings along the symbol's value, type and segment. A name
            // without a symbol gets zeros, and for EXTRN the type is overwritten below.
            const SymbolRecord *own = asm_.symbols.Lookup(name.text);
            asm_.nameList.Insert(own ? *own : SymbolRecord{name.text, 0, 0, 0});
        }
        if (!accept(','))
            break;
    }
    if (external) {
        asm_.nameList.SetAllTypes(type);
        // Only the names new to the list need a number: numbering them all
        // again made each declaration cost as much as all before it.
        const std::size_t known = asm_.externals.size();
        asm_.nameList.MoveAll(asm_.externals, false);
        asm_.externals.NumberAll(known);
        return;
    }
    std::uint32_t mask = 0;
    // Publishing is all or nothing: one undefined name keeps every name of the statement out of
    // the publics.
    if (asm_.symbols.AllDefined(asm_.nameList))
        asm_.nameList.MoveAll(asm_.publics, true);
    else
        mask = E_UNRESOLVED;
    asm_.nameList.Clear();
    asm_.AddLine(KIND_DECLARATION, mask, nullptr, line);
}

// DB and DW: expressions and strings, one data record, then a relocation
// record for each relocatable item at the item's own bytes.
void Parser::parseData(bool words)
{
    const int line = shift().line;
    struct Relocated {
        std::size_t offset;
        Operand value;
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Relocated> relocated;
    // A wrong segment only sets an error bit; the items are still parsed and their bytes still
    // take up space, so later addresses stay consistent.
    std::uint32_t mask = asm_.CheckSegment(SegmentType::Code);
    std::size_t items = 0;
    StackGuard guard(*this, 2);
    for (;;) {
        ++items;
        if (la() == T_STRING) {
            for (unsigned char c : shift().string) {
                // In DW each character fills a word of its own with a zero high byte, so "AB"
                // becomes 00 41 00 42.
                if (words)
                    bytes.push_back(0);
                bytes.push_back(c);
            }
        } else {
            const Operand value = parseExpr();
            if (failed_)
                return;
            mask |= checkOperand(value, AnyType);
            if (!value.absolute())
                relocated.push_back({bytes.size(), value});
            // Words are stored high byte first: 0x1234 gives 12 34.
            if (words)
                bytes.push_back(static_cast<std::uint8_t>((value.value >> 8) & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value.value & 0xFF));
        }
        if (!accept(','))
            break;
    }
    // A string counts as one item whatever its length, so 256 items pass and the 257th raises the
    // error.
    if (items > MaxDataItems)
        mask |= E_TOO_MANY_OPERANDS;
    const int address = asm_.locationCounter;
    // The count byte holds only the low 8 bits of the size, 44 for 300 bytes; the complete bytes
    // go into data.
    const std::uint8_t count[3] = {static_cast<std::uint8_t>(bytes.size() & 0xFF), 0, 0};
    asm_.AddLine(KIND_DATA, mask, count, line).data = bytes;
    // The counter has not advanced yet, and the relocations use the address saved above, so each
    // one lands on its own item within the data record.
    for (const Relocated &r : relocated)
        asm_.AddRelocation(words ? REL_WORD : REL_BYTE, address + static_cast<int>(r.offset), line, r.value);
    asm_.advance(static_cast<int>(bytes.size()));
}

// DS count, DS count (fill).
void Parser::parseReserve()
{
    const int line = shift().line;
    StackGuard guard(*this, 2);
    const Operand count = parseExpr();
    if (failed_)
        return;
    std::uint32_t mask = checkOperand(count, AnyType);
    std::uint8_t fill = 0;
    if (accept('(')) {
        StackGuard inner(*this, 2);
        const Operand value = parseExpr();
        if (failed_ || !expect(')'))
            return;
        mask |= checkOperand(value, AnyType);
        fill = static_cast<std::uint8_t>(value.value & 0xFF);
    }
    // Only 0 to 255 bytes are filled in. DS 300 is reported and gets an empty data record, yet the
    // counter still moves by 300 below, so later labels keep the addresses the source asks for.
    const bool inRange = count.value >= 0 && count.value <= 255;
    if (!inRange)
        mask |= E_RANGE;
    const int n = inRange ? count.value : 0;
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(n), 0, 0};
    asm_.AddLine(KIND_DATA, mask, bytes, line).data.assign(static_cast<std::size_t>(n), fill);
    if (count.value >= 0 && count.value <= 0xFFFF)
        asm_.advance(count.value);
}

void Parser::parseBitReserve()
{
    const int line = shift().line;
    StackGuard guard(*this, 2);
    const Operand count = parseExpr();
    if (failed_)
        return;
    std::uint32_t mask = asm_.CheckSegment(SegmentType::Bit) | checkOperand(count, AnyType);
    // The limit is narrower than the byte that stores the count: DBIT 200 sets E_RANGE but still
    // records 200 and advances by 200, so the listing's address and the counter move together.
    if (count.value < 0 || count.value > 127)
        mask |= E_RANGE;
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(count.value & 0xFF), 0, 0};
    asm_.AddLine(KIND_DBIT, mask, bytes, line);
    if (count.value >= 0 && count.value <= 0xFFFF)
        asm_.advance(count.value);
}

}  // namespace tovan51v2
