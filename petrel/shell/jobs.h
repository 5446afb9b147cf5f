// The jobs the shell drives from its idle work and commands, as the parts of
// the program that bring them plug in: the assembler, Find in Files, the
// board-monitor link with its download, and the watch list's file. A job
// that is not plugged in leaves its commands disabled.
#pragma once

#include <string>

namespace petrel {

class AssemblerJob {
public:
    virtual ~AssemblerJob();
    // Starts a run on the source; the idle work then calls Step until the
    // run ends.
    virtual void Start(const std::string &path) = 0;
    // At most 5000 source lines.
    virtual void Step() = 0;
    // Ends the run at once (Stop).
    virtual void Finish() = 0;
    virtual bool IsRunning() const = 0;
    virtual int GetErrorCount() const = 0;
    // -1 until something was assembled.
    virtual int GetLocationCounter() const = 0;
};

class FindInFilesJob {
public:
    virtual ~FindInFilesJob();
    // Asks for the search (its text preset); false on Cancel.
    virtual bool RunDialog(const std::string &preset) = 0;
    // Starts the search asked for, into the output list.
    virtual void Start() = 0;
    virtual void Step() = 0;
    virtual bool IsRunning() const = 0;
};

class BoardLink {
public:
    virtual ~BoardLink();
    // The download dialog is up and active: its step is the only job.
    virtual bool DownloadActive() const = 0;
    virtual void DownloadStep() = 0;
    virtual void StartDownload() = 0;
    virtual bool IsPortOpen() const = 0;
    // One poll of the board monitor; true while another complete record
    // waits.
    virtual bool Poll() = 0;
    // What the link waits for after a download step or a poll, before its
    // next one can do anything: a descriptor that polls readable when bytes
    // arrive (-1: none), and a time in milliseconds from now (-1: none).
    // lineSignalled: the line's descriptor woke this step.
    struct Wait {
        int handle = -1;
        long long after = -1;
    };
    virtual Wait NextWait(bool lineSignalled) = 0;
    virtual void StartMonitor() = 0;
    virtual void ResetMonitor() = 0;
    virtual void StopMonitor() = 0;
};

// WATCH.DAT in the data folder.
class WatchListFile {
public:
    virtual ~WatchListFile();
    virtual void Load(const std::string &folder) = 0;
    // False when it could not be written; errno tells why.
    virtual bool Save(const std::string &folder) = 0;
};

}  // namespace petrel
