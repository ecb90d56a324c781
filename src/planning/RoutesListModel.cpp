#include "RoutesListModel.h"

#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
bool isPage(int mode)
{
    if (mode >= 0 && mode <= RoutesListModel::kLastPage)
        return true;
    ECS_LOG_ERROR(ERROR) << "no route page " << mode;
    return false;
}
} // namespace

void RoutesListModel::setWidgetMode(int mode)
{
    if (!isPage(mode) || mode == m_widgetMode)
        return;
    m_widgetMode = mode;
    emit widgetModeChanged();
}

void RoutesListModel::setPrevWidgetMode(int mode)
{
    if (!isPage(mode) || mode == m_prevWidgetMode)
        return;
    m_prevWidgetMode = mode;
    emit prevWidgetModeChanged();
}

} // namespace velmora::ecs::gui
