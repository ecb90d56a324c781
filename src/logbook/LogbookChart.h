#pragma once
// How the logbook tables reach the main chart scene and its logbook layers (track 4, alarms 5,
// event marks 7). Looked up on the GUI thread; the engine's scenes and layers may then be called
// from the tables' workers.

#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ILogbookLayers.h>
#include <velmora/sdk/ISdk.h>

namespace velmora::ecs::gui {

using LogbookSceneAccess = settings::ChartSceneUpdater::SceneAccess;

inline constexpr int kLogbookTrackLayer = 4;
inline constexpr int kLogbookAlertsLayer = 5;
inline constexpr int kEventMarksLayer = 7;

void logMissingLayer(char const* text);

// The main scene's layer `id` as a T; a missing layer logs "layer is nullptr", one of another
// kind logs `otherKind`.
template <typename T>
T* logbookLayer(LogbookSceneAccess const& access, int id, char const* otherKind = "layer is nullptr")
{
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(access);
    ILayer* layer = scene ? scene->getLayer(id) : nullptr;
    if (scene && !layer)
        logMissingLayer("layer is nullptr");
    T* typed = dynamic_cast<T*>(layer);
    if (layer && !typed)
        logMissingLayer(otherKind);
    return typed;
}

} // namespace velmora::ecs::gui
