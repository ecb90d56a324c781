// The radar stand-in's target tracker.

#include "SimSiblings.h"

#include <GeographicLib/Geodesic.hpp>

namespace sim {

namespace {
constexpr double kMetresPerNauticalMile = 1852.0;

double distanceNm(QGeoCoordinate const& from, QGeoCoordinate const& to)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                                             metres);
    return metres / kMetresPerNauticalMile;
}
enum Attribute { Cog = 52002, Sog = 52006, Bearing = 52044, Distance = 52046 };
enum TrackAttribute { TrackCpa = 52047, TrackTcpa = 52048, EchoCpa = 52049, EchoTcpa = 52050, TrackNumber = 52070 };

// A radar track on the echo of a vessel: where the vessel is, moving as she moves. Measures from
// own ship are the vessel's; a track's CPA and TCPA are her CPA and TCPA.
class EchoTrack : public SimTarget {
public:
    EchoTrack(unsigned long id, std::shared_ptr<ITarget> echo) : SimTarget(Arpa, id), m_echo(std::move(echo)) {}

    bool getPosition(QGeoCoordinate& position) const override { return m_echo->getPosition(position); }

    bool getAttributeValue(int code, QVariant& value) const override
    {
        switch (code) {
        case Cog: case Sog: case Bearing: case Distance: return m_echo->getAttributeValue(code, value);
        case TrackCpa: return m_echo->getAttributeValue(EchoCpa, value);
        case TrackTcpa: return m_echo->getAttributeValue(EchoTcpa, value);
        default: return SimTarget::getAttributeValue(code, value);
        }
    }

private:
    std::shared_ptr<ITarget> const m_echo;
};

// The vessel nearest the clicked point within the search radius (not an aid to navigation or a
// station ashore, which give no moving echo), or null.
std::shared_ptr<ITarget> echoAt(SimTargetBook const& echoes, QGeoCoordinate const& clicked, double radius)
{
    TargetList vessels;
    echoes.list(vessels, nullptr);
    std::shared_ptr<ITarget> nearest;
    double nearestDistance = radius;
    for (std::shared_ptr<ITarget> const& vessel : vessels) {
        QVariant kind;
        QGeoCoordinate position;
        if (!vessel->getAttributeValue(SimTarget::StationKind, kind) || (kind.toInt() != SimTarget::ClassA && kind.toInt() != SimTarget::ClassB)
            || !vessel->getPosition(position))
            continue;
        double const distance = distanceNm(clicked, position);
        if (distance <= nearestDistance) {
            nearest = vessel;
            nearestDistance = distance;
        }
    }
    return nearest;
}
} // namespace

void SimRadar::setTrackedTargets(std::shared_ptr<SimTargetBook> arpa, std::shared_ptr<SimTargetBook> echoes)
{
    std::lock_guard lock(m_mutex);
    m_arpa = arpa;
    m_echoes = echoes;
}

std::vector<SimRadar::TrackerCall> SimRadar::trackerCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

bool SimRadar::acquireTrackerTarget(int radarIndex, ClickedPosInfo const& info)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back({"acquire", radarIndex, info});
    std::shared_ptr<SimTargetBook> const arpa = m_arpa.lock();
    QGeoCoordinate const clicked(info.latitude, info.longitude);
    if (!arpa || !clicked.isValid())
        return false;
    std::shared_ptr<SimTargetBook> const echoes = m_echoes.lock();
    std::shared_ptr<ITarget> const echo = echoes ? echoAt(*echoes, clicked, info.searchRadius) : nullptr;
    unsigned long const number = m_nextTrack++;
    std::shared_ptr<SimTarget> target;
    if (echo) {
        target = std::make_shared<EchoTrack>(number, echo);
        arpa->add(target);
    } else {
        target = arpa->add(SimTarget::Arpa, number);
        target->setPosition(clicked);
        target->setAttribute(SimTarget::DistanceNm, info.distance);
    }
    target->setAttribute(TrackNumber, static_cast<int>(number));
    return true;
}

bool SimRadar::cancelTrackerTarget(int radarIndex, ClickedPosInfo const& info)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back({"cancel", radarIndex, info});
    std::shared_ptr<SimTargetBook> const arpa = m_arpa.lock();
    QGeoCoordinate const clicked(info.latitude, info.longitude);
    if (!arpa || !clicked.isValid())
        return false;
    TargetList targets;
    arpa->list(targets, nullptr);
    for (std::shared_ptr<ITarget> const& target : targets) {
        QGeoCoordinate position;
        unsigned long id = 0;
        if (target->getPosition(position) && target->getId(id) && distanceNm(clicked, position) <= info.searchRadius) {
            arpa->remove(id);
            return true;
        }
    }
    return false;
}

} // namespace sim
