// The idle order: which job steps run, and in which order, for each
// combination of active jobs.
#include "petrel/shell/idle_task.h"

#include <gtest/gtest.h>

#include <string>

namespace petrel {
namespace {

// Jobs that record every step and report what the case sets up.
struct RecordingJobs : IdleJobs {
    bool download = false, find = false, assembler = false, simulator = false, monitor = false, scroll = false;
    // What a step leaves behind.
    bool findGoesOn = true, assemblerGoesOn = true, simulatorGoesOn = true;
    bool boardSentMore = false;  // a complete record waits after the poll
    int findAdds = 0, assemblerAdds = 0;
    int lines = 0;
    std::string calls;

    void note(const char *call)
    {
        if (!calls.empty())
            calls += ' ';
        calls += call;
    }
    bool DownloadDialogActive() override { return download; }
    void DownloadStep() override { note("download"); }
    bool FindInFilesRunning() override { return find; }
    void FindInFilesStep() override
    {
        note("find");
        lines += findAdds;
        find = findGoesOn;
    }
    bool AssemblerRunning() override { return assembler; }
    void AssemblerStep() override
    {
        note("assemble");
        lines += assemblerAdds;
        assembler = assemblerGoesOn;
    }
    bool SimulatorRunning() override { return simulator; }
    void SimulatorSlice() override
    {
        note("slice");
        simulator = simulatorGoesOn;
    }
    bool MonitorPortOpen() override { return monitor; }
    bool MonitorPoll() override
    {
        note("poll");
        return boardSentMore;
    }
    bool AutoScroll() override
    {
        note("scroll");
        return scroll;
    }
    int OutputLineCount() override { return lines; }
    void ShowOutputWindow() override { note("output"); }
    void ShowPCSource() override { note("pc"); }
    void RefreshAllViews() override { note("refresh"); }
};

// Every combination of Find in Files, assembler, simulator and monitor port
// (bits 0 to 3), each job still busy after its step.
TEST(PetrelIdleTask, EachCombinationOfActiveJobsStepsInOrder)
{
    const char *expected[16] = {
        "scroll",                      // nothing
        "find scroll",                 // find
        "assemble scroll",             // assembler
        "find assemble scroll",        // find, assembler
        "slice scroll",                // simulator
        "find slice scroll",           // find, simulator
        "assemble slice scroll",       // assembler, simulator
        "find assemble slice scroll",  // find, assembler, simulator
        "poll scroll",                 // monitor
        "find poll scroll",            // find, monitor
        "assemble poll scroll",        // assembler, monitor
        "find assemble poll scroll",   // find, assembler, monitor
        "slice scroll",                // simulator, monitor: a run is not polled
        "find slice scroll",           // find, simulator, monitor
        "assemble slice scroll",       // assembler, simulator, monitor
        "find assemble slice scroll",  // all four
    };
    for (int jobs = 0; jobs < 16; ++jobs) {
        for (bool download : {false, true}) {
            RecordingJobs r;
            r.find = jobs & 1;
            r.assembler = jobs & 2;
            r.simulator = jobs & 4;
            r.monitor = jobs & 8;
            r.download = download;
            const IdleResult result = IdleTask(r);
            // An active download dialog is the only job that runs.
            EXPECT_EQ(r.calls, download ? "download" : expected[jobs]) << jobs << " download " << download;
            // A download and a quiet board wait for the line or a time,
            // not for the next call.
            EXPECT_EQ(result.jobActive, !download && (jobs & 7) != 0) << jobs;
            EXPECT_EQ(result.linkWaiting, download || (jobs & 12) == 8) << jobs;
            EXPECT_EQ(result.active(), download || jobs != 0) << jobs;
            EXPECT_FALSE(result.autoScrolling);
        }
    }
}

TEST(PetrelIdleTask, StepsThatEndOrAddLinesShowTheirResults)
{
    struct Case {
        const char *name;
        void (*setUp)(RecordingJobs &);
        const char *calls;
        bool active;
    };
    const Case cases[] = {
        {"find adds lines and goes on",
         [](RecordingJobs &r) {
             r.find = true;
             r.findAdds = 2;
         },
         "find output scroll", true},
        {"find ends without lines",
         [](RecordingJobs &r) {
             r.find = true;
             r.findGoesOn = false;
         },
         "find scroll", false},
        {"assembler ends with its last lines",
         [](RecordingJobs &r) {
             r.assembler = true;
             r.assemblerAdds = 1;
             r.assemblerGoesOn = false;
         },
         "assemble output scroll", false},
        {"both add lines: each shows the output",
         [](RecordingJobs &r) {
             r.find = r.assembler = true;
             r.findAdds = r.assemblerAdds = 1;
         },
         "find output assemble output scroll", true},
        {"a run stops: its source and every view",
         [](RecordingJobs &r) {
             r.simulator = true;
             r.simulatorGoesOn = false;
         },
         "slice pc refresh scroll", false},
        {"a run stops with the port open: no poll in that call",
         [](RecordingJobs &r) {
             r.simulator = r.monitor = true;
             r.simulatorGoesOn = false;
         },
         "slice pc refresh scroll", false},
        {"only a mouse selection scrolls", [](RecordingJobs &r) { r.scroll = true; }, "scroll", true},
        {"the board sent another record: polled again at once",
         [](RecordingJobs &r) {
             r.monitor = true;
             r.boardSentMore = true;
         },
         "poll scroll", true},
    };
    for (const Case &c : cases) {
        RecordingJobs r;
        c.setUp(r);
        const IdleResult result = IdleTask(r);
        EXPECT_EQ(r.calls, c.calls) << c.name;
        EXPECT_EQ(result.active(), c.active) << c.name;
    }
}

// A quiet board waits for its line or a time; a record that waits keeps
// the poll going at once.
TEST(PetrelIdleTask, TheMonitorAndTheAutoScrollAreReportedApartFromTheJobs)
{
    for (bool more : {false, true}) {
        RecordingJobs r;
        r.scroll = true;
        r.monitor = true;
        r.boardSentMore = more;
        const IdleResult result = IdleTask(r);
        EXPECT_EQ(result.jobActive, more);
        EXPECT_EQ(result.linkWaiting, !more);
        EXPECT_TRUE(result.autoScrolling);
    }
}

}  // namespace
}  // namespace petrel
