#pragma once
// A board monitor on the far end of a pseudo-terminal, for serial tests.
//
// As a running monitor it echoes what it gets, answers configured commands,
// takes hex downloads ("D" CR, then one record per start byte '=' or ':')
// answering '.' per record and rebuilding the image, and notes rate
// commands ("B<code>" CR). As a bare board (expectBootstrap) it answers the
// bootstrap steps: the handshake character for a 0x00, '#' after the script,
// '>' after the loader, a "skiff" prompt per CR, a download, and the
// monitor's banner (with "16" in it) for 'G' 0xC0 0x00. It can be told to
// misbehave: drop an acknowledge, skip the echo, answer late, fall silent.

#include "pty_pair.h"
#include "pty_peer.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testtools {

class FakeMonitor {
public:
    struct Record {
        std::uint8_t start = 0;           // '=' or ':'
        std::vector<std::uint8_t> bytes;  // count, address, type, data, checksum
    };

    struct Bootstrap {
        char handshake = 'H';
        std::string script;
        std::string skiff;
        int zerosBeforeHandshake = 1;  // the handshake answers this 0x00
        std::string banner = "\r\nMonitor V1.6\r\n";
    };
    // The bootstrap step at which a bare board falls silent.
    enum class Step { None, Handshake, Script, Skiff, SkiffPrompt, MonitorDownload, MonitorStart };

    // Sees every block before the monitor does; true when it has dealt with
    // it. Runs on the monitor's thread.
    using Interceptor = std::function<bool(FakeMonitor &, const std::uint8_t *, std::size_t)>;

    FakeMonitor();
    ~FakeMonitor();
    FakeMonitor(const FakeMonitor &) = delete;
    FakeMonitor &operator=(const FakeMonitor &) = delete;

    // The device to open.
    const std::string &path() const { return pty_.path(); }
    PtyPair &pty() { return pty_; }
    // Stops the monitor and closes its end: the line hangs up.
    void hangUp();

    // --- behaviour ---
    void setEcho(bool on);
    void setSilent(bool on);
    void setReplyDelay(std::chrono::milliseconds delay);
    // Sends reply each time the bytes received end with trigger.
    void respond(std::string trigger, std::string reply);
    void intercept(Interceptor interceptor);
    // Unsolicited output.
    bool send(std::string_view bytes);

    // --- downloads ---
    // Takes records from now on without a "D" command.
    void enterDownload();
    // No '.' for the n-th record (from 1) of every download.
    void dropAck(std::size_t n);
    std::vector<Record> records() const;
    std::size_t downloadsCompleted() const;
    // The image from address 0 to the highest byte written, holes 0.
    std::vector<std::uint8_t> image() const;

    // --- bootstrap ---
    void expectBootstrap(Bootstrap bootstrap);
    void failAt(Step step);
    // Rate commands received, such as "B2".
    std::vector<std::string> rateCommands() const;

    // --- inspection ---
    std::string received() const;
    // Waits until the bytes received contain needle.
    bool waitForReceived(std::string_view needle, std::chrono::milliseconds timeout) const;
    void clearReceived();

private:
    enum class Mode { Monitor, Download, Bare, Script, Skiff, Loader };

    void onBytes(const std::uint8_t *bytes, std::size_t n);
    void onByte(std::uint8_t b);
    void onRecordByte(std::uint8_t b);
    void finishRecord();
    void onMonitorByte(std::uint8_t b);
    void onLoaderByte(std::uint8_t b);
    void reply(std::string_view bytes);
    void startDownload(Mode returnTo);

    PtyPair pty_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::mutex writeMutex_;

    bool echo_ = true;
    bool silent_ = false;
    std::chrono::milliseconds delay_{0};
    std::vector<std::pair<std::string, std::string>> responses_;
    std::string heard_;  // what the running monitor has taken, for its triggers
    Interceptor interceptor_;
    std::string received_;
    std::string *outbox_ = nullptr;  // answers collected while handling a block

    Mode mode_ = Mode::Monitor;
    Mode afterDownload_ = Mode::Monitor;
    std::vector<std::uint8_t> pending_;  // the record being received
    std::size_t recordInDownload_ = 0;
    std::set<std::size_t> dropped_;
    std::vector<Record> records_;
    std::size_t downloadsCompleted_ = 0;
    std::uint32_t base_ = 0;
    std::map<std::uint32_t, std::uint8_t> image_;

    Bootstrap bootstrap_;
    Step failAt_ = Step::None;
    int zeros_ = 0;
    std::string collected_;  // script or loader so far, or the current line
    std::vector<std::string> rateCommands_;

    std::unique_ptr<PtyPeer> peer_;  // last: stops before the state goes
};

}  // namespace testtools
