#pragma once
// The chart system's GUI shell: loads the main window.

#include "GuiBase.h"

class QQmlContext;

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
    // The models this shell adds to those of the base, published before the window loads.
    void publishModels(QQmlContext* context);

    bool m_windowLoaded = false;
};

} // namespace velmora::ecs::gui
