#include "VoyageProcessor.h"

namespace velmora::ecs::voyage {

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent) {}

void VoyageProcessor::initialize()
{
}

void VoyageProcessor::setVoyageActivated(bool activated)
{
    if (activated == m_voyageActivated)
        return;
    m_voyageActivated = activated;
    emit isVoyageActivatedChanged(activated);
}

} // namespace velmora::ecs::voyage
