/*
 * Implements the simulated chart engine that the application drives through the SDK interfaces.
 * SimSdkScene keeps the view, per-layer drawings, properties, options, display groups and weak
 * links to target books under one mutex; every change releases that mutex before calling redraw,
 * whose handler SceneFBO installs to post a queued refresh on the GUI thread. That refresh takes a
 * SceneContent snapshot; at the next synchronisation SceneNode copies the content and paints it on
 * the CPU before the window renders. The own-ship, AIS, ARPA and radar-overlay managers and their
 * siblings live in SimSdkManager, whose constructor wires their scene lists, chart changes and
 * own-ship source together, and many calls are recorded in an EngineJournal to be read back by
 * operation.
 */
#include "SimChartEngine.h"
#include "SimChartPicture.h"
#include "SimTargetsLayer.h"

#include "SimDictionaries.h"
#include "SimDisplayGroups.h"
#include "SimEditLayers.h"
#include "SimGroundCheck.h"
#include "SimLogbookLayers.h"
#include "SimMeasureLayers.h"
#include "SimObservations.h"
#include "SimRouteEditor.h"
#include "SimS57Catalogue.h"
#include "SimTargetLifetime.h"

#include <velmora/InterfaceIds.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtQml>

#include <algorithm>
#include <cmath>

namespace sim {

void EngineJournal::record(std::string operation, QVariant first, QVariant second)
{
    std::lock_guard lock(m_mutex);
    // Entries are appended under the journal's own mutex, so calls from several threads land in
    // one order.
    m_calls.push({std::move(operation), std::move(first), std::move(second)});
}

std::vector<EngineCall> EngineJournal::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls.toVector();
}

std::vector<EngineCall> EngineJournal::calls(std::string const& operation) const
{
    // Filters a copy taken through calls(), so the lock is held only while copying and the matches
    // keep their recorded order.
    std::vector<EngineCall> found;
    for (EngineCall const& call : calls()) {
        if (call.operation == operation)
            found.push_back(call);
    }
    return found;
}

bool SimLayer::setVisible(bool visible)
{
    {
        // The layer finds its id by scanning the scene's layers for itself; the check and the
        // change happen under the scene's lock, while the journal entry and redraw come after it
        // is released, because redraw takes the same non-recursive mutex.
        std::lock_guard lock(m_scene.m_mutex);
        // While the scene refuses switches the call fails before anything is recorded, so the
        // journal shows only accepted switches.
        if (m_scene.m_refuseLayerSwitches)
            return false;
        for (auto const& [id, layer] : m_scene.m_layers) {
            if (layer.get() == this)
                m_scene.m_drawings[id].visible = visible;
        }
    }
    m_scene.m_journal.record("layerVisible", visible);
    m_scene.redraw();
    return true;
}

bool SimLayer::isVisible() const
{
    // A layer the scene does not hold reports hidden; for one it holds, at() finds the drawing,
    // since the scene adds a drawing with each layer it creates.
    std::lock_guard lock(m_scene.m_mutex);
    for (auto const& [id, layer] : m_scene.m_layers) {
        if (layer.get() == this)
            return m_scene.m_drawings.at(id).visible;
    }
    return false;
}

void SimLayer::setPolyline(QList<QGeoCoordinate> const& polyline)
{
    {
        std::lock_guard lock(m_scene.m_mutex);
        for (auto const& [id, layer] : m_scene.m_layers) {
            // The polyline replaces the earlier one in the layer's drawing, and the redraw follows
            // outside the lock.
            if (layer.get() == this)
                m_scene.m_drawings[id].polyline = polyline;
        }
    }
    m_scene.redraw();
}

ChartCells SimChartsInfo::cellsInUseAt(QGeoCoordinate const& position) const
{
    // Like an engine that keeps to usage bands: the view draws the largest-scale cell that is not
    // more than four times more detailed than the view (else the smallest-scale one); it comes
    // first, the others follow from the largest scale on.
    constexpr double kUsageFactor = 4.0;
    // The chart returns its covering cells most detailed first, the order that the search below
    // and the fallback to the last cell depend on.
    ChartCells cells = m_chart->cellsAt(position);
    if (cells.empty())
        return cells;
    auto const drawn = std::find_if(cells.begin(), cells.end(), [this](auto const& cell) {
        QVariant compilation;
        cell->getAttributeValue(33, compilation);
        return compilation.toDouble() * kUsageFactor >= m_sceneScale;
    });
    // Example: in a 1:100000 view with cells of 22000, 50000 and 200000, 22000 × 4 falls short and
    // 50000 × 4 = 200000 reaches it, giving 50000, 22000, 200000; in a 1:1000000 view none
    // reaches, so the 200000 cell, the last, moves first.
    auto const first = drawn == cells.end() ? cells.end() - 1 : drawn;
    // rotate moves only the chosen cell to the front and keeps the others in their order.
    std::rotate(cells.begin(), first, first + 1);
    return cells;
}

bool SimChartsInfo::cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const
{
    // The list is cleared, then each position's cells follow one another, so a cell covering
    // several positions appears once per position.
    cells.clear();
    for (QGeoCoordinate const& position : positions) {
        ChartCells const here = cellsInUseAt(position);
        cells.insert(cells.end(), here.begin(), here.end());
    }
    return true;
}

bool SimChartsInfo::overscale(QGeoCoordinate const& position, double& ratio) const
{
    ChartCells const cells = cellsInUseAt(position);
    // An unknown scene scale (0, as chartsInfo passes for an unreadable one) or a negative one
    // fails rather than divides.
    if (cells.empty() || m_sceneScale <= 0)
        return false;
    QVariant compilation;
    cells.front()->getAttributeValue(33, compilation);
    // The ratio is the cell's denominator over the view's: a 50000 cell shown at 1:25000 gives 2,
    // a view twice as detailed as the cell.
    ratio = compilation.toDouble() / m_sceneScale;
    return true;
}

bool SimChartsInfo::isCovered(QGeoCoordinate const& position) const
{
    return m_chart->isCovered(position);
}

bool SimChartsInfo::areaName(bool, QGeoCoordinate const& position, QString& name) const
{
    // The first argument is ignored; the first sea area in the chart's list containing the
    // position gives the name, and none leaves name untouched and fails.
    QString const found = m_chart->seaAreaAt(position);
    if (found.isEmpty())
        return false;
    name = found;
    return true;
}

bool SimChartsInfo::distanceMark(QGeoCoordinate const& position, DistanceMarkInfo& mark) const
{
    return m_chart->distanceMarkNear(position, mark);
}

namespace {
template <typename Groups>
auto findGroup(Groups& groups, std::wstring const& key) -> decltype(&groups.front())
{
    // Depth-first: each group is checked before its children and the first match in that order is
    // returned; the return type keeps the container's const-ness, so a const tree yields a const
    // pointer.
    for (auto& group : groups) {
        if (group.key == key)
            return &group;
        if (auto* child = findGroup(group.children, key))
            return child;
    }
    return nullptr;
}
} // namespace

namespace {

// S-57 object classes and attributes of the sample chart's features.
constexpr int kBuoyLateral = 17;
constexpr int kBuoyCardinal = 14;
constexpr int kLight = 75;
constexpr int kLandmark = 74;
constexpr int kWreck = 159;
constexpr int kObstruction = 86;
constexpr int kDepthArea = 42;
constexpr int kObjectName = 116;
constexpr int kDepthRangeMin = 87;
constexpr int kDepthRangeMax = 88;
constexpr int kSoundingValue = 179;
constexpr int kTidalStreamPanelData = 138;
constexpr int kHeight = 95;
constexpr int kLightCharacteristic = 107;
constexpr int kSignalPeriod = 142;
constexpr int kPictorialRepresentation = 120;
constexpr int kTextualDescription = 158;
constexpr int kTidalStreamPanelValues = 159;
constexpr int kNationalTextualDescription = 304;
// The order of the features in a pick report: aids, dangers, panels, depth areas.
constexpr int kAidOrder = 10;
constexpr int kDangerOrder = 20;
constexpr int kPanelOrder = 30;
constexpr int kDepthAreaOrder = 40;

int pointFeatureClass(QString const& type)
{
    // Both lateral types map to one class and "northCardinal" to the cardinal class; every other
    // type, "light" and unknown ones alike, gets the light class.
    if (type == "portLateral" || type == "starboardLateral")
        return kBuoyLateral;
    if (type == "northCardinal")
        return kBuoyCardinal;
    if (type == "wreck")
        return kWreck;
    if (type == "obstruction")
        return kObstruction;
    if (type == "landmark")
        return kLandmark;
    return kLight;
}

// Builds the pickable features of a chart once: aids and dangers as point objects, then
// tidal-stream panels and depth areas, each with an order key that ranks it in a pick report.
std::vector<SimSdkScene::ChartFeature> chartFeatures(SimChartData const& chart)
{
    std::vector<SimSdkScene::ChartFeature> objects;
    // withDepth adds the feature's depth as the sounding value, so dangers carry a depth and aids
    // do not.
    auto const addPoints = [&objects, &chart](std::vector<PointFeature> const& features, bool withDepth, int order) {
        for (PointFeature const& feature : features) {
            std::map<int, QVariant> attributes;
            if (!feature.name.isEmpty())
                attributes[kObjectName] = feature.name;
            if (withDepth)
                attributes[kSoundingValue] = feature.depth;
            // Only the files a feature has become attributes; an empty path adds nothing.
            for (auto const& [code, path] : {std::pair{kTextualDescription, feature.textFile},
                                             std::pair{kNationalTextualDescription, feature.nationalTextFile},
                                             std::pair{kPictorialRepresentation, feature.picture}}) {
                if (!path.isEmpty())
                    attributes[code] = path;
            }
            auto object = std::make_shared<SimChartObject>(SimChartObject::kFeatureKind, pointFeatureClass(feature.type),
                                                           feature.position, attributes);
            object->setOrderKey(order);
            // The object belongs to the first covering cell, the most detailed one by the chart's
            // order; outside every cell it has none and getCell fails.
            ChartCells const cells = chart.cellsAt(feature.position);
            if (!cells.empty())
                object->setCell(cells.front());
            // The light is a separate object of the light class at the same position, attached as
            // a slave so the report lists it under its parent, and it takes the parent's order
            // key.
            if (feature.light) {
                auto light = std::make_shared<SimChartObject>(
                    SimChartObject::kFeatureKind, kLight, feature.position,
                    std::map<int, QVariant>{{kHeight, feature.light->height},
                                            {kLightCharacteristic, feature.light->character},
                                            {kSignalPeriod, feature.light->period}});
                light->setOrderKey(order);
                object->addSlave(std::move(light));
            }
            // Point features keep an empty area, which objectsInRect reads as "test the position".
            objects.push_back({std::move(object), {}});
        }
    };
    addPoints(chart.aids(), false, kAidOrder);
    addPoints(chart.dangers(), true, kDangerOrder);
    for (TidalStreamPanel const& panel : chart.tidalStreamPanels()) {
        auto object = std::make_shared<SimChartObject>(
            SimChartObject::kFeatureKind, kTidalStreamPanelData, panel.position,
            std::map<int, QVariant>{{kObjectName, panel.name}, {kTidalStreamPanelValues, panel.values}});
        object->setOrderKey(kPanelOrder);
        objects.push_back({std::move(object), {}});
    }
    for (DepthArea const& area : chart.depthAreas()) {
        // A depth area's object sits at the centre of its bounding box, turned from (longitude,
        // latitude) into a coordinate, while its polygon is kept as the area that picking tests.
        QPointF const centre = area.polygon.boundingRect().center();
        auto object = std::make_shared<SimChartObject>(
            SimChartObject::kFeatureKind, kDepthArea, QGeoCoordinate(centre.y(), centre.x()),
            std::map<int, QVariant>{{kDepthRangeMin, area.minDepth}, {kDepthRangeMax, area.maxDepth}});
        object->setOrderKey(kDepthAreaOrder);
        objects.push_back({std::move(object), area.polygon});
    }
    return objects;
}

} // namespace

// A one-point object: its coordinate list holds just the position, so getCoordinates reports that
// single point.
SimChartObject::SimChartObject(int kind, int classCode, QGeoCoordinate position,
                               std::map<int, QVariant> attributes, std::shared_ptr<ITarget> target)
    : m_kind(kind), m_classCode(classCode), m_position(position), m_attributes(std::move(attributes)),
      m_coordinates{position}, m_target(std::move(target))
{
}

// An object built from a list of points; its position is the first point, or invalid for an empty
// list, and it has no target.
SimChartObject::SimChartObject(int classCode, std::map<int, QVariant> attributes,
                               std::vector<QGeoCoordinate> coordinates)
    : m_kind(kFeatureKind), m_classCode(classCode),
      m_position(coordinates.empty() ? QGeoCoordinate() : coordinates.front()),
      m_attributes(std::move(attributes)), m_coordinates(std::move(coordinates))
{
}

bool SimChartObject::getCoordinates(std::vector<QGeoCoordinate>& coordinates) const
{
    // Copies the points and fails when there are none.
    coordinates = m_coordinates;
    return !coordinates.empty();
}

bool SimChartObject::isEqual(IChartObject const& other) const
{
    // An object of another class never compares equal; a SimChartObject equals itself or one whose
    // kind, class, position, coordinates, attributes and target pointer all match, while the cell
    // and slaves are not compared.
    auto const* object = dynamic_cast<SimChartObject const*>(&other);
    return object
           && (object == this
               || (object->m_kind == m_kind && object->m_classCode == m_classCode
                   && object->m_position == m_position && object->m_coordinates == m_coordinates
                   && object->m_attributes == m_attributes && object->m_target == m_target));
}

bool SimChartObject::getClassCode(int& code) const
{
    code = m_classCode;
    return true;
}

bool SimChartObject::getAttributeValue(int attributeCode, QVariant& value) const
{
    auto const found = m_attributes.find(attributeCode);
    if (found == m_attributes.end())
        return false;
    value = found->second;
    return true;
}

bool SimChartObject::getCell(std::shared_ptr<IChartCell>& cell) const
{
    if (!m_cell)
        return false;
    cell = m_cell;
    return true;
}

bool SimChartObject::getKind(int& kind) const
{
    kind = m_kind;
    return true;
}

bool SimChartObject::getTarget(std::shared_ptr<ITarget>& target) const
{
    if (!m_target)
        return false;
    target = m_target;
    return true;
}

// The queried chart starts as the scene's own chart, and that chart's features are built once
// here; installed features come later through setInstalledChart.
SimSdkScene::SimSdkScene(std::shared_ptr<SimChartData const> chart)
    : m_chart(std::move(chart)),
      m_queriedChart(m_chart),
      m_displayGroupsTrees(standInDisplayGroupsTrees()),
      m_chartFeatures(chartFeatures(*m_chart))
{
    // The engine's own layer of radio-station targets, on every scene.
    m_layers[kNavmarineTargetsLayer] = std::make_unique<SimNavmarineTargetsLayer>(*this, kNavmarineTargetsLayer);
    // The engine's layer gets a drawing entry like every layer createCustomLayer makes, so its
    // visibility can be read and switched.
    m_drawings[kNavmarineTargetsLayer] = LayerDrawing{};
}

void SimSdkScene::refuseLayerSwitches(bool refuse)
{
    // While refusing, SimLayer::setVisible fails and changes nothing.
    std::lock_guard lock(m_mutex);
    m_refuseLayerSwitches = refuse;
}

bool SimSdkScene::isChartShown() const
{
    std::lock_guard lock(m_mutex);
    auto const chart = m_drawings.find(kChartLayer);
    // A scene without a drawing for the chart layer shows the chart; only a drawing marked hidden
    // hides it.
    return chart == m_drawings.end() || chart->second.visible;
}

bool SimSdkScene::zoomAt(double factor, double x, double y)
{
    // Recorded before the check, so a refused factor still appears in the journal.
    m_journal.record("zoomAt", factor, QPointF(x, y));
    // A factor of zero or below, NaN or infinity is refused; the negated comparison also catches
    // NaN, which fails every comparison.
    if (!(factor > 0) || !std::isfinite(factor))
        return false;
    {
        std::lock_guard lock(m_mutex);
        // The chart point under (x, y) stays there.
        QPointF const anchor(x, y);
        // The coordinate under the anchor pixel is taken before the scale changes.
        QGeoCoordinate const held = m_view.toGeo(anchor);
        // Dividing the denominator zooms in for factors above 1: a factor of 2 turns 1:50000 into
        // 1:25000.
        m_view.scale /= factor;
        QPointF const moved = m_view.toPixel(held);
        QPointF const middle(m_view.size.width() / 2, m_view.size.height() / 2);
        // After the rescale the held point sits at `moved`; shifting the centre by the same offset
        // from the middle brings it back under the anchor, so the chart zooms about (x, y) rather
        // than about the middle.
        m_view.centre = m_view.toGeo(middle + (moved - anchor));
    }
    // The scale and centre handlers post queued work to the item, and redraw follows; none of them
    // runs under the scene's lock.
    if (m_scaleChanged)
        m_scaleChanged();
    if (m_centreChanged)
        m_centreChanged();
    redraw();
    return true;
}

bool SimSdkScene::objectsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                                std::list<std::shared_ptr<IChartObject>>& objects) const
{
    if (!cornerA.isValid() || !cornerB.isValid())
        return false;
    // The corners may come in any order; normalized gives the (longitude, latitude) box a positive
    // size, and a point on its edge counts as inside.
    QRectF const box = QRectF(QPointF(cornerA.longitude(), cornerA.latitude()),
                              QPointF(cornerB.longitude(), cornerB.latitude())).normalized();
    auto const inBox = [&box](QGeoCoordinate const& position) {
        return box.contains(QPointF(position.longitude(), position.latitude()));
    };
    // Installed features can be replaced by setInstalledChart, so they are copied under the lock;
    // the scene's own features never change after construction and are read directly.
    std::vector<ChartFeature> installed;
    {
        std::lock_guard lock(m_mutex);
        installed = m_installedFeatures;
    }
    for (auto const* features : std::initializer_list<std::vector<ChartFeature> const*>{&m_chartFeatures, &installed}) {
        for (ChartFeature const& feature : *features) {
            // Point features match when their position lies in the box, area features when their
            // polygon overlaps it.
            bool const found = feature.area.isEmpty() ? inBox(feature.object->position())
                                                      : !feature.area.intersected(QPolygonF(box)).isEmpty();
            if (found)
                objects.push_back(feature.object);
        }
    }
    // Only the targets drawn can be picked.
    for (auto const& [book, symbols] : shownTargets()) {
        for (TargetSymbol const& symbol : symbols) {
            std::shared_ptr<ITarget> target;
            // Each drawn symbol is looked up in its book by id; a target the book no longer finds
            // is left out, and a found one is wrapped in a new object of the target kind.
            if (inBox(symbol.position) && book->find(symbol.id, target))
                objects.push_back(std::make_shared<SimChartObject>(kTargetKind, kTargetClass, symbol.position,
                                                                   std::map<int, QVariant>{}, target));
        }
    }
    std::vector<SimPickableLayer const*> pickable;
    {
        std::lock_guard lock(m_mutex);
        for (auto const& object : m_placedObjects)
            if (inBox(object->position()))
                objects.push_back(object);
        // Layers that can be picked are only collected under the lock; their objects are read
        // below.
        for (auto const& [id, layer] : m_layers)
            if (auto const* own = dynamic_cast<SimPickableLayer const*>(layer.get()))
                pickable.push_back(own);
    }
    // Layers live as long as the scene and guard themselves: read outside the scene's lock.
    for (SimPickableLayer const* layer : pickable)
        layer->appendObjects(box, objects);
    // Objects are appended to the caller's list, not replacing it, in this order: chart features,
    // installed features, targets, placed objects, then layer objects.
    return true;
}

unsigned int SimSdkScene::resolution() const
{
    // Read from an atomic, without the scene's lock.
    return m_resolution.load();
}

void SimSdkScene::setTargetBook(int targetType, std::weak_ptr<SimTargetBook const> book,
                                std::weak_ptr<SimManagerProperties const> properties)
{
    {
        std::lock_guard lock(m_mutex);
        // The scene holds book and properties weakly and never keeps a manager's data alive; there
        // is one entry per target type, replaced by a later call.
        m_targetBooks[targetType] = {std::move(book), std::move(properties)};
    }
    redraw();
}

std::pair<std::vector<SimSdkScene::TargetSourceNow>, std::map<int, QVariant>> SimSdkScene::targetSources() const
{
    struct Source {
        int type;
        std::shared_ptr<SimTargetBook const> book;
        std::shared_ptr<SimManagerProperties const> properties;
    };
    std::vector<Source> sources;
    std::map<int, QVariant> portrayal;
    {
        std::lock_guard lock(m_mutex);
        // Only the weak pointers are locked under the scene's mutex; a book that has gone is
        // skipped, and missing properties yield an empty map for that source.
        for (auto const& [type, source] : m_targetBooks) {
            if (std::shared_ptr<SimTargetBook const> book = source.book.lock())
                sources.push_back({type, std::move(book), source.properties.lock()});
        }
        // The portrayal properties are copied in the same locked step, so sources and portrayal
        // come from one moment.
        portrayal = m_properties;
    }
    // The managers' properties guard themselves: read outside the scene's lock.
    std::vector<TargetSourceNow> now;
    for (Source& source : sources)
        now.push_back({source.type, std::move(source.book),
                       source.properties ? source.properties->all() : std::map<int, QVariant>{}});
    return {std::move(now), std::move(portrayal)};
}

std::vector<std::pair<std::shared_ptr<SimTargetBook const>, std::vector<TargetSymbol>>> SimSdkScene::shownTargets() const
{
    auto const [sources, portrayal] = targetSources();
    // The books guard themselves: read outside the scene's lock.
    std::vector<std::pair<std::shared_ptr<SimTargetBook const>, std::vector<TargetSymbol>>> shown;
    // Every call portrays anew; frameTargetSymbols is the cached path used for drawing.
    for (TargetSourceNow const& source : sources)
        shown.emplace_back(source.book, portrayTargets(*source.book, source.type, portrayal, source.manager));
    return shown;
}

std::vector<TargetSymbol> SimSdkScene::targetSymbols() const
{
    std::vector<TargetSymbol> symbols;
    // The per-book lists are joined in book order.
    for (auto& [book, shown] : shownTargets())
        symbols.insert(symbols.end(), std::make_move_iterator(shown.begin()), std::make_move_iterator(shown.end()));
    return symbols;
}

std::vector<TargetSymbol> SimSdkScene::frameTargetSymbols() const
{
    // Symbols for drawing, reused between frames: the earlier portrayal stands while the portrayal
    // properties and every book's type, identity, changes() value and manager properties are
    // unchanged and less than kTargetFrameInterval has passed since it was made.
    auto const [sources, portrayal] = targetSources();
    FrameTargets next;
    next.portrayal = targetPortrayalProperties(portrayal);
    for (TargetSourceNow const& source : sources)
        next.books.emplace_back(source.type, source.book.get(), source.book->changes(), source.manager);
    // The clock is copied under the scene's lock and called after it is released.
    std::function<std::chrono::steady_clock::time_point()> clock;
    {
        std::lock_guard lock(m_mutex);
        clock = m_clock;
    }
    next.portrayedAt = clock();
    // A separate mutex guards the cache, so portraying does not hold the scene's lock; it stays
    // held until the new symbols are stored, so two callers never portray at the same time.
    std::lock_guard lock(m_frameTargetsMutex);
    if (m_frameTargets && m_frameTargets->portrayal == next.portrayal && m_frameTargets->books == next.books
        && next.portrayedAt - m_frameTargets->portrayedAt < kTargetFrameInterval)
        return m_frameTargets->symbols;
    for (TargetSourceNow const& source : sources) {
        std::vector<TargetSymbol> shown = portrayTargets(*source.book, source.type, portrayal, source.manager);
        next.symbols.insert(next.symbols.end(), std::make_move_iterator(shown.begin()),
                            std::make_move_iterator(shown.end()));
    }
    // The stored entry keeps this portrayal's time, so the interval counts from the last real
    // portrayal, not from the last reuse.
    m_frameTargets = std::move(next);
    // Counts only real portrayals; reuses leave the count as it is.
    ++m_frameTargetPortrayals;
    return m_frameTargets->symbols;
}

void SimSdkScene::setClock(std::function<std::chrono::steady_clock::time_point()> clock)
{
    {
        std::lock_guard lock(m_mutex);
        m_clock = std::move(clock);
    }
    std::lock_guard lock(m_frameTargetsMutex);
    // A new clock drops the cached symbols: a time taken from the old clock cannot be compared
    // with the new one's.
    m_frameTargets.reset();
}

int SimSdkScene::frameTargetPortrayals() const
{
    std::lock_guard lock(m_frameTargetsMutex);
    return m_frameTargetPortrayals;
}

void SimSdkScene::placeObject(std::shared_ptr<SimChartObject> object)
{
    std::lock_guard lock(m_mutex);
    // Placed objects are offered by objectsInRect when their position lies in the box.
    m_placedObjects.push_back(std::move(object));
}

void SimSdkScene::removeObject(std::shared_ptr<SimChartObject> const& object)
{
    std::lock_guard lock(m_mutex);
    // Every entry holding the same pointer is removed; an object never placed is ignored.
    m_placedObjects.erase(std::remove(m_placedObjects.begin(), m_placedObjects.end(), object),
                          m_placedObjects.end());
}

double SimSdkScene::rotation() const
{
    m_journal.record("rotation");
    std::lock_guard lock(m_mutex);
    // The view stores the negated bearing (see setRotation), so negating it again gives back the
    // bearing that was set.
    return -m_view.rotation;
}

bool SimSdkScene::isDisplayGroupVisible(std::string const& key) const
{
    // A group no tree holds counts as hidden.
    bool visible = false;
    return getDisplayGroupVisibility(key, visible) && visible;
}

namespace {
// Whether the trees hold the group and show it; the caller holds the scene's lock.
bool groupShown(std::vector<DisplayGroupsTree> const& trees, std::wstring const& key, bool& visible)
{
    // The first tree holding the key decides; visible is written only when the group is found.
    for (DisplayGroupsTree const& tree : trees) {
        if (DisplayGroup const* group = findGroup(tree.groups, key)) {
            visible = group->visible;
            return true;
        }
    }
    return false;
}
} // namespace

bool SimSdkScene::getDisplayGroupVisibility(std::string const& key, bool& visible) const
{
    // The key is widened character by character, which keeps plain ASCII keys such as "texts.23"
    // intact.
    std::wstring const wideKey(key.begin(), key.end());
    std::lock_guard lock(m_mutex);
    return groupShown(m_displayGroupsTrees, wideKey, visible);
}

void SimSdkScene::setChangeHandlers(std::function<void()> redraw,
                                    std::function<void()> scaleChanged,
                                    std::function<void()> centreChanged)
{
    // The handlers are later copied under this lock and called only after it is released.
    std::lock_guard lock(m_mutex);
    m_redraw = std::move(redraw);
    m_scaleChanged = std::move(scaleChanged);
    m_centreChanged = std::move(centreChanged);
}

void SimSdkScene::redraw()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        // The handler is copied under the lock and called after release, so it may call back into
        // the scene, which takes the same mutex, without deadlock.
        handler = m_redraw;
    }
    if (handler)
        handler();
}

void SimSdkScene::update()
{
    m_journal.record("update");
    redraw();
}

bool SimSdkScene::setScale(double denominator)
{
    m_journal.record("setScale", denominator);
    // Accepted denominators run from 1:100 to 1:100000000, both included; anything else, or a
    // value not finite, leaves the scale and logs a line.
    if (!std::isfinite(denominator) || denominator < 100 || denominator > 100'000'000) {
        qInfo("chart engine: scale %g refused, the scene keeps its scale", denominator);
        return false;
    }
    std::function<void()> changed;
    {
        std::lock_guard lock(m_mutex);
        // Setting the scale already held succeeds without notifying or redrawing.
        if (m_view.scale == denominator)
            return true;
        m_view.scale = denominator;
        changed = m_scaleChanged;
    }
    if (changed)
        changed();
    redraw();
    return true;
}

bool SimSdkScene::scale(double& denominator) const
{
    // An unreadable scene fails without taking the lock and leaves denominator as the caller set
    // it; chartsInfo then works with 0.
    if (m_scaleUnreadable)
        return false;
    std::lock_guard lock(m_mutex);
    denominator = m_view.scale;
    return true;
}

bool SimSdkScene::bestScale(double& denominator) const
{
    QGeoCoordinate centre;
    getCenter(centre);
    // The most detailed cell at the centre of the view, at its compilation scale.
    double best = 0;
    // Reads the queried chart at the view's centre; among its cells with a positive compilation
    // scale the smallest denominator wins, so cells of 90000 and 22000 give 22000, and no such
    // cell gives false.
    for (auto const& cell : queriedChart()->cellsAt(centre)) {
        QVariant compilation;
        double const scale = cell->getAttributeValue(33, compilation) ? compilation.toDouble() : 0;
        if (scale > 0 && (best == 0 || scale < best))
            best = scale;
    }
    if (best == 0)
        return false;
    denominator = best;
    return true;
}

bool SimSdkScene::setCenter(QGeoCoordinate const& center)
{
    m_journal.record("setCenter", QVariant::fromValue(center));
    // An invalid centre is refused after being recorded; an unchanged one succeeds without
    // notifying or redrawing.
    if (!center.isValid())
        return false;
    std::function<void()> changed;
    {
        std::lock_guard lock(m_mutex);
        if (m_view.centre == center)
            return true;
        m_view.centre = center;
        changed = m_centreChanged;
    }
    if (changed)
        changed();
    redraw();
    return true;
}

bool SimSdkScene::getCenter(QGeoCoordinate& center) const
{
    std::lock_guard lock(m_mutex);
    center = m_view.centre;
    return true;
}

void SimSdkScene::changeLayerDrawing(int id, std::function<void(LayerDrawing&)> const& change)
{
    {
        std::lock_guard lock(m_mutex);
        // The change runs while the scene's lock is held, so it must not call back into the scene;
        // a missing drawing is created by operator[].
        change(m_drawings[id]);
    }
    redraw();
}

bool SimSdkScene::showGroundingCheckResults(std::shared_ptr<IGroundingCheckResults> const& results, bool drawCheckZone)
{
    std::list<std::shared_ptr<IChartObject>> objects;
    // Null results count as no objects, which clears the drawing's lines.
    if (results)
        results->getObjects(objects);
    m_journal.record("showGroundingCheckResults", static_cast<int>(objects.size()), drawCheckZone);
    std::vector<QList<QGeoCoordinate>> outlines;
    for (auto const& object : objects) {
        std::vector<QGeoCoordinate> points;
        // Objects without coordinates are skipped.
        if (!object->getCoordinates(points) || points.empty())
            continue;
        if (points.size() == 1) {
            // A small cross over a point object.
            QGeoCoordinate const& p = points.front();
            // The arms of the cross reach 0.0005 degrees either way in latitude and longitude,
            // drawn as two diagonals through the point.
            double const d = 0.0005;
            outlines.push_back({QGeoCoordinate(p.latitude() - d, p.longitude() - d),
                                QGeoCoordinate(p.latitude() + d, p.longitude() + d)});
            outlines.push_back({QGeoCoordinate(p.latitude() - d, p.longitude() + d),
                                QGeoCoordinate(p.latitude() + d, p.longitude() - d)});
        } else {
            outlines.push_back(QList<QGeoCoordinate>(points.begin(), points.end()));
        }
    }
    QList<QGeoCoordinate> area;
    // The check zone is drawn only for the simulator's own results and only when asked; otherwise
    // the polyline is cleared.
    if (auto const* own = dynamic_cast<SimGroundingCheckResults const*>(results.get()); own && drawCheckZone)
        area = QList<QGeoCoordinate>(own->checkArea().begin(), own->checkArea().end());
    changeLayerDrawing(kGroundingResultDrawing, [&](LayerDrawing& drawing) {
        drawing.lines = std::move(outlines);
        drawing.polyline = area;
    });
    return true;
}

bool SimSdkScene::createCustomLayer(unsigned layerId)
{
    m_journal.record("createCustomLayer", layerId);
    std::lock_guard lock(m_mutex);
    int const id = static_cast<int>(layerId);
    // An id already in use fails and keeps the existing layer and drawing.
    if (m_layers.count(id))
        return false;
    // Known ids get their specialised layer class, each told its id; any other id gets a plain
    // SimLayer, which finds its id by searching the scene.
    if (id == kGroundingCheckLayer)
        m_layers[id] = std::make_unique<SimGroundingCheckLayer>(*this, id);
    else if (id == kGeometryEditLayer)
        m_layers[id] = std::make_unique<SimGeometryEditLayer>(*this, id);
    else if (id == kMarkersLayer)
        m_layers[id] = std::make_unique<SimMarkersLayer>(*this, id);
    else if (id == kSarLayer)
        m_layers[id] = std::make_unique<SimSARLayer>(*this, id);
    else if (id == kErblLayer)
        m_layers[id] = std::make_unique<SimErblLayer>(*this, id);
    else if (id == kZoomToolLayer)
        m_layers[id] = std::make_unique<SimZoomToolLayer>(*this, id);
    else if (id == kLoupeContourLayer)
        m_layers[id] = std::make_unique<SimLoupeContourLayer>(*this, id);
    else if (id == kCellBoundaryLayer)
        m_layers[id] = std::make_unique<SimCellBoundaryLayer>(*this, id);
    else if (id == kWaterpostsLayer)
        m_layers[id] = std::make_unique<SimWaterpostsLayer>(*this, id);
    else if (id == kRendezvousLayer)
        m_layers[id] = std::make_unique<SimRendezvousLayer>(*this, id);
    else if (id == kLogbookTrackLayer)
        m_layers[id] = std::make_unique<SimLogbookTrackLayer>(*this, id);
    else if (id == kLogbookAlertsLayer)
        m_layers[id] = std::make_unique<SimLogbookAlertsLayer>(*this, id);
    else if (id == kEventMarksLayer)
        m_layers[id] = std::make_unique<SimEventMarksLayer>(*this, id);
    else if (id == kObservationLayer)
        m_layers[id] = std::make_unique<SimObservationLayer>(*this, id);
    else
        m_layers[id] = std::make_unique<SimLayer>(*this);
    // Every new layer starts with a default drawing, so visibility and drawing calls find one.
    m_drawings[id] = LayerDrawing{};
    return true;
}

ILayer* SimSdkScene::getLayer(int layerId)
{
    std::lock_guard lock(m_mutex);
    auto const found = m_layers.find(layerId);
    // The layer stays owned by the scene; the caller gets a plain pointer or null.
    return found == m_layers.end() ? nullptr : found->second.get();
}

std::vector<int> SimSdkScene::layerIds() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> ids;
    for (auto const& entry : m_layers)
        ids.push_back(entry.first);
    return ids;
}

bool SimSdkScene::setProperty(PortrayalParameterScene code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    {
        std::lock_guard lock(m_mutex);
        // Any value is stored, replacing the earlier one for the code; view, overlay, anchor watch
        // and target portrayal read it at their next call.
        m_properties[code] = value;
    }
    redraw();
    return true;
}

bool SimSdkScene::getProperty(PortrayalParameterScene code, QVariant& value) const
{
    std::lock_guard lock(m_mutex);
    auto const found = m_properties.find(code);
    if (found == m_properties.end())
        return false;
    value = found->second;
    return true;
}

bool SimSdkScene::setOption(int option, QVariant const& value)
{
    m_journal.record("setOption", option, value);
    {
        std::lock_guard lock(m_mutex);
        // Only option 0, the display mode that view() reads, asks for a redraw; other options are
        // only stored for getOption.
        m_options[option] = value;
    }
    // The display mode changes what is drawn.
    if (option == 0)
        redraw();
    return true;
}

bool SimSdkScene::getOption(int option, QVariant& value) const
{
    std::lock_guard lock(m_mutex);
    auto const found = m_options.find(option);
    if (found == m_options.end())
        return false;
    value = found->second;
    return true;
}

bool SimSdkScene::setDisplaySetting(int setting, QVariant const& value)
{
    m_journal.record("setDisplaySetting", setting, value);
    bool ok = false;
    int const number = value.toInt(&ok);
    // Setting 1 is the palette and takes only whole numbers 0 to 2: "3" or "day" fails and stores
    // nothing; every other setting is stored as given.
    if (setting == 1 && (!ok || number < 0 || number > 2))
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_displaySettings[setting] = value;
        // The palette is also copied into the view so the next picture uses it.
        if (setting == 1)
            m_view.palette = static_cast<Palette>(number);
    }
    redraw();
    return true;
}

bool SimSdkScene::convertPoint(int kind, QPointF& point) const
{
    // Each case takes its own copy of the view under the lock; a result that is not finite, or an
    // invalid coordinate, fails, although point may already have been overwritten.
    switch (kind) {
    case 2:   // the item and the scene share their pixels
        return true;
    case 9: {   // geographic (x longitude, y latitude) to the projected plane
        point = view().toPlane(point);
        return std::isfinite(point.x()) && std::isfinite(point.y());
    }
    case 3: {   // projected plane to item pixels
        point = view().planeToPixel(point);
        return std::isfinite(point.x()) && std::isfinite(point.y());
    }
    // Geographic (x longitude, y latitude) to item pixels with the y axis down.
    case 5:
        point = view().toPixel(point);
        return std::isfinite(point.x()) && std::isfinite(point.y());
    case 4:   // item pixels to geographic
    case 8: {
        QGeoCoordinate const position = view().toGeo(point);
        point = QPointF(position.longitude(), position.latitude());
        return position.isValid();
    }
    case 7: {   // geographic to the pixel plane: item pixels with the y axis up
        ChartView const current = view();
        QPointF const pixel = current.toPixel(point);
        // In an item 600 pixels high, pixel y 100 becomes 500 on the plane whose y axis points up.
        point = QPointF(pixel.x(), current.size.height() - pixel.y());
        return std::isfinite(point.x()) && std::isfinite(point.y());
    }
    // Pixel plane with y up to geographic: y is flipped by the item's height before the view
    // converts it.
    case 6: {
        ChartView const current = view();
        QGeoCoordinate const position = current.toGeo(QPointF(point.x(), current.size.height() - point.y()));
        point = QPointF(position.longitude(), position.latitude());
        return position.isValid();
    }
    default:
        return false;
    }
}

std::shared_ptr<IChartsInfo> SimSdkScene::chartsInfo() const
{
    double denominator = 0;
    scale(denominator);
    // A snapshot: the info object keeps the queried chart and the scale of this moment, and an
    // unreadable scale leaves 0, on which overscale fails.
    return std::make_shared<SimChartsInfo>(queriedChart(), denominator);
}

namespace {

class SimChartsInView : public IChartsInView {
public:
    // Holds fixed lists and hands out copies; it does not follow later changes of the view.
    SimChartsInView(std::vector<QGeoCoordinate> positions, ChartCells cells)
        : m_positions(std::move(positions)), m_cells(std::move(cells))
    {
    }
    bool list(std::vector<QGeoCoordinate>& positions, ChartCells& cells) const override
    {
        positions = m_positions;
        cells = m_cells;
        return true;
    }

private:
    std::vector<QGeoCoordinate> m_positions;
    ChartCells m_cells;
};

} // namespace

std::shared_ptr<IChartsInView> SimSdkScene::chartsInView() const
{
    ChartView const shown = view();
    double const width = shown.size.width();
    double const height = shown.size.height();
    // Five sample points: the centre, then the top-left, top-right, bottom-left and bottom-right
    // corners of the item.
    std::vector<QGeoCoordinate> const positions{shown.centre, shown.toGeo({0, 0}), shown.toGeo({width, 0}),
                                                shown.toGeo({0, height}), shown.toGeo({width, height})};
    std::shared_ptr<IChartsInfo> const info = chartsInfo();
    ChartCells drawn;
    for (QGeoCoordinate const& position : positions) {
        ChartCells here;
        info->cellsAt({position}, here);
        // Only the cell drawn at each point, the first of cellsInUseAt, is kept, and a cell drawn
        // at several points is listed once, by pointer.
        if (!here.empty() && std::find(drawn.begin(), drawn.end(), here.front()) == drawn.end())
            drawn.push_back(here.front());
    }
    // Without a cell at any of the points the result is null.
    if (drawn.empty())
        return {};
    return std::make_shared<SimChartsInView>(positions, std::move(drawn));
}

bool SimSdkScene::pixelsPerNauticalMile(double& pixels) const
{
    pixels = view().pixelsPerNauticalMile();
    // Fails on zero, a negative or a non-finite value, as an empty view can give.
    return std::isfinite(pixels) && pixels > 0;
}

void SimSdkScene::setDisplayGroupsTrees(std::vector<DisplayGroupsTree> trees)
{
    std::lock_guard lock(m_mutex);
    m_displayGroupsTrees = std::move(trees);
}

void SimSdkScene::setDisplayGroupRefused(std::string const& key, bool refused)
{
    std::lock_guard lock(m_mutex);
    if (refused)
        m_refusedDisplayGroups.insert(key);
    else
        m_refusedDisplayGroups.erase(key);
}

void SimSdkScene::setDisplayGroupsTreesRefused(bool refused)
{
    std::lock_guard lock(m_mutex);
    m_displayGroupsTreesRefused = refused;
}

bool SimSdkScene::getDisplayGroupsTrees(std::vector<DisplayGroupsTree>& trees) const
{
    std::lock_guard lock(m_mutex);
    if (m_displayGroupsTreesRefused) {
        // A refusing engine leaves what it had begun to fill.
        trees.assign(m_displayGroupsTrees.begin(), m_displayGroupsTrees.begin() + (m_displayGroupsTrees.empty() ? 0 : 1));
        // With three trees the caller receives only the first and a false result.
        return false;
    }
    trees = m_displayGroupsTrees;
    return true;
}

bool SimSdkScene::showDisplayGroup(std::string const& key, bool visible)
{
    m_journal.record("showDisplayGroup", QString::fromStdString(key), visible);
    std::wstring const wideKey(key.begin(), key.end());
    {
        std::lock_guard lock(m_mutex);
        // A refused key fails before the trees are searched, though the call is already
        // journalled.
        if (m_refusedDisplayGroups.count(key))
            return false;
        DisplayGroup* group = nullptr;
        // Trees are searched in order and only the first tree holding the key changes; a group
        // with the same key in a later tree stays as it was.
        for (DisplayGroupsTree& tree : m_displayGroupsTrees) {
            if (!group)
                group = findGroup(tree.groups, wideKey);
        }
        if (!group)
            return false;
        group->visible = visible;
    }
    redraw();
    return true;
}

bool SimSdkScene::updateAnchorWatch()
{
    m_journal.record("updateAnchorWatch");
    {
        std::lock_guard lock(m_mutex);
        auto const property = [this](int id) {
            auto const found = m_properties.find(id);
            return found == m_properties.end() ? QVariant() : found->second;
        };
        // Property 1044 is read as the centre's latitude and 1043 as its longitude; 1041 switches
        // the circle on and 1042 gives its radius, which isOutsideAnchorCircle compares with a
        // distance in metres.
        QGeoCoordinate const centre(property(1044).toDouble(), property(1043).toDouble());
        // The circle goes when 1041 is absent or false or the centre is invalid.
        bool const on = property(1041).toBool() && centre.isValid();
        if (on)
            m_anchorCircle = AnchorCircle{centre, property(1042).toDouble()};
        else
            m_anchorCircle.reset();
    }
    redraw();
    return true;
}

std::optional<AnchorCircle> SimSdkScene::anchorCircle() const
{
    std::lock_guard lock(m_mutex);
    return m_anchorCircle;
}

void SimSdkScene::setOwnship(std::weak_ptr<SimOwnship const> ownship, std::weak_ptr<SimOwnship const> discrepancyMark)
{
    {
        std::lock_guard lock(m_mutex);
        m_ownship = std::move(ownship);
        m_discrepancyMark = std::move(discrepancyMark);
    }
    redraw();
}

SceneOverlay SimSdkScene::overlay() const
{
    SceneOverlay overlay;
    std::shared_ptr<SimOwnship const> ownship;
    std::shared_ptr<SimOwnship const> mark;
    double vectorSeconds = 0.0;
    {
        // Everything the scene owns is read in one locked step; own ship and the mark are read
        // after release because they take their own locks.
        std::lock_guard lock(m_mutex);
        overlay.anchorCircle = m_anchorCircle;
        overlay.hiddenChart = m_hiddenChart;
        overlay.installedChart = m_installedChart;
        auto const chart = m_drawings.find(kChartLayer);
        overlay.chartShown = chart == m_drawings.end() || chart->second.visible;
        ownship = m_ownship.lock();
        auto const shown = m_properties.find(PortrayalParameterScene(kDiscrepancyMarkProperty));
        // The discrepancy mark is drawn only while its property is set and true.
        if (shown != m_properties.end() && shown->second.toBool())
            mark = m_discrepancyMark.lock();
        // Own ship's vector over ground (1001) for the vector time (1003, seconds, as the
        // targets' 3007 and 2001).
        auto const overGround = m_properties.find(PortrayalParameterScene(kOwnShipVectorOverGroundProperty));
        auto const length = m_properties.find(PortrayalParameterScene(kOwnShipVectorLengthProperty));
        bool ok = length != m_properties.end();
        double const seconds = ok ? length->second.toDouble(&ok) : 0.0;
        // With the over-ground property absent or true the vector runs for the length property in
        // seconds, or kDefaultVectorSeconds when that is absent, not a number or infinite; with it
        // false the vector time stays 0.
        if (overGround == m_properties.end() || overGround->second.toBool())
            vectorSeconds = ok && std::isfinite(seconds) ? seconds : kDefaultVectorSeconds;
    }
    if (ownship) {
        overlay.ownShip = ownship->drawing();
        overlay.ownShip->vectorSeconds = vectorSeconds;
    }
    QGeoCoordinate markPosition;
    // A mark whose position is invalid is left out.
    if (mark && mark->getPosition(markPosition) && markPosition.isValid())
        overlay.discrepancyMark = markPosition;
    // Targets come through the frame cache, so overlays within one frame interval reuse a single
    // portrayal.
    overlay.targets = frameTargetSymbols();
    return overlay;
}

void SimSdkScene::setRadarPicture(std::shared_ptr<SimRadarPictureState const> state)
{
    {
        std::lock_guard lock(m_mutex);
        m_radarPicture = std::move(state);
    }
    redraw();
}

void SimSdkScene::setHiddenChart(std::vector<QPolygonF> areas)
{
    {
        std::lock_guard lock(m_mutex);
        m_hiddenChart = std::move(areas);
    }
    redraw();
}

std::optional<RadarPicture> SimSdkScene::radarPicture() const
{
    std::shared_ptr<SimRadarPictureState const> state;
    std::shared_ptr<SimOwnship const> ownship;
    {
        std::lock_guard lock(m_mutex);
        auto const on = m_properties.find(kRadarOverlayProperty);
        // No picture while the overlay property is absent or false.
        if (on == m_properties.end() || !on->second.toBool())
            return std::nullopt;
        state = m_radarPicture;
        ownship = m_ownship.lock();
    }
    QGeoCoordinate centre;
    // Nor without a radar state or a living own ship; own ship's position, valid or not, becomes
    // the centre.
    if (!state || !ownship || !ownship->getPosition(centre))
        return std::nullopt;
    return RadarPicture{centre, state->rangeNm(), state->colour(), state->echoes()};
}

void SimSdkScene::setInstalledChart(std::shared_ptr<SimChartData const> chart)
{
    // Features are built before the lock is taken, so readers wait only for the swap; a null chart
    // clears the installed chart and its features.
    std::vector<ChartFeature> features = chart ? chartFeatures(*chart) : std::vector<ChartFeature>{};
    {
        std::lock_guard lock(m_mutex);
        m_installedChart = std::move(chart);
        m_installedFeatures = std::move(features);
    }
    redraw();
}

void SimSdkScene::setQueriedChart(std::shared_ptr<SimChartData const> chart)
{
    std::lock_guard lock(m_mutex);
    // A null chart falls back to the scene's own chart; no redraw is asked for.
    m_queriedChart = chart ? std::move(chart) : m_chart;
}

std::shared_ptr<SimChartData const> SimSdkScene::queriedChart() const
{
    std::lock_guard lock(m_mutex);
    return m_queriedChart;
}

void SimSdkScene::setSize(QSizeF const& size)
{
    std::lock_guard lock(m_mutex);
    // Only stored; no redraw is asked for here.
    m_view.size = size;
}

void SimSdkScene::setRotation(double degrees)
{
    m_journal.record("setRotation", degrees);
    {
        std::lock_guard lock(m_mutex);
        m_view.rotation = -degrees;   // the view turns by the bearing shown up
    }
    redraw();
}

ChartView SimSdkScene::view() const
{
    std::lock_guard lock(m_mutex);
    ChartView shown = m_view;
    auto const mode = m_options.find(0);
    // Without option 0 the display mode is 1, the mode in which the display groups decide.
    shown.displayMode = mode == m_options.end() ? 1 : mode->second.toInt();
    // Base shows none of the groups drawn apart, all shows every one; otherwise a group the
    // trees do not hold is drawn.
    auto const drawn = [&](std::initializer_list<wchar_t const*> keys) {
        if (shown.displayMode == 0 || shown.displayMode == 2)
            return shown.displayMode == 2;
        for (wchar_t const* key : keys) {
            bool visible = true;
            if (groupShown(m_displayGroupsTrees, key, visible) && !visible)
                return false;
        }
        return true;
    };
    // In mode 1 soundings are hidden only when a tree holds viewing_group.33010 and hides it;
    // accuracy is hidden when either of its two groups is hidden.
    shown.soundings = drawn({L"viewing_group.33010"});
    shown.names = drawn({L"texts.23"});
    shown.depthContours = drawn({L"viewing_group.33020"});
    shown.contourLabels = drawn({L"viewing_group.33022"});
    shown.importantText = drawn({L"texts.11"});
    shown.scaleBoundaries = drawn({L"viewing_group.21030"});
    shown.overscale = drawn({L"viewing_group.21040"});
    shown.accuracy = drawn({L"viewing_group.31010", L"viewing_group.31011"});
    shown.information = drawn({L"viewing_group.31030"});
    shown.legBearings = drawn({L"texts.51"});
    return shown;
}

std::map<int, LayerDrawing> SimSdkScene::layerDrawings() const
{
    std::lock_guard lock(m_mutex);
    return m_drawings;
}

SceneContent SimSdkScene::content() const
{
    // Each part is read through its own call, each taking the locks it needs.
    return SceneContent{view(), layerDrawings(), chart(), overlay(), radarPicture()};
}

namespace {
// Shows the scene's chart: the picture is painted on the CPU (see ChartPicture) on the render
// thread, at the window's render pass after the synchronisation that took a copy of the scene's
// view while the GUI thread waited, and shown as a texture.
//
// The item makes this node itself instead of the framebuffer node of its base class: that node asks
// its window for one more frame at every synchronisation, so each change of the scene cost two
// frames of the whole window where one shows it.
class SceneNode : public QSGSimpleTextureNode {
public:
    SceneNode(QQuickWindow* window, SceneFBO* item) : m_window(window), m_item(item)
    {
        // The node owns its textures, so each one replaced by setTexture is deleted with it.
        setOwnsTexture(true);
        // The picture is painted at the item's size in device pixels, so nearest sampling shows it
        // pixel for pixel.
        setFiltering(QSGTexture::Nearest);
        // The node has a texture from its start: the software renderer reads it at the
        // synchronisation, before the first render pass painted the chart.
        QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        setTexture(window->createTextureFromImage(blank));
        // Direct connections run the handlers in the thread that emits the window's signals;
        // m_context is their context object, so deleting the node cuts both.
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, &m_context, [this] { takeUnanswered(); },
                         Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::beforeRendering, &m_context, [this] { render(); },
                         Qt::DirectConnection);
    }

    // During the synchronisation: what the next render pass paints.
    void take(SceneContent const& content, QSize size)
    {
        // The pending flag makes the next render pass paint this content once; passes without new
        // content keep the texture.
        m_content = content;
        m_size = size;
        m_pending = true;
    }

private:
    // A change of the scene reaches the item by a queued call, which may come after the window
    // began a frame for something else (own ship's fix moves the panels and the scene in one go).
    // Every synchronisation takes what changed since the item's last frame, so the change is drawn
    // in this frame and the queued call finds nothing left to ask a frame for.
    void takeUnanswered()
    {
        // Reads the item only during synchronisation, while the GUI thread waits.
        if (m_item && m_item->takeUnansweredContent(m_content))
            m_pending = true;
    }

    void render()
    {
        // Nothing new since the last paint: the texture stays and no CPU painting is done.
        if (!m_pending)
            return;
        m_pending = false;
        ChartView view = m_content.view;
        // The size from updatePaintNode is in device pixels, so the picture matches the texture
        // pixel for pixel.
        view.size = m_size;
        QImage const& picture = m_picture.paint(view, m_content.chart, m_content.layers, m_content.overlay,
                                                m_content.radar ? &*m_content.radar : nullptr);
        // The picture is opaque (its background covers it): an opaque texture is drawn without
        // blending and hides what lies under the scene, which the software renderer would
        // otherwise draw in every frame of the window.
        setTexture(m_window->createTextureFromImage(picture, QQuickWindow::TextureIsOpaque));
        // Tells the renderer that the material changed so it picks up the new texture.
        markDirty(QSGNode::DirtyMaterial);
    }

    QQuickWindow* m_window;
    // Read only while the GUI thread waits for the synchronisation, so it cannot go meanwhile.
    QPointer<SceneFBO> m_item;
    QObject m_context;   // ends the render pass connections with the node
    SceneContent m_content;
    QSize m_size;
    bool m_pending = false;
    ChartPicture m_picture;
};
} // namespace

SceneFBO::SceneFBO(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
    // Keeps the scene's view size in item units; no redraw is asked for.
    auto const sizeChanged = [this] { m_scene.setSize(QSizeF(width(), height())); };
    connect(this, &QQuickItem::widthChanged, this, sizeChanged);
    connect(this, &QQuickItem::heightChanged, this, sizeChanged);
    // The scene may be changed from any thread; the item answers on its own. The redraws asked
    // for before it answers are answered at once.
    auto const redraw = [this] {
        // exchange(true) returns the earlier state: only the first redraw after a refresh posts a
        // queued call, and later ones find the flag set and are folded into it.
        if (!m_refreshPosted.exchange(true))
            QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    };
    // Scale and centre changes emit the item's signal on the GUI thread and then refresh, one
    // queued call per change with no folding.
    auto const announce = [this](void (SceneFBO::*signal)()) {
        return [this, signal] {
            QMetaObject::invokeMethod(this, [this, signal] {
                (this->*signal)();
                refresh();
            }, Qt::QueuedConnection);
        };
    };
    m_scene.setChangeHandlers(redraw, announce(&SceneFBO::sceneScaleChanged), announce(&SceneFBO::sceneCenterChanged));
}

void SceneFBO::refresh()
{
    // The flag is cleared before the content is read, so a redraw asked for meanwhile posts a new
    // refresh instead of being lost.
    m_refreshPosted = false;
    SceneContent content = m_scene.content();
    // Content equal to what was last shown asks for no frame.
    if (content == m_shown)
        return;
    m_shown = std::move(content);
    // Counts the frames asked for, one per changed content.
    ++m_framesRequested;
    update();
}

SceneContent const& SceneFBO::contentForFrame()
{
    // Called during synchronisation, so the frame always shows the newest content, and m_shown
    // follows it so the next refresh compares with what is drawn.
    m_shown = m_scene.content();
    return m_shown;
}

bool SceneFBO::takeUnansweredContent(SceneContent& content)
{
    if (!m_refreshPosted)
        return false;   // the item answered every redraw: what it asked for is what the scene shows
    SceneContent latest = m_scene.content();
    if (latest == m_shown)
        return false;
    // Recorded as shown, so the queued refresh finds nothing new when it arrives and asks for no
    // extra frame.
    m_shown = std::move(latest);
    content = m_shown;
    return true;
}

QQuickFramebufferObject::Renderer* SceneFBO::createRenderer() const
{
    return nullptr;   // never asked: the item makes its own node
}

QSGNode* SceneFBO::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<SceneNode*>(oldNode);
    QQuickWindow* const shownIn = window();
    // The texture size is the item's size in device pixels: 400 × 300 at a ratio of 2 gives 800 ×
    // 600.
    QSize const size = (QSizeF(width(), height()) * (shownIn ? shownIn->effectiveDevicePixelRatio() : 1.0)).toSize();
    // Without a window or with an empty size the node is deleted and none returned, so a later
    // frame builds a fresh one.
    if (!shownIn || size.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (!node)
        node = new SceneNode(shownIn, this);
    node->take(contentForFrame(), size);
    // The node covers the item in item units while its texture holds device pixels.
    node->setRect(0, 0, width(), height());
    return node;
}

void SceneFBO::setGLContext(QOpenGLContext* context)
{
    // Only stored.
    m_context = context;
}

double SceneFBO::sceneScale() const
{
    double denominator = 0;
    // An unreadable scale leaves 0.
    m_scene.scale(denominator);
    return denominator;
}

void SceneFBO::setSceneScale(double value)
{
    m_scene.setScale(value);
}

QGeoCoordinate SceneFBO::center() const
{
    QGeoCoordinate centre;
    m_scene.getCenter(centre);
    return centre;
}

void SceneFBO::setGeoCenter(double latitude, double longitude)
{
    m_scene.setCenter(QGeoCoordinate(latitude, longitude));
}

void SceneFBO::deliverMouse(QMouseEvent* event)
{
    if (m_mouseHandler)
        m_mouseHandler(this, event);
    // The event is accepted whether or not a handler is set, so it does not go on to items
    // beneath; wheel, touch and hover events follow the same rule.
    event->accept();
}

void SceneFBO::mousePressEvent(QMouseEvent* event)
{
    deliverMouse(event);
}

void SceneFBO::mouseReleaseEvent(QMouseEvent* event)
{
    deliverMouse(event);
}

void SceneFBO::mouseMoveEvent(QMouseEvent* event)
{
    deliverMouse(event);
}

void SceneFBO::mouseDoubleClickEvent(QMouseEvent* event)
{
    deliverMouse(event);
}

void SceneFBO::wheelEvent(QWheelEvent* event)
{
    if (m_wheelHandler)
        m_wheelHandler(this, event);
    event->accept();
}

void SceneFBO::touchEvent(QTouchEvent* event)
{
    if (m_touchHandler)
        m_touchHandler(this, event);
    event->accept();
}

void SceneFBO::deliverHover(QHoverEvent* event)
{
    if (m_hoverHandler)
        m_hoverHandler(this, event);
    event->accept();
}

void SceneFBO::hoverEnterEvent(QHoverEvent* event)
{
    deliverHover(event);
}

void SceneFBO::hoverMoveEvent(QHoverEvent* event)
{
    deliverHover(event);
}

void SceneFBO::hoverLeaveEvent(QHoverEvent* event)
{
    deliverHover(event);
}

void SceneFBO::registerQmlType()
{
    // Makes SceneFBO available to QML under that module name, version 1.0.
    qmlRegisterType<SceneFBO>("SDKQMLGL", 1, 0, "SceneFBO");
}

bool SimOwnship::setPosition(QGeoCoordinate const& position)
{
    m_journal.record("setPosition", QVariant::fromValue(position));
    std::lock_guard lock(m_mutex);
    // A position after an invalid one starts a new segment, so a gap in fixes leaves a gap in the
    // track: A, invalid, B gives segments [A] and [B].
    bool const segmentEnded = !m_position.isValid();
    m_position = position;
    // An invalid position is stored, which ends the segment, but it is not added to the track; the
    // call still succeeds.
    if (!position.isValid())
        return true;
    if (segmentEnded || m_pastTrack.empty())
        m_pastTrack.emplace_back();
    m_pastTrack.back().push_back(position);
    ++m_pastTrackPoints;
    trimPastTrack();
    return true;
}

void SimOwnship::trimPastTrack()
{
    if (m_pastTrackPoints <= kPastTrackPoints)
        return;
    // A tenth more than the excess goes at once, so that a fix does not shift the whole track.
    std::size_t dropping = m_pastTrackPoints - kPastTrackPoints + kPastTrackPoints / 10;
    // Example: were the limit 1000 and the count 1001, 1 + 100 = 101 points go; whole oldest
    // segments are dropped first and the last one only in part.
    while (dropping > 0 && !m_pastTrack.empty()) {
        std::vector<QGeoCoordinate>& oldest = m_pastTrack.front();
        std::size_t const dropped = std::min(dropping, oldest.size());
        if (dropped == oldest.size())
            m_pastTrack.erase(m_pastTrack.begin());
        else
            oldest.erase(oldest.begin(), oldest.begin() + std::ptrdiff_t(dropped));
        m_pastTrackPoints -= dropped;
        dropping -= dropped;
    }
}

bool SimOwnship::motion(QGeoCoordinate& position, double& course, double& speed) const
{
    constexpr int kCog = 52002;
    constexpr int kSog = 52006;
    if (!getPosition(position))
        return false;
    // A course or speed never set as an attribute leaves the caller's value as it was; the result
    // is getPosition's, even for an invalid position.
    course = attribute(kCog).value_or(course);
    speed = attribute(kSog).value_or(speed);
    return true;
}

bool SimOwnship::getPosition(QGeoCoordinate& position) const
{
    std::lock_guard lock(m_mutex);
    // Always succeeds; the position stays invalid until a valid fix is set.
    position = m_position;
    return true;
}

bool SimOwnship::setAttribute(VesselAttributeCode code, QVariant const& value)
{
    // Journalled before the checks; only values that convert to a number are stored, as doubles,
    // and a refused code fails as well.
    m_journal.record("setAttribute", static_cast<int>(code), value);
    bool ok = false;
    double const number = value.toDouble(&ok);
    std::lock_guard lock(m_mutex);
    if (m_refused.count(code) || !ok)
        return false;
    m_attributes[code] = number;
    return true;
}

bool SimOwnship::getAttribute(VesselAttributeCode code, QVariant& value) const
{
    std::lock_guard lock(m_mutex);
    auto const found = m_attributes.find(code);
    // A refused code reads as absent even when a value was stored before it was refused.
    if (m_refused.count(code) || found == m_attributes.end())
        return false;
    value = found->second;
    return true;
}

bool SimOwnship::resetPastTrack()
{
    m_journal.record("resetPastTrack");
    std::lock_guard lock(m_mutex);
    // All segments go together with the point count that trimming relies on.
    m_pastTrack.clear();
    m_pastTrackPoints = 0;
    return true;
}

bool SimOwnship::isOutsideAnchorCircle() const
{
    std::function<std::optional<AnchorCircle>()> circleOf;
    QGeoCoordinate position;
    {
        std::lock_guard lock(m_mutex);
        circleOf = m_anchorCircle;
        position = m_position;
    }
    // The circle function reads the main scene and takes that scene's lock, so it is called after
    // own ship's lock is released.
    std::optional<AnchorCircle> const circle = circleOf ? circleOf() : std::nullopt;
    if (!circle || !position.isValid())
        return false;
    // Outside only when the geodesic distance in metres exceeds the radius; a point on the circle
    // is inside, and no circle or no valid position gives false.
    return geodesicDistance(position, circle->centre) > circle->radius;
}

void SimOwnship::setRefused(int code, bool refused)
{
    std::lock_guard lock(m_mutex);
    if (refused)
        m_refused.insert(code);
    else
        m_refused.erase(code);
}

void SimOwnship::setMainScene(std::function<std::optional<AnchorCircle>()> anchorCircle)
{
    std::lock_guard lock(m_mutex);
    // The function is stored and called by isOutsideAnchorCircle outside this lock.
    m_anchorCircle = std::move(anchorCircle);
}

std::vector<std::vector<QGeoCoordinate>> SimOwnship::pastTrack() const
{
    std::lock_guard lock(m_mutex);
    return m_pastTrack;
}

std::optional<double> SimOwnship::attribute(int code) const
{
    std::lock_guard lock(m_mutex);
    auto const found = m_attributes.find(code);
    if (found == m_attributes.end())
        return std::nullopt;
    return found->second;
}

OwnShipDrawing SimOwnship::drawing() const
{
    std::lock_guard lock(m_mutex);
    auto const value = [this](int code) {
        auto const found = m_attributes.find(code);
        // Attributes never set come out as NaN, which keeps an unset value apart from 0.
        return found == m_attributes.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    };
    OwnShipDrawing drawn{m_position, value(52004), value(52030), value(52031), value(52032), value(52033),
                         m_pastTrack};
    drawn.cog = value(52002);
    drawn.sog = value(52006);
    return drawn;
}

// Two own-ship objects, index 0 and 1; the scenes are given the second one as the discrepancy
// mark.
SimOwnshipManager::SimOwnshipManager()
    : m_objects{std::make_shared<SimOwnship>(), std::make_shared<SimOwnship>()}
{
}

std::weak_ptr<IOwnship> SimOwnshipManager::getOwnship(unsigned index)
{
    // An index above 1 or an object marked absent gives an empty weak pointer; the objects
    // themselves always exist.
    if (index > 1 || !m_present[index])
        return {};
    return m_objects[index];
}

std::shared_ptr<SimOwnship> SimOwnshipManager::ownship(unsigned index) const
{
    // Unlike getOwnship, this ignores the presence flag.
    return index > 1 ? nullptr : m_objects[index];
}

void SimOwnshipManager::setObjectPresent(unsigned index, bool present)
{
    if (index <= 1)
        m_present[index] = present;
}

bool SimOwnshipManager::addMob(QGeoCoordinate const& position)
{
    m_journal.record("addMob", QVariant::fromValue(position));
    // A refused call or an invalid position fails and leaves the mark as it was.
    if (m_mobRefused || !position.isValid())
        return false;
    {
        std::lock_guard lock(m_mobMutex);
        m_mob = position;
    }
    // The mark is drawn on the scenes the manager holds now.
    drawMob(scenes());
    return true;
}

bool SimOwnshipManager::removeMob(int kind)
{
    // kind is only journalled; storing an invalid coordinate clears the mark, and drawing then
    // clears each scene's drawing.
    m_journal.record("removeMob", kind);
    if (m_mobRefused)
        return false;
    {
        std::lock_guard lock(m_mobMutex);
        m_mob = QGeoCoordinate();
    }
    drawMob(scenes());
    return true;
}

void SimOwnshipManager::setScenes(SceneList const& scenes)
{
    SimSceneUser<IOwnshipManager>::setScenes(scenes);
    // Scenes given later show the current mark at once.
    drawMob(scenes);
}

QGeoCoordinate SimOwnshipManager::mob() const
{
    std::lock_guard lock(m_mobMutex);
    return m_mob;
}

void SimOwnshipManager::drawMob(SceneList const& scenes) const
{
    QGeoCoordinate const at = mob();
    std::vector<QList<QGeoCoordinate>> marks;
    if (at.isValid()) {
        // A ring with a cross: the man-overboard symbol, about 150 m across.
        double const radius = 0.0007;
        // The radius is in degrees of latitude; longitudes are divided by the cosine of the
        // latitude so the ring stays round, the floor of 0.1 bounding the division near the poles:
        // at 60° the stretch is 0.5 and longitude offsets double.
        double const stretch = std::max(0.1, std::cos(at.latitude() * M_PI / 180));
        QList<QGeoCoordinate> ring;
        // Steps 0 to 24 give 25 points, the last equal to the first, closing the ring.
        for (int step = 0; step <= 24; ++step) {
            double const angle = step * 2 * M_PI / 24;
            ring << QGeoCoordinate(at.latitude() + radius * std::sin(angle),
                                   at.longitude() + radius * std::cos(angle) / stretch);
        }
        marks.push_back(ring);
        // The arms of the cross reach twice the radius each way.
        marks.push_back({QGeoCoordinate(at.latitude() + 2 * radius, at.longitude()),
                         QGeoCoordinate(at.latitude() - 2 * radius, at.longitude())});
        marks.push_back({QGeoCoordinate(at.latitude(), at.longitude() - 2 * radius / stretch),
                         QGeoCoordinate(at.latitude(), at.longitude() + 2 * radius / stretch)});
    }
    for (ISDKScene* scene : scenes) {
        // Scenes of another class are skipped; an invalid mark clears the lines and the label.
        if (auto* sim = dynamic_cast<SimSdkScene*>(scene))
            sim->changeLayerDrawing(kMobDrawing, [&](LayerDrawing& drawing) {
                drawing.lines = marks;
                drawing.label = at.isValid() ? QStringLiteral("MOB") : QString();
                drawing.labelAt = at;
            });
    }
}

namespace {
// A manager's property changes what its scenes draw.
void redrawTargets(SceneList const& scenes)
{
    for (ISDKScene* scene : scenes) {
        // Only this engine's scenes are told; others are skipped.
        if (auto* simScene = dynamic_cast<SimSdkScene*>(scene))
            simScene->targetsChanged();
    }
}
} // namespace

bool SimAisManager::setProperty(AisProperties code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    // The value goes into the shared properties object that the scenes read through their weak
    // links, and the scenes then redraw their targets.
    m_properties->set(static_cast<int>(code), value);
    redrawTargets(scenes());
    return true;
}

namespace {
QStringList toStringList(std::vector<std::string> const& texts)
{
    QStringList list;
    for (std::string const& text : texts)
        list << QString::fromStdString(text);
    return list;
}
} // namespace

bool SimAisManager::addSentences(std::vector<std::string> const& sentences)
{
    m_journal.record("addSentences", toStringList(sentences));
    // Counts every sentence given, decoded or not.
    m_sentencesGiven += sentences.size();
    bool allTaken = true;
    // The decoder keeps the parts of unfinished messages, so every sentence is decoded under one
    // lock.
    std::lock_guard lock(m_decoderMutex);
    for (std::string const& sentence : sentences) {
        ais::Report report;
        QString reason;
        // Parts of a multi-sentence message are Pending until the last arrives; unsupported types
        // are passed over without failing the call.
        switch (m_decoder.add(sentence, report, reason)) {
        case ais::Decoder::Outcome::Decoded: apply(report); break;
        case ais::Decoder::Outcome::Pending:
        case ais::Decoder::Outcome::Unsupported: break;
        case ais::Decoder::Outcome::Rejected:
            // A rejected sentence makes the result false, but the sentences after it are still
            // decoded; the log gets the reason and at most the first 100 characters.
            allTaken = false;
            if (m_log)
                m_log("AIS sentence refused (" + reason.toStdString() + "): " + sentence.substr(0, 100));
            break;
        }
    }
    return allTaken;
}

bool SimAisManager::deactivateAllTargets()
{
    m_journal.record("deactivateAllTargets");
    // A refused call fails before any target is touched.
    if (m_deactivationRefused)
        return false;
    TargetList all;
    targets().list(all, nullptr);
    for (std::shared_ptr<ITarget> const& target : all) {
        unsigned long id = 0;
        // Targets without an id are skipped.
        if (target->getId(id))
            targets().setActivation(id, false);
    }
    return true;
}

bool SimAisManager::isAtonByMmsi(std::uint64_t mmsi, bool& isAton)
{
    // Nine-digit MMSIs from 990000000 to 999999999, both included, count as aids to navigation;
    // the call always succeeds.
    isAton = mmsi >= 990000000 && mmsi <= 999999999;
    return true;
}

bool SimAisManager::getOwnshipTarget(std::shared_ptr<ITarget>& target)
{
    std::lock_guard lock(m_ownshipMutex);
    if (!m_ownshipTarget)
        return false;
    target = m_ownshipTarget;
    return true;
}

void SimAisManager::setOwnshipTarget(std::shared_ptr<SimTarget> target)
{
    std::lock_guard lock(m_ownshipMutex);
    m_ownshipTarget = std::move(target);
}

void SimAisManager::setMotion(TrafficMotion motion)
{
    std::lock_guard lock(m_decoderMutex);
    m_motion = std::move(motion);
}

void SimAisManager::setLog(std::function<void(std::string const&)> log)
{
    std::lock_guard lock(m_decoderMutex);
    m_log = std::move(log);
}

namespace {
// The kind of station a report comes from: an aid to navigation by its report, a SART, AIS MOB or
// EPIRB-AIS by its MMSI (970, 972, 974 and six digits), a vessel by her class.
int stationKindOf(ais::Report const& report)
{
    if (report.aidToNavigation())
        return report.virtualAid ? SimTarget::VirtualAton : SimTarget::Aton;
    // Dividing by a million leaves the first three digits of a nine-digit MMSI: 970123456 gives
    // 970, a SART device.
    switch (report.mmsi / 1000000) {
    case 970: case 972: case 974: return SimTarget::SartDevice;
    default: return report.classB() ? SimTarget::ClassB : SimTarget::ClassA;
    }
}
} // namespace

void SimAisManager::apply(ais::Report const& report)
{
    // A vessel silent for six minutes is lost (twice the reporting interval of one at anchor);
    // after as long again she leaves the manager.
    constexpr double kHeardLostAfterSeconds = 360.0;
    constexpr double kHeardGoneAfterSeconds = 2 * kHeardLostAfterSeconds;
    enum Attribute {
        Cog = 52002,
        Hdg = 52004,
        Sog = 52006,
        ToBow = 52030,
        ToStern = 52031,
        ToPort = 52032,
        ToStarboard = 52033,
        Draught = 52035,
        Name = 52043,
        NavigationalStatus = 52102,
        Imo = 52109,
        CallSign = 52110,
        ShipType = 52111,
        Destination = 52117,
    };
    // Targets are keyed by MMSI; the first report from an MMSI creates and registers a target with
    // its station kind, marked not lost, with the lost and gone times.
    auto target = std::dynamic_pointer_cast<SailingTarget>(targets().target(report.mmsi));
    if (!target) {
        target = std::make_shared<SailingTarget>(report.mmsi, m_motion);
        target->setAttribute(SimTarget::Mmsi, static_cast<int>(report.mmsi));
        target->setAttribute(SimTarget::StationKind, stationKindOf(report));
        target->setAttribute(SimTarget::Lost, false);
        target->setLostAfter(kHeardLostAfterSeconds);
        target->setAttribute(lifetime::kGoneAfterSeconds, kHeardGoneAfterSeconds);
        targets().add(target);
    }
    // Only fields the report carries are written, so a static report leaves course and speed from
    // a position report, and the other way round.
    auto const setIf = [&target](int code, auto const& value) {
        if (value)
            target->setAttribute(code, *value);
    };
    setIf(Cog, report.course);
    setIf(Sog, report.speed);
    setIf(Hdg, report.heading);
    setIf(Name, report.name);
    setIf(CallSign, report.callSign);
    setIf(NavigationalStatus, report.navigationalStatus);
    setIf(ShipType, report.shipType);
    setIf(Imo, report.imo);
    setIf(Destination, report.destination);
    setIf(Draught, report.draught);
    setIf(ToBow, report.toBow);
    setIf(ToStern, report.toStern);
    setIf(ToPort, report.toPort);
    setIf(ToStarboard, report.toStarboard);
    // The station kind is set again for aid reports, so the virtual flag of a later report takes
    // effect.
    if (report.aidToNavigation())
        target->setAttribute(SimTarget::StationKind, stationKindOf(report));
    // Without a valid position the target keeps its last fix.
    if (report.position.isValid())
        target->fix(report.position);
}

bool SimArpaManager::addSentences(std::string const& sensorId, std::vector<std::string> const& sentences)
{
    // ARPA sentences are only journalled; the call always succeeds.
    m_journal.record("addSentences", QString::fromStdString(sensorId), toStringList(sentences));
    return true;
}

bool SimArpaManager::setProperty(ARPAProperties code, QVariant const& value)
{
    m_journal.record("setProperty", static_cast<int>(code), value);
    m_properties->set(static_cast<int>(code), value);
    redrawTargets(scenes());
    return true;
}

namespace {

// Attribute kinds, measure classes and unit codes of a pick report.
constexpr int kTextFileKind = 1;
constexpr int kPictureKind = 2;
constexpr int kPanelKind = 6;
constexpr int kHeightClass = 2;
constexpr int kDepthClass = 3;
constexpr int kSecondsUnit = 22;

std::wstring wide(QString const& text)
{
    return text.toStdWString();
}

ObjectInspectorFeatureAttribute reportAttribute(int code, QVariant const& value)
{
    ObjectInspectorFeatureAttribute attribute;
    attribute.name = wide(S57Catalogue::instance().attributeName(code));
    // Doubles are written by QString::number, up to six significant digits: 12.5 stays "12.5".
    QString const text = value.type() == QVariant::Double ? QString::number(value.toDouble()) : value.toString();
    attribute.value = wide(text);
    switch (code) {
    case kTextualDescription:
    case kNationalTextualDescription:
        attribute.kind = kTextFileKind;
        break;
    case kPictorialRepresentation:
        attribute.kind = kPictureKind;
        break;
    case kTidalStreamPanelValues:
        attribute.kind = kPanelKind;
        break;
    case kDepthRangeMin:
    case kDepthRangeMax:
    case kSoundingValue:
        attribute.measureClass = kDepthClass;
        break;
    case kHeight:
        attribute.measureClass = kHeightClass;
        break;
    case kSignalPeriod:
        attribute.unitCode = kSecondsUnit;
        break;
    default:
        break;
    }
    // Text and picture kinds carry a file: the full path moves to filePath and the value shows
    // only the file name, so "texts/buoy.txt" shows as "buoy.txt"; the panel kind keeps its text
    // as the value.
    if (attribute.kind >= kTextFileKind && attribute.kind < kPanelKind) {
        attribute.filePath = attribute.value;
        attribute.value = wide(QFileInfo(text).fileName());
    }
    return attribute;
}

// Named by its class; the alias is its object name, or the class acronym for a nameless one.
ObjectInspectorFeature reportFeature(std::shared_ptr<SimChartObject> const& object)
{
    S57Catalogue const& catalogue = S57Catalogue::instance();
    ObjectInspectorFeature feature;
    feature.object = object;
    feature.name = wide(catalogue.className(object->classCode()));
    auto const name = object->attributes().find(kObjectName);
    feature.alias = wide(name != object->attributes().end() ? name->second.toString()
                                                            : catalogue.classAcronym(object->classCode()));
    for (auto const& [code, value] : object->attributes())
        feature.attributes.push_back(reportAttribute(code, value));
    // Slaves are grouped by their class name and reported the same way, recursively.
    for (auto const& slave : object->slaves())
        feature.slaves[wide(catalogue.className(slave->classCode()))].push_back(reportFeature(slave));
    return feature;
}

} // namespace

bool SimSencManager::getObjectInspectorInfo(ISDKScene* scene, QGeoCoordinate const& cornerA,
                                            QGeoCoordinate const& cornerB, ObjectInspectorInfo& info)
{
    auto* simScene = dynamic_cast<SimSdkScene*>(scene);
    // Failing reports, a scene of another class or an invalid corner fail with info untouched.
    if (m_failReports || !simScene || !cornerA.isValid() || !cornerB.isValid())
        return false;
    QRectF const box = QRectF(QPointF(cornerA.longitude(), cornerA.latitude()),
                              QPointF(cornerB.longitude(), cornerB.latitude())).normalized();
    // The cells are those of the queried chart whose coverage overlaps the box, most detailed
    // first, appended to what info already holds.
    for (auto const& cell : simScene->queriedChart()->cells()) {
        if (!cell->data().coverage.intersected(QPolygonF(box)).isEmpty())
            info.cells.push_back(cell);
    }
    std::list<std::shared_ptr<IChartObject>> objects;
    simScene->objectsInRect(cornerA, cornerB, objects);
    for (auto const& picked : objects) {
        auto object = std::dynamic_pointer_cast<SimChartObject>(picked);
        int kind = 0;
        // Only chart features are reported; targets picked in the box are left out.
        if (object && object->getKind(kind) && kind == SimChartObject::kFeatureKind)
            info.features.push_back(reportFeature(object));
    }
    return true;
}

namespace {

// The held cell that stands for the same cell of the chart (the engine lists its cells anew).
template <typename Cells>
auto findCell(Cells& held, std::shared_ptr<IChartCell> const& cell)
{
    // Matches the same pointer or an equal cell, so a cell listed anew by the engine finds the one
    // held.
    return std::find_if(held.begin(), held.end(), [&](auto const& candidate) {
        return candidate == cell || (candidate && cell && candidate->isEqual(*cell));
    });
}

} // namespace

bool SimCellBoundaryLayer::addCells(ChartCells const& cells)
{
    {
        std::lock_guard lock(m_mutex);
        // A null cell refuses the whole call.
        if (std::find(cells.begin(), cells.end(), nullptr) != cells.end())
            return false;
        // All or nothing: a frame drawn already refuses the whole call.
        for (auto const& cell : cells) {
            if (findCell(m_cells, cell) != m_cells.end())
                return false;
        }
        m_cells.insert(m_cells.end(), cells.begin(), cells.end());
    }
    // Redrawn after the lock is released, reading the cells through a locked copy.
    redrawBoundaries();
    return true;
}

bool SimCellBoundaryLayer::removeCells(ChartCells const& cells)
{
    {
        std::lock_guard lock(m_mutex);
        if (std::find(cells.begin(), cells.end(), nullptr) != cells.end())
            return false;
        // Every cell must be held before any is removed, so one unknown cell leaves the layer
        // unchanged.
        for (auto const& cell : cells) {
            if (findCell(m_cells, cell) == m_cells.end())
                return false;
        }
        // Each removal erases the first matching entry.
        for (auto const& cell : cells)
            m_cells.erase(findCell(m_cells, cell));
    }
    redrawBoundaries();
    return true;
}

void SimWaterpostsLayer::setPosts(std::vector<WaterPost> const& posts)
{
    // Journalled with the number of posts; the posts replace the earlier ones.
    m_scene.m_journal.record("waterpostsLayer.setPosts", static_cast<int>(posts.size()));
    {
        std::lock_guard lock(m_mutex);
        m_posts = posts;
    }
    // A diamond of about 200 m about each post.
    double const d = 0.002;
    // d is 0.002 degrees north and south and twice that east and west, and each diamond repeats
    // its first corner to close.
    std::vector<QList<QGeoCoordinate>> diamonds;
    for (WaterPost const& post : posts) {
        double const lat = post.latitude;
        double const lon = post.longitude;
        diamonds.push_back({QGeoCoordinate(lat + d, lon), QGeoCoordinate(lat, lon + 2 * d), QGeoCoordinate(lat - d, lon),
                            QGeoCoordinate(lat, lon - 2 * d), QGeoCoordinate(lat + d, lon)});
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) { drawing.lines = std::move(diamonds); });
}

std::vector<WaterPost> SimWaterpostsLayer::posts() const
{
    std::lock_guard lock(m_mutex);
    return m_posts;
}

bool SimCellBoundaryLayer::isCellShown(std::shared_ptr<IChartCell> const& cell) const
{
    std::lock_guard lock(m_mutex);
    // A null cell is never shown.
    return cell && findCell(m_cells, cell) != m_cells.end();
}

ChartCells SimCellBoundaryLayer::cells() const
{
    std::lock_guard lock(m_mutex);
    return m_cells;
}

void SimCellBoundaryLayer::redrawBoundaries()
{
    std::vector<QList<QGeoCoordinate>> outlines;
    for (auto const& cell : cells()) {
        QList<QGeoCoordinate> outline;
        // A cell of another class gives an empty outline, still listed in the drawing.
        if (auto const* simCell = dynamic_cast<SimChartCell const*>(cell.get())) {
            // Coverage points are (longitude, latitude), turned here into coordinates.
            for (QPointF const& point : simCell->data().coverage)
                outline << QGeoCoordinate(point.y(), point.x());
        }
        outlines.push_back(outline);
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) { drawing.lines = std::move(outlines); });
}

QList<QGeoCoordinate> SimSdkScene::highlightFrame(std::vector<QGeoCoordinate> const& points)
{
    // Lines and areas are framed by their own points.
    if (points.size() != 1)
        return QList<QGeoCoordinate>(points.begin(), points.end());
    // A square frame about a point object.
    QGeoCoordinate const& p = points.front();
    // The frame spans 0.0012 degrees north and south and twice that east and west, closed by
    // repeating its first corner.
    double const d = 0.0012;
    return {QGeoCoordinate(p.latitude() - d, p.longitude() - 2 * d), QGeoCoordinate(p.latitude() + d, p.longitude() - 2 * d),
            QGeoCoordinate(p.latitude() + d, p.longitude() + 2 * d), QGeoCoordinate(p.latitude() - d, p.longitude() + 2 * d),
            QGeoCoordinate(p.latitude() - d, p.longitude() - 2 * d)};
}

bool SimSdkScene::highlight(std::shared_ptr<IChartObject> const& object)
{
    m_journal.record("highlight");
    std::vector<QGeoCoordinate> points;
    // A null object or one without coordinates fails and keeps the earlier highlight.
    if (!object || !object->getCoordinates(points) || points.empty())
        return false;
    QList<QGeoCoordinate> const frame = highlightFrame(points);
    {
        std::lock_guard lock(m_mutex);
        m_highlighted = object;
    }
    changeLayerDrawing(kHighlightDrawing, [&](LayerDrawing& drawing) { drawing.polyline = frame; });
    return true;
}

bool SimSdkScene::clearHighlight()
{
    m_journal.record("clearHighlight");
    {
        std::lock_guard lock(m_mutex);
        m_highlighted.reset();
    }
    changeLayerDrawing(kHighlightDrawing, [](LayerDrawing& drawing) { drawing.polyline.clear(); });
    return true;
}

std::shared_ptr<IChartObject> SimSdkScene::highlighted() const
{
    std::lock_guard lock(m_mutex);
    return m_highlighted;
}

namespace {
struct ManagerEntry {
    ManagerKind kind;
    char const* name;
};
// Each kind with its name; managerName and managerNamed search it both ways, an unknown kind
// giving an empty name and an unknown name no kind.
ManagerEntry const kManagers[] = {
    {ManagerKind::Senc, "senc"},     {ManagerKind::ManualUpdate, "manualUpdate"},
    {ManagerKind::Ownship, "ownship"}, {ManagerKind::Routes, "routes"},
    {ManagerKind::Ais, "ais"},       {ManagerKind::Arpa, "arpa"},
    {ManagerKind::RadarOverlay, "radarOverlay"},
};
} // namespace

QString managerName(ManagerKind kind)
{
    for (ManagerEntry const& entry : kManagers) {
        if (entry.kind == kind)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

std::optional<ManagerKind> managerNamed(QString const& name)
{
    for (ManagerEntry const& entry : kManagers) {
        if (name == QLatin1String(entry.name))
            return entry.kind;
    }
    return std::nullopt;
}

SimSdkManager::SimSdkManager()
    : m_routes(std::make_shared<SimRoutesManager>()), m_groundCheck(std::make_shared<SimGroundCheckManager>())
{
    // The calculator holds own ship 0 weakly; once it is gone, motion queries fail.
    m_observationCalculator = std::make_shared<SimObservationCalculator>(
        [ship = std::weak_ptr<SimOwnship>(m_ownship.ownship(0))](QGeoCoordinate& position, double& course,
                                                                 double& speed) {
            std::shared_ptr<SimOwnship> const alive = ship.lock();
            return alive && alive->motion(position, course, speed);
        });
    // Builds a scene-list handler that journals which manager received how many scenes.
    auto const journalled = [this](ManagerKind kind) {
        return [this, kind](SceneList const& scenes) {
            m_journal.record("setScenes", managerName(kind), static_cast<int>(scenes.size()));
        };
    };
    // The checks answer from the installed cells as the SENC manager holds them now.
    m_senc.onChartChanged([routes = m_routes, groundCheck = m_groundCheck](std::shared_ptr<SimChartData const> const& chart) {
        routes->setChart(chart);
        groundCheck->setChart(chart);
    });
    m_senc.onSetScenes(journalled(ManagerKind::Senc));
    m_manualUpdate.onSetScenes(journalled(ManagerKind::ManualUpdate));
    // Manual updates correct the cells the SENC manager lists.
    m_manualUpdate.setCells([this] {
        // The cells are gathered from every dataset each time the manual update manager asks, so
        // datasets installed later are included; a dataset whose listing fails adds nothing.
        ChartCells all;
        std::vector<std::shared_ptr<IChartDataSet>> datasets;
        m_senc.getDatasets(datasets);
        for (std::shared_ptr<IChartDataSet> const& dataset : datasets) {
            ChartCells cells;
            if (dataset->getCells({}, cells))
                all.insert(all.end(), cells.begin(), cells.end());
        }
        return all;
    });
    m_ownship.onSetScenes([this, journal = journalled(ManagerKind::Ownship)](SceneList const& scenes) {
        journal(scenes);
        // Own ship is drawn on every scene given; it is tested against the anchor circle of the
        // main scene, the first one.
        auto* main = scenes.empty() ? nullptr : dynamic_cast<SimSdkScene*>(scenes.front());
        // Object 1 is drawn as the discrepancy mark on every scene; the main scene is captured as
        // given, null for an empty list, and a null main scene means no anchor circle.
        std::shared_ptr<SimOwnship> const ownship = m_ownship.ownship(0);
        for (ISDKScene* scene : scenes) {
            if (auto* drawn = dynamic_cast<SimSdkScene*>(scene))
                drawn->setOwnship(ownship, m_ownship.ownship(1));
        }
        ownship->setMainScene([main]() -> std::optional<AnchorCircle> {
            return main ? main->anchorCircle() : std::nullopt;
        });
    });
    // The voyage checks and tracks own ship as the module last gave it to the engine.
    m_routes->setShipSource([ship = std::weak_ptr<SimOwnship>(m_ownship.ownship(0))](SimVoyageShip& state) {
        // Fails once own ship is gone.
        std::shared_ptr<SimOwnship> const alive = ship.lock();
        return alive && alive->motion(state.position, state.course, state.speed);
    });
    m_routes->onSetScenes([this, journal = journalled(ManagerKind::Routes)](SceneList const& scenes) {
        journal(scenes);
        m_routes->drawOn(scenes);
    });
    // The targets of the AIS and ARPA managers are offered to picking on the scenes they are given.
    auto const offeringTargets = [journalled](ManagerKind kind, int targetType,
                                              std::weak_ptr<SimTargetBook const> book,
                                              std::weak_ptr<SimManagerProperties const> properties) {
        // Each AIS or ARPA handler hands its book and properties to every scene it gets, keyed by
        // target type, so the scenes can draw and pick those targets.
        return [journal = journalled(kind), targetType, book, properties](SceneList const& scenes) {
            journal(scenes);
            for (ISDKScene* scene : scenes) {
                if (auto* simScene = dynamic_cast<SimSdkScene*>(scene))
                    simScene->setTargetBook(targetType, book, properties);
            }
        };
    };
    m_ais.onSetScenes(offeringTargets(ManagerKind::Ais, SimTarget::Ais, m_ais.book(), m_ais.properties()));
    m_arpa.onSetScenes(offeringTargets(ManagerKind::Arpa, SimTarget::Arpa, m_arpa.book(), m_arpa.properties()));
    // Only journalled here; the radar-overlay manager's own setScenes hands out its picture.
    m_radarOverlay.onSetScenes(journalled(ManagerKind::RadarOverlay));
}

bool SimSdkManager::present(ManagerKind kind) const
{
    // A manager is present unless marked absent; the getter of an absent one returns null.
    return m_absent.count(kind) == 0;
}

void SimSdkManager::setPresent(ManagerKind kind, bool present)
{
    if (present)
        m_absent.erase(kind);
    else
        m_absent.insert(kind);
}

ISencManager* SimSdkManager::sencManager()
{
    return present(ManagerKind::Senc) ? &m_senc : nullptr;
}

IManualUpdateManager* SimSdkManager::manualUpdateManager()
{
    return present(ManagerKind::ManualUpdate) ? &m_manualUpdate : nullptr;
}

IOwnshipManager* SimSdkManager::ownshipManager()
{
    return present(ManagerKind::Ownship) ? &m_ownship : nullptr;
}

IRoutesManager* SimSdkManager::routesManager()
{
    return present(ManagerKind::Routes) ? m_routes.get() : nullptr;
}

IAisManager* SimSdkManager::aisManager()
{
    return present(ManagerKind::Ais) ? &m_ais : nullptr;
}

IArpaManager* SimSdkManager::arpaManager()
{
    return present(ManagerKind::Arpa) ? &m_arpa : nullptr;
}

IRadarOverlayManager* SimSdkManager::radarOverlayManager()
{
    return present(ManagerKind::RadarOverlay) ? &m_radarOverlay : nullptr;
}

std::shared_ptr<IDictionaries> SimSdkManager::dictionaries()
{
    std::lock_guard lock(m_dictionariesMutex);
    // Built lazily on first request; once replaced, even by null, the default is never built
    // again.
    if (!m_dictionaries && !m_dictionariesReplaced)
        m_dictionaries = std::make_shared<SimDictionaries>(std::make_shared<SimS57Dictionary>());
    return m_dictionaries;
}

QString SimSdkManager::presentationLibraryEdition() const
{
    return QStringLiteral("4.0");
}

void SimSdkManager::setDictionaries(std::shared_ptr<IDictionaries> dictionaries)
{
    std::lock_guard lock(m_dictionariesMutex);
    m_dictionaries = std::move(dictionaries);
    m_dictionariesReplaced = true;
}

IGroundCheckManager* SimSdkManager::groundCheckManager()
{
    // The ground-check manager has its own presence flag, apart from the absent set.
    return m_groundCheckPresent ? m_groundCheck.get() : nullptr;
}

SceneList SimSdkManager::scenesOf(ManagerKind kind) const
{
    // Each kind gives the scenes its manager holds now.
    switch (kind) {
    case ManagerKind::Senc: return m_senc.scenes();
    case ManagerKind::ManualUpdate: return m_manualUpdate.scenes();
    case ManagerKind::Ownship: return m_ownship.scenes();
    case ManagerKind::Routes: return m_routes->scenes();
    case ManagerKind::Ais: return m_ais.scenes();
    case ManagerKind::Arpa: return m_arpa.scenes();
    case ManagerKind::RadarOverlay: return m_radarOverlay.scenes();
    }
    return {};
}

bool SimRadarOverlayManager::setRadarParameter(int radar, int key, QVariant const& value)
{
    constexpr int kColourScheme = 1028;
    m_journal.record("setRadarParameter", radar, QVariantList{key, value});
    // Only key 1028 has an effect, setting the picture's colour scheme; every call is journalled
    // and succeeds.
    if (key == kColourScheme)
        m_picture->setColourScheme(value.toInt());
    return true;
}

void SimRadarOverlayManager::setScenes(SceneList const& scenes)
{
    // The picture is handed to each scene before the base class stores the list.
    for (ISDKScene* scene : scenes) {
        if (auto* simScene = dynamic_cast<SimSdkScene*>(scene))
            simScene->setRadarPicture(m_picture);
    }
    SimSceneUser<IRadarOverlayManager>::setScenes(scenes);
}

std::shared_ptr<IObservationCalculator> SimSdkManager::getObservationCalculator()
{
    // Null while the calculator is marked absent.
    return m_observationCalculatorPresent ? m_observationCalculator : nullptr;
}

bool SimSdkManager::directGeodesic(QGeoCoordinate const& from, double bearing, double distance,
                                   QGeoCoordinate& to) const
{
    if (!from.isValid() || !std::isfinite(bearing) || !std::isfinite(distance))
        return false;
    double lat = 0, lon = 0;
    // The distance is in nautical miles, converted at 1852 m each; the bearing is in degrees from
    // north.
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), bearing, distance * 1852.0, lat, lon);
    to = QGeoCoordinate(lat, lon);
    return to.isValid();
}

bool SimSdkManager::inverseGeodesic(QGeoCoordinate const& from, QGeoCoordinate const& to, double& distance,
                                    double& azimuthFrom, double& azimuthTo) const
{
    if (!from.isValid() || !to.isValid())
        return false;
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                                             metres, azimuthFrom, azimuthTo);
    // The distance comes back in nautical miles; the azimuths are the forward directions at each
    // end, in degrees.
    distance = metres / 1852.0;
    return std::isfinite(distance);
}

bool SimSdkManager::directRhumb(QGeoCoordinate const& from, double azimuth, double distance,
                                QGeoCoordinate& to) const
{
    if (!from.isValid() || !std::isfinite(azimuth) || !std::isfinite(distance))
        return false;
    double lat = 0, lon = 0;
    GeographicLib::Rhumb::WGS84().Direct(from.latitude(), from.longitude(), azimuth, distance * 1852.0, lat, lon);
    // The longitude is wrapped into -180 to 180: an end at 190 east becomes -170.
    QGeoCoordinate const end(lat, std::remainder(lon, 360.0));
    if (!end.isValid())
        return false;
    to = end;
    return true;
}

bool SimSdkManager::inverseRhumb(QGeoCoordinate const& from, QGeoCoordinate const& to, double& distance,
                                 double& azimuthFrom, double& azimuthTo) const
{
    if (!from.isValid() || !to.isValid())
        return false;
    double metres = 0, course = 0;
    GeographicLib::Rhumb::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                                          metres, course);
    if (!std::isfinite(metres) || !std::isfinite(course))
        return false;
    distance = metres / 1852.0;
    // A rhumb line holds one course, so both azimuths are the same.
    azimuthFrom = azimuthTo = course;
    return true;
}

bool SimSdkManager::setLanguage(std::string const& language)
{
    // Only journalled; every language is accepted.
    m_journal.record("setLanguage", QString::fromStdString(language));
    return true;
}

InterfaceInfo const& SimSdkWrapper::interfaceInfo() const
{
    // Built once, on the first call, and shared by every caller.
    static InterfaceInfo const info{"0", velmora::interface_ids::kSdkWrapper, "ISdkWrapper",
                                    "v1.0.0", "simulated chart engine", {}};
    return info;
}

} // namespace sim
