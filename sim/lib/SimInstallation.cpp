#include "SimInstallation.h"

#include "Archiver.h"
#include "CheckedSave.h"
#include "GuardedPaths.h"
#include "RtzFile.h"
#include "SimRoutesDatabase.h"
#include "SimEncStore.h"
#include "SimManualUpdateStore.h"
#include "SimShip.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QGeoCoordinate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

namespace {

// Far more than any of the files the installation writes takes.
constexpr qint64 kMaxInstalledFileBytes = 1 << 20;

// Whether the installation keeps what is at `path` as it is: anything there but a link (a file an
// earlier start made, or one put there since). A link in a file's place is refused by the writes
// below, which name it in the log; what it leads to is never written.
bool isKept(QString const& path)
{
    QFileInfo const entry(path);
    return entry.exists() && !entry.isSymLink();
}

// Copies every file below `source` to the same place below `target`.
void copyTree(QString const& source, QString const& target)
{
    QDir const from(source);
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const file = files.next();
        QString const copy = target + "/" + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        copyBridgeFile(file, copy);
    }
}

// Writes the sample route file as RTZ or RTZP at `target`, unless a file is there.
void writeSampleRoute(QString const& sample, QString const& target, bool zipped)
{
    if (isKept(target))
        return;
    Route route;
    QString reason;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (rtz::readFile(QStringLiteral(SIM_SAMPLE_ROUTES "/") + sample, false, route, reason)
        && !rtz::writeFile(target, route, zipped, &reason))
        qWarning().noquote() << "bridge: cannot write" << target + ":" << reason;
}

void writeText(QString const& target, QByteArray const& text)
{
    if (isKept(target))
        return;
    QDir().mkpath(QFileInfo(target).absolutePath());
    saveBridgeFile(target, text);
}

// Packs every file below `folder` into a zip archive at `target`, a new file: paths starting with
// the folder's name; no file is left behind on a failure.
void writeZip(QString const& folder, QString const& target)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning().noquote() << "bridge: cannot write" << target + ":" << file.errorString();
        return;
    }
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    bool ok = archive_write_open_fd(writer, file.handle()) == ARCHIVE_OK;
    QDir const base(QFileInfo(folder).absolutePath());
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (ok && files.hasNext()) {
        QByteArray bytes;
        QString const path = files.next();
        ok = velmora::ecs::readWholeFile(path, velmora::ecs::FileOrigin::Root, velmora::ecs::kNoSizeCap, bytes)
            == velmora::ecs::ReadFailure::None;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, base.relativeFilePath(path).toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK
            && archive_write_data(writer, bytes.constData(), size_t(bytes.size())) == bytes.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    file.close();
    if (!ok) {
        qWarning().noquote() << "bridge: cannot write" << target;
        file.remove();
    }
}

} // namespace

void installChartMedia(QString const& rootFolder)
{
    QString const stick = rootFolder + "/media/ENC_STICK";
    if (QFileInfo::exists(stick))
        return;
    QString const set = generatedEncFolder() + "/ENC_ROOT";
    copyTree(set, stick + "/ENC_ROOT");
    for (QString const updates : {"ENC_UPD_001", "ENC_UPD_002"})
        copyTree(generatedEncFolder() + "/" + updates, stick + "/" + updates);
    QDir().mkpath(stick + "/archives");
    Archiver().archiveDirectory(set.toStdWString(), (stick + "/archives/charts.tar.gz").toStdWString(), true, {});
    writeZip(set, stick + "/archives/charts.zip");
}

namespace {

// A user-chart file as the stand-in engine exports it: one buoy off Velmholm.
void writeSampleUserChart(QString const& path)
{
    if (isKept(path) || !QDir().mkpath(QFileInfo(path).path()))
        return;
    SimManualUpdateStore store(QStringLiteral(":memory:"),
                               [](QString const& line) { qWarning().noquote() << "bridge:" << line; });
    MU::MasterObject buoy;
    buoy.code = 17;
    buoy.name = L"BOYLAT";
    buoy.state = 0;
    buoy.visible = true;
    buoy.editTime = QDateTime(QDate(2026, 1, 12), QTime(9, 30), Qt::UTC).toMSecsSinceEpoch();
    buoy.geometry.type = MU::Point;
    buoy.geometry.points = {QGeoCoordinate(60.105, 4.86)};
    if (store.insert(buoy, QStringLiteral("Razazaz objects"), QStringLiteral("Razazaz objects")))
        store.exportTo(path);
}

} // namespace

void installSerialDevices(QString const& rootFolder, std::vector<std::string> const& devices)
{
    for (std::string const& device : devices) {
        QString const path = QDir::cleanPath(rootFolder + "/" + QString::fromStdString(device));
        if (isKept(path))
            continue;
        if (!QDir().mkpath(QFileInfo(path).path()))
            qWarning().noquote() << "cannot make the serial device" << path;
        else
            saveBridgeFile(path, {});
    }
}

void installSampleMedia(QString const& rootFolder)
{
    QString const stick = rootFolder + "/media/SAMPLE_STICK";
    writeSampleRoute(QStringLiteral("Velmholm_round.rtz"), stick + "/routes/Velmholm_round.rtz", false);
    writeSampleRoute(QStringLiteral("Sound_south.rtz"), stick + "/routes/Sound_south.rtzp", true);
    writeSampleRoute(QStringLiteral("Sound_south.rtz"), stick + "/.Sound_south_draft.rtz", false);
    writeText(stick + "/README.txt", "Route files of the voyage plan.\n");
    writeSampleRoute(QStringLiteral("Velmholm_round.rtz"), rootFolder + "/media/mmcblk0p1/Velmholm_round.rtz", false);
    writeSampleUserChart(stick + "/user_charts/sample_user_chart.db3");
}

namespace {

// What the bridge's installation sets in one of the module's setting files; the module's own
// defaults fill in the rest.
struct InstalledSettings {
    char const* file;
    char const* defaultsFolder; // where the module keeps its defaults of that file
    QJsonObject values;
};

// The parameters of the bridge's echo sounder ("echo-1" of the sensor list) as the echo settings
// page saves them: the transducer's offsets from the waterline and from the keel, DPT for the
// calculation.
QJsonObject echoSounderParameters()
{
    QJsonObject const sounder{{"ze", SimShip::kTransducerDepth},
                              {"zk", SimShip::kTransducerAboveKeel},
                              {"zt", 0},
                              {"zl", 0},
                              {"zv", 0},
                              {"ztCheck", false},
                              {"zvCheck", false},
                              {"sentIndex", 0}};
    return {{"echo-1", sounder}};
}

// A ship's bridge: speeds in knots, distances in nautical miles, dates as day.month.year (as the
// window's calendars, logbook and voyage times write them), the English interface, a ship of
// 120 m by 20 m named "SIM TRAINER" with the conning position 90 m from the bow, the CPA/TCPA alarm, own ship's
// heading line and the targets' vectors over ground on, and the AIS layer shown, so that the chart
// shows the traffic the bridge's AIS hears; the charts' first view is centred where the ship starts
// and the main chart follows own ship (in true motion the display resets only while it does, so
// the ship would otherwise sail off the chart); the echo sounder's transducer offsets where the
// ship has it mounted.
QList<InstalledSettings> bridgeSettings()
{
    QGeoCoordinate const start = SimShip::stateAt(0).position;
    QString const centre = QString::number(start.latitude(), 'f', 3) + ";" + QString::number(start.longitude(), 'f', 3);
    return {
        {"ecs.json", ECS_MODULE_DEFAULTS_DIR,
         {{"UNITS_DISTANCE", 0}, {"UNITS_VESSEL_SPEED", 1}, {"UNITS_COURSE_SPEED", 1},
          {"UNITS_DATE_FORMAT", 0}, {"SYSTEM_LANGUAGE", "en-EN"}, {"OWNSHIP_TRACKING_ENABLED", true}}},
        {"vessel.json", ECS_MODULE_DEFAULTS_DIR,
         {{"VESSEL_CCRP_A", 90}, {"VESSEL_CCRP_B", 30}, {"VESSEL_CCRP_C", 10}, {"VESSEL_CCRP_D", 10},
          {"VESSEL_IS_INITIALIZED", true}, {"SHIP_NAME", "SIM TRAINER"}}},
        {"targets.json", ECS_MODULE_DEFAULTS_DIR, {{"AIS_SHOW", true}, {"AIS_CPA_TCPA_ALERT", true}}},
        {"chart.json", ECS_MODULE_DEFAULTS_DIR,
         {{"OWNSHIP_HDG_LINE", true}, {"AIS_VELOCITY_VECTOR_OVER_GROUND", true},
          {"ARPA_VELOCITY_VECTOR_OVER_GROUND", true}}},
        {"common_data.json", ECS_MODULE_COMMON_DEFAULTS_DIR,
         {{"SCENES_POSITION", QJsonObject{{"main", centre}, {"overview", centre}}}}},
        {"echo.json", ECS_MODULE_COMMON_DEFAULTS_DIR, {{"ECHOSOUNDERS_PARAMS", echoSounderParameters()}}},
    };
}

// A file that cannot be written whole is not written at all (a full disk): the next start tries again.
void writeJson(QString const& target, QJsonObject const& content)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    velmora::ecs::SaveError error;
    if (!velmora::ecs::saveFileChecked(target, QJsonDocument(content).toJson(), &error))
        qWarning().noquote() << "bridge: cannot write" << target + ":" << error.reason;
}

// Writes the module's defaults of one file with the installation's values over them, unless the
// file is there.
void installSettingsFile(QString const& folder, InstalledSettings const& installed)
{
    QString const target = folder + "/" + installed.file;
    if (QFile::exists(target))
        return;
    QFile defaults(QString::fromUtf8(installed.defaultsFolder) + "/" + installed.file);
    if (!defaults.open(QIODevice::ReadOnly))
        return;
    QJsonObject settings = QJsonDocument::fromJson(defaults.readAll()).object();
    for (auto value = installed.values.begin(); value != installed.values.end(); ++value) {
        // Without the module's keys the module would report every one of them restored.
        if (!settings.contains(value.key()))
            return;
        settings.insert(value.key(), value.value());
    }
    writeJson(target, settings);
}

// The host's logger settings as a ship runs it: console lines from INFO up.
void installLoggerSettings(QString const& rootFolder)
{
    constexpr int kInfo = 2;
    QString const target = rootFolder + "/logger.json";
    if (!QFile::exists(target))
        writeJson(target, {{"loggerType", "console"}, {"severity", kInfo}});
}

} // namespace

void installBridgeSettings(QString const& rootFolder)
{
    QString const folder = rootFolder + "/config/application-ecs/current_config";
    for (InstalledSettings const& installed : bridgeSettings())
        installSettingsFile(folder, installed);
    installLoggerSettings(rootFolder);
}

bool installActiveRoute(QString const& rootFolder, QString const& routeKey)
{
    QString const target = rootFolder + "/config/application-ecs/current_config/common_data.json";
    QJsonObject data = QJsonDocument::fromJson(readBridgeFile(target, kMaxInstalledFileBytes)).object();
    data.insert("ACTIVATED_ROUTE_ID", routeKey);
    QDir().mkpath(QFileInfo(target).absolutePath());
    velmora::ecs::SaveError error;
    if (velmora::ecs::saveFileChecked(target, QJsonDocument(data).toJson(), &error))
        return true;
    qWarning().noquote() << "bridge: cannot write" << target + ":" << error.reason;
    return false;
}

// The backup reaches the routes database where the routes stand-in keeps it; rewritten at each
// start, since the server's port may change. No password: the bridge's server trusts loopback.
void writeRoutesDatabaseConnection(QString const& rootFolder)
{
    RoutesDatabaseSettings const database = RoutesDatabaseSettings::fromEnvironment();
    QJsonObject const connection{{"host", database.host},
                                 {"port", database.port},
                                 {"user", database.user},
                                 {"database", database.database}};
    QDir().mkpath(rootFolder + "/presets");
    // On a full disk an empty file would send the module to its built-in connection: the file of
    // the last start stays instead, and the log says why.
    QString const path = rootFolder + "/presets/routes_database.json";
    QByteArray const content = QJsonDocument(connection).toJson();
    // The port rarely changes between starts: a file that already holds it is left as it is (a
    // checked save syncs the disk, which costs the start a good 20 ms).
    if (readBridgeFile(path, kMaxInstalledFileBytes) == content)
        return;
    velmora::ecs::SaveError error;
    if (!velmora::ecs::saveFileChecked(path, content, &error))
        qWarning().noquote() << "bridge: cannot write" << path + ":" << error.reason;
}

QByteArray readBridgeFile(QString const& path, qint64 maxSize)
{
    QByteArray bytes;
    velmora::ecs::ReadFailure const failure =
        velmora::ecs::readWholeFile(path, velmora::ecs::FileOrigin::Root, maxSize, bytes);
    if (failure != velmora::ecs::ReadFailure::None && failure != velmora::ecs::ReadFailure::Missing)
        qWarning().noquote() << "bridge:" << path << "is" << velmora::ecs::readFailureText(failure);
    return bytes;
}

bool copyBridgeFile(QString const& source, QString const& target)
{
    if (isKept(target))
        return true;
    if (QFileInfo(target).isSymLink()) {
        qWarning().noquote() << "bridge: cannot write" << target + ":" << target << "is a link; nothing is saved through it";
        return false;
    }
    velmora::ecs::ReadFailure refused = velmora::ecs::ReadFailure::None;
    if (velmora::ecs::copyFileAsRead(source, velmora::ecs::FileOrigin::Root, target, &refused))
        return true;
    qWarning().noquote() << "bridge: cannot copy" << source << "to" << target
                         << (refused == velmora::ecs::ReadFailure::None ? QString()
                                                                          : ": the source is " + velmora::ecs::readFailureText(refused));
    return false;
}

bool saveBridgeFile(QString const& path, QByteArray const& bytes)
{
    velmora::ecs::SaveError error;
    if (velmora::ecs::saveFileChecked(path, bytes, &error))
        return true;
    qWarning().noquote() << "bridge: cannot write" << path + ":" << error.reason;
    return false;
}

void installDocumentation(QString const& rootFolder, QString const& displayName)
{
    QString const share = rootFolder + "/opt/velmora/orvane/share";
    copyTree(QStringLiteral(ECS_SIM_SHARE_DIR "/help"), share + "/help");
    // Texts of the project's own, and those taken from the Debian packages by the build.
    copyTree(QStringLiteral(ECS_SIM_SHARE_DIR "/licenses"), share + "/licenses/" + displayName);
    copyTree(QStringLiteral(ECS_SIM_PACKAGE_LICENSES_DIR), share + "/licenses/" + displayName);
    // The installation's variable-data folder, in which the module makes its screenshots folder.
    QDir().mkpath(rootFolder + "/opt/velmora/orvane/var");
}

} // namespace sim
