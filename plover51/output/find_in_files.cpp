/*
 * Searches the files of a folder tree for a keyword and runs such a search in the background.
 * RunFindInFiles is one whole search: it collects the matching paths first, then reads file after
 * file into one buffer and has SearchText report the hits. FindInFilesJob gives each search a Run
 * of its own, shared by worker and job, with atomic stop and hit values and a done flag under a
 * mutex. The job's last_, abandoned_ and folder_ have no lock, so its methods need calling from
 * one thread.
 */
#include "plover51/output/find_in_files.h"

#include "platform/files.h"
#include "plover51/shell/path_helpers.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace plover51 {

namespace {

namespace fs = std::filesystem;

// The underscore is not in the list, so as a whole word P1 is found in "P1=0" but not in "P1_0".
constexpr std::string_view WordDelimiters = " .,:;-+*/><!=&~|\\{}[]()\t\r\n";

bool isDelimiter(char c) { return WordDelimiters.find(c) != std::string_view::npos; }

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

void upperCase(std::string &text)
{
    // Only ASCII letters change, one byte for one byte, so an offset found in the converted copy
    // fits the original text and other UTF-8 bytes stay as they are.
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

// The names in the folder, in order; false when it cannot be read.
bool listFolder(const std::string &folder, std::vector<fs::directory_entry> &entries)
{
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return false;
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry &a, const fs::directory_entry &b) { return a.path() < b.path(); });
    return true;
}

// One pattern through the folder and, depth first, its sub-folders.
bool collect(const std::string &folder, const std::string &pattern, bool subfolders, const std::atomic<bool> &stop,
             std::set<std::string> &seen, std::vector<std::string> &files)
{
    std::vector<fs::directory_entry> entries;
    if (!listFolder(folder, entries))
        return false;
    std::vector<std::string> folders;
    for (const fs::directory_entry &entry : entries) {
        std::error_code error;
        const std::string name = entry.path().filename().string();
        // symlink_status does not follow links, so a link to a folder is no directory here and a
        // loop of links cannot make the recursion endless. is_regular_file below does follow them,
        // so a link to a file is searched.
        if (entry.symlink_status(error).type() == fs::file_type::directory) {
            folders.push_back(entry.path().string());
            continue;
        }
        if (!entry.is_regular_file(error) || !MatchesFilePattern(name, pattern))
            continue;
        // The set is shared by the passes of all patterns: with "*.c;*.*" the second pass adds
        // only what the first did not.
        if (seen.insert(entry.path().string()).second)
            files.push_back(entry.path().string());
    }
    if (!subfolders)
        return true;
    for (const std::string &sub : folders) {
        if (stop.load(std::memory_order_relaxed))
            return true;
        collect(sub, pattern, subfolders, stop, seen, files);  // an unreadable sub-folder is skipped
    }
    return true;
}

// The LFs in [begin, end), eight bytes at a time: a search counts the lines
// of every file up to its last hit, the larger part of its work.
std::size_t countNewlines(const char *begin, const char *end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::size_t count = 0;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word;
        std::memcpy(&word, begin, 8);
        const std::uint64_t x = word ^ (kOnes * '\n');  // a zero byte where an LF was
        // The high bit of each byte that is zero, without carries between bytes.
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        // Shifted down, each LF leaves a 1 in its byte, and the multiplication adds the eight
        // bytes into the top one: two LFs in the word give 2. The sum is at most 8, so it cannot
        // overflow the byte.
        count += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);  // the bytes' sum
    }
    for (; begin != end; ++begin)
        count += *begin == '\n';
    return count;
}

// Line breaks in [from, to): CR LF counts once, a lone CR or LF once each.
std::size_t countBreaks(std::string_view text, std::size_t from, std::size_t to, bool hasCr)
{
    const char *begin = text.data() + from;
    const char *end = text.data() + to;
    std::size_t breaks = countNewlines(begin, end);
    // LFs are counted already, so only a CR without an LF behind it is added: "a\rb\r\nc" has two
    // breaks. The look ahead is bounded by the whole text, not the range, so a CR LF cut by the
    // range's end is not taken for a lone CR.
    if (hasCr)
        for (const char *p = begin; p != end; ++p)
            if (*p == '\r' && (p + 1 == text.data() + text.size() || p[1] != '\n'))
                ++breaks;
    return breaks;
}

// A regular file's bytes, up to the bound, into a buffer that keeps its room
// from file to file: a search through thousands of files would otherwise
// make fresh memory for every one. False when the file cannot be read.
bool readInto(const std::string &path, std::string &buffer)
{
    const platform::FileHandle file = platform::openForReading(path);
    struct stat info {};
    if (!file || ::fstat(::fileno(file.get()), &info) != 0 ||
        static_cast<std::uint64_t>(info.st_size) > platform::kMaxTextFileBytes)
        return false;
    buffer.resize(static_cast<std::size_t>(info.st_size));
    buffer.resize(std::fread(buffer.data(), 1, buffer.size(), file.get()));
    // A file that grew meanwhile is followed up to the bound.
    char piece[4096];
    for (std::size_t got;
         buffer.size() < platform::kMaxTextFileBytes && (got = std::fread(piece, 1, sizeof piece, file.get())) > 0;)
        buffer.append(piece, std::min(got, platform::kMaxTextFileBytes - buffer.size()));
    return !std::ferror(file.get());
}

std::size_t findIn(std::string_view text, std::string_view keyword, std::size_t from)
{
    // An empty keyword matches wherever the search stands, so SearchText reports every piece of
    // every line. The position just past the end is allowed here; SearchText breaks off there
    // itself.
    if (keyword.empty())
        return from <= text.size() ? from : std::string_view::npos;
    if (from >= text.size())
        return std::string_view::npos;
    const void *at = ::memmem(text.data() + from, text.size() - from, keyword.data(), keyword.size());
    return at == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char *>(at) - text.data());
}

}  // namespace

std::vector<std::string> SplitFilePatterns(std::string_view patterns)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With <= the part after a final ";" is still visited, though empty; an end at the text's size
    // then moves start past it and ends the loop. "*.c; ;*.h" gives "*.c" and "*.h".
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos)
            end = patterns.size();
        if (std::string part = trimmed(patterns.substr(start, end - start)); !part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

bool MatchesFilePattern(std::string_view name, std::string_view pattern)
{
    // fnmatch would want a dot in the name for "*.*"; turned into "*", the pattern also matches a
    // name such as "Makefile".
    const std::string p = pattern == "*.*" ? std::string("*") : std::string(pattern);
    return ::fnmatch(p.c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0;
}

bool CollectFiles(const std::string &folder, const std::vector<std::string> &patterns, bool subfolders,
                  const std::atomic<bool> &stop, std::vector<std::string> &files)
{
    std::set<std::string> seen;
    for (const std::string &pattern : patterns) {
        if (stop.load(std::memory_order_relaxed))
            return true;
        if (!collect(folder, pattern, subfolders, stop, seen, files))
            return false;
    }
    // Without a pattern nothing is collected, but the folder is still listed so that a failure to
    // read it is reported as an error and not as a search without hits.
    if (patterns.empty()) {
        std::vector<fs::directory_entry> entries;
        return listFolder(folder, entries);
    }
    return true;
}

// Goes from hit to hit, not line by line: each find is widened to its line, narrowed to its piece
// and checked. Stop is looked at after each hit and at the end, so a text without hits is searched
// through first.
bool SearchText(std::string_view text, const FindInFilesOptions &options, const std::atomic<bool> &stop,
                const FindHit &hit)
{
    std::string keyword = options.keyword;
    // A keyword holding a delimiter is never one whole word.
    if (options.wholeWord && (keyword.empty() || std::any_of(keyword.begin(), keyword.end(), isDelimiter)))
        return !stop.load(std::memory_order_relaxed);

    std::string upper;
    std::string_view haystack = text;
    if (!options.caseSensitive) {
        upper.assign(text);
        upperCase(upper);
        upperCase(keyword);
        haystack = upper;
    }
    const bool hasCr = std::memchr(text.data(), '\r', text.size()) != nullptr;
    std::size_t counted = 0;
    int line = 1;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = findIn(haystack, keyword, from);
        if (at == std::string_view::npos || (keyword.empty() && at >= haystack.size()))
            break;
        const std::size_t previousBreak = at == 0 ? std::string_view::npos : haystack.find_last_of("\r\n", at - 1);
        const std::size_t lineStart = previousBreak == std::string_view::npos ? 0 : previousBreak + 1;
        std::size_t lineEnd = haystack.find_first_of("\r\n", at);
        if (lineEnd == std::string_view::npos)
            lineEnd = haystack.size();
        // A line is searched and shown in pieces of at most MaxFindLineChars
        // characters; a keyword across two pieces is in neither.
        const std::size_t pieceStart = lineStart + (at - lineStart) / MaxFindLineChars * MaxFindLineChars;
        // The division above rounds down to whole pieces: a hit 600 characters into a line of 700
        // has its piece from 511 to 700.
        const std::size_t pieceEnd = std::min(lineEnd, pieceStart + MaxFindLineChars);
        const std::size_t after = at + keyword.size();
        // A keyword of five at offset 509 ends at 514, behind the piece's end at 511, and is
        // passed over; so is one that runs across a line break. Going on at at + 1 still finds a
        // match that overlaps this one.
        if (after > pieceEnd) {
            from = at + 1;
            continue;
        }
        if (options.wholeWord) {
            // A piece's edge counts as a word's edge, just as a line's does. Testing for the edge
            // first also keeps haystack[at - 1] and haystack[after] inside the text.
            const bool starts = at == pieceStart || isDelimiter(haystack[at - 1]);
            const bool ends = after == pieceEnd || isDelimiter(haystack[after]);
            if (!starts || !ends) {
                from = at + 1;
                continue;
            }
        }
        // Counts only from the last reported line on, so no part of the text is counted twice. A
        // second piece of the same line adds nothing.
        line += static_cast<int>(countBreaks(text, counted, lineStart, hasCr));
        counted = lineStart;
        hit(line, text.substr(pieceStart, pieceEnd - pieceStart));
        if (stop.load(std::memory_order_relaxed))
            return false;
        // The next piece, or the next line: a reported piece is reported
        // once.
        from = pieceEnd;
        if (pieceEnd < lineEnd)
            continue;
        // Here from sits on the line break or at the end of the text. CR LF is skipped as one
        // break, or an empty keyword would report an extra line between the two.
        if (from < haystack.size() && haystack[from] == '\r' && from + 1 < haystack.size() &&
            haystack[from + 1] == '\n')
            ++from;
        ++from;
        if (from >= haystack.size())
            break;
    }
    return !stop.load(std::memory_order_relaxed);
}

std::string FindHeaderText(const FindInFilesOptions &options)
{
    return "Seaching for [" + options.keyword + "] among [" + options.patterns + "] files in [" + options.folder +
        "]\n";
}

std::string FindResultText(std::string_view relativePath, int line, std::string_view text)
{
    std::string shown(text);
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    return std::string(relativePath) + " (" + std::to_string(line) + "): " + shown + "\n";
}

std::string FindSummaryText(FindInFilesEnd end, int hits, const FindInFilesOptions &options)
{
    if (end == FindInFilesEnd::Error)
        return "Cannot read the folder [" + options.folder + "]\n";
    const std::string quoted = "'" + options.keyword + "'";
    const std::string count = hits == 0 ? "Cannot find " + quoted
        : hits == 1                     ? "Found : 1 occurrence of " + quoted
                                        : "Found : " + std::to_string(hits) + " occurrences of " + quoted;
    const std::string summary = count + " among [" + options.patterns + "] files in [" + options.folder + "]\n";
    return end == FindInFilesEnd::Stopped ? "Aborted by user...\n" + summary : summary;
}

FindInFilesOutcome RunFindInFiles(const FindInFilesOptions &options, const std::atomic<bool> &stop,
                                  const std::function<void(std::string text)> &output, std::atomic<int> *hits)
{
    output(FindHeaderText(options));
    FindInFilesOutcome outcome;
    std::vector<std::string> files;
    if (!CollectFiles(options.folder, SplitFilePatterns(options.patterns), options.subfolders, stop, files)) {
        outcome.end = FindInFilesEnd::Error;
    } else {
        std::string bytes;
        for (const std::string &path : files) {
            if (stop.load(std::memory_order_relaxed))
                break;
            if (!readInto(path, bytes))
                continue;  // a file that cannot be read is skipped
            const std::string relative = MakeRelativePath(options.folder, path);
            SearchText(bytes, options, stop, [&](int line, std::string_view text) {
                // Counts reported pieces, not occurrences: a keyword twice in one short line is
                // one hit. The shared count is raised before the text goes out, so it is never
                // behind the texts sent.
                ++outcome.hits;
                if (hits != nullptr)
                    hits->store(outcome.hits);
                output(FindResultText(relative, line, text));
            });
        }
        // A stop that came while the last file was searched, or while the files were still being
        // collected, is noticed only here; the summary then carries the hits found so far.
        if (stop.load(std::memory_order_relaxed))
            outcome.end = FindInFilesEnd::Stopped;
    }
    output(FindSummaryText(outcome.end, outcome.hits, options));
    return outcome;
}

// --- The job -------------------------------------------------------------------

// One search: its worker and what the worker and the UI share of it.
struct FindInFilesJob::Run {
    // The number and the options are set before the thread starts and not changed afterwards, so
    // both threads read them without the lock.
    std::uint64_t search = 0;
    FindInFilesOptions options;
    std::atomic<bool> stop{false};
    std::atomic<int> hits{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;  // under mutex
    std::thread worker;

    bool isDone()
    {
        const std::lock_guard lock(mutex);
        return done;
    }
};

FindInFilesJob::FindInFilesJob(Sink sink, std::chrono::milliseconds stopWait)
    : sink_(std::move(sink)), stopWait_(stopWait)
{
}

FindInFilesJob::~FindInFilesJob()
{
    // The workers use this object and its sink_, so none may outlive it. All are told to stop
    // before the first join, so they wind down side by side; this wait has no time bound.
    if (last_ != nullptr && std::find(abandoned_.begin(), abandoned_.end(), last_) == abandoned_.end())
        abandoned_.push_back(last_);
    for (const auto &search : abandoned_)
        search->stop = true;
    for (const auto &search : abandoned_)
        if (search->worker.joinable())
            search->worker.join();
}

void FindInFilesJob::reap()
{
    std::erase_if(abandoned_, [](const std::shared_ptr<Run> &search) {
        if (!search->isDone())
            return false;
        if (search->worker.joinable())
            search->worker.join();
        return true;
    });
    // The last search is joined but kept, because hitCount and StoppedSummary still read from it.
    if (last_ != nullptr && last_->worker.joinable() && last_->isDone())
        last_->worker.join();
}

bool FindInFilesJob::StartFindInFiles(const FindInFilesOptions &options)
{
    if (IsFindInFilesRunning())
        StopFindInFiles();
    reap();
    // Destroying a joinable std::thread ends the program, so a Run whose thread is not joined must
    // be in abandoned_ before last_ lets go of it.
    if (last_ != nullptr && last_->worker.joinable() &&
        std::find(abandoned_.begin(), abandoned_.end(), last_) == abandoned_.end())
        abandoned_.push_back(last_);

    auto search = std::make_shared<Run>();
    search->options = options;
    std::error_code error;
    // Made absolute before the worker starts, so a later change of the current folder does not
    // touch the search. With /work as current folder "src/../inc/" becomes "/work/inc/"; the step
    // below drops the last slash but keeps a lone "/".
    const fs::path folder = fs::absolute(options.folder.empty() ? fs::path(".") : fs::path(options.folder), error);
    if (!error)
        search->options.folder = folder.lexically_normal().string();
    if (search->options.folder.size() > 1 && search->options.folder.back() == '/')
        search->options.folder.pop_back();
    // Numbers start at 1, which leaves 0 for no current search. shown_ must be set before the
    // thread starts, or the first texts could arrive while another number is current.
    search->search = ++started_;
    folder_ = search->options.folder;
    last_ = search;
    shown_ = search->search;
    try {
        search->worker = std::thread([this, search] { run(search); });
    } catch (const std::system_error &) {
        const std::lock_guard lock(search->mutex);
        search->done = true;
        return false;
    }
    return true;
}

void FindInFilesJob::run(const std::shared_ptr<Run> &search)
{
    if (sink_.clear)
        sink_.clear(search->search);
    RunFindInFiles(
        search->options, search->stop,
        [&](std::string text) {
            if (sink_.append)
                sink_.append(search->search, std::move(text));
        },
        &search->hits);
    {
        // Set only after the summary has gone to the sink, so whoever sees done knows that the
        // search has handed over all its texts.
        const std::lock_guard lock(search->mutex);
        search->done = true;
    }
    search->doneChanged.notify_all();
}

bool FindInFilesJob::StopFindInFiles()
{
    if (!IsFindInFilesRunning())
        return true;
    last_->stop = true;
    {
        std::unique_lock lock(last_->mutex);
        if (!last_->doneChanged.wait_for(lock, stopWait_, [this] { return last_->done; })) {
            // Left to finish alone: whatever it still sends is dropped.
            lock.unlock();
            // last_ goes on pointing to this Run; its place in abandoned_ is what makes
            // IsFindInFilesRunning say no, so the next start does not wait for it again.
            abandoned_.push_back(last_);
            shown_ = 0;
            return false;
        }
    }
    last_->worker.join();
    return true;
}

bool FindInFilesJob::IsFindInFilesRunning() const
{
    return last_ != nullptr && last_->worker.joinable() && !last_->isDone() &&
        std::find(abandoned_.begin(), abandoned_.end(), last_) == abandoned_.end();
}

void FindInFilesJob::ReleaseFindInFiles() { reap(); }

int FindInFilesJob::hitCount() const { return last_ != nullptr ? last_->hits.load() : 0; }

std::string FindInFilesJob::StoppedSummary() const
{
    return last_ != nullptr ? FindSummaryText(FindInFilesEnd::Stopped, last_->hits.load(), last_->options)
                            : std::string();
}

}  // namespace plover51
