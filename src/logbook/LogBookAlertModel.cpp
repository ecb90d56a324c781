/*
 * Turns the alarm records that the base table refreshes into the cells of the alarms table, and
 * drives their display on the main chart. data hands each row's record to cellText, which maps a
 * role to text; the icon code comes from the positions of the priority and state letters in two
 * tables. setObjectsVisibility gives the base's show worker the alerts layer and a copy of the
 * rows, and the worker draws or clears them. centerByAlarm and highlightAlert act only on rows
 * inside the current records.
 */
#include "LogBookAlertModel.h"
#include "core/ecsUtils.h"

#include <cstring>

namespace velmora::ecs::gui {

namespace {

constexpr int kAlertColumnCount = 12;
constexpr char kPriorities[] = "CWAE"; // caution, warning, alarm, emergency alarm
constexpr char kStates[] = "NOAUSV";   // normal, transferred, acknowledged, rectified, silenced, unacknowledged

// The digit of a letter in its table, or none.
QString digitOf(char letter, char const* table)
{
    // A zero letter means the record has none; without this check strchr would find the table's
    // terminating null and give the table's length as a digit.
    if (letter == 0)
        return {};
    char const* found = std::strchr(table, letter);
    // The digit is the letter's index in its table: 'A' in "CWAE" is at 2, so an alarm priority
    // gives "2".
    return found ? QString::number(found - table) : QString();
}

QString positionText(double degrees, QString (*text)(double))
{
    // A coordinate equal to the record's no-position marker shows as "N/D"; any other value goes
    // to the given formatter.
    return degrees == LogRecordAlarm::kNoPosition ? LogBookAlertModel::tr("N/D") : text(degrees);
}

} // namespace

// The base gets the refresh thread name and the store's alarm query; the scene access is kept for
// the layer lookup and for centring.
LogBookAlertModel::LogBookAlertModel(QObject* parent, LogbookSceneAccess scenes)
    : LogbookTable(QStringLiteral("LogBookAlertM refresh"), storeSelect(&ILogBook::getAlarms), parent),
      m_scenes(std::move(scenes))
{
}

int LogBookAlertModel::columnCount(QModelIndex const& parent) const
{
    // Child indexes of a table have no columns.
    return parent.isValid() ? 0 : kAlertColumnCount;
}

QVariant LogBookAlertModel::data(QModelIndex const& index, int role) const
{
    // Invalid indexes and indexes with a parent are rejected before the row indexes records().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return cellText(records()[std::size_t(index.row())], role);
}

QVariant LogBookAlertModel::cellText(LogRecordAlarm const& record, int role)
{
    switch (role) {
    case DateRole: return utcDateText(record.time);
    case UtcRole: return utcTimeText(record.time);
    case TimeZoneRole: return timeZoneText(record.timeZoneOffset);
    case LatRole: return positionText(record.latitude, &ecsUtils::latToStr);
    case LonRole: return positionText(record.longitude, &ecsUtils::lonToStr);
    case TypeRole: return iconCode(record.priority, record.state);
    // A zero category shows as empty text rather than a null character.
    case CategoryRole: return record.category ? QString(QLatin1Char(record.category)) : QString();
    case IdRole: return int(record.alertId);
    // The text is decoded as UTF-8 with its stored length, so it need not end in a null.
    case DescrRole: return QString::fromUtf8(record.text.data(), int(record.text.size()));
    case StateRole: return stateText(record.state);
    default: return {};
    }
}

QString LogBookAlertModel::iconCode(char priority, char state)
{
    // Priority 'A' and state 'V' give "2" and "5", so the code is "25"; a letter outside its table
    // leaves its half empty.
    return digitOf(priority, kPriorities) + digitOf(state, kStates);
}

// The store writes a record at every change of an alert: the state it went into says what changed.
QString LogBookAlertModel::stateText(char state)
{
    switch (state) {
    case 'V': return tr("Raised");
    case 'A': return tr("Acknowledged");
    case 'S': return tr("Silenced");
    case 'U': return tr("Rectified");
    case 'O': return tr("Responsibility transferred");
    case 'N': return tr("Ended");
    default: return {};
    }
}

QHash<int, QByteArray> LogBookAlertModel::roleNames() const
{
    return {{DateRole, "dateRole"}, {UtcRole, "utcRole"},   {TimeZoneRole, "timeZoneRole"},
            {LatRole, "latRole"},   {LonRole, "lonRole"},   {TypeRole, "typeRole"},
            {CategoryRole, "categoryRole"}, {IdRole, "idRole"}, {DescrRole, "descrRole"},
            {StateRole, "stateRole"}};
}

void LogBookAlertModel::setObjectsVisibility(bool visible)
{
    // An unchanged switch starts no worker.
    if (visible == m_objectsVisible)
        return;
    // Showing an empty table is refused and the switch stays off.
    if (visible && records().empty())
        return;
    m_objectsVisible = visible;
    // The layer is looked up here on the GUI thread and may be null; the worker then returns false
    // without drawing.
    auto* layer = logbookLayer<IAlertsLayer>(m_scenes, kLogbookAlertsLayer);
    // The rows are copied into the worker, so a later refresh cannot change what it draws; `shown`
    // false clears the layer.
    startShowWorker(QStringLiteral("LogBookAlertM show"), [layer, rows = records()](bool shown) {
        if (!layer)
            return false;
        layer->setAlarms(shown ? rows : std::vector<LogRecordAlarm>{});
        return true;
    });
}

void LogBookAlertModel::highlightAlert(quint64 const& index)
{
    // Only the low 32 bits of the picked index are the row: 0x0000000500000003 gives row 3, and a
    // value with the low half's top bit set turns negative and is ignored.
    auto const row = std::int32_t(std::uint32_t(index & 0xFFFFFFFFu));
    if (row >= 0 && std::size_t(row) < records().size())
        emit selectRow(row);
}

void LogBookAlertModel::centerByAlarm(int row)
{
    // Centring needs a row inside the records and the symbols shown on the chart.
    if (row < 0 || std::size_t(row) >= records().size() || !m_objectsVisible)
        return;
    LogRecordAlarm const& alarm = records()[std::size_t(row)];
    // An alarm recorded without a position has nowhere to centre.
    if (alarm.latitude == LogRecordAlarm::kNoPosition || alarm.longitude == LogRecordAlarm::kNoPosition)
        return;
    // With no main scene nothing is centred.
    if (ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_scenes))
        scene->setCenter(QGeoCoordinate(alarm.latitude, alarm.longitude));
}

} // namespace velmora::ecs::gui
