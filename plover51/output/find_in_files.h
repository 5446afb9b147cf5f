#pragma once
// Find in Files: the search of a folder tree for a keyword, and the job
// that runs it on a worker thread with a cooperative stop.
//
// The worker never touches the pane: it hands each text to the sink,
// tagged with its search's number, and the sink brings it to the UI
// thread. The worker never changes the process's current folder.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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

// The lines of the text that match (each once, numbered from 1), as the
// search reports them; false when stop was set meanwhile.
using FindHit = std::function<void(int line, std::string_view text)>;
bool SearchText(std::string_view text, const FindInFilesOptions &options, const std::atomic<bool> &stop,
                const FindHit &hit);

// The pane's texts.
std::string FindHeaderText(const FindInFilesOptions &options);
std::string FindResultText(std::string_view relativePath, int line, std::string_view text);
std::string FindSummaryText(FindInFilesEnd end, int hits, const FindInFilesOptions &options);

// A whole search as the worker runs it: the header, the result lines and
// the summary go to output in that order; the hit count comes back.
struct FindInFilesOutcome {
    FindInFilesEnd end = FindInFilesEnd::Normal;
    int hits = 0;
};
FindInFilesOutcome RunFindInFiles(const FindInFilesOptions &options, const std::atomic<bool> &stop,
                                  const std::function<void(std::string text)> &output);

// The one Find in Files job of the program.
class FindInFilesJob {
public:
    // What reaches the pane: clear before a search's first text.
    struct Sink {
        std::function<void(std::uint64_t search)> clear;
        std::function<void(std::uint64_t search, std::string text)> append;
    };

    explicit FindInFilesJob(Sink sink, std::chrono::milliseconds stopWait = std::chrono::milliseconds(5000));
    // Asks a running worker to stop and waits for it: it is never killed.
    ~FindInFilesJob();
    FindInFilesJob(const FindInFilesJob &) = delete;
    FindInFilesJob &operator=(const FindInFilesJob &) = delete;

    // Starts a search on a new worker; false when a worker still runs
    // (StopFindInFiles could not end it) or the thread cannot be made.
    bool StartFindInFiles(const FindInFilesOptions &options);
    // Asks the worker to stop and waits up to the bound for it to finish;
    // true when no worker runs afterwards (the job is released then).
    bool StopFindInFiles();
    bool IsFindInFilesRunning() const;
    // Lets go of a finished worker; nothing while one runs or when there is
    // none, so releasing twice is harmless.
    void ReleaseFindInFiles();

    // The number of the current (or last) search, 0 before the first.
    std::uint64_t currentSearch() const { return search_.load(); }
    int hitCount() const { return hits_.load(); }
    // The folder the current (or last) search ran in, made absolute.
    const std::string &searchFolder() const { return folder_; }

private:
    void run(FindInFilesOptions options, std::uint64_t search);

    Sink sink_;
    std::chrono::milliseconds stopWait_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> search_{0};
    std::atomic<int> hits_{0};
    std::string folder_;
    mutable std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = true;
};

}  // namespace plover51
