#pragma once
// One run of the module on the simulated bridge: the stand-in modules, the module loaded through
// its entry points, and what a host can see of it from outside (its window, scenesReady).
//
// The module's exit request (event 43, an int code) is answered as a bridge host answers it, on
// the session's thread and logged: code 2 ("Turn off") announces turnOffRequested, for the host
// program to quit; every other code (1 "Reboot", 0 service mode, 3 updates, 4 and 5 screen test)
// restarts the module: the module is released, the stand-ins save and close their stores, and a
// new bridge of the same options loads the module again.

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
    // The wall-clock time of the same moment (ms since the epoch), for a caller that knows when
    // the process was launched: the loading before main() is then counted too.
    std::optional<qint64> scenesReadyAtEpochMs() const { return m_scenesReadyAtEpochMs; }
    bool saveScreenshot(QString const& fileName) const;

    static constexpr int kExitRequestEvent = 43;
    static constexpr int kTurnOffCode = 2;
    // Releases the module and its stand-ins and starts both anew; false with errorString() when
    // the module cannot be loaded again.
    bool restart();

signals:
    void scenesReady();
    // The module asked to turn the bridge off (exit request 2).
    void turnOffRequested();
    // The module was restarted on its exit request; false when it could not be loaded again.
    void restarted(bool started);

private slots:
    void onScenesReady();
    void onExitRequest(int code);

private:
    class ExitRequestListener;

    // False when the module's window or its scenesReady cannot be watched.
    bool watchScenesReady();
    void log(velmora::logger::LogSeverity severity, QString const& line) const;

    BridgeOptions m_options;
    std::shared_ptr<SimBridge> m_bridge;
    std::shared_ptr<ExitRequestListener> m_exitListener;
    QString m_modulePath;
    QElapsedTimer m_clock;
    ModuleLoader m_loader;
    QString m_error;
    std::optional<qint64> m_scenesReadyAfterMs;
    std::optional<qint64> m_scenesReadyAtEpochMs;
    // Windows that stood before the module started: a window of an earlier session that is still
    // being torn down is not this session's. Guarded, so that a new window made at the address of a
    // deleted one is not taken for it.
    QList<QPointer<QWindow>> m_earlierWindows;
};

} // namespace sim
