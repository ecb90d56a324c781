// The composition root's members of App: it creates the QML engine, the settings store, the GUI
// shell and the core components, hands each its collaborators, connects the reactions between
// them, starts them once the chart scenes exist and releases them. The registry part of App
// (core/App.cpp) knows none of these classes; this file, on top of the layers, knows them all.

#include "core/App.h"

#include "Wiring.h"

#include "core/ChartDrawer.h"
#include "core/DataFolderLock.h"
#include "core/Log.h"
#include "gui/CommonModel.h"
#include "gui/Gui.h"
#include "gui/WebEngineStart.h"
#include "logbook/SettingsRecords.h"
#include "radar/AppModeManager.h"
#include "radar/RadarModeManager.h"
#include "sensors/DataServer.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/ExternalDevices.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "sensors/UswRadioStationHandler.h"
#include "service/Backup.h"
#include "service/SystemInfoModel.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/Settings.h"
#include "settings/TooltipController.h"
#include "vessel/DeadReconingModel.h"
#include "vessel/OwnShip.h"
#include "vessel/Targets.h"
#include "voyage/GroundingCheck.h"
#include "voyage/Routes.h"
#include "voyage/UKCManager.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/sensors/SensorRecords.h>

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>

#include <exception>
#include <new>

using namespace velmora::logger;

namespace velmora::ecs {

namespace {

// The GUI shell that Initialize created, with the members only the root uses.
gui::GuiBase* shell(gui::GuiShell* gui)
{
    return static_cast<gui::GuiBase*>(gui);
}

} // namespace

App::App(QObject* parent) : QObject(parent)
{
    qmlRegisterUncreatableType<App>("ApplicationType", 1, 0, "ApplicationType", QString());
    qmlRegisterType<gui::TooltipController>("Tooltips", 1, 0, "TooltipController");
    ChartDrawer::registerQmlTypes();
}

vessel::RadioStationTargets* App::radioStationTargets() const
{
    return m_radioStation;
}

vessel::AisReportSender* App::aisReportSender() const
{
    return m_dataServer;
}

void App::Initialize(ApplicationType type, application_settings::ApplicationPaths const& paths)
{
    m_applicationType = type;
    // One bridge per data folder, taken before anything there is touched: a second start on the
    // folder of a running bridge would put right the restore or backup that bridge is running.
    if (!paths[6].empty()) {
        DataFolderHold const hold = holdDataFolder(QString::fromStdString(paths[6]));
        if (hold.outcome == DataFolderHold::HeldByOther) {
            ECS_LOG_ERROR(FATAL) << hold.why;
            Shutdown(0);
            return;
        }
        if (hold.outcome == DataFolderHold::NoLock)
            ECS_LOG_ERROR(ERROR) << hold.why;
    }
    // A restore that a power cut ended half-way is put right before any store reads its files.
    m_cutRestoreMessage = Backup::recoverCutRestore(paths);
    m_engine = new QQmlApplicationEngine(this);
    // First of all: before any component starts a thread.
    m_engine->rootContext()->setContextProperty("WebEngineStart", new gui::WebEngineStart(*m_engine, m_engine));

    m_settings = new (std::nothrow) settings::Settings(paths, this);
    if (!m_settings) {
        ECS_LOG_ERROR(FATAL) << "settings is nullptr";
        Shutdown(0);
        return;
    }
    m_settings->setRecords(new settings::SettingsRecords(m_settings));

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

    connect(shell(m_gui), &gui::GuiBase::scenesReady, this, &App::startComponents);

    m_routes = new (std::nothrow) Routes(this);
    m_ownShip = new (std::nothrow) vessel::OwnShip(this);
    m_externalDevices = new (std::nothrow) devices::ExternalDevices(this);
    m_voyageProcessor = new (std::nothrow) voyage::VoyageProcessor(this);
    wiring::followStoredRoutes(m_voyageProcessor, m_routes);
    m_sensors = new (std::nothrow) sensorsProc::Sensors(this);
    m_dataServer = new (std::nothrow) DataServer(this);
    if (m_gui->systemInfoModel)
        wiring::followTalker(*m_gui->systemInfoModel, m_dataServer);
    m_backup = new (std::nothrow) Backup(this);
    m_radioStation = new (std::nothrow) UswRadioStationHandler(this);
    m_masterSlave = new (std::nothrow) MasterSlaveHandler(this);
    if (m_masterSlave) {
        m_masterSlave->setSettings(m_settings);
        m_masterSlave->setGui(m_gui);
        m_masterSlave->setSensors(m_sensors);
    }
    if (m_gui->systemStatusModel)
        wiring::followShipAndRole(*m_gui->systemStatusModel, m_ownShip, m_masterSlave);
    if (m_gui->systemInfoModel)
        wiring::handInNodeInfoSender(*m_gui->systemInfoModel, m_masterSlave);
    if (m_gui->deviceNodesSettings) {
        m_gui->deviceNodesSettings->setSettings(m_settings);
        m_gui->deviceNodesSettings->setMasterSlaveHandler(m_masterSlave);
    }
    if (m_gui->routeTransferModel)
        wiring::handInWorkstations(*m_gui->routeTransferModel);
    if (m_gui->routesListModel) {
        wiring::handInDateFormat(*m_gui->routesListModel);
        wiring::followVoyage(*m_gui->routesListModel, m_voyageProcessor);
    }
    if (m_gui->routesEditModel)
        wiring::followVoyage(*m_gui->routesEditModel, m_voyageProcessor);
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

    if (!shell(m_gui)->initialize(m_engine)) {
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

    if (m_appModeManager) {
        m_appModeManager->initialize(context);
        if (RadarModeManager* radar = m_appModeManager->radarMode())
            wiring::handInOwnShipPosition(*radar, m_ownShip);
    }
}

void App::startComponents()
{
    if (m_settings)
        m_settings->showRestoredSettings();
    if (!m_cutRestoreMessage.isEmpty() && m_gui)
        m_gui->addMessage(m_cutRestoreMessage, 60);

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
            wiring::listenToButtons(QString::fromStdString(m_settings->getAppPaths()[5]), m_externalDevices);
    }
    else
        ECS_LOG_ERROR(ERROR) << "Ext Devices is nullptr";

    if (m_settings) {
        // Own ship announces its position once it follows the positioning sensor; the common
        // data keep the last one.
        if (m_ownShip) {
            connect(m_ownShip, &vessel::OwnShip::positionChanged, m_settings->commonData(),
                    &settings::CommonData::storeLastOwnShipPosition, Qt::UniqueConnection);
            // The clock's change of the second is drawn in the fix's frame.
            if (m_gui && m_gui->commonModel)
                connect(m_ownShip, &vessel::OwnShip::positionChanged, m_gui->commonModel,
                        &gui::CommonModel::onOwnShipFix, Qt::UniqueConnection);
        } else
            ECS_LOG_ERROR(ERROR) << "ownShip is nullptr";
        m_settings->commonData()->initialize();
        m_settings->echoSettings()->initialize();
        if (m_gui)
            wiring::reportFailedSaves(*m_settings, *m_gui);
        if (m_gui && m_gui->sensorsListModel)
            wiring::followEchoSounders(m_settings->echoSettings(), m_gui->sensorsListModel);
    } else {
        ECS_LOG_ERROR(ERROR) << "Settings is nullptr";
    }

    if (m_sensors) {
        // The dead-reckoning page shows the live heading, speed and position.
        if (m_gui && m_gui->deadReconingModel)
            connect(m_sensors, &sensorsProc::Sensors::sensorDataReceived, m_gui->deadReconingModel,
                    &gui::DeadReconingModel::onSensorDataReceived);
        m_sensors->initialize();
    } else {
        ECS_LOG_ERROR(ERROR) << "Sensors is nullptr";
    }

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
    // The shell first, while the registry still answers: leaving the interaction states and keeping
    // the scenes' views reach the settings through it.
    if (m_gui)
        shell(m_gui)->shutdown();
    s_instance->deleteLater();
    s_instance = nullptr;

    if (m_dataServer)
        m_dataServer->cleanup();
    if (m_groundingCheck)
        m_groundingCheck->shutdown();
    if (m_targets) {
        m_targets->selectTarget({});
        m_targets->stopWatch();
    }
    // The distress alarms go with the module; the handler itself goes later, without the alert
    // manager.
    if (m_radioStation)
        m_radioStation->release();
}

void App::Shutdown(int) {}

} // namespace velmora::ecs
