#pragma once
// The route records shared with the routes database and the chart engine's route manager, as far
// as this module reads them so far.

#include <QGeoCoordinate>

#include <cstdint>
#include <string>
#include <vector>

// The settings of the route check against the chart.
struct RouteCheckSettingsParams {
    std::int32_t catzoc = 0;      // metres
    std::int32_t minDistance = 0; // minimum distance to hazards, metres
    double skp = 0.0;             // expected positioning error (RMS), metres
    bool isNeedBouyCheck = true;
};

// One waypoint of a route.
struct Waypoint {
    QGeoCoordinate position; // invalid until set
    std::wstring name;
};

// One route.
struct Route {
    std::wstring uid;
    std::wstring name;
    std::vector<Waypoint> waypoints; // in route order
    RouteCheckSettingsParams checkSettings;
};
