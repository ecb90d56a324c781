#pragma once
// The radar settings and diagnostics. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/radar/IRadarPlugin.h>

#include <QObject>

namespace velmora::ecs::gui {

class RadarSensorSettingsModel : public QObject {
    Q_OBJECT
public:
    explicit RadarSensorSettingsModel(QObject* parent = nullptr);

    // The settings of all radars, keyed by radar id (events 47 and 56).
    virtual void setSettingsMap(RadarSettingsMap const& map);
    // One radar information value (event 55).
    virtual void setInfo(RadarSettingMsg const& message);
    // One radar setting value (event 57).
    virtual void setRadarSetting(RadarSettingMsg const& message);
};

} // namespace velmora::ecs::gui
