/*
 * Keeps one pending "Delete" action bound to a floating button of the chart window: offer shows
 * the button and connects its click, and a hide or any new show of either button withdraws it. One
 * object holds at most one standing offer, since offer and every ending path call withdraw first.
 */
#include "DeleteOffer.h"

#include "core/ChartWindow.h"

namespace velmora::ecs::gui {

void DeleteOffer::offer(ChartWindow* window, QObject* context, QPointF const& pos, QString const& caption,
                        std::function<void()> action, Button button)
{
    withdraw();
    if (!window)
        return;
    if (button == Button::RoundDelete)
        emit window->showDeleteWPButton(pos);
    else
        emit window->showCustomButton(pos, caption);
    // Made after the show, so that only a later offer or hide ends this one.
    m_click = QObject::connect(window, &ChartWindow::customButtonClicked, context, [this, action] {
        // Withdrawn before the action runs, so an action that offers again or hides the button
        // does not reach this offer.
        withdraw();
        action();
    });
    m_hidden = QObject::connect(window, &ChartWindow::hideCustomButton, context, [this] { withdraw(); });
    m_replaced = QObject::connect(window, &ChartWindow::showCustomButton, context, [this] { withdraw(); });
    m_replacedByRound = QObject::connect(window, &ChartWindow::showDeleteWPButton, context, [this] { withdraw(); });
}

void DeleteOffer::withdraw()
{
    QObject::disconnect(m_click);
    QObject::disconnect(m_hidden);
    QObject::disconnect(m_replaced);
    QObject::disconnect(m_replacedByRound);
    // isOpen reads m_click, so that handle is cleared explicitly.
    m_click = {};
}

void DeleteOffer::close(ChartWindow* window)
{
    // Read before withdraw clears it, so the button is hidden only while this offer still stood,
    // leaving another state's button alone.
    bool const open = isOpen();
    withdraw();
    if (open && window)
        emit window->hideCustomButton();
}

} // namespace velmora::ecs::gui
