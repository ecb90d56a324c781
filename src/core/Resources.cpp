#include "Resources.h"

#include <QGeoCoordinate>
#include <QMetaType>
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
    registerQmlValueTypes();
    static std::once_flag once;
    std::call_once(once, registerResourceSets);
}

void registerQmlValueTypes()
{
    static std::once_flag once;
    std::call_once(once, [] { qRegisterMetaType<QGeoCoordinate>(); });
}

} // namespace velmora::ecs
