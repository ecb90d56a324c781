#include "GroundingCheck.h"

namespace velmora::ecs {

GroundingCheck::GroundingCheck(QObject* parent) : QObject(parent) {}

void GroundingCheck::initialize()
{
}

void GroundingCheck::shutdown()
{
}

} // namespace velmora::ecs
