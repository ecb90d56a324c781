#pragma once
// The simulated chart engine: the wrapper module, its manager and managers, and the scene item
// "SceneFBO" in the QML module "SDKQMLGL" 1.0, which draws the sample chart (SimChartData) for
// its centre, scale, rotation and palette. Scenes, managers and layers journal the calls they
// receive for inspection by tests.
//
// Threads: a scene is called from the GUI thread, the render thread and pool threads; its state
// is guarded by its mutex. The chart data is immutable.

#include "SimChartData.h"
#include "SimS57Cell.h"
#include "SimChartView.h"
#include "SimRadarPicture.h"
#include "SimAisDecoder.h"
#include "SimTargetPortrayal.h"
#include "SimTargets.h"
#include "SimTraffic.h"
#include "RecentRecords.h"

#include <velmora/markers/IMarkers.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/waterposts/IWaterpostsLayer.h>

#include <QPolygonF>
#include <QQuickFramebufferObject>
#include <limits>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace sim {

// One call received by a scene, manager or layer, as "operation", its two arguments.
struct EngineCall {
    std::string operation;
    QVariant first;
    QVariant second;
};

// The newest calls only (see RecentRecords).
class EngineJournal {
public:
    void record(std::string operation, QVariant first = {}, QVariant second = {});
    std::vector<EngineCall> calls() const;
    // The calls of one operation, in order.
    std::vector<EngineCall> calls(std::string const& operation) const;

private:
    mutable std::mutex m_mutex;
    RecentRecords<EngineCall> m_calls;
};

class SimSdkScene;
class SimOwnship;
class SimRoutesManager;
class SimGroundCheckManager;

// An object of the chart engine: a feature of the chart, an object the module drew into one of
// its layers, or a target. Attributes are read by code.
class SimChartObject : public IChartObject {
public:
    // Kind of a chart feature (kinds of the module's layers are their own).
    static constexpr int kFeatureKind = 1;

    // An object at one position, as picking sees it.
    SimChartObject(int kind, int classCode, QGeoCoordinate position, std::map<int, QVariant> attributes = {},
                   std::shared_ptr<ITarget> target = {});
    // A chart feature with its geometry: one point, an open line or a closed ring.
    SimChartObject(int classCode, std::map<int, QVariant> attributes, std::vector<QGeoCoordinate> coordinates);
    bool getClassCode(int& code) const override;
    bool getAttributeValue(int attributeCode, QVariant& value) const override;
    bool getKind(int& kind) const override;
    bool getTarget(std::shared_ptr<ITarget>& target) const override;
    bool getCell(std::shared_ptr<IChartCell>& cell) const override;
    bool getCoordinates(std::vector<QGeoCoordinate>& coordinates) const override;
    // The same feature: class, kind, geometry and attributes alike.
    bool isEqual(IChartObject const& other) const override;
    int orderKey() const override { return m_orderKey; }
    QGeoCoordinate position() const { return m_position; }
    int classCode() const { return m_classCode; }
    std::vector<QGeoCoordinate> const& coordinates() const { return m_coordinates; }
    std::map<int, QVariant> const& attributes() const { return m_attributes; }
    // Set while the chart's features are built, before any thread reads them.
    void setOrderKey(int key) { m_orderKey = key; }
    // The cell a chart feature belongs to; set while the chart's features are built.
    void setCell(std::shared_ptr<IChartCell> cell) { m_cell = std::move(cell); }
    // Features that belong to this one (the light of a buoy).
    void addSlave(std::shared_ptr<SimChartObject> slave) { m_slaves.push_back(std::move(slave)); }
    std::vector<std::shared_ptr<SimChartObject>> const& slaves() const { return m_slaves; }

private:
    int m_kind;
    int m_classCode;
    QGeoCoordinate m_position;
    std::map<int, QVariant> m_attributes;
    std::vector<QGeoCoordinate> m_coordinates;
    std::shared_ptr<ITarget> m_target;
    int m_orderKey = 0;
    std::shared_ptr<IChartCell> m_cell;
    std::vector<std::shared_ptr<SimChartObject>> m_slaves;
};

// A custom drawing layer: draws the polyline it is given while visible.
class SimLayer : public ILayer {
public:
    explicit SimLayer(SimSdkScene& scene) : m_scene(scene) {}
    bool setVisible(bool visible) override;
    bool isVisible() const;
    void setPolyline(QList<QGeoCoordinate> const& polyline);

protected:
    SimSdkScene& m_scene;
};

// Layer 10 of the main scene: draws the boundaries of the cells it holds.
class SimCellBoundaryLayer : public SimLayer, public ICellBoundaryLayer {
public:
    SimCellBoundaryLayer(SimSdkScene& scene, int id) : SimLayer(scene), m_id(id) {}
    // False, changing nothing, when a cell is null; a cell already drawn (or, for removeCells, not
    // drawn) is left as it is.
    bool addCells(ChartCells const& cells) override;
    bool removeCells(ChartCells const& cells) override;
    bool isCellShown(std::shared_ptr<IChartCell> const& cell) const override;
    ChartCells cells() const;

private:
    void redrawBoundaries();
    int const m_id;
    mutable std::mutex m_mutex;
    ChartCells m_cells;
};

// Layer 8 of the main scene: draws each water-level gauge post as a small diamond; journalled as
// "waterpostsLayer.setPosts" with the number of posts.
class SimWaterpostsLayer : public SimLayer, public IWaterpostsLayer {
public:
    SimWaterpostsLayer(SimSdkScene& scene, int id) : SimLayer(scene), m_id(id) {}
    void setPosts(std::vector<WaterPost> const& posts) override;
    std::vector<WaterPost> posts() const;

private:
    int const m_id;
    mutable std::mutex m_mutex;
    std::vector<WaterPost> m_posts;
};

class SimChartsInfo : public IChartsInfo {
public:
    SimChartsInfo(std::shared_ptr<SimChartData const> chart, double sceneScale)
        : m_chart(std::move(chart)), m_sceneScale(sceneScale)
    {
    }
    bool cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const override;
    bool overscale(QGeoCoordinate const& position, double& ratio) const override;
    bool isCovered(QGeoCoordinate const& position) const override;
    bool areaName(bool anyArea, QGeoCoordinate const& position, QString& name) const override;
    bool distanceMark(QGeoCoordinate const& position, DistanceMarkInfo& mark) const override;

private:
    // The cells at a position, the one the view draws at its scale first.
    ChartCells cellsInUseAt(QGeoCoordinate const& position) const;

    std::shared_ptr<SimChartData const> m_chart;
    double m_sceneScale;
};

// Everything a scene's picture is painted from.
struct SceneContent {
    ChartView view;
    std::map<int, LayerDrawing> layers;
    std::shared_ptr<SimChartData const> chart;
    SceneOverlay overlay;
    std::optional<RadarPicture> radar;

    bool operator==(SceneContent const& o) const
    {
        return chart == o.chart && view == o.view && overlay == o.overlay && layers == o.layers && radar == o.radar;
    }
};

class SimSdkScene : public ISDKScene {
public:
    explicit SimSdkScene(std::shared_ptr<SimChartData const> chart = SimChartData::sample());

    void update() override;
    bool setScale(double denominator) override;
    bool scale(double& denominator) const override;
    bool bestScale(double& denominator) const override;
    unsigned int resolution() const override;
    bool setCenter(QGeoCoordinate const& center) override;
    bool getCenter(QGeoCoordinate& center) const override;
    bool createCustomLayer(unsigned layerId) override;
    ILayer* getLayer(int layerId) override;
    bool setProperty(PortrayalParameterScene code, QVariant const& value) override;
    bool getProperty(PortrayalParameterScene code, QVariant& value) const override;
    bool setOption(int option, QVariant const& value) override;
    bool getOption(int option, QVariant& value) const override;
    bool setDisplaySetting(int setting, QVariant const& value) override;
    bool convertPoint(int kind, QPointF& point) const override;
    std::shared_ptr<IChartsInfo> chartsInfo() const override;
    // The cells drawn at the centre and the four corners of the view, each once.
    std::shared_ptr<IChartsInView> chartsInView() const override;
    bool pixelsPerNauticalMile(double& pixels) const override;
    bool getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const override;
    bool showDisplayGroup(std::string const& key, bool visible) override;
    bool getDisplayGroupVisibility(std::string const& key, bool& visible) const override;
    bool updateAnchorWatch() override;
    bool showGroundingCheckResults(std::shared_ptr<IGroundingCheckResults> const& results,
                                   bool drawCheckZone) override;

    bool zoomAt(double factor, double x, double y) override;
    // The chart's aids, wrecks, obstructions and depth areas in the box, then the AIS and then the
    // ARPA targets lying in it (each book by id, as target objects of class 52004 carrying their
    // target), then the placed objects lying in it, then the objects of the editing layers (vertex
    // handles, markers), each in the order they were read or placed.
    bool objectsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                       std::list<std::shared_ptr<IChartObject>>& objects) const override;
    void setRotation(double degrees) override;
    double rotation() const override;
    // Journalled as "highlight" and "clearHighlight"; drawn as a frame about the object.
    bool highlight(std::shared_ptr<IChartObject> const& object) override;
    bool clearHighlight() override;
    std::shared_ptr<IChartObject> highlighted() const;
    // The highlight's frame about an object's points: a small square about a point, else the
    // points themselves.
    static QList<QGeoCoordinate> highlightFrame(std::vector<QGeoCoordinate> const& points);
    // The objects of a cell's updates the SENC manager shows, each framed as a highlight.
    static constexpr int kUpdateDrawing = -3;
    static constexpr int kCellBoundaryLayer = 10;
    static constexpr int kRendezvousLayer = 15;
    // The chart drawing itself: while this layer (made by the module) is hidden the scene draws
    // no chart, only the module's layers, the targets and the radar picture.
    static constexpr int kChartLayer = 16;
    bool isChartShown() const;
    // The module's drawing layers refuse to be shown or hidden, as an engine busy loading does.
    void refuseLayerSwitches(bool refuse);
    static constexpr int kHighlightDrawing = -2;

    // Simulation side.
    // Changes what a layer draws (the grounding-check result under kGroundingResultDrawing).
    void changeLayerDrawing(int id, std::function<void(LayerDrawing&)> const& change);
    static constexpr int kGroundingCheckLayer = 17;
    static constexpr int kGeometryEditLayer = 11;
    static constexpr int kMarkersLayer = 1;
    static constexpr int kSarLayer = 12;
    static constexpr int kWaterpostsLayer = 8;
    static constexpr int kErblLayer = 2;
    static constexpr int kZoomToolLayer = 3;
    static constexpr int kLoupeContourLayer = 6;
    // The logbook's layers: the sailed track, the logged alarms and the event marks.
    static constexpr int kLogbookTrackLayer = 4;
    static constexpr int kLogbookAlertsLayer = 5;
    static constexpr int kEventMarksLayer = 7;
    // Lines of position, fixes and saved observations.
    static constexpr int kObservationLayer = 13;
    // While set, reading the scale fails (an engine without a view yet).
    void setScaleUnreadable(bool unreadable) { m_scaleUnreadable = unreadable; }
    // The resolution figure the scene reports (default 2000: a route hit tolerance of 10 pixels).
    void setResolution(unsigned int figure) { m_resolution = figure; }
    // Offered by every scene without being made: the radio-station targets.
    static constexpr int kNavmarineTargetsLayer = 14;
    static constexpr int kGroundingResultDrawing = -1;
    // A feature of the chart as picking sees it: the object and, for an area, its outline.
    struct ChartFeature {
        std::shared_ptr<SimChartObject> object;
        QPolygonF area;   // (longitude, latitude); empty for a point feature
    };
    // Objects of the module's layers and targets that the scene offers to picking.
    void placeObject(std::shared_ptr<SimChartObject> object);
    void removeObject(std::shared_ptr<SimChartObject> const& object);
    // The anchor circle applied by the last updateAnchorWatch (properties 1041 to 1044); empty
    // while no watch is on.
    std::optional<AnchorCircle> anchorCircle() const;
    // The own ship the scene draws, and the second own-ship object it marks while property 1011
    // is set; set by the own-ship manager when it is given the scene.
    void setOwnship(std::weak_ptr<SimOwnship const> ownship, std::weak_ptr<SimOwnship const> discrepancyMark = {});
    // Kind of the target objects the scene offers to picking.
    static constexpr int kTargetKind = 2;
    static constexpr int kTargetClass = 52004;
    // The scene property that shows the second own-ship object as the discrepancy mark.
    static constexpr int kDiscrepancyMarkProperty = 1011;
    // The scene properties of own ship's velocity vector: drawn over ground (1001) for a time in
    // seconds (1003); the targets' vectors are drawn for theirs (3007, 2001) in seconds too.
    static constexpr int kOwnShipVectorOverGroundProperty = 1001;
    static constexpr int kOwnShipVectorLengthProperty = 1003;
    // The targets of an AIS or ARPA manager, drawn as its target layer portrays them (with the
    // manager's properties) and offered to picking as drawn; set by the manager when it is given
    // the scene.
    void setTargetBook(int targetType, std::weak_ptr<SimTargetBook const> book,
                       std::weak_ptr<SimManagerProperties const> properties = {});
    // The targets as the scene draws them now, AIS before ARPA.
    std::vector<TargetSymbol> targetSymbols() const;
    // The targets as the scene's frames draw them: portrayed anew at most every
    // kTargetFrameInterval while only their reports and their sailing changed them (a target
    // reports every few seconds: a thousand of them would otherwise cost a portrayal at each
    // frame), and at once when a property the target layers read, a manager's property, a
    // selection, an activation or the targets in a book changed.
    std::vector<TargetSymbol> frameTargetSymbols() const;
    static constexpr std::chrono::milliseconds kTargetFrameInterval{500};
    // Replaces the steady clock that times the frames' portrayals.
    void setClock(std::function<std::chrono::steady_clock::time_point()> clock);
    // How often the frames' targets were portrayed (inspection).
    int frameTargetPortrayals() const;
    // Called when what the target layers show changed outside the scene.
    void targetsChanged() { redraw(); }
    // What the scene draws over the chart, its targets as the frames draw them.
    SceneOverlay overlay() const;
    // The radar picture, drawn while property 61 is on and a radar range is known.
    static constexpr int kRadarOverlayProperty = 61;
    void setRadarPicture(std::shared_ptr<SimRadarPictureState const> state);
    std::optional<RadarPicture> radarPicture() const;
    // The areas where the chart is not drawn (hidden cells), set by the SENC manager.
    void setHiddenChart(std::vector<QPolygonF> areas);
    // The features of the drawn installed cells, drawn over the sample chart and offered to
    // picking (null: none).
    void setInstalledChart(std::shared_ptr<SimChartData const> chart);
    // Every installed cell: what the scene's cell queries answer from (charts info, charts in
    // view, best scale, the pick report's cells). The sample chart until set.
    void setQueriedChart(std::shared_ptr<SimChartData const> chart);
    std::shared_ptr<SimChartData const> queriedChart() const;
    void setSize(QSizeF const& size);
    ChartView view() const;
    std::map<int, LayerDrawing> layerDrawings() const;
    std::vector<int> layerIds() const;
    std::shared_ptr<SimChartData const> chart() const { return m_chart; }
    // What the scene's picture is painted from, taken at once.
    SceneContent content() const;
    EngineJournal const& journal() const { return m_journal; }
    // The visibility of a display group of the fixed trees, or false for an unknown key.
    bool isDisplayGroupVisible(std::string const& key) const;
    // Replaces the engine's display categories (tests of other presentations).
    void setDisplayGroupsTrees(std::vector<DisplayGroupsTree> trees);
    // Failure injection: a refused key cannot be shown or hidden; refused trees are not handed out.
    void setDisplayGroupRefused(std::string const& key, bool refused);
    void setDisplayGroupsTreesRefused(bool refused);
    // Called, from any thread, when the scene has to be drawn again or its view changed.
    void setChangeHandlers(std::function<void()> redraw, std::function<void()> scaleChanged,
                           std::function<void()> centreChanged);

private:
    friend class SimLayer;
    friend class SimWaterpostsLayer;
    friend class SimNavmarineTargetsLayer;
    friend class SimRendezvousLayer;
    friend class SimObservationLayer;
    void redraw();
    // Each book's targets the scene shows now.
    std::vector<std::pair<std::shared_ptr<SimTargetBook const>, std::vector<TargetSymbol>>> shownTargets() const;
    struct TargetSourceNow {
        int type;
        std::shared_ptr<SimTargetBook const> book;
        std::map<int, QVariant> manager; // the manager's properties
    };
    // The books drawn and the scene's portrayal properties.
    std::pair<std::vector<TargetSourceNow>, std::map<int, QVariant>> targetSources() const;

    std::shared_ptr<SimChartData const> const m_chart;
    mutable std::mutex m_mutex;
    ChartView m_view;
    std::map<int, std::unique_ptr<ILayer>> m_layers;
    std::map<int, LayerDrawing> m_drawings;
    bool m_refuseLayerSwitches = false;
    std::map<int, QVariant> m_properties;
    std::map<int, QVariant> m_options;
    std::map<int, QVariant> m_displaySettings;
    std::optional<AnchorCircle> m_anchorCircle;
    std::vector<QPolygonF> m_hiddenChart;
    std::shared_ptr<SimChartData const> m_installedChart;
    std::vector<ChartFeature> m_installedFeatures;   // of m_installedChart
    std::shared_ptr<SimChartData const> m_queriedChart;
    std::weak_ptr<SimOwnship const> m_ownship;
    std::weak_ptr<SimOwnship const> m_discrepancyMark;
    struct TargetSource {
        std::weak_ptr<SimTargetBook const> book;
        std::weak_ptr<SimManagerProperties const> properties;
    };
    std::shared_ptr<SimRadarPictureState const> m_radarPicture;
    // By target type: AIS before ARPA.
    std::map<int, TargetSource> m_targetBooks;
    std::vector<DisplayGroupsTree> m_displayGroupsTrees;
    std::set<std::string> m_refusedDisplayGroups;
    bool m_displayGroupsTreesRefused = false;
    std::function<void()> m_redraw;
    std::function<void()> m_scaleChanged;
    std::function<void()> m_centreChanged;
    std::vector<std::shared_ptr<SimChartObject>> m_placedObjects;
    std::shared_ptr<IChartObject> m_highlighted;
    std::vector<ChartFeature> const m_chartFeatures;
    mutable EngineJournal m_journal;   // reads are journalled too
    // What the frames' targets were portrayed from, and when.
    struct FrameTargets {
        std::map<int, QVariant> portrayal;
        std::vector<std::tuple<int, SimTargetBook const*, std::uint64_t, std::map<int, QVariant>>> books;
        std::chrono::steady_clock::time_point portrayedAt;
        std::vector<TargetSymbol> symbols;
    };
    mutable std::mutex m_frameTargetsMutex;   // held while portraying: frames of both threads share one
    mutable std::optional<FrameTargets> m_frameTargets;
    mutable int m_frameTargetPortrayals = 0;
    std::function<std::chrono::steady_clock::time_point()> m_clock = [] { return std::chrono::steady_clock::now(); };
    std::atomic<unsigned int> m_resolution{2000};
    std::atomic<bool> m_scaleUnreadable{false};
};

// The chart scene item of the main window.
class SceneFBO : public QQuickFramebufferObject, public IScene {
    Q_OBJECT
    Q_INTERFACES(IScene)
public:
    explicit SceneFBO(QQuickItem* parent = nullptr);
    Renderer* createRenderer() const override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

    void setGLContext(QOpenGLContext* context) override;
    ISDKScene* sdkScene() override { return &m_scene; }
    void onBeforeRendering() override { ++m_renderPasses; }
    void onAfterRendering() override {}
    SimSdkScene& simScene() { return m_scene; }
    // Render passes of the window seen by this scene since it joined them.
    int renderPasses() const { return m_renderPasses; }
    // Frames the item asked of its window: one when what the scene shows changed, none for a
    // redraw that changes nothing, one for the redraws asked for before the item could answer.
    int framesRequested() const { return m_framesRequested; }
    // Takes the scene's content for a frame; the renderer calls it while the GUI thread waits.
    SceneContent const& contentForFrame();
    // What the item's last frame showed or asked for (GUI thread).
    SceneContent const& contentShown() const { return m_shown; }
    // At a synchronisation, while the GUI thread waits: the scene's content when a redraw the item
    // has not answered yet changed it since the last frame the item asked for or took.
    bool takeUnansweredContent(SceneContent& content);
    QOpenGLContext* glContext() const { return m_context; }

    Q_INVOKABLE double sceneScale() const;
    Q_INVOKABLE void setSceneScale(double value);
    Q_INVOKABLE QGeoCoordinate center() const;
    Q_INVOKABLE void setGeoCenter(double latitude, double longitude);

    // The module's input handlers, called inside the item's own event delivery.
    void setMouseEventHandler(MouseHandler handler) override { m_mouseHandler = std::move(handler); }
    void setWheelEventHandler(WheelHandler handler) override { m_wheelHandler = std::move(handler); }
    void setTouchEventHandler(TouchHandler handler) override { m_touchHandler = std::move(handler); }
    void setHoverEventHandler(HoverHandler handler) override { m_hoverHandler = std::move(handler); }

    // Registers "SceneFBO" in "SDKQMLGL" 1.0; the host does it before it loads the module.
    static void registerQmlType();

signals:
    void sceneScaleChanged();
    void sceneCenterChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    void deliverMouse(QMouseEvent* event);
    void deliverHover(QHoverEvent* event);
    // Asks for a frame when the scene's content differs from the one shown (GUI thread).
    void refresh();

    MouseHandler m_mouseHandler;
    WheelHandler m_wheelHandler;
    TouchHandler m_touchHandler;
    HoverHandler m_hoverHandler;
    SimSdkScene m_scene;
    std::atomic<QOpenGLContext*> m_context{nullptr};
    std::atomic<int> m_renderPasses{0};
    // The content of the last frame asked for; GUI thread, or the render thread while it waits.
    SceneContent m_shown;
    std::atomic<bool> m_refreshPosted{false};   // a refresh is on its way to the GUI thread
    int m_framesRequested = 0;
};

// A manager that records the scenes it was given.
template <typename Interface>
class SimSceneUser : public Interface {
public:
    void setScenes(SceneList const& scenes) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_scenes = scenes;
        }
        if (m_onSetScenes)
            m_onSetScenes(scenes);
    }
    // Called after every setScenes; set before the manager is handed out.
    void onSetScenes(std::function<void(SceneList const&)> handler) { m_onSetScenes = std::move(handler); }
    SceneList scenes() const
    {
        std::lock_guard lock(m_mutex);
        return m_scenes;
    }

private:
    mutable std::mutex m_mutex;
    SceneList m_scenes;
    std::function<void(SceneList const&)> m_onSetScenes;
};

// One own-ship object: attributes by code (doubles), position and past track. Called from any
// thread; guarded by its mutex.
class SimOwnship : public IOwnship {
public:
    bool setPosition(QGeoCoordinate const& position) override;
    bool getPosition(QGeoCoordinate& position) const override;
    bool setAttribute(VesselAttributeCode code, QVariant const& value) override;
    bool getAttribute(VesselAttributeCode code, QVariant& value) const override;
    bool resetPastTrack() override;
    bool isOutsideAnchorCircle() const override;

    // Simulation side.
    // A refused code answers false to both attribute operations.
    void setRefused(int code, bool refused);
    // The main scene whose anchor circle the test reads.
    void setMainScene(std::function<std::optional<AnchorCircle>()> anchorCircle);
    // The past track in segments: a position set invalid (own ship without a fix) ends one, the
    // next valid position starts the next. It holds the newest kPastTrackPoints positions at most:
    // twelve hours at a fix a second, the past track the module's standard display shows.
    static constexpr std::size_t kPastTrackPoints = 43200;
    std::vector<std::vector<QGeoCoordinate>> pastTrack() const;
    std::optional<double> attribute(int code) const;
    // The position, and the course and speed over ground when known (left as given otherwise);
    // false without a position.
    bool motion(QGeoCoordinate& position, double& course, double& speed) const;
    OwnShipDrawing drawing() const;
    EngineJournal const& journal() const { return m_journal; }

private:
    // Lets the oldest positions go once the track holds more than kPastTrackPoints. Under the mutex.
    void trimPastTrack();

    mutable std::mutex m_mutex;
    std::map<int, double> m_attributes;
    std::set<int> m_refused;
    QGeoCoordinate m_position;
    std::vector<std::vector<QGeoCoordinate>> m_pastTrack;
    std::size_t m_pastTrackPoints = 0; // over all segments
    std::function<std::optional<AnchorCircle>()> m_anchorCircle;
    EngineJournal m_journal;
};

// Own ship (object 0) and the second own-ship object (1); the first scene given is the main one.
// The man-overboard mark is drawn on every scene given (under kMobDrawing) and journalled as
// "addMob" with the position and "removeMob" with the kind.
class SimOwnshipManager : public SimSceneUser<IOwnshipManager> {
public:
    static constexpr int kMobDrawing = -3;

    SimOwnshipManager();
    std::weak_ptr<IOwnship> getOwnship(unsigned index) override;
    // Refused for an invalid position (or while refusals are set); a new mark replaces the old.
    bool addMob(QGeoCoordinate const& position) override;
    // Removing when no mark is shown succeeds: nothing stays on the chart.
    bool removeMob(int kind) override;
    void setScenes(SceneList const& scenes) override;
    std::shared_ptr<SimOwnship> ownship(unsigned index) const;
    // An absent object answers an empty reference.
    void setObjectPresent(unsigned index, bool present);

    // Simulation side: the mark shown (invalid while none), and refusals of both operations.
    QGeoCoordinate mob() const;
    void setMobRefused(bool refused) { m_mobRefused = refused; }
    EngineJournal const& journal() const { return m_journal; }

private:
    void drawMob(SceneList const& scenes) const;

    std::shared_ptr<SimOwnship> m_objects[2];
    std::atomic<bool> m_present[2] = {true, true};
    mutable std::mutex m_mobMutex;
    QGeoCoordinate m_mob;
    std::atomic<bool> m_mobRefused{false};
    EngineJournal m_journal;
};

class SimAisManager : public SimTargetOwner<SimSceneUser<IAisManager>> {
public:
    bool setProperty(AisProperties code, QVariant const& value) override;
    // Journalled as "addSentences" with the sentences. Each is decoded: a station heard joins the
    // book (or its target takes the news) as the kind its reports and MMSI tell (an aid to
    // navigation, a SART, AIS MOB or EPIRB-AIS device, a class A or B vessel) and sails on from its
    // last reported position; a
    // sentence that cannot be decoded is logged with the reason and changes nothing. False when
    // one of them was refused.
    bool addSentences(std::vector<std::string> const& sentences) override;
    bool getTargetActivation(unsigned long& id, bool& active) override { return targets().activation(id, active); }
    bool setTargetActivation(unsigned long& id, bool active) override { return targets().setActivation(id, active); }
    // Journalled as "deactivateAllTargets"; switches every target of the book off.
    bool deactivateAllTargets() override;
    // By the MMSI's form: nine digits beginning with 99 belong to aids to navigation.
    bool isAtonByMmsi(std::uint64_t mmsi, bool& isAton) override;
    bool getOwnshipTarget(std::shared_ptr<ITarget>& target) override;
    // Simulation side: own ship's AIS target (none while null).
    void setOwnshipTarget(std::shared_ptr<SimTarget> target);
    // The properties given, shared with the scenes that draw the targets.
    std::shared_ptr<SimManagerProperties const> properties() const { return m_properties; }
    // Inspection: a manager that refuses to deactivate its targets.
    void setDeactivationRefused(bool refused) { m_deactivationRefused = refused; }
    EngineJournal const& journal() const { return m_journal; }
    // Inspection: the sentences given so far (the journal keeps only the newest calls).
    std::uint64_t sentencesGiven() const { return m_sentencesGiven; }

    // How the vessels heard sail and measure themselves from own ship.
    void setMotion(TrafficMotion motion);
    // Where the refused sentences are told (a warning line each).
    void setLog(std::function<void(std::string const&)> log);

private:
    void apply(ais::Report const& report);

    EngineJournal m_journal;
    std::shared_ptr<SimManagerProperties> const m_properties = std::make_shared<SimManagerProperties>();
    std::atomic_bool m_deactivationRefused{false};
    std::atomic<std::uint64_t> m_sentencesGiven{0};
    mutable std::mutex m_ownshipMutex;
    std::shared_ptr<SimTarget> m_ownshipTarget;
    // Guards the decoder's unfinished multi-part messages, the motion and the log.
    std::mutex m_decoderMutex;
    ais::Decoder m_decoder;
    TrafficMotion m_motion;
    std::function<void(std::string const&)> m_log;
};

class SimArpaManager : public SimTargetOwner<SimSceneUser<IArpaManager>> {
public:
    bool setProperty(ARPAProperties code, QVariant const& value) override;
    // Journalled as "addSentences" with the radar and the sentences.
    bool addSentences(std::string const& sensorId, std::vector<std::string> const& sentences) override;
    EngineJournal const& journal() const { return m_journal; }
    // The properties given, shared with the scenes that draw the targets.
    std::shared_ptr<SimManagerProperties const> properties() const { return m_properties; }

private:
    EngineJournal m_journal;
    std::shared_ptr<SimManagerProperties> const m_properties = std::make_shared<SimManagerProperties>();
};

// One installed dataset of the SENC store: its name and its cells as they were when it was
// listed.
class SimChartDataSet : public IChartDataSet {
public:
    SimChartDataSet(QString name, ChartCells cells) : m_name(std::move(name)), m_cells(std::move(cells)) {}
    bool getName(QString& name) const override;
    // All cells; the positions are not used.
    bool getCells(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const override;
    bool cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const override;

private:
    QString const m_name;
    ChartCells const m_cells;
};

// The SENC manager: the installed datasets, the bundled sample chart's two datasets first and
// then those of the SENC store (SimEncStore), one IChartDataSet each; which cells the scenes draw;
// deletion from the store. The pick report of the object inspector: the cells under the pick
// square, largest scale first, and its chart features (targets and the module's own objects left
// out), named from the S-57 catalogue, each aid with its light as a slave under "Light".
//
// Show and hide are journalled as "showCells" and "hideCells" with the cell names joined by ",";
// deletion as "deleteChart" with the dataset and cell names.
class SimEncStore;
class SimSencManager : public SimSceneUser<ISencManager> {
public:
    SimSencManager();
    bool getDatasets(std::vector<std::shared_ptr<IChartDataSet>>& datasets) const override;
    // False for a scene that is not the stand-in's or invalid corners.
    bool getObjectInspectorInfo(ISDKScene* scene, QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                                ObjectInspectorInfo& info) override;
    // Installs the base cells of an exchange set (a folder, or a tar, tar.gz or zip archive) into
    // the store's dataset: 27 a new or changed cell, 33 the same edition and update again, 15 a
    // CRC that does not match the catalogue's, 28 a cell that cannot be read, 32 a cancelled cell
    // (edition 0). The dataset result is 27 unless a cell failed. False, with a message and
    // nothing stored, for a set without a readable catalogue or an archive that cannot be
    // extracted, and for a bundled dataset. Recognised folders: those holding such a catalogue,
    // kind ENC, unencrypted.
    bool install(std::wstring const& path, std::wstring const& datasetName, ChartInstallationResults& results) override;
    bool checkFolder(std::wstring const& path, std::shared_ptr<IChartSourceInfo>& info) override;
    // A plain HTML table per dataset (the skipped ones left out) of its cells with edition,
    // update, dates and actuality; a short report lists only the cells that are not up to date.
    // Texts from the cells are HTML-escaped.
    bool getReport(int type, std::vector<std::wstring> const& skippedDatasets, SencReport& report) override;
    // Removes the cell, or the whole dataset for an empty cell, from the store: code 29 for the
    // dataset and for each cell removed. The bundled sample's datasets and unknown cells are
    // refused (false, a message, the dataset result left as given).
    bool deleteChart(std::shared_ptr<IChartDataSet> const& dataset, std::shared_ptr<IChartCell> const& cell,
                     ChartInstallationResults& results) override;
    // False, changing nothing, when one of the cells is null or not installed.
    bool showCells(ChartCells const& cells) override;
    bool hideCells(ChartCells const& cells) override;
    // Draws the objects the cell's updates first..last change (its update files, compared as
    // SimUpdateHistory.h says) framed on the first scene given ("main"); false for a cell that is
    // not installed, no update in the range or no scene.
    bool showUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const& cell, std::uint32_t firstUpdate,
                    std::uint32_t lastUpdate) override;
    bool hideUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const& cell) override;
    // Moves that update file and every later one of the cell out of the store (kept as rejected),
    // reads the store again and makes a new chart snapshot without them.
    bool rejectUpdate(std::shared_ptr<IChartCell> const& cell, DatasetUpdateInfo const& update) override;
    // The scenes also learn which areas are hidden.
    void setScenes(SceneList const& scenes) override;

    // Simulation side.
    // Lists the store's datasets after the bundled ones (none: the bundled ones only).
    void setStore(std::shared_ptr<SimEncStore> store);
    // The next reports fail (false, nothing filled).
    void setFailReports(bool fail) { m_failReports = fail; }
    // The next dataset queries fail.
    void setFailDatasets(bool fail) { m_failDatasets = fail; }
    // The names of the bundled sample's datasets.
    static QStringList bundledDatasets();
    // The sample chart with every cell of the store, drawn or hidden: a snapshot made anew when
    // the store's cells change, never changed itself.
    std::shared_ptr<SimChartData const> chart() const;
    // Called with the chart now and after each change of it (the engine's route and grounding
    // checks take it); set once, before the managers are in use.
    void onChartChanged(std::function<void(std::shared_ptr<SimChartData const> const&)> changed);
    EngineJournal const& journal() const { return m_journal; }

private:
    struct InstalledDataset {
        QString name;
        bool bundled = false;
        std::vector<std::shared_ptr<SimChartCell>> cells;
        std::vector<S57CellContent> contents;   // the store's cells: their features
    };
    void rebuild();
    // The cells and features of the store's cells, every one or only the drawn ones.
    SimChartData::Parts storeParts(bool drawnOnly) const;
    // The features of the drawn store cells, a new snapshot each time.
    std::shared_ptr<SimChartData const> installedChart() const;
    bool setDrawn(ChartCells const& cells, bool drawn);
    // The installed cell the module's cell stands for (same dataset and name), or null.
    std::shared_ptr<SimChartCell> installedCell(IChartCell const* cell) const;
    // The edition and update of the named cell installed in the dataset.
    std::optional<std::pair<int, int>> installedVersion(QString const& dataset, QString const& cell) const;
    // Tells every scene given where the chart is hidden and what the installed cells draw.
    void updateHiddenAreas();

    std::atomic<bool> m_failReports{false};
    std::atomic<bool> m_failDatasets{false};
    std::shared_ptr<CellVisibility> const m_visibility;
    mutable std::mutex m_datasetsMutex;
    std::shared_ptr<SimEncStore> m_store;
    std::vector<InstalledDataset> m_datasets;
    std::shared_ptr<SimChartData const> m_chart;
    std::function<void(std::shared_ptr<SimChartData const> const&)> m_chartChanged;
    EngineJournal m_journal;
};

// The manual updates of ENC cells and the user-chart objects: the object class dictionary and
// templates from the S-57 catalogue (SimManualUpdateTemplates), and two stores
// (SimManualUpdateStore), in memory until setStorage names the engine's data folders
// "manual_updates" and "razazaz_objects" below the bridge's root. A store created empty gets the
// sample chart's manual updates (the manual-update store) at first start. A manual update's cell
// is the chart cell of its name; user-chart objects are stored in the cell "Razazaz objects" of
// the dataset of the same name.
//
// Threads: any; the stores guard themselves and m_mutex guards which stores are in use.
class SimManualUpdateStore;
class SimManualUpdateTemplates;
class SimManualUpdateManager : public SimSceneUser<IManualUpdateManager> {
public:
    // The drawing of the stored objects on the first scene handed over (the main scene).
    static constexpr int kObjectsDrawing = 1001;

    explicit SimManualUpdateManager(std::shared_ptr<SimChartData const> chart = SimChartData::sample());
    ~SimManualUpdateManager() override;
    // Draws the stored objects on the new main scene.
    void setScenes(SceneList const& scenes) override;
    bool setUserObjectsVisible(bool visible) override;
    // Passes the dictionary through the hook, when one is set.
    bool getDictionary(Dictionary& dictionary) override;
    bool getTemplate(std::wstring const& themeName, std::wstring const& className,
                     MU::MasterTemplateObject& objectTemplate) override;
    bool getTemplate(std::uint32_t classCode, MU::MasterTemplateObject& objectTemplate) override;
    bool cellsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                     std::vector<std::shared_ptr<IChartCell>>& cells) override;
    // The stored objects of both kinds with a point in the box (an area also when it holds the
    // box's centre). Journalled as "objectsInRect" with the number found; false without a scene
    // or with an invalid corner.
    bool objectsInRect(IScene* scene, QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                       std::vector<MU::MasterObject>& objects) override;
    bool manualUpdateHistory(std::vector<MU::MasterObject>& objects) override;
    bool userChartHistory(std::vector<MU::MasterObject>& objects) override;
    // A manual update needs the cell it corrects; the edit time is the engine's clock.
    bool createManualUpdateFeature(MU::MasterObject& object) override;
    bool updateManualUpdateFeature(MU::MasterObject& object) override;
    bool createUserChartFeature(MU::MasterObject& object) override;
    bool updateUserChartFeature(MU::MasterObject& object) override;
    bool deleteManualUpdateFeature(MU::MasterObject const& object) override;
    bool deleteUserChartFeature(MU::MasterObject const& object) override;
    bool removeOldManualUpdateObject(MU::MasterObject const& object) override;
    bool setFeatureVisibility(MU::MasterObject const& object, bool visible) override;
    // The user-chart file is a copy of the user-chart store; an import adds its objects.
    bool importUserChart(std::wstring const& path) override;
    bool exportUserCharts(std::wstring const& path) override;

    // Simulation side.
    // The stores in the engine's data folders below root (which stands for "/"); lines for the log.
    void setStorage(QString const& root, std::function<void(QString const&)> log);
    // The cells a manual update may correct, searched by name; the sample chart's by default.
    void setCells(std::function<ChartCells()> cells);
    // Called on the caller's thread with every dictionary about to be answered: it may change
    // it, or refuse the request by answering false.
    void setDictionaryHook(std::function<bool(Dictionary&)> hook);
    // Test side: reshapes every template handed out; false refuses it.
    void setTemplateHook(std::function<bool(MU::MasterTemplateObject&)> hook);
    // Test side: asked before every removal of an old manual update, true refuses it.
    void setRemovalRefusal(std::function<bool(MU::MasterObject const&)> refuse);
    void setHistoryRefused(bool refused) { m_historyRefused = refused; }
    // Test side: returns once the stored objects are drawn as they are now.
    void waitForDrawing() const;
    static constexpr char kManualUpdatesFolder[] = "/usr/share/rivizi-sdk/manual_updates";
    static constexpr char kUserChartsFolder[] = "/usr/share/rivizi-sdk/razazaz_objects";
    static constexpr char kUserChartDataset[] = "Razazaz objects";
    static constexpr char kUserChartCell[] = "Razazaz objects";
    EngineJournal const& journal() const { return m_journal; }

private:
    std::shared_ptr<SimManualUpdateStore> store(bool userChart) const;
    std::vector<MU::MasterObject> history(bool userChart) const;
    bool save(MU::MasterObject& object, bool userChart, bool create);
    bool handOut(std::optional<MU::MasterTemplateObject> found, MU::MasterTemplateObject& objectTemplate) const;
    // The visible stored objects of both kinds, outlined on the main scene (on a worker).
    void drawObjects() const;
    void drawNow() const;
    bool remove(MU::MasterObject const& object, bool userChart, char const* what);
    std::shared_ptr<IChartCell> cellNamed(QString const& name) const;
    void seed(SimManualUpdateStore& store) const;

    std::shared_ptr<SimChartData const> const m_chart;
    std::shared_ptr<SimManualUpdateTemplates const> const m_templates;
    std::shared_ptr<IChartCell> const m_userChartCell;
    mutable std::mutex m_mutex;
    std::function<bool(Dictionary&)> m_dictionaryHook;
    std::function<bool(MU::MasterTemplateObject&)> m_templateHook;
    std::function<bool(MU::MasterObject const&)> m_refuseRemoval;
    std::atomic<bool> m_historyRefused{false};
    std::function<ChartCells()> m_cells;
    std::shared_ptr<SimManualUpdateStore> m_manualUpdates;
    std::shared_ptr<SimManualUpdateStore> m_userCharts;
    EngineJournal m_journal;
    mutable std::mutex m_drawMutex;   // guards the three below
    mutable std::shared_future<void> m_drawTask;
    mutable bool m_drawRunning = false;
    mutable bool m_drawAgain = false;
};

class SimRadarOverlayManager : public SimSceneUser<IRadarOverlayManager> {
public:
    // Key 1028 (all radars) sets the picture's colour scheme.
    bool setRadarParameter(int radar, int key, QVariant const& value) override;
    // The scenes given draw the radar picture.
    void setScenes(SceneList const& scenes) override;
    EngineJournal const& journal() const { return m_journal; }
    std::shared_ptr<SimRadarPictureState> picture() const { return m_picture; }

private:
    EngineJournal m_journal;
    std::shared_ptr<SimRadarPictureState> const m_picture = std::make_shared<SimRadarPictureState>();
};

// The managers a scene set-up registers with, in registration order.
enum class ManagerKind { Senc, ManualUpdate, Ownship, Routes, Ais, Arpa, RadarOverlay };
// "senc", "manualUpdate", "ownship", "routes", "ais", "arpa", "radarOverlay".
QString managerName(ManagerKind kind);
std::optional<ManagerKind> managerNamed(QString const& name);

// The engine's manager; a sub-manager can be taken away to simulate an engine without it.
// The manager journals its own calls (setLanguage).
class SimSdkManager : public ISdkManager {
public:
    // The journal gets "setScenes" with the manager's name and the number of scenes.
    SimSdkManager();
    IAisManager* getAisManager() override { return aisManager(); }
    IArpaManager* getArpaManager() override { return arpaManager(); }
    bool setLanguage(std::string const& language) override;
    ISencManager* sencManager() override;
    IManualUpdateManager* manualUpdateManager() override;
    IOwnshipManager* ownshipManager() override;
    IRoutesManager* routesManager() override;
    IAisManager* aisManager() override;
    IArpaManager* arpaManager() override;
    IRadarOverlayManager* radarOverlayManager() override;
    IGroundCheckManager* groundCheckManager() override;
    std::shared_ptr<IDictionaries> dictionaries() override;
    // The stand-in draws by the S-52 presentation library edition 4.0.
    QString presentationLibraryEdition() const override;
    bool directGeodesic(QGeoCoordinate const& from, double bearing, double distance,
                        QGeoCoordinate& to) const override;
    bool inverseGeodesic(QGeoCoordinate const& from, QGeoCoordinate const& to, double& distance,
                         double& azimuthFrom, double& azimuthTo) const override;
    bool directRhumb(QGeoCoordinate const& from, double bearing, double distance,
                     QGeoCoordinate& to) const override;
    bool inverseRhumb(QGeoCoordinate const& from, QGeoCoordinate const& to, double& distance,
                      double& azimuthFrom, double& azimuthTo) const override;
    // Fixes by own ship object 0's course and speed; null while taken away.
    std::shared_ptr<IObservationCalculator> getObservationCalculator() override;
    void setObservationCalculatorPresent(bool present) { m_observationCalculatorPresent = present; }

    SimOwnshipManager& ownship() { return m_ownship; }
    SimSencManager& senc() { return m_senc; }
    SimAisManager& ais() { return m_ais; }
    SimArpaManager& arpa() { return m_arpa; }
    SimManualUpdateManager& manualUpdate() { return m_manualUpdate; }
    SimRadarOverlayManager& radarOverlay() { return m_radarOverlay; }
    SimRoutesManager& routes() { return *m_routes; }
    // Replaces the catalogues (null: the engine has none); gdal-data's S-57 catalogue by default.
    void setDictionaries(std::shared_ptr<IDictionaries> dictionaries);
    SimGroundCheckManager& groundCheck() { return *m_groundCheck; }
    void setGroundCheckPresent(bool present) { m_groundCheckPresent = present; }
    EngineJournal const& journal() const { return m_journal; }
    // The scenes a manager was given.
    SceneList scenesOf(ManagerKind kind) const;


    // An absent manager answers null to its accessor.
    void setPresent(ManagerKind kind, bool present);
    void setAisPresent(bool present) { setPresent(ManagerKind::Ais, present); }
    void setArpaPresent(bool present) { setPresent(ManagerKind::Arpa, present); }
    void setManualUpdatePresent(bool present) { setPresent(ManagerKind::ManualUpdate, present); }
    void setRadarOverlayPresent(bool present) { setPresent(ManagerKind::RadarOverlay, present); }

private:
    bool present(ManagerKind kind) const;

    SimAisManager m_ais;
    SimArpaManager m_arpa;
    SimSencManager m_senc;
    SimManualUpdateManager m_manualUpdate;
    SimOwnshipManager m_ownship;
    std::shared_ptr<SimRoutesManager> m_routes;
    std::shared_ptr<IDictionaries> m_dictionaries;
    bool m_dictionariesReplaced = false;
    std::mutex m_dictionariesMutex;
    SimRadarOverlayManager m_radarOverlay;
    std::shared_ptr<SimGroundCheckManager> m_groundCheck;
    std::atomic<bool> m_groundCheckPresent{true};
    std::shared_ptr<IObservationCalculator> m_observationCalculator;
    std::atomic<bool> m_observationCalculatorPresent{true};
    EngineJournal m_journal;
    std::set<ManagerKind> m_absent;
};

class SimSdkWrapper : public ISdkWrapper {
public:
    SimSdkWrapper() : m_manager(std::make_shared<SimSdkManager>()) {}
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<ISdkManager> getSdkManager() override { return m_manager; }
    std::shared_ptr<SimSdkManager> manager() const { return m_manager; }
    // The engine then answers without a manager.
    void dropManager() { m_manager.reset(); }

private:
    std::shared_ptr<SimSdkManager> m_manager;
};

} // namespace sim
