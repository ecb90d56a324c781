#pragma once
// The stand-in chart engine's ground-check manager: the objects of the sample chart inside a
// check area that are dangerous for the check's safety depth, contour and height, the CATZOC of
// the quality area at a position, and the result's filter by kind.
//
// Threads: any; the chart is immutable and the added objects are guarded by the mutex.

#include "SimChartData.h"
#include "SimChartEngine.h"
#include "RecentRecords.h"

#include <velmora/sdk/ISdk.h>

#include <QPolygonF>
#include <QVariant>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {

// S-57 codes the stand-in uses.
enum SimClass : int {
    kClassBridge = 11,
    kClassBuoySafeWater = 18,
    kClassCable = 21,
    kClassDepthArea = 42,
    kClassLand = 71,
    kClassObstruction = 86,
    kClassRestrictedArea = 112,
    kClassSounding = 129,
    kClassRock = 153,
    kClassWreck = 159,
    kClassQuality = 308,
};
enum SimAttribute : int {
    kAttributeCatzoc = 72,
    kAttributeDepthMin = 87,
    kAttributeDepthMax = 88,
    kAttributeVerticalClearance = 181,
    kAttributeDepth = 187,
};

class SimGroundingCheckResults : public IGroundingCheckResults {
public:
    SimGroundingCheckResults(std::list<std::shared_ptr<IChartObject>> objects, std::list<QGeoCoordinate> area)
        : m_objects(std::move(objects)), m_area(std::move(area))
    {
    }
    std::list<QGeoCoordinate> const& checkArea() const { return m_area; }
    bool getObjects(std::list<std::shared_ptr<IChartObject>>& objects) const override;
    void filter(std::unordered_map<GroundCheckFilters, bool> const& filters) override;
    // The kind a filter switch names for an object: depth areas the safety contour, areas with
    // special conditions their area kind, all else navigational hazards.
    static GroundCheckFilters kindOf(IChartObject const& object);

private:
    std::list<std::shared_ptr<IChartObject>> m_objects;
    std::list<QGeoCoordinate> const m_area;
};

class SimGroundCheckManager : public IGroundCheckManager {
public:
    explicit SimGroundCheckManager(std::shared_ptr<SimChartData const> chart = SimChartData::sample());
    bool check(std::shared_ptr<GroundingCheckParameters> const& parameters,
               std::shared_ptr<IGroundingCheckResults>& results) override;
    bool getCatzoc(QGeoCoordinate const& position, std::shared_ptr<IChartObject>& area, int& catzoc) override;

    // Simulation side: further chart objects (cables, bridges, quality areas, ...) and a failing
    // engine.
    void addObject(std::shared_ptr<SimChartObject> object);
    // The chart the checks answer from from now on (the installed cells changed).
    void setChart(std::shared_ptr<SimChartData const> const& chart);
    void clearObjects();
    void setFailing(bool failing) { m_failing = failing; }
    // The checks' parameters, in order: the newest kKeptChecks only. Each carries its whole check
    // area (some kilobytes), and the module checks at every fix.
    static constexpr std::size_t kKeptChecks = 100;
    std::vector<GroundingCheckParameters> checks() const;
    // Whether an object is dangerous for the safety values of a check.
    static bool isDangerous(SimChartObject const& object, GroundingCheckParameters const& parameters);

private:
    std::vector<std::shared_ptr<SimChartObject>> chartObjects() const;

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<SimChartObject>> m_chartObjects;
    std::vector<std::shared_ptr<SimChartObject>> m_added;
    RecentRecords<GroundingCheckParameters> m_checks{kKeptChecks};
    std::atomic<bool> m_failing{false};
};

// Layer 17 of the main scene: the sector as its polyline, the beams as two more lines.
class SimGroundingCheckLayer : public IGroundingCheckGeometryLayer {
public:
    SimGroundingCheckLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setAlertBeams(QGeoCoordinate const& portStart, QGeoCoordinate const& portEnd,
                       QGeoCoordinate const& starboardStart, QGeoCoordinate const& starboardEnd) override;
    void setSector(std::list<QGeoCoordinate> const& sector) override;

private:
    SimSdkScene& m_scene;
    int m_id;
};

} // namespace sim
