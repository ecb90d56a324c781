#pragma once
// Routes sent to and received from other stations. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

namespace velmora::ecs::gui {

class RouteTransferModel : public QObject {
    Q_OBJECT
public:
    explicit RouteTransferModel(QObject* parent = nullptr);

    // A route file received from another station (event 16).
    virtual void addNewReceivedRoute(velmora::sensors::SensorBinaryDataEvent const& event);
    // The transfer state of a sent route (event 18).
    virtual void updateSendRouteStatus(velmora::sensors::SensorWriteStatus const& status);
    // An RRT sentence (data kind 22).
    virtual void readRrtSentention(velmora::sensors::SensorDataEvent const& event);
};

} // namespace velmora::ecs::gui
