/*
 * Answers the chart engine's queries about one radio-station target from its record. Each query
 * first locks the weak pointer and fails once the station has dropped the record. It then reads
 * the fields under the context mutex it shares with the station, so the station's updates and the
 * targets worker's reads never interleave.
 */
#include "UswTarget.h"

#include <QVariant>

namespace {
// The chart engine's attribute codes of a target.
enum Attribute : int {
    kCog = 52002,
    kSog = 52006,
    kUpdateTime = 52041,
    kBearing = 52044,
    kDistance = 52046,
    kMmsi = 52100,
    kSelected = 52407,
    kNatureOfDistress = 52446,
};
} // namespace

bool UswTarget::isEqual(std::shared_ptr<ITarget> const& other) const
{
    // Equal only to a live target of type 2 with the same MMSI. A null other, or a record this
    // target has lost, gives false.
    unsigned long mine = 0;
    // Read apart from the other's query: that one takes the same lock.
    if (!getId(mine) || !other)
        return false;
    unsigned long theirs = 0;
    return other->getId(theirs) && other->getType() == kType && theirs == mine;
}

bool UswTarget::getId(unsigned long& id) const
{
    std::shared_ptr<UswTargetInfo> const info = m_info.lock();
    if (!info)
        return false;
    std::lock_guard lock(m_context->mutex);
    id = info->mmsi;
    return true;
}

bool UswTarget::getPosition(QGeoCoordinate& position) const
{
    std::shared_ptr<UswTargetInfo> const info = m_info.lock();
    if (!info)
        return false;
    std::lock_guard lock(m_context->mutex);
    position = info->position;
    return true;
}

bool UswTarget::getAttributeValue(int attributeCode, QVariant& value) const
{
    std::shared_ptr<UswTargetInfo> const info = m_info.lock();
    if (!info)
        return false;
    // The selection is fetched under the lock but compared only after the lock is released,
    // because isEqual calls getId, which takes the same non-recursive mutex again.
    if (attributeCode == kSelected) {
        std::shared_ptr<ITarget> selected;
        {
            std::lock_guard lock(m_context->mutex);
            if (m_context->selectedTarget)
                selected = m_context->selectedTarget();
        }
        value = selected && isEqual(selected);
        return true;
    }
    std::lock_guard lock(m_context->mutex);
    switch (attributeCode) {
    case kCog: value = info->cog; return true;
    case kSog: value = info->sog; return true;
    case kUpdateTime: value = QVariant::fromValue<qulonglong>(static_cast<qulonglong>(info->updateTime)); return true;
    case kBearing: value = info->bearing; return true;
    case kDistance: value = info->distance; return true;
    case kMmsi: value = QVariant::fromValue<qulonglong>(info->mmsi); return true;
    case kNatureOfDistress: value = info->natureOfDistress; return true;
    default: return false;
    }
}
