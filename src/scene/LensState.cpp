/*
 * Wraps ViewingState's activation with a read of the overview scene's scale, and its deactivation
 * with a write of that scale back.
 */
#include "LensState.h"

#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

LensState::LensState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Lens;
    m_cursorFileName = QStringLiteral("cursor_zoom.png");
}

bool LensState::activate()
{
    // The base activation's result is not checked; only the overview scene decides the return
    // value.
    ViewingState::activate();
    ISDKScene* overview = overviewSdkScene("ov scene nullptr", "sdkScene nullptr");
    if (!overview)
        return false;
    double scale = 0;
    m_scaleSaved = overview->scale(scale);
    if (!m_scaleSaved) {
        ECS_LOG_ERROR(ERROR) << "failed to get ov scene scale";
        return false;
    }
    m_savedOverviewScale = scale;
    return true;
}

void LensState::deactivate()
{
    ViewingState::deactivate();
    ISDKScene* overview = overviewSdkScene("ov scene nullptr", "sdkScene nullptr");
    // A failed write is only logged.
    if (overview && m_scaleSaved && !overview->setScale(m_savedOverviewScale))
        ECS_LOG_ERROR(ERROR) << "failed to set ov scene scale";
}

} // namespace velmora::ecs::gui
