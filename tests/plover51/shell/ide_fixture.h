#pragma once
// A main IDE started for real, offscreen, in a fresh folder: the profile,
// the home, the XDG folders and the installation folder all lie in it, the
// prompter is scripted and the Qt message router installed.

#include "platform/install_folder.h"
#include "platform/prompter.h"
#include "platform/qt/gui_test_support.h"
#include "platform/qt/message_router.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/profile.h"

#include "tests/support/scratch_dir.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <utility>

namespace plover51::test {

// The profile, the home, the XDG folders and the installation inside the
// folder.
inline void useIdeFolders(const suite_test::ScratchDir &scratch)
{
    // The installation ships its Include folder.
    for (const char *folder : {"config", "data", "run", "install/Include", "home"})
        std::filesystem::create_directories(scratch / folder);
    ::chmod((scratch / "run").c_str(), 0700);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(scratch / "config"));
    qputenv("HOME", QByteArray::fromStdString(scratch / "home"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(scratch / "config"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(scratch / "data"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(scratch / "run"));
    platform::setInstallFolderOverride(scratch / "install");
}

// A scripted prompter that does something once, when the next box comes:
// what may happen in a box's event loop meanwhile.
struct InterruptedPrompter : platform::ScriptedPrompter {
    std::function<void()> duringNextBox;
    platform::Answer messageBox(const platform::MessageBoxRequest &request) override
    {
        if (duringNextBox)
            std::exchange(duringNextBox, nullptr)();
        return ScriptedPrompter::messageBox(request);
    }
};

class IdeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::application();
        router = std::make_unique<platform::QtMessageRouter>();
        useIdeFolders(scratch);
    }

    void TearDown() override
    {
        stop();
        router.reset();
        platform::setInstallFolderOverride({});
    }

    // Profile values as an earlier run left them; a stamp keeps them.
    void keepSettings() { WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Date Stamp"), 1102848); }

    // A first start updates the work folder a second later and ends by
    // closing every project and showing "Ready"; unless told otherwise the
    // update runs to its end here, before the test can open anything.
    bool start()
    {
        app = std::make_unique<CPLOVERApp>();
        if (configure)
            configure(app->hooks());
        if (!app->InitInstance())
            return false;
        for (int step = 0; settleAtStart && app->isWorkspaceMissing() && !app->isProjectDirectoryUpdated(); ++step) {
            if (step == 10000)
                return false;
            app->UpdateProjectDirectory();
        }
        return true;
    }

    // Closes the window as the user does and runs the shut-down.
    void stop()
    {
        if (!app)
            return;
        if (ZIDEFrameWnd *f = app->mainFrame(); f != nullptr && f->isVisible())
            f->close();
        app->ExitInstance();
        if (releaseParts)
            releaseParts();
        app.reset();
        QCoreApplication::processEvents();
    }

    ZIDEFrameWnd &frame() { return *app->mainFrame(); }
    std::string install(const std::string &name) const { return scratch / ("install/" + name); }
    // The user's work folder, and what lies in it.
    std::string work(const std::string &name = {}) const
    {
        return scratch / (name.empty() ? "home/Documents/Plover51" : "home/Documents/Plover51/" + name);
    }
    // The user's data folder of the program.
    std::string userData() const { return scratch / "data/Norvane/Plover51"; }
    std::string database() const { return userData() + "/Plover51.zdb"; }
    std::vector<std::string> boxTexts() const { return prompter.messageTexts(); }

    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts{prompter};
    std::unique_ptr<platform::QtMessageRouter> router;
    std::function<void(IdeHooks &)> configure;
    // Whether start() runs a first start's work-folder update to its end.
    bool settleAtStart = true;
    // The parts a test made go after the shut-down and before the program,
    // as in main.
    std::function<void()> releaseParts;
    std::unique_ptr<CPLOVERApp> app;
};

}  // namespace plover51::test
