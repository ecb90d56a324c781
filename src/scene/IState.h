#pragma once
// One interaction state of the chart scenes: the current state of the window's state machine
// receives every mouse, wheel, hover and touch event of both scenes.

#include "core/InteractionStates.h"

#include <QObject>
#include <QString>

class IScene;
class QHoverEvent;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

namespace velmora::ecs::gui {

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
