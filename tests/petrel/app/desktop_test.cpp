// The program on the desktop: its entry, the source file type and the icon
// written on every start where they differ, and a file opened from the
// desktop handed by a second start of the real program to the first.
#include "petrel/shell/qt/app_test_support.h"
#include "petrel/shell/qt/shell_file_types.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/stat.h>

namespace petrel::test {
namespace {

const char *const kMimeType = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The source files of the stand-alone 8051 IDE. -->
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-petrel-source">
    <sub-class-of type="text/plain"/>
    <comment>8051 Source Document</comment>
    <glob pattern="*.a51"/>
  </mime-type>
</mime-info>
)";

std::string desktopEntry(const std::string &program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Petrel\n"
           "GenericName=8051 Development Environment\n"
           "Comment=Editor, assembler, simulator and board link for 8051 microcontrollers\n"
           "Exec=\"" +
        program +
        "\" --open %F\n"
        "Icon=petrel\n"
        "Terminal=false\n"
        "Categories=Development;IDE;\n"
        "MimeType=text/x-petrel-source;\n";
}

class Desktop : public PetrelAppTest {
protected:
    std::string data(const std::string &name) const { return folder / ("data/" + name); }
    std::string read(const std::string &name) const { return suite_test::fileBytes(data(name)).value_or("(none)"); }
    // A save puts a new file in place: the number changes with every write.
    ino_t inode(const std::string &name) const
    {
        struct stat status {};
        return ::stat(data(name).c_str(), &status) == 0 ? status.st_ino : 0;
    }
};

const std::string kEntry = "applications/petrel.desktop";
const std::string kMime = "mime/packages/petrel.xml";
const std::string kIcon = "icons/hicolor/scalable/apps/petrel.svg";

TEST_F(Desktop, EveryStartWritesTheEntryTypeAndIconWhereTheyDiffer)
{
    start();
    EXPECT_EQ(read(kEntry), desktopEntry(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(read(kMime), kMimeType);
    EXPECT_TRUE(read(kIcon).starts_with("<svg"));
    const ino_t entry = inode(kEntry);
    const ino_t mime = inode(kMime);
    const ino_t icon = inode(kIcon);
    ASSERT_NE(entry, 0u);

    // Found as they are: nothing is written again.
    app.reset();
    start();
    EXPECT_EQ(inode(kEntry), entry);
    EXPECT_EQ(inode(kMime), mime);
    EXPECT_EQ(inode(kIcon), icon);

    // A changed entry, a longer one and a missing type come back; the icon
    // stays as it was.
    app.reset();
    ScratchDir::writeFile(data(kEntry), "[Desktop Entry]\nExec=other\n");
    ScratchDir::writeFile(data(kMime), std::string(kMimeType) + "<!-- more -->\n");
    start();
    EXPECT_EQ(read(kEntry), desktopEntry(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(read(kMime), kMimeType);
    EXPECT_EQ(inode(kIcon), icon);
    app.reset();
    std::filesystem::remove(data(kMime));
    start();
    EXPECT_EQ(read(kMime), kMimeType);
}

TEST_F(Desktop, TheEntryQuotesTheProgramsPath)
{
    EXPECT_EQ(DesktopEntryText(QStringLiteral("/opt/my \"petrel\"/$bin/petrel")).toStdString(),
              desktopEntry("/opt/my \\\"petrel\\\"/\\$bin/petrel"));
}

TEST_F(Desktop, AFileOpenedFromTheDesktopGoesToTheRunningInstance)
{
    start();
    ScratchDir::writeFile(path("blink.a51"), "LOOP:\tCPL\tP1.0\r\n\tSJMP\tLOOP\r\n\tEND\r\n");
    ScratchDir::writeFile(path("count.a51"), "\tEND\r\n");

    // The second start, as the desktop makes it, in the files' folder.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(QString::fromStdString(folder.path()));
    second.start(QStringLiteral(PETREL_PROGRAM),
                 {QStringLiteral("--open"), QStringLiteral("blink.a51"), QString::fromStdString(path("count.a51"))});
    ASSERT_TRUE(guitest::processEventsUntil([&] { return frames().size() == 2; }));
    for (const char *name : {"blink.a51", "count.a51"})
        EXPECT_NE(app->FindSourceDocument(path(name)), nullptr) << name;
    ASSERT_TRUE(guitest::processEventsUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // Opened again: the open document comes forward, no second window.
    platform::Document *blink = app->FindSourceDocument(path("blink.a51"));
    auto activeDocument = [&] {
        auto *frame = qobject_cast<CChildFrame *>(area().activeSubWindow());
        return frame != nullptr ? frame->Document() : nullptr;
    };
    ASSERT_NE(activeDocument(), blink);
    QProcess third;
    third.setProcessEnvironment(second.processEnvironment());
    third.start(QStringLiteral(PETREL_PROGRAM), {QStringLiteral("--open"), QString::fromStdString(path("blink.a51"))});
    ASSERT_TRUE(guitest::processEventsUntil([&] { return activeDocument() == blink; }));
    EXPECT_EQ(frames().size(), 2);
    ASSERT_TRUE(guitest::processEventsUntil([&] { return third.state() == QProcess::NotRunning; }));
    EXPECT_EQ(third.exitCode(), 0);
}

}  // namespace
}  // namespace petrel::test
