#pragma once
// Reaching the chart engine's scene interface of a chart scene item.

#include <QString>

class ISDKScene;

namespace velmora::ecs {

// The scene interface of the item "main" or "overview" of root window 0, or null after logging
// which link is missing.
ISDKScene* getSDKScene(QString const& sceneName);

} // namespace velmora::ecs
