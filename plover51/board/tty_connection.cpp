/*
 * Opens, reopens and closes the one serial link and reports its state through the notices. Connect
 * reads the settings by reference, so later edits count at the next call, and it keeps what it
 * opened for comparison and for the status text.
 */
#include "plover51/board/tty_connection.h"

#include "interfaces/vantor/vantor.h"
#include "lunet/lunet.h"
#include "plover51/shell/private_messages.h"

namespace plover51 {

TtyConnection::TtyConnection(const TtySettings &settings, Notices notices)
    : settings_(settings), notices_(std::move(notices))
{
}

TtyConnection::~TtyConnection()
{
    if (connected_) {
        VantorRegisterLunetNotify(platform::NoWindow, 0, 0);
        lunetDisconnect();
    }
}

std::string DeviceOf(const TtySettings &settings, int port)
{
    // Ports count from 1, so port 2 reads devices[1]; a port out of range goes to DefaultDevice.
    if (port >= 1 && port <= PortCount && !settings.devices[port - 1].empty())
        return settings.devices[port - 1];
    return DefaultDevice(port);
}

bool TtyConnection::Connect()
{
    const std::string device = DeviceOf(settings_, settings_.port);
    const bool different =
        lunetGetPort() != settings_.port || lunetGetBaudRate() != settings_.divisor || device != device_;
    const bool wasConnected = connected_;
    if (connected_) {
        // An unchanged link stays open without a question; a changed one stays too unless askClose
        // is set and returns true.
        if (!different || !(notices_.askClose && notices_.askClose())) {
            UpdateStatusText();
            return connected_;
        }
        lunetDisconnect();
        connected_ = false;
    }
    lunetSetPort(settings_.port);
    lunetSetBaudRate(settings_.divisor);
    lunetSetPortPath(device.c_str());
    connected_ = lunetConnect() != 0;
    if (connected_) {
        device_ = device;
        port_ = settings_.port;
        divisor_ = settings_.divisor;
        VantorRegisterLunetNotify(terminal_, WM_MONITOR_CHARS, WM_TARGET_STOPPED);
        // A link reopened with other settings keeps the terminal's text; only a fresh connection
        // clears it.
        if (!wasConnected && notices_.clearTerminal)
            notices_.clearTerminal();
    } else {
        device_.clear();
    }
    UpdateStatusText();
    return connected_;
}

void TtyConnection::Disconnect()
{
    if (connected_) {
        lunetDisconnect();
        connected_ = false;
        device_.clear();
    }
    UpdateStatusText();
}

std::string TtyConnection::StatusText() const { return ConnectionText(connected_, port_, divisor_); }

void TtyConnection::UpdateStatusText() const
{
    if (notices_.statusText)
        notices_.statusText(StatusText());
}

void TypeCharacter(char ch, platform::WindowHandle frame)
{
    // In the posted message the cast keeps characters from 0x80 positive: 0xE9 goes out as 233,
    // not as a widened negative value.
    if (lunetConnectStatus() != 0)
        lunetSendChar(ch);
    else
        platform::postMessage(frame, WM_SIM_TTY_CHAR, static_cast<unsigned char>(ch));
}

}  // namespace plover51
