/*
 * Runs the volume command as at most one child process at a time. setLevel and refresh only record
 * what is wanted and call runNext, which starts a run only when none is live. finish is reached
 * from the launcher's finished or failedToStart signal. It either turns a failed set into an
 * operator message or hands a read's output to finishRead. It then frees the launcher and calls
 * runNext, so work queued during the run starts next. Time and output limits are only logged from
 * their own signals.
 */
#include "VolumeControl.h"

#include "core/Launcher.h"
#include "core/Log.h"
#include "core/SystemPaths.h"

#include <algorithm>
#include <utility>

using namespace velmora::logger;

namespace velmora::ecs::gui {

VolumeControl::VolumeControl(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

std::optional<int> VolumeControl::parseLevel(QByteArray const& output)
{
    bool ok = false;
    int const level = output.trimmed().toInt(&ok);
    return ok ? std::optional<int>(level) : std::nullopt;
}

void VolumeControl::setLevel(int level)
{
    // For example, setLevel(150) stores 100 and setLevel(0) stores 10. A later call during a run
    // overwrites the waiting level, so only the newest is sent.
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
    // A run is live. Its finish calls runNext again, so what was queued now is not lost.
    if (m_process)
        return;
    if (m_pendingSet) {
        int const level = *m_pendingSet;
        m_pendingSet.reset();
        // A set takes precedence over a read and queues its own read-back. m_readAfterSet makes
        // that read emit levelChanged even when the level is unchanged. m_reading false tells
        // finish that this run is a set.
        m_pendingRead = true;
        m_readAfterSet = true;
        m_reading = false;
        run({QString::number(level)});
    } else if (m_pendingRead) {
        // The flag is cleared before the run, so any number of refresh calls during it lead to a
        // single further read.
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
        // whyNotDone yields finish's `why`, which is empty for a run that succeeded.
        finish(m_process->whyNotDone(tool(), exitCode, status));
    });
    connect(process, &Launcher::failedToStart, this, [this](QString const& error) {
        ECS_LOG_ERROR(WARNING) << "volume command not started: " << error;
        finish(Launcher::notStarted(tool()));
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

void VolumeControl::finish(QString const& why)
{
    // Once a run has been finished, m_process is null, so any later call for it returns here.
    QPointer<Launcher> const process = m_process;
    if (!process)
        return;
    m_process = nullptr;
    // No further signal of this launcher can reach finish.
    process->disconnect(this);
    if (m_reading) {
        finishRead(why, process->standardOutput());
    } else if (!why.isEmpty()) {
        QString const text = tr("Volume not changed: %1").arg(why);
        ECS_LOG_ERROR(WARNING) << text;
        emit volumeNotSet(text);
    }
    // deleteLater rather than delete, because finish runs inside one of the launcher's own
    // signals.
    process->deleteLater();
    runNext();
}

// A read that failed, or printed no number, gives no figure: the level stays as it was. While none
// was read yet the officer is told why once, rather than shown the bottom of the range.
void VolumeControl::finishRead(QString why, QByteArray const& output)
{
    // Reads and clears the flag in one step, so only the read that follows a set sees it.
    bool const afterSet = std::exchange(m_readAfterSet, false);
    std::optional<int> const read = why.isEmpty() ? parseLevel(output) : std::nullopt;
    if (read) {
        // For example, with 40 held and 40 read again, nothing is emitted unless this read
        // followed a set.
        bool const changed = read != m_level;
        m_level = read;
        if (changed || afterSet)
            emit levelChanged();
        return;
    }
    if (why.isEmpty())
        why = tr("%1 printed no level").arg(tool());
    ECS_LOG_ERROR(WARNING) << "volume not read: " << why;
    // The message is given at most once per object, and only while no level was ever read.
    if (!m_level && !m_notKnownTold) {
        m_notKnownTold = true;
        emit volumeNotKnown(tr("Volume not known: %1").arg(why));
    }
    if (afterSet)
        emit levelChanged();
}

} // namespace velmora::ecs::gui
