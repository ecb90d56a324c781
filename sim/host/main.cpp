// ecs-host: the simulated bridge. Loads the module library through its entry points beside
// stand-ins for every sibling module, and runs the Qt event loop.

#include "EventScript.h"
#include "HeapTrimmer.h"
#include "HostReport.h"
#include "HostSession.h"
#include "QmlDiskCache.h"
#include "SimApplicationSettings.h"
#include "SimInstallation.h"
#include "SimLogger.h"
#include "SimMaintenanceTool.h"
#include "SimSystemServices.h"

#include "core/DataFolderLock.h"

#include <velmora/logger/SystemLogger.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QtWebView/QtWebView>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

constexpr char kSystemRootVariable[] = "ECS_SYSTEM_ROOT";

void printLine(QString const& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A refusal of the host's own installation: on standard error at once, as every Qt message of the
// host, and in the bridge's log file once there is one (sim::logQtMessages).
void tellRefusal(QString const& text)
{
    qWarning().noquote() << text;
}

// Ends a start that does not go on after the data folder was taken: what the host said meanwhile,
// its refusals among them, is written to its log file too, as a start that goes on writes it.
int endStart(QString const& logFile, int code)
{
    if (!logFile.isEmpty())
        sim::setQtMessageLogger(std::make_shared<sim::SimLogger>(logFile, false));
    return code;
}

// The write end of the pipe through which SIGTERM and SIGINT reach the event loop.
int quitSignalWriter = -1;

void onQuitSignal(int)
{
    char const byte = 1;
    [[maybe_unused]] ssize_t const written = ::write(quitSignalWriter, &byte, 1);
}

// SIGTERM and SIGINT end the host as --quit-after does: the event loop quits, the module is
// released, the stand-ins save their stores, and the bus daemon and NetworkManager's stand-in end
// with their folder. One that comes before the event loop runs takes effect when it does.
void quitOnSignals(QApplication& app)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    quitSignalWriter = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        printLine(QStringLiteral("ecs-host: quitting on a signal"));
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

// The product family's system-log writer of this process, which the modules it loads write to
// (exported by the link, see sim/CMakeLists.txt).
extern "C" __attribute__((visibility("default"))) system_logger::node450_logger* system_logger_process_writer()
{
    return &system_logger::local();
}

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();
    // With ECS_START_TRACE=1 the host prints when each step of its start ended (bench/HostProcessBench.cpp).
    bool const traceStart = qEnvironmentVariableIntValue("ECS_START_TRACE") == 1;
    auto const startStep = [&clock, traceStart](char const* step) {
        if (traceStart)
            printLine(QStringLiteral("start step %1 after %2 ms").arg(QLatin1String(step)).arg(clock.elapsed()));
    };

    // The module's route print preview is a QtWebView on QtWebEngine, which shares OpenGL contexts
    // with the scene graph and starts its engine with the application: both only when asked before
    // the application object exists.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    startStep("web view initialised");
    QApplication app(argc, argv);
    startStep("application made");
    QApplication::setApplicationName("ecs-host");
    QApplication::setApplicationDisplayName("ecs-host");
    // The logbook's exports and the Information page name the version.
    QApplication::setApplicationVersion(QStringLiteral(ECS_HOST_VERSION));
    quitOnSignals(app);
    sim::logQtMessages();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The simulated bridge: runs the chart system module beside stand-in sibling modules.");
    parser.addHelpOption();
    QCommandLineOption const rootOption(
        "root", "Folder for the application folders and every system path.", "DIR");
    QCommandLineOption const logOption("log", "Log file (lines also go to stderr).", "FILE");
    QCommandLineOption const withoutOption(
        "without",
        "Leave out a sibling module: " + sim::SimBridge::kModuleNames.join(", ") +
            ". May be repeated.",
        "NAME");
    QCommandLineOption const quitOption("quit-after", "Quit after this many seconds.", "SECONDS");
    QCommandLineOption const screenshotOption(
        "screenshot", "Save the main window to this PNG just before quitting.", "FILE");
    QCommandLineOption const eventsOption("events", "Send the timed events of this file.", "FILE");
    QCommandLineOption const navtexOption(
        "navtex", "NAVTEX messages for the simulated receiver (default: the sample messages).", "FILE");
    QCommandLineOption const moduleOption(
        "module", "The module library (default: libapplication-ecs.so beside this program).",
        "PATH");
    QCommandLineOption const reportOption(
        "report", "At quit, write what the stand-in modules hold to this JSON file.", "FILE");
    QCommandLineOption const nmeaOption(
        "nmea", "Replay this NMEA 0183 capture from the stand-in sensors instead of sailing.", "FILE");
    QCommandLineOption const nmeaRateOption("nmea-rate", "Replayed lines a second (default 10).", "N", "10");
    QCommandLineOption const voyageOption(
        "voyage",
        "Resume the voyage on this stored route at start, as after a restart (the sample routes: "
        "Velmholm_round, Sound_south).",
        "ROUTE");
    QCommandLineOption const backupOption(
        "backup-station", "Start this workstation as backup: the second workstation is master.");
    parser.addOptions({rootOption, logOption, withoutOption, quitOption, screenshotOption,
                       eventsOption, navtexOption, moduleOption, reportOption, nmeaOption,
                       nmeaRateOption, backupOption, voyageOption});
    parser.process(app);

    // Every option is checked before anything is written below the root.
    sim::BridgeOptions options;
    options.logFile = parser.value(logOption);
    options.without = parser.values(withoutOption);
    // A replay shows only what its capture holds: no ship of ours sails, no scenario traffic.
    options.sail = !parser.isSet(nmeaOption);
    options.traffic = !parser.isSet(nmeaOption);
    options.backupStation = parser.isSet(backupOption);
    bool rateOk = false;
    double const nmeaRate = parser.value(nmeaRateOption).toDouble(&rateOk);
    if (!rateOk || nmeaRate <= 0) {
        printLine("ecs-host: bad --nmea-rate value " + parser.value(nmeaRateOption));
        return 2;
    }
    for (QString const& name : options.without) {
        if (!sim::SimBridge::isKnownWithoutName(name)) {
            printLine("ecs-host: unknown module for --without: " + name);
            return 2;
        }
    }

    std::optional<int> quitAfterMs;
    if (parser.isSet(quitOption)) {
        quitAfterMs = sim::EventScript::toMilliseconds(parser.value(quitOption));
        if (!quitAfterMs) {
            printLine(QStringLiteral("ecs-host: bad --quit-after value %1: seconds from 0 to %2")
                          .arg(parser.value(quitOption))
                          .arg(sim::EventScript::kMaxSeconds));
            return 2;
        }
    }

    sim::EventScript script;
    if (parser.isSet(eventsOption)) {
        script = sim::EventScript::load(parser.value(eventsOption));
        for (QString const& error : script.errors)
            printLine("ecs-host: " + error);
        if (!script.errors.isEmpty())
            return 2;
    }

    sim::NavtexSamples const navtex = sim::NavtexSamples::load(
        parser.isSet(navtexOption) ? parser.value(navtexOption) : sim::SimNavtexReceiver::sampleFile());
    for (QString const& error : navtex.errors)
        printLine("ecs-host: " + error);
    if (!navtex.errors.isEmpty())
        return 2;
    options.navtexMessages = navtex.messages;

    QString root = parser.value(rootOption);
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/bridge";
    root = QFileInfo(root).absoluteFilePath();
    if (!QDir().mkpath(root)) {
        printLine("ecs-host: cannot create the root folder " + root);
        return 2;
    }
    // One bridge per data folder, as the module keeps it, and from before the host writes anything
    // below the root: a second start on the root of a running bridge would otherwise rewrite the
    // programs that bridge runs, its volume level and the voyage it resumes after a cut. The module
    // finds the lock this process's. Held to the process's end.
    velmora::ecs::DataFolderHold const hold =
        velmora::ecs::holdDataFolder(QDir(root).filePath(QLatin1String(sim::SimApplicationSettings::kFolderNames[6])));
    if (hold.outcome == velmora::ecs::DataFolderHold::HeldByOther) {
        printLine("ecs-host: " + hold.why);
        return 1;
    }
    if (hold.outcome == velmora::ecs::DataFolderHold::NoLock)
        printLine("ecs-host: " + hold.why);
    // The power, remote-assistance and network services, on a bus the module takes for the system
    // bus, and a private session bus: their daemons start while the bridge is set up and its
    // stand-ins are built.
    sim::SimSystemServices systemServices;

    qputenv(kSystemRootVariable, QFile::encodeName(root));
    sim::installBridgeSettings(root);
    if (parser.isSet(voyageOption) && !sim::installActiveRoute(root, parser.value(voyageOption))) {
        tellRefusal("ecs-host: cannot store the voyage to resume below " + root);
        return endStart(options.logFile, 2);
    }
    // The loudspeaker volume goes through its command's stand-in, which records every run.
    QString refusal;
    if (!sim::installVolumeCommand(root, std::nullopt, &refusal))
        tellRefusal("ecs-host: cannot install the volume command below " + root + ": " + refusal);
    // The module changes the clock and the time zone through the maintenance tool's stand-in.
    QString const toolBin = sim::installMaintenanceTool(root, &refusal);
    if (toolBin.isEmpty()) {
        tellRefusal("ecs-host: cannot install the maintenance tool below " + root + ": " + refusal);
        return endStart(options.logFile, 2);
    }
    qputenv("PATH", QFile::encodeName(toolBin) + ":" + qgetenv("PATH"));

    options.rootFolder = root;

    QString modulePath = parser.value(moduleOption);
    if (modulePath.isEmpty())
        modulePath = QApplication::applicationDirPath() + "/libapplication-ecs.so";
    sim::useQmlDiskCacheOf(modulePath);

    sim::SceneFBO::registerQmlType();
    // A bridge running for hours keeps no more memory than one running for minutes.
    sim::HeapTrimmer const heapTrimmer;
    startStep("bridge installed");
    sim::HostSession session(options, modulePath, clock);
    startStep("stand-in modules made");
    if (!systemServices.address().isEmpty())
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemServices.address().toUtf8());
    // Before anything of the process connects to a session bus (Qt does while the module starts).
    if (!systemServices.sessionAddress().isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", systemServices.sessionAddress().toUtf8());
    startStep("system bus ready");
    if (!session.start()) {
        printLine("ecs-host: cannot load " + modulePath + ": " + session.errorString());
        return 1;
    }
    // A module that stopped its start-up (its log says why) made no window.
    if (!session.mainWindow()) {
        printLine("ecs-host: the module did not start");
        session.stop();
        return 1;
    }
    startStep("module started");
    script.schedule(session.bridge().dispatcher());
    // The replay feeds the bridge's sensors; a restarted module gets a new bridge, fed anew.
    auto const startReplay = [&session, &parser, &nmeaOption, nmeaRate] {
        QString error;
        if (!parser.isSet(nmeaOption) || session.bridge().startReplay(parser.value(nmeaOption), nmeaRate, error))
            return true;
        printLine("ecs-host: cannot replay " + error);
        return false;
    };
    if (!startReplay()) {
        session.stop();
        return 2;
    }
    // The module's "Turn off" ends the host as a quit does: the module is released in order and
    // the stand-ins save their stores. Its "Reboot" restarts it in this process.
    QObject::connect(&session, &sim::HostSession::turnOffRequested, &app, &QApplication::quit);
    QObject::connect(&session, &sim::HostSession::restarted, &app, [&session, &startReplay](bool started) {
        if (!started || !session.mainWindow()) {
            printLine("ecs-host: the module did not start again");
            QApplication::exit(1);
        } else if (!startReplay()) {
            QApplication::exit(2);
        }
    });

    if (quitAfterMs)
        QTimer::singleShot(*quitAfterMs, &app, &QApplication::quit);
    QString const screenshot = parser.value(screenshotOption);
    if (!screenshot.isEmpty()) {
        QObject::connect(&app, &QApplication::aboutToQuit, [&session, screenshot] {
            if (!session.saveScreenshot(screenshot))
                printLine("ecs-host: no screenshot written to " + screenshot);
        });
    }

    QString const report = parser.value(reportOption);
    if (!report.isEmpty()) {
        QObject::connect(&app, &QApplication::aboutToQuit, [&session, report] {
            QString error;
            if (!sim::writeHostReport(session.bridge(), report, error))
                printLine("ecs-host: no report written to " + report + ": " + error);
        });
    }

    int const code = app.exec();
    // From here to the end of the process is what a quit costs (scripts/bridge-profile.py).
    printLine(QStringLiteral("quit after %1 ms").arg(clock.elapsed()));
    auto const readyAfter = session.scenesReadyAfterMs();
    printLine(readyAfter ? QStringLiteral("scenesReady after %1 ms").arg(*readyAfter)
                         : QStringLiteral("scenesReady after never"));
    if (auto const readyAt = session.scenesReadyAtEpochMs())
        printLine(QStringLiteral("scenesReady at %1 ms since the epoch").arg(*readyAt));
    session.stop();
    return code;
}
