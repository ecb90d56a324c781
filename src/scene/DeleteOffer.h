#pragma once
// The "Delete" offer of an editing state on one of the window's floating buttons: the text button
// or the round delete button of the route editor. The action is connected only while the offer
// stands: it ends when the button is used, hidden or given to another offer, or when the state
// withdraws it (on leaving), so that a "Delete" offered later by another state never deletes this
// state's element.
//
// Threads: GUI thread only.

#include <QMetaObject>
#include <QPointF>
#include <QString>

#include <functional>

class QObject;

namespace velmora::ecs::gui {

class ChartWindow;

class DeleteOffer {
public:
    DeleteOffer() = default;
    DeleteOffer(DeleteOffer const&) = delete;
    DeleteOffer& operator=(DeleteOffer const&) = delete;
    ~DeleteOffer() { withdraw(); }

    enum class Button { Text, RoundDelete };
    // Shows the button at pos (the text button with the caption); action runs on its click
    // (context: the receiver whose life bounds the connections).
    void offer(ChartWindow* window, QObject* context, QPointF const& pos, QString const& caption,
               std::function<void()> action, Button button = Button::Text);
    // Drops the connections; the button itself is left as it is.
    void withdraw();
    // Drops the connections and, while the offer stands, hides the button: a state that ends
    // leaves no "Delete" of its own on the chart.
    void close(ChartWindow* window);
    bool isOpen() const { return static_cast<bool>(m_click); }

private:
    QMetaObject::Connection m_click;
    QMetaObject::Connection m_hidden;
    QMetaObject::Connection m_replaced;
    QMetaObject::Connection m_replacedByRound;
};

} // namespace velmora::ecs::gui
