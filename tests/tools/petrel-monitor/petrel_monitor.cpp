/*
 * Plays the board's end of a serial line. The peer's thread feeds onBytes(), which parts the input
 * into records and loose answer bytes; finishRecord() checks a complete record, stores its data
 * and replies. Tests on other threads take copies of the results or wait for counts, so the mutex
 * guards the shared state and changed_ announces new input.
 */
#include "petrel_monitor.h"

#include "isa51/hex_record.h"

#include <cstdio>

namespace testtools {

namespace {

void appendHex(std::string &out, unsigned byte)
{
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte & 0xFF);
    out += digits;
}

// Gives -1 when two characters do not fit from that position or when no hex number starts there.
int hexByte(const std::string &s, std::size_t at)
{
    if (at + 2 > s.size())
        return -1;
    unsigned value = 0;
    return std::sscanf(s.substr(at, 2).c_str(), "%2X", &value) == 1 ? static_cast<int>(value) : -1;
}

}  // namespace

std::string monitorFrame(int type, std::uint16_t address, const std::vector<std::uint8_t> &data, int checksumError)
{
    std::string frame = isa51::hexRecord(address, static_cast<std::uint8_t>(type), data);
    if (checksumError != 0) {
        // The checksum is the last two digits. With FF and checksumError 1 the sum is 0x100, which
        // appendHex masks to "00".
        const int checksum = hexByte(frame, frame.size() - 2);
        frame.resize(frame.size() - 2);
        appendHex(frame, static_cast<unsigned>(checksum + checksumError));
    }
    return frame + "\n";
}

PetrelMonitor::PetrelMonitor()
    : peer_(pty_.master(), [this](const std::uint8_t *bytes, std::size_t n) { onBytes(bytes, n); })
{
}

PetrelMonitor::~PetrelMonitor() { peer_.stop(); }

void PetrelMonitor::hangUp()
{
    // The reader is joined first, so it no longer polls the master end when that closes.
    peer_.stop();
    pty_.hangUp();
}

void PetrelMonitor::setSilent(bool on)
{
    std::lock_guard lock(mutex_);
    silent_ = on;
}

void PetrelMonitor::setGarbage(bool on)
{
    std::lock_guard lock(mutex_);
    garbage_ = on;
}

void PetrelMonitor::onBytes(const std::uint8_t *bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(bytes[i]);
        std::unique_lock lock(mutex_);
        // A ':' starts afresh even inside an unfinished record, whose characters are dropped.
        if (c == ':') {
            inRecord_ = true;
            line_.assign(1, c);
        } else if (inRecord_) {
            line_ += c;
            if (c == '\n') {
                inRecord_ = false;
                // finishRecord() locks the same mutex, which is not recursive; still holding it
                // here would deadlock.
                lock.unlock();
                finishRecord();
            }
        } else {
            answers_ += c;
        }
        changed_.notify_all();
    }
}

void PetrelMonitor::finishRecord()
{
    std::unique_lock lock(mutex_);
    const std::string record = line_;
    records_.push_back(record);
    std::string body = record;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    const int count = hexByte(body, 1);
    // Eleven characters surround the data: the ':', two for the count, four for the address, two
    // for the type and two for the checksum. A count of 1 therefore needs 13.
    bool good = count >= 0 && body.size() == 11 + 2 * static_cast<std::size_t>(count) && hexByte(body, 7) == 0;
    unsigned sum = 0;
    // The pairs after the ':', checksum included, must add up to 0 modulo 256: ":0100000000FF"
    // gives 0x01 + 0xFF = 0x100.
    for (std::size_t at = 1; good && at < body.size(); at += 2) {
        const int value = hexByte(body, at);
        good = value >= 0;
        sum += static_cast<unsigned>(value);
    }
    good = good && (sum & 0xFF) == 0;
    if (good) {
        const std::uint32_t address = static_cast<std::uint32_t>(hexByte(body, 3) * 256 + hexByte(body, 5));
        for (int i = 0; i < count; ++i)
            image_[address + static_cast<std::uint32_t>(i)] =
                static_cast<std::uint8_t>(hexByte(body, 9 + 2 * static_cast<std::size_t>(i)));
    }
    // The flags are copied under the lock and the reply is sent without it, because a write may
    // wait for room and would hold up the tests' calls.
    const bool silent = silent_;
    const bool garbage = garbage_;
    changed_.notify_all();
    lock.unlock();
    if (garbage)
        peer_.write("\x07#~:Z\r\n");
    else if (!silent)
        peer_.write(good ? ":0\r\n" : ":1\r\n");
}

std::vector<std::string> PetrelMonitor::records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t PetrelMonitor::recordCount() const
{
    std::lock_guard lock(mutex_);
    return records_.size();
}

std::vector<std::uint8_t> PetrelMonitor::image() const
{
    std::lock_guard lock(mutex_);
    // The map is sorted, so its last key is the highest address; one byte at 0x20 gives 33 bytes.
    std::vector<std::uint8_t> bytes(image_.empty() ? 0 : image_.rbegin()->first + 1);
    for (const auto &[address, value] : image_)
        bytes[address] = value;
    return bytes;
}

std::string PetrelMonitor::answers() const
{
    std::lock_guard lock(mutex_);
    return answers_;
}

bool PetrelMonitor::waitForRecords(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The count runs from construction, so a wait for records still to come needs an n above the
    // present count.
    return changed_.wait_for(lock, timeout, [&] { return records_.size() >= n; });
}

bool PetrelMonitor::waitForAnswers(std::size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return answers_.size() >= n; });
}

}  // namespace testtools
