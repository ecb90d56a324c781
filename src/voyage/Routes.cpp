#include "Routes.h"

namespace velmora::ecs {

Routes::Routes(QObject* parent) : QObject(parent) {}

void Routes::initialize()
{
}

// No route is loaded yet.
void Routes::resetAllRoutesCheckStatus()
{
}

} // namespace velmora::ecs
