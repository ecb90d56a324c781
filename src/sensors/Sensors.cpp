#include "Sensors.h"

namespace velmora::ecs::sensorsProc {

Sensors::Sensors(QObject* parent) : QObject(parent) {}

void Sensors::initialize()
{
}

} // namespace velmora::ecs::sensorsProc
