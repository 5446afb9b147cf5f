// Every call that talks to the board gives 0 when the board does not
// answer, and when the link is closed; a download also says it failed.
// One test per call, so that their time-outs run side by side.

#include "board_fixture.h"

#include <functional>

using namespace vantortest;

namespace {

// Paths of the two input files that each test writes anew: hex goes to Download and Burn, text to
// DownloadAscii. The other calls ignore them.
struct Files {
    std::string hex;
    std::string text;
};

struct Call {
    const char *name;
    std::function<int(const Files &)> call;
    // Set for the calls that must also report their failure through progress(). It defaults to
    // false, so the other rows leave it out.
    bool download = false;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Call. Without it a failing test would show the raw bytes of the struct.
void PrintTo(const Call &call, std::ostream *os) { *os << call.name; }

// One buffer serves the page calls and the core calls, for reading and writing. No test looks at
// its content, so sharing it does no harm.
unsigned char g_buffer[VANTOR_CORE_IMAGE_SIZE];

// Each row becomes two tests, one for each kind of deafness. A name must be unique and hold only
// letters, digits and underscores, because nameOf builds the GoogleTest name from it.
const Call kCalls[] = {
    {"Download", [](const Files &f) { return VantorDownload(f.hex.c_str()); }, true},
    {"Burn", [](const Files &f) { return VantorBurnMallowEEPROM(f.hex.c_str()); }, true},
    {"DownloadAscii", [](const Files &f) { return VantorDownloadAscii(f.text.c_str(), 0, 0, -1); }, true},
    {"HostMode", [](const Files &) { return VantorHostMode(); }},
    {"Run", [](const Files &) { return VantorRun(0); }},
    {"Continue", [](const Files &) { return VantorBpContinue(); }},
    {"SingleStep", [](const Files &) { return VantorBpSingleStep(); }},
    {"NewBP", [](const Files &) { return VantorBpNewBP(0x30); }},
    {"SetBP", [](const Files &) { return VantorSetBP(0x30); }},
    {"ClearBP", [](const Files &) { return VantorClearBP(); }},
    {"BpProgramReset", [](const Files &) { return VantorBpProgramReset(); }},
    {"ProgramReset", [](const Files &) { return VantorProgramReset(); }},
    {"MonReadCode", [](const Files &) { return VantorMonReadCodeMemPage(0, g_buffer); }},
    {"MonReadXData", [](const Files &) { return VantorMonReadXDataMemPage(1, g_buffer); }},
    {"MonWriteXData", [](const Files &) { return VantorMonWriteXDataMemPage(2, g_buffer); }},
    {"MonReadCore", [](const Files &) { return VantorMonReadCore(g_buffer); }},
    {"MonWriteCore", [](const Files &) { return VantorMonWriteCore(g_buffer); }},
    {"BpReadCode", [](const Files &) { return VantorBpReadCodeMemPage(3, g_buffer); }},
    {"BpReadXData", [](const Files &) { return VantorBpReadXDataMemPage(4, g_buffer); }},
    {"BpWriteXData", [](const Files &) { return VantorBpWriteXDataMemPage(5, g_buffer); }},
    {"BpReadCore", [](const Files &) { return VantorBpReadCore(g_buffer); }},
    {"BpWriteCore", [](const Files &) { return VantorBpWriteCore(g_buffer); }},
};

enum class Deafness { SilentBoard, ClosedLink };

void PrintTo(Deafness deafness, std::ostream *os)
{
    *os << (deafness == Deafness::SilentBoard ? "silent board" : "closed link");
}

class VantorNoAnswerTest : public VantorBoardTest, public testing::WithParamInterface<std::tuple<Call, Deafness>> {};

// Joins the call and the deafness, so Burn with a closed link becomes Burn_ClosedLink. The printed
// form "closed link" could not be used here, as GoogleTest refuses blanks in test names.
std::string nameOf(const testing::TestParamInfo<std::tuple<Call, Deafness>> &info)
{
    return std::string(std::get<0>(info.param).name) +
        (std::get<1>(info.param) == Deafness::SilentBoard ? "_SilentBoard" : "_ClosedLink");
}

}  // namespace

TEST_P(VantorNoAnswerTest, GivesZero)
{
    const auto &[call, deafness] = GetParam();
    // Both files are well formed, so a 0 cannot be blamed on their content. In the hex file the
    // sum 01 + 11 is 12H, and EEH brings it to 100H, whose low byte is zero.
    const Files files{scratch.write("p.hex", ":0100000011EE\r\n:00000001FF\r\n"),
                      scratch.write("p.txt", "one\r\ntwo\r\n")};
    if (deafness == Deafness::SilentBoard)
        board.silence();
    else
        lunetDisconnect();
    EXPECT_EQ(call.call(files), 0);
    if (call.download) {
        // The whole list is compared: exactly one notice, (0, 0), may have come, with no earlier
        // progress and no second failure notice.
        EXPECT_EQ(progress(), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
    }
    // The return value alone would not show whether a command got through, so the board's own log
    // must be empty too.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_TRUE(m.commandLog().empty()); });
}

INSTANTIATE_TEST_SUITE_P(EveryCall, VantorNoAnswerTest,
                         testing::Combine(testing::ValuesIn(kCalls),
                                          testing::Values(Deafness::SilentBoard, Deafness::ClosedLink)),
                         nameOf);
