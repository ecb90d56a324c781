/*
 * Holds the lazily created single App and the sibling modules' interfaces. Each setter stores a
 * weak reference, and each getter locks it. A getter therefore answers null once the module's last
 * owner has released it, and the registry keeps no ownership. bridgeModule alone hands back the
 * weak reference unlocked.
 */
#include "App.h"

// The registry: the instance, its getters and the sibling modules' interfaces. The members that
// create, wire, start and release the components are defined by the composition root
// (app/AppComposition.cpp).

#include <velmora/bam/IAlertManager.h>
#include <velmora/event_dispatch/IEventDispatcher.h>
#include <velmora/logbook/ILogbook.h>
#include <velmora/markers/IMarkers.h>
#include <velmora/navtex/INavtex.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/routes/IRoutes.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>
#include <velmora/sync/ISynchronizationPlugin.h>

#include <QCoreApplication>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>

#include <memory>

namespace velmora::ecs {

// Null until the first GetInstance call creates the object.
App* App::s_instance = nullptr;

App* App::GetInstance()
{
    // Created on first use, not at start-up; later calls return the same object.
    if (!s_instance) {
        s_instance = new App;
        // A task still running on a worker when the module was released can be the first to ask
        // again; the new instance still belongs to the GUI thread, as do the objects it creates.
        QCoreApplication* const application = QCoreApplication::instance();
        // A QObject belongs to the thread that constructed it, so an instance first asked for by a
        // worker is moved to the application's thread to have its events handled there; without a
        // QCoreApplication nothing is moved.
        if (application && s_instance->thread() != application->thread())
            s_instance->moveToThread(application->thread());
    }
    return s_instance;
}

QStringList const& App::getPreinstalledDatasets()
{
    // A function-local static, built once on the first call and returned by reference afterwards,
    // so every caller shares one list.
    static QStringList const datasets{"Chart1",         "OVERVIEW",           "OVERVIEW_15",
                                      "OVERVIEW_50",    "OVERVIEW_RIVER",     "razazaz_objects.db3",
                                      "OVERVIEW_50m"};
    return datasets;
}

QQmlContext* App::GetRootContext() const
{
    // Null before the engine exists.
    return m_engine ? m_engine->rootContext() : nullptr;
}

void App::setEventDispatcher(std::weak_ptr<event_dispatch::IEventDispatcher> const& dispatcher)
{
    m_eventDispatcher = dispatcher;
}
std::shared_ptr<event_dispatch::IEventDispatcher> App::getEventDispatcher() const
{
    // lock() yields a shared owner for as long as the caller keeps it, or null when the module is
    // gone or was never set.
    return m_eventDispatcher.lock();
}
void App::setMarkersDatabase(std::weak_ptr<IMarkersDatabase> const& database)
{
    m_markersDatabase = database;
}
std::shared_ptr<IMarkersDatabase> App::getMarkersDatabase() const
{
    return m_markersDatabase.lock();
}
void App::setNavtex(std::weak_ptr<INavtex> const& navtex)
{
    m_navtex = navtex;
}
std::shared_ptr<INavtex> App::getNavtex() const
{
    return m_navtex.lock();
}
void App::setSyncPlugin(std::weak_ptr<sync::ISynchronizationPlugin> const& plugin)
{
    m_syncPlugin = plugin;
}
std::shared_ptr<sync::ISynchronizationPlugin> App::getSyncPlugin() const
{
    return m_syncPlugin.lock();
}
void App::setAlertManager(std::weak_ptr<bam::IAlertsManager> const& manager)
{
    m_alertsManager = manager;
}
std::shared_ptr<bam::IAlertsManager> App::getAlertsManager() const
{
    return m_alertsManager.lock();
}
void App::setSensorManager(std::weak_ptr<sensors::ISensorManager> const& manager)
{
    m_sensorManager = manager;
}
std::shared_ptr<sensors::ISensorManager> App::getSensorManager() const
{
    return m_sensorManager.lock();
}
void App::setLogBook(std::weak_ptr<ILogBook> const& logbook)
{
    m_logBook = logbook;
}
std::shared_ptr<ILogBook> App::getLogBook() const
{
    return m_logBook.lock();
}
void App::setSdkManager(std::weak_ptr<ISdkManager> const& manager)
{
    m_sdkManager = manager;
}
std::shared_ptr<ISdkManager> App::getSDKManager() const
{
    return m_sdkManager.lock();
}
void App::setRoutesDatabaseManager(std::weak_ptr<IRoutesDatabaseManager> const& manager)
{
    m_routesDatabaseManager = manager;
}
std::shared_ptr<IRoutesDatabaseManager> App::getRoutesDatabaseManager() const
{
    return m_routesDatabaseManager.lock();
}
void App::setRadarPlugin(std::weak_ptr<IRadarPlugin> const& plugin)
{
    m_radarPlugin = plugin;
}
std::shared_ptr<IRadarPlugin> App::getRadarPlugin() const
{
    return m_radarPlugin.lock();
}
void App::setBridgeModule(std::weak_ptr<IBridgeModule> const& module)
{
    m_bridgeModule = module;
}
// Returned unlocked, leaving the caller to lock it when it needs the module.
std::weak_ptr<IBridgeModule> App::bridgeModule() const
{
    return m_bridgeModule;
}

} // namespace velmora::ecs
