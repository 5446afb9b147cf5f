// The Download and Monitor commands with their dialogs, offscreen, against
// the test monitor on a pseudo-terminal.
#include "petrel/link/qt/board_link_plugin.h"
#include "petrel/link/qt/connection_dialog.h"
#include "petrel/link/qt/download_dialog.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/app_test_support.h"
#include "petrel/shell/qt/assembler_plugin.h"
#include "petrel_monitor.h"
#include "platform/serial_devices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>

namespace petrel::test {
namespace {

class BoardCommands : public PetrelAppTest {
protected:
    void TearDown() override
    {
        board.reset();
        assembler.reset();
        PetrelAppTest::TearDown();
    }
    void startWithBoard()
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        assembler = std::make_unique<AssemblerPlugin>(*app);
        app->SetAssembler(assembler.get());
        board = std::make_unique<BoardLinkPlugin>(*app);
        app->SetBoardLink(board.get());
        ASSERT_TRUE(app->InitInstance({}));
    }
    // COM2 is the test monitor.
    void useMonitorAsCom2(int rate = 19200)
    {
        app->GetProfile().WriteString("ReaderPort", "Device2", QString::fromStdString(monitor.path()));
        app->GetProfile().WriteInt("ReaderPort", "Port", 1);
        app->GetProfile().WriteInt("ReaderPort", "BpsRate", rate);
    }
    // The next Connection dialog answered with its button.
    void answerConnection(const char *button = "1084")
    {
        guitest::onNextModal(
            [button](QWidget *dialog) { dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click(); });
    }
    bool eventsUntil(const std::function<bool()> &done) { return guitest::processEventsUntil(done); }
    // The idle steps while events are handled for a fixed time.
    std::uint64_t idleStepsWithin(std::chrono::milliseconds time)
    {
        const std::uint64_t before = app->Idle().steps();
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return app->Idle().steps() - before;
    }

    testtools::PetrelMonitor monitor;
    std::unique_ptr<AssemblerPlugin> assembler;
    std::unique_ptr<BoardLinkPlugin> board;
};

TEST_F(BoardCommands, TheConnectionDialogKeepsPortAndRate)
{
    startWithBoard();
    Profile &profile = app->GetProfile();
    profile.WriteInt("ReaderPort", "Port", 7);
    profile.WriteInt("ReaderPort", "BpsRate", 4800);
    CConnectionDlg dialog(profile);
    auto *ports = dialog.findChild<QComboBox *>("1085");
    auto *rates = dialog.findChild<QComboBox *>("1003");
    ASSERT_TRUE(ports && rates);
    EXPECT_EQ(ports->count(), 4);
    EXPECT_EQ(ports->currentText(), "COM1");
    EXPECT_EQ(rates->count(), 8);
    EXPECT_EQ(rates->currentText(), "9600");  // 4800 is not in the list

    ports->setCurrentIndex(3);
    rates->setCurrentText("115200");
    dialog.findChild<QPushButton *>("1084")->click();
    EXPECT_EQ(dialog.Port(), 3);
    EXPECT_EQ(dialog.Rate(), 115200);
    EXPECT_EQ(profile.GetInt("ReaderPort", "Port", -1), 3);
    EXPECT_EQ(profile.GetInt("ReaderPort", "BpsRate", -1), 115200);
}

TEST_F(BoardCommands, TheConnectionDialogOffersTheDevicesPresentAndKeepsOnePerPort)
{
    startWithBoard();
    Profile &profile = app->GetProfile();
    profile.WriteString("ReaderPort", "Device2", "/dev/ttyUSB0");
    CConnectionDlg dialog(profile);
    auto *ports = dialog.findChild<QComboBox *>("1085");
    auto *device = dialog.findChild<QComboBox *>("device");
    ASSERT_TRUE(ports && device);
    EXPECT_TRUE(device->isEditable());
    QStringList present;
    for (const platform::SerialDeviceEntry &entry : platform::listSerialDevices())
        present << QString::fromStdString(entry.path);
    QStringList offered;
    for (int i = 0; i < device->count(); ++i)
        offered << device->itemText(i);
    EXPECT_EQ(offered, present);
    EXPECT_EQ(device->currentText(), "/dev/ttyS0");  // COM1 by default

    ports->setCurrentIndex(1);
    EXPECT_EQ(device->currentText(), "/dev/ttyUSB0");
    device->setEditText(QString::fromStdString(monitor.path()));  // a typed path
    ports->setCurrentIndex(2);
    EXPECT_EQ(device->currentText(), "/dev/ttyS2");
    ports->setCurrentIndex(1);
    EXPECT_EQ(device->currentText().toStdString(), monitor.path());
    dialog.findChild<QPushButton *>("1084")->click();
    EXPECT_EQ(dialog.Device(), monitor.path());
    EXPECT_EQ(profile.GetString("ReaderPort", "Device2").toStdString(), monitor.path());
    EXPECT_EQ(profile.GetString("ReaderPort", "Device3"), "");  // a default keeps no key

    // The next Download opens the device chosen.
    profile.WriteInt("ReaderPort", "BpsRate", 9600);
    answerConnection();
    board->StartMonitor();
    ASSERT_TRUE(board->IsPortOpen());
    board->Port().Write("x", 1);
    ASSERT_TRUE(eventsUntil([&] { return monitor.answers() == "x"; }));
}

TEST_F(BoardCommands, MonitorStartShowsTheBoardsRegisters)
{
    startWithBoard();
    useMonitorAsCom2();
    platform::CommandTable &commands = app->Commands();
    EXPECT_FALSE(commands.action(command::MonitorStop)->isEnabled());
    answerConnection();
    ASSERT_TRUE(commands.execute(command::MonitorStart));
    ASSERT_TRUE(board->IsPortOpen());
    EXPECT_EQ(board->Port().GetPortIndex(), 1);
    EXPECT_EQ(board->Port().GetBaudRate(), 19200);
    EXPECT_EQ(board->Port().GetStopBits(), CSerialPort::kOneStopBit);
    EXPECT_TRUE(app->Simulator().IsStarted());
    commands.update();
    EXPECT_FALSE(commands.action(command::MonitorStart)->isEnabled());
    EXPECT_TRUE(commands.action(command::MonitorReset)->isEnabled());

    // A quiet board is polled on a timer: the idle work does not spin
    // between polls, and the polls go on.
    ASSERT_TRUE(eventsUntil([&] { return !app->Idle().active(); }));
    monitor.send(testtools::monitorFrame(4, 0, {0x00, 0x02, 0x00, 0x42, 0x30, 0x18, 0, 0, 0}));
    ASSERT_TRUE(eventsUntil([&] { return monitor.answers().size() == 1; }));
    EXPECT_EQ(monitor.answers(), "\x06");
    EXPECT_EQ(app->Simulator().Cpu().state().pc, 0x0200);
    EXPECT_EQ(app->Simulator().Cpu().state().registerBankBase, 0x18);
    // Two records at once: each answered, the damaged one with NAK.
    monitor.send(testtools::monitorFrame(1, 0x30, {0x55}) +
                 testtools::monitorFrame(4, 0, {0x00, 0x02, 0x00, 0x42, 0x30, 0x18, 0, 0, 0}, 1));
    ASSERT_TRUE(eventsUntil([&] { return monitor.answers().size() == 3; }));
    EXPECT_EQ(monitor.answers(), "\x06\x06\x15");
    EXPECT_EQ(app->Simulator().Cpu().state().direct[0x30], 0x55);

    // Reset: the session back at the start.
    ASSERT_TRUE(commands.execute(command::MonitorReset));
    EXPECT_EQ(app->Simulator().Cpu().state().pc, 0);
    EXPECT_TRUE(board->IsPortOpen());
    ASSERT_TRUE(commands.execute(command::MonitorStop));
    EXPECT_FALSE(board->IsPortOpen());
}

// Idle means idle: with the port open the idle work runs when the board
// sends, or when a time of the link runs out, never on a spin. (A spin
// comes to hundreds of steps in this time, a 2 ms poll to a hundred.)
TEST_F(BoardCommands, AQuietBoardAndAFailedDownloadLeaveTheIdleWorkAsleep)
{
    using namespace std::chrono_literals;
    startWithBoard();
    useMonitorAsCom2();
    answerConnection();
    ASSERT_TRUE(app->Commands().execute(command::MonitorStart));
    ASSERT_TRUE(eventsUntil([&] { return !app->Idle().active(); }));
    EXPECT_LE(idleStepsWithin(300ms), 2u);
    // The board speaks: the poll answers at once, then sleeps again.
    monitor.send(testtools::monitorFrame(4, 0, {0x34, 0x12, 0, 0, 7, 0, 0, 0, 0}));
    ASSERT_TRUE(eventsUntil([&] { return monitor.answers() == "\x06"; }));
    EXPECT_EQ(app->Simulator().Cpu().state().pc, 0x1234);
    idleStepsWithin(600ms);  // the views refreshed after the quiet
    EXPECT_LE(idleStepsWithin(300ms), 2u);

    // A download to a board that does not answer, to its end.
    monitor.setSilent(true);
    app->Simulator().StoreCode(0, 0x00, 0, 0);
    board->StartDownload();
    QPointer<CDownloadDlg> dialog = board->DownloadDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(eventsUntil([&] { return dialog->Download().GetState() == DownloadState::Failed; }));
    EXPECT_EQ(dialog->findChild<QLabel *>("1038")->text(), "Code transfer failed.");
    EXPECT_LE(idleStepsWithin(300ms), 2u);

    // A line that hangs up is looked at now and then, not spun on.
    board->DownloadDialog()->findChild<QPushButton *>("2")->click();
    monitor.hangUp();
    EXPECT_LE(idleStepsWithin(600ms), 6u);
}

TEST_F(BoardCommands, APortThatCannotBeOpenedIsReported)
{
    startWithBoard();
    app->GetProfile().WriteString("ReaderPort", "Device1", "/nonexistent/ttyS0");
    app->GetProfile().WriteInt("ReaderPort", "Port", 0);
    answerConnection();
    board->StartMonitor();
    EXPECT_FALSE(board->IsPortOpen());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "Unable to open specified communications port.");
    EXPECT_EQ(prompter.asked()[0].icon, platform::IconKind::Error);
    // Cancel opens nothing and says nothing.
    answerConnection("1086");
    board->StartDownload();
    EXPECT_FALSE(board->IsPortOpen());
    EXPECT_EQ(board->DownloadDialog(), nullptr);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

TEST_F(BoardCommands, DownloadSendsTheProgramAndClosesItself)
{
    startWithBoard();
    useMonitorAsCom2(57600);
    for (int i = 0; i < 100; ++i)
        app->Simulator().StoreCode(i, static_cast<std::uint8_t>(i * 3), 0, 0);
    answerConnection();
    board->StartDownload();
    ASSERT_TRUE(board->IsPortOpen());
    EXPECT_EQ(board->Port().GetStopBits(), CSerialPort::kTwoStopBits);
    QPointer<CDownloadDlg> dialog = board->DownloadDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Download Progress");

    ASSERT_TRUE(eventsUntil([&] { return dialog->Download().GetState() == DownloadState::Closing; }));
    EXPECT_EQ(dialog->findChild<QLabel *>("1039")->text(), "Sending bytes at address: 100");
    EXPECT_TRUE(dialog->findChild<QLabel *>("1038")->text().startsWith("Download time "));
    ASSERT_TRUE(eventsUntil([&] { return dialog.isNull(); }));
    ASSERT_EQ(monitor.records().size(), 2u);
    EXPECT_EQ(monitor.image().size(), 100u);
    EXPECT_EQ(monitor.image()[99], 99 * 3 % 256);
    // The port stays open for the monitor.
    EXPECT_TRUE(board->IsPortOpen());
}

TEST_F(BoardCommands, F8SendsWhatWasAssembledAndABreakResetsTheSession)
{
    startWithBoard();
    useMonitorAsCom2();
    ScratchDir::writeFile(path("main.a51"),
                          "\tORG 0\r\n\tMOV A,#12H\r\n\tBREAK\r\n\tSJMP 0\r\n"
                          "\tORG 10H\r\nbreak:\tRET\r\n\tEND\r\n");
    app->Commands().update();
    EXPECT_FALSE(app->Commands().action(command::Download)->isEnabled());  // nothing assembled
    assembler->Start(path("main.a51"));
    app->Idle().wake();
    ASSERT_TRUE(eventsUntil([&] { return !assembler->IsRunning(); }));
    ASSERT_EQ(assembler->GetErrorCount(), 0);
    app->Simulator().Start();
    app->Simulator().SetPC(0x0005);
    app->Commands().update();

    answerConnection();
    ASSERT_TRUE(app->Commands().execute(command::Download));
    // The program uses BREAK: the session starts again from reset.
    EXPECT_EQ(app->Simulator().Cpu().state().pc, 0);
    ASSERT_TRUE(eventsUntil([&] { return board->DownloadDialog() == nullptr && monitor.records().size() == 1; }));
    const std::vector<std::uint8_t> expected = {0x74, 0x12, 0x12, 0x00, 0x10, 0x80, 0xF9, 0,   0,
                                                0,    0,    0,    0,    0,    0,    0,    0x22};
    EXPECT_EQ(monitor.image(), expected);
}

TEST_F(BoardCommands, ASecondDownloadReplacesTheFirst)
{
    startWithBoard();
    useMonitorAsCom2();
    monitor.setSilent(true);
    app->Simulator().StoreCode(0, 0x12, 0, 0);
    answerConnection();
    board->StartDownload();
    QPointer<CDownloadDlg> first = board->DownloadDialog();
    ASSERT_TRUE(eventsUntil([&] { return monitor.records().size() == 1; }));
    // The port is open: no Connection dialog this time.
    board->StartDownload();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(board->DownloadDialog());
    ASSERT_TRUE(eventsUntil([&] { return monitor.records().size() == 2; }));
    EXPECT_EQ(monitor.records()[1].substr(0, 7), ":010000");
    // Cancel ends it.
    board->DownloadDialog()->findChild<QPushButton *>("2")->click();
    EXPECT_FALSE(board->DownloadActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(board->DownloadDialog(), nullptr);
}

}  // namespace
}  // namespace petrel::test
