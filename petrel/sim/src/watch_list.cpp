// The watch list: items, their addresses, values shown and values written.
#include "petrel/sim/simulator.h"
#include "petrel/sim/value_format.h"

#include <algorithm>
#include <limits>

namespace petrel {

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b)
{
    // Folds only A to Z, so the comparison doesn't depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The position in the table is itself the register or result number that a watch keeps as its
// address, so the order of the tables matters.
template <std::size_t N> int indexOf(const std::array<const char *, N> &table, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (sameName(table[i], name))
            return static_cast<int>(i);
    return -1;
}

// A bit address as the byte that holds it and the bit's index; -1 when the
// value is no bit address.
void placeBit(WatchItem &item, std::int32_t bit)
{
    // Bit addresses are one byte wide. Anything else leaves the item unresolved, and it is shown
    // as ***.
    if (bit < 0 || bit > 0xFF) {
        item.address = -1;
        return;
    }
    // On the 8051, bit 0AH is bit 2 of byte 21H: 0AH / 8 = 1 past 20H, and 0AH & 7 = 2.
    item.address = core51::Core::BitToByteAddress(bit);
    item.bitIndex = bit & 7;
}

}  // namespace

std::string CSimulator::SetWatchItem(const std::string &expression, std::int32_t resourceType, std::int32_t format,
                                     std::int32_t bitIndex, std::string_view byteOrder, std::int32_t nullTerminated,
                                     std::int32_t stringLength, std::int32_t radix, int row)
{
    // A bad byte order doesn't stop the item from being stored. It goes in with the default order,
    // and the message is returned afterwards.
    const ByteOrder order = ParseByteOrder(byteOrder, format);
    // The address starts at -1, so an edited expression is looked up again when the row is next
    // shown or written.
    WatchItem item{.resourceType = resourceType,
                   .format = format,
                   .bitIndex = bitIndex,
                   .address = -1,
                   .byteOrder = order.entries,
                   .nullTerminated = nullTerminated,
                   .stringLength = std::clamp(stringLength, 0, kMaxStringLength),
                   .radix = radix,
                   .expression = expression};
    // A negative row appends, an existing row is replaced, and a row past the end is ignored.
    if (row < 0)
        watches_.push_back(std::move(item));
    else if (row < GetWatchCount())
        watches_[static_cast<std::size_t>(row)] = std::move(item);
    return order.valid ? std::string() : std::string(kByteOrderMessage);
}

WatchItem CSimulator::GetWatchItem(int row) const
{
    // A row out of range yields a default item, which has no resource and an empty expression.
    return row >= 0 && row < GetWatchCount() ? watches_[static_cast<std::size_t>(row)] : WatchItem{};
}

// Stores the address exactly as given. An item whose expression, resource or format was changed
// needs address -1, or ResolveWatchAddress will keep the old place.
void CSimulator::PutWatchItem(int row, const WatchItem &item)
{
    if (row >= 0 && row < GetWatchCount())
        watches_[static_cast<std::size_t>(row)] = item;
}

void CSimulator::DeleteWatchItem(int row)
{
    if (row >= 0 && row < GetWatchCount())
        watches_.erase(watches_.begin() + row);
}

// Needed whenever the meaning of names may have changed, because ResolveWatchAddress doesn't look
// again at an item that already has an address.
void CSimulator::InvalidateWatchAddresses()
{
    for (WatchItem &item : watches_)
        item.address = -1;
}

// A number or a program symbol watched as a bit is a bit address, whatever
// its value: 93H is P1.3.
void CSimulator::ResolveWatchAddress(WatchItem &item)
{
    // A resolved address is kept, which saves a lookup each time the row is shown. An item that
    // failed to resolve is tried again on each call.
    if (item.address >= 0)
        return;
    const std::string_view text = trimmed(item.expression);
    const bool bitWatch = item.resourceType == WatchDirectMemory && item.format == WatchBit;
    item.address = -1;
    if (text.empty())
        return;
    // Numbers start with a decimal digit, which is why hexadecimal ones need a leading 0, as in
    // 0FFH. They skip the name lookups below.
    if (isDecimalDigit(text.front())) {
        const std::int32_t value = Evaluate(text).value_or(-1);
        if (bitWatch)
            placeBit(item, value);
        else
            item.address = value;
        return;
    }
    const bool memory = item.resourceType == WatchDirectMemory || item.resourceType == WatchIndirectMemory ||
        item.resourceType == WatchExternalMemory;
    // Memory names are looked up through the evaluator. Register and result names come from fixed
    // tables and resolve without one.
    if (memory && evaluator_ == nullptr)
        return;
    switch (item.resourceType) {
    case WatchRegister: item.address = indexOf(RegisterNameTable, text); break;
    case WatchSimulationResult: item.address = indexOf(ResultNameTable, text); break;
    case WatchDirectMemory: {
        // Bit names go first, then special function registers, then program symbols. A bit name
        // sets the byte address and the bit index whatever the format, so watching it as a Byte
        // shows the whole byte that holds the bit.
        const int bit = evaluator_->FindBitName(text, false);
        if (bit >= 0) {
            placeBit(item, bit);
        } else if (const int sfr = evaluator_->FindSfrName(text, false); sfr >= 0) {
            item.address = sfr;
        } else {
            // A symbol's value is a plain number, so the format decides whether it means a bit or
            // a byte address.
            const std::int32_t value = evaluator_->EvaluateOperand(text);
            if (bitWatch)
                placeBit(item, value);
            else
                item.address = value;
        }
        break;
    }
    case WatchIndirectMemory:
    case WatchExternalMemory: {
        const int sfr = evaluator_->FindSfrName(text, true);
        // A special function register name wins over a program symbol of the same spelling.
        item.address = sfr >= 0 ? sfr : evaluator_->EvaluateOperand(text);
        break;
    }
    default: break;
    }
}

// Returns -1 where there is no byte to read. FormatWatchLine shows that as ***, and SetWatchValue
// then leaves a bit unwritten.
std::int64_t CSimulator::ReadWatchByte(std::int32_t address, std::int32_t resourceType) const
{
    const bool internal = address >= 0 && address <= 0xFF;
    switch (resourceType) {
    case WatchRegister: return GetRegister(address);
    case WatchIndirectMemory: return internal ? core_.ReadIndirect(address) : -1;
    // Indexes the core's direct array itself, so the range check must come first.
    case WatchDirectMemory: return internal ? core_.state().direct[static_cast<std::size_t>(address)] : -1;
    case WatchExternalMemory: return address >= 0 && address < kCodeSize ? ReadXram(address) : -1;
    case WatchSimulationResult: return GetResult(address);
    default: return -1;
    }
}

void CSimulator::WriteWatchByte(std::int32_t address, std::int32_t resourceType, std::int32_t value)
{
    const auto byte = static_cast<std::uint8_t>(value);
    const bool internal = address >= 0 && address <= 0xFF;
    switch (resourceType) {
    // A register gets the whole value, whereas memory gets only the low byte. Simulation results
    // fall through to the default and can't be written.
    case WatchRegister: PutRegister(address, value); break;
    case WatchIndirectMemory:
        if (internal)
            core_.WriteIndirect(address, byte);
        break;
    case WatchDirectMemory:
        if (internal)
            core_.WriteDirect(address, byte);
        break;
    case WatchExternalMemory: WriteXram(address, byte); break;
    default: break;
    }
}

std::string CSimulator::FormatWatchLine(int row, int defaultRadix, std::size_t limit)
{
    if (row < 0 || row >= GetWatchCount())
        return {};
    WatchItem &item = watches_[static_cast<std::size_t>(row)];
    // Resolving stores the address in the list's own item, which is why this method isn't const.
    ResolveWatchAddress(item);
    std::string text = item.expression + " ";
    // Pads short names to a column of six, so P1 is followed by four blanks. Longer names get a
    // single blank.
    if (text.size() < 6)
        text.resize(6, ' ');
    const auto byteAt = [&](std::int32_t offset) { return ReadWatchByte(item.address + offset, item.resourceType); };
    // An unresolved item is never passed to the reader with its -1, which isn't a valid index.
    const std::int64_t first = item.address < 0 ? -1 : byteAt(0);
    int format = item.format;
    // The address of a register watch is an index, so the next offset would be another register
    // and not the next byte of this one.
    if (item.resourceType == WatchRegister && (format == WatchWord || format == WatchDoubleWord))
        format = WatchByte;

    // A word or double word with a byte outside the resource is unknown too.
    std::uint32_t value = 0;
    bool known = first >= 0;
    if (known && (format == WatchWord || format == WatchDoubleWord)) {
        const std::size_t bytes = format == WatchWord ? 2 : 4;
        // Goes from the most significant byte down. With order 1,0 and the bytes 34H, 12H in
        // memory, the first pass takes 12H and the second gives 12H * 256 + 34H = 1234H.
        for (std::size_t k = 0; k < bytes; ++k) {
            const std::int64_t b = byteAt(item.byteOrder[k]);
            known = known && b >= 0;
            value = value * 256 + static_cast<std::uint32_t>(b & 0xFF);
        }
    }
    if (!known) {
        text += "***";
    } else {
        switch (format) {
        case WatchWord: FormatWordValue(text, value, item.radix, defaultRadix); break;
        case WatchDoubleWord: FormatDwordValue(text, value, item.radix, defaultRadix); break;
        case WatchString:
            // Stops at the width limit, at a zero or unreadable byte, and, without the
            // null-terminated flag, at the set length. The flag makes the length irrelevant.
            for (std::int32_t k = 0; text.size() < limit; ++k) {
                if (!item.nullTerminated && k >= item.stringLength)
                    break;
                const std::int64_t b = byteAt(k);
                if (b <= 0)
                    break;
                text += static_cast<char>(b);
            }
            break;
        case WatchBit: text += (first >> (item.bitIndex & 7)) & 1 ? "1" : "0"; break;
        default: FormatByteValue(text, static_cast<std::uint32_t>(first), item.radix, defaultRadix); break;
        }
    }
    // The cut applies to the whole line, so a long expression can push the value out of view.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string CSimulator::SetWatchValue(int row, std::string_view text, int defaultRadix)
{
    if (row < 0 || row >= GetWatchCount())
        return {};
    WatchItem &item = watches_[static_cast<std::size_t>(row)];
    ResolveWatchAddress(item);
    // An expression that can't be resolved has nowhere to write to, and the call ends without a
    // message.
    if (item.address < 0)
        return {};
    // An address near the top of the number range has no bytes after it.
    const auto write = [&](std::int32_t offset, std::int32_t value) {
        const std::int64_t at = std::int64_t{item.address} + offset;
        if (at <= std::numeric_limits<std::int32_t>::max())
            WriteWatchByte(static_cast<std::int32_t>(at), item.resourceType, value);
    };
    int format = item.format;
    if (item.resourceType == WatchRegister && (format == WatchWord || format == WatchDoubleWord))
        format = WatchByte;

    // String text is written as typed and never reaches the evaluator, so quotes and radix
    // suffixes are ordinary characters here.
    if (format == WatchString) {
        const std::size_t count = item.nullTerminated ? text.size() : static_cast<std::size_t>(item.stringLength);
        // With a fixed length, short text is padded with blanks and long text is cut: AB at length
        // 4 writes A, B and two blanks. The unsigned cast keeps characters above 7FH from turning
        // negative.
        for (std::size_t k = 0; k < count; ++k)
            write(static_cast<std::int32_t>(k), k < text.size() ? static_cast<unsigned char>(text[k]) : ' ');
        return {};
    }
    std::string message;
    // Reads the value in the radix the row is shown in, so text copied from a hexadecimal row
    // means the same number.
    const std::optional<std::int32_t> typed = EvaluateTyped(text, TypedRadix(item.radix, defaultRadix), message);
    if (!typed)
        return message;
    const auto value = static_cast<std::uint32_t>(*typed);
    switch (format) {
    case WatchWord:
        // The inverse of the assembly in FormatWatchLine: with order 1,0, 1234H puts 34H at offset
        // 0 and 12H at offset 1. Both places must agree on the order, or a written value would
        // read back differently.
        write(item.byteOrder[1], static_cast<std::int32_t>(value & 0xFF));
        write(item.byteOrder[0], static_cast<std::int32_t>((value >> 8) & 0xFF));
        break;
    case WatchDoubleWord:
        // Entry 3 takes the lowest byte with shift 0 and entry 0 the highest with shift 24, so
        // 12345678H is written as 78H, 56H, 34H, 12H.
        for (int k = 3; k >= 0; --k)
            write(item.byteOrder[static_cast<std::size_t>(k)],
                  static_cast<std::int32_t>((value >> ((3 - k) * 8)) & 0xFF));
        break;
    case WatchBit: {
        // Memory is written by the byte, so the current one is read first and only the chosen bit
        // changed. Any typed value but zero sets the bit.
        const std::int64_t current = ReadWatchByte(item.address, item.resourceType);
        if (current >= 0)
            write(0, core51::Core::SetBitTo(static_cast<std::uint8_t>(current), value != 0, item.bitIndex & 7));
        break;
    }
    // A register takes the full typed value, since it may be wider than a byte.
    default: write(0, item.resourceType == WatchRegister ? *typed : static_cast<std::int32_t>(value & 0xFF)); break;
    }
    return {};
}

WatchAddressKind CSimulator::ParseWatchAddress(std::string_view text)
{
    const std::string_view name = trimmed(text);
    WatchAddressKind kind;
    if (name.empty())
        return kind;
    // Register names are tested first and need no evaluator, so they are recognised even when none
    // is set.
    if (indexOf(RegisterNameTable, name) >= 0) {
        kind.resourceType = WatchRegister;
        return kind;
    }
    if (evaluator_ == nullptr)
        return kind;
    // Suggests a resource and format for a typed name without touching the watch list. Built-in
    // bit names come before special function registers and program bit symbols last; a name that
    // matches none keeps the default kind.
    if (const int bit = evaluator_->FindBitName(name, false); bit >= 0) {
        // The low three bits of a bit address are its place in the byte: 93H gives bit 3.
        kind = {WatchDirectMemory, WatchBit, bit & 7};
    } else if (evaluator_->FindSfrName(name, false) >= 0) {
        kind.resourceType = WatchDirectMemory;
    } else if (const int symbol = evaluator_->FindBitSymbol(name); symbol >= 0) {
        kind = {WatchDirectMemory, WatchBit, symbol & 7};
    }
    return kind;
}

}  // namespace petrel
