#include "DataServer.h"

namespace velmora::ecs {

DataServer::DataServer(QObject* parent) : QObject(parent) {}

void DataServer::cleanup()
{
}

// Writing needs the sensor manager's sentence output, which the module does not reach yet.
void DataServer::sendDataToBam(std::string const&) const
{
}

// No file waits for a write status yet.
void DataServer::setSensorsWriteStatus(velmora::sensors::SensorWriteStatus const&)
{
}

} // namespace velmora::ecs
