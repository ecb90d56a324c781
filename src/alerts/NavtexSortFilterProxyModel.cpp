/*
 * Filters the NAVTEX header table by three texts and sorts it by the role held in sortRole(). Each
 * setter stores its text and re-runs the filter at once.
 */
#include "NavtexSortFilterProxyModel.h"

#include "NavtexModel.h"

#include <QDateTime>

namespace velmora::ecs::gui {

NavtexSortFilterProxyModel::NavtexSortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void NavtexSortFilterProxyModel::setFilterText(QString& filter, QString const& text)
{
    filter = text;
    invalidateFilter();
}

void NavtexSortFilterProxyModel::setTransmitter(QString const& newTransmitter)
{
    setFilterText(m_transmitter, newTransmitter);
}

void NavtexSortFilterProxyModel::setFrequency(QString const& newFrequency)
{
    setFilterText(m_frequency, newFrequency);
}

void NavtexSortFilterProxyModel::setSubject(QString const& newSubject)
{
    setFilterText(m_subject, newSubject);
}

bool NavtexSortFilterProxyModel::filterAcceptsRow(int sourceRow, QModelIndex const& sourceParent) const
{
    // Every role is read from column 0 of the source row.
    QModelIndex const row = sourceModel()->index(sourceRow, 0, sourceParent);
    QString const all = tr("All");
    // A filter equal to the translated "All" passes the row. Otherwise the value must contain the
    // filter text with exact case, so "NAV" does not match "nav".
    auto const passes = [&](QString const& filter, int role) {
        return filter == all || row.data(role).toString().contains(filter, Qt::CaseSensitive);
    };
    return passes(m_transmitter, NavtexModel::TransmitterRole) && passes(m_frequency, NavtexModel::FrequencyRole) &&
           passes(m_subject, NavtexModel::SubjectRole);
}

bool NavtexSortFilterProxyModel::lessThan(QModelIndex const& left, QModelIndex const& right) const
{
    QVariant const l = left.data(sortRole());
    QVariant const r = right.data(sortRole());
    // A missing value on either side makes neither row less than the other, so the two count as
    // equal.
    if (l.isNull() || r.isNull())
        return false;
    switch (sortRole()) {
    case NavtexModel::DateTimeRole:
        return l.toDateTime() < r.toDateTime();
    case NavtexModel::StatusRole:
    case NavtexModel::UnreadRole:
        // False sorts ahead of true in ascending order.
        return !l.toBool() && r.toBool();
    case NavtexModel::TransmitterRole:
    case NavtexModel::SubjectRole:
    case NavtexModel::NumberRole:
    case NavtexModel::FrequencyRole:
        // Text roles, the number included, compare as locale-aware strings.
        return QString::localeAwareCompare(l.toString(), r.toString()) < 0;
    default:
        return QSortFilterProxyModel::lessThan(left, right);
    }
}

} // namespace velmora::ecs::gui
