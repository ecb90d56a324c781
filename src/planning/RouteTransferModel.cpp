#include "RouteTransferModel.h"

namespace velmora::ecs::gui {

RouteTransferModel::RouteTransferModel(QObject* parent) : QObject(parent) {}

void RouteTransferModel::addNewReceivedRoute(velmora::sensors::SensorBinaryDataEvent const&)
{
}

void RouteTransferModel::updateSendRouteStatus(velmora::sensors::SensorWriteStatus const&)
{
}

void RouteTransferModel::readRrtSentention(velmora::sensors::SensorDataEvent const&)
{
}

} // namespace velmora::ecs::gui
