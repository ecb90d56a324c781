#pragma once
// The chart system's GUI shell: loads the main window.

#include "GuiBase.h"

namespace velmora::ecs::gui {

class Gui : public GuiBase {
    Q_OBJECT
public:
    explicit Gui(QObject* parent);

    // Reports false when the base initialisation or the main window failed, so that start-up
    // stops with its message.
    bool initialize(QQmlApplicationEngine* engine) override;
    void postInitialize() override;
    bool initializeWindow(QQmlApplicationEngine* engine) override;

private:
    bool m_windowLoaded = false;
};

} // namespace velmora::ecs::gui
