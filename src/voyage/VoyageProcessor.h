#pragma once
// Route activation and voyage tracking.

#include <velmora/sdk/ISdk.h>

#include <QObject>

namespace velmora::ecs::voyage {

class VoyageProcessor : public QObject {
    Q_OBJECT
public:
    explicit VoyageProcessor(QObject* parent);
    void initialize();

    // The chart engine's answer to a route activation (event 36).
    virtual void onVoyageActivated(StartVoyageResult result);
    // The active voyage ended (event 37).
    virtual void onVoyageDeactivated();
};

} // namespace velmora::ecs::voyage
