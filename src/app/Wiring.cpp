/*
 * Connects the application's parts and models once they exist, through Qt signals or by handing
 * models small lambdas that read or write another part. Lambdas that outlive their part hold a
 * QPointer or look the part up through App::GetInstance() on each call, so a destroyed part yields
 * an empty or default answer instead of a dangling call. Most functions accept null parts and then
 * skip that link. Connections made with a receiver as context end when that receiver is destroyed.
 */
#include "Wiring.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "gui/CommonModel.h"
#include "planning/RouteTransferModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"
#include "radar/RadarModeManager.h"
#include "sensors/DataServer.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/ExternalButtonListener.h"
#include "sensors/ExternalDevices.h"
#include "sensors/MasterSlaveHandler.h"
#include "service/SensorsListModel.h"
#include "service/SystemInfoModel.h"
#include "service/SystemStatusModel.h"
#include "vessel/OwnShip.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"
#include "settings/EchoSettings.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "vessel/OwnShip.h"

#include <velmora/sensors/SensorRecords.h>

#include <QPointer>

#include <exception>

using namespace velmora::logger;

namespace velmora::ecs::wiring {

void listenToButtons(QString const& sharedDataFolder, devices::ExternalDevices* devices)
{
    ExternalButtonListener::Options options;
    // No readable installation options means no listener at all; nothing is logged here for that
    // case.
    if (!ExternalButtonListener::readOptions(sharedDataFolder + "/" + ExternalButtonListener::kInstallationFileName,
                                             options))
        return;
    ExternalButtonListener* listener = nullptr;
    // A constructor that throws is logged and skipped, so a missing or busy port does not stop
    // startup.
    try {
        listener = new ExternalButtonListener(devices, options);
    } catch (std::exception const& error) {
        ECS_LOG_ERROR(ERROR) << "hardware button listener not started: " << error.what();
        return;
    }
    // Queued onto the thread of devices, which is also the context, so the connection is dropped
    // once devices is destroyed.
    QObject::connect(listener, &ExternalButtonListener::receivedSignal, devices, [devices](QString const& text) {
        // Text that is not a button text is logged as hex, so bytes that cannot be printed still
        // show in the log.
        if (ExternalButtonListener::isButtonText(text))
            devices->onReceivedSignalFromExternalButton(text);
        else
            ECS_LOG_ERROR(WARNING) << "not a hardware button text: " << text.toUtf8().toHex();
    }, Qt::QueuedConnection);
    ECS_LOG(INFO) << "hardware button listener on " << options.address << ":" << listener->port();
}

void reportFailedSaves(settings::Settings& settings, gui::GuiShell& shell)
{
    // A standing condition: nothing of the file is saved until a save succeeds (a full disk stays
    // full), so the message stands until then rather than for a while.
    auto const key = [](QString const& fileName) { return QStringLiteral("settingsNotSaved:") + fileName; };
    // The key carries the file name, so each file has its own message, and a later success clears
    // only that file's message.
    auto const tell = [&shell, key](QString const& fileName) {
        shell.addPermanentMessage(key(fileName), QObject::tr("The settings could not be saved (%1): the changes "
                                                             "stay in use until a later save succeeds")
                                                     .arg(fileName));
    };
    auto const saved = [&shell, key](QString const& fileName) { shell.removePermanentMessage(key(fileName)); };
    // Only the stores that are already children of settings when this runs get connected; stores
    // added later report nothing.
    for (settings::SettingsStore* store : settings.findChildren<settings::SettingsStore*>()) {
        // Queued: a save may run on another thread, and the message model lives on this one.
        QObject::connect(store, &settings::SettingsStore::saveFailed, &shell, tell, Qt::QueuedConnection);
        QObject::connect(store, &settings::SettingsStore::savedAgain, &shell, saved, Qt::QueuedConnection);
        // A save that failed while loading was announced before anyone listened.
        if (store->isSaveFailing())
            tell(store->fileName());
    }
}

void followEchoSounders(settings::EchoSettings* echo, gui::SensorsListModel* sensors)
{
    // QPointer becomes null once the list model is destroyed, and the source then returns an empty
    // list.
    QPointer<gui::SensorsListModel> const list(sensors);
    echo->setEchoSounderSource([list] {
        QList<settings::EchoSettings::EchoSounder> sounders;
        if (!list)
            return sounders;
        for (sensors::SensorConfig const& sensor : list->getSensors()) {
            // Only sensors of the Echo type are offered as echo sounders, and their active flag is
            // passed on.
            if (sensor.type == sensors::Echo)
                sounders.append({QString::fromStdString(sensor.id), QString::fromStdString(sensor.name), sensor.active});
        }
        return sounders;
    });
    // Each change to the sensor list makes the echo settings rewrite their sensors through the
    // source above.
    QObject::connect(sensors, &gui::SensorsListModel::sensorsListChanged, echo,
                     &settings::EchoSettings::rewriteSensors);
}

void followTalker(gui::SystemInfoModel& model, DataServer* dataServer)
{
    QPointer<DataServer> const server(dataServer);
    // With no server, the reader returns an empty string and the writer does nothing.
    model.setTalkerAccess({[server] { return server ? QString::fromStdString(server->talker) : QString(); },
                           [server](QString const& talker) {
                               if (!server)
                                   return;
                               server->talker = talker.toUtf8().toStdString();
                               // The signal is emitted after the write, so the model's
                               // onTalkerChanged and any other listener reads the new value.
                               emit server->talkerChanged();
                           }});
    // UniqueConnection keeps a second call from connecting the model twice.
    if (dataServer)
        QObject::connect(dataServer, &DataServer::talkerChanged, &model, &gui::SystemInfoModel::onTalkerChanged,
                         Qt::UniqueConnection);
}

void handInNodeInfoSender(gui::SystemInfoModel& model, MasterSlaveHandler* handler)
{
    if (!handler)
        return;
    QPointer<MasterSlaveHandler> const guarded(handler);
    // The sender does nothing once the handler is destroyed.
    model.setNodeInfoSender([guarded] {
        if (guarded)
            guarded->sendNodeInfoToBridgeModule();
    });
}

void followShipAndRole(gui::SystemStatusModel& model, vessel::OwnShip* ownShip, MasterSlaveHandler* handler)
{
    if (ownShip) {
        QObject::connect(ownShip, &vessel::OwnShip::anchorWatchEnabledChanged, &model,
                         &gui::SystemStatusModel::onAnchorWatchEnabledChanged);
        QObject::connect(ownShip, &vessel::OwnShip::hdgChanged, &model, &gui::SystemStatusModel::onHeadingChanged);
    }
    if (handler) {
        // Setting the current role before connecting lets the model start correct even if the role
        // never changes.
        model.setIsMaster(handler->isMaster());
        QObject::connect(handler, &MasterSlaveHandler::isMasterChanged, &model, &gui::SystemStatusModel::setIsMaster);
    }
}

void handInWorkstations(gui::RouteTransferModel& model)
{
    gui::RouteTransferModel::Access access;
    access.workstationSfis = [] {
        QStringList sfis;
        // The GUI shell is looked up on each call, so an empty list is returned while it or its
        // node settings are missing.
        gui::GuiShell* const gui = App::GetInstance()->GetGui();
        if (!gui || !gui->deviceNodesSettings)
            return sfis;
        // Only the part after the last semicolon is kept and trimmed: "A; B" gives "B", and a name
        // without a semicolon is kept whole.
        for (QString const& node : gui->deviceNodesSettings->getNodeNamesAndSfies(true))
            sfis << node.section(QLatin1Char(';'), -1).trimmed();
        return sfis;
    };
    model.setAccess(access);
}

void handInDateFormat(gui::RoutesListModel& model)
{
    gui::RoutesListModel::Access access;
    access.dateFormat = [] {
        gui::GuiShell* const gui = App::GetInstance()->GetGui();
        // An empty format is returned while the shell or its common model is missing.
        return gui && gui->commonModel ? gui->commonModel->getDateFormat() : QString();
    };
    model.setAccess(access);
}

void followVoyage(gui::RoutesListModel& model, voyage::VoyageProcessor* processor)
{
    if (!processor)
        return;
    QObject::connect(processor, &voyage::VoyageProcessor::isVoyageActivatedChanged, &model,
                     &gui::RoutesListModel::onVoyageChanged);
    // A route received over the one monitored is monitored in its place.
    QObject::connect(processor, &voyage::VoyageProcessor::voyageRouteChanged, &model,
                     &gui::RoutesListModel::onVoyageChanged);
}

void followVoyage(gui::RoutesEditModel& model, voyage::VoyageProcessor* processor)
{
    if (processor)
        QObject::connect(processor, &voyage::VoyageProcessor::isVoyageActivatedChanged, &model,
                         &gui::RoutesEditModel::onVoyageChanged);
}

// A route added to the stored routes is handed to the processor; both parts must exist, or nothing
// is connected.
void followStoredRoutes(voyage::VoyageProcessor* processor, Routes* routes)
{
    if (processor && routes)
        QObject::connect(routes, &Routes::routeAdded, processor, &voyage::VoyageProcessor::followStoredRoute);
}

void handInOwnShipPosition(RadarModeManager& radar, vessel::OwnShip* ownShip)
{
    if (!ownShip)
        return;
    QPointer<vessel::OwnShip> ship(ownShip);
    // An invalid default QGeoCoordinate is returned once the ship is destroyed.
    radar.setOwnShipPosition([ship] { return ship ? ship->position() : QGeoCoordinate(); });
}

} // namespace velmora::ecs::wiring
