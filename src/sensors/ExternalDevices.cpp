#include "ExternalDevices.h"

namespace velmora::ecs::devices {

ExternalDevices::ExternalDevices(QObject* parent) : QObject(parent) {}

void ExternalDevices::initialize()
{
}

} // namespace velmora::ecs::devices
