#include "Resources.h"

#include <QtGlobal>

#include <mutex>

static void registerResourceSets()
{
    Q_INIT_RESOURCE(common);
    Q_INIT_RESOURCE(Selka);
    Q_INIT_RESOURCE(ts);
}

namespace velmora::ecs {

void registerResources()
{
    static std::once_flag once;
    std::call_once(once, registerResourceSets);
}

} // namespace velmora::ecs
