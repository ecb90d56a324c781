/*
 * Keeps the operator's user markers in step among three places: the markers store, the in-memory
 * list behind the table, and the markers layers of the "main" and "overview" chart scenes. Each
 * edit goes to the store first and only changes the list once the store accepts it.
 * sendMarkersToSdk then measures every marker from own ship through the chart engine's inverse
 * geodesic and hands the list to both layers. After initialize(), every own-ship position change
 * repeats that measuring and drawing. The list stays sorted by marker number, so a row and a
 * number are not the same thing.
 */
#include "MarkersModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "vessel/OwnShip.h"

#include <velmora/sdk/ISdk.h>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Columns the table reports; calculateMarkers' dataChanged spans all of them, though data()
// answers by role alone.
constexpr int kColumns = 7;
// Layer number under which each chart scene holds its markers layer, cast to IMarkersLayer before
// use.
constexpr int kMarkersLayer = 1;
// Closer than this a new marker would be drawn over an existing one: the same spot.
constexpr double kSameSpotMetres = 1.0;

// A bearing in [0, 360).
double bearing(double degrees)
{
    // fmod keeps the sign of its argument, so negatives are shifted up: -90 gives 270, 450 gives
    // 90.
    double const wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// Two decimals and the degree sign; a bearing that rounds to 360 reads 0.
QString bearingText(double degrees)
{
    return ecsUtils::bearingText(degrees, 2) + QChar(0x00B0);
}

} // namespace

// Without a store nothing is loaded, and the table starts empty until a marker is created.
MarkersModel::MarkersModel(QObject* parent, StoreAccess store)
    : QAbstractTableModel(parent),
      m_store(store ? std::move(store) : StoreAccess([] { return App::GetInstance()->getMarkersDatabase(); })),
      m_access{[] { return App::GetInstance()->GetOwnShip(); }, [] { return App::GetInstance()->GetGui(); },
               [] { return App::GetInstance()->getSDKManager(); }}
{
    std::shared_ptr<IMarkersDatabase> const database = this->store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->getAllMarkers(m_markers))
        ECS_LOG_ERROR(ERROR) << "Getting all markers error";
}

// May return null; every caller checks for that and logs before touching the store.
std::shared_ptr<IMarkersDatabase> MarkersModel::store() const
{
    return m_store();
}

// Searches by marker number, not by row; returns end() for a number that is not listed.
std::vector<Marker>::iterator MarkersModel::find(int number)
{
    return std::find_if(m_markers.begin(), m_markers.end(), [number](Marker const& m) { return m.number == number; });
}

int MarkersModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_markers.size());
}

int MarkersModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

// The column is ignored; only the role picks the field. Distance keeps six significant digits, so
// 1234.5678 reads "1234.57".
QVariant MarkersModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    Marker const& marker = m_markers[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IndexRole: return marker.number;
    case LatRole: return ecsUtils::latToStr(marker.position.latitude());
    case LonRole: return ecsUtils::lonToStr(marker.position.longitude());
    case DistanceRole: return QString::number(marker.distance, 'g', 6);
    case PelengRole: return bearingText(marker.bearing);
    case ReversePelengRole: return bearingText(marker.reverseBearing);
    default: return {};
    }
}

QHash<int, QByteArray> MarkersModel::roleNames() const
{
    return {{IndexRole, "IndexRole"},       {LatRole, "LatRole"},       {LonRole, "LonRole"},
            {DistanceRole, "DistanceRole"}, {PelengRole, "PelengRole"}, {ReversePelengRole, "ReversePelengRole"}};
}

void MarkersModel::setBtnPlacePressed(bool pressed)
{
    // Emits only on a real change, so a QML binding writing the value back cannot loop.
    if (m_btnPlacePressed == pressed)
        return;
    m_btnPlacePressed = pressed;
    emit btnPlacePressedChanged(pressed);
}

void MarkersModel::setBtnReplacePressed(bool pressed)
{
    if (m_btnReplacePressed == pressed)
        return;
    m_btnReplacePressed = pressed;
    emit btnReplacePressedChanged(pressed);
}

// Draws once right away. Without own ship, the position connection is never made and the markers
// are not followed.
void MarkersModel::initialize()
{
    sendMarkersToSdk();
    if (vessel::OwnShip* ship = m_access.ownShip())
        connect(ship, &vessel::OwnShip::positionChanged, this, &MarkersModel::onOwnshipPositionChanged);
}

void MarkersModel::onOwnshipPositionChanged(double, double)
{
    sendMarkersToSdk();
}

void MarkersModel::calculateMarkers(QGeoCoordinate const& from)
{
    std::shared_ptr<ISdkManager> const sdk = m_access.sdk();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return;
    }
    for (Marker& marker : m_markers) {
        double distance = 0;
        double azimuth = 0;
        double azimuthAtMarker = 0;
        // A marker the engine cannot measure is skipped and keeps its previous distance and
        // bearings.
        if (!sdk->inverseGeodesic(from, marker.position, distance, azimuth, azimuthAtMarker))
            continue;
        marker.distance = distance;
        marker.bearing = bearing(azimuth);
        // The engine gives the line's azimuth at the marker; the way back runs opposite.
        marker.reverseBearing = bearing(azimuthAtMarker + 180.0);
    }
    // One signal for the whole table, because every row may have changed.
    if (!m_markers.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
}

ISDKScene* MarkersModel::sdkScene(QString const& name, bool logMissingItem) const
{
    GuiShell* gui = m_access.gui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    // sendMarkersToSdk passes logMissingItem false, so a scene that does not exist is skipped
    // without a log line.
    auto* item = qobject_cast<IScene*>(gui->getScene(name, 0));
    if (!item) {
        if (logMissingItem)
            ECS_LOG_ERROR(ERROR) << name << " scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return scene;
}

void MarkersModel::sendMarkersToSdk()
{
    vessel::OwnShip* ship = m_access.ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return;
    }
    // Both layers get the same own-ship position that the distances were just measured from.
    QGeoCoordinate const position = ship->position();
    calculateMarkers(position);
    if (!m_access.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    for (QString const& name : {QStringLiteral("main"), QStringLiteral("overview")}) {
        ISDKScene* scene = sdkScene(name, false);
        if (!scene)
            continue;
        auto* layer = dynamic_cast<IMarkersLayer*>(scene->getLayer(kMarkersLayer));
        if (!layer) {
            ECS_LOG_ERROR(ERROR) << "markers layer is nullptr";
            continue;
        }
        layer->setMarkers(position, m_markers);
    }
}

void MarkersModel::createMarker(QGeoCoordinate coords)
{
    if (m_markers.size() >= kMaxMarkers || !coords.isValid())
        return;
    // Two markers on one spot read as one on the chart, the second hidden under the first: the
    // officer is told where the marker already is instead (a repeated "Set" on an unmoved chart),
    // on the markers widget he acted on.
    for (Marker const& existing : m_markers) {
        // Markers with an invalid position are not compared, so they can never block a new marker.
        if (existing.position.isValid() && existing.position.distanceTo(coords) < kSameSpotMetres) {
            emit showInfo(tr("Marker %1 is already there: move the chart, or click on the chart "
                             "where the new marker belongs")
                              .arg(existing.number));
            return;
        }
    }
    // Lowest free number: with markers 1, 2 and 4, the new marker is 3.
    int number = 1;
    while (find(number) != m_markers.end())
        ++number;
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    Marker const marker{number, coords, 0, 0, 0};
    // The store is written before the list. If it refuses, the table and the chart stay as they
    // were.
    if (!database->addMarker(marker)) {
        ECS_LOG_ERROR(ERROR) << "Inserting marker error";
        return;
    }
    // A reset rather than a row insert, because the sort can move the new marker between existing
    // rows.
    beginResetModel();
    m_markers.push_back(marker);
    // Keeps rows in number order: markers 3 and 1 show as 1 then 3.
    std::sort(m_markers.begin(), m_markers.end(), [](Marker const& a, Marker const& b) { return a.number < b.number; });
    sendMarkersToSdk();
    endResetModel();
}

void MarkersModel::placeMarkerInCenter()
{
    ISDKScene* scene = sdkScene(QStringLiteral("main"), true);
    if (!scene)
        return;
    QGeoCoordinate centre;
    // The new marker goes where the main chart is centred, under the same limit and same-spot
    // refusal as any other.
    if (!scene->getCenter(centre)) {
        ECS_LOG_ERROR(ERROR) << "failed to get coordinates";
        return;
    }
    createMarker(centre);
}

void MarkersModel::updateMarkerPosition(int id, QGeoCoordinate const& position)
{
    auto const found = find(id);
    if (found == m_markers.end() || !position.isValid())
        return;
    // The list takes the new position before the store is asked. If the store write fails, it is
    // logged and the list keeps the moved position.
    found->position = position;
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->updateMarker(*found))
        ECS_LOG_ERROR(ERROR) << "Updating marker error";
    // The dragging state keeps the layers drawn; only the table is measured anew.
    if (vessel::OwnShip* ship = m_access.ownShip())
        calculateMarkers(ship->position());
    else
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
}

void MarkersModel::btnMarkerDeleteClicked(int row)
{
    // Rows come from the view; the row's marker number is what reaches the store.
    if (row < 0 || row >= rowCount()) {
        ECS_LOG_ERROR(ERROR) << "row is larger than markers size";
        return;
    }
    removeMarker(m_markers[static_cast<std::size_t>(row)].number);
}

void MarkersModel::deleteMarker(int id)
{
    // An unknown number changes nothing, since removeMarker erases find()'s result without
    // checking it.
    if (find(id) == m_markers.end())
        return;
    removeMarker(id);
}

void MarkersModel::removeMarker(int number)
{
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    // Nothing leaves the list unless the store deletes it first.
    if (!database->deleteMarker(number)) {
        ECS_LOG_ERROR(ERROR) << "Deleting marker error";
        return;
    }
    beginResetModel();
    m_markers.erase(find(number));
    endResetModel();
    // Redraws after the reset, so both layers stop drawing the removed marker.
    sendMarkersToSdk();
}

void MarkersModel::markerCenterMap(int row)
{
    if (row < 0 || row >= rowCount()) {
        ECS_LOG_ERROR(ERROR) << "row is larger than markers size";
        return;
    }
    ISDKScene* scene = sdkScene(QStringLiteral("main"), true);
    if (!scene)
        return;
    if (!scene->setCenter(m_markers[static_cast<std::size_t>(row)].position))
        ECS_LOG_ERROR(ERROR) << "setGeoCentr error";
}

bool MarkersModel::parseCoordinate(QString text, double limit, QChar negative, double& degrees)
{
    // Expects degrees, the degree sign, minutes, then two trailing characters: the minute mark and
    // the hemisphere letter.
    if (text.size() < 2)
        return false;
    QChar const hemisphere = text.back();
    // "55°30.123'N" becomes "55°30.123", which splits into 55 and 30.123, giving 55.50205 degrees.
    text.chop(2);
    QStringList const parts = text.split(QChar(0x00B0));
    if (parts.size() != 2)
        return false;
    bool degreesOk = false;
    bool minutesOk = false;
    double const whole = parts[0].toDouble(&degreesOk);
    double const minutes = parts[1].toDouble(&minutesOk);
    if (!degreesOk || !minutesOk)
        return false;
    // Clamps from above only: "95°00.000'N" gives 90, while a negative text passes through
    // unclamped.
    degrees = std::min(whole + minutes / 60.0, limit);
    // Any letter other than the negative one counts as positive.
    if (hemisphere == negative)
        degrees = -degrees;
    return true;
}

void MarkersModel::setMarkerLatitude(int row, QString latitude)
{
    // Latitude is limited to 90, and 'S' makes it negative.
    setMarkerCoordinate(row, latitude, true);
}

void MarkersModel::setMarkerLongitude(int row, QString longitude)
{
    // Longitude is limited to 180, and 'W' makes it negative.
    setMarkerCoordinate(row, longitude, false);
}

void MarkersModel::setMarkerCoordinate(int row, QString const& text, bool latitude)
{
    // The editors pass the view's row: one outside the table is ignored.
    if (row < 0 || row >= rowCount()) {
        ECS_LOG_ERROR(ERROR) << "row is larger than markers size";
        return;
    }
    double value = 0;
    if (!parseCoordinate(text, latitude ? 90.0 : 180.0, latitude ? QChar('S') : QChar('W'), value))
        return;
    // Works on a copy so the list changes only after the store accepts the edit.
    Marker edited = m_markers[static_cast<std::size_t>(row)];
    double const current = latitude ? edited.position.latitude() : edited.position.longitude();
    // An edit that leaves the value unchanged touches neither the store nor the chart.
    if (qFuzzyCompare(current, value))
        return;
    if (latitude)
        edited.position.setLatitude(value);
    else
        edited.position.setLongitude(value);
    std::shared_ptr<IMarkersDatabase> const database = store();
    if (!database) {
        ECS_LOG_ERROR(ERROR) << "markersDB is nullptr";
        return;
    }
    if (!database->updateMarker(edited)) {
        ECS_LOG_ERROR(ERROR) << "Updating marker error";
        return;
    }
    m_markers[static_cast<std::size_t>(row)] = edited;
    // The table learns of the new position through the dataChanged that calculateMarkers emits
    // inside sendMarkersToSdk.
    sendMarkersToSdk();
}

} // namespace velmora::ecs::gui
