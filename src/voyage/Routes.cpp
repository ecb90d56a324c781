#include "Routes.h"

namespace velmora::ecs {

Routes::Routes(QObject* parent) : QObject(parent) {}

void Routes::initialize()
{
}

} // namespace velmora::ecs
