#pragma once
// One run of the module on the simulated bridge: the stand-in modules, the module loaded through
// its entry points, and what a host can see of it from outside (its window, scenesReady).

#include "ModuleLoader.h"
#include "SimBridge.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QObject>
#include <QWindow>

#include <memory>
#include <optional>

class QQuickWindow;

namespace sim {

class HostSession : public QObject {
    Q_OBJECT
public:
    // clock: started when the program started; scenesReady is timed against it.
    HostSession(BridgeOptions const& options, QString modulePath, QElapsedTimer clock);
    ~HostSession() override;

    // Loads the module and runs its start-up; false with errorString() when it cannot be loaded.
    bool start();
    void stop();

    QString errorString() const { return m_error; }
    SimBridge& bridge() { return *m_bridge; }
    std::shared_ptr<SimBridge> sharedBridge() const { return m_bridge; }
    ModuleLoader& loader() { return m_loader; }
    // The main window this session's module made, when it has one.
    QQuickWindow* mainWindow() const;
    std::optional<qint64> scenesReadyAfterMs() const { return m_scenesReadyAfterMs; }
    bool saveScreenshot(QString const& fileName) const;

signals:
    void scenesReady();

private slots:
    void onScenesReady();

private:
    void watchScenesReady();

    std::shared_ptr<SimBridge> m_bridge;
    QString m_modulePath;
    QElapsedTimer m_clock;
    ModuleLoader m_loader;
    QString m_error;
    std::optional<qint64> m_scenesReadyAfterMs;
    // Windows that stood before the module started: a window of an earlier session that is still
    // being torn down is not this session's. Guarded, so that a new window made at the address of a
    // deleted one is not taken for it.
    QList<QPointer<QWindow>> m_earlierWindows;
};

} // namespace sim
