#pragma once
// The summary of the active voyage that the voyage strip, the voyage page, the cross-track
// channel and the own-ship AIS page read; published as "VoyageModel".
//
// It keeps no copy of the route: rows and values are computed when asked, from the route the
// voyage processor holds and the last voyage parameters the chart engine computed. One row per
// waypoint with the values of the leg that starts there; the summary values are invokables, read
// again on voyageParametersChanged.
//
// Threads: owned and called on the GUI thread; the processor's signals are connected
// automatically so that they arrive there. The depth task runs on the global thread pool with a
// list of its own and hands it to the GUI thread complete; only the GUI thread touches m_depths.

#include "voyage/RouteLegs.h"

#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ISdk.h>

#include <QAbstractListModel>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::ecs::voyage {
class VoyageProcessor;
}
namespace velmora::ecs::settings {
class Settings;
}

namespace velmora::ecs::gui {

class VoyageWidgetModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        StartDistanceRole = Qt::UserRole + 1, // 257: NM from waypoint 0 to this one
        DistanceRole,                         // NM of the leg from this waypoint; none on the last
        SpeedRole,                            // planned speed, knots
        DepthRole,                            // metres from the engine's depth list; 0.0 until it is there
        CourseRole,                           // degrees true of the leg from this waypoint; none on the last
        NameRole,
        EtdRole,                              // "dd.MM.yyyy hh:mm" or "N/D"
        EtaRole,                              // "dd.MM.yyyy hh:mm" or "N/D"
        StayTimeRole,                         // seconds; -1 on the first and the last row
        DiffCourseRole,                       // course change at this waypoint, degrees, not wrapped
    };
    Q_ENUM(Roles)

    // What the model reads of the application; each defaults to the application's.
    struct Services {
        std::function<voyage::VoyageProcessor*()> voyageProcessor;
        std::function<settings::Settings*()> settings;
        // Own ship's position; invalid when there is none.
        std::function<QGeoCoordinate()> ownShipPosition;
        // Own ship's speed over ground in knots; NaN when there is none.
        std::function<double()> ownShipSpeed;
        // The chart engine; callable from any thread.
        std::function<std::shared_ptr<ISdkManager>()> sdkManager;
        // The clock the engine's times to go are dated from; the system's when not given.
        std::function<QDateTime()> now;
    };

    explicit VoyageWidgetModel(QObject* parent);
    void setServices(Services services);
    // Once the chart scenes exist: follows the voyage processor and the unit settings.
    void initialize();

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Summary values; each has its value "when not available" without a voyage (NaN, 0, "N/D",
    // "Unknown"). While own ship's position is lost, the figures the engine measured from it (the
    // cross-track distance, the distances and times ahead, the ETAs) are not available either:
    // NaN, -1 or "N/D".
    Q_INVOKABLE double distanceToEnd() const;
    Q_INVOKABLE int wpIndex() const;
    Q_INVOKABLE int nextWpIndex() const;
    Q_INVOKABLE double xtd() const;
    Q_INVOKABLE double xtdPort() const;
    Q_INVOKABLE double xtdStbd() const;
    Q_INVOKABLE double currentLagDirection() const;
    Q_INVOKABLE double nextLagDirection() const;
    Q_INVOKABLE double distanceToWOL() const;
    // The engine's times at the last voyage state; -1 while own ship's position is lost.
    Q_INVOKABLE int secsToNextPoint() const;
    Q_INVOKABLE int secsToEnd() const;
    // Seconds to the wheel-over line at own ship's speed over ground (voyage::secondsToWheelOver,
    // the figure the turn warning counts), 0 once it is passed; -1 when either is missing or the
    // ship does not move. The voyage page's "Time to WOL".
    Q_INVOKABLE int secsToWOL() const;
    Q_INVOKABLE QString etaTime() const;
    Q_INVOKABLE QString etaDate() const;
    Q_INVOKABLE double nextLegDistance() const;
    Q_INVOKABLE double bearingToNextWp() const;
    Q_INVOKABLE double voyageDistance() const;
    // The full scales of the strip's speed and depth bars: the largest planned speed of the
    // route's legs (the last waypoint's figure sails no leg) and the largest depth under its
    // waypoints; 0.0 without a voyage.
    Q_INVOKABLE double maxSpeed() const;
    Q_INVOKABLE double maxDepth() const;
    Q_INVOKABLE QStringList getWpList() const;
    Q_INVOKABLE QString voyageName() const;
    Q_INVOKABLE int voyageCheckStatus() const;
    Q_INVOKABLE QString destination() const;
    // Restarts the voyage towards that waypoint.
    Q_INVOKABLE void newWaypointSelected(uint wpIndex);

signals:
    void voyageParametersChanged();

public slots:
    void onVoyageParametersChanged(IVoyageParametersSP params);
    void onVoyageActivated(bool isActive);
    // The voyage runs on the stored version of its route now: the rows and depths are read anew,
    // the last voyage state (of the route replaced) is dropped.
    void onVoyageRouteChanged();
    // Own ship's position changed: its loss and its return change what the figures are worth.
    void onOwnShipPositionChanged();

private:
    void onEcsSettingChanged(int key, QVariant const& value);
    // The route of the active voyage; empty without a processor or an active voyage.
    std::shared_ptr<Route> heldRoute() const;
    QGeoCoordinate ownShipPosition() const;
    bool positionLost() const;
    void announceParameters();
    // Attribute `code` of the last voyage parameters; nothing when missing.
    std::optional<QVariant> attribute(int code) const;
    std::optional<int> steeredWaypoint() const;
    std::optional<double> doubleAttribute(int code) const;
    std::optional<qint64> integerAttribute(int code) const;
    std::optional<QDateTime> routeEta() const;
    // The leg from waypoint `index` of the route, along its geometry.
    std::optional<LegMeasure> leg(Route const& route, std::size_t index) const;
    QVariant scheduleText(int row, bool departure) const;
    double limitOfCurrentLeg(double Waypoint::*limit) const;
    void startDepthTask();
    void applyDepths(quint64 generation, std::vector<double> depths);

    Services m_services;
    QPointer<voyage::VoyageProcessor> m_processor;
    IVoyageParametersSP m_parameters;
    // When m_parameters arrived: every view dates their times to go from this one moment, so
    // that the table, its popup and a second reading agree until the next step.
    QDateTime m_parametersAt;
    std::vector<double> m_depths;
    // Counts activations and deactivations; a depth list of an earlier one is dropped.
    quint64 m_depthGeneration = 0;
    int m_dateFormat = 0;
    // Whether the views were last told of a lost position.
    bool m_positionLost = false;
};

} // namespace velmora::ecs::gui
