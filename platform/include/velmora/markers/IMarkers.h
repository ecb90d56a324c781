#pragma once
// The user markers module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QGeoCoordinate>

#include <memory>
#include <vector>

// One user marker as the markers module stores it.
struct Marker {
    int number = 0;              // 1 to 4
    QGeoCoordinate position;
    double distance = 0.0;       // from own ship, nautical miles
    double bearing = 0.0;        // degrees
    double reverseBearing = 0.0; // degrees
};

// Each operation answers true on success.
class IMarkersDatabase {
public:
    virtual ~IMarkersDatabase() = default;
    virtual bool getAllMarkers(std::vector<Marker>& markers) = 0;
    virtual bool addMarker(Marker const& marker) = 0;
    virtual bool deleteMarker(int number) = 0;
    virtual bool updateMarker(Marker const& marker) = 0;
};

class IMarkers : public ISharedInterface {
public:
    virtual std::weak_ptr<IMarkersDatabase> getMarkersDatabase() = 0;
};
