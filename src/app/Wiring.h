#pragma once
// The connections the composition root makes between components of different layers: where a
// component reacts to one above it, or needs what only a higher one knows, these functions
// connect the two or hand it in. App::Initialize and App::startComponents call them.
//
// Threads: GUI thread only.

#include <QString>

namespace velmora::ecs {
class DataServer;
class Routes;
class MasterSlaveHandler;
class RadarModeManager;
namespace vessel { class OwnShip; }
namespace voyage { class VoyageProcessor; }
namespace devices { class ExternalDevices; }
namespace settings {
class EchoSettings;
class Settings;
} // namespace settings
namespace gui {
class GuiShell;
class RouteTransferModel;
class RoutesEditModel;
class RoutesListModel;
class SensorsListModel;
class SystemInfoModel;
class SystemStatusModel;
} // namespace gui
} // namespace velmora::ecs

namespace velmora::ecs::wiring {

// The hardware buttons' datagrams, when the installation names the listener: button texts reach
// the external devices model on the GUI thread; other texts are logged and dropped.
void listenToButtons(QString const& sharedDataFolder, devices::ExternalDevices* devices);

// The echo-sounder settings take the configured echo sounders from the shell's sensor list and
// prune their records whenever that list is read again.
void followEchoSounders(settings::EchoSettings* echo, gui::SensorsListModel* sensors);

// A settings file that cannot be written (a full disk) is named to the operator once per run of
// failing saves, in a message that stands until a save succeeds; the values stay in use and the
// next save tries again.
void reportFailedSaves(settings::Settings& settings, gui::GuiShell& shell);

// The system information page shows and sets the data server's talker (a null server leaves
// the page without one) and rebuilds the SFI on each of the server's changes.
void followTalker(gui::SystemInfoModel& model, DataServer* server);

// A new SFI goes to the bridge module with this node's information (a null handler leaves the
// SFI unchangeable, as there is nobody to tell).
void handInNodeInfoSender(gui::SystemInfoModel& model, MasterSlaveHandler* handler);

// The status indications follow own ship's anchor watch and heading and this workstation's
// master role (either may be missing).
void followShipAndRole(gui::SystemStatusModel& model, vessel::OwnShip* ownShip, MasterSlaveHandler* handler);

// The route exchange hears only the other workstations of the bridge, as the workstation list
// names them.
void handInWorkstations(gui::RouteTransferModel& model);

// The route list writes dates in the operator's date format.
void handInDateFormat(gui::RoutesListModel& model);

// The route list's eye of the monitored route follows the voyage's start and end and the route
// it takes up in place of the one monitored (a null processor leaves no route monitored).
void followVoyage(gui::RoutesListModel& model, voyage::VoyageProcessor* processor);
// The route editor's line on the monitored route follows the voyage's start and end.
void followVoyage(gui::RoutesEditModel& model, voyage::VoyageProcessor* processor);

// The voyage follows the monitored route as the route store writes it (a saved edit): the bridge
// monitors the stored route, never a copy of an older version (either may be missing).
void followStoredRoutes(voyage::VoyageProcessor* processor, Routes* routes);

// Radar mode centres the main scene on own ship's position when it starts.
void handInOwnShipPosition(RadarModeManager& radar, vessel::OwnShip* ownShip);

} // namespace velmora::ecs::wiring
