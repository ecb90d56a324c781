#pragma once
// AIS, ARPA and radio-station targets.

#include <QObject>

#include <memory>

class ITarget;

namespace velmora::ecs::vessel {

class Targets : public QObject {
    Q_OBJECT
public:
    explicit Targets(QObject* parent);
    void selectTarget(std::shared_ptr<ITarget> target);
};

} // namespace velmora::ecs::vessel
