/*
 * Writes object records as bytes: a type byte, a two-byte length, the body and a checksum. The
 * append functions gather a body through RecordBuilder's chained calls and finish with appendTo,
 * which adds the whole record to the caller's buffer or, when the builder has failed, leaves the
 * buffer alone. The order of the fields must match the parse functions for the same records, which
 * read them back by position.
 */
#include "toolchain/omf51/omf51.h"

namespace omf51 {

bool isKnownRecordType(std::uint8_t type)
{
    switch (type) {
    case ModuleHeader:
    case ModuleEnd:
    case Content:
    case Fixup:
    case SegmentDefinitions:
    case ScopeDefinition:
    case DebugItems:
    case PublicDefinitions:
    case ExternalDefinitions:
    case LibraryModuleLocations:
    case LibraryModuleNames:
    case LibraryDictionary:
    case LibraryHeader: return true;
    default: return false;
    }
}

namespace {
// Folds the ASCII letters alone and ignores the locale, so names compare alike on every machine.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string foldCase(std::string_view name)
{
    std::string out(name);
    for (char &c : out)
        c = lower(c);
    return out;
}

// Gives the same answer as comparing two foldCase results, but builds no strings.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::uint8_t checksum(ByteView bytes)
{
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    // The byte that brings the total to a multiple of 256: 02 00 05 sum to 07, which gives F9, and
    // 07 + F9 is 100 hex. Summing a record together with its checksum therefore gives 0.
    return std::uint8_t(-sum);
}

RecordBuilder &RecordBuilder::byte(std::uint8_t value)
{
    body_.push_back(value);
    return *this;
}

RecordBuilder &RecordBuilder::word(std::uint16_t value)
{
    // High byte first: 0x1234 is stored as 12 34.
    body_.push_back(std::uint8_t(value >> 8));
    body_.push_back(std::uint8_t(value));
    return *this;
}

RecordBuilder &RecordBuilder::name(std::string_view text)
{
    // An overlong name adds nothing and marks the builder as failed, so that a chain of calls can
    // run on and the record is refused as a whole at its end.
    if (text.size() > MaxNameLength) {
        ok_ = false;
        return *this;
    }
    body_.push_back(std::uint8_t(text.size()));
    body_.insert(body_.end(), text.begin(), text.end());
    return *this;
}

RecordBuilder &RecordBuilder::bytes(ByteView data)
{
    body_.insert(body_.end(), data.begin(), data.end());
    return *this;
}

bool RecordBuilder::appendTo(Bytes &out) const
{
    if (!ok())
        return false;
    const std::size_t start = out.size();
    // The length counts the checksum but not the three bytes before the body: a body of 6 bytes
    // gives length 7 and a record of 10 bytes.
    const std::size_t length = body_.size() + 1;
    out.push_back(type_);
    out.push_back(std::uint8_t(length >> 8));
    out.push_back(std::uint8_t(length));
    out.insert(out.end(), body_.begin(), body_.end());
    // Sums from start, not from the front of out, which may already hold other records.
    out.push_back(checksum(ByteView(out).subspan(start)));
    return true;
}

std::optional<Bytes> RecordBuilder::record() const
{
    Bytes out;
    if (!appendTo(out))
        return std::nullopt;
    return out;
}

bool appendModuleHeader(Bytes &out, std::string_view name, std::uint8_t translatorId)
{
    return RecordBuilder(ModuleHeader).name(name).byte(translatorId).byte(0).appendTo(out);
}

bool appendModuleEnd(Bytes &out, std::string_view name)
{
    return RecordBuilder(ModuleEnd).name(name).word(0).word(0).appendTo(out);
}

bool appendSegmentDefinitions(Bytes &out, std::span<const SegmentDefinition> segments)
{
    RecordBuilder record(SegmentDefinitions);
    // An entry takes 9 bytes plus its name. The segments share one record, so a single overlong
    // name loses them all.
    for (const auto &s : segments)
        record.byte(s.id).byte(s.info).byte(s.relocationType).byte(0).word(s.base).word(s.size).name(s.name);
    return record.appendTo(out);
}

bool appendPublicDefinitions(Bytes &out, std::span<const PublicDefinition> publics)
{
    RecordBuilder record(PublicDefinitions);
    for (const auto &p : publics)
        record.byte(p.segmentId).byte(p.info).word(p.offset).byte(0).name(p.name);
    return record.appendTo(out);
}

bool appendExternalDefinitions(Bytes &out, std::span<const ExternalDefinition> externals)
{
    RecordBuilder record(ExternalDefinitions);
    for (const auto &e : externals)
        record.byte(e.idBlock).byte(e.externalId).byte(e.info).byte(0).name(e.name);
    return record.appendTo(out);
}

bool appendContent(Bytes &out, std::uint8_t segmentId, std::uint16_t offset, ByteView data)
{
    // Larger data is refused, not split; the caller has to divide it over several records.
    if (data.size() > MaxContentBytes)
        return false;
    return RecordBuilder(Content).byte(segmentId).word(offset).bytes(data).appendTo(out);
}

bool appendFixups(Bytes &out, std::span<const FixupEntry> fixups)
{
    RecordBuilder record(Fixup);
    // Seven bytes an entry and no count: the reader works out the number from the length of the
    // body.
    for (const auto &f : fixups)
        record.word(f.location).byte(f.refType).byte(f.idBlock).byte(f.id).word(f.offset);
    return record.appendTo(out);
}

bool appendScopeDefinition(Bytes &out, std::uint8_t blockType, std::string_view name)
{
    return RecordBuilder(ScopeDefinition).byte(blockType).name(name).appendTo(out);
}

bool appendDebugItems(Bytes &out, std::uint8_t debugType, std::span<const DebugLineItem> items)
{
    RecordBuilder record(DebugItems);
    record.byte(debugType);
    for (const auto &item : items)
        record.byte(item.segmentId).word(item.offset).word(item.line);
    return record.appendTo(out);
}

bool appendLibraryHeader(Bytes &out, std::uint16_t moduleCount)
{
    // Module count, then the block and byte of a module-names record, which
    // the suite's libraries do not carry.
    return RecordBuilder(LibraryHeader).word(moduleCount).word(0).word(0).appendTo(out);
}

}  // namespace omf51
