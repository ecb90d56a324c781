#pragma once
// Master and slave workstation roles.

#include <velmora/bridge/IBridgeModule.h>

#include <QObject>

namespace velmora::ecs {

class MasterSlaveHandler : public QObject {
    Q_OBJECT
public:
    explicit MasterSlaveHandler(QObject* parent);
    void initialize();

    // A bridge event of another workstation (event 61).
    virtual void handleBridgeEvent(BridgeEvent const& event);
};

} // namespace velmora::ecs
