#pragma once
// The receivers of routed events, looked up on the GUI thread when an event is delivered.
// Any of them may be null: before App::Initialize has created them, or when it could not.

namespace velmora::ecs {

class App;
class DataServer;
class MasterSlaveHandler;
class Routes;
namespace devices { class ExternalDevices; }
namespace gui { class GuiShell; }
namespace sensorsProc { class Sensors; }
namespace voyage { class VoyageProcessor; }

struct EventTargets {
    App* app = nullptr;
    gui::GuiShell* gui = nullptr;
    sensorsProc::Sensors* sensors = nullptr;
    DataServer* dataServer = nullptr;
    voyage::VoyageProcessor* voyageProcessor = nullptr;
    Routes* routes = nullptr;
    devices::ExternalDevices* externalDevices = nullptr;
    MasterSlaveHandler* masterSlaveHandler = nullptr;

    // What the application object holds now.
    static EventTargets of(App& app);
};

} // namespace velmora::ecs
