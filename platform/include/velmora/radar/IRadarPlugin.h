#pragma once
// The radar module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>

// One radar setting or information value (events 48, 55 and 57).
struct RadarSettingMsg {
    std::int32_t radarId = 0;
    std::int32_t key = 0;
    QVariant value;
};
Q_DECLARE_METATYPE(RadarSettingMsg)

// The settings of all radars, keyed by radar id (events 47 and 56).
using RadarSettingsMap = QMap<int, QMap<QString, QVariant>>;
// One setting of one radar: radar id, then key and value (event 48 of the settings cache).
using RadarSettingPair = std::pair<int, std::pair<int, QVariant>>;

class IRadarPlugin : public ISharedInterface {
};
