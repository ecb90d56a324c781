// ecs-host refuses impossible times before it loads the module: exit code 2 and the reason, with
// the file and line for an events file. What it writes below the root before it loads the module,
// it writes the module's one way.

#include "HostileMedium.h"
#include "TestSupport.h"
#include "core/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>

#include <algorithm>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

struct HostRun {
    int exitCode = -1;
    QString output;
};

// Runs ecs-host with a module that does not exist: an option refused before loading answers with
// its own reason, one accepted gets as far as "cannot load". On the given root, or a fresh one.
HostRun runHost(QStringList const& arguments, QString const& givenRoot = {})
{
    testsupport::TempDir fresh;
    QString const root = givenRoot.isEmpty() ? fresh.path() : givenRoot;
    // The exit status is under test here, not the leaks of the graphics libraries at exit (the
    // host opens the shared OpenGL context of the print preview with its application).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    // Through the launcher: this process holds the bridge tests' threads and libraries, whose fork
    // handlers could hang a forked child.
    velmora::ecs::Launcher::Command command{
        ECS_HOST_PATH, QStringList{"--root", root, "--module", root + "/missing.so"} + arguments, environment};
    command.output.kind = velmora::ecs::Launcher::Stream::Capture;
    command.error.kind = velmora::ecs::Launcher::Stream::Output;
    command.timeLimitMs = 60000;
    velmora::ecs::Launcher::Result const run = velmora::ecs::Launcher::run(command);
    if (run.timedOut)
        return {};
    return {run.exitCode, QString::fromLocal8Bit(run.standardOutput)};
}

TEST(HostOptions, ImpossibleTimesAreRefusedBeforeTheModuleLoads)
{
    for (char const* value : {"nan", "inf", "-1", "1e10", "abc", "604801"}) {
        SCOPED_TRACE(value);
        HostRun const run = runHost({"--quit-after", value});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.output.contains(QStringLiteral("ecs-host: bad --quit-after value %1: seconds from 0 to 604800").arg(value)))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("cannot load")) << run.output.toStdString();
    }

    testsupport::TempDir folder;
    QString const events = folder.filePath("events.txt");
    QFile file(events);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# times\n1 42 routes none\ninf 42 routes none\n");
    file.close();
    HostRun const run = runHost({"--events", events});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.contains(events + ":3: bad time inf: seconds from 0 to 604800")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("cannot load")) << run.output.toStdString();

    // An accepted time goes on to load the module.
    HostRun const accepted = runHost({"--quit-after", "0.5"});
    EXPECT_NE(accepted.exitCode, 0);
    EXPECT_TRUE(accepted.output.contains("cannot load")) << accepted.output.toStdString();
}

// What can stand in place of a file the host writes at its start.
enum class Planted { Pipe, LinkOutside, DeviceLink };

// A pipe, a link to a file outside the root or a link to a device (a node of the zero device made
// outside the root) in place of each file the host writes below the root before it loads the
// module: its programs (the maintenance tool, its "sudo", the volume command), the stored volume
// level and the log file. Every start ends on its own, long before the time limit (a pipe's open
// would hold it for ever); the host starts, or refuses in words and ends with a failure; a file
// that is refused is named, in the log file too where that is written; nothing outside the root
// changes and every link stays as planted.
TEST(HostOptions, WhatStandsInPlaceOfTheHostsFilesHoldsNothingAndLeadsNowhere)
{
    QString const level = "paudio-volume.level";
    QString const sudo = "sim-bin/sudo";
    QString const tool = "opt/velmora/orvane/bin/vlm-maintenance";
    QString const volume = "usr/local/sbin/paudio-volume";
    QString const log = "host.log";
    QString const notLoaded = "ecs-host: cannot load %1/missing.so";
    struct Case {
        char const* name;
        QMap<QString, Planted> planted;
        int exitCode;
        // Each with %1 for the root.
        QStringList told;
    };
    QString const levelNotRead = "ecs-host: cannot install the volume command below %1: %1/paudio-volume.level is "
                                 "not a regular file, not read";
    QString const logLinked =
        "host: the log file %1/host.log is a link: nothing is written through it; the lines go to standard error only";
    // A refused maintenance tool ends the start, so each link to one of its files has a start of
    // its own; the volume command is installed before it.
    std::vector<Case> const cases{
        {"pipes",
         {{level, Planted::Pipe}, {sudo, Planted::Pipe}, {tool, Planted::Pipe}, {volume, Planted::Pipe}, {log, Planted::Pipe}},
         1,
         {notLoaded, levelNotRead,
          "host: the log file %1/host.log is not a regular file: not written; the lines go to standard error only"}},
        {"tool linked outside, level linked to a device", {{tool, Planted::LinkOutside}, {level, Planted::DeviceLink}}, 2,
         {"ecs-host: cannot install the maintenance tool below %1: %1/opt/velmora/orvane/bin/vlm-maintenance leads out "
          "of the root folder through a link: not written",
          levelNotRead}},
        {"tool linked to a device", {{tool, Planted::DeviceLink}}, 2,
         {"ecs-host: cannot install the maintenance tool below %1: %1/opt/velmora/orvane/bin/vlm-maintenance leads out "
          "of the root folder through a link: not written"}},
        // The level is read where its link leads, as the bridge's own files are; a new level
        // replaces the link.
        {"sudo linked outside, level linked outside", {{sudo, Planted::LinkOutside}, {level, Planted::LinkOutside}}, 2,
         {"ecs-host: cannot install the maintenance tool below %1: %1/sim-bin/sudo leads out of the root folder "
          "through a link: not written"}},
        {"sudo linked to a device", {{sudo, Planted::DeviceLink}}, 2,
         {"ecs-host: cannot install the maintenance tool below %1: %1/sim-bin/sudo leads out of the root folder "
          "through a link: not written"}},
        {"volume command linked outside, log linked to a device",
         {{volume, Planted::LinkOutside}, {log, Planted::DeviceLink}},
         1,
         {notLoaded,
          "ecs-host: cannot install the volume command below %1: %1/usr/local/sbin/paudio-volume leads out of the root "
          "folder through a link: not written",
          logLinked}},
        {"volume command linked to a device, log linked outside",
         {{volume, Planted::DeviceLink}, {log, Planted::LinkOutside}},
         1,
         {notLoaded,
          "ecs-host: cannot install the volume command below %1: %1/usr/local/sbin/paudio-volume leads out of the root "
          "folder through a link: not written",
          logLinked}},
    };
    bool const canMakeDevices = testsupport::specialFileUnavailable(testsupport::SpecialFile::Device).isEmpty();
    // One root for every start, as on a bridge started again and again: the installation the first
    // start made stays, and each start finds only its own case's entries planted.
    testsupport::TempDir root;
    testsupport::TempDir outsides;
    int number = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool const withDevice = std::count(c.planted.begin(), c.planted.end(), Planted::DeviceLink) > 0;
        if (withDevice && !canMakeDevices)
            continue;
        for (QString const& file : {level, sudo, tool, volume, log})
            QFile::remove(root.filePath(file));
        QDir const outside(outsides.filePath(QString::number(++number)));
        testsupport::HostileMedium planted(root.path(), outside.filePath("files"));
        QString const device = outside.filePath("zero");
        if (withDevice) {
            ASSERT_TRUE(testsupport::makeSpecialFile(device, testsupport::SpecialFile::Device));
        }
        for (auto entry = c.planted.begin(); entry != c.planted.end(); ++entry) {
            QString const path = root.filePath(entry.key());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (entry.value() == Planted::Pipe)
                ASSERT_TRUE(testsupport::makeSpecialFile(path, testsupport::SpecialFile::NamedPipe));
            else if (entry.value() == Planted::LinkOutside)
                planted.plant({entry.key()}, testsupport::PlantedLink::ToOutsideFile);
            else
                ASSERT_TRUE(QFile::link(device, path));
        }

        HostRun const run = runHost({"--log", root.filePath(log)}, root.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        for (QString const& told : c.told)
            EXPECT_TRUE(run.output.contains(told.arg(root.path()))) << told.arg(root.path()).toStdString() << "\n"
                                                                    << run.output.toStdString();
        // The host's refusals reach its log file as well, also those of a start they end.
        if (!c.planted.contains(log)) {
            QFile logFile(root.filePath(log));
            ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << "the log file is written";
            QString const logged = QString::fromUtf8(logFile.readAll());
            for (QString const& told : c.told.filter("ecs-host: cannot install"))
                EXPECT_TRUE(logged.contains(told.arg(root.path()))) << told.arg(root.path()).toStdString() << "\n"
                                                                    << logged.toStdString();
        }
        QString const damage = planted.damage();
        EXPECT_TRUE(damage.isEmpty()) << damage.toStdString();
        // A pipe in place of one of its programs is replaced by the program, never opened.
        for (QString const& program : {sudo, tool, volume}) {
            QFileInfo const installed(root.filePath(program));
            if (c.planted.value(program, Planted::LinkOutside) == Planted::Pipe) {
                EXPECT_TRUE(installed.isFile() && !installed.isSymLink() && installed.isExecutable()) << program.toStdString();
            }
        }
        if (withDevice) {
            struct stat node = {};
            ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &node), 0);
            EXPECT_TRUE(S_ISCHR(node.st_mode) && node.st_rdev == makedev(1, 5)) << "the device was replaced";
            EXPECT_EQ(outside.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                      (QStringList{"files", "zero"}));
            for (auto entry = c.planted.begin(); entry != c.planted.end(); ++entry) {
                if (entry.value() == Planted::DeviceLink) {
                    EXPECT_EQ(QFileInfo(root.filePath(entry.key())).symLinkTarget(), device) << entry.key().toStdString();
                }
            }
        }
    }
}

} // namespace
