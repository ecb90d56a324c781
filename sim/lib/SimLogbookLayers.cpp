/*
 * Draws logbook data on the simulated chart as three layers: the track as a polyline with optional
 * ticks, alarms as triangles, and operational marks as flags with one label. Each setter records
 * the call in its journal, stores the data under the layer's mutex, then rewrites the layer's
 * LayerDrawing through the scene. appendObjects reads a copy of the stored data and reports the
 * items inside a box as chart objects, carrying either an index or a mark's number, name and text
 * as attributes. Symbol sizes are set in latitude degrees, and longitude offsets are widened by
 * lonStretch.
 */
#include "SimLogbookLayers.h"
#include "SimGeometry.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Half the size of a symbol in latitude; longitude offsets scale it by lonStretch.
constexpr double kSymbolDegrees = 0.0015; // half size of a symbol, latitude degrees
constexpr int kFeatureKind = 1;
constexpr int kIndexAttribute = 56001;

// A degree of longitude shrinks with cos(latitude), so longitude offsets are multiplied by 1/cos
// to keep symbols in proportion. The floor of 0.1 caps the stretch at 10 near the poles. Example:
// at 60° cos is 0.5, so e = 0.0015 × 2 = 0.003.
double lonStretch(QGeoCoordinate const& at)
{
    return 1.0 / std::max(0.1, std::cos(at.latitude() * kPi / 180));
}

// A mark is positioned when its coordinate is valid, that is both numbers are in range and neither
// is NaN.
bool markPositioned(LogRecordOperationalMark const& mark)
{
    return QGeoCoordinate(mark.latitude, mark.longitude).isValid();
}

void setLayerVisible(SimSdkScene& scene, int id, bool visible)
{
    scene.changeLayerDrawing(id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
}

} // namespace

bool SimLogbookTrackLayer::setVisible(bool visible)
{
    setLayerVisible(m_scene, m_id, visible);
    return true;
}

bool SimLogbookTrackLayer::setTrack(std::vector<LogRecordTrack> const& points, bool timeMarks)
{
    // Records with no position or an out-of-range one are dropped, so the stored points, and the
    // indices appendObjects reports, count kept points only. Example: among three records where
    // record 1 lacks a position, indices 0 and 1 stand for records 0 and 2.
    std::vector<QGeoCoordinate> positions;
    for (LogRecordTrack const& point : points) {
        if (point.hasPosition() && QGeoCoordinate(*point.latitude, *point.longitude).isValid())
            positions.emplace_back(*point.latitude, *point.longitude);
    }
    m_journal.record("setTrack", int(positions.size()), timeMarks);
    {
        // points() and timeMarks() read these under the same mutex, so both values change
        // together.
        std::lock_guard lock(m_mutex);
        m_points = positions;
        m_timeMarks = timeMarks;
    }
    QList<QGeoCoordinate> line(positions.begin(), positions.end());
    std::vector<QList<QGeoCoordinate>> ticks;
    if (timeMarks) {
        // A short tick across the track at each point.
        for (QGeoCoordinate const& p : positions) {
            // Each tick runs diagonally from upper-left to lower-right, reaching half a symbol to
            // either side of the point.
            double const e = kSymbolDegrees * lonStretch(p);
            ticks.push_back({QGeoCoordinate(p.latitude() + kSymbolDegrees / 2, p.longitude() - e / 2),
                             QGeoCoordinate(p.latitude() - kSymbolDegrees / 2, p.longitude() + e / 2)});
        }
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.stroke = LayerDrawing::Stroke::Track;
        drawing.polyline = line;
        // With time marks off, ticks is empty, so this also clears ticks left from an earlier
        // call.
        drawing.lines = std::move(ticks);
    });
    return true;
}

void SimLogbookTrackLayer::appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const
{
    // Iterates over a copy taken under the mutex, so the lock is not held while objects are built.
    std::vector<QGeoCoordinate> const drawn = points();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (inBox(box, drawn[i]))
            objects.push_back(std::make_shared<SimChartObject>(
                kFeatureKind, kPointClass, drawn[i],
                std::map<int, QVariant>{{kIndexAttribute, QVariantList{qulonglong(i)}}}));
    }
}

std::vector<QGeoCoordinate> SimLogbookTrackLayer::points() const
{
    std::lock_guard lock(m_mutex);
    return m_points;
}

bool SimLogbookTrackLayer::timeMarks() const
{
    std::lock_guard lock(m_mutex);
    return m_timeMarks;
}

bool SimLogbookAlertsLayer::setVisible(bool visible)
{
    setLayerVisible(m_scene, m_id, visible);
    return true;
}

bool SimLogbookAlertsLayer::setAlarms(std::vector<LogRecordAlarm> const& alarms)
{
    m_journal.record("setAlarms", int(alarms.size()));
    std::vector<std::pair<int, QGeoCoordinate>> symbols;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        // Unlike the track, each symbol keeps i, its index into the given alarms, so alarms
        // without a valid position leave gaps in the reported indices.
        QGeoCoordinate const at(alarms[i].latitude, alarms[i].longitude);
        if (at.isValid())
            symbols.emplace_back(int(i), at);
    }
    {
        std::lock_guard lock(m_mutex);
        m_symbols = symbols;
    }
    std::vector<QList<QGeoCoordinate>> triangles;
    for (auto const& [index, p] : symbols) {
        double const d = kSymbolDegrees;
        double const e = d * lonStretch(p);
        // Each triangle points up: the tip is d above, the base corners are d below and e to
        // either side, and the tip is repeated to close the outline.
        triangles.push_back({QGeoCoordinate(p.latitude() + d, p.longitude()),
                             QGeoCoordinate(p.latitude() - d, p.longitude() + e),
                             QGeoCoordinate(p.latitude() - d, p.longitude() - e),
                             QGeoCoordinate(p.latitude() + d, p.longitude())});
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline.clear();
        drawing.lines = std::move(triangles);
    });
    return true;
}

void SimLogbookAlertsLayer::appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const
{
    for (auto const& [index, position] : symbols()) {
        if (inBox(box, position))
            objects.push_back(std::make_shared<SimChartObject>(
                kSymbolKind, kSymbolClass, position,
                std::map<int, QVariant>{{kIndexAttribute, QVariantList{qulonglong(index)}}}));
    }
}

std::vector<std::pair<int, QGeoCoordinate>> SimLogbookAlertsLayer::symbols() const
{
    std::lock_guard lock(m_mutex);
    return m_symbols;
}

bool SimEventMarksLayer::setVisible(bool visible)
{
    setLayerVisible(m_scene, m_id, visible);
    return true;
}

bool SimEventMarksLayer::addMark(LogRecordOperationalMark const& mark)
{
    m_journal.record("addMark", mark.number, QString::fromStdString(mark.name.value_or(std::string())));
    {
        std::lock_guard lock(m_mutex);
        m_marks.push_back(mark);
    }
    draw();
    return true;
}

bool SimEventMarksLayer::setMarks(std::vector<LogRecordOperationalMark> const& marks)
{
    m_journal.record("setMarks", int(marks.size()));
    {
        std::lock_guard lock(m_mutex);
        m_marks = marks;
    }
    draw();
    return true;
}

bool SimEventMarksLayer::updateMark(LogRecordOperationalMark const& mark)
{
    m_journal.record("updateMark", mark.number, QString::fromStdString(mark.name.value_or(std::string())));
    bool found = false;
    {
        std::lock_guard lock(m_mutex);
        // Every drawn mark with this number is updated, but only its name and description; time
        // and position stay. The layer is redrawn even when nothing matched, and the result says
        // whether anything did.
        for (LogRecordOperationalMark& drawn : m_marks) {
            if (drawn.number == mark.number) {
                drawn.name = mark.name;
                drawn.description = mark.description;
                found = true;
            }
        }
    }
    draw();
    return found;
}

bool SimEventMarksLayer::removeMark(LogRecordOperationalMark const& mark)
{
    m_journal.record("removeMark", mark.number, QVariant::fromValue(qint64(mark.time)));
    bool found = false;
    {
        std::lock_guard lock(m_mutex);
        // A mark goes only when both number and time match, and all marks that match are removed.
        auto const same = [&](LogRecordOperationalMark const& drawn) {
            return drawn.number == mark.number && drawn.time == mark.time;
        };
        auto const end = std::remove_if(m_marks.begin(), m_marks.end(), same);
        found = end != m_marks.end();
        m_marks.erase(end, m_marks.end());
    }
    draw();
    return found;
}

void SimEventMarksLayer::appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const
{
    for (LogRecordOperationalMark const& mark : marks()) {
        QGeoCoordinate const at(mark.latitude, mark.longitude);
        // Marks without a valid position are never reported, just as draw() leaves them out.
        if (!markPositioned(mark) || !inBox(box, at))
            continue;
        objects.push_back(std::make_shared<SimChartObject>(
            kFeatureKind, kMarkClass, at,
            std::map<int, QVariant>{{kNumberAttribute, QVariant::fromValue(quint32(mark.number))},
                                    {kNameAttribute, QString::fromStdString(mark.name.value_or(std::string()))},
                                    {kTextAttribute, QString::fromStdString(mark.description.value_or(std::string()))}}));
    }
}

std::vector<LogRecordOperationalMark> SimEventMarksLayer::marks() const
{
    std::lock_guard lock(m_mutex);
    return m_marks;
}

void SimEventMarksLayer::draw()
{
    // A flag on a staff at each mark; the name of the newest one beside it.
    std::vector<QList<QGeoCoordinate>> flags;
    QString label;
    QGeoCoordinate labelAt;
    // The label ends up as that of the last positioned mark in list order. With none positioned,
    // label stays empty and labelAt stays a default coordinate.
    for (LogRecordOperationalMark const& mark : marks()) {
        if (!markPositioned(mark))
            continue;
        QGeoCoordinate const p(mark.latitude, mark.longitude);
        double const d = kSymbolDegrees;
        double const e = d * lonStretch(p);
        // Flag outline: from the position up the staff to 2d, out to the flag's tip at 1.5d up and
        // 1.5e east, then back to the staff at d.
        flags.push_back({p, QGeoCoordinate(p.latitude() + 2 * d, p.longitude()),
                         QGeoCoordinate(p.latitude() + 1.5 * d, p.longitude() + 1.5 * e),
                         QGeoCoordinate(p.latitude() + d, p.longitude())});
        label = QString::fromStdString(mark.name.value_or(std::string()));
        // An unnamed mark is labelled with its number, for example "Event 7".
        if (label.isEmpty())
            label = QStringLiteral("Event %1").arg(mark.number);
        labelAt = p;
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline.clear();
        drawing.lines = std::move(flags);
        drawing.label = label;
        drawing.labelAt = labelAt;
    });
}

} // namespace sim
