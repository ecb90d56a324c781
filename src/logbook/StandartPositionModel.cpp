/*
 * Serves the logbook's track records as a position table and draws the listed track on the chart.
 * The base LogbookTable loads records() through the store's getTrack, and the static cellText
 * formats one record per role, writing N/D for missing values. setObjectsVisibility hands a worker
 * the time range of the listed rows; the worker selects the track again from the store and sets it
 * on the logbook track layer. calculateTrackDistance copies the positions and sums geodesic
 * segment lengths on the thread pool, while highlightTrackPoint maps a point index back to a table
 * row.
 */
#include "StandartPositionModel.h"
#include "core/ecsUtils.h"
#include "settings/ChartSceneUpdater.h"
#include "settings/CommonData.h"

#include <velmora/sdk/ISdk.h>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using settings::CommonData;

constexpr int kPositionColumnCount = 17;
// Metres a second to knots: 5 m/s becomes 9.72, shown as 9.7.
constexpr double kKnotsPerMetreSecond = 1.944;
constexpr char kTimeMarksKey[] = "cbTimeMarks";

QVariantMap defaultPositionColumns()
{
    QVariantMap columns;
    // Time marks are not among the defaults, so they start off.
    for (char const* key : {"cbNavMode", "cbHDOP", "cbCOG", "cbSOG", "cbHDG", "cbBladeRotation", "cbBladeReversal",
                            "cbRotRole", "cbDpt", "cbRms", "cbStw"})
        columns.insert(QString::fromLatin1(key), true);
    return columns;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

template <typename T, typename Format>
QVariant orNd(std::optional<T> const& value, Format format)
{
    // The formatter runs only on a present value; an empty optional shows the translated N/D.
    return value ? QVariant(format(*value)) : QVariant(StandartPositionModel::tr("N/D"));
}

QString degrees(double value)
{
    return oneDecimal(value) + QStringLiteral("°");
}

// Courses and headings read within 0-360.
QString course(double value)
{
    return ecsUtils::bearingText(value, 1);
}

QString heading(double value)
{
    return course(value) + QStringLiteral("°");
}

QVariant knots(std::optional<double> const& metresPerSecond)
{
    // A missing speed is returned as the number −1, not as the N/D text that orNd gives.
    return metresPerSecond ? QVariant(oneDecimal(*metresPerSecond * kKnotsPerMetreSecond)) : QVariant(-1);
}

} // namespace

StandartPositionModel::StandartPositionModel(CommonData* commonData, QObject* parent, LogbookSceneAccess scenes)
    : LogbookTable(QStringLiteral("StandartPosM refresh"), storeSelect(&ILogBook::getTrack), parent),
      m_commonData(commonData), m_scenes(std::move(scenes)), m_visibilityColumns(defaultPositionColumns())
{
    if (m_commonData) {
        QVariantMap const stored = m_commonData->getCommonData(CommonData::LOGBOOK_STDPOS_COLUMNS_VISIBLE).toMap();
        if (!stored.isEmpty())
            m_visibilityColumns = stored;
    }
    QString const timeMarksKey = QString::fromLatin1(kTimeMarksKey);
    // Time marks are on only when the map holds the key with a true value.
    m_timeMarks = m_visibilityColumns.contains(timeMarksKey) && m_visibilityColumns.value(timeMarksKey).toBool();
}

StandartPositionModel::~StandartPositionModel()
{
    // Pool tasks capture this, so they are waited for before the base's workers stop and the
    // members go away.
    m_pool.waitForDone();
    stopWorkers();
}

int StandartPositionModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kPositionColumnCount;
}

QVariant StandartPositionModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return cellText(records()[std::size_t(index.row())], role);
}

QVariant StandartPositionModel::cellText(LogRecordTrack const& record, int role)
{
    // Integer degrees formatted with one decimal and a degree sign, so −35 gives −35.0°.
    auto const integerDegrees = [](std::int32_t value) { return degrees(double(value)); };
    switch (role) {
    case DateRole: return utcDateText(record.time);
    case IdRole: return QString::number(record.recordId);
    case TimeRole: return utcTimeText(record.time);
    case TimeZoneRole: return timeZoneText(record.timeZoneOffset);
    case LatRole: return orNd(record.latitude, &ecsUtils::latToStr);
    case LonRole: return orNd(record.longitude, &ecsUtils::lonToStr);
    case NavModeRole: return navModeText(record.gnssMode);
    case HdopRole: return orNd(record.hdop, oneDecimal);
    case CogRole: return orNd(record.cog, course);
    case SpeedRole: return knots(record.sog);
    case StwRole: return knots(record.stw);
    case HdgRole: return orNd(record.hdg, heading);
    // Shaft revolutions a minute: the column's title names the unit (r/min), a degree sign would not.
    case BladeRotationRole: return orNd(record.bladeRotation, [](std::int32_t value) { return oneDecimal(value); });
    case BladeReversalRole: return orNd(record.bladeReversal, integerDegrees);
    case RotRole: return orNd(record.rot, oneDecimal);
    case DptRole: return orNd(record.depth, oneDecimal);
    case RmsRole: return orNd(record.rms, oneDecimal);
    // The checksum column has no record field and always reads N/D.
    case CrcRole: return tr("N/D");
    default: return {};
    }
}

QString StandartPositionModel::navModeText(std::optional<std::int32_t> mode)
{
    // kNoGnssMode and an empty optional both read N/D, while an unknown mode letter gives an empty
    // string.
    if (!mode || *mode == kNoGnssMode)
        return tr("N/D");
    // The mode is compared with character codes, so the stored integer holds the mode letter
    // itself.
    switch (*mode) {
    case 'A': return tr("Autonomous");
    case 'D': return tr("Differential");
    case 'E': return tr("Dead Reckoning");
    case 'F': return tr("Float RTK");
    case 'M': return tr("Manual");
    case 'N': return tr("Invalid");
    case 'P': return tr("Precision");
    case 'R': return tr("RTK");
    case 'S': return tr("Simulator");
    case 'V': return tr("Not valid");
    case 'e': return tr("Estimated");
    default: return QString();
    }
}

QHash<int, QByteArray> StandartPositionModel::roleNames() const
{
    return {{DateRole, "dateRole"},         {IdRole, "idRole"},
            {TimeRole, "timeRole"},         {TimeZoneRole, "timeZoneRole"},
            {LatRole, "latRole"},           {LonRole, "lonRole"},
            {NavModeRole, "navModeRole"},   {HdopRole, "hdopRole"},
            {CogRole, "cogRole"},           {SpeedRole, "speedRole"},
            {StwRole, "stwRole"},           {HdgRole, "hdgRole"},
            {BladeRotationRole, "bladeRotationRole"}, {BladeReversalRole, "bladeReversalRole"},
            {RotRole, "rotRole"},           {DptRole, "dptRole"},
            {RmsRole, "rmsRole"},           {CrcRole, "crcRole"}};
}

void StandartPositionModel::setObjectsVisibility(bool visible)
{
    if (visible == m_objectsVisible)
        return;
    // Turning on with an empty table is refused and the switch stays off; turning off is always
    // allowed.
    if (visible && records().empty())
        return;
    m_objectsVisible = visible;
    if (visible)
        centreOnListedTrack();
    auto* layer = logbookLayer<ILogbookTrackLayer>(m_scenes, kLogbookTrackLayer, "track layer is nullptr");
    // The drawn track is selected anew over the listed range at the finest interval.
    std::uint64_t const from = records().empty() ? 0 : std::uint64_t(records().back().time);
    std::uint64_t const to = records().empty() ? 0 : std::uint64_t(records().front().time);
    bool const listed = !records().empty();
    startShowWorker(QStringLiteral("StandartPosM show"), [this, layer, from, to, listed](bool shown) {
        if (!App::GetInstance()->getSDKManager()) {
            ECS_LOG_ERROR(ERROR) << "SDK is nullptr";
            return false;
        }
        std::vector<LogRecordTrack> points;
        // When hiding, no select runs, and the empty points vector clears the layer.
        if (shown && listed) {
            std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
            if (!store) {
                ECS_LOG_ERROR(ERROR) << "External logbook is nullptr";
                return false;
            }
            std::uint64_t count = 0;
            // A failed select ends the worker with false and leaves the layer as it was.
            if (!store->getTrack(from, to, 1, 1, points, count))
                return false;
            // A long select may end after the table was refreshed or hidden: its track is dropped.
            if (drawSuperseded())
                return true;
        }
        if (!layer)
            return false;
        // A track the layer refuses leaves the switch off; the worker then clears the layer.
        bool const drawn = layer->setTrack(points, m_timeMarks);
        // Only a refused track while showing resets the switch; hiding does not depend on
        // setTrack's result.
        if (shown && !drawn)
            m_objectsVisible = false;
        return true;
    });
}

// The track shown is brought into view: the chart is centred on the middle of the listed
// positions.
void StandartPositionModel::centreOnListedTrack()
{
    // The bounds start inverted so the first position sets them all; latitudes 10 and 20 with
    // longitudes 30 and 40 centre the chart on 15, 35.
    double south = 90, north = -90, west = 180, east = -180;
    bool any = false;
    for (LogRecordTrack const& record : records()) {
        // Rows without a position are skipped; a table with none leaves the chart where it is.
        if (!record.hasPosition())
            continue;
        any = true;
        south = std::min(south, *record.latitude);
        north = std::max(north, *record.latitude);
        west = std::min(west, *record.longitude);
        east = std::max(east, *record.longitude);
    }
    if (!any)
        return;
    if (ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_scenes))
        scene->setCenter(QGeoCoordinate((south + north) / 2, (west + east) / 2));
}

void StandartPositionModel::setVisibilityColumn(QString columnName, bool visible)
{
    // The time-marks key also updates m_timeMarks, which the show worker passes to the layer with
    // each track.
    if (columnName == QLatin1String(kTimeMarksKey)) {
        m_timeMarks = visible;
        if (m_objectsVisible)
            setObjectsVisibility(visible);
    }
    m_visibilityColumns.insert(columnName, visible);
    emit visibilityColumnsChanged();
    if (m_commonData)
        m_commonData->setCommonData(CommonData::LOGBOOK_STDPOS_COLUMNS_VISIBLE, m_visibilityColumns);
}

bool StandartPositionModel::calculateTrackDistance()
{
    // Positions are copied here on the calling thread, so the pool task reads only its own copy.
    std::vector<std::optional<QGeoCoordinate>> positions;
    positions.reserve(records().size());
    // Rows without a position keep an empty entry, so no segment spans them: for rows A, empty, C,
    // neither A to empty nor empty to C adds to the sum.
    for (LogRecordTrack const& record : records()) {
        if (record.hasPosition())
            positions.emplace_back(QGeoCoordinate(*record.latitude, *record.longitude));
        else
            positions.emplace_back();
    }
    m_pool.start([this, positions = std::move(positions)] {
        std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
        if (!sdk) {
            ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
            return;
        }
        emit busyChanged(true);
        double sum = 0.0;
        for (std::size_t i = 1; i < positions.size(); ++i) {
            if (!positions[i - 1] || !positions[i])
                continue;
            double distance = 0.0;
            double azimuthFrom = 0.0;
            double azimuthTo = 0.0;
            // A segment the SDK fails to solve adds nothing to the sum.
            if (sdk->inverseGeodesic(*positions[i - 1], *positions[i], distance, azimuthFrom, azimuthTo))
                sum += distance;
        }
        emit busyChanged(false);
        emit trackDistanceCalculated(sum);
    });
    // Returns true once the task is queued; the distance arrives later through
    // trackDistanceCalculated, and not at all without the SDK.
    return true;
}

void StandartPositionModel::highlightTrackPoint(unsigned long const& index)
{
    // The index counts positioned rows only: with row 0 unpositioned and rows 1 and 2 positioned,
    // index 1 selects row 2; an index past the last positioned row selects nothing.
    unsigned long positioned = 0;
    for (std::size_t row = 0; row < records().size(); ++row) {
        if (!records()[row].hasPosition())
            continue;
        if (positioned == index) {
            emit selectRow(int(row));
            return;
        }
        ++positioned;
    }
}

} // namespace velmora::ecs::gui
