/*
 * Routes the host dispatcher's events to the ECS components and GUI models. ProcessEvent wraps
 * route so that no exception leaves it. route switches on the event id, copies the payload into
 * its typed record on the dispatcher's thread and builds a Delivery closure. deliver queues that
 * closure onto the application object's thread. There the closure receives the EventTargets of App
 * as they are at that moment, checks its own target for null and makes the call through guarded,
 * so one failing component call is logged without stopping the others.
 */
#include "EventProcessorBase.h"

#include "core/App.h"
#include "core/Log.h"
#include "alerts/AlertModel.h"
#include "alerts/NavigationWidgetModel.h"
#include "alerts/NavtexModel.h"
#include "alerts/SARModel.h"
#include "alerts/WaterpostsModel.h"
#include "core/GuiShell.h"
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

#include <velmora/bam/IAlertManager.h>
#include <velmora/bridge/IBridgeModule.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/SensorRecords.h>
#include <velmora/sync/ISynchronizationPlugin.h>
#include <velmora/waterposts/WaterpostsRecords.h>

#include <QMetaObject>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using velmora::ecs::EventTargets;
using velmora::ecs::gui::GuiShell;
using velmora::event_dispatch::can_any_cast;
using velmora::logger::LogSeverity;
namespace ev = velmora::event_dispatch;
namespace gui = velmora::ecs::gui;
namespace sensors = velmora::sensors;

// Every line of the router names ProcessEvent, also those written when a delivery runs later on
// the GUI thread.
#define ROUTER_LOG(severity)                                                                 \
    ::velmora::logger::LOG(severity) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << __LINE__ \
                                     << " ProcessEvent() "

namespace {

// Bridge events whose identity.source equals this text are dropped by routeBridgeEvent before any
// decoding.
constexpr char kOwnBridgeEventsSource[] = "master_slave_handler";

using Post = std::function<void(EventProcessorBase::Delivery)>;

// Runs one component call; an exception it throws is logged and ends that call only.
template <typename Call>
void guarded(char const* operation, Call&& call)
{
    // Both standard and other exceptions are caught here. So in a delivery with two calls, as in
    // routeAlertChanged, a throw from the first call still lets the second one run.
    try {
        call();
    } catch (std::exception const& error) {
        ROUTER_LOG(velmora::logger::ERROR) << operation << " failed: " << error.what();
    } catch (...) {
        ROUTER_LOG(velmora::logger::ERROR) << operation << " failed";
    }
}

// The exact-type copy of a record payload; a failure writes the row's line, if it has one.
template <typename Record>
bool decode(std::any const& payload, Record& record, char const* failure,
            LogSeverity severity = velmora::logger::ERROR)
{
    // can_any_cast fills record on success. A null failure text drops a mismatch silently, as the
    // waterposts rows do.
    if (can_any_cast(payload, record))
        return true;
    if (failure)
        ROUTER_LOG(severity) << failure;
    return false;
}

// The standard any cast of the direct-cast rows; a mismatch writes the row's line, if it has one.
template <typename Value>
std::optional<Value> directCast(std::any const& payload, char const* failure)
{
    try {
        // std::any_cast by value needs the exact stored type; for example, an int payload fails
        // for unsigned int. Only bad_any_cast is caught here, so any other exception reaches
        // ProcessEvent's catch.
        return std::any_cast<Value>(payload);
    } catch (std::bad_any_cast const&) {
        if (failure)
            ROUTER_LOG(velmora::logger::ERROR) << failure;
        return std::nullopt;
    }
}

// A row that hands its record to one operation of a GUI model.
template <typename Model, typename Record, typename Value>
void toModel(Post const& post, Model* GuiShell::*model, void (Model::*operation)(Value),
             char const* operationName, Record record)
{
    // The closure keeps the GuiShell member pointer, not the model, so the model is read from the
    // shell only when the delivery runs. A missing shell or model drops the record silently. Value
    // may differ from Record, as when SensorDeleted hands over only info.type.
    post([model, operation, operationName, record = std::move(record)](EventTargets const& to) {
        if (!to.gui || !(to.gui->*model))
            return;
        Model* receiver = to.gui->*model;
        guarded(operationName, [&] { (receiver->*operation)(record); });
    });
}

template <typename Model, typename Record>
void decodeToModel(Post const& post, std::any const& payload, Model* GuiShell::*model,
                   void (Model::*operation)(Record const&), char const* operationName,
                   char const* failure)
{
    // Record is deduced from the operation's parameter type. It is default-constructed and filled
    // by decode, and nothing is posted when the payload does not match.
    Record record;
    if (decode(payload, record, failure))
        toModel(post, model, operation, operationName, std::move(record));
}

void routeAlertChanged(Post const& post, std::any const& payload)
{
    velmora::bam::AlertEventInfo info;
    // A mismatch in this row is logged only at DEBUG level.
    if (!decode(payload, info, "Error: alert_changed cast error", velmora::logger::DEBUG))
        return;
    post([info](EventTargets const& to) {
        if (!to.gui)
            return;
        // The alert model hears every change. Each call here is guarded on its own, so a throw
        // from one model does not skip the other.
        if (auto* model = to.gui->alertModel)
            guarded("AlertModel::onAlertsChanged", [&] { model->onAlertsChanged(info); });
        // Reason 1 does not change what the status view shows.
        if (auto* model = to.gui->systemStatusModel; model && info.reason != 1)
            guarded("SystemStatusModel::alertsChanged", [&] { model->alertsChanged(); });
    });
}

void routeSensorData(Post const& post, std::any const& payload)
{
    sensors::SensorDataEvent event;
    if (!decode(payload, event, "cast failed"))
        return;
    // The sensors call is not wrapped in guarded. Its own catch logs a failure of setData under
    // the same cast failed text as a decode mismatch, with the exception text added when there is
    // one.
    post([event = std::move(event)](EventTargets const& to) {
        if (!to.sensors)
            return;
        try {
            to.sensors->setData(event);
        } catch (std::exception const& error) {
            ROUTER_LOG(velmora::logger::ERROR) << "cast failed (" << error.what() << ")";
        } catch (...) {
            ROUTER_LOG(velmora::logger::ERROR) << "cast failed";
        }
    });
}

void routeWriteStatus(Post const& post, std::any const& payload)
{
    sensors::SensorWriteStatus status;
    if (!decode(payload, status, "failed to cast event to SensorWriteStatus"))
        return;
    // The data server sees the status before the route transfer model, which hears it only
    // while route exchange with other stations is switched on (a recorder's write could carry the
    // message number of a sent route otherwise).
    post([status = std::move(status)](EventTargets const& to) {
        if (to.dataServer)
            guarded("DataServer::setSensorsWriteStatus",
                    [&] { to.dataServer->setSensorsWriteStatus(status); });
        // All three conditions must hold. Without the routes list model, the transfer model gets
        // no update even if it exists.
        if (to.gui && to.gui->routeTransferModel && to.gui->routesListModel &&
            to.gui->routesListModel->isRoute450TransferLogicEnabled())
            guarded("RouteTransferModel::updateSendRouteStatus",
                    [&] { to.gui->routeTransferModel->updateSendRouteStatus(status); });
    });
}

void routePortStatus(Post const& post, std::any const& payload)
{
    std::string status;
    if (!decode(payload, status, "cast failed"))
        return;
    post([status = std::move(status)](EventTargets const& to) {
        // Unlike most rows, a missing shell or sensors list model is logged as an error, and that
        // line is written on the GUI thread.
        if (!to.gui) {
            ROUTER_LOG(velmora::logger::ERROR) << "gui is nullptr";
            return;
        }
        if (!to.gui->sensorsListModel) {
            ROUTER_LOG(velmora::logger::ERROR) << "sensorsListModel is nullptr";
            return;
        }
        guarded("SensorsListModel::portConnectionStatusChanged",
                [&] { to.gui->sensorsListModel->portConnectionStatusChanged(status); });
    });
}

void routeBridgeEvent(Post const& post, ev::EventIdentity const& identity,
                      std::any const& payload)
{
    // The module's own bridge events come back through the dispatcher: not ours to handle.
    if (identity.source == kOwnBridgeEventsSource)
        return;
    BridgeEvent event;
    if (!decode(payload, event, "Failed to cast event"))
        return;
    // identity.source is copied into the closure because the closure runs after route has
    // returned, and identity is only a reference.
    post([event = std::move(event), source = identity.source](EventTargets const& to) {
        if (to.masterSlaveHandler)
            guarded("MasterSlaveHandler::handleBridgeEvent",
                    [&] { to.masterSlaveHandler->handleBridgeEvent(event, source); });
    });
}

void routeManOverboard(Post const& post, ev::EventIdentity const& identity, std::any const& payload)
{
    // The module's own announcement comes back through the dispatcher: not news here.
    if (identity.source == gui::SARModel::kEventSource)
        return;
    auto const mob = directCast<MobEvent>(payload, "cast error");
    if (!mob)
        return;
    // The announcement is logged here on the dispatcher's thread, so the line is written whether
    // or not a SAR model exists at delivery.
    if (mob->active)
        ROUTER_LOG(velmora::logger::INFO) << "person overboard announced by " << identity.source << " at " << mob->latitude << " "
                         << mob->longitude;
    else
        ROUTER_LOG(velmora::logger::INFO) << "person overboard ended by " << identity.source;
    post([mob = *mob](EventTargets const& to) {
        if (!to.gui || !to.gui->sarModel)
            return;
        gui::SARModel* model = to.gui->sarModel;
        // An active event places the person at the event's latitude and longitude; an inactive
        // event ends the state.
        if (mob.active)
            guarded("SARModel::activateMOB",
                    [&] { model->activateMOB(mob.latitude, mob.longitude); });
        else
            guarded("SARModel::deactivateMOB", [&] { model->deactivateMOB(); });
    });
}

void routeRecordingStarted(Post const& post, std::any const& payload)
{
    // The model is tested before the payload counts: without it nothing is logged. The copy is
    // still taken here, on the dispatcher's thread; its failure line waits for that test.
    std::filesystem::path file;
    bool const decoded = can_any_cast(payload, file);
    post([decoded, file = std::move(file)](EventTargets const& to) {
        if (!to.gui || !to.gui->radarRecordModel)
            return;
        if (!decoded) {
            ROUTER_LOG(velmora::logger::ERROR) << "cast error";
            return;
        }
        // The path reaches the model in its std::string form.
        guarded("RadarRecordModel::recordingStarted",
                [&] { to.gui->radarRecordModel->recordingStarted(file.string()); });
    });
}

// Only the text pointer is captured, so it must outlive the delivery; the QT_TR_NOOP string
// literals used by the rows do. QObject::tr translates the text on the GUI thread. refreshNavtex
// also refreshes the NAVTEX headers, but only when that model exists.
void routeMessage(Post const& post, char const* text, int seconds, bool refreshNavtex)
{
    post([text, seconds, refreshNavtex](EventTargets const& to) {
        if (!to.gui)
            return;
        guarded("GuiBase::addMessage", [&] { to.gui->addMessage(QObject::tr(text), seconds); });
        if (refreshNavtex && to.gui->navtexModel)
            guarded("NavtexModel::refreshHeaders", [&] { to.gui->navtexModel->refreshHeaders(); });
    });
}

} // namespace

bool EventProcessorBase::ProcessEvent(int eventId, ev::EventIdentity const& identity,
                                      std::any const& payload)
{
    // The dispatcher's caller has no handler: nothing may leave here.
    try {
        route(eventId, identity, payload);
    } catch (std::exception const& error) {
        ROUTER_LOG(velmora::logger::ERROR) << "event " << eventId << " dropped: " << error.what();
    } catch (...) {
        ROUTER_LOG(velmora::logger::ERROR) << "event " << eventId << " dropped";
    }
    // true is returned for every event, including unknown ids, payloads that failed to decode and
    // events dropped by an exception.
    return true;
}

// Decodes on the calling (dispatcher) thread; every component call goes through deliver.
void EventProcessorBase::route(int eventId, ev::EventIdentity const& identity,
                               std::any const& payload)
{
    // Every row posts through this one function, so every component call reaches the GUI thread
    // the same way.
    Post const post = [this](Delivery delivery) { deliver(std::move(delivery)); };

    switch (eventId) {
    // These ids are accepted and ignored, and they do not produce the unknown-id line.
    case ev::HostReserved100:
    case ev::HostReserved50:
    case ev::RadarListChanged:
        break;
    case ev::WaterpostsCredentials:
        // The waterposts rows pass no failure text, so a payload of the wrong type is dropped
        // without a log line.
        decodeToModel(post, payload, &GuiShell::waterpostsModel, &gui::WaterpostsModel::setCredentials,
                      "WaterpostsModel::setCredentials", nullptr);
        break;
    case ev::WaterpostsPosts:
        decodeToModel(post, payload, &GuiShell::waterpostsModel, &gui::WaterpostsModel::setPosts,
                      "WaterpostsModel::setPosts", nullptr);
        break;
    case ev::WaterpostsMarks:
        decodeToModel(post, payload, &GuiShell::waterpostsModel, &gui::WaterpostsModel::setWaterMarks,
                      "WaterpostsModel::setWaterMarks", nullptr);
        break;
    case ev::WaterpostsConnectionStatus:
        // Status and bool go through directCast, and a mismatch is also dropped without a log
        // line.
        if (auto const status = directCast<Status>(payload, nullptr))
            toModel(post, &GuiShell::waterpostsModel, &gui::WaterpostsModel::connectionStatusChanged,
                    "WaterpostsModel::connectionStatusChanged", *status);
        break;
    case ev::WaterpostsNetworkingStatus:
        if (auto const available = directCast<bool>(payload, nullptr))
            toModel(post, &GuiShell::waterpostsModel, &gui::WaterpostsModel::networkingStatusChanged,
                    "WaterpostsModel::networkingStatusChanged", *available);
        break;
    case ev::AlertChanged:
        routeAlertChanged(post, payload);
        break;
    // The BAM sentence goes only to the data server. Nothing is posted when the cast fails.
    case ev::AlertSentence: {
        std::string sentence;
        if (decode(payload, sentence, "cast error")) {
            post([sentence = std::move(sentence)](EventTargets const& to) {
                if (to.dataServer)
                    guarded("DataServer::sendDataToBam",
                            [&] { to.dataServer->sendDataToBam(sentence); });
            });
        }
        break;
    }
    case ev::SensorSwitched: {
        sensors::SwitchSensor info;
        if (decode(payload, info, "cast failed")) {
            post([info = std::move(info)](EventTargets const& to) {
                // A missing sensors component is logged here, on the GUI thread, unlike the config
                // row below, which skips silently.
                if (!to.sensors) {
                    ROUTER_LOG(velmora::logger::ERROR) << "sensors is nullptr";
                    return;
                }
                guarded("Sensors::setSensorSwitched", [&] { to.sensors->setSensorSwitched(info); });
            });
        }
        break;
    }
    case ev::SensorDataReceived:
        routeSensorData(post, payload);
        break;
    case ev::SensorBinaryData:
        // The binary sensor data payload is decoded into the record that addNewReceivedRoute
        // takes, and it goes to the route transfer model.
        decodeToModel(post, payload, &GuiShell::routeTransferModel,
                      &gui::RouteTransferModel::addNewReceivedRoute,
                      "RouteTransferModel::addNewReceivedRoute",
                      "failed to cast event to BinaryFileData");
        break;
    case ev::SensorDataDifference:
        decodeToModel(post, payload, &GuiShell::sensorsListModel, &gui::SensorsListModel::setDiscrepansy,
                      "SensorsListModel::setDiscrepansy", "cast error");
        break;
    case ev::SensorWriteStatusChanged:
        routeWriteStatus(post, payload);
        break;
    case ev::SensorPortStatus:
        routePortStatus(post, payload);
        break;
    case ev::SensorConfigChanged: {
        sensors::SensorConfig config;
        // Config changes go to the sensors component only. A missing component skips the call
        // without a log line.
        if (decode(payload, config, "cast error")) {
            post([config = std::move(config)](EventTargets const& to) {
                if (to.sensors)
                    guarded("Sensors::setSensorConfigChanged",
                            [&] { to.sensors->setSensorConfigChanged(config); });
            });
        }
        break;
    }
    case ev::SensorDeleted: {
        sensors::SensorInfo info;
        // Only the sensor's type reaches the echo sounder diagram model; the rest of the decoded
        // record stays here.
        if (decode(payload, info, "cast error"))
            toModel(post, &GuiShell::echoSounderDiagramModel,
                    &gui::EchoSounderDiagramModel::onSensorDeleted,
                    "EchoSounderDiagramModel::onSensorDeleted", info.type);
        break;
    }
    case ev::SensorStatusAdded:
        decodeToModel(post, payload, &GuiShell::navigationWidgetModel,
                      &gui::NavigationWidgetModel::sensorStatusAdded,
                      "NavigationWidgetModel::sensorStatusAdded",
                      "failed to cast event to sensors_status_added");
        break;
    case ev::SensorStatusRemoved:
        decodeToModel(post, payload, &GuiShell::navigationWidgetModel,
                      &gui::NavigationWidgetModel::sensorStatusRemoved,
                      "NavigationWidgetModel::sensorStatusRemoved",
                      "failed to cast event to sensors_status_removed");
        break;
    case ev::VoyageActivated:
        // A payload of the wrong type is dropped silently, because the failure text is null.
        if (auto const result = directCast<StartVoyageResult>(payload, nullptr)) {
            post([result = *result](EventTargets const& to) {
                if (to.voyageProcessor)
                    guarded("VoyageProcessor::onVoyageActivated",
                            [&] { to.voyageProcessor->onVoyageActivated(result); });
            });
        }
        break;
    case ev::VoyageDeactivated:
        // The payload is not read: the event alone triggers the call.
        post([](EventTargets const& to) {
            if (to.voyageProcessor)
                guarded("VoyageProcessor::onVoyageDeactivated",
                        [&] { to.voyageProcessor->onVoyageDeactivated(); });
        });
        break;
    case ev::AtonMessageRead:
        if (auto const id = directCast<unsigned int>(payload, "cast error"))
            toModel(post, &GuiShell::aisMessagesModel, &gui::AisMessagesModel::atonsMessageRead,
                    "AisMessagesModel::atonsMessageRead", *id);
        break;
    case ev::RendezvousReceived:
        decodeToModel(post, payload, &GuiShell::aisModel, &gui::AisModel::setRendezvousInfo,
                      "AisModel::setRendezvousInfo", "cast error");
        break;
    case ev::RoutesCheckReset:
        post([](EventTargets const& to) {
            // The reset takes no payload, and a missing routes component skips it.
            if (to.routes)
                guarded("Routes::resetAllRoutesCheckStatus",
                        [&] { to.routes->resetAllRoutesCheckStatus(); });
        });
        break;
    case ev::PluginReady: {
        InterfaceInfo info;
        if (decode(payload, info, "cast error")) {
            // The host's plugin-ready notice is re-emitted as App's pluginReady signal on the GUI
            // thread.
            post([info = std::move(info)](EventTargets const& to) {
                if (to.app)
                    guarded("App::pluginReady", [&] { emit to.app->pluginReady(info); });
            });
        }
        break;
    }
    // Both ids decode to the setter's record type and go to the same setter.
    case ev::RadarSettingsMap:
    case ev::RadarSettingsMapChanged:
        decodeToModel(post, payload, &GuiShell::radarSensorSettingsModel,
                      &gui::RadarSensorSettingsModel::setSettingsMap,
                      "RadarSensorSettingsModel::setSettingsMap", "cast error");
        break;
    case ev::RadarIndexChanged:
        directCast<int>(payload, "cast error");
        break;
    case ev::RadarInfo:
        decodeToModel(post, payload, &GuiShell::radarSensorSettingsModel,
                      &gui::RadarSensorSettingsModel::setInfo, "RadarSensorSettingsModel::setInfo",
                      "cast error");
        break;
    case ev::RadarSettingChanged:
        decodeToModel(post, payload, &GuiShell::radarSensorSettingsModel,
                      &gui::RadarSensorSettingsModel::setRadarSetting,
                      "RadarSensorSettingsModel::setRadarSetting", "cast error");
        break;
    case ev::SyncStatusChanged:
        decodeToModel(post, payload, &GuiShell::syncModel, &gui::SyncModel::onSyncStatusChanged,
                      "SyncModel::onSyncStatusChanged", "cast error");
        break;
    case ev::ExternalButton: {
        std::string text;
        if (decode(payload, text, "cast error")) {
            // The text is converted to a QString here, on the dispatcher's thread, before posting.
            post([text = QString::fromStdString(text)](EventTargets const& to) {
                if (to.externalDevices)
                    guarded("ExternalDevices::onReceivedSignalFromExternalButton",
                            [&] { to.externalDevices->onReceivedSignalFromExternalButton(text); });
            });
        }
        break;
    }
    case ev::BridgeEventReceived:
        routeBridgeEvent(post, identity, payload);
        break;
    case ev::ManOverboard:
        routeManOverboard(post, identity, payload);
        break;
    case ev::DataFromMasterAvailable:
        // Only the data type and the availability flag of the status reach the sensors component.
        if (auto const status = directCast<sensors::SensorStatusEvent>(payload, "cast error")) {
            post([status = *status](EventTargets const& to) {
                if (to.sensors)
                    guarded("Sensors::setDataFromMasterAvaliable", [&] {
                        to.sensors->setDataFromMasterAvaliable(status.datatype, status.available);
                    });
            });
        }
        break;
    case ev::EncsUpdatedOnMaster:
        // This message is shown for 60 seconds. The NAVTEX row below shows its message for 15
        // seconds and also refreshes the headers.
        routeMessage(post, QT_TR_NOOP("ENCs collection has been updated on the master"), 60, false);
        break;
    case ev::NavtexMessageReceived:
        routeMessage(post, QT_TR_NOOP("NAVTEX message received"), 15, true);
        break;
    case ev::RadarRecordingStarted:
        routeRecordingStarted(post, payload);
        break;
    case ev::RadarRecordingStopped:
        post([](EventTargets const& to) {
            // Stopping needs no payload, and a missing record model skips the call.
            if (to.gui && to.gui->radarRecordModel)
                guarded("RadarRecordModel::recordingStopped",
                        [&] { to.gui->radarRecordModel->recordingStopped(); });
        });
        break;
    default:
        // The unknown id is logged, yet ProcessEvent still reports the event as processed.
        ROUTER_LOG(velmora::logger::ERROR) << "Unknown eventId: " << eventId;
        break;
    }
}

// A queued invocation on the application object: the GUI thread runs the deliveries in the
// order they were queued, and none runs once the object is gone. The application object is
// created before the module subscribes to the dispatcher and released only after the module
// object is gone, so reading it here, on the dispatcher's thread, is safe.
void EventProcessorBase::deliver(Delivery delivery)
{
    // The instance is read once at posting time, and the closure keeps this pointer.
    velmora::ecs::App* app = velmora::ecs::App::GetInstance();
    // With app as the context object and a queued connection, the lambda runs later in the event
    // loop of app's thread, never inside this call.
    QMetaObject::invokeMethod(
        app,
        [app, delivery = std::move(delivery)] {
            try {
                // The targets are taken when the delivery runs, so a component created or released
                // after posting is seen as it is at that moment. This catch covers whatever
                // escapes the closure outside its guarded calls.
                delivery(EventTargets::of(*app));
            } catch (...) {
                ROUTER_LOG(velmora::logger::ERROR) << "event delivery failed";
            }
        },
        Qt::QueuedConnection);
}
