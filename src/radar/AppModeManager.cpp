#include "AppModeManager.h"

#include "IAppMode.h"
#include "core/Log.h"
#include "radar/RadarModeManager.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QQmlContext>
#include <QtQml>

#include <new>

using namespace velmora::logger;

namespace velmora::ecs {

AppModeManager::AppModeManager(QObject* parent) : QObject(parent)
{
    qmlRegisterUncreatableType<AppModeManager>("vlm.app", 1, 0, "AppModes", QString());
    // Receivers on other threads and signal spies take the mode by its type name.
    qRegisterMetaType<AppModeEnum>();
}

AppModeManager::~AppModeManager()
{
    // The modes are Qt children of this object; the list only forgets them.
    m_modes.clear();
}

bool AppModeManager::initialize(QQmlContext* context)
{
    if (context)
        context->setContextProperty("AppModeManager", this);
    auto* radar = new (std::nothrow) RadarModeManager(this);
    if (!radar) {
        ECS_LOG_ERROR(ERROR) << "Failed create Radar Mode Manager";
        return true;
    }
    radar->setSettings(m_settings);
    // The officer is never left in radar mode without a radar: its loss ends the mode.
    connect(radar, &RadarModeManager::currentRadarLost, this, [this] {
        if (m_mode == Radar)
            activateMode(ECS);
    });
    registerMode(radar);
    radar->initialize(context);
    return true;
}

void AppModeManager::setSettings(settings::Settings* settings)
{
    m_settings = settings;
    if (auto* radar = radarMode())
        radar->setSettings(settings);
}

RadarModeManager* AppModeManager::radarMode() const
{
    return dynamic_cast<RadarModeManager*>(getManager(Radar));
}

void AppModeManager::registerMode(IAppMode* mode)
{
    if (mode)
        m_modes.push_back(mode);
}

IAppMode* AppModeManager::getManager(AppModeEnum mode) const
{
    for (IAppMode* registered : m_modes) {
        if (registered->type() == mode)
            return registered;
    }
    return nullptr;
}

AppModeManager::AppModeEnum AppModeManager::mode() const
{
    return m_mode;
}

bool AppModeManager::activateMode(AppModeEnum mode)
{
    if (m_mode != ECS && m_mode != mode) {
        // Leave the current special mode first. A special mode activated again is not left.
        if (m_modes.empty() && mode != ECS)
            return false;
        if (IAppMode* current = getManager(m_mode))
            current->deactivate();
    }
    if (mode != ECS && !enterSpecialMode(mode))
        return false;
    ECS_LOG(INFO) << "mode:" << static_cast<int>(mode) << " activated";
    m_mode = mode;
    return storeAndAnnounce(mode);
}

bool AppModeManager::enterSpecialMode(AppModeEnum mode)
{
    for (IAppMode* registered : m_modes) {
        if (registered->type() == mode && registered->activate())
            return true;
    }
    return false;
}

bool AppModeManager::storeAndAnnounce(AppModeEnum mode)
{
    settings::EcsSettings* ecs = m_settings ? m_settings->ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecsSettings is nullptr";
        return false;
    }
    // Every start restores the mode of the last run: the file (written with a disk sync) is
    // only rewritten when the mode differs from the stored one.
    auto const key = settings::EcsSettings::APPLICATION_MODE;
    QVariant const stored = ecs->getSetting(key);
    if (!stored.isValid() || stored.toInt() != static_cast<int>(mode))
        ecs->setSetting(key, static_cast<int>(mode), true);
    emit appModeChanged(mode);
    return true;
}

} // namespace velmora::ecs
