// The board link end to end: Petrel's Download and monitor poll against the
// test board in Petrel's own protocol, a simulated 8051 on a
// pseudo-terminal, also when the board stops answering or answers garbage.
#include "petrel/link/qt/board_link_plugin.h"
#include "petrel/link/qt/download_dialog.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/app_test_support.h"
#include "petrel/shell/qt/assembler_plugin.h"
#include "petrel_board.h"

#include <QLabel>
#include <QPushButton>

#include <chrono>

namespace petrel::test {
namespace {

using namespace std::chrono_literals;
using testtools::PetrelBoard;

// A program that stops at BREAK with a few registers and a RAM byte set;
// its `break` routine at 20H.
constexpr const char *kProgram = "\tORG 0\n"
                                 "\tMOV SP,#30H\n"
                                 "\tMOV A,#5AH\n"
                                 "\tMOV R0,#40H\n"
                                 "\tMOV @R0,A\n"
                                 "\tMOV B,#3\n"
                                 "\tBREAK\n"
                                 "\tSJMP $\n"
                                 "\tORG 20H\n"
                                 "break:\tRET\n"
                                 "\tEND\n";
constexpr int kBreakAt = 0x0B;  // the BREAK line's address
constexpr int kBreakLine = 6;   // from 0

class TestBoardLink : public PetrelAppTest {
protected:
    void SetUp() override
    {
        PetrelAppTest::SetUp();
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        assembler = std::make_unique<AssemblerPlugin>(*app);
        app->SetAssembler(assembler.get());
        link = std::make_unique<BoardLinkPlugin>(*app);
        app->SetBoardLink(link.get());
        ASSERT_TRUE(app->InitInstance({}));
        app->GetProfile().WriteInt("ReaderPort", "Port", 0);
        app->GetProfile().WriteString("ReaderPort", "Device1", QString::fromStdString(board.path()));
        board.setBreakAddress(0x20);
        ScratchDir::writeFile(path("stop.a51"), kProgram);
        assembler->Start(path("stop.a51"));
        app->Idle().wake();
        ASSERT_TRUE(guitest::processEventsUntil([&] { return !assembler->IsRunning(); }));
        ASSERT_EQ(assembler->GetErrorCount(), 0);
        app->Commands().update();
    }
    void TearDown() override
    {
        link.reset();
        assembler.reset();
        PetrelAppTest::TearDown();
    }
    // F8, the Connection dialog's OK; the download dialog it opened.
    QPointer<CDownloadDlg> download()
    {
        guitest::onNextModal([](QWidget *dialog) { dialog->findChild<QPushButton *>("1084")->click(); });
        EXPECT_TRUE(app->Commands().execute(command::Download));
        return link->DownloadDialog();
    }
    bool eventsUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 10s)
    {
        return guitest::processEventsUntil(done, limit);
    }
    QString status(CDownloadDlg *dialog) { return dialog->findChild<QLabel *>("1038")->text(); }

    PetrelBoard board;
    std::unique_ptr<AssemblerPlugin> assembler;
    std::unique_ptr<BoardLinkPlugin> link;
};

TEST_F(TestBoardLink, TheDownloadRunsOnTheBoardAndItsBreakShowsInTheSession)
{
    QPointer<CDownloadDlg> dialog = download();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(eventsUntil([&] { return dialog.isNull(); }));
    const std::vector<std::uint8_t> image = board.line().image();
    ASSERT_EQ(image.size(), 0x21u);
    for (int a = 0; a <= 0x20; ++a)
        EXPECT_EQ(image[static_cast<std::size_t>(a)], app->Simulator().ReadCode(a)) << a;

    // The board stops at BREAK and reports; Petrel takes every record and,
    // once the board is quiet, shows where it stopped.
    ASSERT_TRUE(eventsUntil([&] { return board.state() == PetrelBoard::State::Stopped; }));
    ASSERT_TRUE(eventsUntil([&] { return board.line().answers().size() == 17; }));
    EXPECT_EQ(board.line().answers(), std::string(17, '\x06'));
    const core51::CpuState &s = app->Simulator().Cpu().state();
    EXPECT_EQ(s.pc, kBreakAt);
    EXPECT_EQ(app->Simulator().GetPCLine(), kBreakLine);
    EXPECT_EQ(s.direct[core51::ACC], 0x5A);
    EXPECT_EQ(s.direct[core51::SP], 0x30);
    EXPECT_EQ(s.direct[core51::B], 3);
    EXPECT_EQ(app->Simulator().Cpu().ReadIndirect(0x40), 0x5A);
    EXPECT_TRUE(link->IsPortOpen());
}

TEST_F(TestBoardLink, ABoardThatStopsAnsweringFailsTheDownload)
{
    board.setManner(PetrelBoard::Manner::Silent);
    QPointer<CDownloadDlg> dialog = download();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(eventsUntil([&] { return dialog->Download().GetState() == DownloadState::Failed; }));
    EXPECT_EQ(status(dialog), "Code transfer failed.");
    EXPECT_EQ(board.line().recordCount(), 1u + CodeDownload::kMaxResends);
    // The dialog stays until the user closes it; the board never ran.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(board.state(), PetrelBoard::State::Waiting);
}

TEST_F(TestBoardLink, GarbageFromTheBoardIsCountedAndRefused)
{
    board.setDownloadManner(PetrelBoard::Manner::Garbage);
    QPointer<CDownloadDlg> dialog = download();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(eventsUntil([&] { return status(dialog).startsWith("Fail Count: 1, :Z"); }));
    ASSERT_TRUE(eventsUntil([&] { return dialog->Download().GetState() == DownloadState::Failed; }));
    EXPECT_EQ(dialog->Download().GetFailCount(), 1 + CodeDownload::kMaxResends);
    dialog->findChild<QPushButton *>("2")->click();

    // A good download, then monitor records that are all damaged: each is
    // refused with NAK and the session stays where the download left it.
    board.setDownloadManner(PetrelBoard::Manner::Answering);
    board.setMonitorManner(PetrelBoard::Manner::Garbage);
    dialog = download();
    ASSERT_TRUE(eventsUntil([&] { return dialog.isNull(); }));
    ASSERT_TRUE(eventsUntil([&] { return board.state() == PetrelBoard::State::Stopped; }));
    ASSERT_TRUE(eventsUntil([&] { return board.line().answers().size() == 17u * PetrelBoard::kSends; }));
    EXPECT_EQ(board.line().answers(), std::string(17 * PetrelBoard::kSends, '\x15'));
    EXPECT_EQ(app->Simulator().Cpu().state().pc, 0);
    EXPECT_EQ(app->Simulator().Cpu().state().direct[core51::ACC], 0);
}

}  // namespace
}  // namespace petrel::test
