#pragma once
// Search and rescue and person overboard. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QObject>

namespace velmora::ecs::gui {

class SARModel : public QObject {
    Q_OBJECT
public:
    explicit SARModel(QObject* parent = nullptr);

    // Person overboard at that position, degrees (event 65).
    virtual void activateMOB(double latitude, double longitude);
    // Person overboard ended (event 65).
    virtual void deactivateMOB();
};

} // namespace velmora::ecs::gui
