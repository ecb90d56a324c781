#pragma once
// Absolute system paths (installation folders, the chart engine's data folders, removable media)
// are fixed constants. When the environment variable ECS_SYSTEM_ROOT names a folder, every such
// path lies below that folder instead, so that the simulated bridge and the tests run as an
// ordinary user inside a folder of their own.

#include <QString>

namespace velmora::ecs {

inline constexpr char kSystemRootVariable[] = "ECS_SYSTEM_ROOT";

// The absolute path as it is on this machine: below ECS_SYSTEM_ROOT when that is set.
QString systemPath(QString const& absolutePath);

} // namespace velmora::ecs
