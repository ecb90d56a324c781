#include "RadarSensorSettingsModel.h"

namespace velmora::ecs::gui {

RadarSensorSettingsModel::RadarSensorSettingsModel(QObject* parent) : QObject(parent) {}

void RadarSensorSettingsModel::setSettingsMap(RadarSettingsMap const&)
{
}

void RadarSensorSettingsModel::setInfo(RadarSettingMsg const&)
{
}

void RadarSensorSettingsModel::setRadarSetting(RadarSettingMsg const&)
{
}

} // namespace velmora::ecs::gui
