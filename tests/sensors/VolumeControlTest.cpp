// The loudspeaker volume through the volume command's stand-in, which records its runs and keeps
// the level it was given: sets carry the one level argument within the operator's range, each set
// is read back, and a read that failed or printed no number gives no figure.

#include "CapturingLogger.h"
#include "SimMaintenanceTool.h"
#include "TestSupport.h"
#include "service/SystemInfoModel.h"
#include "service/VolumeControl.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using velmora::ecs::gui::SystemInfoModel;
using velmora::ecs::gui::VolumeControl;

class VolumeControlTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root()));
    }
    void TearDown() override
    {
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }
    QString root() const { return m_dir.path(); }
    QList<QStringList> calls() const { return sim::volumeCommandCalls(root()); }
    // Runs until the control has no run left and its level is `level`.
    ::testing::AssertionResult levelBecomes(VolumeControl const& control, int level, int runs)
    {
        return testsupport::waitFor([&] { return calls().size() == runs && control.level() == level; },
                                    "the volume command's runs");
    }
    // The reads that failed so far, as the control logs each.
    int failedReads() const
    {
        auto const lines = m_log->lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [](auto const& line) { return line.second.find("volume not read: ") != std::string::npos; }));
    }
    void replaceCommand(QByteArray const& body)
    {
        QFile command(root() + VolumeControl::kCommand);
        ASSERT_TRUE(command.open(QIODevice::WriteOnly | QIODevice::Truncate));
        command.write("#!/bin/sh\n" + body);
    }

    testsupport::TempDir m_dir;
};

TEST(VolumeLevelTest, TheOutputReadsAsADecimalNumberOrNone)
{
    struct Case {
        QByteArray output;
        std::optional<int> level;
    };
    for (Case const& c : {Case{"55\n", 55}, Case{"55", 55}, Case{" 70 \n", 70}, Case{"0\n", 0}, Case{"", std::nullopt},
                          Case{"\n", std::nullopt}, Case{"loud\n", std::nullopt}, Case{"55%\n", std::nullopt},
                          Case{"5 5\n", std::nullopt}}) {
        SCOPED_TRACE(c.output.toStdString());
        EXPECT_EQ(VolumeControl::parseLevel(c.output), c.level);
    }
}

TEST_F(VolumeControlTest, ASetRunsTheCommandWithTheLevelAloneAndReadsItBack)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    VolumeControl control;
    QSignalSpy changed(&control, &VolumeControl::levelChanged);
    control.refresh();
    ASSERT_TRUE(levelBecomes(control, 55, 1));
    control.setLevel(70);
    ASSERT_TRUE(levelBecomes(control, 70, 3));
    EXPECT_EQ(calls(), (QList<QStringList>{{}, {"70"}, {}}));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(VolumeControlTest, LevelsOutsideTheOperatorsRangeAreHeldWithinIt)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    struct Case {
        int asked;
        int set;
    };
    int runs = 0;
    VolumeControl control;
    for (Case const& c : {Case{150, 100}, Case{3, 10}, Case{-20, 10}, Case{100, 100}, Case{10, 10}}) {
        SCOPED_TRACE(c.asked);
        control.setLevel(c.asked);
        runs += 2;
        ASSERT_TRUE(levelBecomes(control, c.set, runs));
        EXPECT_EQ(calls().at(runs - 2), QStringList{QString::number(c.set)});
    }
}

TEST_F(VolumeControlTest, OnlyTheNewestOfTheLevelsSetDuringARunIsSetAfterIt)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    VolumeControl control;
    control.setLevel(20);
    control.setLevel(30);
    control.setLevel(40);
    ASSERT_TRUE(levelBecomes(control, 40, 3));
    EXPECT_EQ(calls(), (QList<QStringList>{{"20"}, {"40"}, {}}));
}

// A read that gives no level (the command writes past its cap, is not there, reports a failure,
// passes its time limit or prints no number) gives no figure. Before a level was read the level is
// not known, never 0, and the officer is told once why, however many reads fail; a set from there
// is announced with the level still not known. Once a level was read a failed read leaves it as it
// was and tells nothing. The next read that succeeds brings the figure back.
TEST_F(VolumeControlTest, AFailedReadGivesNoFigureAndTellsOnceWhyTheVolumeIsNotKnown)
{
    struct Case {
        char const* name;
        std::function<void()> breakCommand;
        QString why;
    };
    QString const command = root() + VolumeControl::kCommand;
    std::vector<Case> const cases{
        {"writes past its cap", [&] { replaceCommand("while :; do echo 55; done\n"); },
         "the volume tool wrote more than 4096 bytes of output"},
        {"not there", [&] { ASSERT_TRUE(QFile::remove(command)); }, "the volume tool could not be started"},
        {"reports a failure", [&] { replaceCommand("echo 55\nexit 3\n"); }, "the volume tool reported a failure (code 3)"},
        {"passes its time limit", [&] { replaceCommand("exec sleep 30\n"); }, "the volume tool did not answer"},
        {"prints no number", [&] { replaceCommand("echo muted\n"); }, "the volume tool printed no level"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        restartCapture();
        ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
        c.breakCommand();
        // Long enough for a good command to end in time on a loaded machine.
        VolumeControl control(nullptr, 2000);
        QSignalSpy told(&control, &VolumeControl::volumeNotKnown);
        QSignalSpy changed(&control, &VolumeControl::levelChanged);
        control.refresh();
        ASSERT_TRUE(testsupport::waitFor([&] { return failedReads() == 1; }, "a failed read"));
        EXPECT_EQ(control.level(), std::nullopt);
        EXPECT_EQ(told.count(), 1);
        EXPECT_EQ(told.value(0).value(0).toString(), "Volume not known: " + c.why);
        EXPECT_EQ(changed.count(), 0);
        control.setLevel(60);
        ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 1; }, "the read after the set"));
        EXPECT_EQ(failedReads(), 2);
        EXPECT_EQ(control.level(), std::nullopt);
        EXPECT_EQ(told.count(), 1) << "told once";

        ASSERT_TRUE(sim::installVolumeCommand(root(), 65));
        control.refresh();
        ASSERT_TRUE(testsupport::waitFor([&] { return control.level() == 65; }, "the figure back"));
        c.breakCommand();
        control.refresh();
        ASSERT_TRUE(testsupport::waitFor([&] { return failedReads() == 3; }, "a failed read after a good one"));
        EXPECT_EQ(control.level(), 65);
        EXPECT_EQ(told.count(), 1);
    }
}

TEST_F(VolumeControlTest, AHangingCommandEndsAtTheTimeOut)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    replaceCommand("exec sleep 30\n");
    // Long enough for the good command after the hanging one to end in time on a loaded machine.
    VolumeControl control(nullptr, 3000);
    control.refresh();
    ASSERT_TRUE(testsupport::waitFor([&] { return m_log->contains(3, "volume command did not end in time"); },
                                     "the time-out"));
    ASSERT_TRUE(sim::installVolumeCommand(root(), 65));
    control.refresh();
    ASSERT_TRUE(testsupport::waitFor([&] { return control.level() == 65; }, "a read after the hanging one"));
}

TEST_F(VolumeControlTest, ARunStillGoingAtShutdownEndsWithTheControl)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    QString const started = root() + "/started";
    replaceCommand("touch '" + QFile::encodeName(started) + "'\nexec sleep 30\n");
    {
        VolumeControl control;
        control.refresh();
        ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(started); }, "the command running"));
    }
    // The fixture fails on Qt's warning of a process destroyed while running.
}

TEST_F(VolumeControlTest, TheInformationModelReadsTheVolumeAtStartAndAnnouncesIt)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    SystemInfoModel model(nullptr);
    QSignalSpy changed(&model, &SystemInfoModel::volumeLevelChanged);
    model.initialize();
    EXPECT_FALSE(model.getVolumeLevel().isValid()) << "not known before the first read";
    ASSERT_TRUE(testsupport::waitFor([&] { return model.getVolumeLevel() == 55; }, "the first read"));
    model.setVolumeLevel(70);
    ASSERT_TRUE(testsupport::waitFor([&] { return model.getVolumeLevel() == 70; }, "the read after the set"));
    EXPECT_EQ(model.property("volumeLevel"), QVariant(70));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(calls().at(1), QStringList{"70"});
}

} // namespace
