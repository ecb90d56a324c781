#include "Targets.h"

namespace velmora::ecs::vessel {

Targets::Targets(QObject* parent) : QObject(parent) {}

void Targets::selectTarget(std::shared_ptr<ITarget>)
{
}

} // namespace velmora::ecs::vessel
