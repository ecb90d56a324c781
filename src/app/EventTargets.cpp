/*
 * Captures the application object's current receivers at one moment; a getter that returns null
 * leaves its field null, so each delivery must test the field it uses.
 */
#include "EventTargets.h"

#include "core/App.h"

namespace velmora::ecs {

EventTargets EventTargets::of(App& app)
{
    EventTargets targets;
    targets.app = &app;
    targets.gui = app.GetGui();
    targets.sensors = app.GetSensors();
    targets.dataServer = app.GetDataServer();
    targets.voyageProcessor = app.GetVoyageProcessor();
    targets.routes = app.GetRoutes();
    targets.externalDevices = app.GetExternalDevices();
    targets.masterSlaveHandler = app.GetMasterSlaveHandler();
    return targets;
}

} // namespace velmora::ecs
