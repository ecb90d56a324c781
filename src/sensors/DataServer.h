#pragma once
// Sends sentences, screenshots and files to other bridge equipment.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

#include <string>

namespace velmora::ecs {

class DataServer : public QObject {
    Q_OBJECT
public:
    explicit DataServer(QObject* parent);
    void cleanup();

    // An alert sentence for the bridge alert management equipment (event 12).
    virtual void sendDataToBam(std::string const& sentence) const;
    // The outcome of a write request to a sensor output (event 18).
    virtual void setSensorsWriteStatus(velmora::sensors::SensorWriteStatus const& status);
};

} // namespace velmora::ecs
