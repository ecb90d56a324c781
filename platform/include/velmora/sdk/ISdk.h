#pragma once
// The chart engine: its wrapper module, manager, scenes, layers, cells and objects.
// Only the operations this module calls are declared.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/markers/IMarkers.h>
#include <velmora/routes/RouteRecords.h>
#include <velmora/sdk/ManualUpdateRecords.h>
#include <velmora/sdk/Observations.h>

#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Parameter codes; the values this module uses are named where they are used.
enum AisProperties : int {};
enum ARPAProperties : int {};
enum PortrayalParameterScene : int {};
enum FeatureAttributeCodeEnum : int {};
// Own-ship attribute codes (52002 course over ground, 52030 to 52033 the CCRP distances, ...).
enum VesselAttributeCode : int {};

// Result code of a voyage start (event 36): 0 success, 1 to 14 the reasons of a refusal.
enum StartVoyageResult : std::int32_t {
    VoyageStarted = 0,
    VoyageInternalError = 1,
    VoyageInternalError2 = 2,
    VoyageIncorrectGeometry = 3,
    VoyageTurningRadiusOutOfLimit = 4,
    VoyageEmptyRoute = 5,
    VoyageInvalidArguments = 6,
    VoyageAnotherRouteActivated = 7,
    VoyageNoShipPosition = 8,
    VoyageNoOwnshipSpeed = 9,
    VoyageNoOwnshipCourse = 10,
    VoyageUninitialized = 11,
    VoyageCannotFindRoute = 12,
    VoyageInternalError3 = 13,
    VoyageTrackingModeEnabled = 14,
};

// A rendezvous solution with an AIS target (event 39).
struct RendezvousInfo {
    std::uint64_t targetId = 0;
    bool found = false;
    QGeoCoordinate point;
    std::int64_t time = 0;       // seconds since the epoch
    std::uint64_t timeToGo = 0;  // seconds
    double distance = 0;         // nautical miles
    bool flag = false;
    std::int32_t firstWarning = 0;
    std::int32_t secondWarning = 0;
    std::wstring name;
};

struct DisplayGroup {
    std::wstring key;         // e.g. "viewing_group.33010" or "texts.11"
    std::wstring displayName;
    bool visible = false;
    std::vector<DisplayGroup> children;
};

struct DisplayGroupsTree {
    std::wstring name;
    std::wstring field1;
    std::wstring field2;
    std::wstring field3;
    std::int64_t field4 = 0;
    std::vector<DisplayGroup> groups;
};

// The distance mark of a waterway nearest to a position.
struct DistanceMarkInfo {
    bool inMetres = false;
    double distance = 0.0;
    QString name;
};

class ITarget;
class IChartObject;

class ILayer {
public:
    virtual ~ILayer() = default;
    // Shows or hides the layer; false when the engine refused the switch.
    virtual bool setVisible(bool visible) = 0;
};

namespace velmora::vlm_sdk {

// One radio-station target as the targets layer draws it.
struct NavmarineTarget {
    std::uint64_t mmsi = 0; // the target's id on the layer
    QGeoCoordinate position;
    std::int32_t natureOfDistress = -1; // -1 not in distress
    double cog = std::numeric_limits<double>::quiet_NaN(); // degrees
    double sog = std::numeric_limits<double>::quiet_NaN(); // knots
};

// Layer 14 of a scene: the radio-station targets with their velocity vectors.
class INavmarineTargetsLayer : public ILayer {
public:
    virtual void setVectorSettings(bool overGround, int vectorLength, int timeMarkStep) = 0;
    virtual void addOrUpdateTarget(NavmarineTarget const& target) = 0;
    virtual void removeTarget(std::uint64_t mmsi) = 0;
    // 0 selects none.
    virtual void selectTarget(std::uint64_t id) = 0;
};

// Layer 15 of the main scene: the rendezvous point of the solution it is given.
class IRendezvousLayer : public ILayer {
public:
    virtual bool setRendezvousInfo(RendezvousInfo const& info) = 0;
};

} // namespace velmora::vlm_sdk

// Layer 17 of the main scene: the grounding check's sector and alert beams.
class IGroundingCheckGeometryLayer : public ILayer {
public:
    // Start and end of the port beam, then of the starboard beam; four invalid points hide them.
    virtual void setAlertBeams(QGeoCoordinate const& portStart, QGeoCoordinate const& portEnd,
                               QGeoCoordinate const& starboardStart, QGeoCoordinate const& starboardEnd) = 0;
    // A closed outline; an empty list hides it.
    virtual void setSector(std::list<QGeoCoordinate> const& sector) = 0;
};

// Layer 2 of the main scene: the electronic bearing line and range ring (EBL/VRM), drawn from
// its origin to its end point with bearing and distance.
class IErblLayer : public ILayer {
public:
    virtual void setEndPoint(QGeoCoordinate const& end) = 0;
    // The heading (degrees) drawn at the origin: own ship's, or NaN for a chosen point.
    virtual void setOrigin(QGeoCoordinate const& origin, double heading) = 0;
};

// Layer 3 of the main scene: the box of the zoom tool.
class IZoomToolLayer : public ILayer {
public:
    // Draws the box through the four corners in order.
    virtual void setBox(QGeoCoordinate const& a, QGeoCoordinate const& b, QGeoCoordinate const& c,
                        QGeoCoordinate const& d) = 0;
    virtual void clear() = 0;
};

// Layer 6 of the main scene: the outline of the area the overview shows while it is the loupe.
class IMainSceneContourLayerForLoupe : public ILayer {
public:
    virtual void setContour(QGeoCoordinate const& topLeft, QGeoCoordinate const& topRight,
                            QGeoCoordinate const& bottomRight, QGeoCoordinate const& bottomLeft) = 0;
};

// Layer 11 of the main scene: the vertices of one geometry being edited, drawn with a handle at
// each vertex (chart objects of kind 224, class 61157, whose attribute 56001 is a list starting
// with the vertex's index) and a selection mark.
class IGeometryEditLayer : public ILayer {
public:
    // 0 point, 1 line, 2 and 3 areas, 4 circle (vertex 0 the centre, vertex 1 on the rim).
    virtual int geometryType() const = 0;
    virtual void points(std::vector<QGeoCoordinate>& out) const = 0;
    // Inserts before index; the vertex count appends.
    virtual void insertPoint(unsigned index, QGeoCoordinate const& point) = 0;
    virtual void movePoint(unsigned index, QGeoCoordinate const& point) = 0;
    virtual void removePoint(unsigned index) = 0;
    // Removes every vertex; false when the layer could not.
    virtual bool clear() = 0;
    // The kind of geometry edited next (see geometryType).
    virtual void setGeometryType(int type) = 0;
    virtual void showSelector(QGeoCoordinate const& point) = 0;
    virtual void hideSelector() = 0;
    // The box the geometry is confined to: south-west and north-east corners, or empty.
    virtual std::vector<QGeoCoordinate> const& boundary() const = 0;
};

// Layer 13 of the main scene: the lines of position being entered, the computed fixes and the
// saved observations. Fixes are numbered from 0 in the order added; removing one renumbers the
// later ones.
class IObservationLayer : public ILayer {
public:
    virtual void setLops(std::vector<LopPoint> const& lops) = 0;
    virtual void addObservationPoint(ObservationPoint const& point) = 0;
    // False for an index outside the list.
    virtual bool removeObservationPoint(std::int64_t index) = 0;
    virtual bool getObservationPoint(std::int64_t index, ObservationPoint& point) const = 0;
    virtual std::int64_t observationPointCount() const = 0;
    // Replaces the saved observations drawn; an empty list draws none.
    virtual void setObservations(std::vector<Observation> const& observations) = 0;
};

// Layer 1 of a scene: the user markers, drawn as chart objects of kind 1000, class 100004, whose
// attribute 1000002 is the marker's number.
class IMarkersLayer : public ILayer {
public:
    // Marks the marker drawn at that position; an invalid position removes the mark.
    virtual void setHighlight(QGeoCoordinate const& position) = 0;
    virtual void moveMarker(QGeoCoordinate const& position, int id) = 0;
    // Replaces the markers drawn; own ship's position is where their bearings are taken from.
    virtual void setMarkers(QGeoCoordinate const& ownShip, std::vector<Marker> const& markers) = 0;
};

namespace velmora::vlm_sdk {

// Layer 12 of the main scene: the search-and-rescue commence point and search area.
class ISARLayer : public ILayer {
public:
    virtual void setCommencePoint(QGeoCoordinate const& point) = 0;
    virtual void setSearchArea(std::vector<QGeoCoordinate> const& area) = 0;
    virtual void clear() = 0;
};

} // namespace velmora::vlm_sdk

// One chart object changed by an update of a cell. Operation: "NOP", "INSERT", "DELETE", "MODIFY",
// "MOVE" or another key of the engine.
struct UpdateRecordInfo {
    std::string operation;
    std::uint8_t engineData[8] = {};
    std::uint32_t updateNumber = 0;
    std::int64_t issueDate = 0;   // milliseconds since the epoch
    std::wstring objectName;      // UCS-4
    std::vector<QGeoCoordinate> points;
};

// One update of a cell as the engine keeps it. Wide strings hold UCS-4; the fields without a
// comment are the engine's own and are only copied.
struct DatasetUpdateInfo {
    std::wstring engineText1;
    std::uint32_t updateNumber = 0;
    std::uint32_t editionNumber = 0;
    std::int64_t updateDate = 0;  // milliseconds since the epoch
    std::int64_t engineValue = 0;
    std::wstring information;
    bool engineFlag = false;
    bool rejected = false;
    std::wstring engineText2;
    bool canceled = false;
    std::vector<UpdateRecordInfo> records;
};

// Result codes of an installation or a deletion; the engine may answer further codes.
enum InstallationResult : std::int32_t {
    InstallSignatureInvalid = 8,
    InstallCrcIncorrect = 15,
    InstallNonSequentialUpdate = 22,
    InstallSignatureFormatIncorrect = 23,
    InstallNotUpToDate = 26,
    InstallSuccess = 27,
    InstallNoResult = 28,
    DeleteSuccess = 29,
    InstallEditionMismatch = 31,
    InstallCellCancelled = 32,
    InstallAlreadyInstalled = 33,
};

struct CellInstallationResult {
    std::wstring cellName;         // UCS-4
    std::uint32_t editionNumber = 0;
    std::uint32_t updateNumber = 0;
    InstallationResult result = InstallNoResult;
    bool withWarnings = false;     // turns a code-28 result into an installation with warnings
};

// What an installation or a deletion did, filled by the engine.
struct ChartInstallationResults {
    std::vector<std::string> messages;   // UTF-8
    InstallationResult datasetResult = InstallNoResult;
    std::vector<CellInstallationResult> cells;
};

// A folder the engine recognises as chart data. Kind: bit mask 1 ENC, 2 AIO, 4 SENC, 8 AML v.2,
// 16 AML v.3. Encryption: 0 undetermined, 1 unencrypted, 2 encrypted.
class IChartSourceInfo {
public:
    virtual ~IChartSourceInfo() = default;
    virtual int kind() const = 0;
    virtual int encryption() const = 0;
};

// The engine's update status report of the installed data. Type 0 full, any other short.
struct SencReport {
    std::int32_t type = 0;
    std::int64_t time = 0;   // milliseconds since the epoch
    std::wstring html;       // UCS-4
};

// One chart cell. Attribute codes: 6 edition, 7 update number, 8 update date and 9 issue date
// (milliseconds since the epoch), 33 compilation scale, 41 and 42 latitude and longitude of one
// corner of the cell's extent, 43 and 44 of the opposite corner, 53 information text, 55 official.
class IChartCell {
public:
    virtual ~IChartCell() = default;
    virtual bool getName(QString& name) const = 0;
    // A second text of the cell (its title), shown beside the name.
    virtual bool getTitle(QString& title) const = 0;
    virtual bool getAttributeValue(int attributeCode, QVariant& value) const = 0;
    // Reads one attribute as a T; defined by the module that uses it.
    template <typename T>
    bool getAttributeValueT(int attributeCode, T& out) const;
    // Whether a new edition, re-issue or update of the cell is missing.
    virtual bool isOutdated(bool& outdated) const = 0;
    virtual int kind() const = 0;
    // Whether both stand for the same cell of the chart.
    virtual bool isEqual(IChartCell const& other) const = 0;
    // The name of the dataset (exchange set) the cell came with.
    virtual bool getDataSetName(QString& name) const = 0;
    // The cell's state at a time (milliseconds since the epoch): 0 unknown, 1 up to date,
    // 2 outdated, 3 withdrawn.
    virtual bool getStatus(qint64 msecsSinceEpoch, int& status) const = 0;
    // Whether the engine draws the cell (the SENC manager's show and hide).
    virtual bool isDrawn(bool& drawn) const = 0;
    // The updates of the cell issued between the two times (milliseconds since the epoch).
    virtual bool getUpdateHistory(qint64 startMsecs, qint64 endMsecs, std::vector<DatasetUpdateInfo>& updates) const = 0;
};

using ChartCells = std::vector<std::shared_ptr<IChartCell>>;

// Layer 10 of the main scene draws the boundaries of the cells it is given. Not an ILayer: the
// layer object implements both, and is reached from getLayer's ILayer by a cross-cast.
class ICellBoundaryLayer {
public:
    virtual ~ICellBoundaryLayer() = default;
    virtual bool addCells(ChartCells const& cells) = 0;
    virtual bool removeCells(ChartCells const& cells) = 0;
    // Whether the layer draws the cell's boundary now.
    virtual bool isCellShown(std::shared_ptr<IChartCell> const& cell) const = 0;
};

// One installed dataset of the engine's SENC store.
class IChartDataSet {
public:
    virtual ~IChartDataSet() = default;
    virtual bool getName(QString& name) const = 0;
    // The cells of the dataset, in the engine's order; positions are the engine's own filter and
    // may be empty.
    virtual bool getCells(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const = 0;
    // The cells of the dataset that cover one of the positions.
    virtual bool cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const = 0;
};

// What the charts of a scene say about positions.
class IChartsInfo {
public:
    virtual ~IChartsInfo() = default;
    virtual bool cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const = 0;
    // Ratio of the scene scale to the compilation scale of the chart in use; above 1 is overscale.
    virtual bool overscale(QGeoCoordinate const& position, double& ratio) const = 0;
    virtual bool isCovered(QGeoCoordinate const& position) const = 0;
    virtual bool areaName(bool anyArea, QGeoCoordinate const& position, QString& name) const = 0;
    virtual bool distanceMark(QGeoCoordinate const& position, DistanceMarkInfo& mark) const = 0;
};

// The chart cells a scene draws now.
class IChartsInView {
public:
    virtual ~IChartsInView() = default;
    // The positions the cells were looked up at and the cells, in the engine's order.
    virtual bool list(std::vector<QGeoCoordinate>& positions, ChartCells& cells) const = 0;
};

// The chart engine's voyage parameters of one tracking step. Attributes: 0 index of the waypoint
// at the end of the active leg, 26 estimated time of arrival (seconds since the epoch, 64-bit).
class IGroundingCheckResults;

class ISDKScene {
public:
    // Option numbers: 0 display mode (int), 2 fixed scale denominator (double, 0 = not fixed),
    // 5 portrayal style (0 S52, 1 INT1).
    // Display settings: 1 palette (0 day, 1 dusk, 2 night), 2 fixed scale, 3 distance unit,
    // 4 small distance unit.
    // Point conversions: 2 item pixels to scene pixels, 4 item pixels to geographic, 5 geographic
    // (x longitude, y latitude) to scene pixels, 8 scene pixels to geographic (x longitude,
    // y latitude), 7 geographic to the scene's pixel plane (y axis up) and 6 back.
    virtual ~ISDKScene() = default;
    virtual void update() = 0;
    virtual bool setScale(double denominator) = 0;
    virtual bool scale(double& denominator) const = 0;
    virtual bool bestScale(double& denominator) const = 0;
    // The engine's resolution figure of the scene; route editing derives its hit tolerance from it.
    virtual unsigned int resolution() const = 0;
    virtual bool setCenter(QGeoCoordinate const& center) = 0;
    virtual bool getCenter(QGeoCoordinate& center) const = 0;
    virtual bool createCustomLayer(unsigned layerId) = 0;
    virtual ILayer* getLayer(int layerId) = 0;
    virtual bool setProperty(PortrayalParameterScene code, QVariant const& value) = 0;
    virtual bool getProperty(PortrayalParameterScene code, QVariant& value) const = 0;
    virtual bool setOption(int option, QVariant const& value) = 0;
    virtual bool getOption(int option, QVariant& value) const = 0;
    virtual bool setDisplaySetting(int setting, QVariant const& value) = 0;
    virtual bool convertPoint(int kind, QPointF& point) const = 0;
    virtual std::shared_ptr<IChartsInfo> chartsInfo() const = 0;
    // The cells drawn now; empty when the scene shows no chart.
    virtual std::shared_ptr<IChartsInView> chartsInView() const = 0;
    virtual bool pixelsPerNauticalMile(double& pixels) const = 0;
    virtual bool getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const = 0;
    virtual bool showDisplayGroup(std::string const& key, bool visible) = 0;
    // Fills visible with the group's visibility; false for a key the scene does not know.
    virtual bool getDisplayGroupVisibility(std::string const& key, bool& visible) const = 0;
    // Applies the anchor-watch properties (1041 to 1044, 1061) set before.
    virtual bool updateAnchorWatch() = 0;
    // Highlights the objects of a grounding check (none for an empty result) and, on request,
    // draws its check area.
    virtual bool showGroundingCheckResults(std::shared_ptr<IGroundingCheckResults> const& results,
                                           bool drawCheckZone) = 0;
    // Magnification times factor (over 1 enlarges) about the item point (x, y).
    virtual bool zoomAt(double factor, double x, double y) = 0;
    // Appends the objects in the geographic box between the two corners, in a stable order.
    virtual bool objectsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                               std::list<std::shared_ptr<IChartObject>>& objects) const = 0;
    // Degrees; a scene with bearing B up has rotation -B.
    virtual void setRotation(double degrees) = 0;
    virtual double rotation() const = 0;
    // Shows one object highlighted; clearHighlight shows none.
    virtual bool highlight(std::shared_ptr<IChartObject> const& object) = 0;
    virtual bool clearHighlight() = 0;
};

class QOpenGLContext;
class QHoverEvent;
class QMouseEvent;
class QQuickItem;
class QTouchEvent;
class QWheelEvent;
class IScene;

// The chart scene item of the main window ("main" or "overview").
class IScene {
public:
    virtual ~IScene() = default;
    virtual void setGLContext(QOpenGLContext* context) = 0;
    virtual ISDKScene* sdkScene() = 0;
    // Called on the rendering thread around each render pass of the window.
    virtual void onBeforeRendering() = 0;
    virtual void onAfterRendering() = 0;

    // Input handlers, installed once per item; the item calls them inside its own event delivery
    // on the GUI thread, passing itself and the event.
    using MouseHandler = std::function<void(IScene*, QMouseEvent*)>;
    using WheelHandler = std::function<void(IScene*, QWheelEvent*)>;
    using TouchHandler = std::function<void(IScene*, QTouchEvent*)>;
    using HoverHandler = std::function<void(IScene*, QHoverEvent*)>;
    virtual void setMouseEventHandler(MouseHandler handler) = 0;
    virtual void setWheelEventHandler(WheelHandler handler) = 0;
    virtual void setTouchEventHandler(TouchHandler handler) = 0;
    virtual void setHoverEventHandler(HoverHandler handler) = 0;
};

// Scene items are found with qobject_cast, which also works across the module boundary.
#define IScene_iid "velmora.sdk.IScene/1.0"
Q_DECLARE_INTERFACE(IScene, IScene_iid)

using SceneList = std::vector<ISDKScene*>;

// A chart engine manager draws into, and works with, the scenes it is given.
class ISceneUser {
public:
    virtual ~ISceneUser() = default;
    virtual void setScenes(SceneList const& scenes) = 0;
};

// What a tracking step tells the engine of own ship's motion; nautical miles, metres, degrees.
struct VoyagePredictParameters {
    double predictedRun = 0.0;
    double maneurZoneWidth = 0.0;
    double maneurZoneLength = 0.0;
    double cog = std::numeric_limits<double>::quiet_NaN();
    double heading = std::numeric_limits<double>::quiet_NaN();
    QGeoCoordinate position;
};

// The engine's state of the active voyage at one tracking step. Codes: 0 the waypoint steered
// to, 11 course of the current leg, 13 milliseconds to the next waypoint, 17 the wheel-over point
// of the next turn reached (bool), 21 the waypoint after which no turn follows, 29 course of the
// next leg, 36 own ship within the cross-track limit (bool), 37 within it over the predicted run.
class IVoyageParameters {
public:
    virtual ~IVoyageParameters() = default;
    // False when the engine has no value for the code.
    virtual bool getParameter(int code, QVariant& value) const = 0;
    // Milliseconds until own ship reaches the waypoint of that index; false for a waypoint passed
    // or unknown.
    virtual bool getTimeToWaypoint(unsigned int index, std::int64_t& milliseconds) const = 0;
    // The active event marks (within their warning distance or time) by flat index: the marks of
    // all waypoints counted in route order from 0.
    virtual void getActiveEventMarks(std::vector<std::uint64_t>& indexes) const = 0;
};
using IVoyageParametersSP = std::shared_ptr<IVoyageParameters>;


// A route element under the pointer, as the route editor reports it: the handle the route
// editing state passes to the route editing model.
struct RouteElement {
    // Single bits, so that queries can combine them.
    enum Kind : std::uint32_t { Waypoint = 1, Leg = 2, EventMark = 4, AnyKind = 15 };
    std::uint32_t kind = 0;
    QGeoCoordinate position;
    // The waypoint's id (in a route under edit its index); of a leg its first waypoint, of an
    // event mark its waypoint.
    std::uint32_t waypointId = 0;
    std::uint64_t eventMarkId = 0;
};

// The engine's editing object of the route shown on the chart. GUI thread.
class IRouteEditor {
public:
    virtual ~IRouteEditor() = default;
    // Appends the elements of the kinds in the mask lying in the geographic area (x, y longitude
    // and latitude of one corner, width and height the differences to the opposite one); on true
    // the first one found is the hit.
    virtual bool elementsInRect(int kinds, QRectF const& area, std::vector<std::shared_ptr<RouteElement>>& found) = 0;
    virtual void showHoverMark(QGeoCoordinate const& position) = 0;
    virtual void clearHoverMark() = 0;
    virtual bool waypointCount(unsigned int& count) const = 0;
};

// Waypoint attribute codes of IRouteBuilder::setPointData.
enum RoutePointDataCode : int {
    PointTurnRadius = 50704,      // double, NM
    PointRhumbLineLeg = 50710,    // bool: the leg from this waypoint is a rhumb line
    PointXtdStarboard = 50711,    // double, NM
    PointXtdPort = 50712,         // double, NM
    PointPlannedSpeed = 50713,    // double, knots
};

// The engine's builder of the route under edit: it draws the route on the main scene in an
// editing style and follows the route editing model's changes. Waypoints by index, event marks by
// id; true on success. The route itself is stored by the module, not by the builder. GUI thread.
class IRouteBuilder {
public:
    virtual ~IRouteBuilder() = default;
    // Inserts before index; the waypoint count appends.
    virtual bool insertPoint(unsigned index, Waypoint const& waypoint) = 0;
    virtual bool deletePoint(unsigned index) = 0;
    virtual bool movePoint(unsigned index, QGeoCoordinate const& position) = 0;
    virtual bool setPointData(unsigned index, int code, QVariant const& value) = 0;
    // Adds a mark to the waypoint at index; id receives the engine's identifier of the new mark.
    virtual bool addEventMark(unsigned waypointIndex, QGeoCoordinate const& position, std::uint64_t& id) = 0;
    virtual bool deleteEventMark(std::uint64_t id) = 0;
    virtual bool moveEventMark(std::uint64_t id, QGeoCoordinate const& position) = 0;
};

// What the search-pattern generator lays out: the pattern (0 expanding square, 1 sector search,
// 2 parallel track), the side of the first turn (0 right, 1 left), the commence search point, the
// first leg's bearing (degrees), the search speed (knots), the search radius and the track
// spacing (nautical miles), and for a parallel-track search the search area.
struct SARPatternParams {
    int patternType = 0;
    int side = 0;
    QGeoCoordinate commencePoint;
    double legBearing = 361;
    double speed = 9999;
    double searchRadius = 9999;
    double searchWidth = 9999;
    bool flag = true;
    std::vector<QGeoCoordinate> searchArea;
};

class IRoutesManager : public ISceneUser {
public:
    // Lays out the search pattern as the waypoints of the route and names it; false when the
    // parameters give no pattern. GUI thread.
    virtual bool generateSARRoute(SARPatternParams const& params, std::shared_ptr<Route> route) = 0;
    // The route check against the chart: one result per waypoint, in waypoint order (result i
    // for the leg from waypoint i). Hazards of the filters' kinds within the minimum distance
    // (NM) of the legs; objects of the excluded classes are no hazards; safety values in metres.
    // The flag is the caller's (the route editor passes true). Any thread.
    virtual bool checkRoute(ISDKScene* scene, RouteSP route,
                            std::unordered_map<GroundCheckFilters, bool> const& filters,
                            std::vector<int> const& excludedClasses, bool fromEditor, double safetyDepth,
                            double safetyContour, double safetyHeight, double minDistance,
                            std::vector<std::shared_ptr<WaypointCheckResult>>& results) = 0;
    // The cells whose extent the route's legs cross, one list per usage band (a cell may be in
    // several); their status is asked at startSeconds. Any thread.
    virtual bool getRouteCoverageDatasets(RouteSP route, std::uint64_t startSeconds,
                                          std::vector<ChartCells>& datasets) = 0;
    // One depth in metres per waypoint of the route, in waypoint order, into `depths` (replacing
    // what it held); false when the engine cannot give them. Any thread.
    virtual bool calculateRouteDepths(RouteSP route, std::vector<double>& depths) = 0;
    // The state of the active voyage for own ship's motion; false when there is none.
    virtual bool calculateVoyageParameters(std::shared_ptr<VoyagePredictParameters> prediction,
                                           IVoyageParametersSP& parameters) = 0;
    // The editor of the route shown for editing; empty while there is none.
    virtual std::shared_ptr<IRouteEditor> routeEditor() = 0;
    // Opens the route for editing on the chart; empty on failure.
    virtual std::shared_ptr<IRouteBuilder> createRouteBuilder(std::shared_ptr<Route> route) = 0;
    // Ends the editing opened by createRouteBuilder.
    virtual bool stopRouteEditing() = 0;

    // Draws the route on the scenes (its uid names it) or takes it away again; false for an
    // empty route or one not shown.
    virtual bool showRoute(RouteSP route) = 0;
    virtual bool hideRoute(RouteSP route) = 0;
    // Starts monitoring the route from the waypoint of that index. The outcome comes later as
    // event 36 with a StartVoyageResult, never within the call.
    virtual void startVoyage(RouteSP route, unsigned int waypointIndex) = 0;
    // Ends the monitored voyage; true when accepted, the end then comes as event 37.
    virtual bool stopVoyage() = 0;
};
// One own-ship object of the engine: its position, attributes and past track.
class IOwnship {
public:
    virtual ~IOwnship() = default;
    virtual bool setPosition(QGeoCoordinate const& position) = 0;
    virtual bool getPosition(QGeoCoordinate& position) const = 0;
    // The value is a double; false when the engine does not accept or hold the code.
    virtual bool setAttribute(VesselAttributeCode code, QVariant const& value) = 0;
    virtual bool getAttribute(VesselAttributeCode code, QVariant& value) const = 0;
    virtual bool resetPastTrack() = 0;
    // True while own ship lies outside the anchor-watch circle set on the main scene.
    virtual bool isOutsideAnchorCircle() const = 0;
};

// Own ship (index 0) and the engine's second own-ship object (index 1).
class IOwnshipManager : public ISceneUser {
public:
    virtual std::weak_ptr<IOwnship> getOwnship(unsigned index) = 0;
    // The man-overboard mark at a position; false when it could not be shown.
    virtual bool addMob(QGeoCoordinate const& position) = 0;
    // Takes the mark away (1: the mark of this station); false when it could not.
    virtual bool removeMob(int kind) = 0;
};
// Manual updates of ENC cells and user (mariner) chart objects. The dictionary, history and
// clean-up calls come from pool threads, the others from the GUI thread; the engine serialises
// them. Every operation answers success.
class IManualUpdateManager : public ISceneUser {
public:
    using Dictionary = std::map<std::wstring, std::vector<std::wstring>>;

    virtual bool setUserObjectsVisible(bool visible) = 0;
    // Theme name to the names of the object classes that may be created in it.
    virtual bool getDictionary(Dictionary& dictionary) = 0;
    virtual bool getTemplate(std::wstring const& themeName, std::wstring const& className,
                             MU::MasterTemplateObject& objectTemplate) = 0;
    virtual bool getTemplate(std::uint32_t classCode, MU::MasterTemplateObject& objectTemplate) = 0;
    // The cells whose coverage meets the box between two geographic corners.
    virtual bool cellsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                             std::vector<std::shared_ptr<IChartCell>>& cells) = 0;
    // The manual-update and user-chart objects in the box between two geographic corners of a scene.
    virtual bool objectsInRect(IScene* scene, QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                               std::vector<MU::MasterObject>& objects) = 0;
    // Every stored object of its kind, with its cell, edit time, state, visibility and slaves.
    virtual bool manualUpdateHistory(std::vector<MU::MasterObject>& objects) = 0;
    virtual bool userChartHistory(std::vector<MU::MasterObject>& objects) = 0;
    // An object with id 0 is new: creating stores it and sets its id.
    virtual bool createManualUpdateFeature(MU::MasterObject& object) = 0;
    virtual bool updateManualUpdateFeature(MU::MasterObject& object) = 0;
    virtual bool createUserChartFeature(MU::MasterObject& object) = 0;
    virtual bool updateUserChartFeature(MU::MasterObject& object) = 0;
    virtual bool deleteManualUpdateFeature(MU::MasterObject const& object) = 0;
    virtual bool deleteUserChartFeature(MU::MasterObject const& object) = 0;
    // The periodic clean-up's removal of an old manual update.
    virtual bool removeOldManualUpdateObject(MU::MasterObject const& object) = 0;
    virtual bool setFeatureVisibility(MU::MasterObject const& object, bool visible) = 0;
    virtual bool importUserChart(std::wstring const& path) = 0;
    virtual bool exportUserCharts(std::wstring const& path) = 0;
};

// The radar picture drawn over the chart; radar -1 addresses every radar.
class IRadarOverlayManager : public ISceneUser {
public:
    virtual bool setRadarParameter(int radar, int key, QVariant const& value) = 0;
};

// One attribute of a picked feature. Kind: 1 text file, 2 to 5 picture, 6 tidal-stream panel
// values (comma-separated), any other a plain attribute. Measure class: 2 height, 3 depth.
// Unit code: 1 to 44.
struct ObjectInspectorFeatureAttribute {
    std::wstring name;
    std::wstring value;
    std::wstring filePath;
    std::int32_t kind = 0;
    std::int32_t measureClass = 0;
    std::int32_t unitCode = 0;
};

// A picked chart feature with its attributes and, grouped under a name, its slave features.
struct ObjectInspectorFeature {
    std::shared_ptr<void> handle;   // the engine's own; copied and released, never read
    std::shared_ptr<IChartObject> object;
    std::wstring name;
    std::wstring alias;
    std::vector<ObjectInspectorFeatureAttribute> attributes;
    std::map<std::wstring, std::vector<ObjectInspectorFeature>> slaves;
};

// What lies at a picked place: the cells and the features of the pick square, in the engine's
// order. The coordinate is the picked position, written by the caller.
struct ObjectInspectorInfo {
    QGeoCoordinate coordinate;
    std::vector<std::shared_ptr<IChartCell>> cells;
    std::vector<ObjectInspectorFeature> features;
};

class ISencManager : public ISceneUser {
public:
    virtual bool getDatasets(std::vector<std::shared_ptr<IChartDataSet>>& datasets) const = 0;
    // Fills info with the cells and features in the square between the two corners of a scene.
    virtual bool getObjectInspectorInfo(ISDKScene* scene, QGeoCoordinate const& cornerA,
                                        QGeoCoordinate const& cornerB, ObjectInspectorInfo& info) = 0;
    // Installs the chart data of a folder or archive into the named dataset.
    virtual bool install(std::wstring const& path, std::wstring const& datasetName,
                         ChartInstallationResults& results) = 0;
    // True when the folder holds chart data the engine recognises; info describes it.
    virtual bool checkFolder(std::wstring const& path, std::shared_ptr<IChartSourceInfo>& info) = 0;
    // Type 0 full, 1 short; the named datasets are left out.
    virtual bool getReport(int type, std::vector<std::wstring> const& skippedDatasets, SencReport& report) = 0;
    // Deletes the cell from the dataset, or the whole dataset when cell is empty.
    virtual bool deleteChart(std::shared_ptr<IChartDataSet> const& dataset, std::shared_ptr<IChartCell> const& cell,
                             ChartInstallationResults& results) = 0;
    // Whether the scenes draw the cells.
    virtual bool showCells(ChartCells const& cells) = 0;
    virtual bool hideCells(ChartCells const& cells) = 0;
    // Draws the objects of the cell's updates firstUpdate to lastUpdate on the named scene.
    virtual bool showUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const& cell,
                            std::uint32_t firstUpdate, std::uint32_t lastUpdate) = 0;
    virtual bool hideUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const& cell) = 0;
    // Rejects the update and every later update of the cell.
    virtual bool rejectUpdate(std::shared_ptr<IChartCell> const& cell, DatasetUpdateInfo const& update) = 0;
};

// Object class codes; up to 159 those of the S-57 object catalogue.
enum FeatureClassCodeEnum : int {};

// A chart object picked on a scene: a chart feature, an object of a custom layer or a target.
class IChartObject {
public:
    virtual ~IChartObject() = default;
    virtual bool getClassCode(int& code) const = 0;
    virtual bool getAttributeValue(int attributeCode, QVariant& value) const = 0;
    virtual bool getKind(int& kind) const = 0;
    // The target behind a target object (class 52004).
    virtual bool getTarget(std::shared_ptr<ITarget>& target) const = 0;
    // The chart cell a chart feature belongs to; false for objects of no cell.
    virtual bool getCell(std::shared_ptr<IChartCell>& cell) const = 0;
    // One point for a point object; an area's ring repeats its first point at the end.
    virtual bool getCoordinates(std::vector<QGeoCoordinate>& coordinates) const = 0;
    // Whether both stand for the same object of the chart.
    virtual bool isEqual(IChartObject const& other) const = 0;
    // The engine's display order of picked objects; only compared.
    virtual int orderKey() const = 0;
    // Reads one attribute as a T; defined by the module that uses it.
    template <typename T>
    bool getAttributeValueT(FeatureAttributeCodeEnum attributeCode, T& out) const;
};

// What one grounding check asks of the engine; metres, nautical miles and degrees.
struct GroundingCheckParameters {
    std::list<QGeoCoordinate> checkArea; // closed: the first point repeated at the end
    double safetyDepth = 0;
    double safetyContour = 0;
    double safetyHeight = 0;
    double course = std::numeric_limits<double>::quiet_NaN();
    double checkDistance = 0;
    double halfWidth = 0;
};

// The chart objects a grounding check found dangerous in its area.
class IGroundingCheckResults {
public:
    virtual ~IGroundingCheckResults() = default;
    virtual bool getObjects(std::list<std::shared_ptr<IChartObject>>& objects) const = 0;
    // Keeps only the kinds switched on (true).
    virtual void filter(std::unordered_map<GroundCheckFilters, bool> const& filters) = 0;
};

// Safe to call from any thread.
class IGroundCheckManager {
public:
    virtual ~IGroundCheckManager() = default;
    // False when the engine cannot check.
    virtual bool check(std::shared_ptr<GroundingCheckParameters> const& parameters,
                       std::shared_ptr<IGroundingCheckResults>& results) = 0;
    // The zone of confidence (CATZOC) of the quality area at a position, and that area.
    virtual bool getCatzoc(QGeoCoordinate const& position, std::shared_ptr<IChartObject>& area, int& catzoc) = 0;
};

// A target of the AIS or ARPA manager or a radio station. Type 0 AIS, 1 ARPA, 2 radio station.
// An AIS target's id is its MMSI, with bit 61 set for a synthetic target and bit 62 for an ASM
// target. Attribute codes: 52046 distance from own ship (nautical miles), 52060 lost, 52100
// MMSI, 52101 kind of AIS station (6 AIS-SART, 7 and 8 aids to navigation), 52411 activated.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual bool isEqual(std::shared_ptr<ITarget> const& other) const = 0;
    virtual int getType() const = 0;
    virtual bool getId(unsigned long& id) const = 0;
    virtual bool getPosition(QGeoCoordinate& position) const = 0;
    virtual bool getAttributeValue(int attributeCode, QVariant& value) const = 0;
    virtual bool resetPastTrack() = 0;
    // The sensor or source the target comes from, as the engine names it ("AIS", "ARPA", ...).
    virtual QString getSourceName() const = 0;
};

using TargetList = std::vector<std::shared_ptr<ITarget>>;

// Chooses targets for a target list.
class ITargetsFilter {
public:
    virtual ~ITargetsFilter() = default;
    virtual bool isAllowed(ITarget const& target) const = 0;
};

// The target operations the AIS and ARPA managers share. Called from any thread.
class ITargetOwner {
public:
    virtual ~ITargetOwner() = default;
    // False when no target has that id.
    virtual bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) = 0;
    // Appends the targets the filter allows (all of them without a filter).
    virtual bool getTargets(TargetList& targets, std::shared_ptr<ITargetsFilter> const& filter) = 0;
    // Marks the target drawn as selected (true) or not (false).
    virtual bool setTargetSelected(unsigned long& id, bool selected) = 0;
    // Called right after a target was marked selected.
    virtual void onTargetSelected(unsigned long id) = 0;
};

class IAisManager : public ISceneUser, public ITargetOwner {
public:
    virtual bool setProperty(AisProperties code, QVariant const& value) = 0;
    // AIS sentences (VDM, VDO) for the engine's AIS targets.
    virtual bool addSentences(std::vector<std::string> const& sentences) = 0;
    // False when the state cannot be told; active tells whether the target is activated.
    virtual bool getTargetActivation(unsigned long& id, bool& active) = 0;
    virtual bool setTargetActivation(unsigned long& id, bool active) = 0;
    // Switches every AIS target off; false when refused.
    virtual bool deactivateAllTargets() = 0;
    // False when the engine cannot tell; isAton tells whether the MMSI is an aid to navigation's.
    virtual bool isAtonByMmsi(std::uint64_t mmsi, bool& isAton) = 0;
    // Own ship's AIS target as the transponder reports it back; false when there is none.
    virtual bool getOwnshipTarget(std::shared_ptr<ITarget>& target) = 0;
};

class IArpaManager : public ISceneUser, public ITargetOwner {
public:
    virtual bool setProperty(ARPAProperties code, QVariant const& value) = 0;
    // Radar target sentences (TTM, TTD, TLB, TLL) of one radar.
    virtual bool addSentences(std::string const& sensorId, std::vector<std::string> const& sentences) = 0;
};

// The voyage monitoring values of one tracking step of the active voyage, read by attribute:
// 0 the index of the waypoint at the end of the active leg (unsigned), 26 the estimated time of
// arrival (seconds since the epoch, 64-bit).
// The engine's S-57 object catalogue.
class IS57Dictionary {
public:
    virtual ~IS57Dictionary() = default;
    // The display name of the object's class ("Wreck", "Cable, overhead"); false when the
    // catalogue has none.
    virtual bool getObjectName(IChartObject const& object, std::wstring& name) const = 0;
};

// The engine's texts of the coded values of targets (navigational status 52102, ship type 52111,
// aid to navigation type 52127, racon 52132, light 52133, health 52134, status page 52144,
// movement direction 52146).
class IVesselDictionary {
public:
    virtual ~IVesselDictionary() = default;
    // False when the dictionary has no text for the value of that attribute.
    virtual bool getValueText(int attributeCode, int value, std::wstring& text) const = 0;
};

// The engine's catalogues; null members where a catalogue is not installed.
class IDictionaries {
public:
    virtual ~IDictionaries() = default;
    virtual std::shared_ptr<IS57Dictionary> s57Dictionary() const = 0;
    virtual std::shared_ptr<IVesselDictionary> vesselDictionary() const = 0;
};

class ISdkManager {
public:
    virtual ~ISdkManager() = default;
    virtual IAisManager* getAisManager() = 0;
    virtual IArpaManager* getArpaManager() = 0;
    // Interface language of the engine's texts, e.g. "ru-RU" (UTF-8).
    virtual bool setLanguage(std::string const& language) = 0;
    virtual ISencManager* sencManager() = 0;
    virtual IManualUpdateManager* manualUpdateManager() = 0;
    virtual IOwnshipManager* ownshipManager() = 0;
    virtual IRoutesManager* routesManager() = 0;
    virtual IAisManager* aisManager() = 0;
    virtual IArpaManager* arpaManager() = 0;
    virtual IRadarOverlayManager* radarOverlayManager() = 0;
    virtual IGroundCheckManager* groundCheckManager() = 0;
    // The catalogue source; null when the engine has none.
    virtual std::shared_ptr<IDictionaries> dictionaries() = 0;
    // The edition of the engine's presentation library, as the engine words it.
    virtual QString presentationLibraryEdition() const = 0;
    // Geodesic tasks on the WGS-84 ellipsoid; distances in nautical miles, angles in degrees.
    // The point at a bearing and distance from a start point.
    virtual bool directGeodesic(QGeoCoordinate const& from, double bearing, double distance,
                                QGeoCoordinate& to) const = 0;
    // The distance between two points and the azimuths at both ends.
    virtual bool inverseGeodesic(QGeoCoordinate const& from, QGeoCoordinate const& to,
                                 double& distance, double& azimuthFrom, double& azimuthTo) const = 0;
    // The same tasks along the rhumb line; its azimuth is the same at both ends.
    virtual bool directRhumb(QGeoCoordinate const& from, double bearing, double distance,
                             QGeoCoordinate& to) const = 0;
    virtual bool inverseRhumb(QGeoCoordinate const& from, QGeoCoordinate const& to,
                              double& distance, double& azimuthFrom, double& azimuthTo) const = 0;
    // The fix calculator of manual observations; null when the engine has none.
    virtual std::shared_ptr<IObservationCalculator> getObservationCalculator() = 0;
};

class ISdkWrapper : public ISharedInterface {
public:
    virtual std::weak_ptr<ISdkManager> getSdkManager() = 0;
};
