#include "Targets.h"

namespace velmora::ecs::vessel {

Targets::Targets(QObject* parent) : QObject(parent) {}

void Targets::selectTarget(std::shared_ptr<ITarget>)
{
}

void Targets::setTargetActive(int foid, bool active)
{
    if (isTargetActive(foid) == active)
        return;
    if (active)
        m_activeTargets.insert(foid);
    else
        m_activeTargets.remove(foid);
    emit targetActiveChanged(foid, active);
}

} // namespace velmora::ecs::vessel
