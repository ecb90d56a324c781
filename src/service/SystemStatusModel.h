#pragma once
// The system status indications. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QObject>

namespace velmora::ecs::gui {

class SystemStatusModel : public QObject {
    Q_OBJECT
public:
    explicit SystemStatusModel(QObject* parent = nullptr);

    // The alerts changed (event 11).
    virtual void alertsChanged();
};

} // namespace velmora::ecs::gui
