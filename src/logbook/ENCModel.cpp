/*
 * Presents the logbook's chart cell records as a flat table model whose values are served by role.
 * The base loads the rows through the store's getEnc selection. data checks each index and hands
 * the row to cellText, which formats one role at a time. Turning chart objects on or off copies
 * the cell names and hands them to a show worker that only collects them.
 */
#include "ENCModel.h"
#include "core/ecsUtils.h"

#include <velmora/sdk/ISdk.h>

#include <set>
#include <string>

namespace velmora::ecs::gui {

namespace {

constexpr int kEncColumnCount = 7;

// Nothing to draw yet: the cells and the engine's SENC manager are gathered, and that is all.
void gatherCells(std::vector<std::string> names)
{
    // Duplicate cell names collapse into one entry. A missing SDK manager is skipped without
    // error.
    std::set<std::string> const distinct(names.begin(), names.end());
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (sdk)
        sdk->sencManager();
}

} // namespace

ENCModel::ENCModel(QObject* parent)
    : LogbookTable(QStringLiteral("ENCModel refresh"), storeSelect(&ILogBook::getEnc), parent)
{
}

int ENCModel::columnCount(QModelIndex const& parent) const
{
    // A valid parent gets no columns, which keeps the model one level deep.
    return parent.isValid() ? 0 : kEncColumnCount;
}

QVariant ENCModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // checkIndex has already checked the row against the loaded records, so the unchecked
    // subscript stays in range.
    return cellText(records()[std::size_t(index.row())], role);
}

QVariant ENCModel::cellText(LogRecordEnc const& record, int role)
{
    switch (role) {
    case DateRole: return utcDateText(record.time);
    case TimeRole: return utcTimeText(record.time);
    case TimeZoneRole: return timeZoneText(record.timeZoneOffset);
    case LatRole: return ecsUtils::latToStr(record.latitude);
    case LonRole: return ecsUtils::lonToStr(record.longitude);
    case NameRole: return QString::fromStdString(record.cellName);
    case MapReleaseDateRole: return dayText(record.issueDate);
    case NumberEditionRole: return QString::number(record.edition);
    case NumberReleaseRole: return QString::number(record.updateNumber);
    // An update date of 0 reads as "n/d" instead of being formatted as a day.
    case DateReleaseRole: return record.updateDate == 0 ? tr("n/d") : dayText(record.updateDate);
    default: return {};
    }
}

QHash<int, QByteArray> ENCModel::roleNames() const
{
    return {{DateRole, "dateRole"},
            {TimeRole, "timeRole"},
            {TimeZoneRole, "timeZoneRole"},
            {LatRole, "latRole"},
            {LonRole, "lonRole"},
            {NameRole, "nameRole"},
            {MapReleaseDateRole, "mapReleaseDateRole"},
            {NumberEditionRole, "numberEditionRole"},
            {NumberReleaseRole, "numberReleaseRole"},
            {DateReleaseRole, "dateReleaseRole"}};
}

void ENCModel::setObjectsVisibility(bool visible)
{
    // A repeated call with the same value returns here, so no second show worker starts.
    if (visible == m_objectsVisible)
        return;
    m_objectsVisible = visible;
    std::vector<std::string> names;
    names.reserve(records().size());
    for (LogRecordEnc const& record : records())
        names.push_back(record.cellName);
    // The names are moved into the lambda, so the worker reads its own copy and never the model's
    // records.
    startShowWorker(QStringLiteral("ENCModel show"), [names = std::move(names)] { gatherCells(names); });
}

} // namespace velmora::ecs::gui
