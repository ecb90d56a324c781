#pragma once
// The stand-in engine's route shown for editing on the main scene: waypoints, the legs between
// them and event marks, drawn on the main scene with a hover mark; its editor answers which
// elements lie in an area, and its builder follows the module's changes. The route last shown is
// kept in a JSON file (when given one), from which the next start reads it again.
//
// Threads: GUI thread (the module's route editing); guarded by its mutex for the tests' reads.

#include "SimChartData.h"
#include "SimChartEngine.h"
#include "SimVoyage.h"

#include <QString>

#include <any>
#include <atomic>
#include <functional>
#include <map>

#include <mutex>
#include <unordered_map>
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

    bool insertPoint(unsigned index, Waypoint const& waypoint) override;
    bool deletePoint(unsigned index) override;
    bool movePoint(unsigned index, QGeoCoordinate const& position) override;
    bool setPointData(unsigned index, int code, QVariant const& value) override;
    // A fresh id each time: one above every id the route has held.
    bool addEventMark(unsigned waypointIndex, QGeoCoordinate const& position, std::uint64_t& id) override;
    bool deleteEventMark(std::uint64_t id) override;
    bool moveEventMark(std::uint64_t id, QGeoCoordinate const& position) override;

    // Simulation side.
    // Shows the route's waypoints and event marks instead of the ones shown so far.
    void show(Route const& route);
    // Opens the route for editing: shows it and remembers it as it was opened.
    void beginEdit(Route const& route);
    // Ends the editing: a kept edit stays shown and is written to the file; a dropped one gives
    // way to the route as it was opened, and the file is removed.
    bool endEdit(bool kept);
    // Whether the route's waypoints lie where the ones shown lie.
    bool shows(Route const& route) const;
    // Writes the route as it is now to the file.
    bool save();
    void setScene(SimSdkScene* main);
    // Without a count the editor answers false to waypointCount.
    void setCountKnown(bool known);
    std::vector<QGeoCoordinate> waypoints() const;
    std::vector<SimEventMark> eventMarks() const;
    QGeoCoordinate hoverMark() const;
    EngineJournal const& journal() const { return m_journal; }

    // Where the route is drawn on the main scene.
    static constexpr int kRouteDrawing = -5; // apart from the scene's own drawings (-1 to -3)

private:
    bool load();
    void draw();

    QString const m_path;
    mutable std::mutex m_mutex;
    std::vector<QGeoCoordinate> m_waypoints;
    std::vector<SimEventMark> m_eventMarks;
    // The route as it was opened for editing.
    std::vector<QGeoCoordinate> m_waypointsBefore;
    std::vector<SimEventMark> m_eventMarksBefore;
    QGeoCoordinate m_hoverMark;
    SimSdkScene* m_scene = nullptr;
    bool m_countKnown = true;
    std::uint64_t m_lastMarkId = 0;
    EngineJournal m_journal;
};

// What one route check was asked with (the stand-in's record of calls).
struct SimRouteCheckCall {
    std::unordered_map<GroundCheckFilters, bool> filters;
    std::vector<int> excludedClasses;
    bool fromEditor = false;
    double safetyDepth = 0.0;
    double safetyContour = 0.0;
    double safetyHeight = 0.0;
    double minDistance = 0.0; // NM
    std::size_t waypoints = 0;
};

// The routes manager: the route shown for editing, drawn on the first scene it is given, the
// routes shown on the chart, the voyage (a started route, SimVoyage.h, or while none was started
// the scripted voyage, tracked for every step it is asked about), and the route check and route
// coverage over the sample chart (SimRouteCheck.cpp). createRouteBuilder shows the module's route
// in the one route editor, so that picks and drags find its elements. stopRouteEditing keeps the
// route shown and stores it in the editor's file when the routes module stores a route that lies
// where it is shown (a saved edit); otherwise the edit was dropped, the route as it was opened
// comes back and the file is removed. Without a view of the stored routes every edit counts as kept.
//
// Threads: startVoyage and stopVoyage come from the module's pool tasks, the tracking steps from
// its GUI thread; the voyage is guarded by its mutex. Events 36 and 37 go through the notifier
// (the bridge's dispatcher), so they never arrive within the call.
class SimRoutesManager : public SimSceneUser<IRoutesManager> {
public:
    using Notify = std::function<void(int eventId, std::any const& payload)>;
    using ShipSource = std::function<bool(SimVoyageShip& ship)>;

    explicit SimRoutesManager(std::shared_ptr<SimChartData const> chart = SimChartData::sample());
    ~SimRoutesManager() override;
    // The chart the checks, depths and coverage answer from from now on (the installed cells
    // changed); a check running keeps the chart it started with.
    void setChart(std::shared_ptr<SimChartData const> chart);
    bool checkRoute(ISDKScene* scene, RouteSP route, std::unordered_map<GroundCheckFilters, bool> const& filters,
                    std::vector<int> const& excludedClasses, bool fromEditor, double safetyDepth,
                    double safetyContour, double safetyHeight, double minDistance,
                    std::vector<std::shared_ptr<WaypointCheckResult>>& results) override;
    bool getRouteCoverageDatasets(RouteSP route, std::uint64_t startSeconds,
                                  std::vector<ChartCells>& datasets) override;
    // Simulation side: every route check's arguments, and an engine whose checks and coverage
    // searches fail.
    std::vector<SimRouteCheckCall> routeChecks() const;
    void setRouteCheckFailing(bool failing) { m_routeCheckFailing = failing; }
    void setCoverageFailing(bool failing) { m_coverageFailing = failing; }
    // One depth per waypoint: the charted depth of the sample chart's depth areas under it (the
    // least depth of the innermost area), 0.0 where none lies. Journalled as
    // "calculateRouteDepths" with the route's uid.
    bool calculateRouteDepths(RouteSP route, std::vector<double>& depths) override;
    // Simulation side: an engine whose depth computation fails.
    void setDepthsFailing(bool failing) { m_depthsFailing = failing; }
    std::shared_ptr<IRouteEditor> routeEditor() override;
    std::shared_ptr<IRouteBuilder> createRouteBuilder(std::shared_ptr<Route> route) override;
    bool stopRouteEditing() override;
    bool calculateVoyageParameters(std::shared_ptr<VoyagePredictParameters> prediction,
                                   IVoyageParametersSP& parameters) override;
    // Journalled as "generateSARRoute" with the pattern type and the route's uid (SimSarPatterns.h).
    bool generateSARRoute(SARPatternParams const& params, std::shared_ptr<Route> route) override;
    // The parameters of the last generation.
    SARPatternParams lastSarParams() const;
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
    bool isEditing() const;
    // A refused createRouteBuilder answers empty, a refused stopRouteEditing false.
    void setRefuseBuilder(bool refuse);
    void setRefuseStop(bool refuse);
    // A refused stopVoyage answers false, keeps the voyage and sends no event 37.
    void setRefuseVoyageStop(bool refuse) { m_refuseVoyageStop = refuse; }
    // The routes the routes module stores, read when an editing ends (GUI thread).
    void setStoredRoutes(std::function<std::vector<Route>()> stored);
    // Draws the route open for editing, the routes shown (showRoute) and the route of the
    // voyage on the first of the scenes (the main one); the manager's scene handler calls it.
    // The voyage's route is drawn while the voyage runs, shown or not, as the active route; it
    // is left out of the planned routes' drawing meanwhile.
    void drawOn(SceneList const& scenes);
    static constexpr int kShownRoutesDrawing = -4;
    static constexpr int kActiveRouteDrawing = -6;

private:
    void notify(int eventId, std::any const& payload) const;
    void drawShown(SceneList const& scenes) const;

    mutable std::mutex m_sarMutex;
    SARPatternParams m_lastSarParams;
    mutable std::mutex m_routeMutex;
    std::shared_ptr<SimRouteEditor> m_route;
    bool m_editing = false;
    bool m_refuseBuilder = false;
    bool m_refuseStop = false;
    std::atomic<bool> m_refuseVoyageStop{false};
    std::function<std::vector<Route>()> m_storedRoutes;
    EngineJournal m_journal;

    class Hazards; // the chart's objects as route-check hazards, built once per chart
    struct CheckedChart {
        std::shared_ptr<SimChartData const> chart;
        std::shared_ptr<Hazards const> hazards;
    };
    CheckedChart checkedChart() const;
    mutable std::mutex m_chartMutex;
    CheckedChart m_checked;
    mutable std::mutex m_checksMutex;
    std::vector<SimRouteCheckCall> m_checks;
    std::atomic<bool> m_routeCheckFailing{false};
    std::atomic<bool> m_coverageFailing{false};
    std::atomic<bool> m_depthsFailing{false};
    mutable std::mutex m_voyageMutex;
    std::unique_ptr<SimActiveVoyage> m_voyage;
    SimVoyage m_scriptedVoyage; // tracked while no route was started
    std::vector<std::wstring> m_shown;
    std::map<std::wstring, std::vector<QGeoCoordinate>> m_shownLegs;
    Notify m_notify;
    ShipSource m_shipSource;
};

} // namespace sim
