#include "HostSession.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>

namespace sim {

HostSession::HostSession(BridgeOptions const& options, QString modulePath, QElapsedTimer clock)
    : m_bridge(std::make_shared<SimBridge>(options)),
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
    m_loader.connect(m_bridge, m_bridge->registeredIds());
    watchScenesReady();
    return true;
}

void HostSession::stop()
{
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

void HostSession::watchScenesReady()
{
    QQuickWindow* window = mainWindow();
    if (!window)
        return;
    QQmlContext* context = QQmlEngine::contextForObject(window);
    auto* gui = context ? context->contextProperty("Gui").value<QObject*>() : nullptr;
    if (gui)
        connect(gui, SIGNAL(scenesReady()), this, SLOT(onScenesReady()));
}

void HostSession::onScenesReady()
{
    if (!m_scenesReadyAfterMs)
        m_scenesReadyAfterMs = m_clock.elapsed();
    emit scenesReady();
}

bool HostSession::saveScreenshot(QString const& fileName) const
{
    QQuickWindow* window = mainWindow();
    return window && window->grabWindow().save(fileName);
}

} // namespace sim
