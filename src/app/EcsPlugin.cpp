/*
 * Connects the ECS application object to the host's module system. The host first hands over the
 * interface manager; the logger and the event dispatcher are taken from it, and the plugin
 * subscribes itself. Once all modules are registered, the sibling interfaces are requested and
 * handed to App through its setters, and App::Initialize runs last. Events then flow from the
 * dispatcher through onEvent into EventProcessorEcs. The destructor releases App before dropping
 * the processor and the shared pointers.
 */
#include "EcsPlugin.h"

#include "core/App.h"
#include "EventProcessorEcs.h"
#include "core/Log.h"
#include "WeakPtrCast.h"

#include <velmora/InterfaceIds.h>
#include <velmora/application_settings/IApplicationSettings.h>
#include <velmora/bam/IAlertManager.h>
#include <velmora/logbook/ILogbook.h>
#include <velmora/logger/ILogger.h>
#include <velmora/markers/IMarkers.h>
#include <velmora/navtex/INavtex.h>
#include <velmora/bridge/IBridgeModule.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/routes/IRoutes.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>
#include <velmora/sync/ISynchronizationPlugin.h>

using velmora::weak_ptr_cast;
namespace ids = velmora::interface_ids;

InterfaceInfo const& IApplicationEcs::interfaceInfoStatic()
{
    // One static record, built on the first call and returned by interfaceInfo as well.
    static InterfaceInfo const info{"0",
                                    ids::kApplicationEcs,
                                    "IApplicationEcs",
                                    "v0.0.0",
                                    "ECS gui application module",
                                    {"selka-application"}};
    return info;
}

// The processor belongs to this object. The App pointer comes from App::GetInstance, and a null
// one is only logged here.
EcsPlugin::EcsPlugin()
    : m_eventProcessor(new EventProcessorEcs), m_app(velmora::ecs::App::GetInstance())
{
    if (!m_app)
        ECS_LOG_ERROR(velmora::logger::ERROR) << "Ecs app is nullptr";
}

EcsPlugin::~EcsPlugin()
{
    // App is released first, while the processor and the dispatcher still exist. Release clears
    // the App instance, so this pointer is nulled right after.
    if (m_app) {
        m_app->Release();
        m_app = nullptr;
    }
    delete m_eventProcessor;
    m_eventProcessor = nullptr;
    m_eventDispatcher.reset();
    m_interfaceManager.reset();
}

InterfaceInfo const& EcsPlugin::interfaceInfo() const
{
    return IApplicationEcs::interfaceInfoStatic();
}

template <typename I>
std::weak_ptr<I> EcsPlugin::requestInterface(char const* interfaceId) const
{
    // The manager is asked with this module's id as the requester. Callers must check
    // m_interfaceManager first, because it is dereferenced here without a check.
    return weak_ptr_cast<I>(m_interfaceManager->request(interfaceId, ids::kApplicationEcs));
}

void EcsPlugin::acceptInterfaceManager(
    std::shared_ptr<velmora::interface_manager::IInterfaceManager> const& manager)
{
    m_interfaceManager = manager;
    if (!m_interfaceManager)
        return;

    // The logger is taken first so that the lines written below already go to the host's logger.
    velmora::logger::LOG::m_logger = requestInterface<velmora::logger::ILogger>(ids::kLogger);

    auto dispatcher =
        requestInterface<velmora::event_dispatch::IEventDispatcher>(ids::kEventDispatcher).lock();
    if (!dispatcher)
        return;
    m_eventDispatcher = dispatcher;
    ECS_LOG(velmora::logger::TRACE) << "EcsPlugin request event dispatcher OK";

    // shared_from_this requires this plugin to be held by a std::shared_ptr when the manager is
    // handed in.
    m_eventDispatcher->subscribe(
        std::weak_ptr<velmora::event_dispatch::IEventHandler>(shared_from_this()), 1);
    // App receives the dispatcher here and again in allInterfacesIsRegistered, which re-reads the
    // App instance.
    if (m_app)
        m_app->setEventDispatcher(m_eventDispatcher);
}

void EcsPlugin::interfaceIsRegistered(std::string const&) {}

void EcsPlugin::allInterfacesIsRegistered()
{
    if (!m_interfaceManager)
        return;

    // The chart engine wrapper stays locked until start-up is done.
    auto const sdkWrapper = requestInterface<ISdkWrapper>(ids::kSdkWrapper).lock();
    // Without the chart engine wrapper, start-up stops here and App is never initialised.
    if (!sdkWrapper) {
        ECS_LOG_ERROR(velmora::logger::FATAL) << "Failed to load SDK";
        return;
    }

    m_app = velmora::ecs::App::GetInstance();
    if (!m_app) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "Ecs app is nullptr";
        return;
    }

    m_app->setEventDispatcher(m_eventDispatcher);
    m_app->setSdkManager(sdkWrapper->getSdkManager());

    // These stay default-constructed when no settings module answers, so Initialize then receives
    // empty paths.
    velmora::application_settings::ApplicationPaths paths{};
    if (auto settings =
            requestInterface<velmora::application_settings::IApplicationSettings>(
                ids::kApplicationSettings)
                .lock()) {
        paths = settings->getApplicationPaths();
        m_app->m_loggerSettings = settings->getLoggerSettings();
    }

    // All other modules are optional: when a lock fails, that setter is skipped. The sensor
    // manager and the bridge are handed over as weak pointers without locking.
    if (auto alerts =
            requestInterface<velmora::bam::IAlertManagerPlugin>(ids::kAlertManager).lock()) {
        alerts->setTalkerId("EC");
        m_app->setAlertManager(alerts->getAlertsManager());
    }
    if (auto markers = requestInterface<IMarkers>(ids::kMarkers).lock())
        m_app->setMarkersDatabase(markers->getMarkersDatabase());
    if (auto routes = requestInterface<IRoutes>(ids::kRoutes).lock())
        m_app->setRoutesDatabaseManager(routes->getRoutesDatabaseManager());

    m_app->setSensorManager(
        requestInterface<velmora::sensors::ISensorManager>(ids::kSensorManager));

    if (auto sync =
            requestInterface<velmora::sync::ISynchronizationPlugin>(ids::kSynchronization).lock())
        m_app->setSyncPlugin(sync);
    if (auto logbook = requestInterface<ILogbookPlugin>(ids::kLogbook).lock())
        m_app->setLogBook(logbook->getLogBook());
    if (auto navtex = requestInterface<INavtexPlugin>(ids::kNavtex).lock())
        m_app->setNavtex(navtex->getNavtex());
    if (auto radar = requestInterface<IRadarPlugin>(ids::kRadar).lock())
        m_app->setRadarPlugin(radar);
    m_app->setBridgeModule(requestInterface<IBridgeModule>(ids::kBridge));

    // Called last, after every module has been handed to App by the setters above.
    m_app->Initialize(velmora::ecs::App::Selka_ECS, paths);
}

void EcsPlugin::onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                        std::any const& payload)
{
    // An event is dropped with an error line when either the processor or App is missing.
    if (!m_eventProcessor) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "Event processor is nullptr";
        return;
    }
    if (!m_app) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "App is nullptr";
        return;
    }
    m_eventProcessor->ProcessEvent(eventId, identity, payload);
}

std::shared_ptr<velmora::event_dispatch::ISynchronizationContext>
EcsPlugin::getSynchronizationContext() const
{
    // No synchronisation context is offered; onEvent runs on the dispatcher's thread, as the
    // header states.
    return {};
}

bool EcsPlugin::isEventAcceptable(int eventId) const
{
    // Without a processor, no event is acceptable.
    if (!m_eventProcessor) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "Event processor is nullptr";
        return false;
    }
    return m_eventProcessor->isEventAcceptable(eventId);
}
