/*
 * Reads object records back from bytes. recordAt finds the bounds of one record, checksumOk tests
 * its sum, and the parse functions take the body apart through FieldReader, which checks each read
 * against the end of the body. splitModules walks a whole file from record to record and cuts it
 * into modules. Record bodies, content data and modules are views into the caller's bytes, so
 * those bytes must outlive them.
 */
#include "toolchain/omf51/omf51.h"

namespace omf51 {

std::optional<Record> recordAt(ByteView bytes, std::size_t pos)
{
    // The first test guards the second: with pos past the end, the unsigned subtraction would wrap
    // to a huge number and pass.
    if (pos > bytes.size() || bytes.size() - pos < 3)
        return std::nullopt;
    Record record;
    record.type = bytes[pos];
    record.position = pos;
    record.length = std::uint16_t(bytes[pos + 1] << 8 | bytes[pos + 2]);
    // The length includes the checksum, so 0 cannot be right, and the body below would get a
    // wrapped size. A length of 5 means 4 body bytes and the checksum, which is not tested here.
    if (record.length == 0 || bytes.size() - pos - 3 < record.length)
        return std::nullopt;
    record.body = bytes.subspan(pos + 3, record.length - 1u);
    return record;
}

bool checksumOk(ByteView bytes, const Record &record)
{
    // The sum takes in the stored checksum, so an intact record gives 0. The bytes must be the
    // same view that recordAt was given, since position counts from its start.
    return checksum(bytes.subspan(record.position, record.size())) == 0;
}

std::optional<ByteView> FieldReader::bytes(std::size_t count)
{
    // A failure sticks: later reads fail too, even ones that would fit. Parsers can therefore read
    // a row of fields and ask failed() once before they use any of them. pos_ moves only after a
    // read that fits, so the subtraction cannot wrap.
    if (failed_ || body_.size() - pos_ < count) {
        failed_ = true;
        return std::nullopt;
    }
    ByteView part = body_.subspan(pos_, count);
    pos_ += count;
    return part;
}

std::optional<std::uint8_t> FieldReader::byte()
{
    auto part = bytes(1);
    if (!part)
        return std::nullopt;
    return (*part)[0];
}

std::optional<std::uint16_t> FieldReader::word()
{
    auto part = bytes(2);
    if (!part)
        return std::nullopt;
    return std::uint16_t((*part)[0] << 8 | (*part)[1]);
}

std::optional<std::string> FieldReader::name()
{
    auto length = byte();
    if (!length)
        return std::nullopt;
    auto text = bytes(*length);
    if (!text)
        return std::nullopt;
    return std::string(text->begin(), text->end());
}

std::optional<ModuleHeaderFields> parseModuleHeader(ByteView body)
{
    FieldReader in(body);
    ModuleHeaderFields header;
    auto name = in.name();
    auto translator = in.byte();
    if (!name || !translator)
        return std::nullopt;
    header.name = std::move(*name);
    header.translatorId = *translator;
    return header;
}

std::optional<std::string> parseModuleEnd(ByteView body)
{
    FieldReader in(body);
    return in.name();
}

std::optional<std::vector<SegmentDefinition>> parseSegmentDefinitions(ByteView body)
{
    FieldReader in(body);
    std::vector<SegmentDefinition> segments;
    while (!in.atEnd()) {
        SegmentDefinition s;
        // The declarations are evaluated from left to right, so their order is the order of the
        // bytes. The reserved byte is read just to step over it.
        auto id = in.byte(), info = in.byte(), relocation = in.byte(), reserved = in.byte();
        auto base = in.word(), size = in.word();
        auto name = in.name();
        // One entry cut short rejects the whole list, not just its own segment.
        if (in.failed())
            return std::nullopt;
        (void)reserved;
        s.id = *id;
        s.info = *info;
        s.relocationType = *relocation;
        s.base = *base;
        s.size = *size;
        s.name = std::move(*name);
        segments.push_back(std::move(s));
    }
    return segments;
}

std::optional<std::vector<PublicDefinition>> parsePublicDefinitions(ByteView body)
{
    FieldReader in(body);
    std::vector<PublicDefinition> publics;
    while (!in.atEnd()) {
        auto segment = in.byte(), info = in.byte();
        auto offset = in.word();
        auto reserved = in.byte();
        auto name = in.name();
        if (in.failed())
            return std::nullopt;
        (void)reserved;
        publics.push_back({*segment, *info, *offset, std::move(*name)});
    }
    return publics;
}

std::optional<std::vector<ExternalDefinition>> parseExternalDefinitions(ByteView body)
{
    FieldReader in(body);
    std::vector<ExternalDefinition> externals;
    while (!in.atEnd()) {
        auto block = in.byte(), id = in.byte(), info = in.byte(), reserved = in.byte();
        auto name = in.name();
        if (in.failed())
            return std::nullopt;
        (void)reserved;
        externals.push_back({*block, *id, *info, std::move(*name)});
    }
    return externals;
}

std::optional<ContentFields> parseContent(ByteView body)
{
    FieldReader in(body);
    auto segment = in.byte();
    auto offset = in.word();
    if (in.failed())
        return std::nullopt;
    // Skips the segment byte and the two offset bytes read above; what follows may be empty.
    return ContentFields{*segment, *offset, body.subspan(3)};
}

std::vector<FixupEntry> parseFixups(ByteView body)
{
    std::vector<FixupEntry> fixups;
    // Has no failure result: bytes left over after the last whole entry are ignored. The loop
    // reads 2 + 1 + 1 + 1 + 2 = 7 bytes an entry and uses the values unchecked, so FixupEntrySize
    // must not be smaller than that.
    const std::size_t count = body.size() / FixupEntrySize;
    fixups.reserve(count);
    FieldReader in(body);
    for (std::size_t i = 0; i < count; ++i) {
        FixupEntry f;
        f.location = *in.word();
        f.refType = *in.byte();
        f.idBlock = *in.byte();
        f.id = *in.byte();
        f.offset = *in.word();
        fixups.push_back(f);
    }
    return fixups;
}

std::optional<ScopeFields> parseScopeDefinition(ByteView body)
{
    FieldReader in(body);
    auto type = in.byte();
    auto name = in.name();
    if (in.failed())
        return std::nullopt;
    return ScopeFields{*type, std::move(*name)};
}

std::optional<DebugItemsFields> parseDebugItems(ByteView body)
{
    FieldReader in(body);
    auto type = in.byte();
    if (!type)
        return std::nullopt;
    DebugItemsFields fields;
    fields.debugType = *type;
    // Other debug types are not an error; they come back with their type and no items.
    if (*type != DebugLineNumbers)
        return fields;
    // As with fixups, a partial item at the end is dropped, and the unchecked reads below need 5
    // bytes an item.
    const std::size_t count = in.remaining() / DebugItemSize;
    fields.items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        DebugLineItem item;
        item.segmentId = *in.byte();
        item.offset = *in.word();
        item.line = *in.word();
        fields.items.push_back(item);
    }
    return fields;
}

std::optional<std::uint16_t> parseLibraryHeader(ByteView body)
{
    FieldReader in(body);
    return in.word();
}

}  // namespace omf51

namespace omf51 {

// Cuts the file at its module headers: with headers at 0 and 40 and an unknown type byte at 100,
// the modules are 0 to 39 and 40 to 99, and damageAt is 100. Known records before the first header
// belong to no module. A module end record does not close a module, and checksums are not tested.
ModuleSplit splitModules(ByteView file)
{
    ModuleSplit split;
    std::optional<std::size_t> open;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::uint8_t type = file[pos];
        if (!isKnownRecordType(type)) {
            split.damageAt = pos;
            break;
        }
        auto record = recordAt(file, pos);
        if (!record) {
            // A record cut short stays with its module, whose reader then
            // finds it broken where it expected it.
            split.damageAt = pos;
            pos = file.size();
            break;
        }
        if (type == ModuleHeader) {
            if (open)
                split.modules.push_back(file.subspan(*open, pos - *open));
            open = pos;
        }
        pos += record->size();
    }
    if (open)
        split.modules.push_back(file.subspan(*open, pos - *open));
    return split;
}

}  // namespace omf51
