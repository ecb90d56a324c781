#include "WaterpostsModel.h"

namespace velmora::ecs::gui {

WaterpostsModel::WaterpostsModel(QObject* parent) : QObject(parent) {}

void WaterpostsModel::setCredentials(Credentials const&)
{
}

void WaterpostsModel::setPosts(std::vector<WaterPost> const&)
{
}

void WaterpostsModel::setWaterMarks(WaterMarkInfo const&)
{
}

void WaterpostsModel::connectionStatusChanged(Status)
{
}

void WaterpostsModel::networkingStatusChanged(bool)
{
}

} // namespace velmora::ecs::gui
