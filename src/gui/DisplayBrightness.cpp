/*
 * Sets the primary display's brightness to the value the settings give for the current palette,
 * using a display tool (`xrandr` by default). Each change runs the tool twice on a one-thread
 * pool: once with no arguments to list the outputs, then with `--output` and `--brightness` for
 * the output marked primary. `m_wanted` holds only the newest value and `m_running` tells whether
 * a worker is already draining it, so quick changes collapse into the last one. Success and
 * failure reach the GUI thread as queued signals. The destructor raises `m_stopping`, which ends
 * the worker's loop and the running tool.
 */
#include "DisplayBrightness.h"

#include "core/Launcher.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"

#include <utility>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const DisplayBrightness::kXrandrCommand = QStringLiteral("xrandr");

namespace {
// A tool that hangs (no X server answering) is ended after this time.
int const kToolTimeoutMs = 10000;
// The tool's listing of the outputs and their modes: some kilobytes on a bridge's displays.
int const kListingLimit = 256 * 1024;
} // namespace

DisplayBrightness::DisplayBrightness(settings::EcsSettings* ecs, QObject* parent, QString command)
    : QObject(parent), m_ecs(ecs), m_command(std::move(command))
{
    // One thread, so two tool runs never overlap even if a worker task is started before the last
    // one returns.
    m_pool.setMaxThreadCount(1);
}

DisplayBrightness::~DisplayBrightness()
{
    // Raised before waiting, so that `Launcher::run`, which was handed this flag, can cut a
    // hanging tool short and `waitForDone` returns promptly.
    m_stopping = true;
    m_pool.waitForDone();
}

double DisplayBrightness::paletteBrightness(settings::EcsSettings const& ecs)
{
    using E = settings::EcsSettings;
    // 0, 1 and 2 choose the day, dusk and night brightness; any other palette number gives full
    // brightness 1.0.
    switch (ecs.getSetting(E::SYSTEM_DISPLAY_PALETTE).toInt()) {
    case 0:
        return ecs.getSetting(E::SYSTEM_DISPLAY_BRIGHT_DAY).toDouble();
    case 1:
        return ecs.getSetting(E::SYSTEM_DISPLAY_BRIGHT_DUSK).toDouble();
    case 2:
        return ecs.getSetting(E::SYSTEM_DISPLAY_BRIGHT_NIGHT).toDouble();
    default:
        return 1.0;
    }
}

QString DisplayBrightness::primaryOutput(QByteArray const& listing)
{
    // The first line mentioning "primary" wins. Example: "HDMI-1 connected primary 1920x1080+0+0
    // ..." gives "HDMI-1". A line with no blank gives the whole line.
    for (QByteArray const& line : listing.split('\n')) {
        if (!line.contains("primary"))
            continue;
        int const blank = line.indexOf(' ');
        return QString::fromUtf8(blank < 0 ? line : line.left(blank));
    }
    return {};
}

QStringList DisplayBrightness::brightnessArguments(double value, QString const& output)
{
    // Fixed notation: 0.8 becomes "0.800000" and a tiny value never turns into an exponent form
    // such as 1e-05.
    return {QStringLiteral("--output"), output, QStringLiteral("--brightness"), QString::number(value, 'f', 6)};
}

void DisplayBrightness::processDisplayBright()
{
    if (!m_ecs)
        return;
    {
        std::lock_guard lock(m_mutex);
        // The setting is read here on the calling thread, so the worker never touches `m_ecs`.
        m_wanted = paletteBrightness(*m_ecs);
        if (m_running)
            return; // the worker takes the newest value when its run ends
        m_running = true;
    }
    m_pool.start([this] { applyWanted(); });
}

bool DisplayBrightness::isBusy() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void DisplayBrightness::applyWanted()
{
    for (;;) {
        double value = 0;
        {
            std::lock_guard lock(m_mutex);
            // The emptiness check and clearing `m_running` happen under one lock, so a value
            // stored just after this starts a new worker instead of being left behind.
            if (!m_wanted || m_stopping) {
                m_wanted.reset();
                m_running = false;
                return;
            }
            value = *std::exchange(m_wanted, std::nullopt);
        }
        apply(value);
    }
}

void DisplayBrightness::apply(double value)
{
    std::optional<QByteArray> const listing = run({});
    QString const output = listing ? primaryOutput(*listing) : QString();
    // A failed listing, a listing with no primary output or a failed setting ends here. `run` has
    // already reported any failure that was not caused by stopping.
    if (output.isEmpty() || !run(brightnessArguments(value, output)))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, output, value] {
            ECS_LOG(TRACE) << "Set monitor " << output << " bright to " << QString::number(value, 'g', 6);
            emit monitorBrightSet(output, value);
        },
        Qt::QueuedConnection);
}

std::optional<QByteArray> DisplayBrightness::run(QStringList const& arguments)
{
    Launcher::Command command{m_command, arguments};
    command.output.kind = Launcher::Stream::Capture;
    command.timeLimitMs = kToolTimeoutMs;
    command.captureLimit = kListingLimit;
    // The object going away stops the tool.
    Launcher::Result result = Launcher::run(command, &m_stopping);
    // A run that hit the time limit counts as failed even when its exit looked successful.
    if (result.succeeded() && !result.timedOut)
        return std::move(result.standardOutput);
    // While the object is going away, a stopped tool is expected and is not reported.
    if (m_stopping)
        return std::nullopt;
    QString const text = tr("Brightness not changed: %1").arg(Launcher::whyNotDone(tr("the display tool"), result));
    QString const commandLine = (QStringList{m_command} + arguments).join(QLatin1Char(' '));
    ECS_LOG_ERROR(ERROR) << text << " (" << commandLine
                         << (result.started ? QString() : QStringLiteral(": ") + result.error) << ")";
    QMetaObject::invokeMethod(this, [this, text] { emit brightnessNotSet(text); }, Qt::QueuedConnection);
    return std::nullopt;
}

} // namespace velmora::ecs::gui
