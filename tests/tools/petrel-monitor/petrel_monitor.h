#pragma once
// A board with the stand-alone IDE's monitor, on the far end of a
// pseudo-terminal, for serial tests.
//
// Downloads: every line from ':' to LF is an Intel HEX data record; a good
// one goes into the image and is answered ":0" CR LF, a damaged one ":1"
// CR LF (the link's failure reply). Told to be silent, it answers nothing;
// told to answer garbage, it answers every record with line noise and a
// failure reply.
// Monitor: it sends the records a test gives it (monitorFrame builds them)
// and keeps every other byte it gets, the ACK and NAK answers among them.

#include "pty_pair.h"
#include "pty_peer.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testtools {

// ":" LL AAAA TT DD... CC LF with upper-case digits; checksumError is added
// to the right checksum.
std::string monitorFrame(int type, std::uint16_t address, const std::vector<std::uint8_t> &data, int checksumError = 0);

class PetrelMonitor {
public:
    PetrelMonitor();
    ~PetrelMonitor();
    PetrelMonitor(const PetrelMonitor &) = delete;
    PetrelMonitor &operator=(const PetrelMonitor &) = delete;

    const std::string &path() const { return pty_.path(); }

    void setSilent(bool on);
    void setGarbage(bool on);
    // Closes the board's end: the line hangs up.
    void hangUp();
    bool send(std::string_view bytes) { return peer_.write(bytes); }

    // The download records as they came, line ends included.
    std::vector<std::string> records() const;
    std::size_t recordCount() const;
    // Bytes from address 0 to the highest written, holes 0.
    std::vector<std::uint8_t> image() const;
    // Bytes that were part of no record (ACK, NAK).
    std::string answers() const;

    bool waitForRecords(std::size_t n, std::chrono::milliseconds timeout) const;
    bool waitForAnswers(std::size_t n, std::chrono::milliseconds timeout) const;

private:
    void onBytes(const std::uint8_t *bytes, std::size_t n);
    void finishRecord();

    PtyPair pty_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool silent_ = false;
    bool garbage_ = false;
    bool inRecord_ = false;
    std::string line_;
    std::vector<std::string> records_;
    std::map<std::uint32_t, std::uint8_t> image_;
    std::string answers_;
    PtyPeer peer_;  // last: it calls onBytes until it stops
};

}  // namespace testtools
