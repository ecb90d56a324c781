#pragma once
// The route store and the route list over a fake routes database, cut off from the chart engine,
// the GUI shell, the voyage and the settings: what the route views' tests start from. A test sets
// the media and the route check it needs on the access before handing it to the list.

#include "FakeRoutesDatabase.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"

#include <QStringList>

#include <memory>

namespace guitest {

inline void connectOffline(velmora::ecs::Routes& routes, std::shared_ptr<FakeRoutesDatabaseManager> const& database)
{
    routes.setAccess({[database] { return std::static_pointer_cast<IRoutesDatabaseManager>(database); },
                      [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1'700'000'000); }});
}

inline velmora::ecs::gui::RoutesListModel::Access offlineListAccess(
    velmora::ecs::Routes& routes, std::shared_ptr<FakeRoutesDatabaseManager> const& database)
{
    velmora::ecs::gui::RoutesListModel::Access access;
    access.routes = [&routes] { return &routes; };
    access.gui = [] { return nullptr; };
    access.sdk = [] { return nullptr; };
    access.voyageProcessor = [] { return nullptr; };
    access.databaseManager = [database] { return std::static_pointer_cast<IRoutesDatabaseManager>(database); };
    access.ecsSettings = [] { return nullptr; };
    access.dateFormat = [] { return QString(); };
    access.media = [] { return QStringList(); };
    access.searchRoots = [] { return QStringList(); };
    return access;
}

} // namespace guitest
