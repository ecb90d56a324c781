#pragma once
// Root window of the main window view. Once the window has its OpenGL context and both chart
// scenes exist, it has the GUI shell announce scenesReady, once.

#include <QQuickWindow>

class IScene;

namespace velmora::ecs::gui {

class VLMWindow : public QQuickWindow {
    Q_OBJECT
public:
    explicit VLMWindow(QWindow* parent = nullptr);

protected slots:
    void onOpenGLContextCreated(QOpenGLContext* context);

private:
    // Loads the chart settings, which apply themselves to both scenes.
    void loadScenesParameters();

    IScene* m_mainScene = nullptr;
    IScene* m_overviewScene = nullptr;
    bool m_scenesSetUp = false;
};

} // namespace velmora::ecs::gui
