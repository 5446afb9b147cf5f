/*
 * Builds the surroundings of the board tests: a terminal played by a message handler, an assembler
 * run that turns source into Intel-hex files, and the link to the test board. SetUp installs the
 * handler before it connects, and the handler collects received characters in terminal_. stops and
 * progress filter what the router has recorded, so their results grow until load clears the
 * record.
 */
#include "board_fixture.h"

#include <cstdlib>
#include <sstream>

namespace vantortest {

const char *const kCounterProgram = R"(
        org     0
        ljmp    start
        org     30h
start:  mov     sp,#60h
        mov     dptr,#0100h
        mov     r7,#0
loop:   mov     a,r7
        movx    @dptr,a
        inc     r7
        sjmp    loop
)";

std::map<unsigned, std::uint8_t> hexImage(const std::string &path)
{
    std::map<unsigned, std::uint8_t> image;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A record holds count, address, type, data and checksum, two hex digits a byte:
        // ":03000000020030CB" puts 02, 00 and 30 at addresses 0 to 2. Without data it has 5 bytes
        // and the colon, hence at least 11 characters.
        if (line.size() < 11 || line[0] != ':')
            continue;
        const auto byteAt = [&](std::size_t i) {
            return static_cast<unsigned>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
        };
        const unsigned count = byteAt(0);
        const unsigned address = byteAt(1) << 8 | byteAt(2);
        if (byteAt(3) != 0)
            continue;
        for (unsigned i = 0; i < count; ++i)
            image[address + i] = static_cast<std::uint8_t>(byteAt(4 + i));
    }
    return image;
}

std::string ScratchFolder::assemble(const std::string &name, const std::string &source) const
{
    const std::string asmPath = write(name + ".asm", source);
    EXPECT_EQ(Tovan51v1Assemble(ProcessorOther, asmPath.c_str(), nullptr), 0) << source;
    return file(name + ".hex");
}

void VantorBoardTest::SetUp()
{
    router.setHandler([this](const platform::Message &m) -> std::intptr_t {
        if (m.window != kTerminal || m.id != kCharsMsg || !autoDrain)
            return 0;
        // As the IDE's terminal does: drain while more is said to wait.
        char text[256];
        int more = 0;
        do {
            const int n = VantorGetChars(text, sizeof text, &more);
            // The lock guards terminal_ against terminalText, which may run on another thread than
            // this handler. It is taken after VantorGetChars has returned, so it is not held
            // during that call.
            std::lock_guard lock(terminalMutex_);
            terminal_.append(text, static_cast<std::size_t>(n));
        } while (more);
        return 1;
    });
    lunetSetPortPath(board.path().c_str());
    ASSERT_EQ(lunetConnect(), 1);
    EXPECT_EQ(VantorBegin(30), 1);
    EXPECT_EQ(VantorShow(0), 1);
    EXPECT_EQ(VantorRegisterLunetNotify(kTerminal, kCharsMsg, kStopMsg), 1);
    EXPECT_EQ(VantorRegisterDownloadNotify(kDialog, kProgressMsg), 1);
    // Text an earlier test in this process left behind.
    char junk[256];
    while (VantorGetChars(junk, sizeof junk, nullptr) > 0) {}
}

void VantorBoardTest::TearDown()
{
    // Notifications are switched off before the link goes down, and the handler, which refers to
    // this fixture, is removed before the fixture is destroyed.
    VantorRegisterLunetNotify(0, 0, 0);
    VantorRegisterDownloadNotify(0, 0);
    lunetDisconnect();
    lunetSetPortPath(nullptr);
    router.setHandler(nullptr);
}

std::string VantorBoardTest::terminalText()
{
    std::lock_guard lock(terminalMutex_);
    return terminal_;
}

std::vector<unsigned> VantorBoardTest::stops() const
{
    std::vector<unsigned> pcs;
    for (const platform::Message &m : router.posted(kStopMsg)) {
        EXPECT_EQ(m.window, kTerminal);
        pcs.push_back(static_cast<unsigned>(m.wParam & 0xFFFF));
    }
    return pcs;
}

bool VantorBoardTest::waitForStops(std::size_t count)
{
    // The count runs from the last clearing of the router, not from this call.
    return eventually([&] { return stops().size() >= count; });
}

std::vector<std::pair<unsigned, unsigned>> VantorBoardTest::progress() const
{
    std::vector<std::pair<unsigned, unsigned>> steps;
    for (const platform::Message &m : router.posted(kProgressMsg)) {
        EXPECT_EQ(m.window, kDialog);
        steps.emplace_back(static_cast<unsigned>(m.wParam), static_cast<unsigned>(m.lParam));
    }
    return steps;
}

void VantorBoardTest::load(const std::string &source)
{
    const std::string hex = scratch.assemble("program", source);
    ASSERT_EQ(VantorDownload(hex.c_str()), 1);
    // Drops the progress messages of this download, so that a test sees just those it causes
    // itself.
    router.clear();
}

}  // namespace vantortest
