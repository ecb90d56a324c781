// Every outside command the module runs, run while the process is as hostile as a real host: a
// fork handler that never lets a forked child go on (as a library's handler does that takes a
// mutex another thread held at the fork) and threads busy on SQLite. Each command must run and
// its answer arrive, and the GUI thread must never be kept from its event loop for long: a
// command started by fork() would hang in its child, and a caller waiting for it with it.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "GuiThreadWatch.h"
#include "HostileProcess.h"
#include "SimMaintenanceTool.h"
#include "StandInSudo.h"
#include "TestSupport.h"
#include "core/Resources.h"
#include "gui/DisplayBrightness.h"
#include "sensors/UpdateCheck.h"
#include "service/Backup.h"
#include "service/TimeSettingModel.h"
#include "service/VolumeControl.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <unistd.h>

#include <vector>

namespace {

using velmora::ecs::Backup;
using velmora::ecs::devices::UpdateCheck;
using velmora::ecs::gui::DisplayBrightness;
using velmora::ecs::gui::TimeSettingModel;
using velmora::ecs::gui::VolumeControl;
using Key = velmora::ecs::settings::EcsSettings::E_EcsSettings;

void writeFile(QString const& path, QByteArray const& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
    file.close();
    if (executable)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class OutsideCommandsTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        QString const bin = sim::installMaintenanceTool(m_sudo.root());
        ASSERT_FALSE(bin.isEmpty());
        ASSERT_TRUE(sim::installVolumeCommand(m_sudo.root(), 40));
        // The database tools: pg_dump writes its dump, pg_restore records the one it was given.
        writeFile(bin + "/pg_dump",
                  "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --file ] && echo \"routes of $PGDATABASE\" > \"$2\"; "
                  "shift; done\n",
                  true);
        writeFile(bin + "/pg_restore",
                  "#!/bin/sh\nfor last; do :; done\ncat \"$last\" > '" + m_dir.filePath("restored").toUtf8() + "'\n",
                  true);
        writeFile(m_dir.filePath("xrandr"),
                  "#!/bin/sh\nif [ $# -eq 0 ]; then echo 'HDMI-1 connected primary 1920x1080+0+0'; exit 0; fi\n"
                  "echo \"$*\" >> '" + m_dir.filePath("xrandr.calls").toUtf8() + "'\n",
                  true);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ":" + m_oldPath);

        m_owner = std::make_unique<velmora::ecs::settings::Settings>(
            testsupport::makeApplicationFolders(m_dir.filePath("settings")), nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        writeFile(m_dir.filePath("root/presets/" + Backup::kInstallationFileName),
                  QJsonDocument(QJsonObject{{"host", "localhost"}, {"port", 5432}, {"user", "ecs"}, {"database", "routes_db"}}).toJson());
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        m_owner.reset();
        CapturedLogTest::TearDown();
    }

    velmora::application_settings::ApplicationPaths backupPaths() const
    {
        velmora::application_settings::ApplicationPaths paths;
        char const* const names[] = {"install", "cache", "temp", "users", "config", "presets", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = m_dir.filePath(QStringLiteral("root/") + names[i]).toStdString();
        return paths;
    }
    std::string logText() const
    {
        std::string text;
        for (auto const& [severity, line] : m_log->lines())
            text += std::to_string(severity) + " " + line + "\n";
        return text;
    }
    bool toolRan(QString const& command) const
    {
        for (QStringList const& call : sim::maintenanceToolCalls(m_sudo.root()))
            if (call.value(1) == command)
                return true;
        return false;
    }

    testsupport::TempDir m_dir;
    testsupport::StandInSudo m_sudo;
    QByteArray m_oldPath;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
};

TEST_F(OutsideCommandsTest, EveryCommandRunsAndAnswersWhileForkedChildrenHang)
{
    testsupport::SqliteLoad const load(m_dir.path());
    ASSERT_TRUE(testsupport::waitFor([&] { return load.statements() > 100; }, "the SQLite threads at work"));
    testsupport::ForkTrap const trap;
    testsupport::GuiThreadWatch const watch;

    // The clock, set from GNSS time an hour ahead of the machine's.
    TimeSettingModel time(nullptr, {[] { return QDateTime::currentMSecsSinceEpoch(); },
                                    [this] { return m_owner->ecsSettings(); },
                                    {}});
    m_owner->ecsSettings()->setSetting(Key::SYNC_TIME_IF_5_SEC_DIFF, true, false);
    // Three fixes a second apart that agree: the clock is set only from a confirmed time.
    QDateTime const now = QDateTime::currentDateTimeUtc();
    for (int second : {-2, -1, 0}) {
        auto gnss = std::make_shared<velmora::sensors::GnssDatetime>();
        QDateTime const ahead = now.addSecs(3600 + second);
        gnss->year = ahead.date().year();
        gnss->month = ahead.date().month();
        gnss->day = ahead.date().day();
        gnss->hours = ahead.time().hour();
        gnss->minutes = ahead.time().minute();
        gnss->seconds = ahead.time().second();
        time.setGnssTime(gnss, now.addSecs(second).toMSecsSinceEpoch());
    }
    EXPECT_TRUE(testsupport::waitFor([&] { return toolRan("time_set"); }, "the clock command"));

    // The time zone, with its real outcome.
    QSignalSpy zone(&time, &TimeSettingModel::timeZoneChangedSignal);
    ASSERT_TRUE(time.changeTimeZone(QStringLiteral("Europe/Oslo")));
    ASSERT_TRUE(testsupport::waitFor([&] { return !zone.isEmpty(); }, "the zone command's end"));
    EXPECT_EQ(zone.first().at(0).toBool(), true);
    EXPECT_TRUE(toolRan("timezone_set"));

    // The update check: the stand-in answers "no updates are required".
    UpdateCheck check;
    QSignalSpy checked(&check, &UpdateCheck::finished);
    ASSERT_TRUE(check.start());
    ASSERT_TRUE(testsupport::waitFor([&] { return !checked.isEmpty(); }, "the update check's end"));
    EXPECT_EQ(checked.first(), (QList<QVariant>{1, 0}));

    // The volume, set and read back.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_sudo.root()));
    VolumeControl volume;
    volume.setLevel(70);
    EXPECT_TRUE(testsupport::waitFor([&] { return volume.level() == 70; }, "the volume read back"));

    // The brightness of the day palette on the primary output.
    m_owner->ecsSettings()->setSetting(Key::SYSTEM_DISPLAY_PALETTE, 0, false);
    m_owner->ecsSettings()->setSetting(Key::SYSTEM_DISPLAY_BRIGHT_DAY, 0.75, false);
    DisplayBrightness brightness(m_owner->ecsSettings(), nullptr, m_dir.filePath("xrandr"));
    QSignalSpy bright(&brightness, &DisplayBrightness::monitorBrightSet);
    brightness.processDisplayBright();
    ASSERT_TRUE(testsupport::waitFor([&] { return !bright.isEmpty(); }, "the brightness command"));
    EXPECT_EQ(bright.first(), (QList<QVariant>{"HDMI-1", 0.75}));

    // The routes database, backed up and restored.
    Backup backup(nullptr);
    backup.setApplicationPaths(backupPaths());
    testsupport::QueuedSpy made(&backup, &Backup::backupStatusChanged);
    testsupport::QueuedSpy found(&backup, &Backup::backupFound);
    // A restore takes a whole archive or nothing: every part is backed up.
    writeFile(m_dir.filePath("root/config/application-ecs/ecs.json"), "{}");
    ASSERT_TRUE(backup.makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts}));
    ASSERT_TRUE(testsupport::waitFor([&] { return made.size() == 2; }, "the backup's end"));
    ASSERT_FALSE(found.isEmpty());
    QString const archive = found.first().at(0).value<QFileInfo>().absoluteFilePath();
    testsupport::QueuedSpy restored(&backup, &Backup::restoreStatusChanged);
    ASSERT_TRUE(backup.restoreBackup(archive));
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !restored.isEmpty() && restored.last().at(0).value<Backup::BackupStatus>() != Backup::Started; },
        "the restore's end"));
    EXPECT_EQ(restored.last().at(0).value<Backup::BackupStatus>(), Backup::Succeeded) << logText();
    EXPECT_FALSE(m_log->contains(4, "failed to backup routes")) << logText();
    EXPECT_FALSE(m_log->contains(4, "failed to restore routes")) << logText();
    QFile dump(m_dir.filePath("restored"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump.readAll(), "routes of routes_db\n");

    qunsetenv("ECS_SYSTEM_ROOT");
    EXPECT_LT(watch.longestBlockMs(), 1000) << "the GUI thread was kept from its event loop";
}

} // namespace

namespace {

// Each command the module starts, with a stand-in that never answers, writes without end or is not
// there: the run ends at the command's time limit or capture limit, the officer is told in words
// what did not happen (the update
// check's end is told by the Information page), and once the tool answers again the next run
// works. The zone and the clock commands have their own test (TimeSettingModelTest).
TEST_F(OutsideCommandsTest, ACommandThatHangsOrCannotStartIsEndedToldAndTheNextOneWorks)
{
    QByteArray const hang = "#!/bin/sh\nexec sleep 600\n";
    QByteArray const flood = "#!/bin/sh\nexec yes\n";
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_sudo.root()));
    QString const volumeCommand = m_sudo.root() + QString::fromLatin1(VolumeControl::kCommand);
    QString const maintenanceTool = m_sudo.root() + QStringLiteral("/opt/velmora/orvane/bin/vlm-maintenance");
    QString const xrandr = m_dir.filePath("xrandr");
    QFile working(xrandr);
    ASSERT_TRUE(working.open(QIODevice::ReadOnly));
    QByteArray const xrandrScript = working.readAll();
    working.close();
    m_owner->ecsSettings()->setSetting(Key::SYSTEM_DISPLAY_PALETTE, 0, false);
    m_owner->ecsSettings()->setSetting(Key::SYSTEM_DISPLAY_BRIGHT_DAY, 0.5, false);

    UpdateCheck check(nullptr, 2000);
    QSignalSpy checked(&check, &UpdateCheck::finished);
    VolumeControl volume(nullptr, 2000);
    QSignalSpy volumeTold(&volume, &VolumeControl::volumeNotSet);
    DisplayBrightness brightness(m_owner->ecsSettings(), nullptr, xrandr);
    QSignalSpy brightnessTold(&brightness, &DisplayBrightness::brightnessNotSet);
    QSignalSpy brightnessSet(&brightness, &DisplayBrightness::monitorBrightSet);

    auto const lastText = [](QSignalSpy const& spy) { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); };
    struct Case {
        char const* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        std::function<void()> start;
        std::function<QString()> told; // empty until the run's failure is known
        QString expected;
        std::function<bool()> worked;
        // Whether a start now would run: the update check and the brightness refuse a start
        // during a run, a volume set waits in line behind it (so it is given once).
        std::function<bool()> idle;
    };
    auto const checkIdle = [&] { return !check.isRunning(); };
    auto const volumeQueues = [] { return false; };
    auto const brightnessIdle = [&] { return !brightness.isBusy(); };
    Case const cases[] = {
        {"update check, hanging", [&] { writeFile(maintenanceTool, hang, true); },
         [&] { ASSERT_FALSE(sim::installMaintenanceTool(m_sudo.root()).isEmpty()); }, [&] { check.start(); },
         [&] { return checked.isEmpty() ? QString() : QStringLiteral("%1 %2").arg(checked.last().at(0).toInt()).arg(checked.last().at(1).toInt()); },
         "-1 1", [&] { return !checked.isEmpty() && checked.last() == QList<QVariant>{1, 0}; }, checkIdle},
        {"volume, hanging", [&] { writeFile(volumeCommand, hang, true); },
         [&] { ASSERT_TRUE(sim::installVolumeCommand(m_sudo.root(), 40)); }, [&] { volume.setLevel(70); },
         [&] { return lastText(volumeTold); }, "Volume not changed: the volume tool did not answer",
         [&] { return volume.level() == 70; }, volumeQueues},
        {"volume, missing", [&] { QFile::remove(volumeCommand); },
         [&] { ASSERT_TRUE(sim::installVolumeCommand(m_sudo.root(), 40)); }, [&] { volume.setLevel(60); },
         [&] { return lastText(volumeTold); }, "Volume not changed: the volume tool could not be started",
         [&] { return volume.level() == 60; }, volumeQueues},
        {"volume, writing without end", [&] { writeFile(volumeCommand, flood, true); },
         [&] { ASSERT_TRUE(sim::installVolumeCommand(m_sudo.root(), 40)); }, [&] { volume.setLevel(50); },
         [&] { return lastText(volumeTold); }, "Volume not changed: the volume tool wrote more than 4096 bytes of output",
         [&] { return volume.level() == 50; }, volumeQueues},
        {"brightness, hanging", [&] { writeFile(xrandr, hang, true); }, [&] { writeFile(xrandr, xrandrScript, true); },
         [&] { brightness.processDisplayBright(); }, [&] { return lastText(brightnessTold); },
         "Brightness not changed: the display tool did not answer", [&] { return !brightnessSet.isEmpty(); },
         brightnessIdle},
        {"brightness, missing", [&] { QFile::remove(xrandr); }, [&] { writeFile(xrandr, xrandrScript, true); },
         [&] { brightness.processDisplayBright(); }, [&] { return lastText(brightnessTold); },
         "Brightness not changed: the display tool could not be started", [&] { return !brightnessSet.isEmpty(); },
         brightnessIdle},
        {"brightness, writing without end", [&] { writeFile(xrandr, flood, true); },
         [&] { writeFile(xrandr, xrandrScript, true); }, [&] { brightness.processDisplayBright(); },
         [&] { return lastText(brightnessTold); },
         "Brightness not changed: the display tool wrote more than 262144 bytes of output",
         [&] { return !brightnessSet.isEmpty(); }, brightnessIdle},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        checked.clear();
        volumeTold.clear();
        brightnessTold.clear();
        brightnessSet.clear();
        c.spoil();
        c.start();
        ASSERT_TRUE(testsupport::waitFor([&] { return !c.told().isEmpty(); }, "the failed run told", 60000));
        EXPECT_EQ(c.told().toStdString(), c.expected.toStdString());
        c.mend();
        // The run after a failed one may wait for the end of a read that hangs too. A volume set
        // given at every look would keep its read-back from ever running.
        c.start();
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                if (!c.worked() && c.idle())
                    c.start();
                return c.worked();
            },
            "the next run", 60000));
        // A run the loop started as the one that worked ended, before its answer came in, would
        // meet the next case's spoiled tool half-way (a script removed while its shell opens it
        // reports a failure, not a start that failed): each case begins with the controls at rest.
        ASSERT_TRUE(testsupport::waitFor([&] { return !check.isRunning() && !brightness.isBusy(); }, "the controls at rest",
                                         60000));
        QCoreApplication::processEvents();
    }
    qunsetenv("ECS_SYSTEM_ROOT");
}

} // namespace
