// The program's own QApplication, in a test program of its own: an
// exception that escapes an event handler.

#include "plover51/shell/exception_guard.h"

#include "ide_fixture.h"

#include <QTimer>

#include <stdexcept>

using namespace plover51;
using namespace plover51::test;

TEST(EventLoop, AnEscapingExceptionEndsTheLoopAndTheShutDownStillSaves)
{
    // QApplication keeps referring to argc and argv, so they must live at least as long as it
    // does.
    static int argc = 1;
    static char name[] = "event-loop-test";
    static char *argv[] = {name, nullptr};
    PloverApplication application(argc, argv);
    suite_test::ScratchDir scratch;
    useIdeFolders(scratch);
    {
        // The inner block destroys the program, the prompter and the router while the application
        // object still exists.
        platform::QtMessageRouter router;
        platform::ScriptedPrompter prompter;
        platform::ScopedPrompter prompts(prompter);
        CPLOVERApp app;
        ASSERT_TRUE(app.InitInstance());
        const std::string database = scratch / "data/Norvane/Plover51/Plover51.zdb";
        // Neither the database nor the layout value exists yet, so finding them after Run() shows
        // that the shut-down wrote them.
        ASSERT_FALSE(std::filesystem::exists(database));
        ASSERT_FALSE(GetProfileValue(QStringLiteral("WindowLayout/ProjectManagerVisible")).isValid());

        // The timer fires inside the loop that Run() starts. The exception ends that loop with
        // result 2, and its text stays readable through EscapedException().
        QTimer::singleShot(50, [] { throw std::runtime_error("a handler failed"); });
        EXPECT_EQ(app.Run(), 2);
        EXPECT_EQ(EscapedException(), "a handler failed");
        EXPECT_TRUE(std::filesystem::exists(database));
        EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("ProjectManagerVisible"), -1), 1);
    }
    platform::setInstallFolderOverride({});
}
