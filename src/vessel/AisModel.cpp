#include "AisModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "sensors/DataServer.h"

namespace velmora::ecs::gui {

AisModel::AisModel(QObject* parent) : QObject(parent) {}

void AisModel::setRendezvousInfo(RendezvousInfo const&)
{
}

void AisModel::sendDataToAisDevices()
{
    DataServer* server = App::GetInstance()->GetDataServer();
    if (!server) {
        ECS_LOG_ERROR(velmora::logger::ERROR) << "data server is nullptr";
        return;
    }
    if (!server->sendDataToAis())
        ECS_LOG_ERROR(velmora::logger::ERROR) << "failed to send data to AIS";
}

} // namespace velmora::ecs::gui
