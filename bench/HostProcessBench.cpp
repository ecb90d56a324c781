// The simulated bridge run as a process, as people start it: process launch to the module's first
// log line and to the chart scenes being ready (the host prints "scenesReady at N ms since the
// epoch"; the launch is when this program started it, so the loading of the host's libraries before
// its main() counts too). The host's own figure from the start of its main() ("scenesReady after
// N ms") is given beside it. Needs a display: run under xvfb-run. With ECS_START_TRACE=1 each run prints the host's steps (by its own
// clock, from the start of main()) and its log lines with their milliseconds since the process
// started, to see where the start-up time goes. ECS_BENCH_HOST names another host program to start
// instead of the one built here (a copy of an earlier build, with its module and its S-57 reader
// library libecs_sim_s57.so beside it), to compare two builds on the same display at the same load.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

struct StartUp {
    // From the launch of the process.
    std::optional<qint64> scenesReadyMs;
    std::optional<qint64> firstModuleLineMs;
    // From the start of the host's main().
    std::optional<qint64> mainToScenesReadyMs;
};

// "<what> at N ms since the epoch" in a program's output, as milliseconds after launchedAt.
std::optional<qint64> sinceLaunch(QString const& printed, QString const& what, qint64 launchedAt)
{
    QRegularExpression const at(QRegularExpression::escape(what) + QStringLiteral(" at (\\d+) ms since the epoch"));
    QRegularExpressionMatch const match = at.match(printed);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong() - launchedAt;
}

// The log lines start with the wall-clock time they were written at.
std::optional<QDateTime> stampOf(QString const& line)
{
    static QRegularExpression const stamp(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}) \\w+ \\["));
    QRegularExpressionMatch const match = stamp.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return QDateTime::fromString(match.captured(1), Qt::ISODateWithMs);
}

QString hostProgram()
{
    QString const other = qEnvironmentVariable("ECS_BENCH_HOST");
    return other.isEmpty() ? QStringLiteral(ECS_HOST_PATH) : other;
}

StartUp startHost(QString const& root, bool trace)
{
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    host.setProcessEnvironment(environment);
    QDateTime const started = QDateTime::currentDateTime();
    qint64 const launchedAt = started.toMSecsSinceEpoch();
    host.start(hostProgram(), {QStringLiteral("--root"), root, QStringLiteral("--quit-after"), QStringLiteral("2")});
    if (!host.waitForFinished(180000)) {
        host.kill();
        host.waitForFinished();
        return {};
    }
    StartUp result;
    static QRegularExpression const ready(QStringLiteral("scenesReady after (\\d+) ms"));
    QString const printed = QString::fromLocal8Bit(host.readAllStandardOutput());
    QRegularExpressionMatch const match = ready.match(printed);
    if (trace) {
        // The host's own steps, timed by its clock from the start of main().
        for (QString const& line : printed.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("start step ")))
                std::fprintf(stderr, "        %s\n", qPrintable(line));
        }
    }
    if (match.hasMatch())
        result.mainToScenesReadyMs = match.captured(1).toLongLong();
    result.scenesReadyMs = sinceLaunch(printed, QStringLiteral("scenesReady"), launchedAt);
    for (QString const& line : QString::fromLocal8Bit(host.readAllStandardError()).split(QLatin1Char('\n'))) {
        std::optional<QDateTime> const stamp = stampOf(line);
        if (!stamp)
            continue;
        qint64 const offset = started.msecsTo(*stamp);
        if (!result.firstModuleLineMs)
            result.firstModuleLineMs = offset;
        if (trace)
            std::fprintf(stderr, "%6lld ms  %s\n", static_cast<long long>(offset), qPrintable(line.left(160)));
    }
    if (trace && result.scenesReadyMs && result.mainToScenesReadyMs)
        std::fprintf(stderr, "%6lld ms  scenesReady (%lld ms after the start of main())\n",
                     static_cast<long long>(*result.scenesReadyMs), static_cast<long long>(*result.mainToScenesReadyMs));
    return result;
}

// The best (smallest) of each figure over the runs.
struct Best {
    qint64 value = std::numeric_limits<qint64>::max();
    void take(std::optional<qint64> const& figure)
    {
        if (figure)
            value = std::min(value, *figure);
    }
    bool known() const { return value != std::numeric_limits<qint64>::max(); }
};

void BM_ProcessStartToScenesReady(benchmark::State& state)
{
    QTemporaryDir root;
    QString const bridge = root.path() + QStringLiteral("/bridge");
    bool const trace = qEnvironmentVariableIntValue("ECS_START_TRACE") == 1;
    // The first start writes the default settings: the runs measured start a bridge that has run.
    startHost(bridge, false);
    Best ready, fromMain, firstLine;
    for (auto _ : state) {
        StartUp const run = startHost(bridge, trace);
        if (!run.scenesReadyMs) {
            state.SkipWithError("the host reported no scenesReady (is there a display?)");
            return;
        }
        state.SetIterationTime(static_cast<double>(*run.scenesReadyMs) / 1000.0);
        ready.take(run.scenesReadyMs);
        fromMain.take(run.mainToScenesReadyMs);
        firstLine.take(run.firstModuleLineMs);
    }
    state.counters["bestScenesReadyMs"] = static_cast<double>(ready.value);
    if (fromMain.known())
        state.counters["bestMainToScenesReadyMs"] = static_cast<double>(fromMain.value);
    if (firstLine.known())
        state.counters["bestFirstModuleLineMs"] = static_cast<double>(firstLine.value);
}

struct BlankStart {
    qint64 launchToFirstFrameMs = 0;
    qint64 mainToFirstFrameMs = 0;
};

// The yardstick: a blank Qt Quick window of the same size on the same display, launched as the
// host is, to its first frame; nullopt when it showed none.
std::optional<BlankStart> startBlankWindow()
{
    QProcess blank;
    qint64 const launchedAt = QDateTime::currentMSecsSinceEpoch();
    blank.start(QStringLiteral(ECS_BLANK_WINDOW_PATH), QStringList());
    if (!blank.waitForFinished(60000)) {
        blank.kill();
        blank.waitForFinished();
        return std::nullopt;
    }
    QString const printed = QString::fromLocal8Bit(blank.readAllStandardOutput());
    static QRegularExpression const shown(QStringLiteral("firstFrame after (\\d+) ms"));
    QRegularExpressionMatch const match = shown.match(printed);
    std::optional<qint64> const fromLaunch = sinceLaunch(printed, QStringLiteral("firstFrame"), launchedAt);
    if (!match.hasMatch() || !fromLaunch)
        return std::nullopt;
    return BlankStart{*fromLaunch, match.captured(1).toLongLong()};
}

// The host's start against the blank window's, in one run on one display (absolute times on a shared
// machine vary from run to run; their ratio much less): each iteration starts both, one after the
// other; the counters give the best of each from the launch and their ratio, and the same from the
// start of each program's main() (mainRatio: what the libraries loaded before main() do not count in).
void BM_StartUpAgainstBlankWindow(benchmark::State& state)
{
    QTemporaryDir root;
    QString const bridge = root.path() + QStringLiteral("/bridge");
    startHost(bridge, false);
    Best ready, readyFromMain, blank, blankFromMain;
    for (auto _ : state) {
        StartUp const run = startHost(bridge, false);
        std::optional<BlankStart> const window = startBlankWindow();
        if (!run.scenesReadyMs || !run.mainToScenesReadyMs || !window) {
            state.SkipWithError("no scenesReady or no first frame of the blank window (is there a display?)");
            return;
        }
        state.SetIterationTime(static_cast<double>(*run.scenesReadyMs) / 1000.0);
        ready.take(run.scenesReadyMs);
        readyFromMain.take(run.mainToScenesReadyMs);
        blank.take(window->launchToFirstFrameMs);
        blankFromMain.take(window->mainToFirstFrameMs);
    }
    auto const ratio = [](Best const& a, Best const& b) {
        return static_cast<double>(a.value) / static_cast<double>(std::max<qint64>(b.value, 1));
    };
    state.counters["bestScenesReadyMs"] = static_cast<double>(ready.value);
    state.counters["bestBlankWindowMs"] = static_cast<double>(blank.value);
    state.counters["ratio"] = ratio(ready, blank);
    state.counters["mainRatio"] = ratio(readyFromMain, blankFromMain);
}

} // namespace

BENCHMARK(BM_ProcessStartToScenesReady)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpAgainstBlankWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
