#pragma once
// The exported chip as the IDE uses it: made, told its window, switched on,
// with a recording router for what it posts. Programs come from as31.

#include "interfaces/vireo8031/vireo8031.h"
#include "platform/recording_router.h"
#include "tests/interfaces/vireo8031/io_notices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vireo::testing {

constexpr platform::WindowHandle kFrame = 0x51;
constexpr unsigned kStopped = 1313;
constexpr unsigned kSimIo = 1314;
// Generous: a loaded machine must never fail a wait that succeeds.
constexpr std::chrono::seconds kPatience{20};

// A scratch folder for this test program, removed at exit.
const std::string &scratchFolder();

// Assembles data/<name>.asm with as31 into <scratch>/<name>.hex.
std::string assembleProgram(const std::string &name);

// Writes text to <scratch>/<name> and gives the path.
std::string writeScratchFile(const std::string &name, const std::string &text);

class ChipTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the program and sets the program counter to 0 (no report).
    void load(const std::string &program);
    // Gives the command and waits for its stop report: its program counter.
    unsigned answer(const std::function<void()> &command);
    // Waits for the count-th stop report in all, lets the window take what
    // came, and gives every report's PC.
    std::vector<unsigned> waitForReports(std::size_t count);
    std::vector<unsigned> reports() const;
    // The serial bytes posted so far, once at least count have come.
    std::string waitForSerial(std::size_t count);
    // Port notices (16 + n, value) posted so far.
    std::vector<std::pair<unsigned, unsigned>> portNotices();
    // Polls until the predicate holds (true) or the patience runs out.
    static bool eventually(const std::function<bool()> &predicate);

    platform::RecordingRouter router;
    vireotest::IoNotices io;
};

}  // namespace vireo::testing
