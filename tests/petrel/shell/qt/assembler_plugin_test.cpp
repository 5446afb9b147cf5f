// The program's own assembler behind Build and Stop, offscreen.
#include "app_test_support.h"

#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/assembler_plugin.h"

#include <filesystem>

namespace petrel::test {
namespace {

// Adds a real assembler plugin to the application fixture, so that a build goes through the
// command table and is stepped by the event loop.
class AssemblerPluginTest : public PetrelAppTest {
protected:
    // The plugin is built from the application and must be registered with it before InitInstance.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void startWithAssembler()
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        assembler.emplace(*app);
        app->SetAssembler(&*assembler);
        ASSERT_TRUE(app->InitInstance({}));
    }
    // The plugin was built on the application, so it goes first; the base TearDown then destroys
    // the application.
    void TearDown() override
    {
        assembler.reset();
        PetrelAppTest::TearDown();
    }
    std::vector<std::string> outputLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < app->Output().GetCount(); ++i)
            lines.push_back(app->Output().GetLine(i));
        return lines;
    }

    std::optional<AssemblerPlugin> assembler;
};

TEST_F(AssemblerPluginTest, BuildAssemblesTheProjectIntoTheSessionAndTheFilesTheSettingsAskFor)
{
    // ORG 100H puts MOV A,#5 (74 05) at 0x100 and the included SJMP (80 FC) at 0x102. FC is -4,
    // counted from the next address 0x104, which leads back to START at 0x100. The run therefore
    // ends at 0x104, the 260 of the message.
    ScratchDir::writeFile(path("blink.a51"), "\tORG 100H\r\nSTART:\tMOV A,#5\r\n\tINCLUDE \"loop.inc\"\r\n\tEND\r\n");
    ScratchDir::writeFile(path("loop.inc"), "\tSJMP START\r\n");
    startWithAssembler();
    app->SetProjectPath(path("blink.a51"));
    platform::CommandTable &commands = app->Commands();
    commands.update();
    EXPECT_FALSE(commands.action(command::StartSimulator)->isEnabled());

    ASSERT_TRUE(commands.execute(command::Build));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !assembler->IsRunning(); }));
    const std::vector<std::string> expected = {
        "Assembling " + path("blink.a51"), "Pass 1 complete", "Pass 2 complete", "Ending address: 260", "",
        "Done - 0 error(s), 0 warning(s)"};
    EXPECT_EQ(outputLines(), expected);
    const CSimulator &sim = app->Simulator();
    const std::uint8_t code[] = {0x74, 0x05, 0x80, 0xFC};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sim.ReadCode(0x100 + i), code[i]) << i;
    // The cell at 0x102 comes from the first line of loop.inc: line numbers in code cells count
    // from 0, and the file is an index into the simulator's source list.
    const CodeCell included = sim.GetCodeCell(0x102);
    EXPECT_EQ(included.line, 0);
    ASSERT_GE(included.file, 0);
    EXPECT_EQ(sim.GetSourceFiles().at(included.file), path("loop.inc"));
    EXPECT_EQ(assembler->GetLocationCounter(), 0x104);
    // Four data bytes at 0100. The length, address, type and data bytes add up to 0x1FA, and 06
    // brings the low byte FA to zero.
    EXPECT_EQ(suite_test::fileBytes(path("blink.HEX")), ":04010000740580FC06\r\n:00000001FF\r\n");
    EXPECT_TRUE(std::filesystem::exists(path("blink.LST")));
    EXPECT_TRUE(std::filesystem::exists(path("blink.LNK")));
    EXPECT_FALSE(std::filesystem::exists(path("blink.SYM")));  // off by default
    commands.update();
    EXPECT_TRUE(commands.action(command::StartSimulator)->isEnabled());
    EXPECT_EQ(app->GetStatusText(), "Ready");
}

TEST_F(AssemblerPluginTest, StopEndsALongRunAtOnceWithItsCountsSoFar)
{
    // The one faulty line follows 12000 good ones. No events are processed between Build and
    // StopBuild, so the run is still going when it is stopped, and the count of 0 errors shows
    // that the last line was never reported.
    std::string source;
    for (int i = 0; i < 12000; ++i)
        source += "\tNOP\r\n";
    ScratchDir::writeFile(path("long.a51"), source + "\tMOV A,R8\r\n");
    startWithAssembler();
    app->GetSettings().generateSymFile = true;
    app->SetProjectPath(path("long.a51"));
    platform::CommandTable &commands = app->Commands();
    ASSERT_TRUE(commands.execute(command::Build));
    EXPECT_TRUE(assembler->IsRunning());
    commands.update();
    ASSERT_TRUE(commands.action(command::StopBuild)->isEnabled());
    ASSERT_TRUE(commands.execute(command::StopBuild));
    EXPECT_FALSE(assembler->IsRunning());
    EXPECT_EQ(outputLines().back(), "Done - 0 error(s), 0 warning(s)");
    // Stopping still completes the output files: the symbol file asked for above is written.
    EXPECT_TRUE(std::filesystem::exists(path("long.SYM")));
    commands.update();
    EXPECT_FALSE(commands.action(command::StopBuild)->isEnabled());
    EXPECT_TRUE(commands.action(command::Build)->isEnabled());

    // Gone, it leaves nothing behind for the commands to call.
    assembler.reset();
    // Destroying the plugin also withdraws it from the application, which is why Build is disabled
    // at the next update.
    EXPECT_EQ(app->Assembler(), nullptr);
    commands.update();
    EXPECT_FALSE(commands.action(command::Build)->isEnabled());
}

}  // namespace
}  // namespace petrel::test
