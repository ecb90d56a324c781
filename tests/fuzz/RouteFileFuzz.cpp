// Route files from removable media and other stations: RTZ text, and RTZP archives (a leading
// byte 'Z' makes the rest an archive). What is read then passes the import check: a route it takes
// holds only values inside their ranges, valid positions, unique waypoint ids and no check result.

#include "FuzzSupport.h"

#include "RtzFile.h"
#include "voyage/ImportedRoute.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using velmora::ecs::ImportedRoute;

bool within(double value, double high)
{
    return std::isfinite(value) && value >= 0.0 && value <= high;
}

void checkImport(Route route)
{
    ImportedRoute check;
    if (!check.check(route)) {
        if (check.refusal().isEmpty())
            std::abort();
        return;
    }
    std::set<std::int32_t> ids;
    bool sound = route.checkStatus == RouteNotChecked && route.version >= 0 && route.changedTime >= 0 &&
                 route.changedTime <= ImportedRoute::kLatestTime && route.checkSettings.catzoc >= 0 &&
                 within(route.checkSettings.skp, ImportedRoute::kMaxPositioningErrorMetres);
    for (Waypoint const& w : route.waypoints) {
        sound = sound && w.position.isValid() && ids.insert(w.id).second &&
                within(w.turnRadius, ImportedRoute::kMaxTurnRadiusNm) &&
                within(w.plannedSpeed, ImportedRoute::kMaxPlannedSpeedKn) &&
                within(w.xtdPort, ImportedRoute::kMaxCrossTrackNm) &&
                within(w.xtdStarboard, ImportedRoute::kMaxCrossTrackNm) && w.stayTime >= 0;
        for (RouteEventMark const& mark : w.eventMarks)
            sound = sound && mark.position.isValid() && within(mark.warningDistance, ImportedRoute::kMaxWarningDistanceNm);
    }
    if (!sound)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<int>(size));
    Route route;
    QString reason;
    bool read = false;
    if (bytes.startsWith('Z')) {
        QByteArray xml;
        read = sim::rtz::unzip(bytes.mid(1), xml, reason) && sim::rtz::parse(xml, route, reason);
    } else {
        read = sim::rtz::parse(bytes, route, reason);
    }
    if (read && int(route.waypoints.size()) > sim::rtz::kMaxWaypoints)
        std::abort();
    if (!read && reason.isEmpty())
        std::abort(); // a refusal always says why
    if (read)
        checkImport(route);
    return 0;
}
