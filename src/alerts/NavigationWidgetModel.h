#pragma once
// The navigation data panel. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

namespace velmora::ecs::gui {

class NavigationWidgetModel : public QObject {
    Q_OBJECT
public:
    explicit NavigationWidgetModel(QObject* parent = nullptr);

    // A sensor trouble appeared (event 23).
    virtual void sensorStatusAdded(velmora::sensors::SensorTrouble const& trouble);
    // A sensor trouble ended (event 24).
    virtual void sensorStatusRemoved(velmora::sensors::SensorTrouble const& trouble);
};

} // namespace velmora::ecs::gui
