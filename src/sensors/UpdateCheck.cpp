#include "UpdateCheck.h"

#include "core/Log.h"
#include "core/MaintenanceTool.h"

#include <QTimer>

namespace velmora::ecs::devices {

using namespace velmora::logger;

namespace {

constexpr int kCrashed = 1;

} // namespace

UpdateCheck::UpdateCheck(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

UpdateCheck::~UpdateCheck()
{
    // The running check and a killed one that has not ended yet.
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        delete process;
    }
}

bool UpdateCheck::start()
{
    if (m_process) {
        ECS_LOG_ERROR(WARNING) << "update check already running";
        return false;
    }
    auto* process = new QProcess(this);
    m_process = process;
    auto* timer = new QTimer(process);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, process] {
        if (m_process != process)
            return;
        ECS_LOG_ERROR(ERROR) << "update check timed out";
        process->disconnect(this);
        process->kill();
        finish(-1, kCrashed);
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (m_process == process)
            finish(exitCode, status == QProcess::NormalExit ? 0 : kCrashed);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || m_process != process)
            return;
        ECS_LOG_ERROR(ERROR) << "update check not started: " << process->errorString();
        finish(-1, kCrashed);
    });
    ECS_LOG(INFO) << "update check started";
    process->start(QString::fromLatin1(kSudo), maintenanceToolArguments({QStringLiteral("check_updates")}));
    if (m_process == process) {
        process->closeWriteChannel();
        timer->start(m_timeoutMs);
    }
    return true;
}

void UpdateCheck::finish(int exitCode, int exitStatus)
{
    QProcess* const process = m_process;
    m_process = nullptr;
    // A killed process is freed once it has ended.
    if (process && process->state() != QProcess::NotRunning)
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process, &QObject::deleteLater);
    else if (process)
        process->deleteLater();
    ECS_LOG(INFO) << "update check finished: " << exitCode << " " << exitStatus;
    emit finished(exitCode, exitStatus);
}

} // namespace velmora::ecs::devices
