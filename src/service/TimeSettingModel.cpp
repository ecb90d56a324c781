#include "TimeSettingModel.h"

namespace velmora::ecs::gui {

TimeSettingModel::TimeSettingModel(QObject* parent) : QObject(parent) {}

void TimeSettingModel::setGnssTime(std::shared_ptr<velmora::sensors::GnssDatetime> time)
{
    m_gnssTime = std::move(time);
}

} // namespace velmora::ecs::gui
