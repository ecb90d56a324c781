#pragma once
// The product's maintenance tool on the simulated bridge, and the "sudo" that runs it. The tool
// stand-in changes nothing on this machine (no clock, no time zone, no updates): it appends each
// argument list it is run with, its own path first and the arguments separated by tabs, to
// "<root>/vlm-maintenance.calls", and ends with the exit code in SIM_MAINTENANCE_EXIT_CODE when
// that is set, otherwise 0 (1, "no updates are required", for "check_updates"). The stand-in
// "sudo" runs its arguments as the ordinary user, ignoring "-n".

#include <QList>
#include <QString>
#include <QStringList>

namespace sim {

inline constexpr char kMaintenanceExitCodeVariable[] = "SIM_MAINTENANCE_EXIT_CODE";

// Writes the tool to "<root>/opt/velmora/orvane/bin/vlm-maintenance" and "sudo" to
// "<root>/sim-bin"; returns that folder, which the caller puts first on PATH. Empty on failure.
QString installMaintenanceTool(QString const& rootFolder);

// Every run of the tool so far, in order.
QList<QStringList> maintenanceToolCalls(QString const& rootFolder);

// The loudspeaker volume command, written to "<root>/usr/local/sbin/paudio-volume". It changes
// nothing on this machine: it appends each argument list it is run with to
// "<root>/paudio-volume.calls" (tab-separated, as the tool's), keeps the level in
// "<root>/paudio-volume.level" (`initialLevel` at first), stores its one argument as the level and,
// run without arguments, prints the level and a line end. False on failure.
bool installVolumeCommand(QString const& rootFolder, int initialLevel = 50);

// Every run of the volume command so far, in order (each its arguments, without the path).
QList<QStringList> volumeCommandCalls(QString const& rootFolder);

} // namespace sim
