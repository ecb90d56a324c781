#include "MasterSlaveHandler.h"

namespace velmora::ecs {

MasterSlaveHandler::MasterSlaveHandler(QObject* parent) : QObject(parent) {}

void MasterSlaveHandler::initialize()
{
}

// The workstation nodes and roles this acts on do not exist yet.
void MasterSlaveHandler::handleBridgeEvent(BridgeEvent const&)
{
}

} // namespace velmora::ecs
