#include "OwnShip.h"

namespace velmora::ecs::vessel {

OwnShip::OwnShip(QObject* parent) : QObject(parent) {}

void OwnShip::initialize()
{
}

} // namespace velmora::ecs::vessel
