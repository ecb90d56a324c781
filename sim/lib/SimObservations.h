#pragma once
// The stand-in chart engine's manual position fix: layer 13 of the main scene, which draws the
// lines of position being entered, the computed fixes and the saved observations, and the fix
// calculator, which intersects bearings and distances on the WGS-84 ellipsoid (GeographicLib).
//
// Threads: the layer keeps its state under its own lock and its drawing under the scene's; the
// calculator reads own ship through a function that is safe from any thread.

#include <velmora/sdk/ISdk.h>

#include <functional>
#include <mutex>
#include <vector>

namespace sim {

class SimSdkScene;

// Own ship's present motion: position, course over ground (degrees) and speed over ground
// (knots); course and speed stay NaN while unknown. False without own ship.
using ShipMotion = std::function<bool(QGeoCoordinate& position, double& course, double& speed)>;

class SimObservationCalculator : public IObservationCalculator {
public:
    explicit SimObservationCalculator(ShipMotion motion) : m_motion(std::move(motion)) {}
    int calculate(int type, std::vector<LopPoint> const& lines, QGeoCoordinate& fix,
                  std::int64_t& fixTime) override;

    static constexpr int kFixed = 0;
    static constexpr int kTooFewLines = 1;
    static constexpr int kNoMotion = 2;
    static constexpr int kNoIntersection = 3;
    static constexpr int kInternalError = 4;

private:
    ShipMotion m_motion;
};

// Journalled on the scene as "observationLayer.setLops" (count), "observationLayer.addPoint"
// (label, kind), "observationLayer.removePoint" (index) and "observationLayer.setObservations"
// (count).
class SimObservationLayer : public IObservationLayer {
public:
    SimObservationLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setLops(std::vector<LopPoint> const& lops) override;
    void addObservationPoint(ObservationPoint const& point) override;
    bool removeObservationPoint(std::int64_t index) override;
    bool getObservationPoint(std::int64_t index, ObservationPoint& point) const override;
    std::int64_t observationPointCount() const override;
    void setObservations(std::vector<Observation> const& observations) override;

    // Simulation side.
    std::vector<LopPoint> lops() const;
    std::vector<ObservationPoint> points() const;
    std::vector<Observation> observations() const;

private:
    void redraw();
    static QString fixLabel(ObservationPoint const& point);

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<LopPoint> m_lops;
    std::vector<ObservationPoint> m_points;
    std::vector<Observation> m_observations;
};

} // namespace sim
