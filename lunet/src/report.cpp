/*
 * Sends report texts to one registered window and keeps the last one for lastReport(). With no
 * window set a report is neither sent nor kept, so the earlier text stays. A mutex guards the kept
 * text, while the window handle is atomic.
 */
#include "report.h"

#include "lunet/lunet.h"

#include <atomic>
#include <mutex>

namespace lunet {

namespace {
std::atomic<platform::WindowHandle> g_reportWindow{0};
std::mutex g_lastReportMutex;
std::string g_lastReport;
}  // namespace

void setReportWindow(platform::WindowHandle hwnd) { g_reportWindow = hwnd; }

void report(const std::string &text, Beep beep)
{
    const platform::WindowHandle window = g_reportWindow;
    if (window == 0)
        return;
    std::string cut = text.substr(0, kReportLength);
    platform::sendMessage(window, LUNET_REPORT_TEXT_MSG, beep == Beep::Yes ? 1 : 0, 0,
                          std::make_shared<platform::TextPayload>(" " + cut));
    // Locked only after the send, so the mutex is not held while sendMessage() runs.
    std::lock_guard guard(g_lastReportMutex);
    g_lastReport = std::move(cut);
}

std::string lastReport()
{
    std::lock_guard guard(g_lastReportMutex);
    return g_lastReport;
}

void resetReport()
{
    g_reportWindow = 0;
    std::lock_guard guard(g_lastReportMutex);
    g_lastReport.clear();
}

}  // namespace lunet
