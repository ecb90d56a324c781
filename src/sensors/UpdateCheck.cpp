#include "UpdateCheck.h"

#include "core/Launcher.h"
#include "core/Log.h"
#include "core/MaintenanceTool.h"

namespace velmora::ecs::devices {

using namespace velmora::logger;

namespace {

constexpr int kCrashed = 1;

} // namespace

UpdateCheck::UpdateCheck(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

bool UpdateCheck::start()
{
    if (m_process) {
        ECS_LOG_ERROR(WARNING) << "update check already running";
        return false;
    }
    auto* process = new Launcher(this);
    m_process = process;
    // A check at its limit is being ended (SIGTERM, which sudo passes on to the tool, then SIGKILL
    // after the grace): it counts as running, and keeps its launcher, until it has ended.
    connect(process, &Launcher::timeLimitReached, this, [] { ECS_LOG_ERROR(ERROR) << "update check timed out"; });
    connect(process, &Launcher::finished, this, [this, process](int exitCode, Launcher::ExitStatus status) {
        if (process->timedOut())
            finish(-1, kCrashed);
        else
            finish(exitCode, status == Launcher::ExitStatus::Normal ? 0 : kCrashed);
    });
    connect(process, &Launcher::failedToStart, this, [this](QString const& error) {
        ECS_LOG_ERROR(ERROR) << "update check not started: " << error;
        finish(-1, kCrashed);
    });
    ECS_LOG(INFO) << "update check started";
    Launcher::Command command{QString::fromLatin1(kSudo), maintenanceToolArguments({QStringLiteral("check_updates")})};
    command.timeLimitMs = m_timeoutMs;
    process->start(command);
    return true;
}

void UpdateCheck::finish(int exitCode, int exitStatus)
{
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    ECS_LOG(INFO) << "update check finished: " << exitCode << " " << exitStatus;
    emit finished(exitCode, exitStatus);
}

} // namespace velmora::ecs::devices
