/*
 * Exposes the mode enum to QML as the uncreatable type AppModes in "vlm.app" 1.0 and publishes the
 * object into a given context.
 */
#include "AppModeManager.h"

#include <QQmlContext>
#include <QtQml>

namespace velmora::ecs {

AppModeManager::AppModeManager(QObject* parent) : QObject(parent)
{
    qmlRegisterUncreatableType<AppModeManager>("vlm.app", 1, 0, "AppModes", QString());
}

bool AppModeManager::initialize(QQmlContext* context)
{
    context->setContextProperty("AppModeManager", this);
    return true;
}

} // namespace velmora::ecs
