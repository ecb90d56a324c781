#pragma once
// Under-keel clearance and water level.

#include <QObject>

namespace velmora::ecs {

class UKCManager : public QObject {
    Q_OBJECT
public:
    explicit UKCManager(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs
