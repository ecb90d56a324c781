#pragma once
// Layer 14 of every stand-in scene: the radio-station targets the module hands it, drawn with
// their velocity vectors (targets in distress marked), and the one selected.
//
// Threads: any; the state lives in the scene's drawing, under the scene's lock.

#include <velmora/sdk/ISdk.h>

namespace sim {

class SimSdkScene;

class SimNavmarineTargetsLayer : public velmora::vlm_sdk::INavmarineTargetsLayer {
public:
    SimNavmarineTargetsLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    void setVectorSettings(bool overGround, int vectorLength, int timeMarkStep) override;
    void addOrUpdateTarget(velmora::vlm_sdk::NavmarineTarget const& target) override;
    void removeTarget(std::uint64_t mmsi) override;
    void selectTarget(std::uint64_t id) override;

private:
    SimSdkScene& m_scene;
    int m_id;
};

// Layer 15 of the main scene: the rendezvous point of the last solution found, labelled with the
// target's name; a solution not found clears it.
class SimRendezvousLayer : public velmora::vlm_sdk::IRendezvousLayer {
public:
    SimRendezvousLayer(SimSdkScene& scene, int id) : m_scene(scene), m_id(id) {}
    bool setVisible(bool visible) override;
    // Journalled as "setRendezvousInfo" with found and the time to go.
    bool setRendezvousInfo(RendezvousInfo const& info) override;

private:
    SimSdkScene& m_scene;
    int m_id;
};

} // namespace sim
