#pragma once
// The operator's user markers: up to four numbered points on the chart, kept by the markers
// module's store, which the markers layers of the chart engine draw. For now the operations the
// chart's user-marker state calls: create, move and delete a marker. A table of the markers by
// number (roles "IndexRole", "LatRole", "LonRole").
//
// Threads: GUI thread only.

#include <velmora/markers/IMarkers.h>

#include <QAbstractTableModel>
#include <QGeoCoordinate>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::ecs::gui {

class MarkersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { IndexRole = Qt::UserRole + 1, LatRole, LonRole };
    static constexpr int kMaxMarkers = 4;

    using StoreAccess = std::function<std::shared_ptr<IMarkersDatabase>()>;
    // The store is fetched anew for every operation; by default the application's.
    explicit MarkersModel(QObject* parent = nullptr, StoreAccess store = {});

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    std::vector<Marker> const& markers() const { return m_markers; }

public slots:
    // Nothing while four markers exist; else the lowest free number 1 to 4 at that position.
    void createMarker(QGeoCoordinate coords);
    // An unknown number or an invalid position changes nothing.
    void updateMarkerPosition(int id, QGeoCoordinate const& position);
    void deleteMarker(int id);

private:
    std::shared_ptr<IMarkersDatabase> store() const;
    std::vector<Marker>::iterator find(int number);

    StoreAccess m_store;
    std::vector<Marker> m_markers;
};

} // namespace velmora::ecs::gui
