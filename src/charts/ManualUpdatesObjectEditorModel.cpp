/*
 * Drives the editing of one master object and saves it through the chart engine as a manual update
 * or a user-chart feature. The object is either a new one built from an engine template or a
 * stored one taken from the history. loadObjectTemplate or setEditingObject fill m_masterObject
 * and m_objectTemplate, feed the attribute editor and end in finishLoad, which starts geometry
 * editing on the chart and sets m_widgetActive. setGeometryPoints accepts points only while that
 * flag is set. The point-list slots change m_masterObject first and then redraw the edit layer
 * through updateGeometry, which clamps a copy into the object's cell. Save takes the attributes
 * from their editor and checks the geometry against the cell before storing a copy.
 */
#include "ManualUpdatesObjectEditorModel.h"

#include "CellExtent.h"
#include "ManualUpdateEngine.h"
#include "ManualUpdatesAttributesModel.h"
#include "ManualUpdatesDictionaryModel.h"
#include "ManualUpdatesSlavesEditorModel.h"

#include "core/App.h"
#include "core/ChartWindow.h"
#include "core/GuiShell.h"
#include "core/InteractionStates.h"
#include "core/Log.h"
#include "core/MainChartScene.h"
#include "core/ecsUtils.h"

#include <velmora/sdk/ISdk.h>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Layer numbers asked of the SDK scene for the cell frames and for the geometry editor.
constexpr int kCellBoundaryLayer = 10;
constexpr int kGeometryEditLayer = 11;


// The edit layer's mode for a geometry type.
int editModeOf(int type)
{
    // Any type other than area, line and circle maps to mode 0.
    switch (type) {
    case MU::Area: return 3;
    case MU::Line: return 1;
    case MU::Circle: return 4;
    default: return 0;
    }
}

// An area does not repeat its first vertex: one closing copy goes.
void dropClosingPoint(MU::GeometryObject& geometry)
{
    // Only an area of more than two points loses a vertex, and only one per call: A, B, C, A
    // becomes A, B, C.
    std::vector<QGeoCoordinate>& points = geometry.points;
    if (geometry.type == MU::Area && points.size() > 2 && points.front() == points.back())
        points.pop_back();
}

// Clamps the points into the cell's extent; false, unchanged, when the cell gives none.
bool clampInto(IChartCell const& cell, MU::GeometryObject& geometry)
{
    CellExtent extent;
    if (!readCellExtent(cell, extent))
        return false;
    double const south = extent.south;
    double const west = extent.west;
    double const north = extent.north;
    double const east = extent.east;
    // West above east means the extent crosses the antimeridian, for example west 170 and east
    // -170.
    bool const acrossAntimeridian = west > east;
    for (QGeoCoordinate& point : geometry.points) {
        double const altitude = point.altitude();
        double lat = point.latitude();
        double lon = point.longitude();
        // Latitude is pinned to the band: with south 10 and north 20, 25 becomes 20 and 5 becomes
        // 10.
        if (lat >= north)
            lat = north;
        if (lat <= south)
            lat = south;
        // Without a crossing, longitude clamps like latitude. With west 170 and east -170,
        // longitude 100 lies between the limits, 270 from east and 70 from west, so it moves to
        // 170; a tie goes to east.
        if (!acrossAntimeridian) {
            if (lon >= east)
                lon = east;
            if (lon <= west)
                lon = west;
        } else if (lon > east && lon < west) {
            // Between the two limits lies outside the cell: the nearer limit takes it.
            lon = (lon - east) <= (west - lon) ? east : west;
        }
        // The altitude is kept, so a depth survives clamping.
        point = QGeoCoordinate(lat, lon, altitude);
    }
    return true;
}


InteractionStates* statesOf(GuiShell* gui)
{
    // Null when the shell or window 0 is missing.
    ChartWindow* window = gui ? gui->getWindow(0) : nullptr;
    return window ? window->interactionStates() : nullptr;
}

} // namespace

// The three sub-models are QObject children of this model. The nothrow allocation can leave any of
// them null, and the attribute and slave editors are checked before use.
ManualUpdatesObjectEditorModel::ManualUpdatesObjectEditorModel(QObject* parent)
    : QObject(parent),
      m_dictionaryModel(new (std::nothrow) ManualUpdatesDictionaryModel(this)),
      m_objectAttributesModel(new (std::nothrow) ManualUpdatesAttributesModel(this)),
      m_slavesEditorModel(new (std::nothrow) ManualUpdatesSlavesEditorModel(this)),
      m_gui(appGuiShell)
{
}

ManualUpdatesObjectEditorModel::~ManualUpdatesObjectEditorModel() = default;

// ---- The object --------------------------------------------------------------------------------

void ManualUpdatesObjectEditorModel::clear()
{
    // Drops the selected dataset, the template and the object; the chart's edit layer and the
    // active flag stay as they are.
    m_selectedDataset.reset();
    m_objectTemplate = MU::MasterTemplateObject();
    m_masterObject = MU::MasterObject();
}

void ManualUpdatesObjectEditorModel::loadObjectTemplate(QString themeName, QString objectName)
{
    // A fresh object carries only the theme and class names. Without a manager the method returns
    // at once, and objectLoaded is not emitted.
    m_masterObject = MU::MasterObject();
    m_masterObject.themeName = themeName.toStdWString();
    m_masterObject.name = objectName.toStdWString();
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager)
        return;
    MU::MasterTemplateObject objectTemplate;
    if (!manager->getTemplate(m_masterObject.themeName, m_masterObject.name, objectTemplate)) {
        ECS_LOG_ERROR(ERROR) << "failed to get object template";
        return finishLoad(false, false);
    }
    m_objectTemplate = objectTemplate;
    // The object holds records only for the initial attributes, while feedAttributeEditor passes
    // both the initial and the additional descriptions to the editor.
    for (MU::AttributeDescription const& description : m_objectTemplate.initialAttributes)
        m_masterObject.attributes.emplace_back(description);
    if (!feedAttributeEditor())
        return finishLoad(false, false);
    m_masterObject.geometry = MU::GeometryObject();
    if (m_objectTemplate.geometryTypes.empty()) {
        ECS_LOG_ERROR(ERROR) << "no options for geometry types";
        return finishLoad(false, false);
    }
    // A new object starts with the first geometry type the template allows, and finishLoad shows
    // it as visible.
    m_masterObject.geometry.type = m_objectTemplate.geometryTypes.front();
    finishLoad(true, true);
}

void ManualUpdatesObjectEditorModel::setEditingObject(MU::MasterObject master)
{
    m_masterObject = master;
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager)
        return;
    MU::MasterTemplateObject objectTemplate;
    // A stored object's template is looked up by class code; its geometry loses its closing vertex
    // and it keeps its own visibility.
    if (!manager->getTemplate(m_masterObject.code, objectTemplate)) {
        ECS_LOG_ERROR(ERROR) << "failed to get object template";
        return finishLoad(false, false);
    }
    m_objectTemplate = objectTemplate;
    if (!feedAttributeEditor())
        return finishLoad(false, false);
    dropClosingPoint(m_masterObject.geometry);
    finishLoad(true, m_masterObject.visible);
}

bool ManualUpdatesObjectEditorModel::feedAttributeEditor()
{
    if (!m_objectAttributesModel) {
        ECS_LOG_ERROR(ERROR) << "m_objectAttributesModel is nullptr";
        return false;
    }
    // Initial descriptions come first, then the additional ones, together with the object's
    // current attribute values.
    std::vector<MU::AttributeDescription> descriptions = m_objectTemplate.initialAttributes;
    descriptions.insert(descriptions.end(), m_objectTemplate.additionalAttributes.begin(),
                        m_objectTemplate.additionalAttributes.end());
    m_objectAttributesModel->setAttributesInfo(descriptions, m_masterObject.attributes);
    return true;
}

void ManualUpdatesObjectEditorModel::finishLoad(bool success, bool visible)
{
    // Loading counts as a success only if geometry editing also starts. objectLoaded reports the
    // result either way, and m_widgetActive follows it.
    if (success && !startGeometryEditing()) {
        ECS_LOG_ERROR(ERROR) << "failed to start geometry editing";
        success = false;
    }
    if (success)
        setVisibility(visible);
    m_widgetActive = success;
    emit objectLoaded(success);
}

void ManualUpdatesObjectEditorModel::setVisibility(bool visibility)
{
    m_masterObject.visible = visibility;
    emit visibilityChanged(visibility);
}

void ManualUpdatesObjectEditorModel::takeAttributes()
{
    if (m_objectAttributesModel)
        m_masterObject.attributes = m_objectAttributesModel->getAttributeValues();
}

bool ManualUpdatesObjectEditorModel::btnSaveClicked()
{
    // The generic refusal is set first; liesInside may replace it with a message that names the
    // cell.
    m_saveRefusal = tr("An error occurred while saving the object");
    bool saved = false;
    // A zero id marks an object not stored yet, which is created; any other id updates the stored
    // object.
    if (m_masterObject.id != 0) {
        saved = updateMasterObject();
        if (!saved)
            ECS_LOG_ERROR(ERROR) << "failed to update object";
    } else {
        saved = saveMasterObject();
        if (!saved)
            ECS_LOG_ERROR(ERROR) << "failed to save object";
    }
    // A refused save leaves the page open and the edit live: points moved on the chart still
    // reach the object, and the next Save stores them.
    if (saved)
        m_widgetActive = false;
    return saved;
}

bool ManualUpdatesObjectEditorModel::saveMasterObject()
{
    takeAttributes();
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager)
        return false;
    // With a selected dataset, the object becomes a manual update in that cell once its geometry
    // passes the extent check; without one, it goes to the user charts.
    if (m_selectedDataset) {
        if (!liesInside(*m_selectedDataset))
            return false;
        // The cell is set on the editor's own record before a copy is stored, so the record keeps
        // the cell it was saved to.
        m_masterObject.cell = m_selectedDataset;
        return storeWith(&IManualUpdateManager::createManualUpdateFeature, *manager,
                         "failed to create manual update feature in sdk");
    }
    return storeWith(&IManualUpdateManager::createUserChartFeature, *manager,
                     "failed to create user chart feature in sdk");
}

bool ManualUpdatesObjectEditorModel::updateMasterObject()
{
    takeAttributes();
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager || !m_masterObject.cell)
        return false;
    QString dataset;
    if (!m_masterObject.cell->getDataSetName(dataset))
        return false;
    // User-chart objects skip the extent check; manual updates must still lie inside their own
    // cell.
    if (dataset == kUserChartDatasetName)
        return storeWith(&IManualUpdateManager::updateUserChartFeature, *manager,
                         "failed to update user chart feature in sdk");
    if (!liesInside(*m_masterObject.cell))
        return false;
    return storeWith(&IManualUpdateManager::updateManualUpdateFeature, *manager,
                     "failed to update manual update feature in sdk");
}

bool ManualUpdatesObjectEditorModel::liesInside(IChartCell const& cell)
{
    // An update corrects its cell: an object outside the cell's coverage would be stored under a
    // cell it does not lie in. A cell without a readable extent cannot tell, and refuses nothing.
    MU::GeometryObject inside = m_masterObject.geometry;
    // A clamped copy is compared with the geometry, and any point the clamp would move means the
    // object reaches outside: with north 20, a point at latitude 21 is refused.
    if (!clampInto(cell, inside) || inside.points == m_masterObject.geometry.points)
        return true;
    QString name;
    cell.getName(name);
    ECS_LOG_ERROR(ERROR) << "the object lies outside cell " << name.toStdString();
    m_saveRefusal = tr("The object lies outside cell %1: move its points into the cell and save again.").arg(name);
    return false;
}

bool ManualUpdatesObjectEditorModel::storeWith(bool (IManualUpdateManager::*call)(MU::MasterObject&),
                                               IManualUpdateManager& manager, char const* failure) const
{
    // The engine may fill in id and times; the editor keeps its own record as it was.
    MU::MasterObject object = m_masterObject;
    // A call through a member-function pointer, made on the copy.
    bool const stored = (manager.*call)(object);
    if (!stored)
        ECS_LOG_ERROR(ERROR) << failure;
    return stored;
}

void ManualUpdatesObjectEditorModel::btnCancelClicked()
{
    cancelGeometryEditing();
    // Cancel closes every page at once: the count of shown pages goes to zero, whatever it was.
    m_activePages = 0;
    m_widgetActive = false;
}

void ManualUpdatesObjectEditorModel::setWidgetActive(bool act)
{
    // Each shown page counts once and restarts editing, which hands the current geometry to the
    // chart again. With two pages shown, hiding one leaves the count at 1 and editing running;
    // hiding the second cancels it.
    if (act) {
        ++m_activePages;
        if (!startGeometryEditing())
            ECS_LOG_ERROR(ERROR) << "failed to resume editing geometry";
    } else {
        // Clamped at zero so that an extra hide cannot drive the count negative.
        m_activePages = std::max(0, m_activePages - 1);
        // Another page still shown keeps the editing it started.
        if (m_activePages > 0)
            return;
        cancelGeometryEditing();
    }
    m_widgetActive = act;
}

void ManualUpdatesObjectEditorModel::loadSlaveModel()
{
    if (!m_slavesEditorModel) {
        ECS_LOG_ERROR(ERROR) << "slaves model is nullptr";
        return;
    }
    // Additional slave templates come first, then the template's own slave templates marked
    // single; the mark is written into m_objectTemplate itself.
    std::vector<MU::SlaveTemplateObject> templates = m_objectTemplate.additionalSlaveTemplates;
    for (MU::SlaveTemplateObject& slaveTemplate : m_objectTemplate.slaveTemplates) {
        slaveTemplate.isSingle = true;
        templates.push_back(slaveTemplate);
    }
    m_slavesEditorModel->setSlavesInfo(templates, m_masterObject.slaves);
}

void ManualUpdatesObjectEditorModel::btnSaveSlavesClicked()
{
    if (!m_slavesEditorModel) {
        ECS_LOG_ERROR(ERROR) << "slaves model is nullptr";
        return;
    }
    // Replaces the object's slaves with the editor's list; nothing reaches the engine until Save.
    m_masterObject.slaves = m_slavesEditorModel->getSlavesInfo();
}

// ---- Geometry on the chart -----------------------------------------------------------------------

bool ManualUpdatesObjectEditorModel::sceneLinks(SceneLinks& links) const
{
    // Fills the links in order: shell, main scene, its SDK scene and edit layer. Each missing link
    // is logged and stops the chain, leaving the later fields unset.
    links.gui = m_gui ? m_gui() : nullptr;
    if (!links.gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return false;
    }
    auto* item = qobject_cast<IScene*>(links.gui->getScene(QStringLiteral("main"), 0));
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "scene nullptr";
        return false;
    }
    links.scene = item->sdkScene();
    if (!links.scene) {
        ECS_LOG_ERROR(ERROR) << "sdkScene nullptr";
        return false;
    }
    links.editLayer = dynamic_cast<IGeometryEditLayer*>(links.scene->getLayer(kGeometryEditLayer));
    if (!links.editLayer) {
        ECS_LOG_ERROR(ERROR) << "editLayer nullptr";
        return false;
    }
    return true;
}

bool ManualUpdatesObjectEditorModel::handOver(IGeometryEditLayer& layer, MU::GeometryObject const& geometry) const
{
    std::vector<QGeoCoordinate> points = geometry.points;
    // The layer draws a circle from a centre and a rim point. The rim is the point at the radius
    // distance along azimuth 0, worked out by the SDK's direct geodesic.
    if (geometry.type == MU::Circle && points.size() == 1) {
        std::shared_ptr<ISdkManager> const sdk = sdkManager();
        QGeoCoordinate rim;
        if (!sdk || !sdk->directGeodesic(points.front(), 0, geometry.radius, rim)) {
            ECS_LOG_ERROR(ERROR) << "failed to draw circle";
            return false;
        }
        points.push_back(rim);
    }
    layer.setGeometryType(editModeOf(geometry.type));
    // The layer is emptied before the points go in at indexes 0, 1, 2 and on, so it holds exactly
    // this geometry.
    layer.clear();
    for (std::size_t i = 0; i < points.size(); ++i)
        layer.insertPoint(static_cast<unsigned>(i), points[i]);
    return true;
}

void ManualUpdatesObjectEditorModel::showCellFrame(ISDKScene& scene, bool show) const
{
    auto* frames = dynamic_cast<ICellBoundaryLayer*>(scene.getLayer(kCellBoundaryLayer));
    // A frame is shown only for the object's own cell, and a user-chart object has none.
    IChartCellSP const cell = objectCell();
    // Without a cell there is no frame to show or hide.
    if (!frames || !cell)
        return;
    if (show)
        frames->addCells({cell});
    else
        frames->removeCells({cell});
}

IChartCellSP ManualUpdatesObjectEditorModel::objectCell() const
{
    // A new object belongs to the dataset selected in the table, which may be none.
    if (m_masterObject.id == 0)
        return m_selectedDataset;
    // A stored object keeps its own cell, whichever cell the dataset table selected since.
    QString dataset;
    // An unreadable dataset name or the user-chart dataset yields no cell, so there is no frame
    // and no clamping.
    if (!m_masterObject.cell || !m_masterObject.cell->getDataSetName(dataset) || dataset == kUserChartDatasetName)
        return {};
    return m_masterObject.cell;
}

bool ManualUpdatesObjectEditorModel::startGeometryEditing()
{
    if (!App::GetInstance() || !sdkManager())
        return false;
    GuiShell* gui = m_gui ? m_gui() : nullptr;
    // A missing shell passes this check and is caught in sceneLinks; a shell without window 0
    // fails here, so states below is not null.
    if (gui && !statesOf(gui)) {
        ECS_LOG_ERROR(ERROR) << "window is nullptr";
        return false;
    }
    SceneLinks links;
    if (!sceneLinks(links))
        return false;
    // The frame is shown before the geometry goes over and stays shown even when handing over
    // fails.
    showCellFrame(*links.scene, true);
    if (!handOver(*links.editLayer, m_masterObject.geometry))
        return false;
    InteractionStates* states = statesOf(links.gui);
    // EditGeometry is activated only when it is not already current, so resuming a running edit
    // leaves the state alone.
    if (states->getCurrentStateType() != StateTypes::EditGeometry)
        states->activateState(StateTypes::EditGeometry);
    return true;
}

bool ManualUpdatesObjectEditorModel::cancelGeometryEditing()
{
    SceneLinks links;
    if (!sceneLinks(links))
        return false;
    // The layer is cleared even when the state machine turns out to be missing below.
    links.editLayer->clear();
    InteractionStates* states = statesOf(links.gui);
    if (!states) {
        ECS_LOG_ERROR(ERROR) << "stateMachine nullptr";
        return false;
    }
    showCellFrame(*links.scene, false);
    // Only the EditGeometry state is deactivated; any other current state stays.
    if (states->getCurrentStateType() == StateTypes::EditGeometry)
        states->deactivateState();
    return true;
}

bool ManualUpdatesObjectEditorModel::updateGeometry(MU::GeometryObject const& geometry)
{
    SceneLinks links;
    if (!sceneLinks(links))
        return false;
    if (!App::GetInstance() || !sdkManager())
        return false;
    // Only the drawn copy is clamped; m_masterObject keeps the points as given. Without an object
    // cell, the copy is drawn unclamped.
    MU::GeometryObject clamped = geometry;
    fitPointsIntoBoundary(clamped);
    return handOver(*links.editLayer, clamped);
}

bool ManualUpdatesObjectEditorModel::fitPointsIntoBoundary(MU::GeometryObject& geometry) const
{
    IChartCellSP const cell = objectCell();
    return cell && clampInto(*cell, geometry);
}

void ManualUpdatesObjectEditorModel::setGeometryPoints(std::vector<QGeoCoordinate> const& points)
{
    // Reports that arrive while no page is active are ignored.
    if (!m_widgetActive)
        return;
    std::vector<QGeoCoordinate> const& stored = m_masterObject.geometry.points;
    // The same points in another order count as unchanged: A, B, C against C, A, B only re-emits
    // the list.
    if (points.size() == stored.size() && std::is_permutation(points.begin(), points.end(), stored.begin())) {
        emitPoints();
        return;
    }
    MU::GeometryObject geometry = m_masterObject.geometry;
    geometry.points = points;
    // A circle is stored as its centre plus a radius. When centre and rim are reported, the radius
    // becomes their geodesic distance and the rim is dropped; a lone centre gives radius 0.
    if (geometry.type == MU::Circle && !points.empty()) {
        if (points.size() >= 2) {
            std::shared_ptr<ISdkManager> const sdk = App::GetInstance() ? sdkManager() : nullptr;
            // Without an SDK manager, the reported points are not stored at all.
            if (!sdk)
                return;
            double distance = 0;
            double azimuthFrom = 0;
            double azimuthTo = 0;
            // A failed task keeps the radius the circle had.
            if (sdk->inverseGeodesic(points[0], points[1], distance, azimuthFrom, azimuthTo))
                geometry.radius = distance;
        } else {
            geometry.radius = 0;
        }
        geometry.points = {points.front()};
    }
    // The chart reports an area closed; storing drops one more closing copy (A, B, A, A is A, B).
    dropClosingPoint(geometry);
    setGeometryObject(geometry);
}

void ManualUpdatesObjectEditorModel::setGeometryObject(MU::GeometryObject const& geometry)
{
    // radiusChanged goes out only for a new radius, and for NaN, which never compares equal.
    double const previousRadius = m_masterObject.geometry.radius;
    m_masterObject.geometry = geometry;
    dropClosingPoint(m_masterObject.geometry);
    double const radius = m_masterObject.geometry.radius;
    if (radius != previousRadius || std::isnan(radius))
        emit radiusChanged(radius);
    emitPoints();
}

// ---- The point list --------------------------------------------------------------------------------

QList<int> ManualUpdatesObjectEditorModel::availableGeometryTypes() const
{
    QList<int> types;
    for (std::int32_t const type : m_objectTemplate.geometryTypes)
        types << type;
    return types;
}

QStringList ManualUpdatesObjectEditorModel::getGeoPoints() const
{
    QStringList texts;
    for (QGeoCoordinate const& point : m_masterObject.geometry.points)
        texts << ecsUtils::latToStr(point.latitude()) + ' ' + ecsUtils::lonToStr(point.longitude());
    return texts;
}

double ManualUpdatesObjectEditorModel::getDepth() const
{
    MU::GeometryObject const& geometry = m_masterObject.geometry;
    if (geometry.points.empty())
        return 0;
    // The depth comes from the point at depthPointIndex when that index is in range, otherwise
    // from the first point; with no points it is 0.
    std::int32_t const index = geometry.depthPointIndex;
    if (index >= 0 && std::size_t(index) < geometry.points.size())
        return geometry.points[std::size_t(index)].altitude();
    return geometry.points.front().altitude();
}

void ManualUpdatesObjectEditorModel::updateGeometryOrLog(char const* message)
{
    if (!updateGeometry(m_masterObject.geometry))
        ECS_LOG_ERROR(ERROR) << message;
}

void ManualUpdatesObjectEditorModel::checkoutGeometryType(int ind)
{
    // The object keeps its points; only the chart is handed an empty geometry of the new type.
    m_masterObject.geometry.type = ind;
    MU::GeometryObject empty;
    empty.type = ind;
    if (!updateGeometry(empty))
        ECS_LOG_ERROR(ERROR) << "failed to set editable geometry type";
}

void ManualUpdatesObjectEditorModel::updatePointCoords(int ind, double lat, double lon)
{
    std::vector<QGeoCoordinate>& points = m_masterObject.geometry.points;
    // Out-of-range indexes are ignored, here and in the other point slots.
    if (ind < 0 || std::size_t(ind) >= points.size())
        return;
    // The depth of a point with depth stays.
    points[std::size_t(ind)] = QGeoCoordinate(lat, lon, points[std::size_t(ind)].altitude());
    updateGeometryOrLog("failed to set update geo point");
}

void ManualUpdatesObjectEditorModel::deletePoint(int ind)
{
    std::vector<QGeoCoordinate>& points = m_masterObject.geometry.points;
    if (ind < 0 || std::size_t(ind) >= points.size())
        return;
    // The list is re-emitted before the chart is redrawn.
    points.erase(points.begin() + ind);
    emitPoints();
    updateGeometryOrLog("failed to set editable geometry type");
}

void ManualUpdatesObjectEditorModel::moveCoords(int index, int targetIndex)
{
    std::vector<QGeoCoordinate>& points = m_masterObject.geometry.points;
    int const count = int(points.size());
    if (index < 0 || index >= count || targetIndex < 0 || targetIndex >= count)
        return;
    // Remove, then insert: A, B, C, D with index 0 and target 2 becomes B, C, A, D.
    QGeoCoordinate const moved = points[std::size_t(index)];
    points.erase(points.begin() + index);
    points.insert(points.begin() + targetIndex, moved);
    emitPoints();
    updateGeometryOrLog("failed to set update geo point");
}

void ManualUpdatesObjectEditorModel::addCoords(std::vector<QGeoCoordinate> points)
{
    std::vector<QGeoCoordinate>& stored = m_masterObject.geometry.points;
    switch (m_masterObject.geometry.type) {
    case MU::NoGeometry:
        return;
    case MU::Line:
    case MU::Area:
        // Lines and areas take the new points at the front, in their given order.
        stored.insert(stored.begin(), points.begin(), points.end());
        break;
    case MU::Point:
    case MU::Circle:
    case MU::Point3D:
        // Single-point types accept only the first given point, and only while they hold none.
        if (!stored.empty())
            return;
        if (!points.empty())
            stored.push_back(points.front());
        break;
    // Any other type stores nothing but still re-emits the list and redraws.
    default:
        break;
    }
    emitPoints();
    updateGeometryOrLog("failed to set update geo point");
}

void ManualUpdatesObjectEditorModel::addEmptyCoord()
{
    // A placeholder point at latitude 0, longitude 0.
    addCoords({QGeoCoordinate(0, 0)});
}

void ManualUpdatesObjectEditorModel::updateRadius(double rad)
{
    // An equal radius skips the redraw.
    if (rad == m_masterObject.geometry.radius)
        return;
    m_masterObject.geometry.radius = rad;
    updateGeometryOrLog("failed to updateGeometry");
}

void ManualUpdatesObjectEditorModel::updateDepth(double depth)
{
    std::vector<QGeoCoordinate>& points = m_masterObject.geometry.points;
    if (points.empty())
        return;
    // The depth is written to the first point only, whatever depthPointIndex says, while getDepth
    // reads the point at that index.
    points.front().setAltitude(depth);
    updateGeometryOrLog("failed to updateGeometry");
}

void ManualUpdatesObjectEditorModel::centerOnPoint(int ind)
{
    std::vector<QGeoCoordinate> const& points = m_masterObject.geometry.points;
    if (ind < 0 || std::size_t(ind) >= points.size())
        return;
    if (ISDKScene* scene = mainChartScene(m_gui ? m_gui() : nullptr)) {
        QGeoCoordinate const& point = points[std::size_t(ind)];
        // The altitude is dropped, so the scene centres on latitude and longitude only.
        scene->setCenter(QGeoCoordinate(point.latitude(), point.longitude()));
    }
}

} // namespace velmora::ecs::gui
