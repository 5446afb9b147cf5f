#include "session.h"

#include "lunet/lunet.h"

#include <algorithm>
#include <cstring>

namespace vantor {

namespace {

// Room for the longest frame the link keeps, so a take never falls short.
constexpr std::size_t kTakeBuffer = kMaxFrameText + 2;
constexpr std::size_t kCharBlock = 1024;

void postStop(const Frame &frame)
{
    Session &s = session();
    if (frame.data.size() < 2)
        return;
    const unsigned pc = static_cast<unsigned>(frame.data[0] << 8 | frame.data[1]);
    const unsigned msg = s.stopMsg;
    if (msg != 0)
        platform::postMessage(s.terminal, msg, pc, 0);
}

void handleStopText(const char *text)
{
    Decoded d = decodeFrame(text);
    if (d.outcome == Decoded::Outcome::Frame && d.frame.type == kStopReportType)
        postStop(d.frame);
}

// Frames left from before (late replies, echoes of a monitor that echoes)
// go; a stop report among them is passed on.
void dropStaleFrames(std::vector<char> &buf)
{
    while (lunetGetNextHexMsg(buf.data(), static_cast<unsigned>(buf.size()), 0) == 1)
        handleStopText(buf.data());
}

unsigned millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<unsigned>(left.count()) : 0;
}

}  // namespace

bool TalkLock::acquire(Clock::duration limit)
{
    std::unique_lock guard(mutex_);
    if (held_ && owner_ == std::this_thread::get_id())
        return false;
    if (!released_.wait_for(guard, limit, [this] { return !held_; }))
        return false;
    held_ = true;
    owner_ = std::this_thread::get_id();
    return true;
}

void TalkLock::release()
{
    {
        std::lock_guard guard(mutex_);
        held_ = false;
        owner_ = {};
    }
    released_.notify_one();
}

Session &session()
{
    static Session instance;
    return instance;
}

Clock::duration exchangeTime(Command command)
{
    // The sequence number and the status come on top of every command and reply.
    const auto args = static_cast<std::size_t>(std::max(argumentBytes(command), 0));
    return std::chrono::milliseconds(replyTimeoutMs(1 + args, 2 + replyBytes(command), lunetGetBaudRate()));
}

std::optional<std::vector<std::uint8_t>> exchange(Command command, std::span<const std::uint8_t> args)
{
    Session &s = session();
    // Without a window the link keeps no frames: no answer could be seen.
    if (lunetConnectStatus() == 0 || s.terminal == 0)
        return std::nullopt;
    std::vector<char> buf(kTakeBuffer);
    dropStaleFrames(buf);

    s.sequence = static_cast<std::uint8_t>(s.sequence == 0xFF ? 1 : s.sequence + 1);
    std::vector<std::uint8_t> data{s.sequence};
    data.insert(data.end(), args.begin(), args.end());
    // Frame and CR in one write. No wait for an echo: such a wait takes
    // every byte that comes before the echo, and with them a stop report or
    // the program's output that happens to arrive at that moment.
    const std::string line = encodeFrame(static_cast<std::uint8_t>(command), data) + '\r';
    const Clock::time_point deadline = Clock::now() + exchangeTime(command);
    lunetSendStr(line.c_str());

    std::optional<std::vector<std::uint8_t>> result;
    for (unsigned left = millisecondsLeft(deadline); left > 0; left = millisecondsLeft(deadline)) {
        if (lunetGetNextHexMsgOfType(replyType(command), buf.data(), static_cast<unsigned>(buf.size()), left) != 1)
            break;
        const Decoded d = decodeFrame(buf.data());
        const std::vector<std::uint8_t> &reply = d.frame.data;
        // A reply to an earlier command that gave up waiting is not this one's.
        if (d.outcome != Decoded::Outcome::Frame || reply.size() < 2 || reply[0] != s.sequence)
            continue;
        if (reply[1] == static_cast<std::uint8_t>(Status::Done) && reply.size() == 2 + replyBytes(command))
            result.emplace(reply.begin() + 2, reply.end());
        break;
    }
    // Stop reports that came meanwhile were not announced: the waits hold
    // the link's notifications back.
    collectStops();
    return result;
}

std::optional<std::vector<std::uint8_t>> talkOnce(Command command, std::span<const std::uint8_t> args)
{
    Talk talk(session().talk, exchangeTime(command));
    if (!talk)
        return std::nullopt;
    return exchange(command, args);
}

void collectStops()
{
    std::vector<char> buf(kTakeBuffer);
    while (lunetGetNextHexMsgOfType(kStopReportType, buf.data(), static_cast<unsigned>(buf.size()), 0) == 1)
        handleStopText(buf.data());
}

int takeChars(char *buf, int size, int *more)
{
    Session &s = session();
    if (more)
        *more = 0;
    int copied = 0;
    if (buf && size > 0) {
        std::lock_guard guard(s.charsMutex);
        // Take one block more than asked for, so that "more" is known.
        char block[kCharBlock];
        while (s.staged.size() <= static_cast<std::size_t>(size)) {
            const int got = lunetGetCharBlock(block, sizeof block);
            if (got <= 0)
                break;
            s.staged.append(block, static_cast<std::size_t>(got));
        }
        copied = static_cast<int>(std::min(s.staged.size(), static_cast<std::size_t>(size)));
        std::memcpy(buf, s.staged.data(), static_cast<std::size_t>(copied));
        s.staged.erase(0, static_cast<std::size_t>(copied));
        if (copied < size)
            buf[copied] = '\0';
        if (more)
            *more = s.staged.empty() ? 0 : 1;
    }
    // The link announces a frame to the terminal with the same message as
    // text, so this is where a stop report is noticed.
    collectStops();
    return copied;
}

}  // namespace vantor
