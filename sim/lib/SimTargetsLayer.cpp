/*
 * Two scene layers that keep no state of their own. Each call is recorded in the scene's journal
 * under its own name and is applied through changeLayerDrawing to this layer's entry of the scene
 * drawing, which m_id picks. The targets layer keeps marks keyed by MMSI, vector settings and a
 * selected id. The rendezvous layer keeps a one-point polyline with a label.
 */
#include "SimTargetsLayer.h"

#include "SimChartEngine.h"

#include <algorithm>

namespace sim {

bool SimNavmarineTargetsLayer::setVisible(bool visible)
{
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    m_scene.m_journal.record("layerVisible", visible);
    return true;
}

void SimNavmarineTargetsLayer::setVectorSettings(bool overGround, int vectorLength, int timeMarkStep)
{
    m_scene.m_journal.record("targetsVectorSettings", QVariantList{overGround, vectorLength, timeMarkStep});
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.vectors = {overGround, vectorLength, timeMarkStep};
    });
}

void SimNavmarineTargetsLayer::addOrUpdateTarget(velmora::vlm_sdk::NavmarineTarget const& target)
{
    m_scene.m_journal.record("addOrUpdateTarget", QVariant::fromValue<qulonglong>(target.mmsi), target.natureOfDistress);
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        // At most one mark is kept per MMSI: a mark is pushed only when none has that MMSI, and a
        // match is overwritten whole.
        auto const found = std::find_if(drawing.targets.begin(), drawing.targets.end(),
                                        [&](TargetMark const& mark) { return mark.mmsi == target.mmsi; });
        // A natureOfDistress of -1 means no distress; any other value, 0 included, flags the mark
        // as in distress.
        TargetMark mark{target.mmsi, target.position, target.natureOfDistress != -1, target.cog, target.sog};
        if (found == drawing.targets.end())
            drawing.targets.push_back(mark);
        else
            *found = mark;
    });
}

void SimNavmarineTargetsLayer::removeTarget(std::uint64_t mmsi)
{
    m_scene.m_journal.record("removeTarget", QVariant::fromValue<qulonglong>(mmsi));
    m_scene.changeLayerDrawing(m_id, [mmsi](LayerDrawing& drawing) {
        drawing.targets.erase(std::remove_if(drawing.targets.begin(), drawing.targets.end(),
                                             [mmsi](TargetMark const& mark) { return mark.mmsi == mmsi; }),
                              drawing.targets.end());
    });
}

void SimNavmarineTargetsLayer::selectTarget(std::uint64_t id)
{
    m_scene.m_journal.record("selectTarget", QVariant::fromValue<qulonglong>(id));
    // The id is stored as given, whether or not a mark with that MMSI is drawn.
    m_scene.changeLayerDrawing(m_id, [id](LayerDrawing& drawing) { drawing.selectedTarget = id; });
}

bool SimRendezvousLayer::setVisible(bool visible)
{
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    m_scene.m_journal.record("layerVisible", visible);
    return true;
}

bool SimRendezvousLayer::setRendezvousInfo(RendezvousInfo const& info)
{
    m_scene.m_journal.record("setRendezvousInfo", info.found, QVariant::fromValue<qulonglong>(info.timeToGo));
    // A solution marked found but with an invalid point is drawn as cleared, the same as one not
    // found.
    bool const shown = info.found && info.point.isValid();
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline = shown ? QList<QGeoCoordinate>{info.point} : QList<QGeoCoordinate>{};
        drawing.label = shown ? QString::fromStdWString(info.name) : QString();
        drawing.labelAt = shown ? info.point : QGeoCoordinate();
    });
    return true;
}

} // namespace sim
