#pragma once
// Object-module records as the suite's tools write and read them.
//
// A record is a type byte, a 16-bit length (the bytes that follow it,
// checksum included), a body and a checksum that makes all of its bytes add
// up to 0. Every 16-bit field, the length included, is stored high byte
// first: the assembler, the librarian and the linker all depend on that.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace omf51 {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The same bytes seen as file contents and back.
inline ByteView asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}
inline std::string_view asText(ByteView bytes) { return {reinterpret_cast<const char *>(bytes.data()), bytes.size()}; }

enum RecordType : std::uint8_t {
    ModuleHeader = 0x02,
    ModuleEnd = 0x04,
    Content = 0x06,
    Fixup = 0x08,
    SegmentDefinitions = 0x0E,
    ScopeDefinition = 0x10,
    DebugItems = 0x12,
    PublicDefinitions = 0x16,
    ExternalDefinitions = 0x18,
    LibraryModuleLocations = 0x26,
    LibraryModuleNames = 0x28,
    LibraryDictionary = 0x2A,
    LibraryHeader = 0x2C,
};

// The types a module or a library may hold.
bool isKnownRecordType(std::uint8_t type);

// Memory spaces (the low 3 bits of a segment's info byte) and relocation
// types of a segment definition.
enum SegmentType : std::uint8_t { Code = 0, Xdata = 1, Data = 2, Idata = 3, Bit = 4 };
constexpr std::uint8_t NumberSymbol = 5;  // symbol info of a plain number
constexpr std::uint8_t OtherSpace = 255;

enum RelocationType : std::uint8_t {
    Absolute = 0,
    Unit = 1,
    BitAddressable = 2,
    InPage = 3,
    InBlock = 4,
    Page = 5,
};

// Fixup kinds (REF TYPE) and what their ID names (ID BLK).
enum RefType : std::uint8_t {
    RefLowByte = 0,
    RefByte = 1,
    RefRelative = 2,
    RefWord = 4,
    RefBlock = 5,
    RefBit = 7,
};
enum IdBlock : std::uint8_t { IdSegment = 1, IdExternal = 2 };

enum ScopeBlockType : std::uint8_t { ScopeBeginModule = 0, ScopeEndModule = 3 };
constexpr std::uint8_t DebugLineNumbers = 3;

constexpr std::size_t MaxNameLength = 255;
// The length field is 16 bits and counts the checksum.
constexpr std::size_t MaxBodySize = 0xFFFF - 1;
constexpr std::size_t MaxContentBytes = 0xFFFF - 4;
constexpr std::size_t FixupEntrySize = 7;
constexpr std::size_t DebugItemSize = 5;

struct SegmentDefinition {
    std::uint8_t id = 0;
    std::uint8_t info = 0;  // low 3 bits: SegmentType
    std::uint8_t relocationType = 0;
    std::uint16_t base = 0;
    std::uint16_t size = 0;  // bits for a BIT segment
    std::string name;
    bool operator==(const SegmentDefinition &) const = default;
};

struct PublicDefinition {
    std::uint8_t segmentId = 0;  // 0: absolute
    std::uint8_t info = 0;
    std::uint16_t offset = 0;
    std::string name;
    bool operator==(const PublicDefinition &) const = default;
};

struct ExternalDefinition {
    std::uint8_t idBlock = IdExternal;
    std::uint8_t externalId = 0;
    std::uint8_t info = 0;
    std::string name;
    bool operator==(const ExternalDefinition &) const = default;
};

struct FixupEntry {
    std::uint16_t location = 0;  // from the first data byte of the content record before
    std::uint8_t refType = 0;
    std::uint8_t idBlock = 0;
    std::uint8_t id = 0;
    std::uint16_t offset = 0;
    bool operator==(const FixupEntry &) const = default;
};

struct DebugLineItem {
    std::uint8_t segmentId = 0;
    std::uint16_t offset = 0;
    std::uint16_t line = 0;
    bool operator==(const DebugLineItem &) const = default;
};

// Module, segment and symbol names compare without regard to (ASCII) case.
std::string foldCase(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

// The byte that makes the given bytes add up to 0 modulo 256.
std::uint8_t checksum(ByteView bytes);

// --- Building ---------------------------------------------------------------

// Collects one record's body field by field. A field that does not fit (a
// name over 255 characters, a body past MaxBodySize) spoils the record: it
// is then never appended.
class RecordBuilder {
public:
    explicit RecordBuilder(std::uint8_t type) : type_(type) {}

    RecordBuilder &byte(std::uint8_t value);
    RecordBuilder &word(std::uint16_t value);
    RecordBuilder &name(std::string_view text);
    RecordBuilder &bytes(ByteView data);

    bool ok() const { return ok_ && body_.size() <= MaxBodySize; }
    std::size_t bodySize() const { return body_.size(); }

    // Appends the whole framed record; false, and nothing appended, when the
    // record is spoilt.
    bool appendTo(Bytes &out) const;
    // The framed record, or nothing when it is spoilt.
    std::optional<Bytes> record() const;

private:
    std::uint8_t type_;
    Bytes body_;
    bool ok_ = true;
};

// Whole records, appended to out; false (nothing appended) when a field does
// not fit the layout.
bool appendModuleHeader(Bytes &out, std::string_view name, std::uint8_t translatorId = 0);
bool appendModuleEnd(Bytes &out, std::string_view name);
bool appendSegmentDefinitions(Bytes &out, std::span<const SegmentDefinition> segments);
bool appendPublicDefinitions(Bytes &out, std::span<const PublicDefinition> publics);
bool appendExternalDefinitions(Bytes &out, std::span<const ExternalDefinition> externals);
bool appendContent(Bytes &out, std::uint8_t segmentId, std::uint16_t offset, ByteView data);
bool appendFixups(Bytes &out, std::span<const FixupEntry> fixups);
bool appendScopeDefinition(Bytes &out, std::uint8_t blockType, std::string_view name);
bool appendDebugItems(Bytes &out, std::uint8_t debugType, std::span<const DebugLineItem> items);
// The record a library begins with: its module count.
bool appendLibraryHeader(Bytes &out, std::uint16_t moduleCount);

// --- Reading ----------------------------------------------------------------

// One framed record inside a byte buffer. The body excludes the checksum.
struct Record {
    std::uint8_t type = 0;
    std::size_t position = 0;  // of the type byte
    std::uint16_t length = 0;  // as stored: body + checksum
    ByteView body;

    std::size_t size() const { return 3 + std::size_t(length); }
};

// The record at pos, or nothing when its header or its declared length runs
// past the end of the bytes, or its length cannot hold a checksum.
std::optional<Record> recordAt(ByteView bytes, std::size_t pos);

// Whether all bytes of the record at pos add up to 0.
bool checksumOk(ByteView bytes, const Record &record);

// Reads fields from a body; any read past its end fails (nothing), and the
// reader stays failed.
class FieldReader {
public:
    explicit FieldReader(ByteView body) : body_(body) {}

    std::optional<std::uint8_t> byte();
    std::optional<std::uint16_t> word();
    std::optional<std::string> name();
    std::optional<ByteView> bytes(std::size_t count);

    std::size_t remaining() const { return failed_ ? 0 : body_.size() - pos_; }
    bool atEnd() const { return remaining() == 0; }
    bool failed() const { return failed_; }

private:
    ByteView body_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

struct ModuleHeaderFields {
    std::string name;
    std::uint8_t translatorId = 0;
};

struct ContentFields {
    std::uint8_t segmentId = 0;
    std::uint16_t offset = 0;
    ByteView data;  // points into the parsed body
};

struct ScopeFields {
    std::uint8_t blockType = 0;
    std::string name;
};

struct DebugItemsFields {
    std::uint8_t debugType = 0;
    std::vector<DebugLineItem> items;  // only for line-number records
};

// Parsers of record bodies; nothing when an entry is cut short. Fixup and
// debug entries are whole entries of the body: a shorter tail is ignored.
std::optional<ModuleHeaderFields> parseModuleHeader(ByteView body);
std::optional<std::string> parseModuleEnd(ByteView body);
std::optional<std::vector<SegmentDefinition>> parseSegmentDefinitions(ByteView body);
std::optional<std::vector<PublicDefinition>> parsePublicDefinitions(ByteView body);
std::optional<std::vector<ExternalDefinition>> parseExternalDefinitions(ByteView body);
std::optional<ContentFields> parseContent(ByteView body);
std::vector<FixupEntry> parseFixups(ByteView body);
std::optional<ScopeFields> parseScopeDefinition(ByteView body);
std::optional<DebugItemsFields> parseDebugItems(ByteView body);
std::optional<std::uint16_t> parseLibraryHeader(ByteView body);

// --- Files of several modules ------------------------------------------------

// A file cut into modules: each module runs from its header record up to the
// next header record or the end of the walk. Records before the first header
// (a library's own records) belong to no module. The walk stops at a record
// of an unknown type, which ends the module open there, or at one whose
// length runs past the end, which stays in its module; damageAt is then the
// position of that record.
struct ModuleSplit {
    std::vector<ByteView> modules;
    std::optional<std::size_t> damageAt;
};

ModuleSplit splitModules(ByteView file);

}  // namespace omf51
