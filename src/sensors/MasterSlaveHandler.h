#pragma once
// Master and slave workstation roles.

#include <QObject>

namespace velmora::ecs {

class MasterSlaveHandler : public QObject {
    Q_OBJECT
public:
    explicit MasterSlaveHandler(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs
