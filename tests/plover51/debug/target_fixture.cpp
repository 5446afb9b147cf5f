/*
 * Assembles small programs in a scratch folder and runs them on the simulated chip or on a board
 * behind the serial link. Both targets announce a stop by posting kStopped, which the router
 * records, so a wait pumps messages until the record grows. The simulator and the link are reached
 * through functions that take no handle, so each SetUp needs its TearDown before the next test
 * starts.
 */
#include "target_fixture.h"

#include "lunet/lunet.h"
#include "toolchain/tovan51/tovan51.h"

#include <fstream>
#include <thread>

namespace debugtest {

std::string ScratchFolder::assemble(const std::string &name, const std::string &source) const
{
    const std::string asmPath = write(name + ".asm", source);
    // Static so that the collecting lambda can write to it without a capture and still pass as a
    // plain callback. It outlives the call, hence the clear.
    static std::string said;
    said.clear();
    const auto collect = [](const char *text) {
        said += text;
        return 0;
    };
    EXPECT_EQ(Tovan51v1Assemble(ProcessorOther, asmPath.c_str(), collect), 0) << source << said;
    return file(name);
}

// The callbacks read the members at each call, so a test can change them later; the DebugTarget
// must not outlive this object.
plover51::DebugTarget TargetState::target(bool simulator)
{
    return plover51::DebugTarget{[this] { return closing; }, [simulator] { return simulator; },
                                 [this] { return debugState; },
                                 [this](const std::string &text) { errors.push_back(text); }};
}

void SimulatorTest::SetUp()
{
    router.setHandler([](const platform::Message &) { return std::intptr_t{0}; });
    ASSERT_EQ(VIREO8031_Create(), 1);
    VIREO8031_RegisterNotify(kFrame, kStopped, kSimIo);
    ASSERT_EQ(VIREO8031_Init(), 1);
}

void SimulatorTest::TearDown() { VIREO8031_Destroy(); }

std::string SimulatorTest::load(const std::string &source)
{
    const std::string base = scratch.assemble("program", source);
    EXPECT_EQ(VIREO8031_ReadHexFile((base + ".hex").c_str()), VIREO8031_HEX_LOADED);
    VIREO8031_SetPC(0, 0);
    return base;
}

unsigned SimulatorTest::answer(void (*command)())
{
    // Earlier reports stay recorded. With two there already, the answer to this command is
    // reports[2]. Its low 16 bits are the program counter, so 0xFFFFFFFF cannot be mistaken for
    // one.
    const std::size_t before = router.posted(kStopped).size();
    command();
    EXPECT_TRUE(router.waitForPosted(kStopped, before + 1, kPatience)) << "no stop report";
    platform::pumpMessages();
    const auto reports = router.posted(kStopped);
    return reports.size() > before ? static_cast<unsigned>(reports[before].wParam & 0xFFFF) : 0xFFFFFFFFu;
}

void BoardTest::SetUp()
{
    router.setHandler([](const platform::Message &m) -> std::intptr_t {
        if (m.window != kTerminal || m.id != kChars)
            return 0;
        char text[256];
        int more = 0;
        // Repeats until nothing is left, as one notice may stand for more than a buffer of text.
        // The text itself is dropped.
        do {
            VantorGetChars(text, sizeof text, &more);
        } while (more);
        return 1;
    });
    debugState = 1;
    lunetSetPortPath(board.path().c_str());
    ASSERT_EQ(lunetConnect(), 1);
    EXPECT_EQ(VantorBegin(30), 1);
    EXPECT_EQ(VantorRegisterLunetNotify(kTerminal, kChars, kStopped), 1);
}

void BoardTest::TearDown()
{
    VantorRegisterLunetNotify(0, 0, 0);
    lunetDisconnect();
    lunetSetPortPath(nullptr);
    router.setHandler(nullptr);
}

bool BoardTest::waitForStop()
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (router.posted(kStopped).empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::pumpMessages();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string BoardTest::load(const std::string &source)
{
    const std::string base = scratch.assemble("program", source);
    EXPECT_EQ(VantorDownload((base + ".hex").c_str()), 1);
    // waitForStop() accepts any recorded stop, so those from the download are removed first.
    router.clear();
    return base;
}

}  // namespace debugtest
