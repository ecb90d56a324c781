#include "DisplayBrightness.h"

#include "core/Log.h"
#include "settings/EcsSettings.h"

#include <QProcess>
#include <QTimer>

using namespace velmora::logger;

namespace velmora::ecs::gui {

QString const DisplayBrightness::kXrandrCommand = QStringLiteral("xrandr");

namespace {
// A tool that hangs (no X server answering) is ended after this time.
int const kToolTimeoutMs = 10000;
} // namespace

DisplayBrightness::DisplayBrightness(settings::EcsSettings* ecs, QObject* parent, QString command)
    : QObject(parent), m_ecs(ecs), m_command(std::move(command))
{
}

DisplayBrightness::~DisplayBrightness()
{
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
}

double DisplayBrightness::paletteBrightness(settings::EcsSettings const& ecs)
{
    using E = settings::EcsSettings;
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
    return {QStringLiteral("--output"), output, QStringLiteral("--brightness"), QString::number(value, 'f', 6)};
}

void DisplayBrightness::processDisplayBright()
{
    unsigned const generation = ++m_generation;
    run({}, [this, generation](QByteArray const& listing) { onListing(listing, generation); });
}

void DisplayBrightness::onListing(QByteArray const& listing, unsigned generation)
{
    if (generation != m_generation)
        return;
    QString const output = primaryOutput(listing);
    if (output.isEmpty() || !m_ecs)
        return;
    setMonitorBright(paletteBrightness(*m_ecs), output);
}

void DisplayBrightness::setMonitorBright(double value, QString const& output)
{
    run(brightnessArguments(value, output), [this, value, output](QByteArray const&) {
        ECS_LOG(TRACE) << "Set monitor " << output << " bright to " << QString::number(value, 'g', 6);
        emit monitorBrightSet(output, value);
    });
}

void DisplayBrightness::run(QStringList const& arguments, std::function<void(QByteArray const&)> done)
{
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    auto* timeout = new QTimer(process);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, process, &QProcess::kill);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [process, done = std::move(done)](int code, QProcess::ExitStatus status) {
                if (status == QProcess::NormalExit && code == 0)
                    done(process->readAllStandardOutput());
                process->deleteLater();
            });
    process->start(m_command, arguments, QIODevice::ReadOnly);
    timeout->start(kToolTimeoutMs);
}

} // namespace velmora::ecs::gui
