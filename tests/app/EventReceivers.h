/*
 * Stands in for every component the event router can call. The Recording template gives each real
 * component class a journal reference, and each override turns its call into one text entry such
 * as Sensors::setData GPS1, printing just enough of the argument for a test to tell cases apart.
 * AllReceivers owns one recorder per component plus a windowless GUI shell, points the shell's
 * model pointers at the recorders and packs everything into EventTargets. A test removes a
 * receiver by nulling its pointer before calling targets.
 */
#pragma once
// Receivers of routed events that write each call they get into one journal, in call order.
// A receiver told to throw does so after writing its entry.

#include "alerts/AlertModel.h"
#include "alerts/NavigationWidgetModel.h"
#include "alerts/NavtexModel.h"
#include "alerts/SARModel.h"
#include "alerts/WaterpostsModel.h"
#include "core/App.h"
#include "app/EventTargets.h"
#include "core/Log.h"
#include "gui/GuiBase.h"
#include "planning/RouteTransferModel.h"
#include "planning/RoutesListModel.h"
#include "radar/RadarRecordModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "sensors/DataServer.h"
#include "sensors/ExternalDevices.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "sensors/SyncModel.h"
#include "service/SensorsListModel.h"
#include "service/SystemStatusModel.h"
#include "vessel/AisMessagesModel.h"
#include "vessel/AisModel.h"
#include "voyage/EchoSounderDiagramModel.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace receivers {

using namespace velmora::ecs;

// The shared call log must outlive every recorder holding a reference to it, as the test fixture's
// member does.
struct Journal {
    std::vector<std::string> calls;
    std::string throwIn; // the operation that throws std::runtime_error("boom")

    // The entry is the operation alone when the argument is empty, otherwise operation, space,
    // argument: add("Sensors::setData", "GPS1") stores "Sensors::setData GPS1".
    void add(std::string const& operation, std::string const& argument = {})
    {
        calls.push_back(argument.empty() ? operation : operation + " " + argument);
        // Throwing after the push keeps the failing call visible, which the throwing-receiver test
        // relies on; throwIn must match the operation string exactly.
        if (operation == throwIn)
            throw std::runtime_error("boom");
    }
};

// Builds Base with nullptr as its only constructor argument; the derived recorders' overrides call
// note instead of doing the component's work.
template <typename Base>
class Recording : public Base {
public:
    explicit Recording(Journal& journal) : Base(nullptr), m_journal(journal) {}

protected:
    // Declared const so that const overrides such as DataServer::sendDataToBam can record; the
    // journal is reached through a reference, which const does not restrict.
    void note(std::string const& operation, std::string const& argument = {}) const
    {
        m_journal.add(operation, argument);
    }

private:
    Journal& m_journal;
};

// std::to_string writes six decimals, so trailing zeros are cut: 59.5 becomes 59.500000 and then
// 59.5. A whole number keeps its point, so 2.0 gives "2.".
inline std::string text(double value)
{
    std::string result = std::to_string(value);
    result.erase(result.find_last_not_of('0') + 1);
    return result;
}

struct SensorsRecorder : Recording<sensorsProc::Sensors> {
    using Recording::Recording;
    void setData(velmora::sensors::SensorDataEvent const& event) override
    {
        note("Sensors::setData", event.sensorId);
    }
    void setSensorSwitched(velmora::sensors::SwitchSensor const& info) override
    {
        note("Sensors::setSensorSwitched", info.currentSensorId);
    }
    void setSensorConfigChanged(velmora::sensors::SensorConfig const& config) override
    {
        note("Sensors::setSensorConfigChanged", config.id);
    }
    // The datatype prints as its enum number and the flag as 0 or 1, so Depth and true give "10
    // 1".
    void setDataFromMasterAvaliable(velmora::sensors::SensorDatatype type, bool available) override
    {
        note("Sensors::setDataFromMasterAvaliable",
             std::to_string(type) + " " + std::to_string(available));
    }
};

struct DataServerRecorder : Recording<DataServer> {
    using Recording::Recording;
    void sendDataToBam(std::string const& sentence) const override
    {
        note("DataServer::sendDataToBam", sentence);
    }
    void setSensorsWriteStatus(velmora::sensors::SensorWriteStatus const& status) override
    {
        note("DataServer::setSensorsWriteStatus", std::to_string(status.messageNumber));
    }
};

struct VoyageRecorder : Recording<voyage::VoyageProcessor> {
    using Recording::Recording;
    void onVoyageActivated(StartVoyageResult result) override
    {
        note("VoyageProcessor::onVoyageActivated", std::to_string(result));
    }
    void onVoyageDeactivated() override { note("VoyageProcessor::onVoyageDeactivated"); }
};

struct RoutesRecorder : Recording<Routes> {
    using Recording::Recording;
    bool resetAllRoutesCheckStatus() override
    {
        note("Routes::resetAllRoutesCheckStatus");
        return true;
    }
};

struct ExternalDevicesRecorder : Recording<devices::ExternalDevices> {
    using Recording::Recording;
    void onReceivedSignalFromExternalButton(QString const& text) override
    {
        note("ExternalDevices::onReceivedSignalFromExternalButton", text.toStdString());
    }
};

struct MasterSlaveRecorder : Recording<MasterSlaveHandler> {
    using Recording::Recording;
    void handleBridgeEvent(BridgeEvent const& event, std::string const& source) override
    {
        // The source is printed so tests see that the router passes the sender along, as in "3
        // from bridge".
        note("MasterSlaveHandler::handleBridgeEvent", std::to_string(event.type) + " from " + source);
    }
};

struct WaterpostsRecorder : Recording<gui::WaterpostsModel> {
    using Recording::Recording;
    void setCredentials(Credentials const& credentials) override
    {
        note("WaterpostsModel::setCredentials", credentials.login.toStdString());
    }
    void setPosts(std::vector<WaterPost> const& posts) override
    {
        note("WaterpostsModel::setPosts", std::to_string(posts.size()));
    }
    void setWaterMarks(WaterMarkInfo const& info) override
    {
        note("WaterpostsModel::setWaterMarks", std::to_string(info.marks.size()));
    }
    void connectionStatusChanged(Status status) override
    {
        // The status prints as its integer value, so Status::WrongParameters gives 2.
        note("WaterpostsModel::connectionStatusChanged", std::to_string(int(status)));
    }
    void networkingStatusChanged(bool available) override
    {
        note("WaterpostsModel::networkingStatusChanged", std::to_string(available));
    }
};

struct AlertRecorder : Recording<gui::AlertModel> {
    using Recording::Recording;
    void onAlertsChanged(velmora::bam::AlertEventInfo const& info) override
    {
        note("AlertModel::onAlertsChanged", std::to_string(info.reason));
    }
};

struct SystemStatusRecorder : Recording<gui::SystemStatusModel> {
    using Recording::Recording;
    void alertsChanged() override { note("SystemStatusModel::alertsChanged"); }
};

struct NavigationRecorder : Recording<gui::NavigationWidgetModel> {
    using Recording::Recording;
    void sensorStatusAdded(velmora::sensors::SensorTrouble const& trouble) override
    {
        note("NavigationWidgetModel::sensorStatusAdded", trouble.sensorId);
    }
    void sensorStatusRemoved(velmora::sensors::SensorTrouble const& trouble) override
    {
        note("NavigationWidgetModel::sensorStatusRemoved", trouble.sensorId);
    }
};

struct SarRecorder : Recording<gui::SARModel> {
    using Recording::Recording;
    using gui::SARModel::activateMOB;
    bool activateMOB(double latitude, double longitude) override
    {
        note("SARModel::activateMOB", text(latitude) + " " + text(longitude));
        return true;
    }
    bool deactivateMOB() override
    {
        note("SARModel::deactivateMOB");
        return true;
    }
};

struct NavtexRecorder : Recording<gui::NavtexModel> {
    using Recording::Recording;
    bool refreshHeaders() override
    {
        note("NavtexModel::refreshHeaders");
        return true;
    }
};

struct AisRecorder : Recording<gui::AisModel> {
    using Recording::Recording;
    void setRendezvousInfo(RendezvousInfo const& info) override
    {
        note("AisModel::setRendezvousInfo", std::to_string(info.timeToGo));
    }
};

struct AisMessagesRecorder : Recording<gui::AisMessagesModel> {
    using Recording::Recording;
    void atonsMessageRead(unsigned int id) override
    {
        note("AisMessagesModel::atonsMessageRead", std::to_string(id));
    }
};

struct EchoRecorder : Recording<gui::EchoSounderDiagramModel> {
    using Recording::Recording;
    void onSensorDeleted(velmora::sensors::SensorType type) override
    {
        // The sensor type prints as its enum number, so sensors::Echo gives 3.
        note("EchoSounderDiagramModel::onSensorDeleted", std::to_string(type));
    }
};

struct SensorsListRecorder : Recording<gui::SensorsListModel> {
    using Recording::Recording;
    void setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const& event) override
    {
        note("SensorsListModel::setDiscrepansy", event.sensorId);
    }
    void portConnectionStatusChanged(std::string const& status) override
    {
        note("SensorsListModel::portConnectionStatusChanged", status);
    }
};

struct SyncRecorder : Recording<gui::SyncModel> {
    using Recording::Recording;
    void onSyncStatusChanged(velmora::sync::SyncProcessStatusStruct const& status) override
    {
        note("SyncModel::onSyncStatusChanged", std::to_string(status.status));
    }
};

struct RouteTransferRecorder : Recording<gui::RouteTransferModel> {
    using Recording::Recording;
    void addNewReceivedRoute(velmora::sensors::SensorBinaryDataEvent const& event) override
    {
        // A received file event without data is recorded with a dash.
        note("RouteTransferModel::addNewReceivedRoute", event.data ? event.data->path : "-");
    }
    void updateSendRouteStatus(velmora::sensors::SensorWriteStatus const& status) override
    {
        note("RouteTransferModel::updateSendRouteStatus", std::to_string(status.messageNumber));
    }
};

struct RadarSettingsRecorder : Recording<gui::RadarSensorSettingsModel> {
    using Recording::Recording;
    void setSettingsMap(RadarSettingsMap const& map) override
    {
        note("RadarSensorSettingsModel::setSettingsMap", std::to_string(map.size()));
    }
    void setInfo(RadarSettingMsg const& message) override
    {
        note("RadarSensorSettingsModel::setInfo", std::to_string(message.key));
    }
    void setRadarSetting(RadarSettingMsg const& message) override
    {
        note("RadarSensorSettingsModel::setRadarSetting", std::to_string(message.key));
    }
};

struct RadarRecordRecorder : Recording<gui::RadarRecordModel> {
    using Recording::Recording;
    void recordingStarted(std::string const& file) override
    {
        note("RadarRecordModel::recordingStarted", file);
    }
    void recordingStopped() override { note("RadarRecordModel::recordingStopped"); }
};

// Keeps the host logger detached while a base is built: the shell's own models report what
// they miss on this machine (no X display), which is not the router's business.
struct DetachedLog {
    // Holds only a weak reference to the host logger while it is detached; reattach puts that same
    // reference back.
    DetachedLog() : saved(velmora::logger::LOG::m_logger) { velmora::logger::LOG::m_logger.reset(); }
    void reattach() { velmora::logger::LOG::m_logger = saved; }
    std::weak_ptr<velmora::logger::ILogger> saved;
};

// A GUI shell without a window.
struct BareGui : private DetachedLog, gui::GuiBase {
    // DetachedLog is listed first among the bases, so the logger stays detached for the whole
    // GuiBase construction and is reattached in the body.
    BareGui() : DetachedLog(), GuiBase(nullptr) { reattach(); }
    // Reports success while ignoring the engine, so no window is ever created.
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

// Every receiver, present; set a pointer to null to take one away.
struct AllReceivers {
    // Recorders are initialized in declaration order and the shell last, so the body can point the
    // shell's models at finished recorders.
    explicit AllReceivers(Journal& journal)
        : sensors(journal), dataServer(journal), voyage(journal), routes(journal),
          externalDevices(journal), masterSlave(journal), waterposts(journal), alerts(journal),
          systemStatus(journal), navigation(journal), sar(journal), navtex(journal), ais(journal),
          aisMessages(journal), echo(journal), sensorsList(journal), sync(journal),
          routeTransfer(journal), radarSettings(journal), radarRecord(journal)
    {
        gui.waterpostsModel = &waterposts;
        gui.alertModel = &alerts;
        gui.systemStatusModel = &systemStatus;
        gui.navigationWidgetModel = &navigation;
        gui.sarModel = &sar;
        gui.navtexModel = &navtex;
        gui.aisModel = &ais;
        gui.aisMessagesModel = &aisMessages;
        gui.echoSounderDiagramModel = &echo;
        gui.sensorsListModel = &sensorsList;
        gui.syncModel = &sync;
        gui.routeTransferModel = &routeTransfer;
        // Route exchange switched on, so that the route transfer model hears event 18.
        routesList.setIsRoute450TransferLogicEnabled(true);
        gui.routesListModel = &routesList;
        gui.radarSensorSettingsModel = &radarSettings;
        gui.radarRecordModel = &radarRecord;
    }

    // Only the application, the shell and the six top-level components are set; the models are
    // reached through the shell. Passing nullptr as app is enough for rows that raise no
    // application signal.
    EventTargets targets(App* app)
    {
        EventTargets to;
        to.app = app;
        to.gui = &gui;
        to.sensors = &sensors;
        to.dataServer = &dataServer;
        to.voyageProcessor = &voyage;
        to.routes = &routes;
        to.externalDevices = &externalDevices;
        to.masterSlaveHandler = &masterSlave;
        return to;
    }

    SensorsRecorder sensors;
    DataServerRecorder dataServer;
    VoyageRecorder voyage;
    RoutesRecorder routes;
    ExternalDevicesRecorder externalDevices;
    MasterSlaveRecorder masterSlave;
    WaterpostsRecorder waterposts;
    AlertRecorder alerts;
    SystemStatusRecorder systemStatus;
    NavigationRecorder navigation;
    SarRecorder sar;
    NavtexRecorder navtex;
    AisRecorder ais;
    AisMessagesRecorder aisMessages;
    EchoRecorder echo;
    SensorsListRecorder sensorsList;
    SyncRecorder sync;
    RouteTransferRecorder routeTransfer;
    // A real model, not a recorder: it records nothing, and its route exchange flag decides
    // whether event 18 reaches the route transfer model.
    gui::RoutesListModel routesList;
    RadarSettingsRecorder radarSettings;
    RadarRecordRecorder radarRecord;
    // Declared last, so it is built after every recorder it is wired to and destroyed before them.
    BareGui gui;
};

} // namespace receivers
