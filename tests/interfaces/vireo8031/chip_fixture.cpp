/*
 * Drives the exported chip for the tests and turns the messages it posts into plain values.
 * Programs are assembled in a scratch folder and loaded from there, and a command's effect is then
 * read from the messages the router has recorded. Stop reports are counted from the last time the
 * router was cleared, so a wait names a total and not a number of new ones. Serial bytes and port
 * values instead gather in io, which keeps what each batch brought.
 */
#include "chip_fixture.h"

#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace vireo::testing {

namespace fs = std::filesystem;

// Both statics are made once, on first use, and the folder must be made before its path is read.
// The returned reference stays valid until exit.
const std::string &scratchFolder()
{
    static const suite_test::ScratchDir scratch;
    static const std::string path = scratch.path().string();
    return path;
}

// A refusal by as31 is recorded as a non-fatal failure, since a function that returns a value
// cannot use ASSERT. The path is returned even then.
std::string assembleProgram(const std::string &name)
{
    const fs::path source = fs::path(scratchFolder()) / (name + ".asm");
    // Tests load the same program again and again, so an existing copy must be overwritten;
    // without the option copy_file would fail.
    fs::copy_file(fs::path(SUITE_TEST_DATA_DIR) / (name + ".asm"), source, fs::copy_options::overwrite_existing);
    const fs::path hex = fs::path(scratchFolder()) / (name + ".hex");
    const std::string command = std::string(SUITE_TOOL_AS31) + " -O" + hex.string() + " " + source.string() + " >" +
        (fs::path(scratchFolder()) / (name + ".log")).string() + " 2>&1";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "as31 refused " << name << ".asm";
    return hex.string();
}

std::string writeScratchFile(const std::string &name, const std::string &text)
{
    const fs::path path = fs::path(scratchFolder()) / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is given out. Binary mode keeps CR and LF as the caller wrote them.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

void ChipTest::SetUp()
{
    // The window takes each message when the fixture pumps: a report it
    // has taken stays recorded when the next command withdraws the rest.
    router.setHandler([](const platform::Message &) { return std::intptr_t{0}; });
    ASSERT_EQ(VIREO8031_Create(), 1);
    VIREO8031_RegisterNotify(kFrame, kStopped, kSimIo);
    ASSERT_EQ(VIREO8031_Init(), 1);
}

// GoogleTest calls this even when an assertion in SetUp has failed.
void ChipTest::TearDown() { VIREO8031_Destroy(); }

void ChipTest::load(const std::string &program)
{
    ASSERT_EQ(VIREO8031_ReadHexFile(assembleProgram(program).c_str()), VIREO8031_HEX_LOADED);
    VIREO8031_SetPC(0, 0);
}

// The count must be taken before the command, as the report may come at once. With two reports
// already there it waits for the third and returns pcs[2]. The value for a missing report cannot
// equal a program counter, because reports() keeps only 16 bits.
unsigned ChipTest::answer(const std::function<void()> &command)
{
    const std::size_t before = reports().size();
    command();
    const std::vector<unsigned> pcs = waitForReports(before + 1);
    return pcs.size() > before ? pcs[before] : 0xFFFFFFFFu;
}

std::vector<unsigned> ChipTest::reports() const
{
    std::vector<unsigned> pcs;
    for (const platform::Message &m : router.posted(kStopped)) {
        EXPECT_EQ(m.window, kFrame);
        pcs.push_back(static_cast<unsigned>(m.wParam & 0xFFFF));
    }
    return pcs;
}

// After a time-out the list is shorter than count, so a caller must not index it unchecked.
std::vector<unsigned> ChipTest::waitForReports(std::size_t count)
{
    EXPECT_TRUE(router.waitForPosted(kStopped, count, kPatience)) << "stop report " << count << " never came";
    platform::pumpMessages();
    return reports();
}

// A time-out is not reported here: the caller gets the shorter text and its own comparison fails.
std::string ChipTest::waitForSerial(std::size_t count)
{
    eventually([&] {
        io.take(router.posted(kSimIo));
        return io.serial.size() >= count;
    });
    return io.serial;
}

std::vector<std::pair<unsigned, unsigned>> ChipTest::portNotices()
{
    io.take(router.posted(kSimIo));
    return io.ports;
}

// The predicate is tried before the clock is read, so it runs at least once, and it may have side
// effects on every try.
bool ChipTest::eventually(const std::function<bool()> &predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vireo::testing
