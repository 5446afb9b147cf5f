// The order in which the stand-alone IDE's idle work advances its jobs, one
// step each per call:
//   1. an active download dialog: one download step, and nothing else;
//   2. Find in Files: one step;
//   3. the assembler: one step of at most 5000 source lines;
//   4. the simulator: one run slice, or else, with the monitor port open,
//      one poll of the board monitor;
//   5. the selection auto-scroll.
// A step that added output lines shows the output windows; a run that
// stopped shows the program counter's source and refreshes every view.
// The board link is reported apart from the jobs: after a download step,
// and after a monitor poll that left no complete record waiting, it waits
// for its port or a time of its own (BoardLink::Wait), not for the next
// idle call.
#pragma once

namespace petrel {

// The jobs as the idle work sees them; the program answers for each.
class IdleJobs {
public:
    virtual ~IdleJobs();

    virtual bool DownloadDialogActive() = 0;
    virtual void DownloadStep() = 0;
    virtual bool FindInFilesRunning() = 0;
    virtual void FindInFilesStep() = 0;
    virtual bool AssemblerRunning() = 0;
    virtual void AssemblerStep() = 0;
    virtual bool SimulatorRunning() = 0;
    virtual void SimulatorSlice() = 0;
    virtual bool MonitorPortOpen() = 0;
    // True while another complete record from the board waits.
    virtual bool MonitorPoll() = 0;
    // True while a mouse selection goes on outside the active source view.
    virtual bool AutoScroll() = 0;

    virtual int OutputLineCount() = 0;
    virtual void ShowOutputWindow() = 0;
    virtual void ShowPCSource() = 0;
    virtual void RefreshAllViews() = 0;
};

struct IdleResult {
    bool jobActive = false;      // a job wants the next call
    bool linkWaiting = false;    // the board link waits for its port or a time
    bool autoScrolling = false;  // a mouse selection scrolls the source view
    bool active() const { return jobActive || linkWaiting || autoScrolling; }
};

IdleResult IdleTask(IdleJobs &jobs);

}  // namespace petrel
