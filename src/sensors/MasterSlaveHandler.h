#pragma once
// Master and slave workstation roles.

#include <velmora/bridge/IBridgeModule.h>

#include <QObject>

namespace velmora::ecs {

class MasterSlaveHandler : public QObject {
    Q_OBJECT
    // Whether this workstation holds the master role.
    Q_PROPERTY(bool isMaster READ isMaster WRITE setIsMaster NOTIFY isMasterChanged)
public:
    explicit MasterSlaveHandler(QObject* parent);
    // Announces the role once, so that every listener starts from a known value.
    void initialize();

    bool isMaster() const { return m_isMaster; }

    // A bridge event of another workstation (event 61).
    virtual void handleBridgeEvent(BridgeEvent const& event);

public slots:
    void setIsMaster(bool isMaster);

signals:
    void isMasterChanged(bool isMaster);

private:
    bool m_isMaster = false;
};

} // namespace velmora::ecs
