#include "RadarModeManager.h"

#include "core/App.h"
#include "core/Log.h"
#include "gui/GuiBase.h"

#include <QQmlContext>

using namespace velmora::logger;

namespace velmora::ecs {

RadarModeManager::RadarModeManager(QObject* parent) : QObject(parent) {}

bool RadarModeManager::initialize(QQmlContext* context)
{
    if (!context)
        return false;
    context->setContextProperty("RadarModeMng", this);
    return true;
}

AppModeManager::AppModeEnum RadarModeManager::type() const
{
    return AppModeManager::Radar;
}

bool RadarModeManager::activate()
{
    gui::GuiBase* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return false;
    }
    if (!gui->getScene("main")) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return false;
    }
    setActive(true);
    return true;
}

void RadarModeManager::deactivate()
{
    setActive(false);
}

void RadarModeManager::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace velmora::ecs
