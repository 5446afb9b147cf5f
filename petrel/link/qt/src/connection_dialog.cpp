/*
 * Lets the user choose the port, its device and the bit rate, starting from the values in the
 * profile. devices_ is a working copy for all the ports: ShowPort moves text between it and the
 * one device box, and accept writes it back. Cancel leaves the profile as it was.
 */
#include "petrel/link/qt/connection_dialog.h"

#include "platform/qt/program_help.h"
#include "platform/prompter.h"
#include "platform/qt/serial_device_box.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <iterator>

namespace petrel {

namespace {

constexpr const char *kSection = "ReaderPort";

// Ports count from 0 and keys from 1, so port 0 is kept under Device1.
std::string deviceKey(int port) { return "Device" + std::to_string(port + 1); }

// Hands the control back so that it can be named inside the constructor's initializer list.
template <typename Control> Control *withId(Control *control, int id)
{
    control->setObjectName(QString::number(id));
    return control;
}

}  // namespace

CConnectionDlg::CConnectionDlg(Profile &profile, QWidget *parent)
    : QDialog(parent),
      profile_(profile),
      ports_(withId(new QComboBox(this), 1085)),
      device_(platform::makeSerialDeviceBox(this)),
      rates_(withId(new QComboBox(this), 1003))
{
    device_->setObjectName(QStringLiteral("device"));
    setObjectName(QStringLiteral("131"));
    setWindowTitle(QStringLiteral("Connection"));
    for (int n = 1; n <= kPorts; ++n)
        ports_->addItem(QStringLiteral("COM%1").arg(n));
    // The boxes are filled in the order of kRates, so a box index is also an index into that
    // array.
    for (int rate : kRates)
        rates_->addItem(QString::number(rate));

    port_ = profile.GetInt(kSection, "Port", 0);
    rate_ = profile.GetInt(kSection, "BpsRate", kDefaultRate);
    for (int port = 0; port < kPorts; ++port) {
        // A stored value of blanks alone counts as none and gives the default device.
        const std::string stored = profile.GetString(kSection, deviceKey(port).c_str()).trimmed().toStdString();
        devices_[static_cast<std::size_t>(port)] = stored.empty() ? DefaultDevice(port) : stored;
    }
    // The stored port may be out of range; 7, for example, shows COM1.
    shownPort_ = port_ >= 0 && port_ < kPorts ? port_ : 0;
    // The index is set before ShowPort is connected. Otherwise the change would store the still
    // unprepared device box's text over the port's device.
    ports_->setCurrentIndex(shownPort_);
    platform::showSerialDevice(*device_, QString::fromStdString(devices_[static_cast<std::size_t>(shownPort_)]));
    // Each port keeps the device chosen for it.
    connect(ports_, &QComboBox::currentIndexChanged, this, &CConnectionDlg::ShowPort);
    // A stored rate that is not in the list, such as 4800, selects kDefaultRate, at index 3.
    const int *rate = std::find(std::begin(kRates), std::end(kRates), rate_);
    if (rate == std::end(kRates))
        rate = std::find(std::begin(kRates), std::end(kRates), kDefaultRate);
    rates_->setCurrentIndex(static_cast<int>(rate - std::begin(kRates)));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Communications &Port"), ports_);
    form->addRow(QStringLiteral("&Device"), device_);
    form->addRow(QStringLiteral("Communication &Rate"), rates_);
    ports_->setMinimumContentsLength(10);
    rates_->setMinimumContentsLength(10);

    auto *ok = withId(new QPushButton(QStringLiteral("OK"), this), 1084);
    ok->setDefault(true);
    auto *cancel = withId(new QPushButton(QStringLiteral("Cancel"), this), 1086);
    auto *help = withId(new QPushButton(QStringLiteral("&Help"), this), 1083);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        // Without a current help object the button does nothing.
        if (platform::ProgramHelp *programHelp = platform::ProgramHelp::current())
            programHelp->showTopicOf(this);
    });
    ports_->setWhatsThis(QStringLiteral("The serial port of the board. Each of COM1 to COM4 keeps the device "
                                        "given for it below."));
    device_->setWhatsThis(QStringLiteral("The serial device of the port: one of the devices present, or any "
                                         "other path typed in, such as a pseudo-terminal."));
    rates_->setWhatsThis(QStringLiteral("The bit rate of the board's monitor, in bits per second."));
    ok->setWhatsThis(QStringLiteral("Keeps the port, its device and the rate, and opens the link."));
    cancel->setWhatsThis(QStringLiteral("Closes the dialog; the link stays closed."));
    help->setWhatsThis(QStringLiteral("Opens the page of this dialog in the manual."));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();

    auto *all = new QHBoxLayout(this);
    all->addLayout(form, 1);
    all->addSpacing(8);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void CConnectionDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // The click may land on an inner part of a control, such as a combo box's edit field, so the
    // search climbs to the nearest parent with a help text. It stops at the dialog itself.
    QWidget *control = childAt(event->pos());
    while (control != nullptr && control != this && control->whatsThis().isEmpty())
        control = control->parentWidget();
    if (control != nullptr && !control->whatsThis().isEmpty())
        QWhatsThis::showText(event->globalPos(), control->whatsThis(), this);
}

std::string CConnectionDlg::DefaultDevice(int port) { return "/dev/ttyS" + std::to_string(port); }

void CConnectionDlg::ShowPort(int port)
{
    // The typed text is saved before shownPort_ changes, or it would land under the newly chosen
    // port.
    devices_[static_cast<std::size_t>(shownPort_)] = device_->currentText().trimmed().toStdString();
    // A combo box reports -1 when nothing is selected; that counts as the first port.
    shownPort_ = port >= 0 && port < kPorts ? port : 0;
    platform::showSerialDevice(*device_, QString::fromStdString(devices_[static_cast<std::size_t>(shownPort_)]));
}

void CConnectionDlg::accept()
{
    // Showing the same port again stores what was typed for it, since otherwise only a change of
    // port does so.
    ShowPort(shownPort_);
    port_ = ports_->currentIndex();
    if (port_ < 0 || port_ >= kPorts)
        port_ = 0;
    const int rate = rates_->currentIndex();
    rate_ = rate >= 0 ? kRates[rate] : kDefaultRate;
    profile_.WriteInt(kSection, "Port", port_);
    profile_.WriteInt(kSection, "BpsRate", rate_);
    // A port left on its default device keeps no key.
    for (int port = 0; port < kPorts; ++port) {
        std::string &device = devices_[static_cast<std::size_t>(port)];
        // An emptied box falls back to the default here, so Device() has a path to give after OK.
        if (device.empty())
            device = DefaultDevice(port);
        profile_.WriteString(kSection, deviceKey(port).c_str(),
                             device == DefaultDevice(port) ? QString() : QString::fromStdString(device));
    }
    // This comes last because it ends the caller's exec, after which Port, Rate and Device are
    // read.
    QDialog::accept();
}

}  // namespace petrel
