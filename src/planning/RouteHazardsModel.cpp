/*
 * Table model of the hazard list for one waypoint check. setWaypointCheckResults rebuilds the rows
 * from a check result, data serves each row's name and whether it carries a position, and
 * centerMapToHazard moves the main chart scene to a row's first point. The engine manager and the
 * GUI shell come from accessor functions called at each use, falling back to the application's
 * when none are given. The model therefore keeps no engine or GUI pointer of its own between
 * calls.
 */
#include "RouteHazardsModel.h"

#include "core/MainChartScene.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kColumnCount = 6; // the view shows two; every column gives the same data
}

// The default lambdas look up App::GetInstance() only when they are called, not at construction.
RouteHazardsModel::RouteHazardsModel(QObject* parent, SdkAccess sdk, GuiAccess gui)
    : QAbstractTableModel(parent),
      m_sdk(sdk ? std::move(sdk) : SdkAccess([] { return App::GetInstance()->getSDKManager(); })),
      m_gui(gui ? std::move(gui) : GuiAccess([] { return App::GetInstance()->GetGui(); }))
{
}

int RouteHazardsModel::rowCount(QModelIndex const& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_hazards.size());
}

int RouteHazardsModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RouteHazardsModel::data(QModelIndex const& index, int role) const
{
    // A row outside the list gives an empty value instead of reading past the vector.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    WaypointHazard const& hazard = m_hazards[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole:
        return hazard.name;
    case CoordRole:
        // True exactly when centerMapToHazard would move the chart for this row.
        return !hazard.points.empty();
    default:
        return {};
    }
}

QHash<int, QByteArray> RouteHazardsModel::roleNames() const
{
    return {{NameRole, "nameRole"}, {CoordRole, "coordRole"}};
}

void RouteHazardsModel::setWaypointCheckResults(std::shared_ptr<WaypointCheckResult> const& result)
{
    // Clearing and filling inside one reset lets views see a single change. A null result leaves
    // the model empty.
    beginResetModel();
    m_hazards.clear();
    fillRows(result.get());
    endResetModel();
}

void RouteHazardsModel::fillRows(WaypointCheckResult const* result)
{
    if (!result)
        return;
    std::shared_ptr<ISdkManager> const sdk = m_sdk();
    if (!sdk)
        return;
    std::shared_ptr<IDictionaries> const dictionaries = sdk->dictionaries();
    if (!dictionaries) {
        ECS_LOG_ERROR(ERROR) << "dictionaries is nullptr";
        return;
    }
    std::shared_ptr<IS57Dictionary> const s57 = dictionaries->s57Dictionary();
    if (!s57) {
        ECS_LOG_ERROR(ERROR) << "s57 dictionary is nullptr";
        return;
    }
    // Null objects and objects the S-57 catalogue cannot name are skipped, so there may be fewer
    // rows than entries in result->hazards.
    for (std::shared_ptr<IChartObject> const& object : result->hazards) {
        if (!object)
            continue;
        std::wstring name;
        if (!s57->getObjectName(*object, name))
            continue;
        WaypointHazard hazard{QString::fromStdWString(name), {}};
        // The object fills the points itself. An object that gives none yields a row the chart
        // cannot centre on.
        object->getCoordinates(hazard.points);
        m_hazards.push_back(std::move(hazard));
    }
    // The general findings come after all hazard objects and carry no points. The early returns
    // above drop them as well.
    if (result->incorrectGeometry)
        m_hazards.push_back({tr("Incorrect geometry"), {}});
    if (result->beyond85Latitude)
        m_hazards.push_back({tr("The route passes beyond 85° latitude"), {}});
    if (result->xtdOverMinDistance)
        m_hazards.push_back({tr("XTD is greater than minimum distance to hazards"), {}});
}

void RouteHazardsModel::centerMapToHazard(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    ISDKScene* sdkScene = mainChartScene(m_gui());
    if (!sdkScene)
        return;
    WaypointHazard const& hazard = m_hazards[static_cast<std::size_t>(index)];
    // Only the first point is used, even for an object with many coordinates.
    if (!hazard.points.empty())
        sdkScene->setCenter(hazard.points.front());
}

} // namespace velmora::ecs::gui
