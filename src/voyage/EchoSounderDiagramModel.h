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

    // A depth below the transducer from the first of metres, feet and fathoms that is a number;
    // all three NaN mark no depth.
    virtual void addDbtPoint(double meters, double feet, double fathoms);
    // A depth with the transducer offset and the range scale; a NaN depth marks none.
    virtual void addDptPoint(double depth, double offset, double range);
    // The water temperature; NaN for none.
    virtual void setTemperature(double temperature);
    // Whether an echo sounder delivers data.
    virtual void setIsActiveEcho(bool active);

    // The last depth in metres below the transducer (NaN for none), temperature, activity.
    double depth() const { return m_depth; }
    double temperature() const { return m_temperature; }
    bool isActiveEcho() const { return m_isActiveEcho; }

private:
    double m_depth;
    double m_temperature;
    bool m_isActiveEcho = false;
};

} // namespace velmora::ecs::gui
