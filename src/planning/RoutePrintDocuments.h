#pragma once
// The printed route documents: the route list ("ROUTE LIST", one summary row per route) and the
// document of one route ("ROUTE INFORMATION": summary, waypoints with a choice of columns, event
// marks), as HTML texts. Plain functions of copies taken on the GUI thread; any thread. Legs are
// measured along their own geometry (a rhumb line through the chart engine).

#include <velmora/routes/RouteRecords.h>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ISdkManager;

namespace velmora::ecs::gui {

// The unit settings the documents follow, as the settings store keeps them.
struct PrintUnits {
    int distance = 0;      // UNITS_DISTANCE: 0 nautical miles, else kilometres
    int smallDistance = 0; // UNITS_SMALL_DISTANCE: 0 cables, else metres
    int vesselSpeed = 0;   // UNITS_VESSEL_SPEED: 0 km/h, else knots
    int dateFormat = 0;    // UNITS_DATE_FORMAT: the operator's date pattern (EcsSettings::datePattern)
};

// The waypoint columns of the route document, by index.
enum WaypointColumn {
    NameColumn,
    LatitudeColumn,
    LongitudeColumn,
    TurnRadiusColumn,
    XtdPortColumn,
    XtdStarboardColumn,
    SpeedColumn,
    LegGeometryColumn,
    LegDistanceColumn,
    LegDirectionColumn,
    StreamColumn,
    StayTimeColumn,
    EtaColumn,
    EtdColumn,
    kWaypointColumnCount
};

// What the operator chose for the route document.
struct RouteDocumentOptions {
    std::array<bool, kWaypointColumnCount> columnInclude = allColumns();
    bool isOnlyNamed = false;

    static std::array<bool, kWaypointColumnCount> allColumns()
    {
        std::array<bool, kWaypointColumnCount> all{};
        all.fill(true);
        return all;
    }
};

// "1d 1h 1m"; "__d __h __m" for a negative value.
QString secondsToString(int seconds);
// The waypoint's name; "WP " and the 1-based position for an unnamed one.
QString waypointName(Waypoint const& waypoint, int index);
// The route summary's titles, the length with its unit; empty without unit settings.
QStringList routeColumns(std::optional<PrintUnits> const& units);
// The route summary's values in the order of routeColumns. The length has 3 decimals; "N/D" when
// a leg cannot be measured.
QStringList routeInfo(Route const& route, PrintUnits const& units, ISdkManager const* engine);
// The 14 waypoint column titles with their unit suffixes, in index order.
QStringList waypointColumnTitles(PrintUnits const& units);

QString routeListDocument(std::vector<Route> const& routes, std::optional<PrintUnits> const& units,
                          ISdkManager const* engine);
QString routeDocument(Route const& route, std::vector<WaypointSchedule> const& schedule,
                      RouteDocumentOptions const& options, std::optional<PrintUnits> const& units,
                      ISdkManager const* engine);

// The first part of a route's PDF file name: its name with every character other than a letter,
// a digit, "_" or "-" as "_", then "_", the version and "_".
QString routeFileNamePrefix(Route const& route);

} // namespace velmora::ecs::gui
