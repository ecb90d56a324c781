#include "VolumeControl.h"

#include "core/Log.h"
#include "core/SystemPaths.h"

#include <QTimer>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

VolumeControl::VolumeControl(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

VolumeControl::~VolumeControl()
{
    // A run still going at shutdown is ended: its answer has nobody left to hear it.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(kShutdownWaitMs);
    }
}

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
    auto* process = new QProcess(this);
    m_process = process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &VolumeControl::finish);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish();
    });
    QTimer::singleShot(m_timeoutMs, process, [process] {
        ECS_LOG_ERROR(WARNING) << "volume command did not end in time";
        process->kill();
    });
    process->start(systemPath(QLatin1String(kCommand)), arguments);
}

void VolumeControl::finish()
{
    QPointer<QProcess> const process = m_process;
    if (!process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    if (m_reading) {
        int const level = parseLevel(process->readAllStandardOutput());
        if (level != m_level) {
            m_level = level;
            emit levelChanged(m_level);
        }
    }
    process->deleteLater();
    runNext();
}

} // namespace velmora::ecs::gui
