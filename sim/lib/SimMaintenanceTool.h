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

#include <optional>

namespace sim {

inline constexpr char kMaintenanceExitCodeVariable[] = "SIM_MAINTENANCE_EXIT_CODE";

// The host's programs below the root are saved as the module saves its files (CheckedSave): a link
// in a program's place, or a folder on its way that leads out of the root, is refused and what it
// leads to stays as it was; a pipe or a device in its place is replaced, never opened. A run only
// ever records into, reads and writes regular files: a pipe, a device or a link in place of a
// calls file is not recorded into, and the stored volume level is replaced, never written through.

// Writes the tool to "<root>/opt/velmora/orvane/bin/vlm-maintenance" and "sudo" to
// "<root>/sim-bin"; returns that folder, which the caller puts first on PATH. Empty on failure,
// and why in `why` when given.
QString installMaintenanceTool(QString const& rootFolder, QString* why = nullptr);

// Every run of the tool so far, in order.
QList<QStringList> maintenanceToolCalls(QString const& rootFolder);

// The level an installation starts the loudspeaker at.
inline constexpr int kInstalledVolumeLevel = 50;

// The loudspeaker volume command, written to "<root>/usr/local/sbin/paudio-volume". It changes
// nothing on this machine: it appends each argument list it is run with to
// "<root>/paudio-volume.calls" (tab-separated, as the tool's), keeps the level in
// "<root>/paudio-volume.level", stores its one argument as the level and, run without arguments,
// prints the level and a line end. The level stored stays, as the officer set it; a missing one
// starts at kInstalledVolumeLevel; a given `level` is stored over it. False on failure, and why in
// `why` when given (a level file that cannot be read is named and left as it is).
bool installVolumeCommand(QString const& rootFolder, std::optional<int> level = std::nullopt, QString* why = nullptr);

// Every run of the volume command so far, in order (each its arguments, without the path).
QList<QStringList> volumeCommandCalls(QString const& rootFolder);

} // namespace sim
