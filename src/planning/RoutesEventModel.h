#pragma once
// The event marks of one waypoint of the route under edit: a table the event-mark page shows and
// edits, and the chart-side creations, moves and deletions the route editor forwards. The marks
// live in the editor's route record; the chart engine's route builder is told of creations,
// deletions and moves. The editor saves the route; this model never does.
//
// Threads: GUI thread only.

#include <QAbstractTableModel>
#include <QGeoCoordinate>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class IRouteBuilder;
struct Route;
struct RouteEventMark;
struct Waypoint;

namespace velmora::ecs::gui {

class GuiShell;

class RoutesEventModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int waypointIndex READ waypointIndex WRITE setWaypointIndex NOTIFY waypointIndexChanged FINAL)
public:
    enum Roles { LatRole = 257, LonRole, DescriptionRole, DistAlarmRole, TimeAlarmRole };

    using GuiAccess = std::function<GuiShell*()>;
    // The GUI shell, for the main scene; by default the application's.
    explicit RoutesEventModel(QObject* parent = nullptr, GuiAccess gui = {});

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Either may be empty; neither the rows nor the waypoint index are reset.
    void setRoute(std::shared_ptr<IRouteBuilder> builder, std::shared_ptr<Route> route);

    int waypointIndex() const { return m_waypointIndex; }
    void setWaypointIndex(int index);

    // Appends a mark at position to the selected waypoint; its id from the builder (0 without).
    bool createEventPoint(QGeoCoordinate const& position);
    bool deleteEventPoint(std::uint64_t id);
    // Emits selectPoint with the mark's row.
    bool setSelectedEventPoint(std::uint64_t id);
    bool setEventPointPosition(std::uint64_t id, QGeoCoordinate const& position);

public slots:
    // Role names as roleNames gives them, exactly; a latitude or longitude also moves the mark
    // on the chart.
    void setRouteEventData(int index, QString const& role, QVariant const& data);
    // "Create event": a mark at the main scene's centre.
    void btnCreatePointClicked();
    // "Delete event": the marks in those rows as the list stood when the call began.
    void btnDeletePointsClicked(QVector<int> const& indexes);
    void centerOnRouteEvent(int index);

signals:
    void selectPoint(int index);
    void waypointIndexChanged();

private:
    // The selected waypoint; null without route or with an index outside it.
    Waypoint* waypoint() const;
    // The row of the mark with that id in the selected waypoint's list; -1 when none.
    int rowOf(std::uint64_t id) const;
    RouteEventMark* markAt(int row) const;
    // Removes the mark in an existing row and tells the builder.
    void removeMark(int row);

    GuiAccess m_gui;
    std::shared_ptr<IRouteBuilder> m_builder;
    std::shared_ptr<Route> m_route;
    int m_waypointIndex = -1;
};

} // namespace velmora::ecs::gui
