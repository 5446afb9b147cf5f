#pragma once
// The TTY bar (32801): the serial link settings and connection, and two
// tabs: the terminal ("TTY", or "SimTTY" while the simulator is the target)
// and the SimIO pane, there only while the simulator is the target.

#include "platform/messages.h"
#include "plover51/board/tty_connection.h"
#include "plover51/board/tty_settings.h"

#include <QWidget>

#include <memory>

class QTabWidget;

namespace plover51 {

class CPLOVERApp;
class ZSimIOPane;
class ZTTYTerminal;

inline constexpr int TtyTabWindowId = 59648;

// The settings as the profile keeps them ("TTY Settings"), checked at load.
TtySettings LoadTtySettings();
void SaveTtySettings(const TtySettings &settings);

class ZTTYWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZTTYWindow(CPLOVERApp &app, QWidget *parent = nullptr);
    // Closes the link and writes the settings back.
    ~ZTTYWindow() override;

    bool Connect();
    void Disconnect();
    bool connected() const { return connection_->connected(); }
    // The tab names and the SimIO tab follow the target; nothing while the
    // bar is hidden.
    void UpdateTabs();
    // The connection text to the status bar, while the terminal is shown.
    void UpdateStatusText() { connection_->UpdateStatusText(); }
    // A port value from the simulated chip.
    void SetPortValue(int port, int value);

    bool simulated() const { return simulated_; }
    void setSimulated(bool on) { simulated_ = on; }
    TtySettings &settings() { return settings_; }
    ZTTYTerminal *terminal() const { return terminal_; }
    ZSimIOPane *simIoPane() const { return simIo_; }
    QTabWidget *tabs() const { return tabs_; }
    // 0 the terminal, 1 the SimIO pane.
    int shownTab() const { return shownTab_; }
    // The bar's window, which the board monitor library is bound to.
    platform::WindowHandle handle() const { return handle_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onTabChanged(int index);
    void postStatusText(const std::string &text) const;

    CPLOVERApp &app_;
    TtySettings settings_;
    QTabWidget *tabs_;
    ZTTYTerminal *terminal_;
    ZSimIOPane *simIo_;
    std::unique_ptr<TtyConnection> connection_;
    platform::WindowHandle handle_ = platform::NoWindow;
    bool simulated_ = false;
    int shownTab_ = 0;
};

}  // namespace plover51
