// The whole program, offscreen, with every part plugged in as main does: an
// LF source edited with Replace All upwards, saved and assembled, run to a
// breakpoint and stepped while the Watch and Register windows follow, a
// memory byte edited (a value that does not evaluate refused), the
// workspace saved, the same windows found after a restart, and a program
// downloaded to the test board in Petrel's protocol, whose stop at BREAK
// then shows in the session.
#include "petrel/editor/command_ids.h"
#include "petrel/find/qt/find_plugin.h"
#include "petrel/link/qt/board_link_plugin.h"
#include "petrel/shell/command_ids.h"
#include "petrel/views/qt/chip_views.h"
#include "petrel/views/qt/views_test_support.h"
#include "petrel/views/qt/watch_view.h"
#include "petrel_board.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace petrel::test {
namespace {

class WholeProgram : public PetrelViewsTest {
protected:
    void startAll()
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        assembler.emplace(*app);
        app->SetAssembler(&*assembler);
        operands.emplace(assembler->Assembler(), app->Simulator());
        InstallSimulatorViews(*app);
        find.emplace(*app);
        app->SetFindInFiles(&*find);
        app->SetSearchDialogs(&*find);
        board.emplace(*app);
        app->SetBoardLink(&*board);
        ASSERT_TRUE(app->InitInstance({}));
    }
    void stopAll()
    {
        board.reset();
        find.reset();
        stop();
    }
    void TearDown() override
    {
        board.reset();
        find.reset();
        PetrelViewsTest::TearDown();
    }
    template <typename View> View *viewOf(const char *docName)
    {
        for (CChildFrame *frame : frames())
            if (frame->Document() != nullptr && frame->Document()->title().startsWith(docName))
                return qobject_cast<View *>(frame->View());
        return nullptr;
    }
    bool eventsUntil(const std::function<bool()> &done) { return guitest::processEventsUntil(done); }

    std::optional<FindPlugin> find;
    std::optional<BoardLinkPlugin> board;
};

TEST_F(WholeProgram, AssembleRunStepWatchEditSaveAndRestart)
{
    using namespace std::chrono_literals;
    const std::string source = path("count.a51");
    auto text = [](const char *nop) {
        return std::string("\tORG\t0\n"
                           "START:\tMOV\tSP,#2FH\n"
                           "\tMOV\tR0,#30H\n"
                           "LOOP:\tINC\t@R0\n"
                           "\tMOV\tA,@R0\n") +
               nop + "\n" + nop + " ; twice\n" + nop + "\n\tSJMP\tLOOP\n\tEND\n";
    };
    ScratchDir::writeFile(source, text("\tNOP"));
    startAll();
    ASSERT_NE(app->OpenSourceFile(QString::fromStdString(source)), nullptr);

    // Replace All upwards, the replacement matching too: every NOP once.
    app->GetProfile().WriteInt("Search", "Direction", 0);  // Up
    app->Commands().update();
    guitest::onNextModal([](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("1005"))->setEditText("NOP");
        dialog->findChild<QComboBox *>(QStringLiteral("1010"))->setEditText("nop");
        dialog->findChild<QPushButton *>(QStringLiteral("1012"))->click();
        static_cast<QDialog *>(dialog)->reject();
    });
    ASSERT_TRUE(app->Commands().execute(cmd::Replace));
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Finished searching for: NOP"});
    prompter.clear();

    // Assemble saves the source first: its LF line ends and tabs as they
    // were, only the replaced text new.
    app->Commands().update();
    ASSERT_TRUE(app->Commands().execute(cmd::Assemble));
    EXPECT_EQ(suite_test::fileBytes(source), text("\tnop"));
    ASSERT_TRUE(eventsUntil([&] { return !assembler->IsRunning(); }));
    ASSERT_EQ(assembler->GetErrorCount(), 0);

    auto *registers = open<CRegisterView>("Register");
    auto *watches = open<CWatchView>("Watch");
    auto *iram = open<CIramView>("IRAM");
    ASSERT_TRUE(registers && watches && iram);
    app->Simulator().SetWatchItem("30H", WatchDirectMemory, WatchByte, 0, "", 0, 0, RadixHexadecimal, -1);
    watches->OnUpdate();

    // To the breakpoint on MOV A,@R0, then one step.
    app->Commands().update();
    ASSERT_TRUE(app->Commands().execute(command::StartSimulator));
    app->Simulator().ToggleBreakpoint(source, 4);
    ASSERT_TRUE(app->Commands().execute(command::Continue));
    ASSERT_TRUE(eventsUntil([&] { return !app->Simulator().IsRunning(); }));
    EXPECT_EQ(app->Simulator().GetPCLine(), 4);
    const std::string watchBefore = watches->RowText(0);
    const std::string accumulatorBefore = registers->RowText(0);
    EXPECT_EQ(watchBefore.substr(watchBefore.size() - 2), "01");
    ASSERT_TRUE(app->Commands().execute(command::StepInto));
    EXPECT_NE(registers->RowText(0), accumulatorBefore);  // A took the byte
    ASSERT_TRUE(app->Commands().execute(command::Continue));
    ASSERT_TRUE(eventsUntil([&] { return !app->Simulator().IsRunning(); }));
    EXPECT_NE(watches->RowText(0), watchBefore);
    EXPECT_EQ(app->Simulator().Cpu().ReadIndirect(0x30), 2);

    // The byte at 30H edited in the internal memory window.
    iram->setFocus();
    QTest::mouseClick(iram->viewport(), Qt::LeftButton, {}, QPoint(iram->characterWidth() + 1, iram->lineHeight() / 2));
    for (int row = 0; row < 0x30; ++row)
        QTest::keyClick(iram, Qt::Key_Down);
    ASSERT_EQ(iram->SelectedRow(), 0x30);
    guitest::onNextModal([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("1004"))->setText("77H");
        qobject_cast<QDialog *>(modal)->accept();
    });
    iram->EditSelectedRow(QString());
    EXPECT_EQ(app->Simulator().Cpu().ReadIndirect(0x30), 0x77);
    EXPECT_NE(watches->RowText(0).find("77"), std::string::npos);
    // A value that does not evaluate is refused, and the byte stays.
    guitest::onNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
    QTest::keyClick(iram, Qt::Key_Z);
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Undefined symbol/label: Z"});
    EXPECT_EQ(app->Simulator().Cpu().ReadIndirect(0x30), 0x77);

    // Saved, closed, started again: the same windows.
    const std::string workspace = path("count.wsp");
    ASSERT_TRUE(app->SaveWorkspace(workspace));
    auto windows = [this] {
        std::vector<std::pair<int, std::string>> kinds;
        for (CChildFrame *frame : frames())
            kinds.emplace_back(frame->Kind(),
                               frame->Kind() == kind::Source ? frame->Document()->path().toStdString() : "");
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    };
    const auto before = windows();
    ASSERT_EQ(before.size(), 5u);  // the source, Output, Register, Watch and IRAM
    app->MainFrame()->close();
    stopAll();
    // The start opens the workspace saved at the exit, and the one saved by
    // name holds the same windows.
    startAll();
    EXPECT_EQ(windows(), before);
    ASSERT_TRUE(app->OpenWorkspace(workspace));
    EXPECT_EQ(windows(), before);
    ASSERT_EQ(app->Simulator().GetWatchCount(), 1);
    EXPECT_EQ(app->Simulator().GetWatchItem(0).expression, "30H");

    // A program with BREAK to the test board, F8 as the user does it.
    testtools::PetrelBoard board;
    board.setBreakAddress(0x20);
    const std::string stop = path("stop.a51");
    ScratchDir::writeFile(stop, "\tORG 0\n\tMOV A,#5AH\n\tMOV B,#3\n\tBREAK\n\tSJMP $\n"
                                "\tORG 20H\nbreak:\tRET\n\tEND\n");
    ASSERT_NE(app->OpenSourceFile(QString::fromStdString(stop)), nullptr);
    app->Commands().update();
    ASSERT_TRUE(app->Commands().execute(cmd::Assemble));
    ASSERT_TRUE(eventsUntil([&] { return !assembler->IsRunning(); }));
    ASSERT_EQ(assembler->GetErrorCount(), 0);
    app->Commands().update();
    guitest::onNextModal([&board](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("device"))->setEditText(QString::fromStdString(board.path()));
        dialog->findChild<QPushButton *>(QStringLiteral("1084"))->click();
    });
    ASSERT_TRUE(app->Commands().execute(command::Download));
    ASSERT_TRUE(eventsUntil([&] { return board.state() == testtools::PetrelBoard::State::Stopped; }));
    ASSERT_TRUE(eventsUntil([&] { return board.line().answers() == std::string(17, '\x06'); }));
    auto *boardRegisters = viewOf<CRegisterView>("Register");
    ASSERT_NE(boardRegisters, nullptr);
    ASSERT_TRUE(eventsUntil([&] { return boardRegisters->RowText(0) == " A  90"; }));
    EXPECT_EQ(app->Simulator().GetPCFileName(), stop);
    EXPECT_EQ(app->Simulator().GetPCLine(), 3);  // the BREAK line
    EXPECT_EQ(boardRegisters->RowText(1), " B  3");
}

}  // namespace
}  // namespace petrel::test
