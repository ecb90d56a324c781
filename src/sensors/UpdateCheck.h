#pragma once
// One run of the maintenance tool's update check ("sudo -n vlm-maintenance check_updates"), at
// most one at a time. Lives on the GUI thread; the process runs without blocking it. A check
// that cannot start, or that does not end within the time-out, is reported as crashed; one at its
// time-out is reported once its launcher has ended it.

#include "core/Launcher.h"

#include <QObject>
#include <QPointer>

namespace velmora::ecs::devices {

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10 * 60 * 1000;

    // A check still running when the object goes is ended by its launcher (SIGTERM, then SIGKILL
    // after a grace), without waiting for it.
    explicit UpdateCheck(QObject* parent = nullptr, int timeoutMs = kDefaultTimeoutMs);

    // Starts a check; false, doing nothing, while one runs.
    bool start();
    bool isRunning() const { return m_process != nullptr; }

signals:
    // The tool's exit code and 0 for a normal exit, 1 for a crash, a failed start or a time-out.
    void finished(int exitCode, int exitStatus);

private:
    void finish(int exitCode, int exitStatus);

    int const m_timeoutMs;
    QPointer<Launcher> m_process;
};

} // namespace velmora::ecs::devices
