/*
 * Gathers the code bytes of the line list into contiguous runs and finds absolute code that was
 * placed twice. Both collectors pass their records in list order to addToRuns, which extends the
 * last run or opens a new one and hangs relocations on bytes already placed. A relocation must
 * therefore follow the record it patches. The runs point into the line list, which must outlive
 * them unchanged. MarkOverlappingCode works apart from the runs and changes only error masks.
 */
#include "code_runs.h"

#include <algorithm>

namespace tovan51v2 {

namespace {

bool inRun(const CodeRun &run, int address) { return address >= run.start && address < run.end(); }

// One code-space record of the segment whose runs these are.
void addToRuns(std::vector<CodeRun> &runs, const LineRecord &r, std::size_t maxBytes)
{
    if (r.isRelocation()) {
        // A relocation whose address lies in no run so far is left out.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (inRun(*run, r.address)) {
                run->relocations.push_back(&r);
                break;
            }
        }
        return;
    }
    if (r.kind > KIND_SYNTAX)
        return;
    const std::span<const std::uint8_t> bytes = r.codeSpan();
    if (bytes.empty())
        return;
    // A run from 100h with 3 bytes ends at 103h: a record at 103h joins it if the size allows, one
    // at 105h opens a new run.
    if (runs.empty() || runs.back().end() != r.address || runs.back().bytes.size() + bytes.size() > maxBytes) {
        runs.emplace_back();
        runs.back().start = r.address;
    }
    runs.back().bytes.insert(runs.back().bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<CodeRun> CollectCodeRuns(const LineList &lines, int segmentIndex, std::size_t maxBytes)
{
    std::vector<CodeRun> runs;
    for (const LineRecord &r : lines)
        if (r.inCodeSpace() && r.segmentIndex == segmentIndex)
            addToRuns(runs, r, maxBytes);
    return runs;
}

std::vector<std::vector<CodeRun>> CollectCodeRunsOfSegments(const LineList &lines, std::size_t segments,
                                                            std::size_t maxBytes)
{
    // Indexed by segment, so a segment without code keeps an empty list in its place.
    std::vector<std::vector<CodeRun>> runs(segments);
    for (const LineRecord &r : lines)
        if (r.inCodeSpace() && r.segmentIndex < segments)
            addToRuns(runs[r.segmentIndex], r, maxBytes);
    return runs;
}

int MarkOverlappingCode(LineList &lines)
{
    std::vector<bool> placed;
    int marked = 0;
    for (LineRecord &r : lines) {
        if (!r.inCodeSpace() || r.segmentIndex != 0 || r.kind > KIND_SYNTAX)
            continue;
        // Data records are measured by their data and instructions by their code bytes; other
        // kinds place nothing and are skipped.
        const std::size_t size = r.kind == KIND_DATA ? r.data.size() : r.isInstruction() ? r.codeSpan().size() : 0;
        if (size == 0)
            continue;
        const std::size_t first = static_cast<std::size_t>(r.address);
        // Grown for the whole code space at once, not a record at a time.
        if (placed.size() < first + size)
            placed.resize(std::max<std::size_t>(first + size, std::size_t{1} << 16), false);
        bool overlaps = false;
        // Every byte is marked even after a hit, so later records are checked against this one in
        // full.
        for (std::size_t a = first; a < first + size; ++a) {
            overlaps = overlaps || placed[a];
            placed[a] = true;
        }
        if (overlaps) {
            // A record that already has an error was counted when it was added, so only newly
            // failing ones add to the result.
            if (r.errorMask == 0)
                ++marked;
            r.errorMask |= E_OVERLAP;
        }
    }
    return marked;
}

}  // namespace tovan51v2
