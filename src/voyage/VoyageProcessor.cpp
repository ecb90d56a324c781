#include "VoyageProcessor.h"

namespace velmora::ecs::voyage {

VoyageProcessor::VoyageProcessor(QObject* parent) : QObject(parent) {}

void VoyageProcessor::initialize()
{
}

} // namespace velmora::ecs::voyage
