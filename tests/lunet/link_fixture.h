#pragma once
// A link to the fake monitor over a pseudo-terminal, with a recording
// message router. Each test starts from the library's state at load.

#include "fake_monitor.h"
#include "link.h"
#include "lunet/lunet.h"
#include "report.h"

#include "platform/recording_router.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace lunettest {

using namespace std::chrono_literals;

constexpr platform::WindowHandle kRawWindow = 11;
constexpr platform::WindowHandle kCharWindow = 12;
constexpr platform::WindowHandle kHexWindow = 13;
constexpr platform::WindowHandle kReportWindow = 14;

// A short wait time-out for the tests that run into it on purpose.
constexpr unsigned kShortTimeoutMs = 300;

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lunet::link().reset();
        lunet::resetReport();
        lunetSetPortPath(fake.path().c_str());
    }

    void TearDown() override
    {
        lunet::link().reset();
        lunet::resetReport();
    }

    void connectOrFail() { ASSERT_EQ(lunetConnect(), 1); }

    // Polls a condition that another thread makes true.
    template <class Condition> static bool eventually(Condition condition, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Report texts sent to the report window, in order.
    std::vector<std::string> reports() const
    {
        std::vector<std::string> texts;
        for (const platform::Message &m : router.sent())
            if (m.window == kReportWindow && m.id == LUNET_REPORT_TEXT_MSG)
                texts.push_back(static_cast<const platform::TextPayload &>(*m.payload).text);
        return texts;
    }

    bool beepedWith(const std::string &text) const
    {
        for (const platform::Message &m : router.sent())
            if (m.window == kReportWindow && m.id == LUNET_REPORT_TEXT_MSG &&
                static_cast<const platform::TextPayload &>(*m.payload).text == " " + text)
                return m.wParam == 1;
        return false;
    }

    std::string writeFile(const std::string &name, const std::string &content)
    {
        std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    platform::RecordingRouter router;
    testtools::FakeMonitor fake;
    suite_test::ScratchDir scratch;
    const std::filesystem::path &dir = scratch.path();
};

}  // namespace lunettest
