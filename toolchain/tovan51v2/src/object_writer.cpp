/*
 * Serialises an assembly into OMF-51 records in memory and writes them out in one go. The two
 * build functions share the scheme of header, content with fixups, optional debug records and
 * module end; the relocatable one also puts segment, public and external definitions ahead of the
 * content. Lists of entries pass through appendSpread, which cuts them into records of permitted
 * size. A failed append makes the whole build return nothing, so no partly built module reaches
 * the disk. writeModule wraps either build with the name check, the loading of line information
 * and the file output.
 */
#include "object_writer.h"

#include "code_runs.h"
#include "file_names.h"

#include "platform/output_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>

namespace tovan51v2 {

using omf51::Bytes;

namespace {

// Entries are spread over as many records as their 16-bit length needs;
// a reader takes consecutive records of one type as one list.
template <typename T, typename Append>
bool appendSpread(Bytes &out, const std::vector<T> &entries, std::size_t headerBytes,
                  std::size_t (*entrySize)(const T &), Append append)
{
    // The loop body runs at least once, so an empty list still produces one record without
    // entries. Each round takes as many entries as fit beside headerBytes, the fixed part that
    // every record repeats, and the next round starts where it stopped.
    std::size_t first = 0;
    do {
        std::size_t body = headerBytes;
        std::size_t last = first;
        while (last < entries.size() && body + entrySize(entries[last]) <= omf51::MaxBodySize)
            body += entrySize(entries[last++]);
        // Without this exit an oversized entry would never be consumed and the loop would not end.
        if (last == first && first < entries.size())
            return false;  // one entry alone does not fit
        if (!append(out, std::span<const T>(entries.data() + first, last - first)))
            return false;
        first = last;
    } while (first < entries.size());
    return true;
}

// These sizes must match what the omf51 append functions write for an entry, since appendSpread
// decides from them where to cut. The constant is the fixed part, so a segment named CODE1 counts
// 9 + 5 = 14 bytes.
std::size_t segmentSize(const omf51::SegmentDefinition &s) { return 9 + s.name.size(); }
std::size_t publicSize(const omf51::PublicDefinition &p) { return 6 + p.name.size(); }
std::size_t externalSize(const omf51::ExternalDefinition &e) { return 5 + e.name.size(); }
std::size_t fixupSize(const omf51::FixupEntry &) { return omf51::FixupEntrySize; }
std::size_t debugSize(const omf51::DebugLineItem &) { return omf51::DebugItemSize; }

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<omf51::SegmentDefinition> segmentEntries(const SegmentTable &segments)
{
    std::vector<omf51::SegmentDefinition> out;
    for (const SegmentRecord &s : segments.slots()) {
        omf51::SegmentDefinition d;
        d.id = static_cast<std::uint8_t>(s.index);
        const int space = static_cast<int>(s.space);
        // A space outside 0 to 4 is written as OtherSpace, and a relocation type outside 0 to 5 as
        // 255, rather than being cut down to a byte that could look like a valid one.
        d.info = space >= 0 && space <= 4 ? static_cast<std::uint8_t>(space) : omf51::OtherSpace;
        const int relocation = static_cast<int>(s.relocation);
        d.relocationType = relocation >= 0 && relocation <= 5 ? static_cast<std::uint8_t>(relocation) : 255;
        d.base = static_cast<std::uint16_t>(s.base);
        d.size = static_cast<std::uint16_t>(s.size);
        // Segment names go out in upper case, while public and external names are written as they
        // are stored.
        d.name = upper(s.name);
        out.push_back(std::move(d));
    }
    return out;
}

bool appendCode(Bytes &out, std::vector<CodeRun> runs, int segmentIndex, bool ascending)
{
    // Relocatable modules ask for runs by ascending start address, absolute ones keep the order of
    // collection. The sort is stable, so runs with equal starts also keep that order.
    if (ascending)
        std::stable_sort(runs.begin(), runs.end(),
                         [](const CodeRun &a, const CodeRun &b) { return a.start < b.start; });
    for (const CodeRun &run : runs) {
        if (!omf51::appendContent(out, static_cast<std::uint8_t>(segmentIndex), static_cast<std::uint16_t>(run.start),
                                  run.bytes))
            return false;
        // Fixups follow the content record of their own run, because their locations count from
        // the start of that run: a relocation at 0x103 in a run starting at 0x100 gets location 3.
        std::vector<omf51::FixupEntry> fixups;
        for (const LineRecord *r : run.relocations) {
            omf51::FixupEntry f;
            f.location = static_cast<std::uint16_t>(r->address - run.start);
            f.refType = static_cast<std::uint8_t>(r->relocationKind());
            // The flag decides which numbering the id belongs to, that of the externals or that of
            // the segments.
            f.idBlock = (r->operandType() & VT_EXTERNAL) ? omf51::IdExternal : omf51::IdSegment;
            f.id = static_cast<std::uint8_t>(r->operandSegment());
            f.offset = static_cast<std::uint16_t>(r->operandValue());
            fixups.push_back(f);
        }
        // A run without relocations must skip this call, since appendSpread would write an empty
        // fixup record for it.
        if (!fixups.empty() && !appendSpread(out, fixups, 0, fixupSize, omf51::appendFixups))
            return false;
    }
    return true;
}

}  // namespace

std::uint8_t SymbolInfo(int type)
{
    // The bit-selector flag is tested before the kinds, so a selector counts as a bit whatever
    // else its type holds.
    if (type & VT_BITSEL)
        return omf51::Bit;
    switch (type & VT_KINDS) {
    case VT_CODE: return omf51::Code;
    case VT_XDATA: return omf51::Xdata;
    case VT_DATA: return omf51::Data;
    case VT_IDATA: return omf51::Idata;
    case VT_BIT: return omf51::Bit;
    case VT_NUMBER: return omf51::NumberSymbol;
    default: return omf51::OtherSpace;
    }
}

bool WriteDebugRecords(const LineList &lines, Bytes &out, LineInfo &lineInfo)
{
    struct Item {
        const LineRecord *record;
        SourcePosition position;
    };
    std::vector<Item> items;
    lineInfo.reset();
    for (const LineRecord &r : lines) {
        // Only instructions in code space give line numbers; data, labels and reserves give none.
        if (!r.isInstruction() || !r.inCodeSpace())
            continue;
        // Record lines count from 0 and expanded lines from 1. An instruction whose line is
        // unknown is left out without failing the build.
        if (auto position = lineInfo.LookupLine(r.line + 1))
            items.push_back({&r, std::move(*position)});
    }
    // Every file of the line information gets its group, even one without instructions, whose
    // debug record then holds no entries. Within a file the entries keep the order of the line
    // records.
    for (const std::string &file : lineInfo.fileNames()) {
        std::vector<omf51::DebugLineItem> entries;
        for (const Item &item : items) {
            if (!omf51::sameName(item.position.file, file))
                continue;
            entries.push_back({static_cast<std::uint8_t>(item.record->segmentIndex),
                               static_cast<std::uint16_t>(item.record->address),
                               static_cast<std::uint16_t>(item.position.line)});
        }
        // The 1 passed to appendSpread below reserves room in each record for the byte ahead of
        // the items.
        const auto appendItems = [](Bytes &to, std::span<const omf51::DebugLineItem> part) {
            return omf51::appendDebugItems(to, omf51::DebugLineNumbers, part);
        };
        if (!omf51::appendScopeDefinition(out, omf51::ScopeBeginModule, file) ||
            !appendSpread(out, entries, 1, debugSize, appendItems) ||
            !omf51::appendScopeDefinition(out, omf51::ScopeEndModule, file))
            return false;
    }
    return true;
}

std::optional<Bytes> BuildObjectModule(const Assembly &assembly, const std::string &name, LineInfo *lineInfo)
{
    Bytes out;
    if (!omf51::appendModuleHeader(out, name, 0))
        return std::nullopt;
    if (!appendSpread(out, segmentEntries(assembly.segments), 0, segmentSize, omf51::appendSegmentDefinitions))
        return std::nullopt;
    if (!assembly.publics.empty()) {
        std::vector<omf51::PublicDefinition> publics;
        for (const SymbolRecord &p : assembly.publics.records())
            publics.push_back({static_cast<std::uint8_t>(p.segment), SymbolInfo(p.type),
                               static_cast<std::uint16_t>(p.value), p.name});
        if (!appendSpread(out, publics, 0, publicSize, omf51::appendPublicDefinitions))
            return std::nullopt;
    }
    if (!assembly.externals.empty()) {
        std::vector<omf51::ExternalDefinition> externals;
        for (const SymbolRecord &e : assembly.externals.records())
            externals.push_back(
                {omf51::IdExternal, static_cast<std::uint8_t>(e.segment), SymbolInfo(e.type & ~VT_EXTERNAL), e.name});
        if (!appendSpread(out, externals, 0, externalSize, omf51::appendExternalDefinitions))
            return std::nullopt;
    }
    // One list more than the highest segment index is needed, because index 0 stands for the
    // absolute segment: indices 1 and 2 need three lists. Starting at 1 keeps runs[0] valid when
    // there are no segments.
    std::size_t segments = 1;
    for (const SegmentRecord &s : assembly.segments.slots())
        segments = std::max(segments, static_cast<std::size_t>(s.index) + 1);
    std::vector<std::vector<CodeRun>> runs =
        CollectCodeRunsOfSegments(assembly.lines, segments, omf51::MaxContentBytes);
    if (!appendCode(out, std::move(runs[0]), 0, true))
        return std::nullopt;
    // Only code segments have content written; other spaces appear in the module through their
    // definitions alone. Moving the lists is possible because each index is used once.
    for (const SegmentRecord &s : assembly.segments.slots())
        if (s.space == SegmentType::Code &&
            !appendCode(out, std::move(runs[static_cast<std::size_t>(s.index)]), s.index, true))
            return std::nullopt;
    if (lineInfo && !WriteDebugRecords(assembly.lines, out, *lineInfo))
        return std::nullopt;
    if (!omf51::appendModuleEnd(out, name))
        return std::nullopt;
    return out;
}

std::optional<Bytes> BuildAbsoluteObject(const LineList &lines, const std::string &name, LineInfo *lineInfo)
{
    Bytes out;
    // Takes the runs of segment 0 alone and writes no segment, public or external definitions.
    if (!omf51::appendModuleHeader(out, name, 0) ||
        !appendCode(out, CollectCodeRuns(lines, 0, omf51::MaxContentBytes), 0, false))
        return std::nullopt;
    if (lineInfo && !WriteDebugRecords(lines, out, *lineInfo))
        return std::nullopt;
    if (!omf51::appendModuleEnd(out, name))
        return std::nullopt;
    return out;
}

namespace {

template <typename Build>
ObjectWrite writeModule(const std::string &path, bool debug, std::string &failure, Build build)
{
    // The path doubles as the module name, so its length is tested before anything is built;
    // later, a failed build can only be reported with the other result. failure is left untouched
    // on both of these exits.
    if (path.size() > omf51::MaxNameLength)
        return ObjectWrite::NameTooLong;
    std::optional<LineInfo> lineInfo;
    if (debug)
        lineInfo = LineInfo::load(withExtension(path, file_kinds::kLineInfo));
    // The null pointer makes the build leave the debug records out, both when debug is off and
    // when the line information could not be loaded.
    const std::optional<Bytes> bytes = build(lineInfo ? &*lineInfo : nullptr);
    if (!bytes)
        return ObjectWrite::SourceNameTooLong;
    failure = platform::writeOutputFile(withExtension(path, file_kinds::kObject), omf51::asText(*bytes));
    return failure.empty() ? ObjectWrite::Written : ObjectWrite::NotCreated;
}

}  // namespace

ObjectWrite WriteObjectModule(const Assembly &assembly, const std::string &path, bool debug, std::string &failure)
{
    return writeModule(path, debug, failure, [&](LineInfo *info) { return BuildObjectModule(assembly, path, info); });
}

ObjectWrite WriteAbsoluteObject(const LineList &lines, const std::string &path, bool debug, std::string &failure)
{
    return writeModule(path, debug, failure, [&](LineInfo *info) { return BuildAbsoluteObject(lines, path, info); });
}

}  // namespace tovan51v2
