#include "MasterSlaveHandler.h"

namespace velmora::ecs {

MasterSlaveHandler::MasterSlaveHandler(QObject* parent) : QObject(parent) {}

void MasterSlaveHandler::initialize()
{
    emit isMasterChanged(m_isMaster);
}

void MasterSlaveHandler::setIsMaster(bool isMaster)
{
    if (m_isMaster == isMaster)
        return;
    m_isMaster = isMaster;
    emit isMasterChanged(isMaster);
}

// The workstation nodes and roles this acts on do not exist yet.
void MasterSlaveHandler::handleBridgeEvent(BridgeEvent const&)
{
}

} // namespace velmora::ecs
