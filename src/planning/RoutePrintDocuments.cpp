/*
 * Turns routes into the HTML of the printed documents. Helpers in the anonymous namespace format
 * single values in the operator's units, waypointCells and routeInfo gather a row's texts, and
 * routeListDocument and routeDocument fill TableData tables and hand them to an HTMLFormatter in
 * order. Unit settings are optional: without them the route summary headers are left out and the
 * cells use the zero defaults of PrintUnits. Leg lengths and bearings come from measureLeg with
 * the given engine, and any leg it cannot measure shows as N/D.
 */
#include "RoutePrintDocuments.h"

#include "HTMLFormatter.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"
#include "voyage/RouteLegs.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace velmora::ecs::gui {

namespace {

// Translations are looked up under the RoutePrintModel context, so these strings share that
// context's entries.
QString tr(char const* text)
{
    return QCoreApplication::translate("velmora::ecs::gui::RoutePrintModel", text);
}

// Shown in place of a date that is not set or not scheduled.
QString const kNoDate = QStringLiteral("--.--.---- --:--");

QString text(std::wstring const& value)
{
    return QString::fromStdWString(value);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString dateText(std::int64_t seconds, PrintUnits const& units)
{
    // Seconds since the epoch, shown in local time with the operator's date pattern followed by
    // hours and minutes.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(settings::EcsSettings::datePattern(units.dateFormat)
                                                           + QStringLiteral(" hh:mm"));
}

bool inKilometres(PrintUnits const& units)
{
    // Any non-zero setting means kilometres.
    return units.distance != 0;
}

QString distanceSuffix(PrintUnits const& units)
{
    return inKilometres(units) ? tr("(km)") : tr("(NM)");
}

QString smallDistanceSuffix(PrintUnits const& units)
{
    return units.smallDistance != 0 ? tr("(m)") : tr("(cbl)");
}

QString speedSuffix(PrintUnits const& units)
{
    // Per PrintUnits, 0 means km/h and any other value means knots.
    return units.vesselSpeed == 0 ? tr("(km/h)") : tr("(kn)");
}

// A distance in nautical miles in the distance unit.
double distanceValue(double nauticalMiles, PrintUnits const& units)
{
    return inKilometres(units) ? ecsUtils::convertNmToKm(nauticalMiles) : nauticalMiles;
}

// A small distance given in nautical miles: metres with 1 decimal or cables with 2.
QString smallDistanceText(double nauticalMiles, PrintUnits const& units)
{
    // Cables are tenths of a nautical mile, so 0.05 NM prints as 0.50.
    return units.smallDistance != 0 ? fixed(ecsUtils::convertNmToM(nauticalMiles), 1) : fixed(nauticalMiles * 10.0, 2);
}

QString speedText(double knots, PrintUnits const& units)
{
    return fixed(units.vesselSpeed == 0 ? ecsUtils::convertKnToKmH(knots) : knots, 2);
}

QString legGeometryText(std::int32_t geometry)
{
    // Values other than 0 and 1 print an empty cell.
    switch (geometry) {
    case 0: return tr("RL");
    case 1: return tr("GC");
    default: return {};
    }
}

// The route's length in nautical miles; nothing when a leg cannot be measured.
std::optional<double> routeLength(Route const& route, ISdkManager const* engine)
{
    double metres = 0.0;
    // The sum is kept in metres and converted once. A route with fewer than two waypoints has
    // length 0.
    for (std::size_t i = 1; i < route.waypoints.size(); ++i) {
        std::optional<LegMeasure> const leg = measureLeg(route.waypoints[i - 1], route.waypoints[i], engine);
        // One leg that cannot be measured makes the whole length unknown, rather than giving a
        // partial sum.
        if (!leg)
            return std::nullopt;
        metres += leg->lengthMetres;
    }
    return ecsUtils::convertMetersToNm(metres);
}

// Every column of waypoint n; leg is the leg to the next waypoint (none for the last, or when it
// cannot be measured).
std::array<QString, kWaypointColumnCount> waypointCells(Route const& route, std::size_t n,
                                                        std::optional<LegMeasure> const& leg,
                                                        std::vector<WaypointSchedule> const& schedule,
                                                        PrintUnits const& units)
{
    Waypoint const& waypoint = route.waypoints[n];
    bool const first = n == 0;
    bool const last = n + 1 == route.waypoints.size();
    std::array<QString, kWaypointColumnCount> cells;
    cells[NameColumn] = waypointName(waypoint, static_cast<int>(n));
    cells[LatitudeColumn] = ecsUtils::latToStr(waypoint.position.latitude());
    cells[LongitudeColumn] = ecsUtils::lonToStr(waypoint.position.longitude());
    cells[TurnRadiusColumn] = smallDistanceText(waypoint.turnRadius, units);
    cells[XtdPortColumn] = smallDistanceText(waypoint.xtdPort, units);
    cells[XtdStarboardColumn] = smallDistanceText(waypoint.xtdStarboard, units);
    cells[SpeedColumn] = speedText(waypoint.plannedSpeed, units);
    cells[LegGeometryColumn] = legGeometryText(waypoint.legGeometry);
    // The last waypoint has no outgoing leg, so it prints zeros rather than N/D.
    if (last) {
        cells[LegDistanceColumn] = fixed(0.0, 2);
        cells[LegDirectionColumn] = fixed(0.0, 1);
    } else if (leg) {
        cells[LegDistanceColumn] = fixed(distanceValue(ecsUtils::convertMetersToNm(leg->lengthMetres), units), 2);
        cells[LegDirectionColumn] = fixed(leg->initialBearing, 1);
    } else {
        cells[LegDistanceColumn] = tr("N/D");
        cells[LegDirectionColumn] = tr("N/D");
    }
    cells[StreamColumn] = waypoint.isStreamUp ? QStringLiteral("↓") : QStringLiteral("↑");
    // The first and last waypoints have no stay, and -1 prints as __d __h __m.
    cells[StayTimeColumn] = secondsToString(first || last ? -1 : waypoint.stayTime);
    // A schedule shorter than the route leaves the remaining times as the no-date text. The first
    // waypoint never has an ETA and the last never has an ETD.
    bool const scheduled = n < schedule.size();
    cells[EtaColumn] = scheduled && !first ? dateText(schedule[n].eta, units) : kNoDate;
    cells[EtdColumn] = scheduled && !last ? dateText(schedule[n].etd, units) : kNoDate;
    return cells;
}

QStringList eventMarkCells(RouteEventMark const& mark, PrintUnits const& units)
{
    // The order matches the five Events headers in routeDocument. The warning distance is taken as
    // nautical miles.
    return {ecsUtils::latToStr(mark.position.latitude()), ecsUtils::lonToStr(mark.position.longitude()),
            text(mark.description), fixed(distanceValue(mark.warningDistance, units), 2),
            QString::number(mark.warningTime)};
}

} // namespace

QString secondsToString(int seconds)
{
    // Each number part turns into __ for a negative input, so the unit letters stay in place.
    auto number = [seconds](int value) { return seconds < 0 ? QStringLiteral("__") : QString::number(value); };
    // For 90061 seconds: 90061 / 86400 = 1 day, 90061 % 86400 / 3600 = 1 hour and 90061 % 3600 /
    // 60 = 1 minute, giving 1d 1h 1m.
    return number(seconds / 86400) + tr("d") + QLatin1Char(' ') + number(seconds % 86400 / 3600) + tr("h")
        + QLatin1Char(' ') + number(seconds % 3600 / 60) + tr("m");
}

QString waypointName(Waypoint const& waypoint, int index)
{
    // Index 0 gives WP 1.
    return waypoint.name.empty() ? QStringLiteral("WP ") + QString::number(index + 1) : text(waypoint.name);
}

QStringList routeColumns(std::optional<PrintUnits> const& units)
{
    if (!units)
        return {};
    // Six titles, matching the six values of routeInfo.
    return {tr("Name"), tr("Author"), tr("Modified"), tr("Version"), tr("ETD"),
            tr("Length") + QLatin1Char('(') + (inKilometres(*units) ? tr("km") : tr("NM")) + QLatin1Char(')')};
}

QStringList routeInfo(Route const& route, PrintUnits const& units, ISdkManager const* engine)
{
    std::optional<double> const length = routeLength(route, engine);
    // A modification time or ETD of zero is taken as not set.
    return {text(route.name),
            text(route.author),
            route.changedTime == 0 ? tr("N/D") : dateText(route.changedTime, units),
            QString::number(route.version),
            route.etd == 0 ? kNoDate : dateText(route.etd, units),
            length ? fixed(distanceValue(*length, units), 3) : tr("N/D")};
}

QStringList waypointColumnTitles(PrintUnits const& units)
{
    // The order must follow WaypointColumn, because routeDocument picks titles by column index.
    return {tr("Name"),
            tr("Latitude"),
            tr("Longitude"),
            tr("Turn radius") + smallDistanceSuffix(units),
            tr("XTD PORT") + smallDistanceSuffix(units),
            tr("XTD STB") + smallDistanceSuffix(units),
            tr("Speed") + speedSuffix(units),
            tr("Leg geometry"),
            tr("Leg distance") + distanceSuffix(units),
            tr("Leg direction (°)"),
            tr("Stream"),
            tr("Stay time"),
            tr("ETA"),
            tr("ETD")};
}

QString routeListDocument(std::vector<Route> const& routes, std::optional<PrintUnits> const& units,
                          ISdkManager const* engine)
{
    TableData table;
    // Six columns even when the headers are empty, so the rows still print without a header row.
    table.columnCount = 6;
    table.rowCount = routes.size();
    table.headers = routeColumns(units);
    for (std::size_t i = 0; i < routes.size(); ++i)
        table.rows.insert(i, routeInfo(routes[i], units.value_or(PrintUnits{}), engine));
    HTMLFormatter builder(HTMLFormatter::Courier12);
    builder.addHeader(tr("ROUTE LIST"));
    builder.addLineBreak();
    builder.addTable(table);
    return builder.document();
}

QString routeDocument(Route const& route, std::vector<WaypointSchedule> const& schedule,
                      RouteDocumentOptions const& options, std::optional<PrintUnits> const& units,
                      ISdkManager const* engine)
{
    // The zero defaults mean nautical miles, cables, km/h and date pattern 0.
    PrintUnits const cellUnits = units.value_or(PrintUnits{});

    TableData summary;
    summary.title = tr("Description");
    summary.columnCount = 6;
    summary.rowCount = 1;
    summary.headers = routeColumns(units);
    summary.rows.insert(0, routeInfo(route, cellUnits, engine));

    TableData waypoints;
    waypoints.title = tr("Route waypoints");
    QStringList const titles = waypointColumnTitles(cellUnits);
    // Only chosen columns get a header, and columnCount follows the number of chosen columns.
    for (int column = 0; column < kWaypointColumnCount; ++column) {
        if (options.columnInclude[static_cast<std::size_t>(column)])
            waypoints.headers << titles[column];
    }
    waypoints.columnCount = static_cast<quint64>(waypoints.headers.size());

    TableData events;
    events.title = tr("Events");
    events.columnCount = 5;
    events.headers = QStringList{tr("Latitude"), tr("Longitude"), tr("Description"),
                                 tr("Warning distance") + distanceSuffix(cellUnits), tr("Warning time")};

    quint64 eventNumber = 0;
    for (std::size_t n = 0; n < route.waypoints.size(); ++n) {
        Waypoint const& waypoint = route.waypoints[n];
        // A skipped waypoint also drops its event marks. Kept waypoints keep their index n for the
        // WP number, and the leg to the next waypoint is measured even when that next waypoint is
        // skipped.
        if (options.isOnlyNamed && waypoint.name.empty())
            continue;
        // Only a following waypoint gives a leg. The last waypoint gets none, and waypointCells
        // prints zeros for it.
        std::optional<LegMeasure> const leg = n + 1 < route.waypoints.size()
            ? measureLeg(waypoint, route.waypoints[n + 1], engine)
            : std::nullopt;
        std::array<QString, kWaypointColumnCount> const cells = waypointCells(route, n, leg, schedule, cellUnits);
        QStringList row;
        for (int column = 0; column < kWaypointColumnCount; ++column) {
            if (options.columnInclude[static_cast<std::size_t>(column)])
                row << cells[static_cast<std::size_t>(column)];
        }
        // With every column left out the row has no first cell: the marks keep the waypoint's name.
        QString const label = row.isEmpty() ? cells[NameColumn] : row.first();
        // Rows are keyed by waypoint index, so skipped waypoints leave gaps but the rows still
        // print in route order.
        waypoints.rows.insert(n, row);
        for (RouteEventMark const& mark : waypoint.eventMarks) {
            // One label is appended per mark, in the same order as the event keys, so dataRows
            // pairs each label with its mark by print position.
            events.rowHeaders << label;
            events.rows.insert(eventNumber++, eventMarkCells(mark, cellUnits));
        }
    }
    // Counts the rows actually kept, so every kept waypoint prints.
    waypoints.rowCount = static_cast<quint64>(waypoints.rows.size());
    events.rowCount = eventNumber;

    HTMLFormatter builder(HTMLFormatter::Courier12);
    builder.addHeader(tr("ROUTE INFORMATION"));
    builder.addLineBreak();
    // Each table is followed by a line break, the last one included.
    for (TableData const* table : {&summary, &waypoints, &events}) {
        builder.addTable(*table);
        builder.addLineBreak();
    }
    return builder.document();
}

QString routeFileNamePrefix(Route const& route)
{
    QString name = text(route.name);
    for (QChar& c : name) {
        // isLetterOrNumber is Unicode-aware, so letters and digits of any script are kept. For the
        // name North Sea/2 and version 3, the prefix is North_Sea_2_3_.
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return name + QLatin1Char('_') + QString::number(route.version) + QLatin1Char('_');
}

} // namespace velmora::ecs::gui
