#pragma once
// The TTY Settings dialog (109): port and its device (one of the serial
// devices present, or a typed path; each port keeps its own), rate, the pacing of
// ASCII downloads, and the terminal's font and colours. The font and the
// colours take effect at once; the rest only with OK, which connects again
// when the link is closed or its port, device or rate changed.

#include "plover51/board/tty_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace plover51 {

class ZTTYWindow;

inline constexpr int TtySettingsDialogId = 109;

class CTTYSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTTYSettingsDlg(ZTTYWindow &bar, QWidget *parent = nullptr);

    void accept() override;

private:
    void onAckClicked(bool on);
    void onPortChanged(int index);
    void onFont();
    void onBackground();

    ZTTYWindow &bar_;
    std::array<std::string, PortCount> devices_;
    int shownPort_ = 0;
    QComboBox *port_;
    QComboBox *device_;
    QComboBox *baud_;
    QSpinBox *charDelay_;
    QSpinBox *lineDelay_;
    QCheckBox *ack_;
    QComboBox *ackChar_;
};

}  // namespace plover51
