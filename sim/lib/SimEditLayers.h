#pragma once
// The chart engine's editing layers of a scene: the geometry edit layer (11) with its vertex
// handles and selection mark, and the markers layer (1) with the user markers of the markers
// stand-in and their highlight. Both offer their objects to the scene's picking and journal the
// calls they receive.
//
// Threads: called from the GUI thread; picking may read them from any thread, so their state is
// guarded by their mutex.

#include "SimChartEngine.h"

#include <velmora/markers/IMarkers.h>

#include <QRectF>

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
    void setVisible(bool visible) override;
    int geometryType() const override;
    void points(std::vector<QGeoCoordinate>& out) const override;
    void insertPoint(unsigned index, QGeoCoordinate const& point) override;
    void movePoint(unsigned index, QGeoCoordinate const& point) override;
    void removePoint(unsigned index) override;
    void clear() override;
    void showSelector(QGeoCoordinate const& point) override;
    void hideSelector() override;
    // GUI thread: the reference lives until the next setBoundary.
    std::vector<QGeoCoordinate> const& boundary() const override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;

    // Simulation side: what the editing models prepare, and what is drawn.
    void setGeometryType(int type);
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
    EngineJournal m_journal;
};

class SimMarkersLayer : public IMarkersLayer, public SimPickableLayer {
public:
    static constexpr int kMarkerKind = 1000;
    static constexpr int kMarkerClass = 100004;
    static constexpr int kNumberAttribute = 1000002;

    SimMarkersLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    void setVisible(bool visible) override;
    void setHighlight(QGeoCoordinate const& position) override;
    void moveMarker(QGeoCoordinate const& position, int id) override;
    void appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const override;

    // Simulation side: the markers stand-in's store, read at every drawing and pick; refresh()
    // draws it again and forgets the moves made since.
    void setSource(std::function<std::vector<Marker>()> source);
    void refresh();
    // The markers as drawn, moves included.
    std::vector<Marker> markers() const;
    QGeoCoordinate highlight() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    void draw();

    SimSdkScene& m_scene;
    int const m_id;
    mutable std::mutex m_mutex;
    std::function<std::vector<Marker>()> m_source;
    std::map<int, QGeoCoordinate> m_moved;
    QGeoCoordinate m_highlight;
    EngineJournal m_journal;
};

} // namespace sim
