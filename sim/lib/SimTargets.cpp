#include "SimTargets.h"
#include "SimTargetLifetime.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace sim {

namespace {
// A target that has left its manager stays in the book's map until the next sweep, but is no
// longer listed, found or counted.
bool present(SimTarget const& target)
{
    // A target that never carried the attribute is present, as is one whose value is false.
    QVariant left;
    return !target.getAttributeValue(lifetime::kLeftManager, left) || !left.toBool();
}
} // namespace

// Equal when both are the same object, or when both ids are known and match and the types agree.
// An unknown id on either side makes them unequal.
bool SimTarget::isEqual(std::shared_ptr<ITarget> const& other) const
{
    if (!other)
        return false;
    if (other.get() == this)
        return true;
    unsigned long ownId = 0;
    unsigned long otherId = 0;
    return getId(ownId) && other->getId(otherId) && ownId == otherId && other->getType() == m_type;
}

// Until setIdKnown(true) this fails, and the portrayal and the alarms skip the target.
bool SimTarget::getId(unsigned long& id) const
{
    std::lock_guard lock(m_mutex);
    if (!m_idKnown)
        return false;
    id = m_id;
    return true;
}

// An invalid (default) position reads as none.
bool SimTarget::getPosition(QGeoCoordinate& position) const
{
    std::lock_guard lock(m_mutex);
    if (!m_position.isValid())
        return false;
    position = m_position;
    return true;
}

bool SimTarget::getAttributeValue(int attributeCode, QVariant& value) const
{
    bool const measured = attributeCode == DistanceNm || attributeCode == BearingDeg;
    // The distance and the bearing are measured from own ship's position at the call; the lock is
    // not held while the observer answers. A stored value costs one look-up and nothing more:
    // the targets table reads a dozen of them from each of thousands of targets at a refresh.
    std::optional<std::pair<Observer, QGeoCoordinate>> measuring;
    {
        std::lock_guard lock(m_mutex);
        auto const found = m_attributes.find(attributeCode);
        if (found != m_attributes.end()) {
            value = found->second;
            return true;
        }
        if (!measured)
            return false;
        // The observer and position are copied out so the observer can be called after the lock is
        // released.
        measuring.emplace(m_observer, m_position);
    }
    auto const& [observer, position] = *measuring;
    QGeoCoordinate ownShip;
    if (!observer || !position.isValid() || !observer(ownShip) || !ownShip.isValid())
        return false;
    {
        std::lock_guard lock(m_mutex);
        // The cache is reused only when own ship and the target are both where they were at the
        // last measurement; a move of either recomputes. A stored attribute under the same code
        // wins over measuring, because the look-up above returns first.
        if (m_measured && m_measured->ownShip == ownShip && m_measured->position == position) {
            value = attributeCode == DistanceNm ? m_measured->nauticalMiles : m_measured->bearing;
            return true;
        }
    }
    double metres = 0;
    double azimuth = 0;
    double back = 0;
    GeographicLib::Geodesic::WGS84().Inverse(ownShip.latitude(), ownShip.longitude(), position.latitude(),
                                             position.longitude(), metres, azimuth, back);
    // Metres become nautical miles by dividing by 1852. The azimuth, which lies between -180 and
    // 180, is folded into 0 to 360: -90 becomes 270.
    Measured const result{ownShip, position, metres / 1852.0, std::fmod(azimuth + 360.0, 360.0)};
    value = attributeCode == DistanceNm ? result.nauticalMiles : result.bearing;
    std::lock_guard lock(m_mutex);
    m_measured = result;
    // Counts geodesic computations only, not cache hits.
    ++m_measurements;
    return true;
}

int SimTarget::measurements() const
{
    std::lock_guard lock(m_mutex);
    return m_measurements;
}

void SimTarget::setObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

// Only counts the request; pastTrackResets() reads the count.
bool SimTarget::resetPastTrack()
{
    std::lock_guard lock(m_mutex);
    ++m_pastTrackResets;
    return true;
}

// Any type other than Ais or Arpa is named a radio station.
QString SimTarget::getSourceName() const
{
    switch (m_type) {
    case Ais: return QStringLiteral("AIS");
    case Arpa: return QStringLiteral("ARPA");
    default: return QStringLiteral("Radio station");
    }
}

void SimTarget::setIdKnown(bool known)
{
    std::lock_guard lock(m_mutex);
    m_idKnown = known;
}

void SimTarget::setPosition(QGeoCoordinate const& position)
{
    std::lock_guard lock(m_mutex);
    m_position = position;
}

// An invalid value removes the attribute, so a distance or bearing code falls back to being
// measured.
void SimTarget::setAttribute(int attributeCode, QVariant const& value)
{
    std::lock_guard lock(m_mutex);
    if (value.isValid())
        m_attributes[attributeCode] = value;
    else
        m_attributes.erase(attributeCode);
}

int SimTarget::pastTrackResets() const
{
    std::lock_guard lock(m_mutex);
    return m_pastTrackResets;
}

// A null target is ignored. A target with an id already in the book replaces the earlier one, and
// its selection carries over because selection is kept by id.
void SimTargetBook::add(std::shared_ptr<SimTarget> target)
{
    if (!target)
        return;
    std::lock_guard lock(m_mutex);
    if (m_observer)
        target->setObserver(m_observer);
    // Sweeps at most once per kSweepInterval on m_clock, and before inserting, so the new target
    // is never erased by this sweep.
    if (m_clock() - m_lastSweep >= kSweepInterval)
        sweepLocked();
    m_targets[target->id()] = std::move(target);
    ++m_changes;
}

void SimTargetBook::sweep()
{
    std::lock_guard lock(m_mutex);
    sweepLocked();
}

// Callers hold m_mutex. Each erased target also loses its selection and counts as a change.
void SimTargetBook::sweepLocked()
{
    m_lastSweep = m_clock();
    for (auto entry = m_targets.begin(); entry != m_targets.end();) {
        if (present(*entry->second)) {
            ++entry;
            continue;
        }
        m_selected.erase(entry->first);
        entry = m_targets.erase(entry);
        ++m_changes;
    }
}

// Restarts the interval from the new clock's present time, so switching clocks does not force an
// immediate sweep.
void SimTargetBook::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
    m_lastSweep = m_clock();
}

void SimTargetBook::setObserver(SimTarget::Observer observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

// The returned pointer lets the caller set the position and attributes after the target is in the
// book.
std::shared_ptr<SimTarget> SimTargetBook::add(int type, unsigned long id)
{
    auto target = std::make_shared<SimTarget>(type, id);
    add(target);
    return target;
}

// Counts a change even when the id was not in the book.
void SimTargetBook::remove(unsigned long id)
{
    std::lock_guard lock(m_mutex);
    m_targets.erase(id);
    m_selected.erase(id);
    ++m_changes;
}

void SimTargetBook::clear()
{
    std::lock_guard lock(m_mutex);
    m_targets.clear();
    m_selected.clear();
    ++m_changes;
}

std::uint64_t SimTargetBook::changes() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

// A gone target reads as absent even before a sweep erases it.
std::shared_ptr<SimTarget> SimTargetBook::target(unsigned long id) const
{
    std::lock_guard lock(m_mutex);
    auto const found = m_targets.find(id);
    return found == m_targets.end() || !present(*found->second) ? nullptr : found->second;
}

std::size_t SimTargetBook::size() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_targets.begin(), m_targets.end(),
                                                  [](auto const& entry) { return present(*entry.second); }));
}

bool SimTargetBook::find(unsigned long id, std::shared_ptr<ITarget>& target) const
{
    std::shared_ptr<SimTarget> found = this->target(id);
    if (!found)
        return false;
    target = std::move(found);
    return true;
}

// Appends to `targets` rather than replacing them; a null filter lets every present target
// through. Always returns true.
bool SimTargetBook::list(TargetList& targets, std::shared_ptr<ITargetsFilter> const& filter) const
{
    std::lock_guard lock(m_mutex);
    targets.reserve(targets.size() + m_targets.size());
    for (auto const& [id, target] : m_targets) {
        if (present(*target) && (!filter || filter->isAllowed(*target)))
            targets.push_back(target);
    }
    return true;
}

// Fails for an unknown or gone id without touching the selection. Marking an already marked target
// still counts a change.
bool SimTargetBook::mark(unsigned long id, bool selected)
{
    std::lock_guard lock(m_mutex);
    auto const found = m_targets.find(id);
    if (found == m_targets.end() || !present(*found->second))
        return false;
    if (selected)
        m_selected.insert(id);
    else
        m_selected.erase(id);
    ++m_changes;
    return true;
}

// Recorded in order, duplicates kept, for notices() to return.
void SimTargetBook::notice(unsigned long id)
{
    std::lock_guard lock(m_mutex);
    m_notices.push_back(id);
}

// False for an unknown or gone id. A target without the Activated attribute reads inactive.
bool SimTargetBook::activation(unsigned long id, bool& active) const
{
    std::shared_ptr<SimTarget> const found = target(id);
    if (!found)
        return false;
    QVariant value;
    active = found->getAttributeValue(SimTarget::Activated, value) && value.toBool();
    return true;
}

// The request is recorded before the look-up, so a request for an unknown or gone target is still
// listed by activations() while the call returns false. The target is changed outside the book's
// lock, which is then taken again for the counter.
bool SimTargetBook::setActivation(unsigned long id, bool active)
{
    {
        std::lock_guard lock(m_mutex);
        m_activations.emplace_back(id, active);
    }
    std::shared_ptr<SimTarget> const found = target(id);
    if (!found)
        return false;
    found->setAttribute(SimTarget::Activated, active);
    std::lock_guard lock(m_mutex);
    ++m_changes;
    return true;
}

// Drops ids whose target is gone or removed. A marked id of a gone target stays in m_selected
// until a sweep erases it.
std::set<unsigned long> SimTargetBook::selected() const
{
    std::lock_guard lock(m_mutex);
    std::set<unsigned long> marked;
    for (unsigned long id : m_selected) {
        auto const found = m_targets.find(id);
        if (found != m_targets.end() && present(*found->second))
            marked.insert(id);
    }
    return marked;
}

std::vector<unsigned long> SimTargetBook::notices() const
{
    std::lock_guard lock(m_mutex);
    return m_notices;
}

std::vector<std::pair<unsigned long, bool>> SimTargetBook::activations() const
{
    std::lock_guard lock(m_mutex);
    return m_activations;
}

} // namespace sim
