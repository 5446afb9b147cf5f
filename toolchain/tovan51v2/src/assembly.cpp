/*
 * Keeps the state of one assembly while the statements of a pass change it. StartPass resets the
 * counters, the segments and the line list but not the symbol tables, so the second pass can
 * resolve names that the first one defined. New records are stamped with the current segment, so a
 * segment switch must come before the records that belong to it. A switch saves the counter of the
 * segment it leaves and loads that of its target, which lets a source return to a segment and go
 * on where it stopped. Definitions and checks return error bits instead of adding records
 * themselves.
 */
#include "assembly.h"

#include "number_text.h"
#include "operand_checks.h"

#include <optional>

namespace tovan51v2 {

void Assembly::StartPass(int passNumber)
{
    pass = passNumber;
    // A source that names no segment therefore assembles into absolute code from address 0.
    locationCounter = 0;
    currentWord = SegmentWord::CSeg;
    currentIndex = 0;
    absoluteCounters.fill(0);
    errorCount = 0;
    syntaxErrorReported = false;
    segments.ClearSegments();
    lines.clear();
}

// Does not move the location counter; that is left to advance or setLocation. When bytes is not
// null, three bytes are read however many the record uses, so it must point to at least three.
LineRecord &Assembly::AddLine(int kind, std::uint32_t mask, const std::uint8_t *bytes, int line)
{
    LineRecord r;
    r.kind = kind;
    r.segmentWord = currentWord;
    r.segmentIndex = currentIndex;
    if (bytes) {
        r.bytes[0] = bytes[0];
        r.bytes[1] = bytes[1];
        r.bytes[2] = bytes[2];
    }
    r.line = line;
    r.address = locationCounter;
    r.errorMask = mask;
    if (mask)
        ++errorCount;
    // Once set, the flag lasts until a record of another kind is added here; relocation records
    // leave it alone.
    if (kind != KIND_SYNTAX)
        syntaxErrorReported = false;
    lines.push_back(std::move(r));
    return lines.back();
}

LineRecord &Assembly::AddRelocation(int k, int address, int line, const Operand &operand)
{
    LineRecord r;
    r.kind = KIND_RELOCATION + k;
    r.segmentWord = currentWord;
    r.segmentIndex = currentIndex;
    // Packs the operand high byte first: value 1234h in segment 2 begins 12h, 34h, 02h, followed
    // by the two low bytes of the type.
    r.bytes = {static_cast<std::uint8_t>((operand.value >> 8) & 0xFF), static_cast<std::uint8_t>(operand.value & 0xFF),
               static_cast<std::uint8_t>(operand.segment & 0xFF), static_cast<std::uint8_t>((operand.type >> 8) & 0xFF),
               static_cast<std::uint8_t>(operand.type & 0xFF)};
    r.line = line;
    // Taken from the caller and not from the location counter, since the place to patch can lie
    // inside an instruction.
    r.address = address;
    SegmentType space;
    // Externals and absolute operands have no entry in the segment table to compare with.
    // spaceOfType comes last and fills space, which is read only when it succeeded; likewise
    // validIndex must pass before byIndex is used.
    if (!operand.external() && operand.segment != 0 && spaceOfType(operand.type, space)) {
        if (!segments.validIndex(operand.segment) || segments.byIndex(operand.segment).space != space)
            r.errorMask = E_SEGMENT;
    }
    if (r.errorMask)
        ++errorCount;
    lines.push_back(std::move(r));
    return lines.back();
}

void Assembly::EndOfSourceCheck(int line)
{
    // Only leaveSegments, the END step, sets None, so any other word here means that no END was
    // met.
    if (currentWord == SegmentWord::None)
        return;
    for (const LineRecord &r : lines) {
        if (r.isInstruction()) {
            AddLine(KIND_CHECK, E_MISSING_END, nullptr, line);
            // AddLine has just grown the list being walked, so the loop must not take another
            // step.
            return;
        }
    }
}

namespace {

// The number notations a name or selector part may be written in.
std::optional<int> numberText(std::string_view text)
{
    // The first notation that converts wins: decimal, then an x prefix, then an h suffix.
    if (auto d = convertDigits(text, 10))
        return static_cast<int>(d->value);
    std::string_view rest = text;
    // Any number of leading zeros may stand before the x, even none: x1F, 0x1F and 00x1F all give
    // 31.
    while (!rest.empty() && rest.front() == '0')
        rest.remove_prefix(1);
    if (!rest.empty() && (rest.front() == 'x' || rest.front() == 'X'))
        if (auto h = convertDigits(rest.substr(1), 16))
            return static_cast<int>(h->value);
    // The size test keeps a lone "h" from counting as a number without digits; 1Fh gives 31.
    if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H'))
        if (auto h = convertDigits(text.substr(0, text.size() - 1), 16))
            return static_cast<int>(h->value);
    return std::nullopt;
}

}  // namespace

// The module's own names come before the number notations, so a label
// such as "each" or "bach" is not read as a hexadecimal number.
Operand Assembly::ResolveName(std::string_view text) const
{
    Operand r;
    if (!text.empty()) {
        if (const SymbolRecord *s = symbols.Lookup(text)) {
            r.value = s->value;
            r.type = s->type;
            r.segment = s->segment;
            return r;
        }
        if (const SymbolRecord *e = externals.Lookup(text)) {
            r.value = e->value;
            r.type = e->type;
            r.segment = e->segment;
            return r;
        }
        if (const auto n = numberText(text)) {
            r.value = *n;
            r.type = VT_NUMBER;
            return r;
        }
        // Reached only when the whole text is neither a name nor a number. Both sides of the first
        // dot are resolved by these same rules, so either may be a symbol.
        const std::size_t dot = text.find('.');
        if (dot != std::string_view::npos) {
            const Operand bit = ResolveName(text.substr(dot + 1));
            const Operand byte = ResolveName(text.substr(0, dot));
            // The bit must be an absolute value from 0 to 7, while the byte may lie in a segment
            // or be external, which the result then takes over.
            if (bit.type != VT_UNRESOLVED && bit.segment == 0 && !bit.external() && bit.value >= 0 && bit.value <= 7 &&
                byte.type != VT_UNRESOLVED) {
                // The byte goes above the bit number: 90h.3 gives 90h * 256 + 3 = 9003h.
                r.value = (byte.value & 0xFF) * 256 + bit.value;
                r.type = byte.type | VT_BITSEL;
                r.segment = byte.segment;
                return r;
            }
        }
    }
    // An unknown name is reported through the type and not as an error bit, leaving the caller to
    // decide; empty text ends here too.
    r.value = 0;
    r.type = VT_UNRESOLVED;
    r.segment = 0;
    return r;
}

std::uint32_t Assembly::Define(Definition definition, const std::string &name, const Operand &expression)
{
    struct Rule {
        int type;      // of the new symbol
        int admitted;  // expression types
        int keptFlags;
    };
    // Indexed by the Definition value, so the rows must stay in the order of that enum.
    static constexpr Rule rules[] = {
        {VT_NUMBER, VT_KINDS, VT_EXTERNAL | VT_BITSEL},                        // EQU
        {VT_SET, VT_KINDS, VT_EXTERNAL | VT_BITSEL},                           // SET
        {VT_BIT, CLASS_BIT, VT_EXTERNAL | VT_BITSEL},                          // BIT
        {VT_DATA, CLASS_IMMEDIATE, VT_EXTERNAL},                               // DATA
        {VT_IDATA, VT_NUMBER | VT_SET | VT_IDATA | VT_EXTERNAL, VT_EXTERNAL},  // IDATA
        {VT_XDATA, VT_NUMBER | VT_SET | VT_XDATA | VT_EXTERNAL, VT_EXTERNAL},  // XDATA
        {VT_CODE, CLASS_CODE_ADDRESS, VT_EXTERNAL},                            // CODE
    };
    const Rule &rule = rules[static_cast<int>(definition)];
    if (const std::uint32_t errors = checkOperand(expression, rule.admitted))
        return errors;
    // The directive sets the kind and only the kept flags come from the expression: EQU of an
    // external yields VT_NUMBER with VT_EXTERNAL, in the external's segment.
    SymbolRecord record{name, expression.value, rule.type | (expression.type & rule.keptFlags), expression.segment};
    // SET may replace an earlier SET of the same name, so N SET 1 can be followed by N SET 2, but
    // a name defined in another way gives E_DEFINED.
    if (definition == Definition::Set) {
        const SymbolRecord *existing = symbols.Lookup(name);
        if (existing && !(existing->type & VT_SET))
            return E_DEFINED;
        symbols.Replace(record);
        return 0;
    }
    return symbols.Insert(record);
}

std::uint32_t Assembly::DefineBitSelector(const std::string &name, const std::string &selector)
{
    const Operand bit = ResolveName(selector);
    if (bit.type == VT_UNRESOLVED)
        return E_UNRESOLVED;
    return symbols.Insert({name, bit.value, bit.type, bit.segment});
}

std::uint32_t Assembly::CheckSegment(SegmentType space) const
{
    if (currentWord == SegmentWord::None || spaceOfWord(currentWord) != space)
        return E_SEGMENT;
    return 0;
}

void Assembly::saveCounter()
{
    // After END there is no memory space whose counter could be stored.
    if (currentWord == SegmentWord::None)
        return;
    if (currentIndex != 0) {
        if (segments.validIndex(currentIndex))
            segments.byIndex(currentIndex).locationCounter = locationCounter;
    } else {
        absoluteCounters[static_cast<std::size_t>(spaceOfWord(currentWord))] = locationCounter;
    }
}

void Assembly::switchToAbsolute(SegmentType space)
{
    // Must run before the word and index change, because saveCounter uses them to find where the
    // old counter belongs. Absolute code left at 100h thus resumes at 100h.
    saveCounter();
    currentWord = absoluteWord(space);
    currentIndex = 0;
    locationCounter = absoluteCounters[static_cast<std::size_t>(space)];
}

void Assembly::switchToAbsoluteAt(SegmentType space, int address)
{
    saveCounter();
    currentWord = absoluteWord(space);
    currentIndex = 0;
    // Addresses wrap at 64K: 10005h becomes 0005h.
    locationCounter = address & 0xFFFF;
    absoluteCounters[static_cast<std::size_t>(space)] = locationCounter;
}

// The index must be valid, as byIndex is called without a check.
void Assembly::switchToRelocatable(int index)
{
    if (currentIndex == index)
        return;
    saveCounter();
    const SegmentRecord &s = segments.byIndex(index);
    currentWord = relocatableWord(s.space);
    currentIndex = index;
    locationCounter = s.locationCounter;
}

void Assembly::leaveSegments()
{
    // Must come before None is set, since saveCounter does nothing once it is.
    saveCounter();
    currentWord = SegmentWord::None;
    currentIndex = 0;
}

void Assembly::setLocation(int address)
{
    locationCounter = address;
    if (currentIndex != 0 && segments.validIndex(currentIndex)) {
        SegmentRecord &s = segments.byIndex(currentIndex);
        // The extent only grows: moving back from 20h to 10h leaves it at 20h. Absolute segments
        // keep none.
        if (address > s.highWater)
            s.highWater = address;
    }
}

// On false, type is left as the caller set it.
bool Assembly::labelType(int &type) const
{
    if (currentWord == SegmentWord::None)
        return false;
    type = typeOfSpace(spaceOfWord(currentWord));
    return true;
}

// Counters, current segment and error count stay as they are until StartPass resets them.
void Assembly::clearAll()
{
    symbols.Clear();
    externals.Clear();
    publics.Clear();
    nameList.Clear();
    segments.ClearSegments();
    lines.clear();
}

}  // namespace tovan51v2
