#pragma once
// The default interaction state and the base of the other thirteen: turns the raw events of the
// two chart scenes into clicks and drag steps, pans and zooms the chart with mouse, wheel and
// fingers, shows the position under the pointer, gives each state its cursor, turns a long touch
// into a right click, opens the radial menu on a right click and picks objects on a left click.
//
// Threads: GUI thread only (scene event delivery, the long-press timer, the settings signal).

#include "IState.h"

#include <QGeoCoordinate>
#include <QMetaObject>
#include <QPointF>

#include <list>
#include <memory>

class IChartObject;
class ILayer;
class ISDKScene;
class QTimer;

namespace velmora::ecs::gui {

class GuiShell;
class StateMachine;
class ChartWindow;

class ViewingState : public IState {
    Q_OBJECT
public:
    explicit ViewingState(QObject* parent);

    bool initialize() override;
    bool activate() override;
    void deactivate() override;
    StateType getStateType() const override { return m_type; }
    QString getCursorFileName() const override { return m_cursorFileName; }
    void onWheelEvent(IScene* scene, QWheelEvent* event) override;
    void onMouseEvent(IScene* scene, QMouseEvent* event) override;
    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void onTouchEvent(IScene* scene, QTouchEvent* event) override;

    virtual void onMousePress(IScene* scene, QMouseEvent* event);
    virtual void onMouseRelease(IScene* scene, QMouseEvent* event);
    virtual void onMouseMove(IScene* scene, QMouseEvent* event);
    // One drag step at an item position.
    virtual void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos);
    // A click, tap or long press at an item position.
    virtual void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos);
    // A two-finger gesture.
    virtual void processTouchZoom(IScene* scene, QTouchEvent* event);

    bool scenePosToGeoCoordinate(IScene* scene, QPointF const& pos, QGeoCoordinate& coordinate) const;
    void moveScene(ISDKScene* sdkScene, double dx, double dy);
    void setCursor(IScene* scene);

    // Picking: the pick square about pos as two geographic corners, and the objects inside it.
    bool createRectangleGeometry(IScene* scene, QPointF const& pos, QGeoCoordinate& cornerA,
                                 QGeoCoordinate& cornerB);
    bool getObjectsFromScene(IScene* scene, QPointF const& pos, std::list<std::shared_ptr<IChartObject>>& out);
    void onObjectsClicked(IScene* scene, std::list<std::shared_ptr<IChartObject>> objects, QPointF const& pos);
    void showObjectSelectMenu(IScene* scene, std::list<std::shared_ptr<IChartObject>>& objects);
    void onEventClicked(IScene* scene, std::shared_ptr<IChartObject> object, QPointF const& pos);

    unsigned pickHalfSize() const { return m_pickHalfSize; }

public slots:
    void onObjectSelected(unsigned int index);
    void touchLongClick();

protected:
    // Whether the scene is the main window's chart scene ("main"), not the overview.
    static bool isMain(IScene* scene);
    StateMachine* machine() const;
    GuiShell* gui() const;
    // The chart scene item of this state's window by name ("main", "overview"); null when missing.
    IScene* windowScene(char const* name) const;
    // A custom layer of the main scene by id, each missing link logged ("gui nullptr", "main scene
    // nullptr", "sdkScene nullptr", "layer nullptr"); the states look their layers up once.
    ILayer* mainSceneLayer(int id) const;
    // The overview's chart-engine scene. Each missing link is logged ("gui nullptr", then the
    // texts given for the scene item and its engine scene) unless the texts are null.
    ISDKScene* overviewSdkScene(char const* noScene, char const* noSdkScene) const;
    bool isRadarMode() const;
    // Closes the object menu and the radial menu and hides the custom button.
    void closeOverlays();
    void closeObjectMenu();
    void forgetChoice();
    void highlightInLogbook(std::shared_ptr<IChartObject> const& object, bool alert);

    StateType m_type = StateTypes::Viewing;
    ChartWindow* m_window = nullptr;
    QPointF m_menuPos;
    std::list<std::shared_ptr<IChartObject>> m_objects;
    IScene* m_menuScene = nullptr;
    QMetaObject::Connection m_menuConnection;
    QPointF m_pressPos;
    int m_pressedButton = 0;
    IScene* m_longPressScene = nullptr;
    QTimer* m_longPressTimer = nullptr;
    QPointF m_lastDragPos;
    QString m_cursorFileName = QStringLiteral("cursor_cross.png");
    unsigned int m_pickHalfSize = 20;
    int m_palette = 0;
    double m_pinchDistance = 0.0;
};

} // namespace velmora::ecs::gui
