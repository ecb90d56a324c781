#pragma once
// The radar module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <utility>

// One radar setting or information value (events 48, 55 and 57).
struct RadarSettingMsg {
    std::int32_t radarId = 0;
    std::int32_t key = 0;
    QVariant value;
};
Q_DECLARE_METATYPE(RadarSettingMsg)

// How a numeric radar parameter is edited: the step, the bounds and the decimals shown
// (key `RadarAdjust_DistancePresentation`, registered as the meta type "NumericParamPresentation").
struct NumericParamPresentation {
    double step = 1.0;
    double from = 0.0;
    double to = 100.0;
    std::uint32_t decimals = 0;
};
Q_DECLARE_METATYPE(NumericParamPresentation)

// One row of a radar diagnostic report: name, value and a number carried along unread.
struct MonitoringRecord {
    QString name;
    QString value;
    std::int64_t number = 0;
};
Q_DECLARE_METATYPE(MonitoringRecord)
// One table of a report (meta type "MonitoringTable"). A report (keys 1046 and 1047) is a
// QVariantMap of tables and nested reports, keyed by section title.
using MonitoringTable = QVector<MonitoringRecord>;
Q_DECLARE_METATYPE(MonitoringTable)

// The settings of all radars, keyed by radar id (events 47 and 56).
using RadarSettingsMap = QMap<int, QMap<QString, QVariant>>;
// One setting of one radar: radar id, then key and value (event 48 of the settings cache).
using RadarSettingPair = std::pair<int, std::pair<int, QVariant>>;

// A chart position clicked for the radar's target tracker; distances in nautical miles, angles
// in degrees.
struct ClickedPosInfo {
    double latitude = 0;
    double longitude = 0;
    double distance = 0;        // from own ship
    double trueBearing = 0;     // from own ship, 0 to 360
    double relativeBearing = 0; // true bearing minus own ship's heading, 0 to 360
    double sceneScale = 0;      // of the main chart scene
    double searchRadius = 0;
};

class IRadarPlugin : public ISharedInterface {
public:
    // Radar index -1 addresses the radar in use.
    virtual bool acquireTrackerTarget(int radarIndex, ClickedPosInfo const& info) = 0;
    virtual bool cancelTrackerTarget(int radarIndex, ClickedPosInfo const& info) = 0;
};
