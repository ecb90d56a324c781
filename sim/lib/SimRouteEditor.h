#pragma once
// The stand-in engine's route open for editing on the main scene: waypoints, the legs between
// them and event marks, drawn on the main scene with a hover mark; its editor answers which
// elements lie in an area, and its builder changes the route and saves it to a JSON file (when
// given one), from which the next start reads it again.
//
// Threads: GUI thread (the module's route editing); guarded by its mutex for the tests' reads.

#include "SimChartEngine.h"
#include "SimVoyage.h"

#include <QString>

#include <any>
#include <functional>

#include <mutex>
#include <vector>

namespace sim {

struct SimEventMark {
    std::uint64_t id = 0;
    int waypoint = 0;   // the waypoint it belongs to
    QGeoCoordinate position;
};

class SimRouteEditor : public IRouteEditor, public IRouteBuilder {
public:
    // Reads the route from the file when there is one, else starts from the given waypoints.
    SimRouteEditor(QString path, std::vector<QGeoCoordinate> waypoints, std::vector<SimEventMark> eventMarks);

    // Waypoints first, then event marks, then legs; each kind in route order.
    bool elementsInRect(int kinds, QRectF const& area, std::vector<std::shared_ptr<RouteElement>>& found) override;
    void showHoverMark(QGeoCoordinate const& position) override;
    void clearHoverMark() override;
    bool waypointCount(unsigned int& count) const override;

    bool insertWaypoint(unsigned index, QGeoCoordinate const& position) override;
    bool moveWaypoint(unsigned index, QGeoCoordinate const& position) override;
    bool deleteWaypoint(unsigned index) override;
    bool moveEventMark(std::uint64_t id, QGeoCoordinate const& position) override;
    bool deleteEventMark(std::uint64_t id) override;
    bool save() override;

    // Simulation side.
    void setScene(SimSdkScene* main);
    // Without a count the editor answers false to waypointCount.
    void setCountKnown(bool known);
    std::vector<QGeoCoordinate> waypoints() const;
    std::vector<SimEventMark> eventMarks() const;
    QGeoCoordinate hoverMark() const;
    EngineJournal const& journal() const { return m_journal; }

    // Where the route is drawn on the main scene.
    static constexpr int kRouteDrawing = -2;

private:
    bool load();
    void draw();

    QString const m_path;
    mutable std::mutex m_mutex;
    std::vector<QGeoCoordinate> m_waypoints;
    std::vector<SimEventMark> m_eventMarks;
    QGeoCoordinate m_hoverMark;
    SimSdkScene* m_scene = nullptr;
    bool m_countKnown = true;
    EngineJournal m_journal;
};

// The routes manager: the route open for editing, drawn on the first scene it is given, the
// routes shown on the chart, and the voyage: a started route (SimVoyage.h), or while none was
// started the scripted voyage, tracked for every step it is asked about.
//
// Threads: startVoyage and stopVoyage come from the module's pool tasks, the tracking steps from
// its GUI thread; the voyage is guarded by its mutex. Events 36 and 37 go through the notifier
// (the bridge's dispatcher), so they never arrive within the call.
class SimRoutesManager : public SimSceneUser<IRoutesManager> {
public:
    using Notify = std::function<void(int eventId, std::any const& payload)>;
    using ShipSource = std::function<bool(SimVoyageShip& ship)>;

    std::shared_ptr<IRouteEditor> routeEditor() override;
    std::shared_ptr<IRouteBuilder> routeBuilder() override;
    bool calculateVoyageParameters(std::shared_ptr<VoyagePredictParameters> prediction,
                                   IVoyageParametersSP& parameters) override;
    bool showRoute(RouteSP route) override;
    bool hideRoute(RouteSP route) override;
    void startVoyage(RouteSP route, unsigned int waypointIndex) override;
    bool stopVoyage() override;
    EngineJournal const& journal() const { return m_journal; }

    // Simulation side: where events 36 and 37 go, and own ship as the engine knows it.
    void setNotify(Notify notify);
    void setShipSource(ShipSource source);
    // The uids of the routes shown, in the order shown.
    std::vector<std::wstring> shownRoutes() const;
    // The route of the active voyage; empty when none.
    std::shared_ptr<Route const> activeRoute() const;

    // Simulation side: the route open for editing (none: empty editor and builder).
    void setRoute(std::shared_ptr<SimRouteEditor> route);
    std::shared_ptr<SimRouteEditor> route() const;
    // Draws the route on the first of the scenes (the main one); the manager's scene handler
    // calls it.
    void drawOn(SceneList const& scenes);

private:
    void notify(int eventId, std::any const& payload) const;

    mutable std::mutex m_routeMutex;
    std::shared_ptr<SimRouteEditor> m_route;
    EngineJournal m_journal;
    mutable std::mutex m_voyageMutex;
    std::unique_ptr<SimActiveVoyage> m_voyage;
    std::vector<std::wstring> m_shown;
    Notify m_notify;
    ShipSource m_shipSource;
};

} // namespace sim
