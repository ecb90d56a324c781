#pragma once
// The chart engine's measuring layers of the main scene: the EBL/VRM (2), a bearing line and
// range ring from an origin to an end point labelled with bearing and distance; the zoom box (3);
// and the loupe's outline (6) of the area the overview shows. Each journals the calls it receives.
//
// Threads: called from the GUI thread; what they draw is handed to the scene under its lock.

#include "SimChartEngine.h"

#include <QGeoCoordinate>

#include <mutex>

namespace sim {

class SimErblLayer : public IErblLayer {
public:
    SimErblLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setEndPoint(QGeoCoordinate const& end) override;
    void setOrigin(QGeoCoordinate const& origin, double heading) override;

    QGeoCoordinate origin() const;
    double heading() const;
    QGeoCoordinate endPoint() const;
    // Geodesic bearing (degrees) and distance (nautical miles) from origin to end; false while
    // either is missing.
    bool measure(double& bearing, double& distance) const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    QGeoCoordinate m_origin;
    double m_heading = 0.0;
    QGeoCoordinate m_end;
    EngineJournal m_journal;
};

class SimZoomToolLayer : public IZoomToolLayer {
public:
    SimZoomToolLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setBox(QGeoCoordinate const& a, QGeoCoordinate const& b, QGeoCoordinate const& c,
                QGeoCoordinate const& d) override;
    void clear() override;
    // The corners drawn now; empty when no box is drawn.
    QList<QGeoCoordinate> box() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    SimSdkScene& m_scene;
    int const m_id;
    EngineJournal m_journal;
};

class SimLoupeContourLayer : public IMainSceneContourLayerForLoupe {
public:
    SimLoupeContourLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setContour(QGeoCoordinate const& topLeft, QGeoCoordinate const& topRight, QGeoCoordinate const& bottomRight,
                    QGeoCoordinate const& bottomLeft) override;
    QList<QGeoCoordinate> contour() const;
    bool isVisible() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    SimSdkScene& m_scene;
    int const m_id;
    EngineJournal m_journal;
};

} // namespace sim
