// The TTY bar, its terminal and SimIO pane, the TTY Settings dialog and the
// Download in Progress dialog in the main IDE started for real, offscreen,
// against the test board on a pseudo-terminal and the simulated chip.

#include "plover51/shell/ide_fixture.h"

#include "board_programs.h"
#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/private_messages.h"
#include "plover51/board/port_pins_wnd.h"
#include "plover51/board/tty_parts.h"
#include "plover51/board/tty_terminal.h"
#include "plover51/board/tty_window.h"
#include "platform/serial_devices.h"
#include "target_fixture.h"
#include "test_board.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <thread>

using namespace plover51;
using namespace plover51::test;
using namespace std::chrono_literals;

namespace {

// Drives the TTY bar through a running IDE, with keys, mouse clicks, dialogs and posted messages,
// and checks what reaches the board, the simulated chip or the frame. A test first calls
// startOnBoard() or startOnSimulator(), which start the application and with it the TtyParts that
// the accessors look through. Posted messages take effect only once events are processed, so tests
// call pump(), or eventually() when they wait for the board. record() swaps a frame handler for a
// list, which cuts that message off from its usual effect for the rest of the test.
class TtyGuiTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // Only stored here: the parts need the application, so they are made when start() runs
        // this, not during SetUp.
        configure = [this](IdeHooks &) { parts = std::make_unique<TtyParts>(*app); };
    }
    void TearDown() override
    {
        IdeTest::TearDown();
        parts.reset();
        // This registration is made through a free function and belongs to no object of the
        // fixture, so zeros are passed here to leave no handle of this test's frame behind for the
        // next one.
        VantorRegisterLunetNotify(0, 0, 0);
    }

    bool started()
    {
        if (!start())
            return false;
        // What the start has queued must run before a test looks at the panes or the connection.
        pump();
        return true;
    }

    // Starts with a board as the target, port 2 leading to the test board.
    void startOnBoard()
    {
        keepSettings();
        // The profile must be written before started(), because the application takes its target
        // and the device path from it while starting.
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Target"), 1);
        WriteProfileString(QStringLiteral("TTY Settings"), QStringLiteral("COM2 Device"), board.path());
        ASSERT_TRUE(started());
    }

    void startOnSimulator()
    {
        ASSERT_TRUE(started());
        // The pane has to be visible for the tests that grab its image, click on its pins or
        // expect a port value to be drawn at once.
        bar()->parentWidget()->show();
        pump();
    }

    static void pump()
    {
        // A handler may post further events that one pass leaves in the queue, so three passes
        // carry a short chain to its end. Nothing here waits for time to pass; a reply from the
        // board needs eventually().
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Polls the condition while handling events, for at most kPatience. The condition is tested
    // before the clock, so one that already holds returns at once, and the last round of events
    // still gets its check before the wait is given up.
    static bool eventually(const std::function<bool()> &condition)
    {
        const auto end = std::chrono::steady_clock::now() + debugtest::kPatience;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    ZTTYWindow *bar() { return parts->ttyBar(); }
    ZTTYTerminal *terminal() { return bar()->terminal(); }
    ZPortPinsWnd *pins() { return bar()->simIoPane()->pinsWindow(); }
    // Assembles the source into the scratch folder and gives the path of its hex file. A test that
    // needs two programs must pass different names, or the second would take the place of the
    // first.
    std::string hexFile(const std::string &source, const std::string &name = "program")
    {
        return folder.assemble(name, source) + ".hex";
    }
    // Records what the frame is sent with this message, in place of its
    // handling.
    std::vector<platform::Message> &record(unsigned id)
    {
        // The handler and the caller both keep a reference to this list. A std::map leaves its
        // elements in place when others are added, so recording a second message does not disturb
        // the first.
        auto &list = recorded[id];
        frame().dispatcher().setHandler(id, [&list](const platform::Message &m) {
            list.push_back(m);
            return std::intptr_t(0);
        });
        return list;
    }

    // Declared before the parts, so the board's end of the line is destroyed after them.
    testtools::TestBoard board;
    debugtest::ScratchFolder folder;
    std::unique_ptr<TtyParts> parts;
    std::map<unsigned, std::vector<platform::Message>> recorded;
};

TEST_F(TtyGuiTest, ABoardStartConnectsAndTypedKeysReachTheBoard)
{
    startOnBoard();
    // No rate was stored, so the default divisor 12 holds: 115200 / 12 = 9600.
    EXPECT_EQ(frame().pane(TargetPaneId)->text(), QStringLiteral("COM2  9600"));
    EXPECT_TRUE(bar()->connected());
    ASSERT_EQ(VantorDownload(hexFile(kEchoProgram).c_str()), 1);
    ASSERT_EQ(VantorRun(0), 1);

    QTest::keyClicks(terminal(), QStringLiteral("HAL"));
    // Ctrl+I sends 9, which the program echoes as a line feed.
    QTest::keyClick(terminal(), Qt::Key_I, Qt::ControlModifier);
    // The line feed is the last character echoed, so a second line means that the three letters
    // before it have come back too: H, A, L as I, B, M.
    ASSERT_TRUE(eventually([&] { return terminal()->lines() >= 2; })) << terminal()->text().toStdString();
    EXPECT_EQ(terminal()->text(0).trimmed(), QStringLiteral("IBM"));
}

TEST_F(TtyGuiTest, ADownloadThroughTheDialogEndsAsTheDownloadedFile)
{
    startOnBoard();
    const std::string hex = hexFile(countingProgram(2048));
    int progressShown = 0;
    QTimer watch;
    // download() returns only at the end, but its dialog handles events meanwhile, so this timer
    // can sample the status bar. Keeping the maximum shows both that a progress bar appeared and
    // that there were never two in a sample.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        progressShown = std::max<int>(progressShown, frame().statusBar()->findChildren<QProgressBar *>().size());
    });
    watch.start(1);
    EXPECT_EQ(app->hooks().tty.download(hex, 0), 1);
    watch.stop();
    // Lets what the download queued at its end run before the results are read.
    pump();
    EXPECT_EQ(app->downloadedFile, hex);
    EXPECT_EQ(progressShown, 1);
    EXPECT_TRUE(frame().statusBar()->findChildren<QProgressBar *>().isEmpty());
    EXPECT_EQ(frame().pane(MessagePaneId)->text().toStdString(), hex + " downloaded successfully !");
    // Compares the board's own code memory, not only the reported success. Address 37, for
    // example, must hold (37 * 7 + 1) & 0xFF = 260 & 0xFF = 4. The ASSERT ends the loop at the
    // first wrong byte.
    board.inspect([](testtools::BoardMonitor &m) {
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ(m.code()[i], test::countingByte(i)) << i;
    });
}

TEST_F(TtyGuiTest, CancelStopsTheDownloadAndANewOneStartsAfresh)
{
    startOnBoard();
    // Slow acknowledges stretch the transfer, so that the 20 ms timer below finds it still
    // running.
    board.setAcknowledgeDelay(50ms);
    const std::string slow = hexFile(countingProgram(4096), "slow");
    // Cancel once the download is under way.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        // The dialog alone is not enough: until the progress bar exists the transfer has not been
        // announced, and a cancel then would not interrupt one. The timer simply tries again.
        if (dialog == nullptr || frame().statusBar()->findChildren<QProgressBar *>().isEmpty())
            return;
        // Stopped before the click, so that events handled during the cancel cannot bring a second
        // one.
        cancel.stop();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Download in Progress"));
        dialog->findChild<QPushButton *>(QStringLiteral("2"))->click();
    });
    cancel.start(20);
    // 2 is the result of a cancelled download, 1 that of a completed one.
    EXPECT_EQ(app->hooks().tty.download(slow, 0), 2);
    pump();
    EXPECT_EQ(app->downloadedFile, "");
    EXPECT_TRUE(frame().statusBar()->findChildren<QProgressBar *>().isEmpty());

    // The second download uses the same connection, so it succeeds only if the cancelled one left
    // nothing behind that disturbs it.
    board.setAcknowledgeDelay(0ms);
    const std::string quick = hexFile(kEchoProgram, "quick");
    EXPECT_EQ(app->hooks().tty.download(quick, 0), 1);
    pump();
    EXPECT_EQ(app->downloadedFile, quick);
}

TEST_F(TtyGuiTest, TtySettingsDialogKeepsTheAcknowledgeOffAndTheFastestRate)
{
    startOnBoard();
    // ttyOptions() blocks in its modal dialog, so the action is queued first and runs inside the
    // dialog's event loop. The action is copied into the timer's lambda because withDialog has
    // returned by then. It must close the dialog itself, or ttyOptions() would not return.
    auto withDialog = [](std::function<void(QDialog &)> act) {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    };
    withDialog([&](QDialog &d) {
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("1003"))->currentIndex(), 1);
        auto *device = d.findChild<QComboBox *>(QStringLiteral("device"));
        EXPECT_EQ(device->currentText().toStdString(), board.path());
        // The devices present, as Petrel's Connection dialog offers them.
        const std::vector<platform::SerialDeviceEntry> present = platform::listSerialDevices();
        ASSERT_EQ(device->count(), static_cast<int>(present.size()));
        for (int i = 0; i < device->count(); ++i)
            EXPECT_EQ(device->itemText(i).toStdString(), present[static_cast<std::size_t>(i)].path);
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("1004"))->currentText(), QStringLiteral("9600"));
        EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("1002"))->isEnabled());
        auto *ack = d.findChild<QCheckBox *>(QStringLiteral("1111"));
        auto *ackChar = d.findChild<QComboBox *>(QStringLiteral("1112"));
        EXPECT_FALSE(ack->isChecked());
        EXPECT_EQ(ackChar->currentText(), QStringLiteral("0x2E (.)"));
        EXPECT_FALSE(ackChar->isEnabled());
        // The character can be chosen only while the acknowledge is on, so it is switched on,
        // changed and switched off again. The choice must survive the last click.
        ack->click();
        EXPECT_TRUE(ackChar->isEnabled());
        ackChar->setCurrentIndex(0);
        ack->click();
        d.accept();
    });
    app->hooks().commands.ttyOptions();
    // Off is stored as a negative number that still carries the character: 0 - 128 = -128. That
    // keeps it apart from character 0 with the acknowledge on.
    EXPECT_EQ(bar()->settings().lineAck, -128);
    EXPECT_TRUE(prompter.asked().empty()) << "the same port and rate reconnect nothing";

    withDialog([](QDialog &d) {
        EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("1111"))->isChecked());
        EXPECT_EQ(d.findChild<QComboBox *>(QStringLiteral("1112"))->currentIndex(), 0);
        // The first entry is 115200, which is divisor 1. A changed rate needs a new connection,
        // hence the question this time.
        d.findChild<QComboBox *>(QStringLiteral("1004"))->setCurrentIndex(0);
        d.accept();
    });
    // The answer must be waiting before the command runs, since the question is asked during the
    // call.
    prompter.answer(platform::Answer::Ok);
    app->hooks().commands.ttyOptions();
    ASSERT_EQ(prompter.messageTexts(), std::vector<std::string>{"Close current connection ?"});
    pump();
    EXPECT_EQ(frame().pane(TargetPaneId)->text(), QStringLiteral("COM2  115200"));

    // A second start reads the settings back from the profile, which shows that they were stored
    // and not just held in the bar. bar() looks through parts at each call, so it finds the new
    // window.
    stop();
    ASSERT_TRUE(start());
    EXPECT_EQ(bar()->settings().divisor, 1);
    EXPECT_EQ(bar()->settings().lineAck, -128);
}

TEST_F(TtyGuiTest, TheTerminalStartsGreenOnBlackAndShowsReceivedBytesSafely)
{
    startOnSimulator();
    EXPECT_TRUE(terminal()->terminalFont().bold());
    EXPECT_EQ(terminal()->terminalFont().pointSize(), 10);
    EXPECT_TRUE(terminal()->terminalFont().fixedPitch());
    EXPECT_EQ(terminal()->textColour(), QColor(0, 255, 0));
    EXPECT_EQ(terminal()->backgroundColour(), QColor(0, 0, 0));
    bar()->tabs()->setCurrentIndex(0);
    pump();
    const QImage shot = terminal()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0, 0, 0));

    // The NUL and the escape leave no trace, and CR LF makes a single line break, though each byte
    // arrives in a message of its own.
    for (int ch : {int('o'), 0, int('k'), 0x1B, int('\r'), int('\n'), int('!')})
        platform::postMessage(frame().handle(), WM_SIM_IO, VIREO8031_IO_SERIAL, ch);
    pump();
    EXPECT_EQ(terminal()->text(), QStringLiteral("ok\n!"));

    // A count that rewrites its line, as a board's progress does; Clear
    // Window starts on an empty line.
    terminal()->AppendReceived("\r\nLoading 10%\rLoading 100%\r\n\xB0\r");
    // The CR that ended the previous piece still counts: C overwrites the degree sign at column 0,
    // and the rest extends the line.
    terminal()->AppendReceived("C \xB0");
    EXPECT_EQ(terminal()->text(), QStringLiteral("ok\n!\nLoading 100%\nC \u00B0"));
    terminal()->Clear();
    terminal()->AppendReceived("x\ry");
    EXPECT_EQ(terminal()->text(), QStringLiteral("y"));
}

TEST_F(TtyGuiTest, TypedKeysWithoutALinkGoToTheFrame)
{
    startOnSimulator();
    // Recording also keeps the characters from the simulated chip, so no program could echo them.
    // Text in the terminal would have to come from the terminal itself.
    auto &typed = record(WM_SIM_TTY_CHAR);
    QTest::keyClicks(terminal(), QStringLiteral("a"));
    QTest::keyClick(terminal(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(terminal(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(terminal(), Qt::Key_Return);
    pump();
    std::vector<std::uintptr_t> chars;
    for (const auto &m : typed)
        chars.push_back(m.wParam);
    // Ctrl+C and Ctrl+Z arrive as the control characters 3 and 26, counted from A as 1, instead of
    // acting as editing shortcuts.
    EXPECT_EQ(chars, (std::vector<std::uintptr_t>{'a', 3, 26, '\r'}));
    EXPECT_EQ(terminal()->text(), QString()) << "typed characters are not shown";
}

TEST_F(TtyGuiTest, PinsPostTheirChangesAndShowThePortValues)
{
    startOnSimulator();
    ASSERT_EQ(bar()->tabs()->count(), 2);
    EXPECT_EQ(bar()->tabs()->tabText(0), QStringLiteral("SimTTY"));
    bar()->tabs()->setCurrentIndex(1);
    pump();

    // The frame writes a pin change into the chip's port.
    platform::postMessage(frame().handle(), WM_SIM_PORT_CHANGED, 2, 0x3C);
    pump();
    // 0xA0 is the address of port 2 on the 8051.
    EXPECT_EQ(VIREO8031_GetSFR(0xA0), 0x3C);

    // Recording starts only after the check above, because from here on the frame no longer passes
    // pin changes to the chip.
    auto &changes = record(WM_SIM_PORT_CHANGED);
    auto values = [&changes] {
        std::vector<std::pair<std::uintptr_t, std::intptr_t>> v;
        for (const auto &m : changes)
            v.emplace_back(m.wParam, m.lParam);
        return v;
    };
    const QPoint p1bit0 = pins()->pinRect(Pin{1, 0}).center();
    QTest::mousePress(pins(), Qt::LeftButton, Qt::NoModifier, p1bit0);
    pump();
    EXPECT_EQ(values(), (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0xFE}}));
    QTest::mouseRelease(pins(), Qt::LeftButton, Qt::NoModifier, p1bit0);
    pump();
    EXPECT_EQ(values(), (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0xFE}, {1, 0xFF}}));

    changes.clear();
    QTest::mousePress(pins(), Qt::LeftButton, Qt::ShiftModifier, p1bit0);
    QTest::mouseRelease(pins(), Qt::LeftButton, Qt::ShiftModifier, p1bit0);
    pump();
    // The shift press sends one change and the release none, so P1 stays at 0xFE. The colour check
    // further down relies on this low pin.
    EXPECT_EQ(values(), (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{1, 0xFE}}));

    // Released outside the pane, a held pin still goes back.
    changes.clear();
    const QPoint p3bit7 = pins()->pinRect(Pin{3, 7}).center();
    QTest::mousePress(pins(), Qt::LeftButton, Qt::NoModifier, p3bit7);
    QTest::mouseRelease(pins(), Qt::LeftButton, Qt::NoModifier, QPoint(-30, -30));
    pump();
    EXPECT_EQ(values(), (std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{3, 0x7F}, {3, 0xFF}}));

    // A pin's colour: P1 bit 0 is low now, bit 1 high.
    const QImage shot = pins()->grab().toImage();
    const QColor low = shot.pixelColor(p1bit0);
    const QColor high = shot.pixelColor(pins()->pinRect(Pin{1, 1}).center());
    // The green channel tells the two states apart; the wide gap between the limits leaves room
    // for the exact shades.
    EXPECT_LT(low.green(), 100) << low.name().toStdString();
    EXPECT_GT(high.green(), 180) << high.name().toStdString();

    // A port notice of the chip reaches the pins.
    platform::postMessage(frame().handle(), WM_SIM_IO, VIREO8031_IO_PORT0 + 1, 0x0F);
    pump();
    EXPECT_EQ(pins()->pins().value(1), 0x0F);
    EXPECT_FALSE(pins()->pins().changed(1)) << "drawn at once while the pane is shown";
}

TEST_F(TtyGuiTest, ABoardTargetHasOneTabNamedTty)
{
    startOnSimulator();
    WriteProfileString(QStringLiteral("TTY Settings"), QStringLiteral("COM2 Device"), board.path());
    // The bar loaded its settings at the start, so the path must also go into the copy it holds.
    // Index 1 is COM2.
    bar()->settings().devices[1] = board.path();
    // Puts the second tab in front before the change of target removes it, so that shownTab() has
    // to fall back to 0.
    bar()->tabs()->setCurrentIndex(1);
    app->SetTarget(1);
    platform::postMessage(frame().handle(), WM_UPDATE_TTY_TABS);
    pump();
    EXPECT_EQ(bar()->tabs()->count(), 1);
    EXPECT_EQ(bar()->tabs()->tabText(0), QStringLiteral("TTY"));
    EXPECT_EQ(bar()->shownTab(), 0);
    EXPECT_EQ(frame().pane(TargetPaneId)->text(), QStringLiteral("COM2  9600"));

    app->SetTarget(0);
    platform::postMessage(frame().handle(), WM_UPDATE_TTY_TABS);
    pump();
    EXPECT_EQ(bar()->tabs()->count(), 2);
    EXPECT_FALSE(bar()->connected());
}

}  // namespace
