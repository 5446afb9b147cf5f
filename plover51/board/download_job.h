#pragma once
// One download to the board on its own thread: a hex file into code
// memory, a hex file burnt into the EEPROM, or a text file line by line.
// The thread makes the one blocking call of the board monitor library and
// answers only by posted messages: the library's progress (1315) and at
// the end 1316 with 1 (done) or 2 (failed or cancelled), each to the
// dialog's window. A job owns a copy of what it was asked, so a new
// download never shares anything with an old thread.

#include "platform/messages.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace plover51 {

enum class DownloadMode { Hex = 0, Burn = 1, Ascii = 2 };

struct DownloadRequest {
    std::string file;
    DownloadMode mode = DownloadMode::Hex;
    // The text download's pacing; the ASCII command hands in the TTY bar's.
    int charDelay = 0;
    int lineDelay = 10;
    int lineAck = -1;
    platform::WindowHandle dialog = platform::NoWindow;
};

// The result codes of 1316.
inline constexpr int DownloadDone = 1;
inline constexpr int DownloadFailed = 2;

class DownloadJob {
public:
    DownloadJob() = default;
    // Cancels a download still running and waits for its thread.
    ~DownloadJob();
    DownloadJob(const DownloadJob &) = delete;
    DownloadJob &operator=(const DownloadJob &) = delete;

    // Starts the thread; false when it cannot be started (or one runs).
    bool Start(DownloadRequest request);
    // Asks the library to end the download until the thread has ended, and
    // joins it. Its 1316 may still be on the way; it says 2 unless the
    // download had finished first.
    void Cancel();
    // Joins a thread that has posted its result.
    void Wait();
    bool started() const { return thread_.joinable(); }

private:
    void run(DownloadRequest request);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool finished_ = false;
};

// What a progress notice (step, total) means to a download of stepCount
// steps.
enum class ProgressKind { Start, Failed, Finished, Step };
ProgressKind ClassifyProgress(std::uintptr_t step, std::intptr_t total, std::intptr_t stepCount);

}  // namespace plover51
