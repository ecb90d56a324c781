#pragma once
// What a route read from a file may bring into the store. The file comes from a medium or another
// station and was never checked here: its check status goes back to "not checked", waypoint ids
// are made unique, and every value is held against the range its editor page allows (or what is
// physically possible). A value the file format may leave out is stored as "not set" when it is
// out of range; a waypoint or event mark without a valid position refuses the whole file.
// Plain C++; any thread.

#include <velmora/routes/RouteRecords.h>

#include <QString>
#include <QStringList>

namespace velmora::ecs {

class ImportedRoute {
public:
    // The widest ranges of the editor pages, in the record's units.
    static constexpr double kMaxTurnRadiusNm = 99.9;       // 999 cables
    static constexpr double kMaxCrossTrackNm = 500.0;      // 5000 cables
    static constexpr double kMaxPlannedSpeedKn = 999.0;
    static constexpr std::int32_t kMaxStaySeconds = 99 * 86400 + 23 * 3600 + 59 * 60;
    static constexpr double kMaxWarningDistanceNm = 999.0;
    static constexpr std::int32_t kMaxWarningMinutes = 99999;
    static constexpr std::int32_t kMaxCatzocMetres = 999;
    static constexpr std::int32_t kMaxMinDistanceMetres = 9260;
    static constexpr double kMaxPositioningErrorMetres = 99.9;
    // Times up to the end of the year 9999; 0 is "not set".
    static constexpr std::int64_t kLatestTime = 253402300799;

    // Checks and mends the route in place. False when the file is refused; refusal() then names
    // the field and the waypoint.
    bool check(Route& route);

    QString refusal() const { return m_refusal; }
    // One line per value stored as "not set" or id changed, naming the field and the waypoint.
    QStringList mended() const { return m_mended; }
    // Whether check() changed anything, the check status included.
    bool changed() const { return m_changed; }

private:
    bool checkWaypoint(Waypoint& waypoint, int number);
    void makeIdsUnique(Route& route);
    template <typename T>
    void clearOutside(T& value, T low, T high, QString const& field, int waypointNumber);
    void clearTime(std::int64_t& time, QString const& field);

    QString m_refusal;
    QStringList m_mended;
    bool m_changed = false;
};

} // namespace velmora::ecs
