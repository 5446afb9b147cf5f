// The exchange against a scripted peer on a pseudo-terminal: which answers
// the library takes as the reply, and what it passes on to the terminal.

#include "interfaces/vantor/vantor.h"
#include "lunet/lunet.h"
#include "platform/recording_router.h"
#include "protocol.h"
#include "pty_pair.h"
#include "pty_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using namespace vantor;

namespace {

// Runs the library's calls over the serial link with a script at the far end, so that late,
// damaged, foreign or absent answers can be produced at will. A ScriptedPeer owns the
// pseudo-terminal: it collects bytes up to a CR, decodes the last frame among them, hands it to
// the script and writes back what the script returns. The fixture opens the link on the peer's
// path and registers this window with message 1312 for characters and 1313 for stops, which the
// router records. Scripts run beside the test's own thread, so what they share with it is locked
// or atomic.
constexpr platform::WindowHandle kExchangeWindow = 31;

std::string frame(std::uint8_t type, std::vector<std::uint8_t> data) { return encodeFrame(type, data); }

// Puts the sequence number and the status in front of the data, the layout in which replies are
// matched: Done with data {1} for command number 7 becomes 7, Done, 1.
std::string reply(Command command, std::uint8_t sequence, Status status, std::vector<std::uint8_t> data = {})
{
    data.insert(data.begin(), {sequence, static_cast<std::uint8_t>(status)});
    return frame(replyType(command), data);
}

// Answers each command (a frame and its CR) with what the script makes of it.
class ScriptedPeer {
public:
    using Script = std::function<std::string(const Frame &command)>;

    // The reader is created in the body, once the pseudo-terminal, the script and the buffer
    // exist, because its callback uses all three. The callback holds this, so the object must stay
    // in place while the reader lives.
    explicit ScriptedPeer(Script script) : script_(std::move(script))
    {
        peer_ = std::make_unique<testtools::PtyPeer>(
            pty_.master(), [this](const std::uint8_t *bytes, std::size_t n) { onBytes(bytes, n); });
    }
    const std::string &path() const { return pty_.path(); }
    void send(const std::string &text) { testtools::writeAllTo(pty_.master(), text.data(), text.size()); }

private:
    // A command may arrive in pieces, so bytes gather in heard_ until a CR completes it; what
    // follows the CR stays for the next call.
    void onBytes(const std::uint8_t *bytes, std::size_t n)
    {
        heard_.append(reinterpret_cast<const char *>(bytes), n);
        // The erase sits in the loop header so that the continue below also drops the line it
        // skips; otherwise the same CR would be found for ever.
        for (std::size_t cr; (cr = heard_.find('\r')) != std::string::npos; heard_.erase(0, cr + 1)) {
            // Searching backwards from the CR finds the last '<', so stray characters in front of
            // the frame do no harm. The CR itself is left out of what is decoded.
            const std::size_t open = heard_.rfind('<', cr);
            if (open == std::string::npos)
                continue;
            const Decoded command = decodeFrame(heard_.substr(open, cr - open));
            if (command.outcome == Decoded::Outcome::Frame)
                send(script_(command.frame));
        }
    }

    testtools::PtyPair pty_;
    Script script_;
    std::string heard_;
    std::unique_ptr<testtools::PtyPeer> peer_;  // last: stops first
};

class VantorExchangeTest : public testing::Test {
protected:
    void connect(ScriptedPeer &peer)
    {
        // The path has to be set before lunetConnect, which opens the link on it.
        lunetSetPortPath(peer.path().c_str());
        ASSERT_EQ(lunetConnect(), 1);
        ASSERT_EQ(VantorRegisterLunetNotify(kExchangeWindow, 1312, 1313), 1);
        // Text an earlier test in this process left behind.
        char junk[256];
        while (VantorGetChars(junk, sizeof junk, nullptr) > 0) {}
    }
    // A test's local peer is already destroyed when this runs. Clearing the path keeps a later
    // test in the process from inheriting a dead pseudo-terminal.
    void TearDown() override
    {
        VantorRegisterLunetNotify(0, 0, 0);
        lunetDisconnect();
        lunetSetPortPath(nullptr);
    }

    // Each test gets a new fixture object and so an empty record, which lets tests compare exact
    // message counts.
    platform::RecordingRouter router;
};

struct ScriptCase {
    const char *name;
    std::function<std::string(const Frame &)> script;
    int expected;
};

// The first data byte of a command is its number; at() throws if a command comes without data.
std::uint8_t sequenceOf(const Frame &f) { return f.data.at(0); }

// Where 1 is expected, the right reply is the last thing sent and whatever precedes it must be
// passed over. The three rows with 0 are a refusal, a reply of the wrong size and no reply at all.
const ScriptCase kHostModeCases[] = {
    {"plain reply", [](const Frame &f) { return reply(Command::HostMode, sequenceOf(f), Status::Done); }, 1},
    {"a board that echoes the command",
     [](const Frame &f) { return encodeFrame(f.type, f.data) + reply(Command::HostMode, sequenceOf(f), Status::Done); },
     1},
    {"a late reply to an earlier command first",
     [](const Frame &f) {
         // The cast wraps the number within a byte, so for command number 0 the late reply carries
         // 255.
         return reply(Command::HostMode, static_cast<std::uint8_t>(sequenceOf(f) - 1), Status::Done) +
             reply(Command::HostMode, sequenceOf(f), Status::Done);
     },
     1},
    {"another command's reply first",
     [](const Frame &f) {
         // The number is right and the type is not, so matching by number alone would end the wait
         // too early.
         return reply(Command::Run, sequenceOf(f), Status::Done) +
             reply(Command::HostMode, sequenceOf(f), Status::Done);
     },
     1},
    {"a damaged reply first",
     [](const Frame &f) {
         // The damaged reply says Running, which would make the call return 0 if it were believed;
         // the expected 1 therefore shows that it was skipped.
         std::string damaged = reply(Command::HostMode, sequenceOf(f), Status::Running);
         // The last character is '>', so size - 2 is the final checksum digit. Swapping it for
         // another hex digit keeps the frame's shape and spoils just the sum.
         char &checksum = damaged[damaged.size() - 2];
         checksum = checksum == '0' ? '1' : '0';
         return damaged + reply(Command::HostMode, sequenceOf(f), Status::Done);
     },
     1},
    {"refused", [](const Frame &f) { return reply(Command::HostMode, sequenceOf(f), Status::Running); }, 0},
    {"extra data", [](const Frame &f) { return reply(Command::HostMode, sequenceOf(f), Status::Done, {1}); }, 0},
    {"silence", [](const Frame &) { return std::string(); }, 0},
};

}  // namespace

TEST_F(VantorExchangeTest, TheReplyIsTheOneOfItsTypeAndNumber)
{
    for (const ScriptCase &c : kHostModeCases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer(c.script);
        connect(peer);
        EXPECT_EQ(VantorHostMode(), c.expected);
        // The peer dies at the end of this round, so the link is closed first and the next connect
        // opens the new pseudo-terminal.
        lunetDisconnect();
    }
}

TEST_F(VantorExchangeTest, CommandsCarryTheirArgumentsAndFreshNumbers)
{
    std::mutex mutex;
    std::vector<Frame> heard;
    ScriptedPeer peer([&](const Frame &f) {
        std::lock_guard lock(mutex);
        heard.push_back(f);
        const Command command = static_cast<Command>(f.type);
        // The reply must carry as much data as the call expects, since a reply of another size
        // makes a call fail, as the "extra data" row above shows.
        const std::size_t size = command == Command::ReadCore ? kCoreImageSize
            : command == Command::ReadCodePage                ? kPageSize
                                                              : 0;
        return reply(command, sequenceOf(f), Status::Done, std::vector<std::uint8_t>(size, 0xA5));
    });
    connect(peer);
    unsigned char buf[VANTOR_CORE_IMAGE_SIZE] = {};
    EXPECT_EQ(VantorRun(0x1234), 1);
    EXPECT_EQ(VantorBpNewBP(0xFFFF), 1);
    EXPECT_EQ(VantorMonReadCodeMemPage(0x81, buf), 1);
    EXPECT_EQ(buf[255], 0xA5);
    EXPECT_EQ(VantorBpReadCore(buf), 1);
    EXPECT_EQ(buf[383], 0xA5);
    std::lock_guard lock(mutex);
    ASSERT_EQ(heard.size(), 4u);
    // Addresses go high byte first, 1234H as 12 34. The Mon page read sends 00 before its page
    // number, and the Bp core read sends 01.
    const std::vector<std::pair<Command, std::vector<std::uint8_t>>> expected = {
        {Command::Run, {0x12, 0x34}},
        {Command::NewBreakpoint, {0xFF, 0xFF}},
        {Command::ReadCodePage, {0x00, 0x81}},
        {Command::ReadCore, {0x01}},
    };
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].type, static_cast<std::uint8_t>(expected[i].first));
        // The first byte is the command's number, which is not predicted here; it only has to
        // differ from that of the command before.
        EXPECT_EQ(std::vector<std::uint8_t>(heard[i].data.begin() + 1, heard[i].data.end()), expected[i].second);
        if (i > 0) {
            EXPECT_NE(heard[i].data[0], heard[i - 1].data[0]);
        }
    }
}

TEST_F(VantorExchangeTest, AStopReportBeforeTheReplyIsPassedOnAfterTheCall)
{
    ScriptedPeer peer([](const Frame &f) {
        // The report and the reply go out in one write, report first, so the library meets the
        // report while it is still waiting for the reply.
        return frame(kStopReportType, {0x12, 0x34, 1}) + reply(Command::Continue, sequenceOf(f), Status::Done);
    });
    connect(peer);
    EXPECT_EQ(VantorBpContinue(), 1);
    // There is no wait here: the stop has to be posted by the time the call returns, its address
    // 12 34 joined to 1234H.
    const auto stops = router.posted(1313);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].window, kExchangeWindow);
    EXPECT_EQ(stops[0].wParam, 0x1234u);
}

TEST_F(VantorExchangeTest, TextAroundTheReplyStaysForTheTerminal)
{
    ScriptedPeer peer(
        [](const Frame &f) { return "abc" + reply(Command::ClearBreakpoint, sequenceOf(f), Status::Done) + "def"; });
    connect(peer);
    EXPECT_EQ(VantorClearBP(), 1);
    std::string text;
    const auto end = std::chrono::steady_clock::now() + 20s;
    // "def" comes behind the reply and may arrive after VantorClearBP has returned, so the text is
    // polled for until all six characters are there or 20 seconds have passed.
    while (text.size() < 6 && std::chrono::steady_clock::now() < end) {
        char buf[16];
        text.append(buf, static_cast<std::size_t>(VantorGetChars(buf, sizeof buf, nullptr)));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(text, "abcdef");
}

TEST_F(VantorExchangeTest, GetCharsHandsOutWhatFitsAndSaysMoreWaits)
{
    ScriptedPeer peer([](const Frame &) { return std::string(); });
    connect(peer);
    peer.send("0123456789");
    char buf[8] = {};
    int more = -1;
    const auto end = std::chrono::steady_clock::now() + 20s;
    int n = 0;
    // Ten characters are sent: 4 are taken and 6 wait, then 4 and 2 wait, then the last 2 and none
    // wait.
    while ((n = VantorGetChars(buf, 4, &more)) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(n, 4);
    // Four characters fill the four places offered, leaving no room for a terminator, so the
    // length is given.
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(more, 1);
    EXPECT_EQ(VantorGetChars(buf, 4, &more), 4);
    EXPECT_EQ(std::string(buf, 4), "4567");
    EXPECT_EQ(more, 1);
    EXPECT_EQ(VantorGetChars(buf, 8, &more), 2);
    // The buffer still held "4567", so it reads as "89" only if the call writes a NUL behind the
    // text when there is room.
    EXPECT_STREQ(buf, "89");
    EXPECT_EQ(more, 0);
}

TEST_F(VantorExchangeTest, FramesAndTextAreAnnouncedToTheTerminalWithTheCharactersMessage)
{
    ScriptedPeer peer([](const Frame &) { return std::string(); });
    connect(peer);
    // No command is open here, so the report arrives unasked.
    peer.send(frame(kStopReportType, {0x00, 0x42, 2}));
    ASSERT_TRUE(router.waitForPosted(1312, 1, 20s));
    EXPECT_EQ(router.posted(1312)[0].window, kExchangeWindow);
    char buf[4];
    // The frame was announced like text but yields no characters; by the time this read returns,
    // the stop has been posted as 1313.
    EXPECT_EQ(VantorGetChars(buf, sizeof buf, nullptr), 0);
    const auto stops = router.posted(1313);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].wParam, 0x42u);
}

TEST_F(VantorExchangeTest, ACallFromAHandlerRunInsideAWaitIsRefused)
{
    // -1 means the handler has not run yet. The handler sets it on the test's thread while the
    // peer's callback polls it.
    std::atomic<int> nested{-1};
    std::mutex mutex;
    std::vector<std::uint8_t> heard;
    // The reply waits until the handler has run, so it runs inside the wait.
    ScriptedPeer peer([&](const Frame &f) {
        {
            std::lock_guard lock(mutex);
            heard.push_back(f.type);
        }
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (nested == -1 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return reply(Command::ReadCore, sequenceOf(f), Status::Done, std::vector<std::uint8_t>(kCoreImageSize));
    });
    connect(peer);
    router.setHandler([&](const platform::Message &m) -> std::intptr_t {
        if (m.id == 4000)
            nested = VantorHostMode();
        return 0;
    });
    // Posted before the call, so the message is already pending when VantorMonReadCore starts to
    // wait and delivers messages.
    platform::postMessage(kExchangeWindow, 4000);
    unsigned char image[VANTOR_CORE_IMAGE_SIZE];
    EXPECT_EQ(VantorMonReadCore(image), 1);
    EXPECT_EQ(nested, 0);
    std::lock_guard lock(mutex);
    // The nested call must send nothing as well as return 0, so the peer has heard the outer
    // command alone.
    EXPECT_EQ(heard, std::vector<std::uint8_t>{static_cast<std::uint8_t>(Command::ReadCore)});
}

TEST(VantorRegistration, AWindowWiderThanTheLinksHandlesIsRefused)
{
    // The shift is done in the handle's own type, and the result needs 41 bits, more than a 32-bit
    // handle can hold. Zeros are accepted and answered with 1, which is how the fixture's TearDown
    // withdraws its registration.
    EXPECT_EQ(VantorRegisterLunetNotify(platform::WindowHandle{1} << 40, 1312, 1313), 0);
    EXPECT_EQ(VantorRegisterLunetNotify(0, 0, 0), 1);
}
