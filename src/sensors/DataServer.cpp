#include "DataServer.h"

namespace velmora::ecs {

DataServer::DataServer(QObject* parent) : QObject(parent) {}

void DataServer::cleanup()
{
}

} // namespace velmora::ecs
