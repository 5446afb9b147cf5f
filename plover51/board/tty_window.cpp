/*
 * Loads the link settings, owns the connection and places the terminal and the SimIO pane in tabs.
 * The constructor builds the tabs, then the connection with callbacks into this window, and last
 * registers a message handle that it passes to the monitor library. Connect and disconnect
 * messages arrive through that handle and end in the same methods that direct callers use.
 * UpdateTabs derives the tabs from the current target, while shownTab_ follows the tab widget's
 * signal and decides whether connection text is posted to the frame.
 */
#include "plover51/board/tty_window.h"

#include "interfaces/vantor/vantor.h"
#include "platform/qt/message_router.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/board/port_pins_wnd.h"
#include "plover51/board/tty_terminal.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plover51 {

namespace {

const QString Section = QString::fromLatin1(TtySettingsSection);

QString deviceKey(int port) { return QStringLiteral("COM%1 Device").arg(port); }

}  // namespace

TtySettings LoadTtySettings()
{
    TtySettings s;
    s.port = AcceptedPort(GetProfileInt(Section, QStringLiteral("Com Port"), DefaultPort));
    s.divisor = AcceptedDivisor(GetProfileInt(Section, QStringLiteral("Baud Rate"), DefaultDivisor));
    s.charDelay = ClampDelay(GetProfileInt(Section, QStringLiteral("Char Delay"), DefaultCharDelay));
    s.lineDelay = ClampDelay(GetProfileInt(Section, QStringLiteral("Line Delay"), DefaultLineDelay));
    // This value is not clamped because its readers accept the whole range: 200 reads as off and
    // offers character 72, which is 200 modulo 128.
    s.lineAck = GetProfileInt(Section, QStringLiteral("Line Acknowledge"), DefaultLineAck);
    for (int port = 1; port <= PortCount; ++port)
        s.devices[port - 1] = GetProfileString(Section, deviceKey(port), {});
    return s;
}

void SaveTtySettings(const TtySettings &s)
{
    WriteProfileInt(Section, QStringLiteral("Com Port"), s.port);
    WriteProfileInt(Section, QStringLiteral("Baud Rate"), s.divisor);
    WriteProfileInt(Section, QStringLiteral("Char Delay"), s.charDelay);
    WriteProfileInt(Section, QStringLiteral("Line Delay"), s.lineDelay);
    WriteProfileInt(Section, QStringLiteral("Line Acknowledge"), s.lineAck);
    for (int port = 1; port <= PortCount; ++port)
        WriteProfileString(Section, deviceKey(port), s.devices[port - 1]);
}

ZTTYWindow::ZTTYWindow(CPLOVERApp &app, QWidget *parent)
    : QWidget(parent),
      app_(app),
      settings_(LoadTtySettings()),
      tabs_(new QTabWidget(this)),
      terminal_(new ZTTYTerminal),
      simIo_(new ZSimIOPane)
{
    tabs_->setObjectName(QString::number(TtyTabWindowId));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->addTab(terminal_, QStringLiteral("TTY"));
    tabs_->addTab(simIo_, QStringLiteral("SimIO"));
    tabs_->setCurrentIndex(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tabs_);
    // Connected after the tabs are added, since adding the first one emits currentChanged. The
    // handler would then call UpdateStatusText while connection_ is still null.
    connect(tabs_, &QTabWidget::currentChanged, this, &ZTTYWindow::onTabChanged);

    TtyConnection::Notices notices;
    notices.askClose = [] {
        return FormatMessageBox(MB_OKCANCEL | MB_ICONQUESTION, "Close current connection ?") == platform::Answer::Ok;
    };
    notices.clearTerminal = [this] { terminal_->Clear(); };
    notices.statusText = [this](const std::string &text) { postStatusText(text); };
    connection_ = std::make_unique<TtyConnection>(settings_, std::move(notices));
    connection_->setTerminal(terminal_->handle());

    // Without a Qt router handle_ stays NoWindow, which the destructor checks before it
    // unregisters. The handler returns 1 for the two messages it takes and 0 for others.
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) -> std::intptr_t {
            if (m.id == WM_TTY_CONNECT)
                Connect();
            else if (m.id == WM_TTY_DISCONNECT)
                Disconnect();
            else
                return 0;
            return 1;
        });
    // Comes after the registration, which is what gives handle_ its value.
    VantorBegin(handle_);
    VantorShow(0);
}

ZTTYWindow::~ZTTYWindow()
{
    // The connection goes first, while the terminal and the tabs its callbacks use still exist.
    connection_.reset();
    SaveTtySettings(settings_);
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
}

bool ZTTYWindow::Connect() { return connection_->Connect(); }

void ZTTYWindow::Disconnect() { connection_->Disconnect(); }

// While the SimIO tab is shown the text is dropped, not queued; onTabChanged asks for it again
// when the terminal returns.
void ZTTYWindow::postStatusText(const std::string &text) const
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (shownTab_ != 0 || frame == nullptr)
        return;
    // A posted message is delivered later, so the text travels in a shared payload and not as a
    // reference to the caller's string.
    platform::postMessage(frame->handle(), WM_SET_TARGET_PANE, 0, 0, std::make_shared<platform::TextPayload>(text));
}

void ZTTYWindow::onTabChanged(int index)
{
    // An index of -1, which Qt sends when no tab is left, counts as the terminal.
    shownTab_ = index < 0 ? 0 : index;
    // The link may have changed while the SimIO pane was on view.
    if (shownTab_ == 0)
        UpdateStatusText();
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        platform::postMessage(frame->handle(), WM_UPDATE_TTY_TABS);
}

// A hidden bar leaves simulated_ and the tabs as they were; showEvent calls this again to catch up
// with a target changed meanwhile.
void ZTTYWindow::UpdateTabs()
{
    if (!isVisible())
        return;
    simulated_ = app_.settings().target == 0;
    if (tabs_->currentIndex() < 0)
        shownTab_ = 0;
    // The terminal is selected before the SimIO tab is removed below. The selection runs
    // onTabChanged, which sets shownTab_ to 0 and refreshes the status text.
    if (!simulated_ && shownTab_ == 1)
        tabs_->setCurrentIndex(0);
    if (simulated_) {
        tabs_->setTabText(0, QStringLiteral("SimTTY"));
        if (tabs_->count() == 1)
            tabs_->addTab(simIo_, QStringLiteral("SimIO"));
    } else {
        tabs_->setTabText(0, QStringLiteral("TTY"));
        // removeTab takes the page out without deleting it, so simIo_ stays usable and can be
        // added again for the simulator.
        if (tabs_->count() > 1)
            tabs_->removeTab(1);
    }
    if (QWidget *shown = tabs_->currentWidget())
        shown->update();
}

// The value is passed on even when the pane is out of sight; the last argument tells the pins
// window whether it is on view.
void ZTTYWindow::SetPortValue(int port, int value)
{
    simIo_->pinsWindow()->SetPortValue(port, value, tabs_->currentWidget() == simIo_ && simIo_->isVisible());
}

void ZTTYWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateTabs();
}

void ZTTYWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UpdateTabs();
}

}  // namespace plover51
