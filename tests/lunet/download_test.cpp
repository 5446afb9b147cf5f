/*
 * Sends Intel hex files to a fake board and checks the records it received, the memory image it
 * rebuilt and the beeps and progress reports on the caller's side. lunetDownload opens with 'D' CR
 * and sends records that start with '=', while DownloadHexRecords expects a board already in
 * download mode and sends records that start with ':'. The board acknowledges records with '.',
 * and a missing one ends either kind of trouble case in a timeout. Files are checked before the
 * first byte goes out, so a bad one leaves the line untouched.
 */
#include "link_fixture.h"

#include <cstdlib>
#include <iterator>
#include <random>

using namespace lunettest;

namespace {
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector rather than an error, so callers notice it
// only by comparing contents.
Bytes readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The end record without its start character: count 0, address 0, type 1 and the checksum. The
// bytes sum to 1, and 0x100 - 1 = 0xFF.
const Bytes kEndBytes = {0x00, 0x00, 0x00, 0x01, 0xFF};
}  // namespace

class DownloadTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        lunetSetReportWindow(kReportWindow);
        connectOrFail();
    }

    // A hex file made by srec_cat from `size` pseudo-random bytes placed at
    // 0x100; `image` gets srec_cat's own binary of that hex file.
    std::string makeHex(std::size_t size, Bytes &image)
    {
        // A fixed seed makes the same bytes on each run, so a failing image can be reproduced.
        std::mt19937 random(1234);
        std::string data(size, '\0');
        for (char &c : data)
            c = static_cast<char>(random());
        const std::string bin = writeFile("data.bin", data);
        const std::string hex = (dir / "data.hex").string();
        const std::string back = (dir / "back.bin").string();
        const std::string tool = SUITE_TOOL_SREC_CAT;
        // Failures are recorded with EXPECT because the ASSERT macros return without a value and
        // do not compile in a function that returns a string.
        EXPECT_EQ(std::system((tool + " " + bin + " -binary -offset 0x100 -o " + hex + " -intel -obs 32").c_str()), 0);
        // The reference comes from converting the hex file back, not from `data`, so it also has
        // whatever the tool puts in front of address 0x100.
        EXPECT_EQ(std::system((tool + " " + hex + " -intel -o " + back + " -binary").c_str()), 0);
        image = readBytes(back);
        return hex;
    }

    // Three records, well under one burst.
    std::string shortHex() { return writeFile("short.hex", ":0300100001027B6F\r\n:02001300AA55EC\r\n:00000001FF\r\n"); }
};

TEST_F(DownloadTest, TheBoardRebuildsSrecCatsImage)
{
    Bytes image;
    const std::string hex = makeHex(3000, image);
    EXPECT_EQ(lunetDownload(hex.c_str()), 1);
    EXPECT_EQ(fake.image(), image);
    EXPECT_EQ(fake.downloadsCompleted(), 1u);
    for (const auto &record : fake.records())
        EXPECT_EQ(record.start, '=');
    EXPECT_EQ(fake.received().substr(0, 2), "D\r");
    EXPECT_EQ(fake.received().back(), '\r');
    EXPECT_TRUE(beepedWith("File downloaded successfully"));
    EXPECT_EQ(reports().back(), " File downloaded successfully");
    const auto texts = reports();
    ASSERT_GE(texts.size(), 3u);
    // The first burst of 512 characters is a few percent of the file.
    EXPECT_EQ(texts[0].substr(0, 18), " Downloading :  ( ");
    // A one-digit percentage is padded to two places, which puts the digit at index 18. Here 512
    // of roughly 7000 characters is about 7 percent; a much shorter file would reach two digits
    // and break this split.
    EXPECT_EQ(texts[0].substr(19), " % completed)");
    EXPECT_EQ(texts[texts.size() - 2], " Downloading :  (100 % completed)");
    EXPECT_FALSE(lunet::link().syncWait.load());
    EXPECT_TRUE(lunet::link().notifySwitch.load());
}

TEST_F(DownloadTest, RecordByRecordDownloadSendsColonRecordsOnly)
{
    Bytes image;
    const std::string hex = makeHex(500, image);
    // DownloadHexRecords sends no download command of its own, so the board is put into that mode
    // by hand. The first received byte being ':' confirms this.
    fake.enterDownload();
    EXPECT_EQ(DownloadHexRecords(hex.c_str()), 1);
    EXPECT_EQ(fake.image(), image);
    for (const auto &record : fake.records())
        EXPECT_EQ(record.start, ':');
    EXPECT_EQ(fake.received()[0], ':');
    EXPECT_FALSE(lunet::link().binaryMode.load());
    EXPECT_TRUE(beepedWith("File downloaded successfully"));
}

// The board answers each record at once; its '.' must be there for the
// wait even when the caller takes its time over the progress report.
TEST_F(DownloadTest, RecordByRecordAcknowledgesAreNotLost)
{
    // Holds the download up inside each report until an answer lies in the ring or 300 ms pass.
    // Code that emptied the ring after reporting would throw away the '.' and time out. The result
    // of the wait is ignored because no answer need follow a report.
    router.setHandler([](const platform::Message &m) {
        if (m.id == LUNET_REPORT_TEXT_MSG)
            eventually([] { return lunetInBufferLevel() > 0; }, 300ms);
        return std::intptr_t{0};
    });
    fake.enterDownload();
    EXPECT_EQ(DownloadHexRecords(shortHex().c_str()), 1);
}

TEST_F(DownloadTest, AMissingAcknowledgeMidFileAbortsTheDownload)
{
    Bytes image;
    const std::string hex = makeHex(3000, image);
    lunet::link().waitTimeoutMs = kShortTimeoutMs;
    fake.dropAck(3);
    EXPECT_EQ(lunetDownload(hex.c_str()), 0);
    // An abort still sends an end record, in binary behind a ':'. The length 6 is given explicitly
    // because the zero bytes would otherwise cut the string after its first character.
    ASSERT_TRUE(fake.waitForReceived(std::string("\x3A\x00\x00\x00\x01\xFF", 6), 5s));
    const auto records = fake.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().start, ':');
    EXPECT_EQ(records.back().bytes, kEndBytes);
    // 3000 bytes at 32 per record make 94 data records, so a count under 50 shows that the rest
    // were held back.
    EXPECT_LT(records.size(), 50u);  // nothing sent after the abort
    EXPECT_TRUE(beepedWith("Timeout: Acknowledge not received! RESET and try again"));
}

TEST_F(DownloadTest, AShortFileIsNotDoneUntilAcknowledged)
{
    lunet::link().waitTimeoutMs = kShortTimeoutMs;
    // The short file has three records, so losing acknowledge 3 loses just the last one. Having
    // sent the whole file is not enough to report success in either case.
    const struct {
        const char *name;
        std::function<void()> misbehave;
    } cases[] = {
        {"dead board", [this] { fake.setSilent(true); }},
        {"last record", [this] { fake.dropAck(3); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the end record left from the previous case would satisfy the wait below at
        // once.
        fake.clearReceived();
        c.misbehave();
        EXPECT_EQ(lunetDownload(shortHex().c_str()), 0);
        EXPECT_EQ(reports().back(), " Timeout: Acknowledge not received! RESET and try again");
        ASSERT_TRUE(fake.waitForReceived(std::string("\x3A\x00\x00\x00\x01\xFF", 6), 5s));
        fake.setSilent(false);
    }
}

// A file that cannot be used sends nothing, not even 'D' CR, which would
// leave the board in download mode: the next download on the link begins
// with its own command.
TEST_F(DownloadTest, AFileThatCannotBeUsedSendsNothing)
{
    // 0x4B is 75 data bytes; with count, address, type and checksum that makes 80, one more than
    // the 79 that fit. The checksum is right (0x100 - 0x4B = 0xB5), so length is the sole reason
    // to refuse it.
    const std::string longRecord = ":4B000000" + std::string(150, '0') + "B5\r\n";
    const struct {
        const char *what;
        std::string path;
        std::string report;
    } cases[] = {
        {"missing", (dir / "missing.hex").string(), "Cannot open file "},
        {"folder", dir.string(), "Cannot open file "},
        {"line without its colon", writeFile("glued.hex", ":0300100001027B6F\r\n02001300AA55EC\r\n:00000001FF\r\n"),
         "Hex record without ':' at line 2 of "},
        {"count larger than the record", writeFile("count.hex", ":0300100001027B6F\r\n:03001300AA55EC\r\n"),
         "Hex record length does not match its count at line 2 of "},
        {"record longer than the buffer", writeFile("long.hex", ":00000001FF\r\n" + longRecord),
         "Hex record too long at line 2 of "},
        {"digits before the first record", writeFile("digits.hex", "0300100001027B6F\r\n:00000001FF\r\n"),
         "Hex record without ':' at line 1 of "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (auto download : {&lunetDownload, &DownloadHexRecords}) {
            fake.clearReceived();
            EXPECT_EQ(download(c.path.c_str()), 0);
            EXPECT_TRUE(beepedWith(c.report + c.path));
            EXPECT_FALSE(lunet::link().binaryMode.load());
            // A good download follows each refusal. Its first bytes must be its own command and
            // first record, which would fail if the refused file had left anything on the line.
            ASSERT_EQ(lunetDownload(shortHex().c_str()), 1);
            EXPECT_EQ(fake.received().substr(0, 3), "D\r=");
        }
    }
}

// A confused board that answers the download command with '.' must not
// have the first records taken as acknowledged.
TEST_F(DownloadTest, AnswersBeforeTheFirstRecordAreNoAcknowledges)
{
    lunet::link().waitTimeoutMs = kShortTimeoutMs;
    // The command draws two stray dots while the true answers to records 1 and 2 are dropped.
    // Three records need three acknowledges: counting the strays would give 2 + 1 = 3 and a false
    // success, so they must be discarded before the first record.
    fake.respond("D\r", "..");
    fake.dropAck(1);
    fake.dropAck(2);
    EXPECT_EQ(lunetDownload(shortHex().c_str()), 0);
    EXPECT_EQ(reports().back(), " Timeout: Acknowledge not received! RESET and try again");
}
