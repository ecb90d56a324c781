// The loudspeaker volume through the volume command's stand-in, which records its runs and keeps
// the level it was given: sets carry the one level argument within the operator's range, each set
// is read back, and output that is no number reads 0.

#include "CapturingLogger.h"
#include "SimMaintenanceTool.h"
#include "TestSupport.h"
#include "service/SystemInfoModel.h"
#include "service/VolumeControl.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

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
    void replaceCommand(QByteArray const& body)
    {
        QFile command(root() + VolumeControl::kCommand);
        ASSERT_TRUE(command.open(QIODevice::WriteOnly | QIODevice::Truncate));
        command.write("#!/bin/sh\n" + body);
    }

    testsupport::TempDir m_dir;
};

TEST(VolumeLevelTest, TheOutputReadsAsADecimalNumberOrZero)
{
    struct Case {
        QByteArray output;
        int level;
    };
    for (Case const& c : {Case{"55\n", 55}, Case{"55", 55}, Case{" 70 \n", 70}, Case{"", 0}, Case{"\n", 0},
                          Case{"loud\n", 0}, Case{"55%\n", 0}, Case{"5 5\n", 0}}) {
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
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 70);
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

TEST_F(VolumeControlTest, NoNumberAndNoCommandReadZero)
{
    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    VolumeControl control;
    control.refresh();
    ASSERT_TRUE(levelBecomes(control, 55, 1));

    replaceCommand("echo muted\n");
    control.refresh();
    ASSERT_TRUE(testsupport::waitFor([&] { return control.level() == 0; }, "the level of a command printing no number"));

    ASSERT_TRUE(sim::installVolumeCommand(root(), 55));
    control.refresh();
    ASSERT_TRUE(testsupport::waitFor([&] { return control.level() == 55; }, "the level of the command back"));
    ASSERT_TRUE(QFile::remove(root() + VolumeControl::kCommand));
    control.refresh();
    ASSERT_TRUE(testsupport::waitFor([&] { return control.level() == 0; }, "the level without a command"));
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
    ASSERT_TRUE(testsupport::waitFor([&] { return model.getVolumeLevel() == 55; }, "the first read"));
    model.setVolumeLevel(70);
    ASSERT_TRUE(testsupport::waitFor([&] { return model.getVolumeLevel() == 70; }, "the read after the set"));
    EXPECT_EQ(model.property("volumeLevel").toInt(), 70);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(calls().at(1), QStringList{"70"});
}

} // namespace
