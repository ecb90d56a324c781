#pragma once
// A GUI shell that only has to exist and a scene item over a scene of the stand-in chart engine,
// for the tests that hand components a scene access without the main window.

#include "SimChartEngine.h"
#include "gui/GuiBase.h"

#include <velmora/sdk/ISdk.h>

#include <vector>

namespace testsupport {

// The GUI shell without a window.
class StandInGui : public velmora::ecs::gui::GuiBase {
public:
    StandInGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

// A scene item holding an engine scene of the stand-in engine (or of a class derived from it)
// with the custom layers given.
template <typename Scene = sim::SimSdkScene>
class StandInScene : public IScene {
public:
    explicit StandInScene(std::vector<unsigned> const& customLayers = {})
    {
        for (unsigned const id : customLayers)
            m_scene.createCustomLayer(id);
    }
    void setGLContext(QOpenGLContext*) override {}
    ISDKScene* sdkScene() override { return &m_scene; }
    void onBeforeRendering() override {}
    void onAfterRendering() override {}
    void setMouseEventHandler(MouseHandler) override {}
    void setWheelEventHandler(WheelHandler) override {}
    void setTouchEventHandler(TouchHandler) override {}
    void setHoverEventHandler(HoverHandler) override {}
    Scene& sim() { return m_scene; }
    Scene const& sim() const { return m_scene; }

private:
    Scene m_scene;
};

} // namespace testsupport
