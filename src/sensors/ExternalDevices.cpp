#include "ExternalDevices.h"

namespace velmora::ecs::devices {

ExternalDevices::ExternalDevices(QObject* parent) : QObject(parent) {}

void ExternalDevices::initialize()
{
}

// The buttons act on widgets and brightness that do not exist yet.
void ExternalDevices::onReceivedSignalFromExternalButton(QString const&)
{
}

} // namespace velmora::ecs::devices
