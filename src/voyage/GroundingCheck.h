#pragma once
// Grounding check along the predicted track.

#include <QObject>

namespace velmora::ecs {

class GroundingCheck : public QObject {
    Q_OBJECT
public:
    explicit GroundingCheck(QObject* parent);
    virtual void initialize();
    virtual void shutdown();
};

} // namespace velmora::ecs
