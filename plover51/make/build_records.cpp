/*
 * Remembers, for each output path, a hash of the options its step ran with and the output's time
 * when recorded, so a build can tell whether the output still stems from that step. The
 * constructor loads the file into a map, Matches asks it, Record and Forget alter it and raise the
 * changed flag, and Save writes the whole map back and lowers the flag. Changes reach the disk
 * only through Save.
 */
#include "plover51/make/build_records.h"

#include "platform/files.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

namespace plover51 {

namespace {

constexpr std::string_view Header = "PLOVER51 BUILD RECORDS 1\n";
// Far past any project's records, and still a bound.
constexpr std::size_t MaxRecordsBytes = std::size_t{16} << 20;

}  // namespace

// Signatures are kept on disk between runs, so a change to this hash or its constants makes the
// saved ones stop matching.
std::uint64_t StepSignature(std::string_view stepText)
{
    // FNV-1a, 64 bits.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : stepText) {
        // The cast keeps bytes from 0x80 up from being sign-extended, so the hash does not depend
        // on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

BuildRecords::BuildRecords(std::string path) : path_(std::move(path))
{
    const platform::FileRead file = platform::readWholeFile(path_, MaxRecordsBytes);
    if (!file.ok() || file.bytes.compare(0, Header.size(), Header) != 0)
        return;
    // One line per output: signature, seconds and nanoseconds of the
    // output's time, then its path to the end of the line. A line that is
    // not so is passed over.
    std::size_t at = Header.size();
    while (at < file.bytes.size()) {
        std::size_t end = file.bytes.find('\n', at);
        if (end == std::string::npos)
            end = file.bytes.size();
        const std::string line = file.bytes.substr(at, end - at);
        at = end + 1;
        Entry entry;
        long long seconds = 0;
        int consumed = 0;
        // %n is not counted, so 3 means all three fields were read. For "00000000000000ff 12 5
        // a.obj" consumed is 21, the blank before the path, which starts at 22; an empty path is
        // refused.
        if (std::sscanf(line.c_str(), "%16" SCNx64 " %lld %ld%n", &entry.signature, &seconds, &entry.nanoseconds,
                        &consumed) != 3 ||
            static_cast<std::size_t>(consumed) + 1 >= line.size() || line[static_cast<std::size_t>(consumed)] != ' ')
            continue;
        entry.seconds = seconds;
        entries_[line.substr(static_cast<std::size_t>(consumed) + 1)] = entry;
    }
}

bool BuildRecords::Matches(const std::string &output, const FileStamp &now, std::uint64_t signature) const
{
    const auto found = entries_.find(output);
    if (found == entries_.end() || !now.exists || found->second.signature != signature)
        return false;
    // Written since the record was made: by another step.
    const Entry &made = found->second;
    // Seconds decide, nanoseconds break a tie: a record of 100 s 5 ns accepts an output of 100 s 5
    // ns or older and refuses 100 s 6 ns.
    return std::pair<std::int64_t, long>(now.seconds, now.nanoseconds) <=
        std::pair<std::int64_t, long>(made.seconds, made.nanoseconds);
}

void BuildRecords::Record(const std::string &output, const FileStamp &now, std::uint64_t signature)
{
    // A line break in the path would split its record into two lines of the file.
    if (!now.exists || output.find('\n') != std::string::npos) {
        Forget(output);
        return;
    }
    entries_[output] = {signature, now.seconds, now.nanoseconds};
    changed_ = true;
}

void BuildRecords::Forget(const std::string &output)
{
    if (entries_.erase(output) != 0)
        changed_ = true;
}

bool BuildRecords::Save()
{
    std::string text(Header);
    char fields[64];
    for (const auto &[output, entry] : entries_) {
        std::snprintf(fields, sizeof fields, "%016" PRIx64 " %lld %ld ", entry.signature,
                      static_cast<long long>(entry.seconds), entry.nanoseconds);
        text += fields;
        text += output;
        text += '\n';
    }
    if (platform::saveFile(path_, text, platform::SaveSync::No) != platform::FileError::None)
        return false;
    // Lowered only after a successful write, so a failed Save can be tried again.
    changed_ = false;
    return true;
}

}  // namespace plover51
