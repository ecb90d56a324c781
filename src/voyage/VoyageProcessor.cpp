#include "VoyageProcessor.h"

namespace velmora::ecs::voyage {

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent) {}

void VoyageProcessor::initialize()
{
}

// No activation is requested yet, so there is no route to record.
void VoyageProcessor::onVoyageActivated(StartVoyageResult)
{
}

void VoyageProcessor::onVoyageDeactivated()
{
}

} // namespace velmora::ecs::voyage
