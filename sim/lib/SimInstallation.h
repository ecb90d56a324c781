#pragma once
// Files that the real installation puts beside the application: the operator's manuals and the
// licence texts. The simulated bridge copies its samples below the root folder, where the module
// looks for the system paths while ECS_SYSTEM_ROOT names that folder. Every file is written or
// copied as the module writes its own: a link in a file's place (one to a path that does not exist
// yet included) is never written through, and the log names it.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace sim {

// The content of one of the bridge's files below the root, read as the module reads its own files
// (openForReading): empty when it is missing or refused, a pipe or a device in its place never
// opened and named in the log ("bridge: <path> is not a regular file, not read"), and larger than
// `maxSize` refused likewise. The stand-in then treats it as a damaged file.
QByteArray readBridgeFile(QString const& path, qint64 maxSize);

// Replaces one of the bridge's files below the root as the module saves its own (saveFileChecked):
// whole or not at all, and never through a link in its place (a link would have its target
// replaced, outside the root or a device's node). False when nothing was written, and the log says
// why ("bridge: cannot write <path>: <reason>").
bool saveBridgeFile(QString const& path, QByteArray const& bytes);

// Copies one of the bridge's own files (read as readBridgeFile does) to `target` below the root,
// unless a file is there: never through a link in its place, which is named in the log, and never
// over anything ("bridge: cannot write <target>: …" or "bridge: cannot copy <source> to <target>").
// False when nothing was copied.
bool copyBridgeFile(QString const& source, QString const& target);

// Copies the sample manuals into "<root>/opt/velmora/orvane/share/help" and the licence texts into
// "<root>/opt/velmora/orvane/share/licenses/<displayName>"; files already there are kept. Makes
// the installation's variable-data folder "<root>/opt/velmora/orvane/var".
void installDocumentation(QString const& rootFolder, QString const& displayName);

// A USB stick mounted below "<root>/media": "SAMPLE_STICK" with the sample routes as RTZ and
// RTZP files, a hidden route file, a file that is no route, and beside it a memory card
// ("mmcblk0p1", never searched for routes) with a route file. Files already there are kept.
void installSampleMedia(QString const& rootFolder);

// A USB stick "ENC_STICK" beside it with the generated S-57 exchange set as a folder
// (ENC_ROOT with its catalogue) and as the archives archives/charts.tar.gz and archives/charts.zip,
// and the generated set's two update sets ENC_UPD_001 and ENC_UPD_002 (folders, each with its
// catalogue and one update file of VM5GENB1), to install after the base set in that order.
// Made once: a stick already there is kept as it is.
void installChartMedia(QString const& rootFolder);

// The settings the bridge's installation gives the module and the host before the first start,
// as a ship's bridge is set up: speeds in knots and distances in nautical miles, the English
// interface, own ship's dimensions, the CPA/TCPA alarm, own ship's heading line, the targets'
// vectors and the AIS layer on, the charts' first view on the ship's starting place and the main
// chart following own ship, the echo
// sounder's transducer offsets, over the module's own defaults, in
// "<root>/config/application-ecs/current_config/" ecs.json, vessel.json, targets.json, chart.json,
// common_data.json and echo.json; and the host's logger at INFO in
// "<root>/logger.json". A file already there is kept, so the operator's later choice stands.
void installBridgeSettings(QString const& rootFolder);

// The voyage the module resumes at start, as a ship's does after a restart: the stored route's
// key as the common data's "ACTIVATED_ROUTE_ID" in
// "<root>/config/application-ecs/current_config/common_data.json" (the rest of the file kept).
// False when the file cannot be written.
bool installActiveRoute(QString const& rootFolder, QString const& routeKey);

// The serial devices the sensor manager offers, as empty files below "<root>" (their paths, such as
// "/dev/ttyS0", taken below the root), where the module finds them while ECS_SYSTEM_ROOT names that
// folder. Files already there are kept.
void installSerialDevices(QString const& rootFolder, std::vector<std::string> const& devices);

// Where the backup finds the routes stand-in's database, in the installation's setting file
// "<root>/presets/routes_database.json"; rewritten at each start.
void writeRoutesDatabaseConnection(QString const& rootFolder);

} // namespace sim
