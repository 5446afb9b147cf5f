/*
 * Gives the running jobs one step per call and tells the caller what still wants time. An active
 * download dialog takes the whole call; otherwise the search, the assembler and then either the
 * simulator or the open monitor port get a turn.
 */
#include "petrel/shell/idle_task.h"

namespace petrel {

IdleJobs::~IdleJobs() = default;

namespace {

// Runs one step; shows the output windows when it added lines.
bool stepShowingOutput(IdleJobs &jobs, void (IdleJobs::*step)(), bool (IdleJobs::*running)())
{
    const int before = jobs.OutputLineCount();
    (jobs.*step)();
    if (jobs.OutputLineCount() != before)
        jobs.ShowOutputWindow();
    // Asked after the step, so a job that has just finished no longer counts as active.
    return (jobs.*running)();
}

}  // namespace

IdleResult IdleTask(IdleJobs &jobs)
{
    IdleResult result;
    if (jobs.DownloadDialogActive()) {
        jobs.DownloadStep();
        result.linkWaiting = true;
        return result;
    }
    if (jobs.FindInFilesRunning())
        result.jobActive |= stepShowingOutput(jobs, &IdleJobs::FindInFilesStep, &IdleJobs::FindInFilesRunning);
    if (jobs.AssemblerRunning())
        result.jobActive |= stepShowingOutput(jobs, &IdleJobs::AssemblerStep, &IdleJobs::AssemblerRunning);
    if (jobs.SimulatorRunning()) {
        jobs.SimulatorSlice();
        // The slice itself may end the run; the views are then refreshed once, at the stop.
        if (jobs.SimulatorRunning()) {
            result.jobActive = true;
        } else {
            jobs.ShowPCSource();
            jobs.RefreshAllViews();
        }
    } else if (jobs.MonitorPortOpen()) {
        if (jobs.MonitorPoll())
            result.jobActive = true;
        else
            result.linkWaiting = true;
    }
    result.autoScrolling = jobs.AutoScroll();
    return result;
}

}  // namespace petrel
