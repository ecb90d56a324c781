#pragma once
// The AIS information panel. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sdk/ISdk.h>

#include <QObject>

namespace velmora::ecs::gui {

class AisModel : public QObject {
    Q_OBJECT
public:
    explicit AisModel(QObject* parent = nullptr);

    // A rendezvous solution with an AIS target (event 39).
    virtual void setRendezvousInfo(RendezvousInfo const& info);
    // Sends own ship's voyage and static data to the AIS now.
    Q_INVOKABLE void sendDataToAisDevices();
};

} // namespace velmora::ecs::gui
