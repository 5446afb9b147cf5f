// The program's serial port and ports P0-P3 as the TTY terminal and the
// port pins see them.
#include "chip_fixture.h"

namespace vireo::testing {
namespace {

class Vireo8031SerialAndPorts : public ChipTest {};

constexpr unsigned kP1 = VIREO8031_IO_PORT0 + 1;
constexpr unsigned kP3 = VIREO8031_IO_PORT0 + 3;

TEST_F(Vireo8031SerialAndPorts, ProgramSendingHelloPostsTheFiveCharacters)
{
    load("hello");
    VIREO8031_RunSkipBreakpoints();
    EXPECT_EQ(waitForSerial(5), "Hello");
    VIREO8031_Stop();
    waitForReports(1);
    EXPECT_EQ(waitForSerial(5), "Hello");  // nothing more was sent
    for (const platform::Message &m : router.posted(kSimIo))
        EXPECT_EQ(m.window, kFrame);
}

TEST_F(Vireo8031SerialAndPorts, TypedCharactersReachAProgramPollingRi)
{
    load("echo");
    VIREO8031_TtyChar('x');  // the receiver is still off: the byte waits
    VIREO8031_RunSkipBreakpoints();
    EXPECT_EQ(waitForSerial(1), "x");
    VIREO8031_TtyChar('y');  // these two follow each other while RI is still set
    VIREO8031_TtyChar(static_cast<signed char>('\xE9'));
    EXPECT_EQ(waitForSerial(3), "xy\xE9");
    VIREO8031_Stop();
    waitForReports(1);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 0xE9);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x31), 3);
}

TEST_F(Vireo8031SerialAndPorts, CharacterTypedWhilePausedIsReadByTheNextSteps)
{
    load("echo");
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x06); }), 0x06u);  // polling RI, receiver on
    VIREO8031_TtyChar('k');
    EXPECT_EQ(VIREO8031_GetSFR(0x98) & 0x01, 0x01);                  // RI already set
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x18); }), 0x18u);  // read, kept and sent
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 'k');
    EXPECT_EQ(waitForSerial(1), "k");
    VIREO8031_TtyChar(256);  // no character: ignored
    EXPECT_EQ(VIREO8031_GetSFR(0x98) & 0x01, 0x00);
}

TEST_F(Vireo8031SerialAndPorts, ProgramAndPinWritesArePostedAsPortNotices)
{
    load("ports");
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x09); }), 0x09u);
    using Notices = std::vector<std::pair<unsigned, unsigned>>;
    EXPECT_EQ(portNotices(), (Notices{{kP1, 0x55}, {kP3, 0xAA}}));

    VIREO8031_PutSFR(0x90, 0x54);  // a pin the user clicked
    VIREO8031_PutSFR(0x90, 0x54);  // the same value again: nothing new
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0x54);
    EXPECT_EQ(portNotices(), (Notices{{kP1, 0x55}, {kP3, 0xAA}, {kP1, 0x54}}));

    VIREO8031_Reset();  // the ports go back to FFH
    EXPECT_EQ(portNotices(), (Notices{{kP1, 0x55}, {kP3, 0xAA}, {kP1, 0x54}, {kP1, 0xFF}, {kP3, 0xFF}}));
}

// However much the program sends while the window takes nothing, one
// notice waits; the window takes it all in one piece, and the next byte
// brings the next notice.
TEST_F(Vireo8031SerialAndPorts, OneNoticeWaitsAndCarriesAllThatCame)
{
    load("hello");
    VIREO8031_RunSkipBreakpoints();
    ASSERT_TRUE(eventually([&] { return router.posted(kSimIo).size() == 1; }));
    VIREO8031_Stop();
    waitForReports(1);
    ASSERT_EQ(router.posted(kSimIo).size(), 1u);
    EXPECT_EQ(router.posted(kSimIo).front().wParam, unsigned{VIREO8031_IO_BATCH});
    auto *batch = dynamic_cast<vireo8031::IoBatch *>(router.posted(kSimIo).front().payload.get());
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->Take().serial, "Hello");
    EXPECT_FALSE(batch->AddSerial('x')) << "taken: closed";
    VIREO8031_PutSFR(0x90, 0x12);
    ASSERT_EQ(router.posted(kSimIo).size(), 2u);
}

// A window that never takes its notice cannot make the chip's memory grow:
// the batch keeps the newest bytes and counts the others.
TEST(Vireo8031IoBatch, KeepsTheNewestBytesAndCountsTheDropped)
{
    vireo8031::IoBatch batch;
    const std::size_t sent = vireo8031::IoBatch::MaxSerialBytes * 3 + 7;
    for (std::size_t i = 0; i < sent; ++i)
        ASSERT_TRUE(batch.AddSerial(static_cast<std::uint8_t>(i % 251)));
    ASSERT_TRUE(batch.SetPort(1, 0x55));
    ASSERT_TRUE(batch.SetPort(1, 0x54));
    const vireo8031::IoBatch::Content content = batch.Take();
    EXPECT_LE(content.serial.size(), vireo8031::IoBatch::MaxSerialBytes);
    EXPECT_EQ(content.serial.size() + content.droppedBytes, sent);
    EXPECT_EQ(static_cast<std::uint8_t>(content.serial.back()), (sent - 1) % 251);
    EXPECT_EQ(content.ports, (std::array<int, 4>{-1, 0x54, -1, -1}));
}

// The memory bar writes a whole SFR page back after one edit: only the
// edited register may act, so SBUF is not sent again nor a port rewritten.
TEST_F(Vireo8031SerialAndPorts, WritingBackAnSfrPageChangesOnlyTheEditedRegister)
{
    load("calls");
    VIREO8031_PutSFR(0x99, 'Q');  // an edit of SBUF sends it
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x0C); }), 0x0Cu);
    EXPECT_EQ(waitForSerial(1), "Q");

    unsigned char page[256] = {};
    for (unsigned a = 0x80; a <= 0xFF; ++a)
        page[a] = VIREO8031_GetSFR(a);
    page[0xF0] = 0x5B;  // the one edit: B
    for (unsigned a = 0x80; a <= 0xFF; ++a)
        VIREO8031_PutSFR(a, page[a]);
    VIREO8031_SetPC(0, 0);
    EXPECT_EQ(answer([] { VIREO8031_RunToAddress(0x0C); }), 0x0Cu);  // long enough to send a byte
    EXPECT_EQ(waitForSerial(1), "Q");
    EXPECT_TRUE(portNotices().empty());
    EXPECT_EQ(VIREO8031_GetSFR(0xF0), 0x5B);
}

}  // namespace
}  // namespace vireo::testing
