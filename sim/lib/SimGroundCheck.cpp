/*
 * The chart's depth areas, land, dangers, soundings and other objects are turned into chart
 * objects, and objects added by tests are kept beside them. check keeps those that the parameters
 * make dangerous and that touch the check area, tested in a plane of longitude (x) and latitude
 * (y). getCatzoc returns the first quality area holding a position. The mutex guards the chart's
 * objects, the added objects and the recorded checks; readers work on a copy taken by
 * chartObjects. The layer methods only change the scene's drawing for their id.
 */
#include "SimGroundCheck.h"

#include <QPolygonF>

#include <algorithm>
#include <set>

namespace sim {

namespace {

QPointF lonLat(QGeoCoordinate const& point) { return {point.longitude(), point.latitude()}; }

std::vector<QGeoCoordinate> coordinatesOf(QPolygonF const& polygon)
{
    std::vector<QGeoCoordinate> points;
    // x is longitude and y latitude, so the coordinate is built as (latitude = y, longitude = x).
    for (QPointF const& point : polygon)
        points.emplace_back(point.y(), point.x());
    // The first point is repeated to close the ring: a triangle of 3 points becomes 4, the least
    // count that closed() accepts.
    if (!points.empty() && !(points.front() == points.back()))
        points.push_back(points.front()); // areas are closed rings
    return points;
}

// The chart's depth areas, dangers, soundings and land as chart objects.
std::vector<std::shared_ptr<SimChartObject>> objectsOf(SimChartData const& chart)
{
    std::vector<std::shared_ptr<SimChartObject>> objects;
    for (DepthArea const& area : chart.depthAreas())
        objects.push_back(std::make_shared<SimChartObject>(
            kClassDepthArea, std::map<int, QVariant>{{kAttributeDepthMin, area.minDepth}, {kAttributeDepthMax, area.maxDepth}},
            coordinatesOf(area.polygon)));
    for (QPolygonF const& land : chart.land())
        objects.push_back(std::make_shared<SimChartObject>(kClassLand, std::map<int, QVariant>{}, coordinatesOf(land)));
    for (PointFeature const& danger : chart.dangers()) {
        // Any danger type other than "wreck" becomes an obstruction.
        int const classCode = danger.type == "wreck" ? kClassWreck : kClassObstruction;
        objects.push_back(std::make_shared<SimChartObject>(
            classCode, std::map<int, QVariant>{{kAttributeDepth, danger.depth}}, std::vector<QGeoCoordinate>{danger.position}));
    }
    for (Sounding const& sounding : chart.soundings())
        objects.push_back(std::make_shared<SimChartObject>(
            kClassSounding, std::map<int, QVariant>{{kAttributeDepth, sounding.depth}},
            std::vector<QGeoCoordinate>{sounding.position}));
    for (ChartObjectData const& data : chart.objects()) {
        std::map<int, QVariant> attributes;
        for (auto const& [code, value] : data.attributes)
            attributes[code] = value;
        objects.push_back(std::make_shared<SimChartObject>(data.classCode, std::move(attributes), data.points));
    }
    return objects;
}

QPolygonF polygonOf(std::vector<QGeoCoordinate> const& points)
{
    QPolygonF polygon;
    for (QGeoCoordinate const& point : points)
        polygon << lonLat(point);
    return polygon;
}

bool closed(std::vector<QGeoCoordinate> const& points)
{
    // Fewer than 4 points, or a last point unlike the first, is a point or line and is never
    // tested as an area.
    return points.size() > 3 && points.front() == points.back();
}

bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    auto const cross = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    // a and b lie on opposite sides of cd, and c and d on opposite sides of ab. For a=(0,0),
    // b=(2,2), c=(0,2), d=(2,0), d1=-4, d2=4, d3=4 and d4=-4, so the segments cross.
    double const d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Whether an object touches the check area.
bool inArea(std::vector<QGeoCoordinate> const& points, QPolygonF const& area)
{
    for (QGeoCoordinate const& point : points) {
        // Any vertex inside the area is enough, which covers point objects and lines that start or
        // end inside it.
        if (area.containsPoint(lonLat(point), Qt::OddEvenFill))
            return true;
    }
    if (points.size() < 2)
        return false;
    QPolygonF const object = polygonOf(points);
    // An area object that surrounds the whole check area has no vertex inside it and no crossing
    // edge; only the intersection finds it.
    if (closed(points) && !object.intersected(area).isEmpty())
        return true;
    // Otherwise an edge of the object must cross an edge of the area, each edge running between
    // points listed next to each other.
    for (int i = 0; i + 1 < object.size(); ++i) {
        for (int j = 0; j + 1 < area.size(); ++j) {
            if (segmentsCross(object[i], object[i + 1], area[j], area[j + 1]))
                return true;
        }
    }
    return false;
}

std::optional<double> number(SimChartObject const& object, int attribute)
{
    QVariant value;
    bool ok = false;
    if (!object.getAttributeValue(attribute, value))
        return std::nullopt;
    // A value that does not convert to a number counts as absent, like a missing attribute.
    double const result = value.toDouble(&ok);
    return ok ? std::optional<double>(result) : std::nullopt;
}

} // namespace

bool SimGroundingCheckResults::getObjects(std::list<std::shared_ptr<IChartObject>>& objects) const
{
    // The caller gets a copy of the list; this never fails.
    objects = m_objects;
    return true;
}

GroundCheckFilters SimGroundingCheckResults::kindOf(IChartObject const& object)
{
    // The area kinds of the special conditions, in the order of their filter codes 201 to 212.
    static std::map<int, GroundCheckFilters> const kinds = {
        {4, GcAnchorageArea},    {27, GcCautionArea},         {83, GcMilitaryPracticeArea},
        {82, GcMarineFarmCulture}, {120, GcSeaPlaneLandingArea}, {68, GcInshoreTrafficZone},
        {87, GcOffshoreProductionArea}, {112, GcRestrictedArea}, {133, GcSubmarineTransitLane},
        {150, GcTrafficSeparationZone}, {kClassDepthArea, GcSafetyContour},
    };
    // An object without a class code is miscellaneous, and a class missing from the table is a
    // navigational hazard.
    int code = 0;
    if (!object.getClassCode(code))
        return GcMiscellaneous;
    auto const found = kinds.find(code);
    return found == kinds.end() ? GcNavigationalHazards : found->second;
}

void SimGroundingCheckResults::filter(std::unordered_map<GroundCheckFilters, bool> const& filters)
{
    // An object whose kind is missing from filters, or set to false, is removed, so an empty map
    // removes every object.
    m_objects.remove_if([&](std::shared_ptr<IChartObject> const& object) {
        auto const found = filters.find(kindOf(*object));
        return found == filters.end() || !found->second;
    });
}

SimGroundCheckManager::SimGroundCheckManager(std::shared_ptr<SimChartData const> chart)
{
    setChart(chart);
}

void SimGroundCheckManager::setChart(std::shared_ptr<SimChartData const> const& chart)
{
    // A null chart leaves the objects of the previous chart in place.
    if (!chart)
        return;
    // Built before the lock is taken, so the conversion does not block readers.
    std::vector<std::shared_ptr<SimChartObject>> objects = objectsOf(*chart);
    std::lock_guard lock(m_mutex);
    m_chartObjects = std::move(objects);
}

bool SimGroundCheckManager::isDangerous(SimChartObject const& object, GroundingCheckParameters const& parameters)
{
    switch (object.classCode()) {
    case kClassDepthArea:
        // A missing minimum depth counts as 0: an area of minimum depth 5 with a safety contour of
        // 10 is dangerous, and so is one with no minimum depth when the contour is positive.
        return number(object, kAttributeDepthMin).value_or(0) < parameters.safetyContour;
    case kClassSounding:
    case kClassRock:
    case kClassWreck:
    case kClassObstruction:
        // A danger of unknown depth is dangerous.
        return number(object, kAttributeDepth).value_or(0) < parameters.safetyDepth;
    case kClassBridge:
    case kClassCable:
        // A missing clearance counts as 0, so such an object is dangerous for any positive safety
        // height.
        return number(object, kAttributeVerticalClearance).value_or(0) < parameters.safetyHeight;
    case kClassQuality:
    case kClassBuoySafeWater:
        return false;
    default:
        // Every other class, land included, counts as dangerous.
        return true;
    }
}

std::vector<std::shared_ptr<SimChartObject>> SimGroundCheckManager::chartObjects() const
{
    std::lock_guard lock(m_mutex);
    // The copy lets check and getCatzoc go through the objects without the lock while addObject
    // runs.
    std::vector<std::shared_ptr<SimChartObject>> objects = m_chartObjects;
    objects.insert(objects.end(), m_added.begin(), m_added.end());
    return objects;
}

bool SimGroundCheckManager::check(std::shared_ptr<GroundingCheckParameters> const& parameters,
                                  std::shared_ptr<IGroundingCheckResults>& results)
{
    // When m_failing is set, check fails before the parameters are recorded.
    if (!parameters || m_failing)
        return false;
    {
        std::lock_guard lock(m_mutex);
        // The parameters are recorded before the objects are looked at, so checks() lists every
        // check that was not refused.
        m_checks.push(*parameters);
    }
    QPolygonF area;
    for (QGeoCoordinate const& point : parameters->checkArea)
        area << lonLat(point);
    std::list<std::shared_ptr<IChartObject>> found;
    for (auto const& object : chartObjects()) {
        if (isDangerous(*object, *parameters) && inArea(object->coordinates(), area))
            found.push_back(object);
    }
    results = std::make_shared<SimGroundingCheckResults>(std::move(found), parameters->checkArea);
    return true;
}

bool SimGroundCheckManager::getCatzoc(QGeoCoordinate const& position, std::shared_ptr<IChartObject>& area, int& catzoc)
{
    // Chart objects come before added ones, and the first quality area holding the position wins;
    // one without the attribute gives 6.
    for (auto const& object : chartObjects()) {
        if (object->classCode() != kClassQuality)
            continue;
        if (!polygonOf(object->coordinates()).containsPoint(lonLat(position), Qt::OddEvenFill))
            continue;
        area = object;
        catzoc = static_cast<int>(number(*object, kAttributeCatzoc).value_or(6));
        return true;
    }
    area.reset();
    catzoc = 6; // zone of confidence not assessed
    return false;
}

void SimGroundCheckManager::addObject(std::shared_ptr<SimChartObject> object)
{
    std::lock_guard lock(m_mutex);
    m_added.push_back(std::move(object));
}

void SimGroundCheckManager::clearObjects()
{
    std::lock_guard lock(m_mutex);
    m_added.clear();
}

std::vector<GroundingCheckParameters> SimGroundCheckManager::checks() const
{
    std::lock_guard lock(m_mutex);
    return m_checks.toVector();
}

bool SimGroundingCheckLayer::setVisible(bool visible)
{
    // Returns true whatever the scene does with the change.
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimGroundingCheckLayer::setAlertBeams(QGeoCoordinate const& portStart, QGeoCoordinate const& portEnd,
                                           QGeoCoordinate const& starboardStart, QGeoCoordinate const& starboardEnd)
{
    // Only a beam with both ends valid is drawn, so zero, one or two lines replace the previous
    // ones.
    std::vector<QList<QGeoCoordinate>> beams;
    if (portStart.isValid() && portEnd.isValid())
        beams.push_back({portStart, portEnd});
    if (starboardStart.isValid() && starboardEnd.isValid())
        beams.push_back({starboardStart, starboardEnd});
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) { drawing.lines = std::move(beams); });
}

void SimGroundingCheckLayer::setSector(std::list<QGeoCoordinate> const& sector)
{
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        // The sector replaces the polyline as a whole; an empty list clears it.
        drawing.polyline = QList<QGeoCoordinate>(sector.begin(), sector.end());
    });
}

} // namespace sim
