/*
 * Gives the AIS messages view model its constructor, which hands the parent to QObject, and the
 * bodies of its three receiving operations.
 */
#include "AisMessagesModel.h"

namespace velmora::ecs::gui {

AisMessagesModel::AisMessagesModel(QObject* parent) : QObject(parent) {}

void AisMessagesModel::atonsMessageRead(unsigned int)
{
}

void AisMessagesModel::addNewMessage(velmora::sensors::AisTextMessage const&)
{
}

void AisMessagesModel::setMessageReceiveStatus(velmora::sensors::AisTextMessageAck const&)
{
}

} // namespace velmora::ecs::gui
