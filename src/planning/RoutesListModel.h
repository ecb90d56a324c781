#pragma once
// The routes list: for now only which route page the route widget shows (0 the route list to 11
// the schedule; 1 route planning, 5 the route's check settings, 6 its hazards) and the page to go
// back to.
//
// Threads: GUI thread only.

#include <QObject>

namespace velmora::ecs::gui {

class RoutesListModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int widgetMode READ widgetMode WRITE setWidgetMode NOTIFY widgetModeChanged)
    Q_PROPERTY(int prevWidgetMode READ prevWidgetMode WRITE setPrevWidgetMode NOTIFY prevWidgetModeChanged)
public:
    static constexpr int kLastPage = 11;

    using QObject::QObject;

    int widgetMode() const { return m_widgetMode; }
    int prevWidgetMode() const { return m_prevWidgetMode; }
    // A page number outside 0 to 11 is logged and ignored.
    Q_INVOKABLE void setWidgetMode(int mode);
    Q_INVOKABLE void setPrevWidgetMode(int mode);

signals:
    void widgetModeChanged();
    void prevWidgetModeChanged();

private:
    int m_widgetMode = 0;
    int m_prevWidgetMode = 0;
};

} // namespace velmora::ecs::gui
