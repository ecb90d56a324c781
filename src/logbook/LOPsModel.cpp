/*
 * Table model of position lines, replaced whole by setLOPs inside a model reset. Each data call
 * formats one role of one line. Bearings are turned around by 180°, missing values become
 * kNoValue, and the stored chart-cell string is rewritten as readable text.
 */
#include "LOPsModel.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"

#include <QDateTime>

#include <cmath>

namespace velmora::ecs::gui {

namespace {

constexpr int kLopColumnCount = 9;
// Dates are compared with this marker numerically. The update number is compared with the exact
// string "999".
constexpr qint64 kMissingMark = 999; // the cell's mark for a missing value

QString localDay(qint64 milliseconds)
{
    // Division by 1000 drops the milliseconds, because fromSecsSinceEpoch takes seconds. The day
    // is formatted in local time with the operator's pattern.
    return QDateTime::fromSecsSinceEpoch(milliseconds / 1000).toLocalTime().toString(settings::EcsSettings::operatorDatePattern());
}

bool hasValue(double value)
{
    // NaN, infinities and kNoObservationValue all count as missing.
    return std::isfinite(value) && value != kNoObservationValue;
}

} // namespace

LOPsModel::LOPsModel(QObject* parent) : QAbstractTableModel(parent) {}

void LOPsModel::setLOPs(std::vector<PositionLine> const& lops)
{
    // The reset makes views drop every index before the vector is replaced by a copy.
    beginResetModel();
    m_lops = lops;
    endResetModel();
}

int LOPsModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_lops.size());
}

int LOPsModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kLopColumnCount;
}

QString LOPsModel::encText(QString const& stored)
{
    QString text;
    // "name:A1;issue_date:999;last_update_number:3;last_update_date:999" becomes "A1,UPDN:3".
    for (QString const& part : stored.split(QLatin1Char(';'))) {
        QStringList const pair = part.split(QLatin1Char(':'));
        // A part without exactly one colon is skipped, for example the empty part left by a
        // trailing ';'.
        if (pair.size() != 2)
            continue;
        QString const& key = pair[0];
        QString const& value = pair[1];
        if (key == QLatin1String("name")) {
            text += value;
        } else if (key == QLatin1String("issue_date")) {
            if (value.toLongLong() != kMissingMark)
                text += QLatin1Char(',') + tr("ISSUE:") + localDay(value.toLongLong());
        } else if (key == QLatin1String("last_update_number")) {
            if (value == QLatin1String("999"))
                continue;
            // An update number of 0 stops parsing, so every later pair, including
            // last_update_date, is dropped.
            if (value.toLongLong() == 0)
                break;
            text += QLatin1Char(',') + tr("UPDN:") + value;
        } else if (key == QLatin1String("last_update_date")) {
            if (value.toLongLong() != kMissingMark)
                text += QLatin1Char(',') + tr("UP DATE:") + localDay(value.toLongLong());
        }
    }
    return text;
}

double LOPsModel::observedBearing(double stored)
{
    // Turns the stored bearing around: 10 becomes 190, and 270 becomes 450 mod 360 = 90.
    return hasValue(stored) ? std::fmod(stored + 180.0, 360.0) : kNoValue;
}

QVariant LOPsModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    PositionLine const& lop = m_lops[std::size_t(index.row())];
    switch (role) {
    case DateTimeRole:
        // The time of day comes before the date here, unlike the event table.
        return QDateTime::fromMSecsSinceEpoch(lop.time).toLocalTime().toString(QStringLiteral("hh:mm:ss ") + settings::EcsSettings::operatorDatePattern());
    case SensorNameRole: return QString::fromStdString(lop.sensorName);
    case TypeRole:
        switch (lop.lopType) {
        case 'B': return tr("Bearing");
        case 'D': return tr("Distance");
        case 'A': return tr("Bearing and distance");
        default: return tr("N/D");
        }
    case BearingRole: return observedBearing(lop.bearing);
    // Returns the number itself, or kNoValue when the distance is missing.
    case DistanceRole: return hasValue(lop.distance) ? lop.distance : kNoValue;
    case EncRole: return encText(QString::fromStdString(lop.enc));
    case MarkRole: return QString::fromStdString(lop.mark);
    case MarkLatRole: return ecsUtils::latToStr(lop.markLatitude);
    case MarkLonRole: return ecsUtils::lonToStr(lop.markLongitude);
    default: return {};
    }
}

QHash<int, QByteArray> LOPsModel::roleNames() const
{
    return {{DateTimeRole, "dateTimeRole"}, {SensorNameRole, "sensorNameRole"}, {TypeRole, "typeRole"},
            {BearingRole, "bearingRole"},   {DistanceRole, "distanceRole"},     {EncRole, "encRole"},
            {MarkRole, "markRole"},         {MarkLatRole, "markLatRole"},       {MarkLonRole, "markLonRole"}};
}

} // namespace velmora::ecs::gui
