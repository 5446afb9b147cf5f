// Files handed from a second start to the running instance over the local
// socket: only to the program named, as absolute paths, and never to a
// second listener.
#include "platform/qt/gui_test_support.h"
#include "platform/qt/instance_link.h"
#include "tests/support/scratch_dir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

class InstanceLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::application();
        ::chmod(run.path().c_str(), 0700);
        // Qt takes its runtime location from this variable and expects a directory closed to other
        // users, hence the mode 0700 set above.
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(run.path().string()));
        previous_ = QDir::currentPath();
        // Relative paths are resolved against the current directory, so it is moved to a known
        // place and put back in TearDown, which runs before the scratch directory member is
        // destroyed.
        QDir::setCurrent(QString::fromStdString(run.path().string()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    suite_test::ScratchDir run;

private:
    QString previous_;
};

}  // namespace

TEST_F(InstanceLinkTest, FilesReachTheRunningInstanceOfThatProgramOnly)
{
    QStringList toA, toB;
    InstanceLink a(QStringLiteral("a"), [&](const QStringList &paths) { toA += paths; });
    InstanceLink b(QStringLiteral("b"), [&](const QStringList &paths) { toB += paths; });
    ASSERT_TRUE(a.listen());
    ASSERT_TRUE(b.listen());
    EXPECT_NE(InstanceLink::serverName(QStringLiteral("a")), InstanceLink::serverName(QStringLiteral("b")));

    // The relative path loses its "src/.." without a src directory being there, and the path with
    // a space must arrive as one entry.
    ASSERT_TRUE(InstanceLink::handOver(QStringLiteral("a"),
                                       {QStringLiteral("src/../blink.a51"), QStringLiteral("/w/x y.a51")}));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return toA.size() == 2; }));
    // Read back from Qt instead of taken from run, because the system may report the directory
    // with symbolic links resolved.
    const QString here = QDir::currentPath();
    EXPECT_EQ(toA, QStringList({here + QStringLiteral("/blink.a51"), QStringLiteral("/w/x y.a51")}));
    EXPECT_TRUE(toB.isEmpty());

    // A second start of a listens no more; nobody listens for c.
    InstanceLink second(QStringLiteral("a"), [](const QStringList &) {});
    EXPECT_FALSE(second.listen());
    // The failed listen must not have taken the name away from the first listener.
    EXPECT_TRUE(a.isListening());
    EXPECT_FALSE(InstanceLink::handOver(QStringLiteral("c"), {QStringLiteral("/w/z.a51")}));
}

TEST_F(InstanceLinkTest, AnInstanceThatEndedLeavesTheNameFree)
{
    {
        InstanceLink first(QStringLiteral("a"), [](const QStringList &) {});
        ASSERT_TRUE(first.listen());
    }
    // The name was in use a moment ago, but with its listener destroyed at the end of the block a
    // hand-over has to fail instead of seeming to succeed.
    EXPECT_FALSE(InstanceLink::handOver(QStringLiteral("a"), {QStringLiteral("/w/z.a51")}));
    QStringList received;
    InstanceLink next(QStringLiteral("a"), [&](const QStringList &paths) { received += paths; });
    ASSERT_TRUE(next.listen());
    ASSERT_TRUE(InstanceLink::handOver(QStringLiteral("a"), {QStringLiteral("/w/z.a51")}));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QStringList({QStringLiteral("/w/z.a51")}));
}
