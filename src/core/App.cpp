#include "App.h"

#include "AppModeManager.h"
#include "Log.h"
#include "gui/ChartDrawer.h"
#include "gui/Gui.h"
#include "gui/TooltipController.h"
#include "sensors/DataServer.h"
#include "service/SystemInfoModel.h"
#include "sensors/ExternalButtonListener.h"
#include "sensors/ExternalDevices.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "sensors/UswRadioStationHandler.h"
#include "service/Backup.h"
#include "service/SensorsListModel.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "vessel/Targets.h"
#include "voyage/GroundingCheck.h"
#include "voyage/Routes.h"
#include "voyage/UKCManager.h"
#include "voyage/VoyageProcessor.h"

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

#include <exception>
#include <memory>
#include <new>
#include <utility>

using namespace velmora::logger;

namespace velmora::ecs {

namespace {

// The hardware buttons' datagrams, when the installation names the listener: button texts reach
// the external devices model on the GUI thread; other texts are logged and dropped.
void listenToButtons(QString const& sharedDataFolder, devices::ExternalDevices* devices)
{
    ExternalButtonListener::Options options;
    if (!ExternalButtonListener::readOptions(sharedDataFolder + "/" + ExternalButtonListener::kInstallationFileName,
                                             options))
        return;
    ExternalButtonListener* listener = nullptr;
    try {
        listener = new ExternalButtonListener(devices, options);
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "hardware button listener not started: " << error.what();
        return;
    }
    QObject::connect(listener, &ExternalButtonListener::receivedSignal, devices, [devices](QString const& text) {
        if (ExternalButtonListener::isButtonText(text))
            devices->onReceivedSignalFromExternalButton(text);
        else
            ECS_LOG_ERROR(WARNING) << "not a hardware button text: " << text.toUtf8().toHex();
    }, Qt::QueuedConnection);
    ECS_LOG(INFO) << "hardware button listener on " << options.address << ":" << listener->port();
}

// The echo-sounder settings take the configured echo sounders from the shell's sensor list and
// prune their records whenever that list is read again.
void followEchoSounders(settings::EchoSettings* echo, gui::SensorsListModel* sensors)
{
    QPointer<gui::SensorsListModel> const list(sensors);
    echo->setEchoSounderSource([list] {
        QList<settings::EchoSettings::EchoSounder> sounders;
        if (!list)
            return sounders;
        for (sensors::SensorConfig const& sensor : list->getSensors()) {
            if (sensor.type == sensors::Echo)
                sounders.append({QString::fromStdString(sensor.id), QString::fromStdString(sensor.name), sensor.active});
        }
        return sounders;
    });
    QObject::connect(sensors, &gui::SensorsListModel::sensorsListChanged, echo,
                     &settings::EchoSettings::rewriteSensors);
}

} // namespace

App* App::s_instance = nullptr;

App* App::GetInstance()
{
    if (!s_instance) {
        s_instance = new App;
        // A task still running on a worker when the module was released can be the first to ask
        // again; the new instance still belongs to the GUI thread, as do the objects it creates.
        QCoreApplication* const application = QCoreApplication::instance();
        if (application && s_instance->thread() != application->thread())
            s_instance->moveToThread(application->thread());
    }
    return s_instance;
}

App::App(QObject* parent) : QObject(parent)
{
    qmlRegisterUncreatableType<App>("ApplicationType", 1, 0, "ApplicationType", QString());
    qmlRegisterType<gui::TooltipController>("Tooltips", 1, 0, "TooltipController");
    ChartDrawer::registerQmlTypes();
}

QStringList const& App::getPreinstalledDatasets()
{
    static QStringList const datasets{"Chart1",         "OVERVIEW",           "OVERVIEW_15",
                                      "OVERVIEW_50",    "OVERVIEW_RIVER",     "razazaz_objects.db3",
                                      "OVERVIEW_50m"};
    return datasets;
}

QQmlContext* App::GetRootContext() const
{
    return m_engine ? m_engine->rootContext() : nullptr;
}

void App::Initialize(ApplicationType type, application_settings::ApplicationPaths const& paths)
{
    m_applicationType = type;
    m_engine = new QQmlApplicationEngine(this);

    m_settings = new (std::nothrow) settings::Settings(paths, this);
    if (!m_settings) {
        ECS_LOG_ERROR(FATAL) << "settings is nullptr";
        Shutdown(0);
        return;
    }

    m_gui = new (std::nothrow) gui::Gui(this);
    if (!m_gui) {
        // A start-up stop must be visible in the log.
        ECS_LOG_ERROR(FATAL) << "Gui is nullptr";
        Shutdown(0);
        return;
    }

    if (!m_settings->loadSettings()) {
        ECS_LOG_ERROR(FATAL) << "Cannot load settings";
        Shutdown(0);
        return;
    }

    connect(m_gui, &gui::GuiBase::scenesReady, this, &App::startComponents);

    m_routes = new (std::nothrow) Routes(this);
    m_ownShip = new (std::nothrow) vessel::OwnShip(this);
    m_externalDevices = new (std::nothrow) devices::ExternalDevices(this);
    m_voyageProcessor = new (std::nothrow) voyage::VoyageProcessor(this);
    m_sensors = new (std::nothrow) sensorsProc::Sensors(this);
    m_dataServer = new (std::nothrow) DataServer(this);
    if (m_gui->systemInfoModel) {
        m_gui->systemInfoModel->setDataServer(m_dataServer);
        m_gui->systemInfoModel->initialize();
    }
    m_backup = new (std::nothrow) Backup(this);
    m_radioStation = new (std::nothrow) UswRadioStationHandler(this);
    m_masterSlave = new (std::nothrow) MasterSlaveHandler(this);
    if (m_masterSlave) {
        m_masterSlave->setSettings(m_settings);
        m_masterSlave->setGui(m_gui);
        m_masterSlave->setSensors(m_sensors);
    }
    if (m_gui->deviceNodesSettings) {
        m_gui->deviceNodesSettings->setSettings(m_settings);
        m_gui->deviceNodesSettings->setMasterSlaveHandler(m_masterSlave);
    }
    m_appModeManager = new (std::nothrow) AppModeManager(this);
    if (m_appModeManager)
        m_appModeManager->setSettings(m_settings);
    m_targets = new (std::nothrow) vessel::Targets(this);
    m_ukcManager = new (std::nothrow) UKCManager(this);
    m_groundingCheck = new (std::nothrow) GroundingCheck(this);

    if (!m_externalDevices)
        ECS_LOG_ERROR(ERROR) << "Failed create External Devices";
    if (!m_voyageProcessor)
        ECS_LOG_ERROR(ERROR) << "Failed create Voyage Processor";
    if (!m_sensors)
        ECS_LOG_ERROR(ERROR) << "Failed create Sensors";
    if (!m_backup)
        ECS_LOG_ERROR(ERROR) << "Failed create Backup";

    setContextes();

    if (!m_gui->initialize(m_engine)) {
        ECS_LOG_ERROR(FATAL) << "Failed to load main component to engine";
        Shutdown(0);
        return;
    }
}

void App::setContextes()
{
    if (!m_engine) {
        ECS_LOG(ERROR) << " engine nullptr";
        return;
    }
    QQmlContext* context = m_engine->rootContext();
    if (!context) {
        ECS_LOG(ERROR) << " context nullptr";
        return;
    }
    context->setContextProperty("ExternalDevices", m_externalDevices);
    context->setContextProperty("OwnShip", m_ownShip);
    context->setContextProperty("Settings", m_settings);
    context->setContextProperty("UswStationModel", m_radioStation);
    context->setContextProperty("MasterSlaveHandler", m_masterSlave);
    context->setContextProperty("Targets", m_targets);
    context->setContextProperty("UKCManager", m_ukcManager);
    context->setContextProperty("VoyageProcessor", m_voyageProcessor);

    if (m_appModeManager)
        m_appModeManager->initialize(context);
}

void App::startComponents()
{
    if (m_settings)
        m_settings->showRestoredSettings();

    if (m_ownShip)
        m_ownShip->initialize();
    else
        ECS_LOG_ERROR(ERROR) << "OwnShip is nullptr";

    if (m_ukcManager)
        m_ukcManager->initialize();
    else
        ECS_LOG_ERROR(ERROR) << "ukc manager is nullptr";

    if (m_voyageProcessor)
        m_voyageProcessor->initialize();
    else
        ECS_LOG_ERROR(ERROR) << "VoyageProcessor is nullptr";

    if (m_routes)
        m_routes->initialize();
    else
        ECS_LOG_ERROR(TRACE) << "Routes is nullptr";

    if (!m_alertsManager.expired())
        ECS_LOG(TRACE) << "AlertsManager in APP is OK";
    else
        ECS_LOG_ERROR(ERROR) << "AlertsManager in APP is nullptr";

    if (m_externalDevices) {
        m_externalDevices->initialize();
        if (m_settings)
            listenToButtons(QString::fromStdString(m_settings->getAppPaths()[5]), m_externalDevices);
    }
    else
        ECS_LOG_ERROR(ERROR) << "Ext Devices is nullptr";

    if (m_settings) {
        m_settings->commonData()->initialize();
        m_settings->echoSettings()->initialize();
        if (m_gui && m_gui->sensorsListModel)
            followEchoSounders(m_settings->echoSettings(), m_gui->sensorsListModel);
    } else {
        ECS_LOG_ERROR(ERROR) << "Settings is nullptr";
    }

    if (m_sensors)
        m_sensors->initialize();
    else
        ECS_LOG_ERROR(ERROR) << "Sensors is nullptr";

    if (m_backup && m_settings)
        m_backup->setApplicationPaths(m_settings->getAppPaths());

    if (m_radioStation)
        m_radioStation->initialize();
    if (m_masterSlave)
        m_masterSlave->initialize();
    if (m_gui && m_gui->deviceNodesSettings && !m_gui->deviceNodesSettings->initialize())
        ECS_LOG_ERROR(ERROR) << "workstation nodes model not initialised";
    if (m_groundingCheck)
        m_groundingCheck->initialize();
}

void App::Release()
{
    if (!s_instance)
        return;
    s_instance->deleteLater();
    s_instance = nullptr;

    if (m_dataServer)
        m_dataServer->cleanup();
    if (m_groundingCheck)
        m_groundingCheck->shutdown();
    if (m_gui)
        m_gui->shutdown();
    if (m_targets) {
        m_targets->selectTarget({});
        m_targets->stopWatch();
    }
}

void App::Shutdown(int) {}

void App::setEventDispatcher(std::weak_ptr<event_dispatch::IEventDispatcher> const& dispatcher)
{
    m_eventDispatcher = dispatcher;
}
std::shared_ptr<event_dispatch::IEventDispatcher> App::getEventDispatcher() const
{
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
std::weak_ptr<IBridgeModule> App::bridgeModule() const
{
    return m_bridgeModule;
}

} // namespace velmora::ecs
