#include "VLMWindow.h"

#include "GuiBase.h"
#include "core/App.h"
#include "core/Log.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <velmora/sdk/ISdk.h>

#include <QOpenGLContext>

using namespace velmora::logger;

namespace velmora::ecs::gui {

VLMWindow::VLMWindow(QWindow* parent) : QQuickWindow(parent)
{
    qRegisterMetaType<QOpenGLContext*>();
    connect(this, &QQuickWindow::openglContextCreated, this, &VLMWindow::onOpenGLContextCreated);
}

void VLMWindow::onOpenGLContextCreated(QOpenGLContext*)
{
    // A second context must not set the scenes up again nor announce them twice.
    if (m_scenesSetUp)
        return;
    GuiBase* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    m_mainScene = dynamic_cast<IScene*>(gui->getScene("main", 0));
    m_overviewScene = dynamic_cast<IScene*>(gui->getScene("overview", 0));
    m_scenesSetUp = true;
    loadScenesParameters();
    emit gui->scenesReady();
}

void VLMWindow::loadScenesParameters()
{
    settings::Settings* setting = App::GetInstance()->GetSettings();
    settings::ChartSettings* chart = setting ? setting->chartSettings() : nullptr;
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chartSettings is nullptr";
        return;
    }
    chart->loadSettings();
}

} // namespace velmora::ecs::gui
