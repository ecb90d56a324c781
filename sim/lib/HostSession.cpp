#include "HostSession.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <any>
#include <optional>

namespace sim {

namespace {

// What each exit request asks of the host, for its log line.
QString exitRequestName(int code)
{
    switch (code) {
    case 0: return QStringLiteral("reboot in service mode");
    case 1: return QStringLiteral("reboot");
    case HostSession::kTurnOffCode: return QStringLiteral("turn off");
    case 3: return QStringLiteral("reboot to install updates");
    case 4:
    case 5: return QStringLiteral("reboot for the screen test");
    default: return {};
    }
}

} // namespace

// Hears the module's exit requests on the dispatcher's thread and hands each to the session's
// thread. The session stops the dispatcher before it goes, so the session outlives every delivery.
class HostSession::ExitRequestListener : public velmora::event_dispatch::IEventHandler {
public:
    explicit ExitRequestListener(HostSession* session) : m_session(session) {}

    void onEvent(int, velmora::event_dispatch::EventIdentity const&, std::any const& payload) override
    {
        int const* code = std::any_cast<int>(&payload);
        QMetaObject::invokeMethod(
            m_session, [session = m_session, code = code ? std::optional<int>(*code) : std::nullopt] {
                if (code)
                    session->onExitRequest(*code);
                else
                    session->log(velmora::logger::WARNING, "host: exit request without an int code ignored");
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override { return eventId == kExitRequestEvent; }

private:
    HostSession* const m_session;
};

namespace {

// The bridge's SENC store is read once the module's start-up is over (its scenes are ready), at the
// latest this long after the module started.
constexpr int kChartStoreLatestMs = 5000;

BridgeOptions withChartStoreOnRequest(BridgeOptions options)
{
    options.chartStoreOnRequest = true;
    return options;
}

} // namespace

HostSession::HostSession(BridgeOptions const& options, QString modulePath, QElapsedTimer clock)
    : m_options(withChartStoreOnRequest(options)),
      m_bridge(std::make_shared<SimBridge>(m_options)),
      m_exitListener(std::make_shared<ExitRequestListener>(this)),
      m_modulePath(std::move(modulePath)),
      m_clock(clock)
{
}

HostSession::~HostSession()
{
    stop();
}

bool HostSession::start()
{
    m_earlierWindows.clear();
    for (QWindow* window : QGuiApplication::topLevelWindows())
        m_earlierWindows.append(window);
    if (!m_loader.open(m_modulePath) || !m_loader.create()) {
        m_error = m_loader.errorString();
        return false;
    }
    m_bridge->dispatcher()->listen(m_exitListener);
    m_loader.connect(m_bridge, m_bridge->registeredIds());
    if (!watchScenesReady())
        m_bridge->startChartStoreReading();
    std::weak_ptr<SimBridge> const bridge = m_bridge;
    QTimer::singleShot(kChartStoreLatestMs, this, [bridge] {
        if (std::shared_ptr<SimBridge> const alive = bridge.lock())
            alive->startChartStoreReading();
    });
    return true;
}

bool HostSession::restart()
{
    stop();
    // This run's stand-ins save and close their stores before the next run opens them.
    m_bridge.reset();
    m_bridge = std::make_shared<SimBridge>(m_options);
    m_scenesReadyAfterMs.reset();
    m_scenesReadyAtEpochMs.reset();
    bool const started = start();
    if (!started)
        log(velmora::logger::ERROR, "host: the module could not be loaded again: " + m_error);
    emit restarted(started);
    return started;
}

void HostSession::onExitRequest(int code)
{
    QString const name = exitRequestName(code);
    if (name.isEmpty()) {
        log(velmora::logger::WARNING, QStringLiteral("host: exit request %1 is no known kind; ignored").arg(code));
        return;
    }
    if (code == kTurnOffCode) {
        log(velmora::logger::INFO, QStringLiteral("host: exit request %1 (%2): the bridge turns off").arg(code).arg(name));
        emit turnOffRequested();
        return;
    }
    log(velmora::logger::INFO, QStringLiteral("host: exit request %1 (%2): the module restarts").arg(code).arg(name));
    if (restart())
        log(velmora::logger::INFO, "host: the module started again");
}

void HostSession::log(velmora::logger::LogSeverity severity, QString const& line) const
{
    if (std::shared_ptr<SimLogger> const logger = m_bridge ? m_bridge->logger() : nullptr)
        logger->log(severity, line.toStdString());
}

void HostSession::stop()
{
    if (!m_bridge)
        return;
    // Delivery stops before the module goes, as on the bridge: an event being delivered holds a
    // reference to the module, which would otherwise end on the dispatcher's thread while the
    // module's library is closed under it.
    m_bridge->dispatcher()->stop();
    m_loader.unload();
}

QQuickWindow* HostSession::mainWindow() const
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (std::any_of(m_earlierWindows.begin(), m_earlierWindows.end(),
                        [window](QPointer<QWindow> const& earlier) { return earlier == window; }))
            continue;
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            if (QQmlEngine::contextForObject(quick))
                return quick;
        }
    }
    return nullptr;
}

bool HostSession::watchScenesReady()
{
    QQuickWindow* window = mainWindow();
    if (!window)
        return false;
    QQmlContext* context = QQmlEngine::contextForObject(window);
    auto* gui = context ? context->contextProperty("Gui").value<QObject*>() : nullptr;
    return gui && connect(gui, SIGNAL(scenesReady()), this, SLOT(onScenesReady()));
}

void HostSession::onScenesReady()
{
    if (!m_scenesReadyAfterMs) {
        m_scenesReadyAfterMs = m_clock.elapsed();
        m_scenesReadyAtEpochMs = QDateTime::currentMSecsSinceEpoch();
    }
    m_bridge->startChartStoreReading();
    // The module has taken up its last own-ship position: the sensor manager now tells it which
    // kinds of data no sensor supplies.
    m_bridge->sensorManager()->moduleStarted();
    emit scenesReady();
}

bool HostSession::saveScreenshot(QString const& fileName) const
{
    QQuickWindow* window = mainWindow();
    return window && window->grabWindow().save(fileName);
}

} // namespace sim
