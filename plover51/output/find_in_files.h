#pragma once
// Find in Files: the search of a folder tree for a keyword, and the job
// that runs it on a worker thread with a cooperative stop.
//
// The worker never touches the pane: it hands each text to the sink,
// tagged with its search's number, and the sink brings it to the UI
// thread. The worker never changes the process's current folder.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

// The values of the profile section "FindInFiles" a search runs with.
struct FindInFilesOptions {
    std::string keyword;
    std::string patterns;  // "*.c;*.h"
    std::string folder;
    bool caseSensitive = true;
    bool wholeWord = false;
    bool subfolders = true;
};

enum class FindInFilesEnd { Normal, Stopped, Error };

// The patterns of the text, split at ";", blanks trimmed, empty parts
// skipped.
std::vector<std::string> SplitFilePatterns(std::string_view patterns);

// Whether a file name matches a pattern of "*" and "?", without regard to
// case; "*.*" matches every name.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// The files of the folder (and, with subfolders, of every sub-folder, depth
// first) that match one of the patterns, by full path, each once, names in
// order. Folders that match a pattern are skipped; links to folders are not
// followed. Stops early when stop is set. False when the folder cannot be
// read.
bool CollectFiles(const std::string &folder, const std::vector<std::string> &patterns, bool subfolders,
                  const std::atomic<bool> &stop, std::vector<std::string> &files);

// The longest piece of a line a result shows: a longer line is searched
// and shown in pieces of this many characters, each with the line's own
// number.
inline constexpr std::size_t MaxFindLineChars = 511;

// The lines (or pieces of long lines) of the text that match, each once,
// numbered from 1, as the search reports them; false when stop was set
// meanwhile.
using FindHit = std::function<void(int line, std::string_view text)>;
bool SearchText(std::string_view text, const FindInFilesOptions &options, const std::atomic<bool> &stop,
                const FindHit &hit);

// The pane's texts.
std::string FindHeaderText(const FindInFilesOptions &options);
std::string FindResultText(std::string_view relativePath, int line, std::string_view text);
std::string FindSummaryText(FindInFilesEnd end, int hits, const FindInFilesOptions &options);

// A whole search as the worker runs it: the header, the result lines and
// the summary go to output in that order; the hit count comes back, and
// counts up in hits (when given) as the search goes.
struct FindInFilesOutcome {
    FindInFilesEnd end = FindInFilesEnd::Normal;
    int hits = 0;
};
FindInFilesOutcome RunFindInFiles(const FindInFilesOptions &options, const std::atomic<bool> &stop,
                                  const std::function<void(std::string text)> &output,
                                  std::atomic<int> *hits = nullptr);

// The one Find in Files job of the program. Each search runs on a worker
// of its own with a cooperative stop; it is never killed. A worker that
// does not stop within the bound (a file system that does not answer) is
// left to finish alone: its texts are dropped from then on, and the next
// search starts on a new worker at once.
class FindInFilesJob {
public:
    // What reaches the pane: clear before a search's first text. Texts come
    // on the workers' threads, tagged with their search's number; only
    // those of currentSearch() are to be shown.
    struct Sink {
        std::function<void(std::uint64_t search)> clear;
        std::function<void(std::uint64_t search, std::string text)> append;
    };

    explicit FindInFilesJob(Sink sink, std::chrono::milliseconds stopWait = std::chrono::milliseconds(5000));
    // Asks every worker to stop and waits for them all.
    ~FindInFilesJob();
    FindInFilesJob(const FindInFilesJob &) = delete;
    FindInFilesJob &operator=(const FindInFilesJob &) = delete;

    // Starts a search on a new worker, first stopping one that runs; false
    // only when the thread cannot be made.
    bool StartFindInFiles(const FindInFilesOptions &options);
    // Asks the worker to stop and waits up to the bound for it to finish:
    // true when it did; false when it was left to finish alone (its search
    // is no longer the current one then, and its summary never comes).
    bool StopFindInFiles();
    bool IsFindInFilesRunning() const;
    // Lets go of finished workers; harmless when there are none.
    void ReleaseFindInFiles();

    // The search whose texts are shown: the last one started, 0 before the
    // first and after it was left to finish alone.
    std::uint64_t currentSearch() const { return shown_.load(); }
    // The last search's hits so far.
    int hitCount() const;
    // The folder the last search ran in, made absolute.
    const std::string &searchFolder() const { return folder_; }
    // The summary of the last search as stopped, with its hits so far: what
    // the pane ends with when its worker was left to finish alone.
    std::string StoppedSummary() const;

private:
    struct Run;
    void run(const std::shared_ptr<Run> &search);
    void reap();

    Sink sink_;
    std::chrono::milliseconds stopWait_;
    std::uint64_t started_ = 0;
    std::atomic<std::uint64_t> shown_{0};
    std::string folder_;
    std::shared_ptr<Run> last_;
    // Workers left to finish alone, joined once they have.
    std::vector<std::shared_ptr<Run>> abandoned_;
};

}  // namespace plover51
