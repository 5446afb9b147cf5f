// Programs that write a port or send bytes without pause, run in the main
// IDE on the simulated chip for a fixed number of instructions: the
// messages waiting for the window stay a handful however fast the program
// writes, the process's memory stays flat, and the window shows the chip's
// last state: the pins its port, the terminal every line sent.

#include "plover51/board/port_pins_wnd.h"
#include "plover51/board/tty_terminal.h"
#include "plover51/board/tty_window.h"
#include "plover51/editor/line_markers.h"
#include "plover51/shell/frame_commands.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "platform/qt/command_table.h"
#include "program_fixture.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <unistd.h>

#include <fstream>

using namespace plover51;
using namespace plover51::test;

namespace {

// 4 x 256 x 256 toggles of P1.0, then the line of "done".
const char *const TogglingProgram = "\torg\t0\n"
                                    "start:\tmov\tr5,#4\n"
                                    "outer:\tmov\tr6,#0\n"
                                    "middle:\tmov\tr7,#0\n"
                                    "inner:\tcpl\tp1.0\n"
                                    "\tdjnz\tr7,inner\n"
                                    "\tdjnz\tr6,middle\n"
                                    "\tdjnz\tr5,outer\n"
                                    "done:\tsjmp\tdone\n"
                                    "\tend\n";
constexpr int TogglingDone = 9;

// 16 x 256 x 256 bytes (1 MiB, four times what the terminal keeps): for
// each count r from 0, 255 down to 1, a line feed when r is a multiple of
// 64, else the character '0' + (r & 3FH).
const char *const SendingProgram = "\torg\t0\n"
                                   "start:\tmov\tr5,#16\n"
                                   "round:\tmov\tr6,#0\n"
                                   "outer:\tmov\tr7,#0\n"
                                   "next:\tmov\ta,r7\n"
                                   "\tanl\ta,#3fh\n"
                                   "\tjnz\tchar\n"
                                   "\tmov\ta,#0ah\n"
                                   "\tsjmp\tsend\n"
                                   "char:\tadd\ta,#30h\n"
                                   "send:\tmov\tsbuf,a\n"
                                   "wait:\tjnb\tti,wait\n"
                                   "\tclr\tti\n"
                                   "\tdjnz\tr7,next\n"
                                   "\tdjnz\tr6,outer\n"
                                   "\tdjnz\tr5,round\n"
                                   "done:\tsjmp\tdone\n"
                                   "\tend\n";
constexpr int SendingDone = 17;

// The resident size of this process.
long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class FloodTest : public ProgramTest {
protected:
    static void pump()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The program in DEBUG mode through the older tool chain, run to its
    // line of "done": what waited at most for the window, and how much the
    // process grew.
    struct Run {
        std::size_t queuePeak = 0;
        long grownBytes = 0;
    };
    Run runToDone(const char *program, int doneLine)
    {
        Run run;
        app->SetToolChain(1);
        const std::string path = scratch.write("flood/flood.asm", program);
        EXPECT_NE(app->documents().openDocumentFile(QString::fromStdString(path)), nullptr);
        pump();
        EXPECT_TRUE(frame().SetIdeMode(1));
        caretTo(path, doneLine);
        EXPECT_TRUE(frame().commands().execute(cmd::ToggleBreakpoint));
        pump();
        const long before = residentBytes();
        router->resetQueuePeak();
        EXPECT_TRUE(frame().commands().execute(cmd::RunToBreakpoint));
        QDeadlineTimer patience(60000);
        while (frame().DebugState() != Paused && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(frame().DebugState(), Paused);
        pump();
        run.queuePeak = router->queuePeak();
        run.grownBytes = residentBytes() - before;
        EXPECT_EQ(ExecutionMark().line, doneLine);
        return run;
    }
    ZTTYWindow &bar() { return *parts->tty.ttyBar(); }
};

TEST_F(FloodTest, APortToggledInATightLoop)
{
    ASSERT_TRUE(start());
    const Run run = runToDone(TogglingProgram, TogglingDone);
    EXPECT_LE(run.queuePeak, 8u);
    EXPECT_LT(run.grownBytes, 16L << 20);
    EXPECT_EQ(bar().simIoPane()->pinsWindow()->pins().value(1), VIREO8031_GetSFR(0x90));
}

TEST_F(FloodTest, BytesSentInALoop)
{
    ASSERT_TRUE(start());
    const Run run = runToDone(SendingProgram, SendingDone);
    EXPECT_LE(run.queuePeak, 8u);
    EXPECT_LT(run.grownBytes, 16L << 20);
    std::string line;
    for (int r = 63; r >= 1; --r)
        line += static_cast<char>('0' + r);
    const QString full = QString::fromLatin1(line);
    // The terminal keeps the last of it, from a line's start: whole lines,
    // and where the chip sent more than could wait, a line that says how
    // much was not shown before the rest of the line it cut.
    const QString text = bar().terminal()->text();
    EXPECT_LE(text.size(), ZTTYTerminal::MaxKeptBytes);
    EXPECT_GE(text.size(), ZTTYTerminal::MaxKeptBytes / 2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression notShown(QStringLiteral("^\\[\\d+ bytes not shown\\]$"));
    const auto isNote = [&](qsizetype i) { return i >= 0 && i < lines.size() && notShown.match(lines[i]).hasMatch(); };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool cutBefore = i == 0 || isNote(i - 1);
        EXPECT_TRUE(lines[i] == full || isNote(i) || (cutBefore && full.endsWith(lines[i])) ||
                    (isNote(i + 1) && full.startsWith(lines[i])))
            << i << ": " << lines[i].toStdString();
    }
    EXPECT_EQ(lines.back(), full);
}

}  // namespace
