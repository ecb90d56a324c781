#pragma once
// The NAVTEX messages. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QObject>

namespace velmora::ecs::gui {

class NavtexModel : public QObject {
    Q_OBJECT
public:
    explicit NavtexModel(QObject* parent = nullptr);

    // A NAVTEX message arrived (event 70).
    virtual void refreshHeaders();
};

} // namespace velmora::ecs::gui
