#pragma once
// A route with every field away from its default, and a field-by-field comparison.

#include <velmora/routes/RouteRecords.h>

#include <gtest/gtest.h>

#include <string>

namespace routefixtures {

// Every field set away from its default, in texts an SQL string built by hand would break on.
inline Route fullRoute(std::wstring const& uid)
{
    Route route;
    route.uid = uid;
    route.name = L"Bergen 'Fedje'; \"north\" – Берген x'); DROP TABLE routes; --";
    route.author = L"Ольга O'Neill";
    route.createdTime = 1700000000;
    route.changedTime = 1700003600;
    route.etd = -1;
    route.version = 12;
    route.checkStatus = 3;
    route.checkSettings.catzoc = 500;
    route.checkSettings.minDistance = 9260;
    route.checkSettings.skp = 12.3;
    route.checkSettings.isNeedBouyCheck = false;
    route.checkSettings.filters[GcRestrictedArea] = false;
    for (int i = 0; i < 3; ++i) {
        Waypoint w;
        w.position = QGeoCoordinate(60.0 + i * 0.01, 4.7 - i * 0.02);
        w.id = i;
        w.name = L"WP " + std::to_wstring(i) + L" ;'";
        w.turnRadius = 0.3 + i;
        w.plannedSpeed = 11.5 + i;
        w.legValue1 = 6.25;
        w.legValue2 = 1.5;
        w.xtdPort = 0.1 * (i + 1);
        w.xtdStarboard = 0.2 * (i + 1);
        w.legValue3 = 0.75;
        w.isStreamUp = i == 1;
        w.legGeometry = i % 2;
        w.stayTime = 600 * i;
        route.waypoints.push_back(w);
    }
    RouteEventMark first(QGeoCoordinate(60.005, 4.69));
    first.description = L"Call VTS; 'Fedje'";
    first.warningDistance = 1.5;
    first.warningTime = 10;
    first.id = 0xFFFFFFFFFFull + 1;
    RouteEventMark second(QGeoCoordinate(60.015, 4.67));
    second.description = L"Лоцман";
    second.warningTime = 5;
    second.id = 2;
    route.waypoints[0].eventMarks = {first};
    route.waypoints[1].eventMarks = {second};
    return route;
}

inline void expectEqual(Route const& a, Route const& b)
{
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.author, b.author);
    EXPECT_EQ(a.createdTime, b.createdTime);
    EXPECT_EQ(a.changedTime, b.changedTime);
    EXPECT_EQ(a.etd, b.etd);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.checkStatus, b.checkStatus);
    EXPECT_EQ(a.checkSettings.catzoc, b.checkSettings.catzoc);
    EXPECT_EQ(a.checkSettings.minDistance, b.checkSettings.minDistance);
    EXPECT_DOUBLE_EQ(a.checkSettings.skp, b.checkSettings.skp);
    EXPECT_EQ(a.checkSettings.isNeedBouyCheck, b.checkSettings.isNeedBouyCheck);
    EXPECT_EQ(a.checkSettings.filters, b.checkSettings.filters);
    ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
    for (std::size_t i = 0; i < a.waypoints.size(); ++i) {
        SCOPED_TRACE("waypoint " + std::to_string(i));
        Waypoint const& x = a.waypoints[i];
        Waypoint const& y = b.waypoints[i];
        EXPECT_EQ(x.position, y.position);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.name, y.name);
        EXPECT_DOUBLE_EQ(x.turnRadius, y.turnRadius);
        EXPECT_DOUBLE_EQ(x.plannedSpeed, y.plannedSpeed);
        EXPECT_DOUBLE_EQ(x.legValue1, y.legValue1);
        EXPECT_DOUBLE_EQ(x.legValue2, y.legValue2);
        EXPECT_DOUBLE_EQ(x.xtdPort, y.xtdPort);
        EXPECT_DOUBLE_EQ(x.xtdStarboard, y.xtdStarboard);
        EXPECT_DOUBLE_EQ(x.legValue3, y.legValue3);
        EXPECT_EQ(x.isStreamUp, y.isStreamUp);
        EXPECT_EQ(x.legGeometry, y.legGeometry);
        EXPECT_EQ(x.stayTime, y.stayTime);
        ASSERT_EQ(x.eventMarks.size(), y.eventMarks.size());
        for (std::size_t m = 0; m < x.eventMarks.size(); ++m) {
            EXPECT_EQ(x.eventMarks[m].position, y.eventMarks[m].position);
            EXPECT_EQ(x.eventMarks[m].description, y.eventMarks[m].description);
            EXPECT_DOUBLE_EQ(x.eventMarks[m].warningDistance, y.eventMarks[m].warningDistance);
            EXPECT_EQ(x.eventMarks[m].warningTime, y.eventMarks[m].warningTime);
            EXPECT_EQ(x.eventMarks[m].id, y.eventMarks[m].id);
        }
    }
}

} // namespace routefixtures
