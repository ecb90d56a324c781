#include "RadarModeManager.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <QQmlContext>

#include <algorithm>
#include <array>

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
    gui::GuiShell* gui = App::GetInstance()->GetGui();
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

void RadarModeManager::setRangeStep(bool shorter)
{
    static constexpr std::array<double, 8> kRanges{0.25, 0.5, 0.75, 1.5, 3.0, 6.0, 12.0, 24.0};
    double next = m_range;
    if (shorter) {
        auto const below = std::find_if(kRanges.rbegin(), kRanges.rend(), [this](double r) { return r < m_range; });
        if (below != kRanges.rend())
            next = *below;
    } else {
        auto const above = std::find_if(kRanges.begin(), kRanges.end(), [this](double r) { return r > m_range; });
        if (above != kRanges.end())
            next = *above;
    }
    if (next == m_range)
        return;
    m_range = next;
    emit rangeChanged(m_range);
}

void RadarModeManager::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

} // namespace velmora::ecs
