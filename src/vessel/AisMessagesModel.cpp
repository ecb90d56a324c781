#include "AisMessagesModel.h"

namespace velmora::ecs::gui {

AisMessagesModel::AisMessagesModel(QObject* parent) : QObject(parent) {}

void AisMessagesModel::atonsMessageRead(unsigned int)
{
}

} // namespace velmora::ecs::gui
