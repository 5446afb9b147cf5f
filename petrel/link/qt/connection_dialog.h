// The Connection dialog (131): the port ("COM1" to "COM4") and the bit
// rate of the board link, kept in the profile section ReaderPort. Every
// control's object name is its id.
#pragma once

#include "petrel/shell/qt/profile.h"

#include <QDialog>

class QComboBox;

namespace petrel {

class CConnectionDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRates[] = {300, 1200, 2400, 9600, 19200, 38400, 57600, 115200};
    static constexpr int kDefaultRate = 9600;

    explicit CConnectionDlg(Profile &profile, QWidget *parent = nullptr);

    // OK: the choice written back to Port and BpsRate.
    void accept() override;
    // 0-based; valid after OK.
    int Port() const { return port_; }
    int Rate() const { return rate_; }

protected:
    // The right button (or Shift+F10) shows the pop-up help of the control
    // under the point.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Profile &profile_;
    QComboBox *ports_;
    QComboBox *rates_;
    int port_ = 0;
    int rate_ = kDefaultRate;
};

}  // namespace petrel
