/*
 * Builds a position fix from lines of position. The table holds one LopPoint per landmark taken
 * from the chart, each tied by the officer to a radar or pelorus from a device list whose index 0
 * is an empty entry. Object picking puts chart window 0 into a selecting state; setObjectInfo
 * collects the named objects under the cursor and chooseObjectUnderCursor adds one as a line.
 * calculate passes the lines to the SDK's observation calculator, reads own ship's logged position
 * and sensor values for the fix time, and draws the fix on the observation layer. apply carries
 * the fix forward to a manual position, saveToLogbook writes the record, and reset clears the
 * model. A timer removes old fixes from the layer and keeps m_layerIndex on this model's own fix.
 */
#include "ObservationModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"
#include "core/ChartWindow.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <velmora/logbook/ILogbook.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/ISensorManager.h>

#include <QDateTime>
#include <QTimeZone>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The chart window state entered while objects are being picked.
constexpr int kLopState = 12;
// One column per role of roleNames.
constexpr int kObservationColumnCount = 7;
constexpr int kObjectNameAttribute = 116;
constexpr int kCellIssueDate = 9;
constexpr int kCellUpdateNumber = 7;
// The hdop that OwnShip reports when it has none; takeOwnShipValues turns it into no value.
constexpr double kNoHdop = 99999.0;
// How far back, in milliseconds, readShipAtFixTime looks for a track record before the fix.
constexpr std::int64_t kTrackWindowMs = 5000;
// Returned by fixKind for lines of pelorus only, radar only, or a mix of both.
constexpr int kPelorusKind = 3;
constexpr int kRadarKind = 5;
constexpr int kMixedKind = 50;

// "name:…;issue_date:…;last_update_number:…;last_update_date:0": the issue date is attribute 9
// and the update number attribute 7 (0 when the cell gives none).
QString chartCellText(IChartCell const& cell)
{
    QString name;
    cell.getName(name);
    QVariant issue;
    QVariant update;
    // Each attribute the cell cannot give is written as 0.
    qint64 const issueDate = cell.getAttributeValue(kCellIssueDate, issue) ? issue.toLongLong() : 0;
    uint const updateNumber = cell.getAttributeValue(kCellUpdateNumber, update) ? update.toUInt() : 0;
    return QStringLiteral("name:%1;issue_date:%2;last_update_number:%3;last_update_date:0")
        .arg(name)
        .arg(issueDate)
        .arg(updateNumber);
}

} // namespace

ObservationModel::ObservationModel(QObject* parent, Services services)
    : QAbstractTableModel(parent), m_services(std::move(services))
{
    // Any service left empty falls back to the App singleton's getter, which is called anew on
    // each use instead of being read once here.
    if (!m_services.gui)
        m_services.gui = [] { return App::GetInstance()->GetGui(); };
    if (!m_services.ownShip)
        m_services.ownShip = [] { return App::GetInstance()->GetOwnShip(); };
    if (!m_services.settings)
        m_services.settings = [] { return App::GetInstance()->GetSettings(); };
}

int ObservationModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ObservationModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kObservationColumnCount;
}

QVariant ObservationModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    LopPoint const& line = m_lines[std::size_t(index.row())];
    switch (role) {
    case NameRole: return line.name;
    case LatRole: return ecsUtils::latToStr(line.latitude);
    case LonRole: return ecsUtils::lonToStr(line.longitude);
    case SensorRole:
        // A line with no device, or whose id is no longer in the list, reads as index 0, the empty
        // entry; the search starts at 1 for that reason.
        if (line.deviceId.isEmpty())
            return 0;
        for (std::size_t i = 1; i < m_devices.size(); ++i) {
            if (m_devices[i].id == line.deviceId)
                return int(i);
        }
        return 0;
    case BearingRole: return line.bearing;
    case DistRole: return line.distance;
    case TimeRole: return qint64(line.time);
    default: return {};
    }
}

QHash<int, QByteArray> ObservationModel::roleNames() const
{
    return {{NameRole, "NameRole"},       {LatRole, "LatRole"},   {LonRole, "LonRole"},
            {SensorRole, "SensorRole"},   {BearingRole, "BearingRole"}, {DistRole, "DistRole"},
            {TimeRole, "TimeRole"}};
}

bool ObservationModel::setData(QModelIndex const& index, QVariant const& value, int role)
{
    int const row = index.row();
    // Roles outside NameRole to TimeRole are refused and nothing is sent to the chart.
    if (!index.isValid() || row < 0 || row >= rowCount() || role < NameRole || role > TimeRole)
        return false;
    LopPoint& line = m_lines[std::size_t(row)];
    switch (role) {
    case NameRole: line.name = value.toString(); break;
    case LatRole: line.latitude = ecsUtils::strToLat(value.toString()); break;
    case LonRole: line.longitude = ecsUtils::strToLon(value.toString()); break;
    case BearingRole: line.bearing = value.toFloat(); break;
    case DistRole: line.distance = value.toFloat(); break;
    case TimeRole:
        line.time = value.toLongLong();
        // Only a time edit emits dataChanged, and only for column 0.
        emit dataChanged(this->index(row, 0), this->index(row, 0), {TimeRole});
        break;
    case SensorRole: {
        bool ok = false;
        int const device = value.toInt(&ok);
        if (!ok || device < 0 || device >= int(m_devices.size()))
            break;
        LopSensorData const& chosen = m_devices[std::size_t(device)];
        beginResetModel();
        line.deviceName = chosen.name;
        line.deviceId = chosen.id;
        line.deviceX = chosen.x;
        line.deviceY = chosen.y;
        // The kind is -1 without a device, 0 for a radar and 1 for any other device.
        line.kind = chosen.id.isEmpty() ? -1 : (chosen.isRadar ? 0 : 1);
        endResetModel();
        // A zero x or y offset is taken as an unconfigured sensor and the officer is warned, but
        // the choice is kept.
        if (chosen.x == 0.0 || chosen.y == 0.0)
            emit showInfo(tr("Check that the sensor is configured correctly") + chosen.name);
        break;
    }
    }
    // Every accepted edit sends all lines to the layer again.
    sendLinesToChart();
    return true;
}

void ObservationModel::initialize(RadarSensorSettingsModel* radars, SensorsListModel* sensors)
{
    m_radars = radars;
    m_sensors = sensors;
    // UniqueConnection and the timer check let initialize be called more than once without
    // doubling connections or timers.
    if (radars)
        connect(radars, &RadarSensorSettingsModel::currentRadarIndexChanged, this,
                &ObservationModel::rereadAvaliableDevices, Qt::UniqueConnection);
    if (sensors)
        connect(sensors, &SensorsListModel::sensorsListChanged, this, &ObservationModel::rereadAvaliableDevices,
                Qt::UniqueConnection);
    rereadAvaliableDevices();
    if (!m_expiryTimer) {
        m_expiryTimer = new QTimer(this);
        m_expiryTimer->setInterval(kExpiryIntervalMs);
        connect(m_expiryTimer, &QTimer::timeout, this, &ObservationModel::removeExpiredFixes);
        m_expiryTimer->start();
    }
}

void ObservationModel::rereadAvaliableDevices()
{
    // Index 0 is an empty entry meaning "no device"; the current radar follows with its index as
    // id, then each active pelorus that has an id.
    m_devices.clear();
    m_devices.push_back(LopSensorData{});
    if (m_radars && m_radars->currentRadarIndex() != -1) {
        int const radar = m_radars->currentRadarIndex();
        using Key = RadarSensorSettingsModel;
        m_devices.push_back({m_radars->getSetting(radar, Key::RadarAntennaPos_X).toDouble(),
                             m_radars->getSetting(radar, Key::RadarAntennaPos_Y).toDouble(), true,
                             m_radars->getSetting(radar, Key::DisplayedName).toString(), QString::number(radar)});
    }
    if (m_sensors) {
        for (auto const& sensor : m_sensors->getSpecificSensors(sensors::Pelorus)) {
            if (!sensor.active || sensor.id.empty())
                continue;
            m_devices.push_back({double(sensor.positionX), double(sensor.positionY), false,
                                 QString::fromStdString(sensor.name), QString::fromStdString(sensor.id)});
        }
    }
    emit devicesListChanged();
    // Device indices may have shifted, so every line loses its device and calculate returns
    // kNoDevice until each is chosen again.
    for (LopPoint& line : m_lines) {
        line.deviceId.clear();
        line.kind = -1;
    }
}

QStringList ObservationModel::getAvalDevices() const
{
    QStringList names;
    for (LopSensorData const& device : m_devices)
        names << device.name;
    return names;
}

void ObservationModel::setCalculationType(int type)
{
    // This setter and the next two notify only on a change.
    if (m_calculationType == type)
        return;
    m_calculationType = type;
    emit calculationTypeChanged(type);
}

void ObservationModel::setIsCalculated(bool calculated)
{
    if (m_isCalculated == calculated)
        return;
    m_isCalculated = calculated;
    emit isCalculatedChanged(calculated);
}

void ObservationModel::setIsObjectSelectingMode(bool selecting)
{
    if (m_isObjectSelectingMode == selecting)
        return;
    m_isObjectSelectingMode = selecting;
    emit isObjectSelectingModeChanged(selecting);
    // The flag is set and announced even when no window can be switched.
    GuiShell* gui = m_services.gui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    ChartWindow* window = gui->getWindow(0);
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window is nullptr";
        return;
    }
    if (selecting)
        window->activateState(kLopState);
    else
        window->deactivateState();
}

void ObservationModel::setObjectInfo(QGeoCoordinate coords, std::vector<std::shared_ptr<IChartObject>> objects)
{
    // Ends picking. Entry 0 is always the cursor position with no cell; an object is kept only if
    // it has coordinates, the name attribute and a cell, and its first coordinate is used.
    setIsObjectSelectingMode(false);
    m_objectsUnderCursor.clear();
    m_objectsUnderCursor.push_back({tr("Cursor"), coords, nullptr});
    for (auto const& object : objects) {
        std::vector<QGeoCoordinate> points;
        if (!object || !object->getCoordinates(points) || points.empty())
            continue;
        QVariant name;
        if (!object->getAttributeValue(kObjectNameAttribute, name))
            continue;
        std::shared_ptr<IChartCell> cell;
        if (!object->getCell(cell))
            continue;
        m_objectsUnderCursor.push_back({name.toString(), points.front(), std::move(cell)});
    }
    emit objectsUnderCursorChanged();
}

QStringList ObservationModel::getObjectsUnderCursor() const
{
    QStringList texts;
    for (MapObject const& object : m_objectsUnderCursor) {
        // Each entry reads "name;lat;lon", in the same order as the indices
        // chooseObjectUnderCursor takes.
        texts << object.name + QLatin1Char(';') + ecsUtils::latToStr(object.position.latitude()) + QLatin1Char(';')
                     + ecsUtils::lonToStr(object.position.longitude());
    }
    return texts;
}

void ObservationModel::chooseObjectUnderCursor(int index)
{
    if (index < 0 || index >= int(m_objectsUnderCursor.size()))
        return;
    MapObject const& object = m_objectsUnderCursor[std::size_t(index)];
    LopPoint line;
    line.latitude = object.position.latitude();
    line.longitude = object.position.longitude();
    line.name = object.name;
    // The cursor entry has no cell, so its line keeps an empty chart cell text.
    if (object.cell)
        line.chartCell = chartCellText(*object.cell);
    beginResetModel();
    m_lines.push_back(line);
    endResetModel();
    sendLinesToChart();
}

void ObservationModel::removeLop(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
    sendLinesToChart();
}

void ObservationModel::centerMapOnLop(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    ISDKScene* scene = mainChartScene(m_services.gui());
    if (!scene)
        return;
    LopPoint const& line = m_lines[std::size_t(row)];
    if (!scene->setCenter(QGeoCoordinate(line.latitude, line.longitude)))
        ECS_LOG_ERROR(ERROR) << "setGeoCentr error";
}

IObservationLayer* ObservationModel::observationLayer(bool announceMissingScene)
{
    GuiShell* gui = m_services.gui();
    ISDKScene* scene = mainChartScene(gui);
    if (!scene) {
        // Tells the officer only when the shell exists but has no chart scene.
        if (gui && announceMissingScene)
            emit showInfo(tr("Could not center to target"));
        return nullptr;
    }
    // Null when the layer is missing or not an observation layer.
    return dynamic_cast<IObservationLayer*>(scene->getLayer(kObservationLayer));
}

void ObservationModel::sendLinesToChart()
{
    if (IObservationLayer* layer = observationLayer())
        layer->setLops(m_pageShown ? m_lines : std::vector<LopPoint>());
}

void ObservationModel::discardFix()
{
    // An index of -1 means no fix of this model is on the layer.
    IObservationLayer* layer = m_layerIndex >= 0 ? observationLayer() : nullptr;
    if (layer)
        layer->removeObservationPoint(m_layerIndex);
    m_layerIndex = -1;
}

void ObservationModel::setPageShown(bool shown)
{
    if (m_pageShown == shown)
        return;
    m_pageShown = shown;
    sendLinesToChart();
    // Hiding the page removes a fix that was not applied; showing it again redraws a calculated
    // fix that was removed.
    if (!shown && !m_fixAccepted)
        discardFix();
    else if (shown && m_isCalculated && m_layerIndex < 0 && fix().isValid())
        drawFix();
}

int ObservationModel::calculate()
{
    // Checked line by line, so the first incomplete line decides between kNoDevice and kNoTime.
    for (LopPoint const& line : m_lines) {
        if (line.deviceId.isEmpty())
            return kNoDevice;
        if (line.time == 0)
            return kNoTime;
    }
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    std::shared_ptr<IObservationCalculator> const calculator = sdk ? sdk->getObservationCalculator() : nullptr;
    if (!calculator)
        return kNoCalculator;
    QGeoCoordinate fix;
    std::int64_t fixTime = 0;
    int const result = calculator->calculate(m_calculationType, m_lines, fix, fixTime);
    // A nonzero calculator result is returned unchanged and the previous fix values stay.
    if (result != 0)
        return result;
    m_fixLat = fix.latitude();
    m_fixLon = fix.longitude();
    m_fixTime = fixTime;
    // The logged ship position and own ship values are read before drawFix, which uses shipAtFix.
    readShipAtFixTime();
    takeOwnShipValues();
    drawFix();
    setIsCalculated(true);
    return 0;
}

// Own ship's logged position in the 5 s before the fix; unknown (NaN) without a track record,
// so that no misclosure is computed against a position of another time.
void ObservationModel::readShipAtFixTime()
{
    m_shipLat = kNaN;
    m_shipLon = kNaN;
    std::shared_ptr<ILogBook> const logbook = App::GetInstance()->getLogBook();
    if (!logbook || !logbook->isOpen())
        return;
    std::vector<LogRecordTrack> records;
    std::uint64_t count = 0;
    // The fix time is in seconds and the store uses milliseconds; e.g. fix time 1000 gives to
    // 1000000 and from 995000. A negative time clamps to 0, and the guard below keeps from from
    // wrapping under zero.
    std::uint64_t const to = std::uint64_t(std::max<std::int64_t>(0, m_fixTime * 1000));
    std::uint64_t const from = to > std::uint64_t(kTrackWindowMs) ? to - kTrackWindowMs : 0;
    if (!logbook->getTrack(from, to, 0, 1, records, count) || count == 0 || records.empty())
        return;
    // The first record returned is taken; a record without both coordinates leaves the position
    // unknown.
    LogRecordTrack const& first = records.front();
    if (first.latitude && first.longitude) {
        m_shipLat = *first.latitude;
        m_shipLon = *first.longitude;
    }
}

void ObservationModel::takeOwnShipValues()
{
    vessel::OwnShip const* ship = m_services.ownShip();
    if (!ship)
        return;
    std::int32_t const mode = ship->gnssModeIndicator();
    // INT_MAX from OwnShip means no mode.
    m_gnssMode = mode == INT_MAX ? kNoGnssMode : mode;
    m_gnssModeSet = true;
    auto const unlessNaN = [](double value) { return std::isnan(value) ? std::nullopt : std::optional(value); };
    m_hdop = qFuzzyCompare(ship->hdop(), kNoHdop) ? std::nullopt : std::optional(ship->hdop());
    m_cog = unlessNaN(ship->cog());
    m_hdg = unlessNaN(ship->hdg());
    m_sog = unlessNaN(ship->sog());
    m_stw = unlessNaN(ship->stw());
}

std::int32_t ObservationModel::fixKind() const
{
    // Lines of kind 0 count as radar and lines of any other kind count as pelorus.
    bool const radar = std::any_of(m_lines.begin(), m_lines.end(), [](auto const& l) { return l.kind == 0; });
    bool const pelorus = std::any_of(m_lines.begin(), m_lines.end(), [](auto const& l) { return l.kind != 0; });
    return radar && pelorus ? kMixedKind : (radar ? kRadarKind : kPelorusKind);
}

std::string ObservationModel::positionSourceLabel() const
{
    std::shared_ptr<sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return {};
    std::string const name =
        manager->getSensorNameById(manager->getActiveSensorId(sensors::Position, sensors::LatLon));
    // DR, EP and MAN sources are labelled "DR" and every other source "GNSS"; without a sensor
    // manager the label is empty.
    return name == "DR" || name == "EP" || name == "MAN" ? "DR" : "GNSS";
}

// A new fix replaces the one this model drew before.
void ObservationModel::drawFix()
{
    IObservationLayer* layer = observationLayer();
    if (!layer)
        return;
    ObservationPoint point;
    point.label = positionSourceLabel();
    point.ownShip = shipAtFix();
    point.fix = fix();
    point.time = m_fixTime;
    point.kind = fixKind();
    layer->removeObservationPoint(m_layerIndex);
    layer->addObservationPoint(point);
    // The new point is appended, so its index is the count less one.
    m_layerIndex = layer->observationPointCount() - 1;
}

QString ObservationModel::getCalculatedCoords() const
{
    return ecsUtils::latToStr(m_fixLat) + QLatin1Char(';') + ecsUtils::lonToStr(m_fixLon);
}

// From own ship's logged position at the fix time to the fix: the position the misclosure of
// the record is taken from.
QVector<double> ObservationModel::getCorrection() const
{
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    // Empty without a fix, an SDK or a logged ship position; otherwise azimuth first, then
    // distance.
    if (std::isnan(m_fixLat) || std::isnan(m_fixLon) || !sdk || !shipAtFix().isValid())
        return {};
    double distance = 0.0;
    double azimuth = 0.0;
    double azimuthTo = 0.0;
    sdk->inverseGeodesic(shipAtFix(), fix(), distance, azimuth, azimuthTo);
    return {azimuth, distance};
}

// Refuses without course and speed: the fix carried by an unknown run would make an unknown
// dead-reckoning origin.
bool ObservationModel::apply()
{
    App* app = App::GetInstance();
    vessel::OwnShip const* ship = m_services.ownShip();
    std::shared_ptr<ISdkManager> const sdk = app->getSDKManager();
    std::shared_ptr<sensors::ISensorManager> const manager = app->getSensorManager();
    if (!ship || !sdk || !manager || !fix().isValid())
        return false;
    double const sog = ship->sog();
    double const cog = ship->cog();
    if (!std::isfinite(sog) || !std::isfinite(cog)) {
        emit showInfo(tr("No vessel speed or/and course"));
        return false;
    }
    // Elapsed hours since the fix times speed over ground gives the run, e.g. a fix 30 minutes old
    // at 12 gives 6 along the course.
    double const hours = double(QDateTime::currentSecsSinceEpoch() - m_fixTime) / 3600.0;
    QGeoCoordinate origin;
    if (!sdk->directGeodesic(fix(), cog, hours * sog, origin))
        return false;
    manager->setManualPosition({origin.latitude(), origin.longitude(), true});
    // Marks the fix as applied, so hiding the page no longer removes it from the layer.
    m_fixAccepted = true;
    return true;
}

LogRecordManualObservation ObservationModel::makeRecord(bool isApplied) const
{
    LogRecordManualObservation record;
    // The lines' times are seconds; the record's are milliseconds, and the record takes the last
    // line's time.
    record.time = m_lines.empty() ? 0 : m_lines.back().time * 1000;
    QDateTime const now = QDateTime::currentDateTime();
    // Standard offset in minutes, without daylight saving.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;
    record.recordId = 0;
    record.latitude = m_shipLat; // NaN when no track record tells it
    record.longitude = m_shipLon;
    record.gnssMode = m_gnssModeSet ? std::optional(m_gnssMode) : std::nullopt;
    record.hdop = m_hdop;
    record.cog = m_cog;
    record.sog = m_sog;
    record.hdg = m_hdg;
    record.stw = m_stw;
    for (LopPoint const& line : m_lines) {
        PositionLine lop;
        lop.sensorName = line.deviceName.toStdString();
        lop.time = line.time * 1000;
        // Calculation type 0 records bearings, 1 distances and 2 both.
        switch (m_calculationType) {
        case 0: lop.lopType = 'B'; lop.bearing = double(line.bearing); break;
        case 1: lop.lopType = 'D'; lop.distance = double(line.distance); break;
        case 2:
            lop.lopType = 'A';
            lop.bearing = double(line.bearing);
            lop.distance = double(line.distance);
            break;
        default: lop.lopType = kNoGnssMode; break;
        }
        lop.enc = line.chartCell.toStdString();
        lop.mark = line.name.toStdString();
        lop.markLatitude = line.latitude;
        lop.markLongitude = line.longitude;
        record.lops.push_back(lop);
    }
    record.observedLatitude = m_fixLat;
    record.observedLongitude = m_fixLon;
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    double distance = 0.0;
    double azimuth = 0.0;
    double azimuthTo = 0.0;
    if (sdk && shipAtFix().isValid() && fix().isValid()
        && sdk->inverseGeodesic(shipAtFix(), fix(), distance, azimuth, azimuthTo)) {
        record.discrepancyDistance = distance;
        // The engine gives a western azimuth as negative; the log and its export read 0 to 360.
        record.discrepancyBearing = ecsUtils::normalizeAngle(azimuth);
    }
    record.applied = isApplied;
    return record;
}

bool ObservationModel::saveToLogbook(bool isApplied)
{
    App* app = App::GetInstance();
    std::shared_ptr<ILogBook> const logbook = app->getLogBook();
    if (!logbook) {
        ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        return false;
    }
    if (!app->getSDKManager()) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return false;
    }
    // Both the store and the SDK must exist before the record is written.
    bool const written = logbook->insertManualObservation(makeRecord(isApplied));
    if (!written)
        ECS_LOG_ERROR(ERROR) << "failed to write LogRecordManualObservation";
    return written;
}

bool ObservationModel::reset()
{
    // The drawn fix is not removed from the layer here; once m_layerIndex is forgotten it stays
    // until it expires.
    beginResetModel();
    m_fixTime = 0;
    m_lines.clear();
    m_shipLat = 0.0;
    m_shipLon = 0.0;
    m_gnssMode = kNoGnssMode;
    m_gnssModeSet = true;
    m_hdop.reset();
    m_cog.reset();
    m_sog.reset();
    m_hdg.reset();
    m_stw.reset();
    m_fixLat = kNaN;
    m_fixLon = kNaN;
    m_objectsUnderCursor.clear();
    m_layerIndex = -1;
    m_fixAccepted = false;
    emit objectsUnderCursorChanged();
    setIsCalculated(false);
    endResetModel();
    sendLinesToChart();
    // The calculation type is cleared after the reset ends.
    setCalculationType(-1);
    return true;
}

// Removed from the highest index down: the layer renumbers the later fixes on each removal.
void ObservationModel::removeExpiredFixes()
{
    settings::Settings* settings = m_services.settings();
    settings::ChartSettings* chart = settings ? settings->chartSettings() : nullptr;
    if (!chart)
        return;
    IObservationLayer* layer = observationLayer(true);
    if (!layer)
        return;
    std::int64_t const count = layer->observationPointCount();
    if (count <= 0)
        return;
    // The past-track length is compared in seconds, e.g. with 3600, a point whose time is 4000 s
    // before now expires.
    qint64 const keep = chart->getSetting(settings::ChartSettings::OWNSHIP_PAST_TRACK_LENGTH).toLongLong();
    qint64 const now = QDateTime::currentSecsSinceEpoch();
    std::vector<std::int64_t> expired;
    for (std::int64_t i = 0; i < count; ++i) {
        ObservationPoint point;
        if (layer->getObservationPoint(i, point) && keep < now - point.time)
            expired.push_back(i);
    }
    // E.g. with m_layerIndex 5 and expired indices 1 and 3, removing 3 moves it to 4 and removing
    // 1 moves it to 3; removing the model's own index sets it to -1.
    for (auto i = expired.rbegin(); i != expired.rend(); ++i) {
        layer->removeObservationPoint(*i);
        if (*i == m_layerIndex)
            m_layerIndex = -1;
        else if (*i < m_layerIndex)
            --m_layerIndex;
    }
}

} // namespace velmora::ecs::gui
