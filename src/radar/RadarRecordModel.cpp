#include "RadarRecordModel.h"

namespace velmora::ecs::gui {

RadarRecordModel::RadarRecordModel(QObject* parent) : QObject(parent) {}

void RadarRecordModel::recordingStarted(std::string const&)
{
}

void RadarRecordModel::recordingStopped()
{
}

} // namespace velmora::ecs::gui
