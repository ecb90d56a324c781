#include "MasterSlaveHandler.h"

namespace velmora::ecs {

MasterSlaveHandler::MasterSlaveHandler(QObject* parent) : QObject(parent) {}

void MasterSlaveHandler::initialize()
{
}

} // namespace velmora::ecs
