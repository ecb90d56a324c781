#pragma once
// The chart engine's editing layers of a scene: the geometry edit layer (11) with its vertex
// handles and selection mark, the markers layer (1) with the user markers the module hands it and
// their highlight, and the search-and-rescue layer (12). The first two offer their objects to the
// scene's picking; all journal the calls they receive.
//
// Threads: called from the GUI thread; picking may read them from any thread, so their state is
// guarded by their mutex.

#include "SimChartEngine.h"

#include <velmora/markers/IMarkers.h>

#include <QRectF>

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sim {

// A layer whose objects the scene offers to picking, after the chart's own.
class SimPickableLayer {
public:
    virtual ~SimPickableLayer() = default;
    // Appends the layer's objects lying in the box (x longitude, y latitude).
    virtual void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const = 0;
};

class SimGeometryEditLayer : public IGeometryEditLayer, public SimPickableLayer {
public:
    static constexpr int kHandleKind = 224;
    static constexpr int kHandleClass = 61157;
    static constexpr int kIndexAttribute = 56001;

    SimGeometryEditLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    int geometryType() const override;
    void points(std::vector<QGeoCoordinate>& out) const override;
    void insertPoint(unsigned index, QGeoCoordinate const& point) override;
    void movePoint(unsigned index, QGeoCoordinate const& point) override;
    void removePoint(unsigned index) override;
    // Journalled as "clear"; false while refusals are set (the vertices stay).
    bool clear() override;
    void showSelector(QGeoCoordinate const& point) override;
    void hideSelector() override;
    // GUI thread: the reference lives until the next setBoundary.
    std::vector<QGeoCoordinate> const& boundary() const override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;

    // Journalled as "setGeometryType" with the type.
    void setGeometryType(int type) override;
    // Simulation side: what the editing models prepare, and what is drawn.
    void setClearRefused(bool refused) { m_clearRefused = refused; }
    void setBoundary(std::vector<QGeoCoordinate> boundary);
    std::vector<QGeoCoordinate> vertices() const;
    QGeoCoordinate selector() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    int m_type = 0;
    std::vector<QGeoCoordinate> m_vertices;
    std::vector<QGeoCoordinate> m_boundary;
    QGeoCoordinate m_selector;
    std::atomic<bool> m_clearRefused{false};
    EngineJournal m_journal;
};

class SimMarkersLayer : public IMarkersLayer, public SimPickableLayer {
public:
    static constexpr int kMarkerKind = 1000;
    static constexpr int kMarkerClass = 100004;
    static constexpr int kNumberAttribute = 1000002;

    SimMarkersLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setHighlight(QGeoCoordinate const& position) override;
    void moveMarker(QGeoCoordinate const& position, int id) override;
    // Journalled as "setMarkers" with own ship's position and the number of markers; forgets the
    // moves made since the last list.
    void setMarkers(QGeoCoordinate const& ownShip, std::vector<Marker> const& markers) override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;

    // The markers as drawn, moves included.
    std::vector<Marker> markers() const;
    QGeoCoordinate highlight() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<Marker> m_markers;
    std::map<int, QGeoCoordinate> m_moved;
    QGeoCoordinate m_highlight;
    EngineJournal m_journal;
};

// Layer 12 of the main scene: the commence search point (a circled cross) and the search area
// (a closed outline). Journalled as "setCommencePoint", "setSearchArea" (the number of points)
// and "clear".
class SimSARLayer : public velmora::vlm_sdk::ISARLayer {
public:
    SimSARLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setCommencePoint(QGeoCoordinate const& point) override;
    void setSearchArea(std::vector<QGeoCoordinate> const& area) override;
    void clear() override;

    QGeoCoordinate commencePoint() const;
    std::vector<QGeoCoordinate> searchArea() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    QGeoCoordinate m_commencePoint;
    std::vector<QGeoCoordinate> m_searchArea;
    EngineJournal m_journal;
};

} // namespace sim
