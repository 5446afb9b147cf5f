#pragma once
// Tests of the exported calls: a fresh current directory, a registered
// window with a recording router, and the settings back at their defaults.

#include "toolchain/tovan51v2/tovan51v2.h"
#include "work_dir.h"

#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovan51v2::test {

// The queued lines, each put back together from the pieces a buffer of
// Size bytes takes.
template <std::size_t Size = 64> std::vector<std::string> takeQueuedLines()
{
    std::vector<std::string> lines;
    char buffer[Size];
    int more = 0;
    while (Tovan51GetOutputMsg(buffer, sizeof buffer, more)) {
        std::string line = buffer;
        while (more && Tovan51GetOutputMsg(buffer, sizeof buffer, more))
            line += buffer;
        lines.push_back(line);
    }
    return lines;
}

class ExportTest : public ::testing::Test {
protected:
    static constexpr platform::WindowHandle Window = 7;
    static constexpr unsigned Notify = 1328;

    void SetUp() override
    {
        Tovan51SetNotifyOutputMsg(Window, Notify);
        Tovan51GenerateDebugInfo(0);
        Tovan51GenerateFiles(0);
        Tovan51FlushGlobalData();
        router.clear();
    }
    void TearDown() override
    {
        Tovan51SetNotifyOutputMsg(platform::NoWindow, 0);
        Tovan51FlushGlobalData();
    }

    static std::vector<std::string> queued() { return takeQueuedLines(); }
    static std::string status()
    {
        std::string text;
        Tovan51GetMsg(text);
        return text;
    }

    WorkDir dir;
    platform::RecordingRouter router;
};

}  // namespace tovan51v2::test
