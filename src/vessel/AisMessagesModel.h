#pragma once
// The AIS text and AtoN messages. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

namespace velmora::ecs::gui {

class AisMessagesModel : public QObject {
    Q_OBJECT
public:
    explicit AisMessagesModel(QObject* parent = nullptr);

    // An AtoN message was read (event 38).
    virtual void atonsMessageRead(unsigned int id);
    // An AIS text message and the acknowledgement of a sent one (data kinds 27, 28).
    virtual void addNewMessage(velmora::sensors::AisTextMessage const& message);
    virtual void setMessageReceiveStatus(velmora::sensors::AisTextMessageAck const& ack);
};

} // namespace velmora::ecs::gui
