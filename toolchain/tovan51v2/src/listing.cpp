/*
 * Walks the line records of an assembly and rebuilds the expanded source around them as a flat
 * list of entries, which a separate list module then formats and saves. ListingEntries drives a
 * ListingBuilder, whose entries, next line and address are carried from record to record: each
 * record that is no relocation first has the silent lines before it listed, then its own line,
 * then its error messages. Source text comes through SourceLines, and positions come from
 * LineInfo. WriteListing checks the flags and inputs, hands the entries over one by one, and adds
 * the symbol report only once the listing has been saved.
 */
#include "listing.h"

#include "file_names.h"
#include "hex_text.h"
#include "symbol_report.h"

#include "toolchain/dorsel/dorsel.h"
#include "toolchain/omf51/omf51.h"

#include "platform/output_file.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace tovan51v2 {

namespace {

constexpr int ObjectWidth = 16;

// The second range takes in every kind numbered from KIND_LABEL to KIND_DBIT, so a new kind placed
// between those two becomes listed as well.
bool isListedKind(int kind)
{
    return (kind >= 1 && kind <= 3) || kind == KIND_DATA || (kind >= KIND_LABEL && kind <= KIND_DBIT);
}

// How far a record moves the listing's address.
int extent(const LineRecord &r)
{
    if (r.isInstruction() || r.kind == KIND_DATA)
        return static_cast<int>(r.codeSpan().size());
    // A DBIT record keeps its count in the first byte, where parseBitReserve put it.
    if (r.kind == KIND_DBIT)
        return r.bytes[0];
    return 0;
}

// Entries are only appended, so the order of calls is the order of the listing. The next line
// never moves back, even when a record names an earlier line.
class ListingBuilder {
public:
    ListingBuilder(LineInfo &lineInfo, SourceLines &sources) : info_(lineInfo), sources_(sources) {}

    std::vector<ListingEntry> entries;
    int next = 1;  // the next expanded line to list
    int address = 0;

    // Expanded line n with its source line and text; the source position,
    // or nothing when the line information does not know the line.
    std::optional<std::pair<int, std::optional<std::string>>> source(int n)
    {
        const std::optional<SourcePosition> position = info_.LookupLine(n);
        if (!position)
            return std::nullopt;
        // The heading is pushed as a side effect, so looking a line up is enough to announce a
        // change of source file. No file is current at first, so the first known line gets a
        // heading too.
        if (!current_ || !omf51::sameName(*current_, position->file)) {
            current_ = position->file;
            ListingEntry heading;
            heading.heading = position->file;
            entries.push_back(std::move(heading));
        }
        return std::make_pair(position->line, sources_.line(position->file, position->line));
    }

    void listLine(int n, std::optional<std::string> object)
    {
        ListingEntry e;
        e.expandedLine = n;
        e.address = address;
        e.object = std::move(object);
        // The lookup must come before the push below, because it may append a heading that belongs
        // above this line. A line without a known position is still listed, only without source
        // line and text.
        if (const auto found = source(n)) {
            e.sourceLine = found->first;
            e.text = found->second;
        }
        entries.push_back(std::move(e));
    }

    // The lines before expanded line n that made no record.
    void listUpTo(int n)
    {
        for (; next < n; ++next)
            if (source(next))
                listLine(next, std::nullopt);
    }

private:
    LineInfo &info_;
    SourceLines &sources_;
    std::optional<std::string> current_;
};

}  // namespace

std::optional<std::string> SourceLines::line(const std::string &file, int n)
{
    auto it = files_.find(file);
    if (it == files_.end()) {
        std::optional<std::vector<std::string>> lines;
        const platform::FileRead source = platform::readWholeFile(
            platform::resolveIgnoringCase(platform::toSlashes(file)), platform::kMaxTextFileBytes);
        if (source.ok())
            lines = platform::splitLines(source.bytes);
        // A failed read is stored too, as an empty optional, so a missing file is not tried again
        // for each of its lines.
        it = files_.emplace(file, std::move(lines)).first;
    }
    // Testing n < 1 first keeps zero and negative numbers away from the unsigned cast, which would
    // turn them into huge values.
    if (!it->second || n < 1 || static_cast<std::size_t>(n) > it->second->size())
        return std::nullopt;
    std::string text = (*it->second)[static_cast<std::size_t>(n - 1)];
    // For a line of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

std::vector<ListingEntry> ListingEntries(const LineList &lines, const std::string &argument, LineInfo &lineInfo,
                                         SourceLines &sources)
{
    ListingBuilder b(lineInfo, sources);
    lineInfo.reset();
    ListingEntry first;
    first.heading = argument;
    b.entries.push_back(std::move(first));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const LineRecord &r = lines[k];
        if (r.isRelocation()) {
            // A relocation gets an entry with its bytes alone: no line number, no address, and no
            // effect on the running address.
            ListingEntry e;
            e.object = HexText(r.bytes.data(), r.bytes.size());
            b.entries.push_back(std::move(e));
        } else {
            // Two statements of one line both list that line.
            const int n = r.line + 1;
            b.listUpTo(n);
            b.address = r.address;
            // In "L: NOP" the label and the instruction make two records with one line number.
            // Skipping the label here lets the line appear once, together with the instruction's
            // object bytes.
            const bool labelOfLine = r.kind == KIND_LABEL && k + 1 < lines.size() && lines[k + 1].line == r.line;
            if (!labelOfLine) {
                if (isListedKind(r.kind)) {
                    const std::span<const std::uint8_t> bytes = r.codeSpan();
                    b.listLine(n, bytes.empty() ? std::nullopt : std::optional(HexText(bytes.data(), bytes.size())));
                } else {
                    b.source(n);  // a check or syntax-error line lists no text of its own
                }
                b.next = std::max(b.next, n + 1);
            }
        }
        for (int bit = 0; bit < ErrorBitCount; ++bit) {
            // Each set bit gives one message in ascending order: a mask of 0x5 prints table
            // entries 0 and 2.
            if (!(r.errorMask & (1u << bit)))
                continue;
            ListingEntry e;
            e.text = std::string("***** Error: ") + AsmErrorTable[bit];
            b.entries.push_back(std::move(e));
        }
        // Silent lines that follow show the address after this record: three bytes at 0x100 make
        // them list 0x103.
        if (!r.isRelocation())
            b.address += extent(r);
    }
    // The records may end before the source does, so the remaining lines are listed up to and
    // including the last one.
    b.listUpTo(lineInfo.lastExpandedLine() + 1);
    return b.entries;
}

namespace {

char *field(std::optional<std::string> &text) { return text ? text->data() : nullptr; }

}  // namespace

std::string WriteListing(const Assembly &assembly, const std::string &argument, unsigned fileFlags,
                         const std::string &source)
{
    if (!(fileFlags & 1) || assembly.lines.empty())
        return {};
    std::error_code error;
    if (!std::filesystem::is_regular_file(withExtension(argument, file_kinds::kExpandedSource), error))
        return {};
    std::optional<LineInfo> lineInfo = LineInfo::load(withExtension(argument, file_kinds::kLineInfo));
    if (!lineInfo)
        return {};
    SourceLines sources;
    std::vector<ListingEntry> entries = ListingEntries(assembly.lines, argument, *lineInfo, sources);
    std::string path = withExtension(argument, file_kinds::kListing);
    if (LSTLIST_Create() != 0)
        return platform::dropFailedOutput(path, ENOMEM);
    for (ListingEntry &e : entries) {
        // The zeros only fill the locals. An unset field is passed as a null pointer, so a real
        // address 0 stays distinct from no address.
        int first = e.expandedLine.value_or(0), second = e.sourceLine.value_or(0), address = e.address.value_or(0);
        LSTLIST_Insert(e.expandedLine ? &first : nullptr, e.sourceLine ? &second : nullptr,
                       e.address ? &address : nullptr, field(e.object), field(e.text), field(e.heading));
    }
    const int saved = LSTLIST_Save(path.data(), ObjectWidth);
    // Taken before LSTLIST_Delete, which could change errno and so falsify the reported reason.
    const int reason = errno;
    LSTLIST_Delete();
    if (saved != 0)
        return platform::dropFailedOutput(path, reason);
    if ((fileFlags & 2) && !source.empty())
        return AppendSymbolReport(assembly, source);
    return {};
}

}  // namespace tovan51v2
