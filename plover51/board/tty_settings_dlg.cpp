/*
 * Fills the controls from the bar's live TtySettings and writes them back in accept(), so a
 * cancelled dialog leaves the settings as they were. Device names are edited in a private copy,
 * devices_, with shownPort_ naming the entry the device box shows at the moment. A change of port,
 * or OK, first stores the box's text under that entry. Font and background bypass this path: their
 * handlers call the terminal directly.
 */
#include "plover51/board/tty_settings_dlg.h"

#include "plover51/board/tty_terminal.h"
#include "plover51/board/tty_window.h"
#include "platform/qt/serial_device_box.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace plover51 {

namespace {

template <class W> W *named(W *widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QSpinBox *delayBox(int id, int value)
{
    auto *box = named(new QSpinBox, id);
    box->setRange(0, MaxDelay);
    box->setValue(value);
    box->setSuffix(QString());
    return box;
}

}  // namespace

// devices_ starts as a copy of the stored devices, so texts typed for several ports can be held
// until OK without touching the bar's settings.
CTTYSettingsDlg::CTTYSettingsDlg(ZTTYWindow &bar, QWidget *parent)
    : QDialog(parent), bar_(bar), devices_(bar.settings().devices)
{
    setObjectName(QString::number(TtySettingsDialogId));
    setWindowTitle(QStringLiteral("TTY Settings"));
    const TtySettings &s = bar.settings();

    auto *available = named(new QCheckBox(QStringLiteral("Show available ports only")), 1002);
    available->setEnabled(false);
    port_ = named(new QComboBox, 1003);
    for (int i = 1; i <= PortCount; ++i)
        port_->addItem(QStringLiteral("COM %1").arg(i));
    device_ = platform::makeSerialDeviceBox();
    device_->setObjectName(QStringLiteral("device"));
    auto *portBox = new QGroupBox(QStringLiteral("Port"));
    auto *portForm = new QFormLayout(portBox);
    portForm->addRow(available);
    portForm->addRow(QStringLiteral("Port :"), port_);
    portForm->addRow(QStringLiteral("Device :"), device_);

    baud_ = named(new QComboBox, 1004);
    for (int i = 0; i < BaudChoices; ++i)
        baud_->addItem(QString::fromLatin1(BaudText(i).data(), static_cast<qsizetype>(BaudText(i).size())));
    baud_->setCurrentIndex(BaudIndexForDivisor(s.divisor));
    auto *baudBox = new QGroupBox(QStringLiteral("Baud rate"));
    (new QVBoxLayout(baudBox))->addWidget(baud_);

    charDelay_ = delayBox(1005, s.charDelay);
    lineDelay_ = delayBox(1007, s.lineDelay);
    ack_ = named(new QCheckBox(QStringLiteral("Line ACK char:")), 1111);
    ackChar_ = named(new QComboBox, 1112);
    // Items are added in character order, so a row number is the character itself; the index set
    // below and the one read in accept() rely on this.
    for (int c = 0; c < 128; ++c)
        ackChar_->addItem(QString::fromStdString(AckCharText(c)));
    ackChar_->setCurrentIndex(LineAckCharacter(s.lineAck));
    ack_->setChecked(LineAckOn(s.lineAck));
    ackChar_->setEnabled(ack_->isChecked());
    auto *asciiBox = new QGroupBox(QStringLiteral("ASCII Downloads"));
    auto *asciiForm = new QFormLayout(asciiBox);
    asciiForm->addRow(QStringLiteral("Char delay (ms) :"), charDelay_);
    asciiForm->addRow(QStringLiteral("Line delay (ms) :"), lineDelay_);
    asciiForm->addRow(ack_, ackChar_);

    auto *font = named(new QPushButton(QStringLiteral("&Font...")), 1105);
    auto *background = named(new QPushButton(QStringLiteral("&Background Color...")), 1106);
    auto *ok = named(new QPushButton(QStringLiteral("OK")), 1);
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel")), 2);
    ok->setDefault(true);
    auto *side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(font);
    side->addWidget(background);
    side->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(portBox);
    left->addWidget(baudBox);
    left->addWidget(asciiBox);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(side);

    // The port is selected and its device shown before onPortChanged is connected. Otherwise the
    // selection would run the handler, which would store the still unfilled device box as a port's
    // device.
    shownPort_ = s.port - 1;
    port_->setCurrentIndex(shownPort_);
    platform::showSerialDevice(*device_, QString::fromStdString(DeviceOf(s, s.port)));
    connect(port_, &QComboBox::currentIndexChanged, this, &CTTYSettingsDlg::onPortChanged);
    // The clicked signal comes from the user's clicks and not from setChecked, so the constructor
    // sets the combo's enabled state itself.
    connect(ack_, &QCheckBox::clicked, this, &CTTYSettingsDlg::onAckClicked);
    connect(font, &QPushButton::clicked, this, &CTTYSettingsDlg::onFont);
    connect(background, &QPushButton::clicked, this, &CTTYSettingsDlg::onBackground);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// When the signal arrives the combo already has the new index, while the box still holds the old
// port's text. shownPort_ therefore says where that text belongs and may move only after it is
// stored. Going from COM 2 to COM 3 writes devices_[1], then shows the device for port 3.
void CTTYSettingsDlg::onPortChanged(int index)
{
    // Each port keeps the device typed for it.
    devices_[shownPort_] = device_->currentText().trimmed().toStdString();
    shownPort_ = index < 0 ? 0 : index;
    // A temporary settings object lets DeviceOf work on the unsaved device list instead of the
    // bar's stored one.
    TtySettings shown;
    shown.devices = devices_;
    platform::showSerialDevice(*device_, QString::fromStdString(DeviceOf(shown, shownPort_ + 1)));
}

void CTTYSettingsDlg::onAckClicked(bool on) { ackChar_->setEnabled(on); }

// Compares the link before and after, so the old port, divisor and device are taken before
// anything is overwritten. The settings are saved ahead of Connect(), which means they are kept
// whatever the connection attempt returns.
void CTTYSettingsDlg::accept()
{
    TtySettings &s = bar_.settings();
    const int oldPort = s.port;
    const int oldDivisor = s.divisor;
    // The device on view has not passed through onPortChanged yet, so its text is collected here.
    devices_[shownPort_] = device_->currentText().trimmed().toStdString();
    const std::string oldDevice = DeviceOf(s, oldPort);
    s.port = port_->currentIndex() + 1;
    // A device equal to the port's default is stored as empty: "/dev/ttyS1" for port 2 becomes an
    // empty string, while the same path typed for port 1 is stored in full.
    for (int i = 0; i < PortCount; ++i)
        s.devices[i] = devices_[i] == DefaultDevice(i + 1) ? std::string() : devices_[i];
    s.lineAck = LineAckValue(ack_->isChecked(), ackChar_->currentIndex());
    s.divisor = DivisorForBaudIndex(baud_->currentIndex());
    s.charDelay = ClampDelay(charDelay_->value());
    s.lineDelay = ClampDelay(lineDelay_->value());
    SaveTtySettings(s);
    // A change of delays or line acknowledge alone does not reopen a link that is up.
    if (!bar_.connected() || s.divisor != oldDivisor || s.port != oldPort || DeviceOf(s, s.port) != oldDevice)
        bar_.Connect();
    QDialog::accept();
}

void CTTYSettingsDlg::onFont()
{
    ZTTYTerminal *terminal = bar_.terminal();
    bool ok = false;
    const QFont font =
        QFontDialog::getFont(&ok, terminal->terminalFont(), this, QStringLiteral("Font"), QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    // The font dialog has no colour of its own: the text colour is asked next.
    const QColor colour = QColorDialog::getColor(terminal->textColour(), this, QStringLiteral("Font Color"));
    // Cancelling the colour dialog still applies the chosen font, with the text colour left as it
    // was.
    terminal->SetFontAndColour(font, colour.isValid() ? colour : terminal->textColour());
}

void CTTYSettingsDlg::onBackground()
{
    ZTTYTerminal *terminal = bar_.terminal();
    const QColor colour =
        QColorDialog::getColor(terminal->backgroundColour(), this, QStringLiteral("Background Color"));
    // An invalid colour means the dialog was cancelled.
    if (colour.isValid())
        terminal->SetBackgroundColour(colour);
}

}  // namespace plover51
