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
} // namespace

void SimRadar::setTrackedTargets(std::shared_ptr<SimTargetBook> arpa)
{
    std::lock_guard lock(m_mutex);
    m_arpa = arpa;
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
    std::shared_ptr<SimTarget> const target = arpa->add(SimTarget::Arpa, m_nextTrack++);
    target->setPosition(clicked);
    target->setAttribute(SimTarget::DistanceNm, info.distance);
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
