#include "MarkersModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kColumns = 7;

} // namespace

MarkersModel::MarkersModel(QObject* parent, StoreAccess store)
    : QAbstractTableModel(parent),
      m_store(store ? std::move(store) : StoreAccess([] { return App::GetInstance()->getMarkersDatabase(); }))
{
    std::shared_ptr<IMarkersDatabase> const database = this->store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->getAllMarkers(m_markers))
        ECS_LOG_ERROR(ERROR) << "Getting all markers error";
}

std::shared_ptr<IMarkersDatabase> MarkersModel::store() const
{
    return m_store();
}

std::vector<Marker>::iterator MarkersModel::find(int number)
{
    return std::find_if(m_markers.begin(), m_markers.end(), [number](Marker const& m) { return m.number == number; });
}

int MarkersModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_markers.size());
}

int MarkersModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant MarkersModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    Marker const& marker = m_markers[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IndexRole: return marker.number;
    case LatRole: return ecsUtils::latToStr(marker.position.latitude());
    case LonRole: return ecsUtils::lonToStr(marker.position.longitude());
    default: return {};
    }
}

QHash<int, QByteArray> MarkersModel::roleNames() const
{
    return {{IndexRole, "IndexRole"}, {LatRole, "LatRole"}, {LonRole, "LonRole"}};
}

void MarkersModel::createMarker(QGeoCoordinate coords)
{
    if (m_markers.size() >= kMaxMarkers || !coords.isValid())
        return;
    int number = 1;
    while (find(number) != m_markers.end())
        ++number;
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    Marker const marker{number, coords, 0, 0, 0};
    if (!database->addMarker(marker)) {
        ECS_LOG_ERROR(ERROR) << "Inserting marker error";
        return;
    }
    beginResetModel();
    m_markers.push_back(marker);
    std::sort(m_markers.begin(), m_markers.end(), [](Marker const& a, Marker const& b) { return a.number < b.number; });
    endResetModel();
}

void MarkersModel::updateMarkerPosition(int id, QGeoCoordinate const& position)
{
    auto const found = find(id);
    if (found == m_markers.end() || !position.isValid())
        return;
    found->position = position;
    int const row = static_cast<int>(found - m_markers.begin());
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->updateMarker(*found))
        ECS_LOG_ERROR(ERROR) << "Updating marker error";
}

void MarkersModel::deleteMarker(int id)
{
    auto const found = find(id);
    if (found == m_markers.end())
        return;
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->deleteMarker(id)) {
        ECS_LOG_ERROR(ERROR) << "Deleting marker error";
        return;
    }
    beginResetModel();
    m_markers.erase(found);
    endResetModel();
}

} // namespace velmora::ecs::gui
