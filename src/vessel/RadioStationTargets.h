#pragma once
// The radio station's targets as own ship's target handling reads and selects them. The radio
// station handler (UswRadioStationHandler, with the bridge equipment above this layer)
// implements it; App::radioStationTargets hands it out.
//
// Threads: as the implementation says: getTarget may be called from the targets worker.

#include <memory>
#include <vector>

class ITarget;

namespace velmora::ecs::vessel {

class RadioStationTargets {
public:
    // The radio-station targets, seen as chart targets (type 2, id the MMSI).
    virtual bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const = 0;
    virtual void getAllTargets(std::vector<std::shared_ptr<ITarget>>& targets) const = 0;
    // Marks the target on the main scene's layer as the operator's selection, or clears the mark.
    virtual void setTargetSelection(std::shared_ptr<ITarget> target, bool selected) = 0;

protected:
    ~RadioStationTargets() = default;
};

} // namespace velmora::ecs::vessel
