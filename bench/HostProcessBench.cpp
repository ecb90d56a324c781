// The simulated bridge run as a process, as people start it: process start to the module's first
// log line and to the chart scenes being ready (the host prints "scenesReady after N ms"). Needs a
// display: run under xvfb-run. With ECS_START_TRACE=1 each run prints the host's steps (by its own
// clock, from the start of main()) and its log lines with their milliseconds since the process
// started, to see where the start-up time goes. ECS_BENCH_HOST names another host program to start
// instead of the one built here (a copy of an earlier build, with its module beside it), to compare
// two builds on the same display at the same load.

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
    std::optional<qint64> scenesReadyMs;
    std::optional<qint64> firstModuleLineMs;
};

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
        result.scenesReadyMs = match.captured(1).toLongLong();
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
    if (trace && result.scenesReadyMs)
        std::fprintf(stderr, "%6lld ms  scenesReady\n", static_cast<long long>(*result.scenesReadyMs));
    return result;
}

void BM_ProcessStartToScenesReady(benchmark::State& state)
{
    QTemporaryDir root;
    QString const bridge = root.path() + QStringLiteral("/bridge");
    bool const trace = qEnvironmentVariableIntValue("ECS_START_TRACE") == 1;
    // The first start writes the default settings: the runs measured start a bridge that has run.
    startHost(bridge, false);
    qint64 bestReady = std::numeric_limits<qint64>::max();
    qint64 bestFirstLine = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        StartUp const run = startHost(bridge, trace);
        if (!run.scenesReadyMs) {
            state.SkipWithError("the host reported no scenesReady (is there a display?)");
            return;
        }
        state.SetIterationTime(static_cast<double>(*run.scenesReadyMs) / 1000.0);
        bestReady = std::min(bestReady, *run.scenesReadyMs);
        if (run.firstModuleLineMs)
            bestFirstLine = std::min(bestFirstLine, *run.firstModuleLineMs);
    }
    state.counters["bestScenesReadyMs"] = static_cast<double>(bestReady);
    if (bestFirstLine != std::numeric_limits<qint64>::max())
        state.counters["bestFirstModuleLineMs"] = static_cast<double>(bestFirstLine);
}

// The yardstick: a blank Qt Quick window of the same size on the same display, main() to its first
// frame; nullopt when it showed none.
std::optional<qint64> startBlankWindow()
{
    QProcess blank;
    blank.start(QStringLiteral(ECS_BLANK_WINDOW_PATH), QStringList());
    if (!blank.waitForFinished(60000)) {
        blank.kill();
        blank.waitForFinished();
        return std::nullopt;
    }
    static QRegularExpression const shown(QStringLiteral("firstFrame after (\\d+) ms"));
    QRegularExpressionMatch const match = shown.match(QString::fromLocal8Bit(blank.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

// The host's start against the blank window's, in one run on one display (absolute times on a shared
// machine vary from run to run; their ratio much less): each iteration starts both, one after the
// other; the counters give the best of each and their ratio.
void BM_StartUpAgainstBlankWindow(benchmark::State& state)
{
    QTemporaryDir root;
    QString const bridge = root.path() + QStringLiteral("/bridge");
    startHost(bridge, false);
    qint64 bestReady = std::numeric_limits<qint64>::max();
    qint64 bestBlank = std::numeric_limits<qint64>::max();
    for (auto _ : state) {
        StartUp const run = startHost(bridge, false);
        std::optional<qint64> const blank = startBlankWindow();
        if (!run.scenesReadyMs || !blank) {
            state.SkipWithError("no scenesReady or no first frame of the blank window (is there a display?)");
            return;
        }
        state.SetIterationTime(static_cast<double>(*run.scenesReadyMs) / 1000.0);
        bestReady = std::min(bestReady, *run.scenesReadyMs);
        bestBlank = std::min(bestBlank, *blank);
    }
    state.counters["bestScenesReadyMs"] = static_cast<double>(bestReady);
    state.counters["bestBlankWindowMs"] = static_cast<double>(bestBlank);
    state.counters["ratio"] = static_cast<double>(bestReady) / static_cast<double>(std::max<qint64>(bestBlank, 1));
}

} // namespace

BENCHMARK(BM_ProcessStartToScenesReady)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpAgainstBlankWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
