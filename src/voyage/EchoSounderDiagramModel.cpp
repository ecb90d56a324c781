#include "EchoSounderDiagramModel.h"

namespace velmora::ecs::gui {

EchoSounderDiagramModel::EchoSounderDiagramModel(QObject* parent) : QObject(parent) {}

void EchoSounderDiagramModel::onSensorDeleted(velmora::sensors::SensorType)
{
}

} // namespace velmora::ecs::gui
