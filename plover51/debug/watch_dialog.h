#pragma once
// The Watch dialog: name, address, memory space and width of a watch,
// checked together before it closes with OK.

#include "plover51/debug/watch_address.h"

#include <QDialog>

#include <array>
#include <string>

class QLineEdit;
class QRadioButton;

namespace plover51 {

class CWatchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWatchDlg(QWidget *parent = nullptr);

    // In before exec, out after OK.
    std::string name;
    std::string addressText;
    int address = 0;
    // -1 none.
    int bitNumber = -1;
    // 0 code, 1 external data, 2 internal data, 3 SFR.
    int space = 0;
    bool twoBytes = false;

    // The text the dialog shows for a watch, which it reads back as the
    // same place.
    static std::string AddressTextOf(int address, int bitNumber);

    void accept() override;

protected:
    // The fields show the values given.
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *nameEdit_;
    QLineEdit *addressEdit_;
    std::array<QRadioButton *, 4> spaces_{};
    std::array<QRadioButton *, 3> widths_{};
};

}  // namespace plover51
