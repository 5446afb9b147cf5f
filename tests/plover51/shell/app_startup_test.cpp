/*
 * Takes the application through start and exit in scratch folders and checks what it leaves in the
 * settings, the database and the user's folders. A test first prepares stored values, files and
 * hooks, then calls start() and inspects the application and its frame. What is saved at exit can
 * be read after stop(). Settings persist between starts, so the table-driven tests set their
 * conditions again before each case.
 */
#include "ide_fixture.h"

#include "platform/qt/instance_link.h"

#include "plover51/editor/source_doc.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/settings_database.h"

#include "interfaces/optboxutil/property_string.h"

#include <QLabel>

using namespace plover51;
using namespace plover51::test;

namespace {

BreakpointList oneBreakpoint()
{
    BreakpointList list;
    list.push_back(std::make_unique<CBreakpoint>("/w/a/m.asm", 5));
    return list;
}

// A missing file reads as empty text, so the comparison fails with a message instead of
// dereferencing an empty optional.
std::string readAll(const std::string &path) { return suite_test::fileBytes(path).value_or(""); }

}  // namespace

// These follow the start-up's work-folder update step by step.
class StartupTest : public IdeTest {
protected:
    // Set in the constructor, so that it holds before any start. The start-up timer is then still
    // pending when start() returns, and a test can drive the update itself.
    StartupTest() { settleAtStart = false; }
};

TEST_F(StartupTest, TheDateStampDecidesWhetherTheSettingsStartAgain)
{
    // The limit is 1102848. A missing stamp or 1102847 resets the settings and stores 1102848;
    // 1102848 itself keeps them, and the higher 2000000 is kept without being lowered.
    const struct {
        std::optional<int> stamp;
        bool reset;
    } cases[] = {{std::nullopt, true}, {1102847, true}, {1102848, false}, {2000000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stamp ? std::to_string(*c.stamp) : "no stamp");
        // Both folders are cleared, so that a case sees only what is written below and nothing
        // from the case before it.
        std::filesystem::remove_all(scratch / "config");
        std::filesystem::remove_all(userData());
        std::filesystem::create_directories(userData());
        if (c.stamp)
            WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Date Stamp"), *c.stamp);
        // This path, the visible TTY bar and the saved breakpoint are the traces a reset has to
        // wipe. All differ from the defaults, so a kept setting cannot be mistaken for a fresh
        // one.
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Quenta Path"), "/opt/quenta");
        WriteProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("TTYWindowVisible"), 1);
        ASSERT_TRUE(saveSettingsDatabaseFile(database(), oneBreakpoint(), {}, "", ""));

        ASSERT_TRUE(start());
        EXPECT_EQ(app->isFreshStart(), c.reset);
        EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Date Stamp"), 0),
                  c.reset ? 1102848 : *c.stamp);
        EXPECT_EQ(app->settings().quentaPath, c.reset ? "quenta" : "/opt/quenta");
        EXPECT_EQ(frame().bar(TtyBarId)->isHidden(), c.reset);
        EXPECT_EQ(app->defaultBreakpoints().size(), c.reset ? 0u : 1u);
        stop();
    }
}

TEST_F(StartupTest, AFirstStartWritesEverySettingTheFoldersAndTheFileTypes)
{
    // The installation can be written, and is only read all the same.
    ASSERT_TRUE(start());
    const AppSettings &s = app->settings();
    EXPECT_EQ(s.workDirectory, work());
    EXPECT_EQ(s.binaryDirectory, userData());
    EXPECT_EQ(s.includeDirectory, install("Include"));
    EXPECT_EQ(s.helpDirectory, install("Documents"));
    EXPECT_TRUE(std::filesystem::is_directory(work()));
    // The current directory belongs to the whole process, so relative paths resolve in the work
    // folder from here on.
    EXPECT_EQ(std::filesystem::current_path(), work());
    EXPECT_EQ(app->DatabasePath(), database());
    // Validity is tested rather than the value, since a read with a default could not tell a
    // stored key from an absent one.
    for (const char *name :
         {"Work Directory", "Environment Work Directory", "Install Directory", "Include Directory", "Binary Directory",
          "Help Directory", "SFR File", "Quenta Path", "Microcontroller Family", "Target", "Tool Chain"})
        EXPECT_TRUE(GetProfileValue(QStringLiteral("Settings/") + QString::fromLatin1(name)).isValid()) << name;

    // Both default option strings come from the option library, with the
    // Include folder in their include keys.
    std::string folder;
    EXPECT_TRUE(_GetStrProperty(app->defaultOptions().asmOptions, "AsmIncludeDirectory", &folder));
    EXPECT_EQ(folder, install("Include"));
    EXPECT_TRUE(_GetStrProperty(app->defaultOptions().cOptions, "CIncludeDirectory", &folder));
    EXPECT_EQ(folder, install("Include"));

    const std::string desktop = readAll(scratch / "data/applications/plover51.desktop");
    // In a desktop entry %F stands for a list of files, so several can be opened with one launch.
    EXPECT_NE(desktop.find("--open %F"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("text/x-csrc"), std::string::npos);
    EXPECT_NE(readAll(scratch / "data/mime/packages/plover51.xml").find("*.zpr"), std::string::npos);
    EXPECT_TRUE(boxTexts().empty());

    // Nothing of the user's went into the installation.
    stop();
    EXPECT_TRUE(std::filesystem::exists(database()));
    std::vector<std::string> installed;
    // The walk is recursive, so a single entry means that Include is still empty as well as alone.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(scratch / "install"))
        installed.push_back(entry.path().filename().string());
    EXPECT_EQ(installed, std::vector<std::string>{"Include"});

    // The next start is no first start: the file types stay as they are.
    std::filesystem::remove(scratch / "data/applications/plover51.desktop");
    ASSERT_TRUE(start());
    // The entry was deleted just before this start, so its absence shows that the file types were
    // not registered again.
    EXPECT_FALSE(std::filesystem::exists(scratch / "data/applications/plover51.desktop"));
}

TEST_F(StartupTest, FoldersAnEarlierRunKeptInTheInstallationBecomeTheUsers)
{
    // A stored folder that is the installation or lies below it gives way to the user's default;
    // any other stays. With install("Bin") stored for both keys, the work folder becomes work()
    // and the binary folder userData().
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {install("Bin"), false},
        {install(""), false},
        {scratch / "elsewhere", true},
        {scratch / "installed", true},  // a neighbour, not inside
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Comes before the start so that the stored folders are taken up instead of being reset.
        keepSettings();
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Work Directory"), c.stored);
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Binary Directory"), c.stored);
        ASSERT_TRUE(start());
        EXPECT_EQ(app->settings().workDirectory, c.kept ? c.stored : work());
        EXPECT_EQ(app->settings().binaryDirectory, c.kept ? c.stored : userData());
        // The replacement must also reach the profile; otherwise the next start would read the old
        // folder again.
        EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Binary Directory"), {}),
                  app->settings().binaryDirectory);
        stop();
    }
}

TEST_F(StartupTest, AFileWhereTheWorkFolderGoesEndsTheStartWithAWarning)
{
    // Only the parent is made, because the next line puts a file at the work folder's own path.
    std::filesystem::create_directories(scratch / "home/Documents");
    suite_test::ScratchDir::writeFile(work(), "in the way");
    EXPECT_FALSE(start());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
    EXPECT_EQ(prompter.asked()[0].text,
              work() +
                  " is a file.\r\nA directory should be created.\r\nPlease rename the file "
                  "and try again.");
    // Nothing was saved over the settings of the failed start.
    app.reset();
    // Checked once the application is destroyed, so that a save made during its destruction would
    // show too.
    EXPECT_FALSE(std::filesystem::exists(database()));
}

TEST_F(StartupTest, TheWorkFolderIsUpdatedOneSubFolderPerStepAndEndsWithReady)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "with a damaged project" : "all projects open");
        std::filesystem::remove_all(work());
        std::filesystem::remove_all(scratch / "config");
        for (const std::string name : {"a", "b", "c"}) {
            std::filesystem::create_directories(work(name));
            suite_test::ScratchDir::writeFile(work(name + "/" + name + ".zpr"), "project");
        }
        // A folder without a project file still takes a step of its own: four steps, but three
        // updates.
        std::filesystem::create_directories(work("plain"));
        std::vector<std::string> updated;
        int closedAll = 0;
        // The hooks write to variables local to this pass, so the application has to be stopped
        // before the pass ends.
        configure = [&](IdeHooks &hooks) {
            hooks.project.updateProjectFile = [&, damaged](const std::string &path) {
                updated.push_back(path);
                // Only b is refused. The update goes on to the remaining folders, so the count
                // stays at three and the refusal adds one message box.
                return damaged && path.ends_with("/b.zpr") ? ProjectDirectoryUpdate::Outcome::NotAProject
                                                           : ProjectDirectoryUpdate::Outcome::Updated;
            };
            hooks.project.closeAllProjects = [&](bool ask) {
                EXPECT_FALSE(ask);
                ++closedAll;
                return true;
            };
        };
        ASSERT_TRUE(start());
        EXPECT_TRUE(app->isWorkspaceMissing());
        // The timer needs the event loop to fire. No events are processed here, so the direct
        // calls below set the pace.
        EXPECT_TRUE(frame().IsTimerRunning(IDT_STARTUP));

        QLabel *message = frame().pane(MessagePaneId);
        for (int step = 1; step <= 4; ++step) {
            app->UpdateProjectDirectory();
            EXPECT_EQ(message->text(), QStringLiteral("Updating project directory: %1.  Please wait !").arg(step));
        }
        // The fifth call finds no folder left and ends the update. By now the projects have been
        // closed once, not once per folder.
        app->UpdateProjectDirectory();
        EXPECT_EQ(message->text(), QStringLiteral("Ready"));
        EXPECT_EQ(updated.size(), 3u);
        EXPECT_EQ(closedAll, 1);
        EXPECT_EQ(boxTexts().size(), damaged ? 1u : 0u);
        stop();
    }
}

TEST_F(StartupTest, TheStartupTimerRunsTheUpdateToItsEnd)
{
    std::filesystem::create_directories(work("one"));
    std::filesystem::create_directories(work("two"));
    ASSERT_TRUE(start());
    // Here the event loop drives the steps. The wait ends when the timer stops; the pane text gets
    // a wait of its own.
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !frame().IsTimerRunning(IDT_STARTUP); }));
    EXPECT_TRUE(guitest::processEventsUntil([&] { return frame().pane(MessagePaneId)->text() == "Ready"; }));
}

TEST_F(StartupTest, TheSettingsDatabaseThroughStartAndExit)
{
    keepSettings();
    ASSERT_TRUE(start());
    app->defaultBreakpoints().push_back(std::make_unique<CBreakpoint>("/w/a/m.asm", 5));
    app->defaultWatches().push_back(std::make_unique<MEMVAL>(nullptr, IDataSpace, "count", 0x30, "", -1, 0, 1));
    app->defaultOptions() = {"asm", "c"};
    stop();

    BreakpointList breakpoints;
    breakpoints.push_back(std::make_unique<CBreakpoint>("/w/a/m.asm", 5));
    WatchList watches;
    watches.push_back(std::make_unique<MEMVAL>(nullptr, IDataSpace, "count", 0x30, "", -1, 0, 1));
    // The expected bytes come from the library's own writer, given equal lists. This proves that
    // the exit saved everything, but does not pin the format itself.
    const std::vector<std::uint8_t> golden = writeSettingsDatabase(breakpoints, watches, "asm", "c");
    EXPECT_EQ(readAll(database()), std::string(golden.begin(), golden.end()));

    ASSERT_TRUE(start());
    ASSERT_EQ(app->defaultBreakpoints().size(), 1u);
    EXPECT_EQ(app->defaultBreakpoints()[0]->line(), 5);
    ASSERT_EQ(app->defaultWatches().size(), 1u);
    EXPECT_EQ(app->defaultWatches()[0]->name(), "count");
    EXPECT_EQ(app->defaultOptions().asmOptions, "asm");
    EXPECT_EQ(app->defaultOptions().cOptions, "c");
    // At exit the lists are stored and emptied.
    app->mainFrame()->close();
    // The exit steps are called directly here, so that the lists can be read from the application
    // right afterwards.
    app->ExitInstance();
    EXPECT_TRUE(app->defaultBreakpoints().empty());
    EXPECT_TRUE(app->defaultWatches().empty());
}

TEST_F(StartupTest, OlderAndDamagedDatabasesAtStart)
{
    BreakpointList one = oneBreakpoint();
    std::vector<std::uint8_t> good = writeSettingsDatabase(one, {}, "asm", "c");
    // The version stands low byte first: 0x9B 0x01 is 411, so changing byte 0 to 0x9A gives 410
    // and to 0x9C gives 412. The records behind it stay those of 411.
    std::vector<std::uint8_t> version410 = good;
    version410[0] = 0x9A;
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> badTag = good;
    badTag[6] = 0x34;
    std::vector<std::uint8_t> version412 = good;
    version412[0] = 0x9C;
    // An older version is passed over without a message, and a newer one is read as far as its
    // records allow. Contents that cannot be read are set aside as a .bad file, with one message
    // box.
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
        bool setAside;
        std::size_t breakpoints;
    } cases[] = {
        {"version 410", version410, false, 0},
        {"version 412 with 411 records", version412, false, 1},
        {"truncated", truncated, true, 0},
        {"damaged tag", badTag, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(userData());
        std::filesystem::create_directories(userData());
        // Boxes are counted per case, so those of the case before have to go.
        prompter.clear();
        keepSettings();
        suite_test::ScratchDir::writeFile(database(), std::string(c.bytes.begin(), c.bytes.end()));

        ASSERT_TRUE(start());
        EXPECT_EQ(app->defaultBreakpoints().size(), c.breakpoints);
        // No breakpoints means that nothing was taken from the file, so the options must be the
        // defaults with the Include folder and not the stored "asm".
        if (c.breakpoints == 0) {
            std::string folder;
            EXPECT_TRUE(_GetStrProperty(app->defaultOptions().asmOptions, "AsmIncludeDirectory", &folder));
            EXPECT_EQ(folder, install("Include"));
        }
        EXPECT_EQ(std::filesystem::exists(database() + ".bad"), c.setAside);
        ASSERT_EQ(boxTexts().size(), c.setAside ? 1u : 0u);
        stop();
        // The next save is a 411 database again.
        EXPECT_EQ(readAll(database()).substr(0, 4), std::string("\x9B\x01\x00\x00", 4));
    }
}

TEST_F(StartupTest, ABoardTargetSwitchesTheSimulatorOffAndConnectsTheLink)
{
    // Target 0 is the simulator; 1 and 2 are boards. The counters are tested for zero or not, so
    // the start may call a hook more than once. For target 1, connects is above zero and
    // disconnects stays zero.
    for (int target : {0, 1, 2}) {
        SCOPED_TRACE(target);
        keepSettings();
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Target"), target);
        int connects = 0, disconnects = 0;
        configure = [&](IdeHooks &hooks) {
            hooks.tty.connect = [&] { ++connects; };
            hooks.tty.disconnect = [&] { ++disconnects; };
        };
        ASSERT_TRUE(start());
        EXPECT_EQ(app->isSimulatorActive(), target == 0);
        EXPECT_EQ(connects > 0, target != 0);
        EXPECT_EQ(disconnects > 0, target == 0);
        stop();
    }
}

TEST_F(StartupTest, WithoutATtyBarTheTargetPaneNamesTheSimulator)
{
    ASSERT_TRUE(start());
    // The panes are filled while events are processed, so their text is waited for and not read
    // straight after the start.
    EXPECT_TRUE(
        guitest::processEventsUntil([&] { return frame().pane(TargetPaneId)->text() == QStringLiteral("Quillon51"); }));
    EXPECT_TRUE(guitest::processEventsUntil([&] { return frame().pane(ToolChainPaneId)->text() == "V4"; }));
}

TEST_F(StartupTest, FilesFromTheDesktopReachTheRunningInstance)
{
    ASSERT_TRUE(start());
    const std::string source = scratch / "blink.asm";
    suite_test::ScratchDir::writeFile(source, "        SJMP $\n");
    // Sender and receiver share this process. The hand-over returns first, and the document opens
    // once the event loop runs below.
    ASSERT_TRUE(platform::InstanceLink::handOver(InstanceName, {QString::fromStdString(source)}));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return frame().GetActiveSourceDoc() != nullptr; }));
    EXPECT_EQ(frame().GetActiveSourceDoc()->path(), QString::fromStdString(source));
    // Comparing the text as well shows that the file was loaded and not merely named.
    EXPECT_EQ(frame().GetActiveSourceDoc()->text(), QByteArray("        SJMP $\n"));
}

namespace {

// Page references as the debugger's caches count them; a cache that goes
// while a value still holds a page is a fault the test reports.
struct CountedPages : MemoryPages {
    explicit CountedPages(int &held, bool &releasedLate) : held_(held), releasedLate_(releasedLate) {}
    // Noted at the moment of destruction, because a count read later could not tell whether the
    // last release came before or after the cache went.
    ~CountedPages() override { releasedLate_ = held_ != 0; }
    // The page arguments are ignored, since the test is about the balance of references and not
    // about which pages are held.
    void AddRef(int, std::uint16_t) override { ++held_; }
    void Release(int, std::uint16_t) override { --held_; }
    int &held_;
    bool &releasedLate_;
};

}  // namespace

TEST_F(StartupTest, DefaultWatchesHoldTheirPagesOnlyWhileTheCachesExist)
{
    keepSettings();
    WatchList watches;
    watches.push_back(std::make_unique<MEMVAL>(nullptr, XDataSpace, "buffer", 0x1000, "", -1, 0, 0));
    std::filesystem::create_directories(userData());
    ASSERT_TRUE(saveSettingsDatabaseFile(database(), {}, watches, "", ""));
    // Declared outside the cache, because both are read after stop() has destroyed it.
    int held = 0;
    bool releasedLate = false;
    configure = [&](IdeHooks &hooks) {
        // Installed before the start, since the stored watch takes its page while the start loads
        // the database.
        hooks.createMemoryPages = [&] { return std::make_unique<CountedPages>(held, releasedLate); };
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(held, 1);
    stop();
    // Zero shows that the page was given back; the flag below shows that this happened while the
    // cache still existed.
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(releasedLate);
}
