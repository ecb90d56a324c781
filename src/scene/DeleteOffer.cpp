#include "DeleteOffer.h"

#include "gui/VLMWindow.h"

namespace velmora::ecs::gui {

void DeleteOffer::offer(VLMWindow* window, QObject* context, QPointF const& pos, QString const& caption,
                        std::function<void()> action)
{
    withdraw();
    if (!window)
        return;
    emit window->showCustomButton(pos, caption);
    // Made after the show, so that only a later offer or hide ends this one.
    m_click = QObject::connect(window, &VLMWindow::customButtonClicked, context, [this, action] {
        withdraw();
        action();
    });
    m_hidden = QObject::connect(window, &VLMWindow::hideCustomButton, context, [this] { withdraw(); });
    m_replaced = QObject::connect(window, &VLMWindow::showCustomButton, context, [this] { withdraw(); });
}

void DeleteOffer::withdraw()
{
    QObject::disconnect(m_click);
    QObject::disconnect(m_hidden);
    QObject::disconnect(m_replaced);
    m_click = {};
}

} // namespace velmora::ecs::gui
