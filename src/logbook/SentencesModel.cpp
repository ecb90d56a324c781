/*
 * Serves the logbook's raw sensor sentences as a table model for the views. The base LogbookTable
 * fills records() through the store's getRawSensorData. data() turns one record and one role into
 * display text through the static cellText, and roleNames gives each role the name the views bind
 * to. The column choice is a map from checkbox keys to booleans: it is seeded with defaults,
 * replaced by the stored map from the common data when one exists, and written back in full on
 * every change.
 */
#include "SentencesModel.h"
#include "settings/CommonData.h"

namespace velmora::ecs::gui {

namespace {

using settings::CommonData;

// The sentence itself is shown from the start: a sentence log without its sentences says nothing.
QVariantMap defaultSentenceColumns()
{
    return {{QStringLiteral("cbUtc"), true},           {QStringLiteral("cbTimeZone"), false},
            {QStringLiteral("cbSensorId"), false},     {QStringLiteral("cbSensorName"), true},
            {QStringLiteral("cbSensorPriority"), false}, {QStringLiteral("cbSensorActive"), false},
            {QStringLiteral("cbDatatype"), true},      {QStringLiteral("cbContent"), true}};
}

} // namespace

SentencesModel::SentencesModel(settings::CommonData* commonData, QObject* parent)
    : LogbookTable(QStringLiteral("SentencesM refresh"), storeSelect(&ILogBook::getRawSensorData), parent),
      m_commonData(commonData), m_visibilityColumns(defaultSentenceColumns())
{
    if (m_commonData) {
        QVariantMap const stored = m_commonData->getCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE).toMap();
        // A stored map replaces the defaults whole rather than being merged, so a key it lacks
        // stays absent from the choice.
        if (!stored.isEmpty())
            m_visibilityColumns = stored;
    }
}

int SentencesModel::columnCount(QModelIndex const& parent) const
{
    // Ten columns, one per role from DateRole to ContentRole (ContentRole − DateRole + 1); child
    // indexes get none because the table is flat.
    return parent.isValid() ? 0 : ContentRole - DateRole + 1;
}

QVariant SentencesModel::data(QModelIndex const& index, int role) const
{
    // checkIndex turns away invalid indexes, child indexes and rows outside rowCount, so the row
    // cast below stays inside records().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The column is ignored: the role alone picks the field, so every column of a row answers the
    // same roles.
    return cellText(records()[std::size_t(index.row())], role);
}

QVariant SentencesModel::cellText(LogRecordRawSensorData const& record, int role)
{
    // Sensor names and sentences come from outside equipment: the views show them as plain text.
    switch (role) {
    case DateRole: return utcDateText(record.time);
    case IdRole: return QString::number(record.recordId);
    case TimeRole: return utcTimeText(record.time);
    case TimeZoneRole: return timeZoneText(record.timeZoneOffset);
    case SensorIdRole: return QString::fromStdString(record.sensorId);
    case SensorNameRole: return QString::fromStdString(record.sensorName);
    case SensorPriorityRole: return QString::number(record.priority);
    case SensorActiveRole: return record.active ? tr("Primary") : tr("Secondary");
    case DatatypeRole: return dataTypeName(record.dataType);
    case ContentRole: return QString::fromStdString(record.content);
    default: return {};
    }
}

QString SentencesModel::dataTypeName(std::int32_t dataType)
{
    // QT_TR_NOOP only marks these texts for translation; tr translates the chosen one at call
    // time, so the stored type number is itself the index. Entry 11 is itself N/D.
    static char const* const kNames[] = {
        QT_TR_NOOP("GNSS Lat/Lon"),       QT_TR_NOOP("GNSS Datetime"),
        QT_TR_NOOP("GNSS Datum"),         QT_TR_NOOP("GNSS COG/SOG"),
        QT_TR_NOOP("GNSS HDOP"),          QT_TR_NOOP("GNSS Deviation"),
        QT_TR_NOOP("GNSS Magnetic variation"), QT_TR_NOOP("Compass Heading"),
        QT_TR_NOOP("AIS ownship data"),   QT_TR_NOOP("AIS target data"),
        QT_TR_NOOP("Echo Depth"),         QT_TR_NOOP("N/D"),
        QT_TR_NOOP("Echo water temperature"), QT_TR_NOOP("ARPA RSD"),
        QT_TR_NOOP("ARPA TTM"),           QT_TR_NOOP("ARPA TTD"),
        QT_TR_NOOP("ARPA TLB"),           QT_TR_NOOP("ARPA TLL"),
        QT_TR_NOOP("BAM HBT"),            QT_TR_NOOP("BAM ACN"),
        QT_TR_NOOP("STW"),                QT_TR_NOOP("ROT"),
        QT_TR_NOOP("RRT"),                QT_TR_NOOP("Distress info"),
        QT_TR_NOOP("Distress additional info"), QT_TR_NOOP("USW radio target info"),
        QT_TR_NOOP("BNWAS Event"),        QT_TR_NOOP("AIS text message"),
        QT_TR_NOOP("AIS text message Ack."), QT_TR_NOOP("NAVTEX message"),
        QT_TR_NOOP("Anemometer"),         QT_TR_NOOP("Navigation status")};
    auto const number = std::uint32_t(dataType); // a negative type lies above the table
    // For example, −1 becomes 4294967295 through the cast and falls past all 32 names to N/D, as
    // does any number from 32 up.
    if (number >= std::size(kNames))
        return tr("N/D");
    return tr(kNames[number]);
}

QHash<int, QByteArray> SentencesModel::roleNames() const
{
    // These names are what the QML views bind to, so they must stay in step with the Roles enum.
    return {{DateRole, "dateRole"},
            {IdRole, "idRole"},
            {TimeRole, "timeRole"},
            {TimeZoneRole, "timeZoneRole"},
            {SensorIdRole, "sensorIdRole"},
            {SensorNameRole, "sensorNameRole"},
            {SensorPriorityRole, "sensorPriorityRole"},
            {SensorActiveRole, "sensorActiveRole"},
            {DatatypeRole, "datatypeRole"},
            {ContentRole, "contentRole"}};
}

void SentencesModel::setVisibilityColumn(QString columnName, bool visible)
{
    // A new key is added and an existing one overwritten; the whole map is stored again after each
    // change, and only while the common data still exists, since the QPointer turns null once it
    // is destroyed.
    m_visibilityColumns.insert(columnName, visible);
    emit visibilityColumnsChanged();
    if (m_commonData)
        m_commonData->setCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE, m_visibilityColumns);
}

} // namespace velmora::ecs::gui
