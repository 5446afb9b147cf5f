/*
 * Plays the board's side of a serial line as a state machine fed one byte at a time. The peer
 * hands each incoming block to onBytes, which runs the current mode's handler under mutex_,
 * gathers the answers in a local outbox and writes them once the lock is released. A bare board
 * moves from handshake to script, second stage and loader, and then to the running monitor; a
 * download can start from the last two and returns to where it began. Tests change the behaviour
 * and read the results through the same mutex.
 */
#include "fake_monitor.h"

#include <algorithm>
#include <thread>

namespace testtools {

namespace {
constexpr std::size_t kRecordHeader = 5;  // start, count, address high and low, type
}

FakeMonitor::FakeMonitor()
{
    peer_ = std::make_unique<PtyPeer>(pty_.master(),
                                      [this](const std::uint8_t *bytes, std::size_t n) { onBytes(bytes, n); });
}

FakeMonitor::~FakeMonitor() { peer_->stop(); }

// The peer stops first because its callback writes to the master descriptor, whose number could be
// reused once closed.
void FakeMonitor::hangUp()
{
    peer_->stop();
    pty_.hangUp();
}

void FakeMonitor::setEcho(bool on)
{
    std::lock_guard lock(mutex_);
    echo_ = on;
}

void FakeMonitor::setSilent(bool on)
{
    std::lock_guard lock(mutex_);
    silent_ = on;
}

void FakeMonitor::setReplyDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

void FakeMonitor::respond(std::string trigger, std::string reply)
{
    std::lock_guard lock(mutex_);
    responses_.emplace_back(std::move(trigger), std::move(reply));
}

void FakeMonitor::intercept(Interceptor interceptor)
{
    std::lock_guard lock(mutex_);
    interceptor_ = std::move(interceptor);
}

bool FakeMonitor::send(std::string_view bytes)
{
    // Writes have their own mutex, so test output and monitor answers do not mix, and a slow write
    // does not hold up callers that need mutex_.
    std::lock_guard lock(writeMutex_);
    return writeAllTo(pty_.master(), bytes.data(), bytes.size());
}

void FakeMonitor::enterDownload()
{
    // The current mode is passed as the one to return to after the end record.
    std::lock_guard lock(mutex_);
    startDownload(mode_);
}

void FakeMonitor::dropAck(std::size_t n)
{
    std::lock_guard lock(mutex_);
    dropped_.insert(n);
}

std::vector<FakeMonitor::Record> FakeMonitor::records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t FakeMonitor::downloadsCompleted() const
{
    std::lock_guard lock(mutex_);
    return downloadsCompleted_;
}

std::vector<std::uint8_t> FakeMonitor::image() const
{
    std::lock_guard lock(mutex_);
    if (image_.empty())
        return {};
    // The map is ordered, so its last key gives the size: a single byte at 0x10 yields 17 bytes,
    // the first 16 of them zero.
    std::vector<std::uint8_t> bytes(image_.rbegin()->first + 1, 0);
    for (const auto &[address, value] : image_)
        bytes[address] = value;
    return bytes;
}

void FakeMonitor::expectBootstrap(Bootstrap bootstrap)
{
    std::lock_guard lock(mutex_);
    // Only the bootstrap progress starts afresh; records, image and received bytes from earlier
    // stay.
    bootstrap_ = std::move(bootstrap);
    mode_ = Mode::Bare;
    zeros_ = 0;
    collected_.clear();
}

void FakeMonitor::failAt(Step step)
{
    std::lock_guard lock(mutex_);
    failAt_ = step;
}

std::vector<std::string> FakeMonitor::rateCommands() const
{
    std::lock_guard lock(mutex_);
    return rateCommands_;
}

std::string FakeMonitor::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

bool FakeMonitor::waitForReceived(std::string_view needle, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so text that has already arrived returns at once.
    // The wait releases mutex_, which lets the monitor's thread add more.
    return changed_.wait_for(lock, timeout, [&] { return received_.find(needle) != std::string::npos; });
}

void FakeMonitor::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

// --- the monitor's thread ----------------------------------------------------

void FakeMonitor::reply(std::string_view bytes)
{
    // Needs mutex_ held. Nothing is written here: the text joins the block's outbox, and silence
    // discards it while the state still advances.
    if (!silent_ && outbox_)
        outbox_->append(bytes);
}

void FakeMonitor::onBytes(const std::uint8_t *bytes, std::size_t n)
{
    // The interceptor is copied under the lock and called without it, so it may call the monitor's
    // own public methods, which lock mutex_ themselves.
    Interceptor interceptor;
    {
        std::lock_guard lock(mutex_);
        interceptor = interceptor_;
    }
    if (interceptor) {
        {
            std::lock_guard lock(mutex_);
            received_.append(reinterpret_cast<const char *>(bytes), n);
        }
        changed_.notify_all();
        if (interceptor(*this, bytes, n))
            return;
    }
    std::string outbox;
    std::chrono::milliseconds delay;
    {
        // Bytes count as received once they are dealt with, so that a test
        // that waits for them sees their effect.
        std::lock_guard lock(mutex_);
        // With an interceptor the block was already recorded before the call; adding it again
        // would double it.
        if (!interceptor)
            received_.append(reinterpret_cast<const char *>(bytes), n);
        outbox_ = &outbox;
        for (std::size_t i = 0; i < n; ++i)
            onByte(bytes[i]);
        outbox_ = nullptr;
        delay = delay_;
    }
    changed_.notify_all();
    if (outbox.empty())
        return;
    // The delay runs without the lock, so a test can still inspect or reconfigure the monitor
    // meanwhile.
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    send(outbox);
}

void FakeMonitor::startDownload(Mode returnTo)
{
    // Needs mutex_ held. Record numbering and the address base restart for each download, while
    // records_ and image_ keep accumulating.
    afterDownload_ = returnTo;
    mode_ = Mode::Download;
    recordInDownload_ = 0;
    pending_.clear();
    base_ = 0;
}

void FakeMonitor::onByte(std::uint8_t b)
{
    switch (mode_) {
    case Mode::Download: onRecordByte(b); return;
    case Mode::Monitor: onMonitorByte(b); return;
    case Mode::Bare:
        // Other bytes are ignored and do not reset the count. When this step is set to fail, the
        // mode stays Bare.
        if (b == 0 && ++zeros_ >= bootstrap_.zerosBeforeHandshake && failAt_ != Step::Handshake) {
            reply(std::string(1, bootstrap_.handshake));
            mode_ = Mode::Script;
            collected_.clear();
        }
        return;
    case Mode::Script:
    case Mode::Skiff: {
        const bool script = mode_ == Mode::Script;
        const std::string &expected = script ? bootstrap_.script : bootstrap_.skiff;
        collected_.push_back(static_cast<char>(b));
        // Only the tail is compared, so stray bytes ahead of the expected text do no harm.
        if (collected_.size() < expected.size() ||
            collected_.compare(collected_.size() - expected.size(), expected.size(), expected) != 0)
            return;
        // A failing step withholds its answer, but the mode moves on regardless.
        if (failAt_ != (script ? Step::Script : Step::Skiff))
            reply(script ? "#" : ">");
        mode_ = script ? Mode::Skiff : Mode::Loader;
        collected_.clear();
        return;
    }
    case Mode::Loader: onLoaderByte(b); return;
    }
}

void FakeMonitor::onMonitorByte(std::uint8_t b)
{
    if (echo_)
        reply(std::string(1, static_cast<char>(b)));
    // This text is kept across blocks and lines, so a trigger may arrive in pieces. Every matching
    // trigger answers, in the order added, after the echo.
    heard_.push_back(static_cast<char>(b));
    for (const auto &[trigger, answer] : responses_)
        if (heard_.size() >= trigger.size() &&
            heard_.compare(heard_.size() - trigger.size(), trigger.size(), trigger) == 0)
            reply(answer);
    if ((b < 0x20 || b >= 0x7F) && b != '\r') {
        collected_.clear();  // not part of a command line
        return;
    }
    if (b != '\r') {
        collected_.push_back(static_cast<char>(b));
        return;
    }
    if (collected_ == "D")
        startDownload(Mode::Monitor);
    else if (collected_.size() > 1 && collected_[0] == 'B')
        rateCommands_.push_back(collected_);
    collected_.clear();
}

void FakeMonitor::onLoaderByte(std::uint8_t b)
{
    collected_.push_back(static_cast<char>(b));
    // The length 3 is explicit because the pattern ends in a zero byte, which would otherwise end
    // the string early.
    if (collected_.size() >= 3 && collected_.compare(collected_.size() - 3, 3, std::string("G\xC0\0", 3)) == 0) {
        if (failAt_ != Step::MonitorStart)
            reply(bootstrap_.banner);
        mode_ = Mode::Monitor;
        collected_.clear();
        return;
    }
    if (b != '\r')
        return;
    // Here the CR is part of the collected line, unlike in the running monitor. A download command
    // gets no prompt.
    if (collected_ == "D\r")
        startDownload(Mode::Loader);
    else if (failAt_ != Step::SkiffPrompt)
        reply("\r\nskiff ");
    collected_.clear();
}

void FakeMonitor::onRecordByte(std::uint8_t b)
{
    if (pending_.empty() && b != '=' && b != ':')
        return;  // line ends between records
    pending_.push_back(b);
    // Records arrive in binary. The count byte is read only once the header is complete; a count
    // of 2 gives 5 + 2 + 1 = 8 bytes, the last being the checksum.
    if (pending_.size() >= kRecordHeader && pending_.size() == kRecordHeader + pending_[1] + 1)
        finishRecord();
}

void FakeMonitor::finishRecord()
{
    Record record{pending_[0], std::vector<std::uint8_t>(pending_.begin() + 1, pending_.end())};
    pending_.clear();
    records_.push_back(record);
    ++recordInDownload_;

    const std::vector<std::uint8_t> &r = record.bytes;
    std::uint8_t sum = 0;
    for (std::uint8_t v : r)
        sum = static_cast<std::uint8_t>(sum + v);
    // The bytes including the checksum must add up to 0 modulo 256, as 00 00 00 01 FF do. A
    // damaged record is still listed and numbered, but it changes neither image nor mode.
    if (sum != 0)
        return;  // a damaged record gets no acknowledge
    const std::uint32_t address = (r[1] << 8) | r[2];
    const std::uint8_t type = r[3];
    const std::uint8_t *data = r.data() + 4;
    const std::size_t count = r[0];
    if (type == 0) {
        for (std::size_t i = 0; i < count; ++i)
            image_[base_ + address + i] = data[i];
    } else if (type == 2 && count == 2) {
        // A type 2 value is a segment, times 16: 0x1000 gives base 0x10000. Type 4 supplies the
        // upper 16 bits, so 0x0001 gives the same base.
        base_ = ((data[0] << 8) | data[1]) << 4;
    } else if (type == 4 && count == 2) {
        base_ = static_cast<std::uint32_t>((data[0] << 8) | data[1]) << 16;
    }
    const bool lastOfDownload = type == 1;
    // The record has already been applied, so only the answer is lost. A repeat gets the next
    // number: if record 2 is dropped, its repeat is number 3 and is acknowledged unless 3 is
    // dropped too.
    const bool drop =
        dropped_.count(recordInDownload_) != 0 || (afterDownload_ == Mode::Loader && failAt_ == Step::MonitorDownload);
    if (!drop)
        reply(".");
    if (lastOfDownload) {
        ++downloadsCompleted_;
        mode_ = afterDownload_;
    }
}

}  // namespace testtools
