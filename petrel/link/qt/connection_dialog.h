// The Connection dialog (131): the port ("COM1" to "COM4"), the device each
// port stands for (one of the serial devices present, or a typed path) and
// the bit rate of the board link, kept in the profile section ReaderPort
// (Port, Device1 to Device4, BpsRate). Every control's object name is its
// id; the device box's is "device".
#pragma once

#include "petrel/shell/qt/profile.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;

namespace petrel {

class CConnectionDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRates[] = {300, 1200, 2400, 9600, 19200, 38400, 57600, 115200};
    static constexpr int kDefaultRate = 9600;

    explicit CConnectionDlg(Profile &profile, QWidget *parent = nullptr);

    // OK: the choice written back to Port, the devices and BpsRate.
    void accept() override;
    // 0-based; valid after OK.
    int Port() const { return port_; }
    int Rate() const { return rate_; }
    // The chosen port's device; valid after OK.
    std::string Device() const { return devices_[static_cast<std::size_t>(port_)]; }

    static constexpr int kPorts = 4;
    // The device of a port (0-based) when none was chosen: /dev/ttyS<n>.
    static std::string DefaultDevice(int port);

protected:
    // The right button (or Shift+F10) shows the pop-up help of the control
    // under the point.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ShowPort(int port);

    Profile &profile_;
    QComboBox *ports_;
    QComboBox *device_;
    QComboBox *rates_;
    std::array<std::string, kPorts> devices_;
    int shownPort_ = 0;
    int port_ = 0;
    int rate_ = kDefaultRate;
};

}  // namespace petrel
