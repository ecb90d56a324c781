// The radar stand-in's target tracker.

#include "SimRadarKeys.h"
#include "SimSiblings.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace sim {

namespace {
using K = SimRadarKeys;
constexpr double kMetresPerNauticalMile = 1852.0;

QString trackerKey(int k)
{
    return K::name(k);
}

double distanceNm(QGeoCoordinate const& from, QGeoCoordinate const& to)
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                                             metres);
    return metres / kMetresPerNauticalMile;
}
enum Attribute { Cog = 52002, Sog = 52006, Name = 52043, Bearing = 52044, RelativeBearing = 52045, Distance = 52046 };
enum TrackAttribute {
    TrackCpa = 52047,
    TrackTcpa = 52048,
    EchoCpa = 52049,
    EchoTcpa = 52050,
    TrackNumber = 52070,
    Reference = 52071,
    ReferenceValue = 52072,
    Status = 52083,
};
enum TrackStatus : unsigned { StatusLost = 1, StatusTracking = 3 };
// The click mode of a radar (ARPA_ClickedPosInfo_Mode_id) that makes a reference target.
constexpr int kReferenceMode = 1;

// A radar track on an echo: where the echo is, moving as it moves. Measures from own ship are the
// echo's; a track's CPA and TCPA are the echo's CPA and TCPA. The track is lost once its echo is
// no longer seen.
class EchoTrack : public SimTarget {
public:
    struct Identity {
        unsigned long number = 0;
        unsigned reference = 0; // its number among the reference targets; 0 for an ordinary track
    };
    EchoTrack(Identity identity, std::shared_ptr<ITarget> echo, std::function<bool()> seen,
              std::function<bool(double&)> heading)
        : SimTarget(Arpa, identity.number),
          m_identity(identity),
          m_echo(std::move(echo)),
          m_seen(std::move(seen)),
          m_heading(std::move(heading))
    {
    }

    bool getPosition(QGeoCoordinate& position) const override { return m_echo->getPosition(position); }

    bool getAttributeValue(int code, QVariant& value) const override
    {
        switch (code) {
        case Cog: case Sog: case Bearing: case Distance: return m_echo->getAttributeValue(code, value);
        case TrackCpa: return m_echo->getAttributeValue(EchoCpa, value);
        case TrackTcpa: return m_echo->getAttributeValue(EchoTcpa, value);
        case RelativeBearing: return relativeBearing(value);
        case Name: value = QStringLiteral("TT %1").arg(m_identity.number); return true;
        case TrackNumber: value = static_cast<int>(m_identity.number); return true;
        case Reference: value = m_identity.reference > 0; return true;
        case ReferenceValue: value = m_identity.reference; return true;
        case Status: value = static_cast<unsigned>(m_seen() ? StatusTracking : StatusLost); return true;
        default: return SimTarget::getAttributeValue(code, value);
        }
    }

private:
    bool relativeBearing(QVariant& value) const
    {
        QVariant bearing;
        double heading = 0;
        if (!m_echo->getAttributeValue(Bearing, bearing) || !m_heading || !m_heading(heading) || !std::isfinite(heading))
            return false;
        value = std::fmod(std::fmod(bearing.toDouble() - heading, 360.0) + 360.0, 360.0);
        return true;
    }

    Identity const m_identity;
    std::shared_ptr<ITarget> const m_echo;
    std::function<bool()> const m_seen;
    std::function<bool(double&)> const m_heading;
};

// Whether the vessel is still in the traffic the radar sees and not silent.
std::function<bool()> stillSeen(std::weak_ptr<SimTargetBook> echoes, std::shared_ptr<ITarget> const& vessel)
{
    unsigned long id = 0;
    if (!vessel->getId(id))
        return [] { return false; };
    return [echoes = std::move(echoes), id] {
        std::shared_ptr<SimTargetBook> const book = echoes.lock();
        std::shared_ptr<ITarget> found;
        QVariant lost;
        return book && book->find(id, found)
            && !(found->getAttributeValue(SimTarget::Lost, lost) && lost.toBool());
    };
}

// Whether the target is a vessel, whose echo moves; every other target of the traffic (an aid to
// navigation, a station ashore) gives a fixed echo.
bool isVessel(ITarget const& target)
{
    QVariant kind;
    return target.getAttributeValue(SimTarget::StationKind, kind)
        && (kind.toInt() == SimTarget::ClassA || kind.toInt() == SimTarget::ClassB);
}

// The echo nearest the clicked point within the search radius: every target of the traffic with a
// position gives one, as on the radar picture; null where the water is open.
std::shared_ptr<ITarget> echoAt(SimTargetBook const& echoes, QGeoCoordinate const& clicked, double radius)
{
    TargetList targets;
    echoes.list(targets, nullptr);
    std::shared_ptr<ITarget> nearest;
    double nearestDistance = radius;
    for (std::shared_ptr<ITarget> const& target : targets) {
        QGeoCoordinate position;
        if (!target->getPosition(position) || !position.isValid())
            continue;
        double const distance = distanceNm(clicked, position);
        if (distance <= nearestDistance) {
            nearest = target;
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

void SimRadar::setOwnShip(TrafficMotion motion, std::function<bool(double&)> heading)
{
    std::lock_guard lock(m_mutex);
    m_ownShip = std::move(motion);
    m_heading = std::move(heading);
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
    std::shared_ptr<ITarget> echo = echoes ? echoAt(*echoes, clicked, info.searchRadius) : nullptr;
    if (!echo)
        return false; // open water: nothing to track
    int const radar = radarIndex >= 0 ? radarIndex : m_settings.value(-1).value(trackerKey(K::RadarCurrentId), -1).toInt();
    EchoTrack::Identity identity{m_nextTrack++, 0};
    if (m_settings.value(radar).value(trackerKey(K::ARPA_ClickedPosInfo_Mode_id)).toInt() == kReferenceMode)
        identity.reference = m_nextReference++;
    std::function<bool()> seen;
    if (isVessel(*echo)) {
        seen = stillSeen(m_echoes, echo);
    } else {
        // A fixed echo: the track stays where the echo is and is always seen.
        QGeoCoordinate position;
        echo->getPosition(position);
        auto fixed = std::make_shared<SailingTarget>(identity.number, m_ownShip);
        fixed->setPosition(position);
        fixed->setAttribute(Sog, 0.0);
        fixed->setAttribute(SimTarget::DistanceNm, info.distance);
        fixed->setAttribute(SimTarget::BearingDeg, info.trueBearing);
        echo = fixed;
        seen = [] { return true; };
    }
    arpa->add(std::make_shared<EchoTrack>(identity, echo, std::move(seen), m_heading));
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
