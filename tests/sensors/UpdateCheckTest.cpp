// The update check: the maintenance tool run through a stand-in "sudo" on PATH that records its
// arguments and ends with the exit code the test chooses, crashes or hangs.

#include "CapturingLogger.h"
#include "StandInSudo.h"
#include "TestSupport.h"
#include "sensors/ExternalDevices.h"
#include "sensors/UpdateCheck.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <signal.h>

namespace {

using velmora::ecs::devices::ExternalDevices;
using velmora::ecs::devices::UpdateCheck;

class UpdateCheckTest : public CapturedLogTest {
protected:
    void writeSudo(QByteArray const& ending) { m_sudo.setEnding(ending); }
    QByteArray calls() const { return m_sudo.calls(); }

    testsupport::StandInSudo m_sudo{"exit 0"};
};

TEST_F(UpdateCheckTest, ReportsTheToolsExitCodeOrItsCrash)
{
    struct Case {
        QByteArray ending;
        int code;
        int status;
    };
    for (Case const& c : {Case{"exit 0", 0, 0}, Case{"exit 1", 1, 0}, Case{"exit 2", 2, 0}, Case{"exit 3", 3, 0},
                          Case{"exit 7", 7, 0}, Case{"kill -SEGV $$", -1, 1}}) {
        SCOPED_TRACE(c.ending.toStdString());
        writeSudo(c.ending);
        ExternalDevices devices(nullptr);
        QSignalSpy finished(&devices, &ExternalDevices::checkUpdatesFinished);
        devices.checkUpdates();
        ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 1; }, "the end of the check"));
        if (c.status == 0) {
            EXPECT_EQ(finished.at(0).at(0).toInt(), c.code);
        }
        EXPECT_EQ(finished.at(0).at(1).toInt(), c.status);
    }
    QByteArray const expected = "-n " + QFile::encodeName(m_sudo.root()) + "/opt/velmora/orvane/bin/vlm-maintenance check_updates\n";
    EXPECT_EQ(calls(), expected.repeated(6));
}

TEST_F(UpdateCheckTest, OneCheckAtATimeAndAHangingOneTimesOut)
{
    writeSudo("exec sleep 30");
    // Long enough for a check that ends at once to end within it on a busy machine.
    UpdateCheck check(nullptr, 3000);
    QSignalSpy finished(&check, &UpdateCheck::finished);
    EXPECT_TRUE(check.start());
    EXPECT_FALSE(check.start()) << "one at a time";
    EXPECT_TRUE(m_log->contains(3, "update check already running"));
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 1; }, "the time-out"));
    EXPECT_EQ(finished.at(0).at(1).toInt(), 1);
    EXPECT_TRUE(m_log->contains(4, "update check timed out"));
    EXPECT_FALSE(check.isRunning());
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 1) << "the killed process reports nothing more";

    writeSudo("exit 1");
    EXPECT_TRUE(check.start()) << "a new check after the time-out";
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 2; }, "the second check"));
    EXPECT_EQ(finished.at(1).at(0).toInt(), 1);
}

// The check at its time-out is ended as every command is, SIGTERM first: sudo passes it on to the
// tool it runs as root (a tool no signal of the module reaches), and the time-out is told once
// sudo and its tool have ended. Likewise for a check still running when its owner goes.
TEST_F(UpdateCheckTest, AHangingCheckEndsWithTheToolSudoRuns)
{
    testsupport::TempDir dir;
    QString const printed = dir.filePath(QStringLiteral("pids"));
    writeSudo("exec > '" + QFile::encodeName(printed) + "'\n" + testsupport::StandInSudo::kRelayingToAHangingTool);
    auto const toolOf = [&printed]() -> qint64 {
        QFile file(printed);
        QByteArray const text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return text.endsWith('\n') ? text.simplified().split(' ').last().toLongLong() : 0;
    };
    auto const expectEnded = [](qint64 tool) {
        EXPECT_TRUE(testsupport::waitFor([tool] { return testsupport::processEnded(tool); }, "the tool's end", 5000));
        if (!testsupport::processEnded(tool))
            ::kill(static_cast<pid_t>(tool), SIGKILL);
    };
    {
        UpdateCheck check(nullptr, 3000);
        QSignalSpy finished(&check, &UpdateCheck::finished);
        ASSERT_TRUE(check.start());
        ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 1; }, "the time-out"));
        EXPECT_EQ(finished.at(0), (QList<QVariant>{-1, 1}));
        qint64 const tool = toolOf();
        ASSERT_GT(tool, 0);
        EXPECT_TRUE(testsupport::processEnded(tool)) << "the time-out was told while the tool ran on";
        expectEnded(tool);
    }
    QFile::remove(printed);
    qint64 tool = 0;
    {
        UpdateCheck check;
        ASSERT_TRUE(check.start());
        ASSERT_TRUE(testsupport::waitFor([&] { return (tool = toolOf()) > 0; }, "the tool's start"));
    }
    expectEnded(tool);
}

TEST_F(UpdateCheckTest, ACheckThatCannotStartIsReportedAsCrashed)
{
    m_sudo.hide();
    UpdateCheck check;
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.start();
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 1; }, "the failed start"));
    EXPECT_EQ(finished.at(0).at(1).toInt(), 1);
    EXPECT_TRUE(m_log->contains(4, "update check not started"));
    EXPECT_FALSE(check.isRunning());
}

} // namespace
