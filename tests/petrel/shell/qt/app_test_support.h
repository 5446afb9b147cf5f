// A program under test: the profile, the XDG folders, the current folder and
// the files in a fresh folder, a scripted prompter, and the application
// started offscreen.
#pragma once

#include "petrel/shell/qt/child_frame.h"
#include "petrel/shell/qt/editor_plugin.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "platform/prompter.h"
#include "platform/qt/gui_test_support.h"
#include "tests/support/scratch_dir.h"

#include <QDir>
#include <QMdiArea>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace petrel::test {

using suite_test::ScratchDir;

class PetrelAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::application();
        const QString config = QString::fromStdString(folder / "config");
        QDir().mkpath(config);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_DATA_HOME", QString::fromStdString(folder / "data").toUtf8());
        // The instance link's socket: each test its own, so tests side by
        // side never hand files to each other.
        const std::string run = folder / "run";
        std::filesystem::create_directories(run);
        ::chmod(run.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.path()));
        usePrompter_.emplace(prompter);
    }
    void TearDown() override
    {
        app.reset();
        usePrompter_.reset();
        QDir::setCurrent(previousFolder_);
    }

    // Starts the program as main does.
    CPetrelApp &start(const QStringList &arguments = {})
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        EXPECT_TRUE(app->InitInstance(arguments));
        return *app;
    }
    // Closes the main window as the user does, with the exit save.
    void exit()
    {
        app->MainFrame()->close();
        app.reset();
    }

    std::string path(const std::string &name) const { return folder / name; }
    QMdiArea &area() { return *app->MainFrame()->MdiArea(); }
    QList<CChildFrame *> frames() { return app->ChildFrames(); }

    ScratchDir folder;
    platform::ScriptedPrompter prompter;
    std::unique_ptr<CPetrelApp> app;

private:
    QString previousFolder_;
    std::optional<platform::ScopedPrompter> usePrompter_;
};

}  // namespace petrel::test
