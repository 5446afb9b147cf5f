#pragma once
// The debugger's plain parts on real targets: the simulated chip, and the
// test board on a pseudo-terminal behind the serial link. Programs come
// from the suite's absolute assembler, which also writes their line maps.

#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "platform/recording_router.h"
#include "plover51/debug/debug_target.h"
#include "test_board.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace debugtest {

using namespace std::chrono_literals;

constexpr platform::WindowHandle kFrame = 0x51;
constexpr platform::WindowHandle kTerminal = 0x52;
constexpr unsigned kStopped = 1313;
constexpr unsigned kSimIo = 1314;
constexpr unsigned kChars = 1312;
// Never reached unless something is broken.
constexpr auto kPatience = 20s;

class ScratchFolder : public suite_test::ScratchDir {
public:
    // Assembles <name>.asm; the path without extension (.hex and .map
    // beside it).
    std::string assemble(const std::string &name, const std::string &source) const;
};

// What the plain parts are told of the IDE, with the failures they show.
class TargetState {
public:
    plover51::DebugTarget target(bool simulator);
    bool closing = false;
    int debugState = 2;
    std::vector<std::string> errors;
};

class SimulatorTest : public ::testing::Test, public TargetState {
protected:
    void SetUp() override;
    void TearDown() override;
    // Assembles and loads the program, PC 0; the base path.
    std::string load(const std::string &source);
    // Gives the command and waits for its stop report: its program counter.
    unsigned answer(void (*command)());
    std::vector<platform::Message> ioNotices() const { return router.posted(kSimIo); }

    platform::RecordingRouter router;
    ScratchFolder scratch;
};

class BoardTest : public ::testing::Test, public TargetState {
protected:
    void SetUp() override;
    void TearDown() override;
    // Assembles and downloads the program; the board waits at its entry.
    std::string load(const std::string &source);
    // Pumps, as the terminal drains what came, until the board's stop
    // report is posted.
    bool waitForStop();

    platform::RecordingRouter router;
    testtools::TestBoard board;
    ScratchFolder scratch;
};

}  // namespace debugtest
