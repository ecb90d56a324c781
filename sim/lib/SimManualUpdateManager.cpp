// The stand-in chart engine's manual updates and user-chart objects (SimManualUpdateManager,
// declared with the other managers in SimChartEngine.h).

#include "SimChartEngine.h"
#include "SimGeometry.h"
#include "SimManualUpdateStore.h"
#include "SimManualUpdateTemplates.h"

#include <QDateTime>
#include <QDir>

#include <cmath>
#include <future>

namespace sim {

namespace {

QRectF boxOf(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB)
{
    return QRectF(QPointF(cornerA.longitude(), cornerA.latitude()), QPointF(cornerB.longitude(), cornerB.latitude()))
        .normalized();
}

bool geometryInBox(MU::GeometryObject const& geometry, QRectF const& box)
{
    QPolygonF outline;
    for (QGeoCoordinate const& point : geometry.points) {
        QPointF const lonLat(point.longitude(), point.latitude());
        if (box.contains(lonLat))
            return true;
        outline << lonLat;
    }
    return geometry.type == MU::Area && outline.containsPoint(box.center(), Qt::OddEvenFill);
}

std::shared_ptr<SimManualUpdateStore> memoryStore()
{
    return std::make_shared<SimManualUpdateStore>(QStringLiteral(":memory:"), [](QString const&) {});
}

// A cell known by its name and dataset only.
std::shared_ptr<IChartCell> namedCell(QString const& name, QString const& dataset)
{
    ChartCellData data;
    data.name = name;
    data.dataSetName = dataset;
    return std::make_shared<SimChartCell>(std::move(data));
}

// A cell of the sample chart covers its polygon; any other its extent (attributes 41 to 44).
QPolygonF coverageOf(IChartCell const& cell)
{
    if (auto const* simCell = dynamic_cast<SimChartCell const*>(&cell))
        return simCell->data().coverage;
    double extent[4] = {};
    for (int i = 0; i < 4; ++i) {
        QVariant value;
        bool ok = false;
        if (!cell.getAttributeValue(41 + i, value) || (extent[i] = value.toDouble(&ok), !ok))
            return {};
    }
    return QPolygonF(QRectF(QPointF(extent[1], extent[0]), QPointF(extent[3], extent[2])));
}

constexpr std::size_t kMostOutlineVertices = 4096;

// Outlines of a stored object on the flat chart: a small square for a point, the vertices of a
// line, the closed ring of an area, a ring of the radius for a circle.
void appendOutline(MU::GeometryObject const& geometry, std::vector<QList<QGeoCoordinate>>& outlines)
{
    auto ring = [&](QGeoCoordinate const& centre, double radiusDegrees, int steps) {
        double const stretch = std::max(0.1, std::cos(centre.latitude() * kPi / 180));
        QList<QGeoCoordinate> points;
        for (int step = 0; step <= steps; ++step) {
            double const angle = step * 2 * kPi / steps + kPi / 4;
            points << QGeoCoordinate(centre.latitude() + radiusDegrees * std::sin(angle),
                                     centre.longitude() + radiusDegrees * std::cos(angle) / stretch);
        }
        return points;
    };
    if (geometry.points.empty())
        return;
    switch (geometry.type) {
    case MU::Line:
    case MU::Area: {
        // Every n-th vertex of a long one: the chart shows no more detail than that.
        std::size_t const step = (geometry.points.size() + kMostOutlineVertices - 1) / kMostOutlineVertices;
        QList<QGeoCoordinate> line;
        for (std::size_t at = 0; at < geometry.points.size(); at += step)
            line << geometry.points[at];
        if (step > 1)
            line << geometry.points.back();
        if (geometry.type == MU::Area && line.size() > 2)
            line << line.first();
        outlines.push_back(line);
        break;
    }
    case MU::Circle:
        outlines.push_back(ring(geometry.points.front(), geometry.radius / 60, 48));
        break;
    default:
        for (QGeoCoordinate const& point : geometry.points)
            outlines.push_back(ring(point, 0.002, 4));
        break;
    }
}

QString nameOf(IChartCell const& cell)
{
    QString name;
    cell.getName(name);
    return name;
}

} // namespace

SimManualUpdateManager::SimManualUpdateManager(std::shared_ptr<SimChartData const> chart)
    : m_chart(std::move(chart)),
      m_templates(std::make_shared<SimManualUpdateTemplates>()),
      m_userChartCell(namedCell(kUserChartCell, kUserChartDataset)),
      m_manualUpdates(memoryStore()),
      m_userCharts(memoryStore())
{
    std::shared_ptr<SimChartData const> const sample = m_chart;
    m_cells = [sample] { return ChartCells(sample->cells().begin(), sample->cells().end()); };
    seed(*m_manualUpdates);
}

SimManualUpdateManager::~SimManualUpdateManager()
{
    waitForDrawing();
}

void SimManualUpdateManager::setScenes(SceneList const& scenes)
{
    // A drawing under way uses the scenes it was given, which may go after this.
    waitForDrawing();
    SimSceneUser<IManualUpdateManager>::setScenes(scenes);
    drawObjects();
}

// The stores are read and the outlines made on a worker: a store of thousands of objects or an
// area of a few hundred thousand vertices would hold the caller (the GUI thread) for seconds. A
// change while a drawing is made draws once more after it, so the last state is drawn.
void SimManualUpdateManager::drawObjects() const
{
    std::lock_guard lock(m_drawMutex);
    if (m_drawRunning) {
        m_drawAgain = true;
        return;
    }
    m_drawRunning = true;
    m_drawTask = std::async(std::launch::async, [this] {
        for (;;) {
            drawNow();
            std::lock_guard again(m_drawMutex);
            if (!m_drawAgain) {
                m_drawRunning = false;
                return;
            }
            m_drawAgain = false;
        }
    }).share();
}

void SimManualUpdateManager::waitForDrawing() const
{
    for (;;) {
        std::shared_future<void> task;
        {
            std::lock_guard lock(m_drawMutex);
            if (!m_drawRunning)
                return;
            task = m_drawTask;
        }
        task.wait();
    }
}

void SimManualUpdateManager::drawNow() const
{
    SceneList const shown = scenes();
    auto* main = shown.empty() ? nullptr : dynamic_cast<SimSdkScene*>(shown.front());
    if (!main)
        return;
    std::vector<QList<QGeoCoordinate>> outlines;
    for (bool const userChart : {false, true}) {
        for (SimManualUpdateStore::Stored const& stored : store(userChart)->objects()) {
            if (stored.object.visible && stored.object.state != 1)
                appendOutline(stored.object.geometry, outlines);
        }
    }
    main->changeLayerDrawing(kObjectsDrawing, [&](LayerDrawing& drawing) { drawing.lines = std::move(outlines); });
}

void SimManualUpdateManager::setStorage(QString const& root, std::function<void(QString const&)> log)
{
    auto open = [&](char const* folder, char const* file) {
        QString const path = root + QString::fromLatin1(folder);
        if (!QDir().mkpath(path))
            log(QStringLiteral("manual-update store folder %1 cannot be made").arg(path));
        return std::make_shared<SimManualUpdateStore>(path + '/' + QString::fromLatin1(file), log);
    };
    std::shared_ptr<SimManualUpdateStore> manualUpdates = open(kManualUpdatesFolder, "manual_updates.db3");
    std::shared_ptr<SimManualUpdateStore> userCharts = open(kUserChartsFolder, "razazaz_objects.db3");
    if (manualUpdates->isNew())
        seed(*manualUpdates);
    std::lock_guard lock(m_mutex);
    m_manualUpdates = std::move(manualUpdates);
    m_userCharts = std::move(userCharts);
}

void SimManualUpdateManager::setCells(std::function<ChartCells()> cells)
{
    std::lock_guard lock(m_mutex);
    m_cells = std::move(cells);
}

// The sample's updates were entered before the store was made: each keeps its own date, so that
// the history does not show them as added at the bridge's first start.
void SimManualUpdateManager::seed(SimManualUpdateStore& store) const
{
    QDateTime const made = QDateTime::currentDateTime();
    for (ManualUpdateData const& update : m_chart->manualUpdates()) {
        MU::MasterObject object;
        object.code = std::uint32_t(update.classCode);
        object.name = S57Catalogue::instance().className(update.classCode).toStdWString();
        object.themeName = m_templates->themeOf(object.code);
        object.state = 0;
        object.id = std::int32_t(update.id);
        object.visible = true;
        object.editTime = update.addedAt.isValid()
                              ? QDateTime(made.date().addDays(-update.addedDaysBefore), update.addedAt).toMSecsSinceEpoch()
                              : made.toMSecsSinceEpoch();
        object.geometry.type = MU::Point;
        object.geometry.points = {update.position};
        QString dataset;
        if (std::shared_ptr<IChartCell> const cell = cellNamed(update.cell))
            cell->getDataSetName(dataset);
        store.insert(object, update.cell, dataset);
    }
}

std::shared_ptr<SimManualUpdateStore> SimManualUpdateManager::store(bool userChart) const
{
    std::lock_guard lock(m_mutex);
    return userChart ? m_userCharts : m_manualUpdates;
}

std::shared_ptr<IChartCell> SimManualUpdateManager::cellNamed(QString const& name) const
{
    std::function<ChartCells()> cells;
    {
        std::lock_guard lock(m_mutex);
        cells = m_cells;
    }
    for (std::shared_ptr<IChartCell> const& cell : cells())
        if (cell && nameOf(*cell) == name)
            return cell;
    return nullptr;
}

bool SimManualUpdateManager::setUserObjectsVisible(bool visible)
{
    m_journal.record("setUserObjectsVisible", visible);
    return true;
}

bool SimManualUpdateManager::getDictionary(Dictionary& dictionary)
{
    m_journal.record("getDictionary");
    std::function<bool(Dictionary&)> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_dictionaryHook;
    }
    Dictionary answer = m_templates->dictionary();
    if (hook && !hook(answer))
        return false;
    dictionary = std::move(answer);
    return true;
}

void SimManualUpdateManager::setDictionaryHook(std::function<bool(Dictionary&)> hook)
{
    std::lock_guard lock(m_mutex);
    m_dictionaryHook = std::move(hook);
}

void SimManualUpdateManager::setTemplateHook(std::function<bool(MU::MasterTemplateObject&)> hook)
{
    std::lock_guard lock(m_mutex);
    m_templateHook = std::move(hook);
}

bool SimManualUpdateManager::handOut(std::optional<MU::MasterTemplateObject> found,
                                     MU::MasterTemplateObject& objectTemplate) const
{
    std::function<bool(MU::MasterTemplateObject&)> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_templateHook;
    }
    if (!found || (hook && !hook(*found)))
        return false;
    objectTemplate = std::move(*found);
    return true;
}

bool SimManualUpdateManager::getTemplate(std::wstring const& themeName, std::wstring const& className,
                                         MU::MasterTemplateObject& objectTemplate)
{
    m_journal.record("getTemplate", QString::fromStdWString(className));
    return handOut(m_templates->masterTemplate(themeName, className), objectTemplate);
}

bool SimManualUpdateManager::getTemplate(std::uint32_t classCode, MU::MasterTemplateObject& objectTemplate)
{
    m_journal.record("getTemplate", classCode);
    return handOut(m_templates->masterTemplate(classCode), objectTemplate);
}

bool SimManualUpdateManager::cellsInRect(QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                                         std::vector<std::shared_ptr<IChartCell>>& cells)
{
    if (!cornerA.isValid() || !cornerB.isValid())
        return false;
    QPolygonF const box(boxOf(cornerA, cornerB));
    std::function<ChartCells()> source;
    {
        std::lock_guard lock(m_mutex);
        source = m_cells;
    }
    for (std::shared_ptr<IChartCell> const& cell : source()) {
        if (cell && coverageOf(*cell).intersects(box))
            cells.push_back(cell);
    }
    return true;
}

std::vector<MU::MasterObject> SimManualUpdateManager::history(bool userChart) const
{
    std::vector<MU::MasterObject> objects;
    for (SimManualUpdateStore::Stored& stored : store(userChart)->objects()) {
        if (userChart) {
            stored.object.cell = m_userChartCell;
        } else {
            stored.object.cell = cellNamed(stored.cell);
            // A cell no longer installed still names the update's cell.
            if (!stored.object.cell)
                stored.object.cell = namedCell(stored.cell, stored.dataset);
        }
        objects.push_back(std::move(stored.object));
    }
    return objects;
}

bool SimManualUpdateManager::objectsInRect(IScene* scene, QGeoCoordinate const& cornerA, QGeoCoordinate const& cornerB,
                                           std::vector<MU::MasterObject>& objects)
{
    if (!scene || !cornerA.isValid() || !cornerB.isValid())
        return false;
    QRectF const box = boxOf(cornerA, cornerB);
    int found = 0;
    for (bool const userChart : {false, true}) {
        for (MU::MasterObject& object : history(userChart)) {
            if (object.state == 1 || !geometryInBox(object.geometry, box))
                continue;
            objects.push_back(std::move(object));
            ++found;
        }
    }
    m_journal.record("objectsInRect", found);
    return true;
}

bool SimManualUpdateManager::manualUpdateHistory(std::vector<MU::MasterObject>& objects)
{
    if (m_historyRefused)
        return false;
    objects = history(false);
    return true;
}

bool SimManualUpdateManager::userChartHistory(std::vector<MU::MasterObject>& objects)
{
    objects = history(true);
    return true;
}

bool SimManualUpdateManager::save(MU::MasterObject& object, bool userChart, bool create)
{
    QString cell = QString::fromLatin1(kUserChartCell);
    QString dataset = QString::fromLatin1(kUserChartDataset);
    if (!userChart) {
        if (!object.cell)
            return false;
        cell = nameOf(*object.cell);
        dataset.clear();
        object.cell->getDataSetName(dataset);
    }
    MU::MasterObject stored = object;
    stored.editTime = QDateTime::currentMSecsSinceEpoch();
    stored.state = create ? 0 : 2;
    if (create) {
        // Shown on the chart as the officer chose ("Show on ENC").
        stored.id = 0;
        // The engine knows a new object's class by its theme and name.
        if (std::optional<MU::MasterTemplateObject> const found = m_templates->masterTemplate(stored.themeName, stored.name))
            stored.code = std::uint32_t(found->code);
    }
    std::shared_ptr<SimManualUpdateStore> const target = store(userChart);
    if (!(create ? target->insert(stored, cell, dataset) : target->update(stored, cell, dataset)))
        return false;
    stored.cell = userChart ? m_userChartCell : object.cell;
    object = std::move(stored);
    m_journal.record(create ? "createFeature" : "updateFeature", userChart, object.id);
    drawObjects();
    return true;
}

bool SimManualUpdateManager::createManualUpdateFeature(MU::MasterObject& object)
{
    return object.id == 0 && save(object, false, true);
}

bool SimManualUpdateManager::updateManualUpdateFeature(MU::MasterObject& object)
{
    return save(object, false, false);
}

bool SimManualUpdateManager::createUserChartFeature(MU::MasterObject& object)
{
    return object.id == 0 && save(object, true, true);
}

bool SimManualUpdateManager::updateUserChartFeature(MU::MasterObject& object)
{
    return save(object, true, false);
}

bool SimManualUpdateManager::deleteManualUpdateFeature(MU::MasterObject const& object)
{
    // The update stays in the history as deleted until the clean-up removes it.
    MU::MasterObject deleted = object;
    if (!save(deleted, false, false))
        return false;
    deleted.state = 1;
    deleted.visible = false;
    QString dataset;
    deleted.cell->getDataSetName(dataset);
    bool const updated = store(false)->update(deleted, nameOf(*deleted.cell), dataset);
    drawObjects();
    return updated;
}

bool SimManualUpdateManager::remove(MU::MasterObject const& object, bool userChart, char const* what)
{
    bool const removed = store(userChart)->remove(object.id);
    m_journal.record(what, object.id, removed);
    drawObjects();
    return removed;
}

bool SimManualUpdateManager::deleteUserChartFeature(MU::MasterObject const& object)
{
    return remove(object, true, "deleteUserChartFeature");
}

void SimManualUpdateManager::setRemovalRefusal(std::function<bool(MU::MasterObject const&)> refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuseRemoval = std::move(refuse);
}

bool SimManualUpdateManager::removeOldManualUpdateObject(MU::MasterObject const& object)
{
    std::function<bool(MU::MasterObject const&)> refuse;
    {
        std::lock_guard lock(m_mutex);
        refuse = m_refuseRemoval;
    }
    if (refuse && refuse(object)) {
        m_journal.record("removeOldManualUpdateObject", object.id, false);
        return false;
    }
    return remove(object, false, "removeOldManualUpdateObject");
}

bool SimManualUpdateManager::setFeatureVisibility(MU::MasterObject const& object, bool visible)
{
    bool const userChart = object.cell == m_userChartCell;
    bool const set = store(userChart)->setVisible(object.id, visible) || store(!userChart)->setVisible(object.id, visible);
    drawObjects();
    return set;
}

bool SimManualUpdateManager::importUserChart(std::wstring const& path)
{
    return store(true)->importFrom(QString::fromStdWString(path));
}

bool SimManualUpdateManager::exportUserCharts(std::wstring const& path)
{
    return store(true)->exportTo(QString::fromStdWString(path));
}

} // namespace sim
