#include "AisModel.h"

namespace velmora::ecs::gui {

AisModel::AisModel(QObject* parent) : QObject(parent) {}

void AisModel::setRendezvousInfo(RendezvousInfo const&)
{
}

} // namespace velmora::ecs::gui
