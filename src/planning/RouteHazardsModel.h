#pragma once
// The findings of the route check at one waypoint: every hazard object the check found near the
// waypoint, named by the chart's S-57 catalogue, then the general findings (incorrect geometry,
// beyond 85° latitude, cross-track distance over the minimum distance). A row with a position can
// centre the main chart scene on it.
//
// Threads: GUI thread only.

#include <QAbstractTableModel>
#include <QGeoCoordinate>

#include <functional>
#include <memory>
#include <vector>

class ISdkManager;
struct WaypointCheckResult;

namespace velmora::ecs::gui {

class GuiShell;

class RouteHazardsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { NameRole = Qt::UserRole + 1, CoordRole };

    struct WaypointHazard {
        QString name;
        std::vector<QGeoCoordinate> points; // empty for the general findings
    };

    using SdkAccess = std::function<std::shared_ptr<ISdkManager>()>;
    using GuiAccess = std::function<GuiShell*()>;
    // The engine's manager and the GUI shell are fetched anew on each use; by default the
    // application's.
    explicit RouteHazardsModel(QObject* parent = nullptr, SdkAccess sdk = {}, GuiAccess gui = {});

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces all rows; a missing catalogue leaves the list empty.
    void setWaypointCheckResults(std::shared_ptr<WaypointCheckResult> const& result);
    // Centres the main chart scene on the row's first point; rows without a point are ignored.
    Q_INVOKABLE void centerMapToHazard(int index);

    std::vector<WaypointHazard> const& hazards() const { return m_hazards; }

private:
    void fillRows(WaypointCheckResult const* result);

    SdkAccess m_sdk;
    GuiAccess m_gui;
    std::vector<WaypointHazard> m_hazards;
};

} // namespace velmora::ecs::gui
