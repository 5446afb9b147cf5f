#pragma once
// The library connected through the serial link to a test board on a
// pseudo-terminal, with a recording router that plays the IDE's terminal:
// on the characters message it drains VantorGetChars.

#include "interfaces/vantor/vantor.h"
#include "lunet/lunet.h"
#include "platform/recording_router.h"
#include "test_board.h"
#include "tests/support/scratch_dir.h"
#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantortest {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr platform::WindowHandle kTerminal = 21;
constexpr platform::WindowHandle kDialog = 22;
constexpr unsigned kCharsMsg = 1312;
constexpr unsigned kStopMsg = 1313;
constexpr unsigned kProgressMsg = 1315;
// Limits for waits on the other threads: never reached unless something is
// broken.
constexpr auto kPatience = 20s;

// Polls a condition that other threads make true, pumping the test
// thread's messages meanwhile.
template <class Condition> bool eventually(Condition condition, std::chrono::milliseconds limit = kPatience)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::pumpMessages();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Intel-hex records into address -> byte.
std::map<unsigned, std::uint8_t> hexImage(const std::string &path);

class ScratchFolder : public suite_test::ScratchDir {
public:
    // Assembles source with the suite's absolute assembler; the hex path.
    std::string assemble(const std::string &name, const std::string &source) const;
};

class VantorBoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the terminal has shown so far.
    std::string terminalText();
    // Program counters of the stop messages posted to the terminal.
    std::vector<unsigned> stops() const;
    bool waitForStops(std::size_t count);
    // (step, total) of the progress messages posted to the dialog.
    std::vector<std::pair<unsigned, unsigned>> progress() const;
    // Downloads a program assembled from source; asserts it went.
    void load(const std::string &source);

    // The terminal drains the received characters (off: the test does).
    bool autoDrain = true;
    platform::RecordingRouter router;
    testtools::TestBoard board;
    ScratchFolder scratch;

private:
    std::mutex terminalMutex_;
    std::string terminal_;
};

// The counting program most tests run: it stores an ever-growing count at
// XDATA 0100H. Addresses: start 0030H, loop 0038H, the store 0039H, the
// increment 003AH, the jump back 003BH.
extern const char *const kCounterProgram;
constexpr unsigned kStart = 0x30, kLoop = 0x38, kStore = 0x39, kIncrement = 0x3A, kJump = 0x3B;

}  // namespace vantortest
