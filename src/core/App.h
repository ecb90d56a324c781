#pragma once
// The application object: the registry that answers "where is component X". Owns the QML engine,
// the settings owner, the GUI shell and the core components (as Qt children), keeps weak
// references to the sibling modules' interfaces and hands both out through its getters. Every
// component is only forward-declared here; the members that create, wire, start and release them
// (Initialize, setContextes, startComponents, Release) belong to the composition root and are
// defined in app/AppComposition.cpp.
//
// Threads: created, initialised, started and released on the GUI thread. The getters are read
// from any thread (dispatcher, workers); component pointers are written once, by Initialize, and
// a getter that answers null means the component is absent.

#include <velmora/application_settings/IApplicationSettings.h>
#include <velmora/interface_manager/IBaseInterface.h>

#include <QObject>
#include <QStringList>

#include <memory>

class QQmlApplicationEngine;
class QQmlContext;
class IMarkersDatabase;
class IRoutesDatabaseManager;
class ILogBook;
class ISdkManager;
class IRadarPlugin;
class IBridgeModule;
class UswRadioStationHandler;

namespace velmora {
class INavtex;
namespace event_dispatch { class IEventDispatcher; }
namespace sync { class ISynchronizationPlugin; }
namespace bam { class IAlertsManager; }
namespace sensors { class ISensorManager; }
namespace ecs {
class Routes;
class DataServer;
class Backup;
class MasterSlaveHandler;
class AppModeManager;
class UKCManager;
class GroundingCheck;
namespace vessel { class OwnShip; class Targets; class RadioStationTargets; class AisReportSender; }
namespace devices { class ExternalDevices; }
namespace voyage { class VoyageProcessor; }
namespace settings { class Settings; }
namespace gui { class GuiShell; }
namespace sensorsProc { class Sensors; }
} // namespace ecs
} // namespace velmora

namespace velmora::ecs {

class App : public QObject {
    Q_OBJECT
public:
    enum ApplicationType { Selka_Tour = 0, Selka_ECS = 1, Selka_ECDIS = 2, Selka_RODIRI = 3 };
    Q_ENUM(ApplicationType)

    static App* GetInstance();

    void Initialize(ApplicationType type, application_settings::ApplicationPaths const& paths);
    void setContextes();
    void Release();
    void Shutdown(int code);
    static QStringList const& getPreinstalledDatasets();

    ApplicationType applicationType() const { return m_applicationType; }
    // The workstation's serial number as the logbook export header carries it; may be empty.
    QString serialNumber() const { return m_serialNumber; }

    QQmlApplicationEngine* getEngine() const { return m_engine; }
    QQmlContext* GetRootContext() const;
    vessel::OwnShip* GetOwnShip() const { return m_ownShip; }
    vessel::Targets* GetTargets() const { return m_targets; }
    devices::ExternalDevices* GetExternalDevices() const { return m_externalDevices; }
    voyage::VoyageProcessor* GetVoyageProcessor() const { return m_voyageProcessor; }
    settings::Settings* GetSettings() const { return m_settings; }
    // The settings owner the registry hands out: the composition root's, or one a test made.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    gui::GuiShell* GetGui() const { return m_gui; }
    sensorsProc::Sensors* GetSensors() const { return m_sensors; }
    Routes* GetRoutes() const { return m_routes; }
    DataServer* GetDataServer() const { return m_dataServer; }
    // The data server, as the AIS view sends own ship's data through it (defined by the
    // composition root).
    vessel::AisReportSender* aisReportSender() const;
    Backup* GetBackup() const { return m_backup; }
    UswRadioStationHandler* GetUswRadioStationHandler() const { return m_radioStation; }
    // The radio station handler's targets, as own ship's target handling reads them (defined by
    // the composition root, which knows the handler's class).
    vessel::RadioStationTargets* radioStationTargets() const;
    MasterSlaveHandler* GetMasterSlaveHandler() const { return m_masterSlave; }
    AppModeManager* GetAppModeManager() const { return m_appModeManager; }
    UKCManager* ukcManager() const { return m_ukcManager; }
    GroundingCheck* groundingCheck() const { return m_groundingCheck; }

    void setEventDispatcher(std::weak_ptr<event_dispatch::IEventDispatcher> const& dispatcher);
    std::shared_ptr<event_dispatch::IEventDispatcher> getEventDispatcher() const;
    void setMarkersDatabase(std::weak_ptr<IMarkersDatabase> const& database);
    std::shared_ptr<IMarkersDatabase> getMarkersDatabase() const;
    void setNavtex(std::weak_ptr<INavtex> const& navtex);
    std::shared_ptr<INavtex> getNavtex() const;
    void setSyncPlugin(std::weak_ptr<sync::ISynchronizationPlugin> const& plugin);
    std::shared_ptr<sync::ISynchronizationPlugin> getSyncPlugin() const;
    void setAlertManager(std::weak_ptr<bam::IAlertsManager> const& manager);
    std::shared_ptr<bam::IAlertsManager> getAlertsManager() const;
    void setSensorManager(std::weak_ptr<sensors::ISensorManager> const& manager);
    std::shared_ptr<sensors::ISensorManager> getSensorManager() const;
    void setLogBook(std::weak_ptr<ILogBook> const& logbook);
    std::shared_ptr<ILogBook> getLogBook() const;
    void setSdkManager(std::weak_ptr<ISdkManager> const& manager);
    std::shared_ptr<ISdkManager> getSDKManager() const;
    void setRoutesDatabaseManager(std::weak_ptr<IRoutesDatabaseManager> const& manager);
    std::shared_ptr<IRoutesDatabaseManager> getRoutesDatabaseManager() const;
    void setRadarPlugin(std::weak_ptr<IRadarPlugin> const& plugin);
    std::shared_ptr<IRadarPlugin> getRadarPlugin() const;
    void setBridgeModule(std::weak_ptr<IBridgeModule> const& module);
    std::weak_ptr<IBridgeModule> bridgeModule() const;

    // The host's logger settings; read directly by the log settings page.
    std::weak_ptr<application_settings::LoggerSettings> m_loggerSettings;

signals:
    void pluginReady(InterfaceInfo info);

private slots:
    void startComponents();

private:
    explicit App(QObject* parent = nullptr);

    QQmlApplicationEngine* m_engine = nullptr;
    vessel::OwnShip* m_ownShip = nullptr;
    vessel::Targets* m_targets = nullptr;
    devices::ExternalDevices* m_externalDevices = nullptr;
    voyage::VoyageProcessor* m_voyageProcessor = nullptr;
    settings::Settings* m_settings = nullptr;
    gui::GuiShell* m_gui = nullptr;
    sensorsProc::Sensors* m_sensors = nullptr;
    Routes* m_routes = nullptr;
    DataServer* m_dataServer = nullptr;
    Backup* m_backup = nullptr;
    UswRadioStationHandler* m_radioStation = nullptr;
    MasterSlaveHandler* m_masterSlave = nullptr;
    AppModeManager* m_appModeManager = nullptr;
    UKCManager* m_ukcManager = nullptr;
    GroundingCheck* m_groundingCheck = nullptr;

    std::weak_ptr<event_dispatch::IEventDispatcher> m_eventDispatcher;
    std::weak_ptr<IMarkersDatabase> m_markersDatabase;
    std::weak_ptr<INavtex> m_navtex;
    std::weak_ptr<sync::ISynchronizationPlugin> m_syncPlugin;
    std::weak_ptr<bam::IAlertsManager> m_alertsManager;
    std::weak_ptr<sensors::ISensorManager> m_sensorManager;
    std::weak_ptr<ILogBook> m_logBook;
    std::weak_ptr<ISdkManager> m_sdkManager;
    std::weak_ptr<IRoutesDatabaseManager> m_routesDatabaseManager;
    std::weak_ptr<IRadarPlugin> m_radarPlugin;
    std::weak_ptr<IBridgeModule> m_bridgeModule;

    ApplicationType m_applicationType = Selka_Tour;
    // What the start found of a restore that was cut and did about it, for the officer.
    QString m_cutRestoreMessage;
    QString m_serialNumber;

    static App* s_instance;
};

} // namespace velmora::ecs
