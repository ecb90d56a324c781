#pragma once
// The echo-sounder depth diagram. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

namespace velmora::ecs::gui {

class EchoSounderDiagramModel : public QObject {
    Q_OBJECT
public:
    explicit EchoSounderDiagramModel(QObject* parent = nullptr);

    // A sensor of that type was deleted (event 22).
    virtual void onSensorDeleted(velmora::sensors::SensorType type);
};

} // namespace velmora::ecs::gui
