#pragma once
// The markers module's store: the user markers by number, kept in a JSON file when given one
// (written atomically at every change, never through a link; an unreadable file starts empty with
// a warning in the bridge's log).
//
// Threads: any; guarded by its mutex.

#include <velmora/markers/IMarkers.h>

#include <QString>

#include <mutex>
#include <vector>

namespace sim {

class SimMarkersDatabase : public IMarkersDatabase {
public:
    // An empty path keeps the markers in memory.
    explicit SimMarkersDatabase(QString path = {});
    bool getAllMarkers(std::vector<Marker>& markers) override;
    // Refused: a number outside 1 to 4 or already stored, or an invalid position.
    bool addMarker(Marker const& marker) override;
    bool deleteMarker(int number) override;
    // Refused: an unknown number or an invalid position.
    bool updateMarker(Marker const& marker) override;

    std::vector<Marker> markers() const;

private:
    void load();
    bool save() const;

    QString const m_path;
    mutable std::mutex m_mutex;
    std::vector<Marker> m_markers;
};

} // namespace sim
