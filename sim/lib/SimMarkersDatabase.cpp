/*
 * Keeps numbered markers in memory, numbers 1 to kMaxNumber with one marker per number, and
 * mirrors them to a file holding a JSON array. The constructor loads the file once. After that,
 * each add, delete or update changes the list and rewrites the whole file while holding the mutex.
 * An empty path keeps the markers in memory only.
 */
#include "SimMarkersDatabase.h"

#include "SimInstallation.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sim {

namespace {

// Far more than the markers of a run take.
constexpr qint64 kMaxFileBytes = 16 << 20;

// Marker numbers run from 1 to 4; both load and addMarker reject others through validNumber.
constexpr int kMaxNumber = 4;

bool validNumber(int number)
{
    return number >= 1 && number <= kMaxNumber;
}

} // namespace

SimMarkersDatabase::SimMarkersDatabase(QString path) : m_path(std::move(path))
{
    // Loading runs during construction, before another thread can reach the object, so it takes no
    // lock.
    load();
}

void SimMarkersDatabase::load()
{
    if (m_path.isEmpty())
        return;
    if (!QFileInfo::exists(m_path))
        return;
    QJsonParseError error{};
    QJsonDocument const document = QJsonDocument::fromJson(readBridgeFile(m_path, kMaxFileBytes), &error);
    // An absent file leaves the list empty without a log line; content that is not a JSON array
    // logs a warning and also starts empty.
    if (!document.isArray()) {
        qWarning("markers stand-in: %s unreadable, starting without markers", qPrintable(m_path));
        return;
    }
    for (QJsonValue const& value : document.array()) {
        QJsonObject const object = value.toObject();
        Marker marker;
        // A missing number reads as 0, outside 1..4. A missing latitude or longitude reads as NaN,
        // which makes the position invalid, so the entry is skipped. Among entries with the same
        // number the first valid one is kept.
        marker.number = object.value("number").toInt();
        marker.position = QGeoCoordinate(object.value("latitude").toDouble(qQNaN()),
                                         object.value("longitude").toDouble(qQNaN()));
        bool const taken = std::any_of(m_markers.begin(), m_markers.end(),
                                       [&](Marker const& held) { return held.number == marker.number; });
        if (validNumber(marker.number) && marker.position.isValid() && !taken)
            m_markers.push_back(marker);
    }
}

// Takes no lock itself; the mutating methods call it with m_mutex held, so the file is written in
// the order of the changes.
bool SimMarkersDatabase::save() const
{
    if (m_path.isEmpty())
        return true;
    QJsonArray array;
    for (Marker const& marker : m_markers)
        array.append(QJsonObject{{"number", marker.number},
                                 {"latitude", marker.position.latitude()},
                                 {"longitude", marker.position.longitude()}});
    // The markers stay in memory whether or not they were written.
    return saveBridgeFile(m_path, QJsonDocument(array).toJson());
}

bool SimMarkersDatabase::getAllMarkers(std::vector<Marker>& markers)
{
    // Always true; markers() takes the copy under the mutex.
    markers = this->markers();
    return true;
}

bool SimMarkersDatabase::addMarker(Marker const& marker)
{
    {
        std::lock_guard lock(m_mutex);
        bool const taken = std::any_of(m_markers.begin(), m_markers.end(),
                                       [&](Marker const& held) { return held.number == marker.number; });
        if (!validNumber(marker.number) || taken || !marker.position.isValid())
            return false;
        m_markers.push_back(marker);
        // The result of save is ignored: the marker stays added and true is returned even when the
        // file was not written.
        save();
    }
    return true;
}

bool SimMarkersDatabase::deleteMarker(int number)
{
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_markers.begin(), m_markers.end(),
                                        [number](Marker const& held) { return held.number == number; });
        if (found == m_markers.end())
            return false;
        m_markers.erase(found);
        save();
    }
    return true;
}

bool SimMarkersDatabase::updateMarker(Marker const& marker)
{
    {
        std::lock_guard lock(m_mutex);
        auto const found = std::find_if(m_markers.begin(), m_markers.end(),
                                        [&](Marker const& held) { return held.number == marker.number; });
        // The number only selects the marker, and it already matched a held one with a valid
        // number, so only the new position is checked.
        if (found == m_markers.end() || !marker.position.isValid())
            return false;
        *found = marker;
        save();
    }
    return true;
}

std::vector<Marker> SimMarkersDatabase::markers() const
{
    std::lock_guard lock(m_mutex);
    return m_markers;
}

} // namespace sim
