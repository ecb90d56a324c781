#pragma once
// The product's maintenance tool, which makes the changes of the operating system that need
// administrator rights. It runs as "sudo" with the arguments below: "-n" so that sudo never waits
// for a password nobody can type, then the tool (below ECS_SYSTEM_ROOT when that is set) and its
// command. Always an argument list, never a shell line.

#include "SystemPaths.h"

#include <QStringList>

namespace velmora::ecs {

inline constexpr char kMaintenanceTool[] = "/opt/velmora/orvane/bin/vlm-maintenance";
inline constexpr char kSudo[] = "sudo";

// The arguments of "sudo" that run the tool with a command word and its operands.
inline QStringList maintenanceToolArguments(QStringList const& command)
{
    return QStringList{QStringLiteral("-n"), systemPath(QString::fromLatin1(kMaintenanceTool))} + command;
}

} // namespace velmora::ecs
