#pragma once
// One interaction state of the chart scenes: the current state of the window's state machine
// receives every mouse, wheel, hover and touch event of both scenes.

#include <QObject>
#include <QString>

class IScene;
class QHoverEvent;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

namespace velmora::ecs::gui {

// The integer identifier of a state, shared with the views (which pass the bare numbers).
using StateType = int;

namespace StateTypes {
constexpr StateType None = 0;
constexpr StateType Viewing = 1;
constexpr StateType Route = 2;
constexpr StateType FixingPosition = 3;
constexpr StateType ERBL = 4;
constexpr StateType ZoomTool = 5;
constexpr StateType ObjectInspector = 6;
constexpr StateType Loupe = 7;
constexpr StateType UserMarker = 8;
constexpr StateType Lens = 9;
constexpr StateType POI = 10;
constexpr StateType EditGeometry = 11;
constexpr StateType LOP = 12;
constexpr StateType ManualUpdateSelect = 13;
constexpr StateType ARPA = 14;
} // namespace StateTypes

class IState : public QObject {
public:
    using QObject::QObject;
    virtual bool initialize() = 0;
    virtual bool activate() = 0;
    virtual void deactivate() = 0;
    virtual StateType getStateType() const = 0;
    virtual QString getCursorFileName() const = 0;
    virtual void onWheelEvent(IScene* scene, QWheelEvent* event) = 0;
    virtual void onMouseEvent(IScene* scene, QMouseEvent* event) = 0;
    virtual void onHoverEvent(IScene* scene, QHoverEvent* event) = 0;
    virtual void onTouchEvent(IScene* scene, QTouchEvent* event) = 0;
};

} // namespace velmora::ecs::gui
