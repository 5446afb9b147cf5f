// The test board's pieces: how it reads its line, takes download records,
// maps the core image and answers commands.

#include "board_monitor.h"
#include "command_reader.h"
#include "core_image.h"
#include "record_reader.h"

#include <gtest/gtest.h>

#include <numeric>

namespace testtools {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// LineEvent; without it a failure would print raw bytes.
void PrintTo(const LineEvent &e, std::ostream *os) { *os << static_cast<int>(e.kind) << ":" << e.bytes; }
}  // namespace testtools

using namespace testtools;
using namespace vantor;
using Kind = LineEvent::Kind;

namespace {

// A new reader for every call keeps the cases apart. The prepared flag is the same for all bytes,
// and whatever the reader still holds back at the end of the input shows up in no event.
std::vector<LineEvent> read(const std::string &bytes, bool prepared = false)
{
    CommandReader reader;
    std::vector<LineEvent> events;
    for (char c : bytes)
        reader.feed(static_cast<std::uint8_t>(c), prepared, events);
    return events;
}

std::string command(Command c, std::vector<std::uint8_t> data)
{
    return encodeFrame(static_cast<std::uint8_t>(c), data);
}

// The data of the reply the monitor gives to a command: sequence number,
// status and what follows.
std::vector<std::uint8_t> answer(BoardMonitor &monitor, Command c, std::vector<std::uint8_t> args)
{
    // The 7 is the sequence number, which the reply has to bring back.
    args.insert(args.begin(), 7);
    const std::string text = monitor.execute(decodeFrame(command(c, args)));
    // Output and a stop report may follow the reply, so the text is cut after the first '>'.
    const Decoded reply = decodeFrame(text.substr(0, text.find('>') + 1));
    EXPECT_EQ(reply.outcome, Decoded::Outcome::Frame) << text;
    EXPECT_EQ(reply.frame.type, replyType(c));
    // at() throws on a reply that is too short, so the test fails instead of reading past the end.
    EXPECT_EQ(reply.frame.data.at(0), 7);
    return reply.frame.data;
}

std::uint8_t statusOf(BoardMonitor &monitor, Command c, std::vector<std::uint8_t> args = {})
{
    return answer(monitor, c, std::move(args)).at(1);
}

constexpr auto kDone = static_cast<std::uint8_t>(Status::Done);

}  // namespace

TEST(TestBoardReader, SplitsCommandsDownloadsAndProgramInput)
{
    const std::string status = command(Command::Status, {1});
    // Neighbouring input bytes are expected as one event, though they are fed singly. A whole
    // frame followed by something other than CR vanishes and just the x is passed on, whereas a
    // frame broken off earlier goes to the program with all its characters. After "<00<" the
    // second '<' is still held back as a possible new frame.
    const struct {
        const char *name;
        std::string bytes;
        bool prepared;
        std::vector<LineEvent> events;
    } cases[] = {
        {"a command", status + "\r", false, {{Kind::Execute, status}}},
        {"a frame without its CR", status + "x", false, {{Kind::ProgramInput, "x"}}},
        {"text around a command",
         "ab" + status + "\rcd",
         false,
         {{Kind::ProgramInput, "ab"}, {Kind::Execute, status}, {Kind::ProgramInput, "cd"}}},
        {"a frame broken by a letter", "<0001x", false, {{Kind::ProgramInput, "<0001x"}}},
        {"a frame of the wrong length", "<000205AB4F>\r", false, {{Kind::ProgramInput, "<000205AB4F>\r"}}},
        {"a second '<'", "<00<", false, {{Kind::ProgramInput, "<00"}}},
        {"a bad checksum is still a command", "<000105AB4E>\r", false, {{Kind::Execute, "<000105AB4E>"}}},
        {"D CR once prepared", "D\r", true, {{Kind::StartDownload, ""}}},
        {"D CR unprepared", "D\r", false, {{Kind::ProgramInput, "D\r"}}},
        {"D without CR", "Dx", true, {{Kind::ProgramInput, "Dx"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.bytes, c.prepared), c.events) << c.name;
}

TEST(TestBoardRecords, AssemblesAndChecksRecords)
{
    RecordReader reader;
    std::vector<RecordReader::Result> results;
    // The x before the first mark is ignored. Both '=' and ':' open a record, whose count byte
    // fixes its length: with count 1, six bytes follow the mark. The CR outside a record ends the
    // download.
    for (std::uint8_t b : std::vector<std::uint8_t>{'x', '=', 0x01, 0x00, 0x10, 0x00, 0xAB, 0x44, ':', 0x00, 0x00, 0x00,
                                                    0x01, 0xFF, '\r'})
        results.push_back(reader.feed(b));
    using R = RecordReader::Result;
    // One result for each byte fed: the eighth is the checksum 0x44, the fourteenth the 0xFF of
    // the end record, the fifteenth the CR.
    const std::vector<R> expected = {R::Nothing, R::Nothing, R::Nothing, R::Nothing, R::Nothing,
                                     R::Nothing, R::Nothing, R::Record,  R::Nothing, R::Nothing,
                                     R::Nothing, R::Nothing, R::Nothing, R::Record,  R::End};
    EXPECT_EQ(results, expected);

    std::vector<std::uint8_t> memory(0x10000, 0);
    // The records come without their mark. Those refused for address and type have right
    // checksums, for example 0x02 + 0xFF + 0xFF + 0x01 + 0x02 + 0xFD = 0x300, so the checksum
    // cannot be what refuses them. The short one announces two data bytes and brings one.
    const struct {
        std::vector<std::uint8_t> record;
        RecordOutcome outcome;
    } cases[] = {
        {{0x02, 0x12, 0x34, 0x00, 0xAA, 0x55, 0xB9}, RecordOutcome::Data},
        {{0x00, 0x00, 0x00, 0x01, 0xFF}, RecordOutcome::EndOfFile},
        {{0x02, 0x12, 0x34, 0x00, 0xAA, 0x55, 0xBA}, RecordOutcome::Refused},  // checksum
        {{0x02, 0xFF, 0xFF, 0x00, 0x01, 0x02, 0xFD}, RecordOutcome::Refused},  // past FFFFH
        {{0x02, 0x00, 0x00, 0x04, 0x00, 0x01, 0xF9}, RecordOutcome::Refused},  // extended address
        {{0x02, 0x12, 0x34, 0x00, 0xAA}, RecordOutcome::Refused},              // short
    };
    for (const auto &c : cases)
        EXPECT_EQ(applyRecord(c.record, memory), c.outcome);
    EXPECT_EQ(memory[0x1234], 0xAA);
    EXPECT_EQ(memory[0x1235], 0x55);
    // The memory began as zeros, so a total of just the two data bytes proves that the refused
    // records wrote nothing, not even in part.
    EXPECT_EQ(std::accumulate(memory.begin(), memory.end(), 0u), 0xAAu + 0x55u);
}

TEST(TestBoardCoreImage, MapsLowerRamUpperRamAndSfrs)
{
    BoardMonitor monitor;
    core51::Core &core = monitor.core();
    // The first 256 bytes are internal RAM and the last 128 the SFRs from 0x80 up, so SFR 0xD0
    // sits at 256 + 0x50 = 336.
    std::array<std::uint8_t, 384> image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    image[256 + 0xD0 - 0x80] = 0x18;  // PSW: bank 3, parity clear
    image[256 + 0xE0 - 0x80] = 0x01;  // ACC: odd parity
    writeCoreImage(core, image);
    EXPECT_EQ(core.state().direct[0x10], image[0x10]);
    // From 0x80 up the 8051 reaches its upper RAM by indirect addressing, while direct addressing
    // reaches the SFRs.
    EXPECT_EQ(core.ReadIndirect(0x90), image[0x90]);
    EXPECT_EQ(core.state().direct[0xF0], image[256 + 0x70]);
    // Bank 3 starts at 3 * 8 = 0x18, which equals the PSW's two bank bits in place.
    EXPECT_EQ(core.state().registerBankBase, 0x18);
    // The lowest PSW bit is the parity of ACC. ACC 0x01 has one bit set, so 0x18 becomes 0x19.
    EXPECT_EQ(core.state().direct[0xD0], 0x19);
    // Reading back gives the computed parity, so the expected image needs it too.
    image[256 + 0xD0 - 0x80] = 0x19;
    EXPECT_EQ(readCoreImage(core), image);
}

TEST(TestBoardMonitor, RefusesWhatItCannotDo)
{
    BoardMonitor monitor;
    const std::uint8_t badArgs = static_cast<std::uint8_t>(Status::BadArguments);
    EXPECT_EQ(statusOf(monitor, static_cast<Command>(0x3F)), static_cast<std::uint8_t>(Status::UnknownCommand));
    EXPECT_EQ(statusOf(monitor, Command::Run, {0x01}), badArgs);
    EXPECT_EQ(statusOf(monitor, Command::ReadCodePage, {2, 0}), badArgs);  // no such context
    // Right context and page, but two bytes where a whole page is due.
    EXPECT_EQ(statusOf(monitor, Command::WriteXDataPage, {0, 0, 1, 2}), badArgs);
    EXPECT_EQ(statusOf(monitor, Command::PrepareDownload, {2}), badArgs);
    // The program is Idle, and these two commands need Stopped.
    EXPECT_EQ(statusOf(monitor, Command::Continue), static_cast<std::uint8_t>(Status::NotStopped));
    EXPECT_EQ(statusOf(monitor, Command::SingleStep), static_cast<std::uint8_t>(Status::NotStopped));
    // A damaged command is answered as such and not carried out.
    std::string damaged = command(Command::Run, {9, 0x00, 0x00});
    // The character before the closing '>' is the checksum's last digit. Swapping it for another
    // valid digit spoils the checksum but not the form of the frame.
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';
    const std::string reply = monitor.execute(decodeFrame(damaged));
    // The sequence number 9 comes back even from a damaged frame, so the host can match the answer
    // to its command.
    EXPECT_EQ(decodeFrame(reply).frame.data,
              (std::vector<std::uint8_t>{9, static_cast<std::uint8_t>(Status::BadChecksum)}));
    EXPECT_EQ(monitor.state(), ProgramState::Idle);
    // The seven intact commands above are logged although they were refused; the damaged one is
    // not.
    EXPECT_EQ(monitor.commandLog().size(), 7u);
}

TEST(TestBoardMonitor, WhileTheProgramRunsOnlyTheResetBreakpointAndStepsWait)
{
    BoardMonitor monitor;
    // The offset 0xFE is -2, counted from the end of this two-byte instruction, so it jumps to
    // itself and the program runs on without end.
    monitor.code()[0] = 0x80;  // sjmp $
    monitor.code()[1] = 0xFE;
    ASSERT_EQ(statusOf(monitor, Command::Run, {0, 0}), kDone);
    EXPECT_EQ(answer(monitor, Command::Status, {}),
              (std::vector<std::uint8_t>{7, kDone, static_cast<std::uint8_t>(ProgramState::Running)}));
    EXPECT_EQ(statusOf(monitor, Command::BreakpointReset), static_cast<std::uint8_t>(Status::Running));
    EXPECT_EQ(statusOf(monitor, Command::ReadXDataPage, {1, 0}), kDone);
    // No serial output and no breakpoint reached, so neither text nor a stop report comes back.
    EXPECT_EQ(monitor.run(100), "");
    EXPECT_EQ(statusOf(monitor, Command::ProgramReset), kDone);
    EXPECT_EQ(monitor.state(), ProgramState::Idle);
}

TEST(TestBoardMonitor, RecordsGoWhereTheDownloadWasPrepared)
{
    BoardMonitor monitor;
    // Count 1, address 0x0010, type 0, data 0xAB; 0x01 + 0x10 + 0xAB + 0x44 = 0x100.
    const std::vector<std::uint8_t> record = {0x01, 0x00, 0x10, 0x00, 0xAB, 0x44};
    // Refused because no download is prepared, though the record itself is good.
    EXPECT_FALSE(monitor.takeRecord(record));
    ASSERT_EQ(statusOf(monitor, Command::PrepareDownload, {1}), kDone);
    EXPECT_TRUE(monitor.takeRecord(record));
    EXPECT_EQ(monitor.eeprom()[0x10], 0xAB);
    // Code memory keeps its initial 0xFF, so the record went to the EEPROM alone.
    EXPECT_EQ(monitor.code()[0x10], 0xFF);
    // Even a command that just asks for the state ends the prepared download.
    ASSERT_EQ(statusOf(monitor, Command::Status), kDone);
    EXPECT_FALSE(monitor.preparedDownload().has_value());
    EXPECT_FALSE(monitor.takeRecord(record));
    EXPECT_EQ(monitor.recordsTaken(), 1u);
}

TEST(TestBoardMonitor, ADownloadResetsTheChipAndForgetsTheBreakpoint)
{
    BoardMonitor monitor;
    ASSERT_EQ(statusOf(monitor, Command::SetBreakpoint, {0x12, 0x34}), kDone);
    // Any value other than 0 would do; it lets the check below tell a reset chip from an untouched
    // one.
    monitor.core().state().direct[0x98] = 0x50;  // SCON
    // Target 0 is code memory; preparing it goes through resetProgram(), which clears both the
    // breakpoint and the SFR.
    ASSERT_EQ(statusOf(monitor, Command::PrepareDownload, {0}), kDone);
    EXPECT_FALSE(monitor.breakpoint().has_value());
    EXPECT_EQ(monitor.core().state().direct[0x98], 0);
    EXPECT_EQ(monitor.state(), ProgramState::Idle);
}
