#pragma once
// The TTY bar's serial link: connecting and disconnecting through the
// serial link library with the bar's settings, registering the terminal
// with the board monitor library, and the connection text for the status
// bar. No windows: what it must ask or show goes through its notices.

#include "platform/messages.h"
#include "plover51/board/tty_settings.h"

#include <functional>
#include <string>

namespace plover51 {

class TtyConnection {
public:
    struct Notices {
        // "Close current connection ?": true to close it.
        std::function<bool()> askClose;
        std::function<void()> clearTerminal;
        // The connection text changed (or is to be shown again).
        std::function<void(const std::string &text)> statusText;
    };

    TtyConnection(const TtySettings &settings, Notices notices);
    // Closes a link it opened.
    ~TtyConnection();
    TtyConnection(const TtyConnection &) = delete;
    TtyConnection &operator=(const TtyConnection &) = delete;

    // The window that drains received characters (1312) and passes the
    // board's stop report on (1313).
    void setTerminal(platform::WindowHandle terminal) { terminal_ = terminal; }

    // Opens the link with the settings; while it is open on another port,
    // rate or device, asks first. The connected flag.
    bool Connect();
    void Disconnect();
    bool connected() const { return connected_; }
    void UpdateStatusText() const;
    std::string StatusText() const;

private:
    const TtySettings &settings_;
    Notices notices_;
    platform::WindowHandle terminal_ = platform::NoWindow;
    // The open link's device, port and rate, which the settings may have
    // left while it stayed open.
    std::string device_;
    int port_ = 0;
    int divisor_ = 0;
    bool connected_ = false;
};

// The device a port opens: its setting, else the default.
std::string DeviceOf(const TtySettings &settings, int port);

// A character typed in the terminal: to the board while a link is open,
// else to the frame (1415) for the simulator.
void TypeCharacter(char ch, platform::WindowHandle frame);

}  // namespace plover51
