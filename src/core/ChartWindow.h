#pragma once
// The root window of the main window view as the layers below the GUI shell see it: the signals
// by which the chart states open and close the window's menus and widgets, and the switch of its
// interaction states. The root window (gui/VLMWindow) implements it; GuiShell::getWindow hands
// it out.
//
// Threads: GUI thread only.

#include <QGeoCoordinate>
#include <QPointF>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

namespace velmora::ecs::gui {

class InteractionStates;
class StateMachine;

class ChartWindow : public QQuickWindow {
    Q_OBJECT
public:
    explicit ChartWindow(QWindow* parent = nullptr) : QQuickWindow(parent) {}

    // Interaction states, switched on the window's state machine (started with the scenes).
    virtual void activateState(int state) = 0;
    virtual void deactivateState() = 0;
    // The window's state machine; null until the scenes exist.
    virtual StateMachine* stateMachine() const = 0;
    // The same state machine, as components below the scene layer switch it.
    virtual InteractionStates* interactionStates() const = 0;
    // Announces the cursor's position with its bearing and distance from own ship.
    virtual void setCursorGeoPosition(QGeoCoordinate const& coordinate) = 0;

signals:
    void cursorGeoPositionChanged(QGeoCoordinate coordinate, double bearingFromOwnship,
                                  double distFromOwnship);
    void showObjectSelectionMenu(QPointF pos, QStringList objects);
    void closeObjectSelectionMenu();
    void showEventEditWidget(QPointF pos, int number, QString name, QString text);
    void showPoiEditWidget(QPointF pos, int number);
    void openRadialMenu(QPointF pos);
    void closeRadialMenu();
    void showCustomButton(QPointF pos, QString text);
    // The round delete button of the route editing state at pos; a click on it is a
    // customButtonClicked too, and hideCustomButton hides it as well.
    void showDeleteWPButton(QPointF pos);
    void hideCustomButton();
    void showMFWIndex(uint widgetIndex);
    void increaseSceneScale(QString scene);
    void decreaseSceneScale(QString scene);
    void objectSelectionMenuSelected(uint index);
    void customButtonClicked();
    // A scene-information run finished and its result was taken over (GUI thread).
    void sceneInfoCollected();
};

} // namespace velmora::ecs::gui
