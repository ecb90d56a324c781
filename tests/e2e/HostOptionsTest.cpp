// ecs-host refuses impossible times before it loads the module: exit code 2 and the reason, with
// the file and line for an events file.

#include "TestSupport.h"
#include "core/Launcher.h"

#include <QFile>
#include <QProcessEnvironment>

namespace {

struct HostRun {
    int exitCode = -1;
    QString output;
};

// Runs ecs-host with a module that does not exist: an option refused before loading answers with
// its own reason, one accepted gets as far as "cannot load".
HostRun runHost(QStringList const& arguments)
{
    testsupport::TempDir root;
    // The exit status is under test here, not the leaks of the graphics libraries at exit (the
    // host opens the shared OpenGL context of the print preview with its application).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    // Through the launcher: this process holds the bridge tests' threads and libraries, whose fork
    // handlers could hang a forked child.
    velmora::ecs::Launcher::Command command{
        ECS_HOST_PATH, QStringList{"--root", root.path(), "--module", root.filePath("missing.so")} + arguments,
        environment};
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

} // namespace
