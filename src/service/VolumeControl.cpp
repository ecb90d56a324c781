#include "VolumeControl.h"

#include "core/Launcher.h"
#include "core/Log.h"
#include "core/SystemPaths.h"

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

VolumeControl::VolumeControl(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

int VolumeControl::parseLevel(QByteArray const& output)
{
    bool ok = false;
    int const level = output.trimmed().toInt(&ok);
    return ok ? level : 0;
}

void VolumeControl::setLevel(int level)
{
    m_pendingSet = std::clamp(level, kMinimumLevel, kMaximumLevel);
    runNext();
}

void VolumeControl::refresh()
{
    m_pendingRead = true;
    runNext();
}

void VolumeControl::runNext()
{
    if (m_process)
        return;
    if (m_pendingSet) {
        int const level = *m_pendingSet;
        m_pendingSet.reset();
        m_pendingRead = true;
        m_reading = false;
        run({QString::number(level)});
    } else if (m_pendingRead) {
        m_pendingRead = false;
        m_reading = true;
        run({});
    }
}

void VolumeControl::run(QStringList const& arguments)
{
    auto* process = new Launcher(this);
    m_process = process;
    connect(process, &Launcher::finished, this, [this](int exitCode, Launcher::ExitStatus status) {
        reportFailure(m_process->whyNotDone(tool(), exitCode, status));
        finish();
    });
    connect(process, &Launcher::failedToStart, this, [this](QString const& error) {
        ECS_LOG_ERROR(WARNING) << "volume command not started: " << error;
        reportFailure(Launcher::notStarted(tool()));
        finish();
    });
    connect(process, &Launcher::timeLimitReached, this,
            [] { ECS_LOG_ERROR(WARNING) << "volume command did not end in time"; });
    connect(process, &Launcher::captureLimitReached, this, [] {
        ECS_LOG_ERROR(WARNING) << "volume command wrote more than " << kOutputLimit << " bytes of output: ended";
    });
    Launcher::Command command{systemPath(QLatin1String(kCommand)), arguments};
    command.output.kind = Launcher::Stream::Capture;
    command.timeLimitMs = m_timeoutMs;
    // The command prints a level of a few digits.
    command.captureLimit = kOutputLimit;
    process->start(command);
}

QString VolumeControl::tool()
{
    return tr("the volume tool");
}

// A set that failed is told; a read that failed leaves the level as it was.
void VolumeControl::reportFailure(QString const& why)
{
    if (why.isEmpty() || m_reading)
        return;
    QString const text = tr("Volume not changed: %1").arg(why);
    ECS_LOG_ERROR(WARNING) << text;
    emit volumeNotSet(text);
}

void VolumeControl::finish()
{
    QPointer<Launcher> const process = m_process;
    if (!process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    if (m_reading) {
        int const level = parseLevel(process->standardOutput());
        if (level != m_level) {
            m_level = level;
            emit levelChanged(m_level);
        }
    }
    process->deleteLater();
    runNext();
}

} // namespace velmora::ecs::gui
