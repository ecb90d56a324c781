/*
 * Reads the traffic scenario from JSON into an AIS book and defines a target that moves and
 * measures itself. When the motion has a clock or own ship, loadTraffic builds a SailingTarget for
 * each entry; otherwise it builds a plain SimTarget. A SailingTarget works out its position on
 * every read from its stored fix, its SOG and COG and the time since m_start. Its lost and
 * left-manager states come from that same elapsed time. With own ship, distance, bearing, CPA and
 * TCPA are measured on every read instead of being read from stored attributes.
 */
#include "SimTraffic.h"
#include "SimTargetLifetime.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// MMSIs are at most 999999999, which is below 2^30, so neither this bit nor kSyntheticTargetBit
// overlaps the MMSI. One MMSI can therefore yield four distinct ids.
constexpr unsigned long kAsmBit = 1UL << 62;

enum TrafficAttribute { TrafficCog = 52002, TrafficHdg = 52004, TrafficSog = 52006, TrafficName = 52043, TrafficCallSign = 52110 };

enum TrafficMeasured { TrafficBearing = 52044, TrafficDistance = 52046, TrafficCpa = 52049, TrafficTcpa = 52050 };
constexpr double kMetresPerNauticalMile = 1852.0;

void setNumber(SimTarget& target, int code, QJsonObject const& entry, char const* field)
{
    if (entry.contains(QLatin1String(field)))
        target.setAttribute(code, entry.value(QLatin1String(field)).toDouble());
}

// Velocity in knots (or a place in nautical miles), east and north.
QPointF along(double bearing, double amount)
{
    // Bearing is clockwise from north, so x is east (sine) and y is north (cosine); e.g. bearing
    // 90 with amount 5 gives (5, 0). A NaN or infinite input gives the zero vector, which counts
    // as no motion.
    if (!std::isfinite(bearing) || !std::isfinite(amount))
        return {};
    double const radians = bearing * M_PI / 180.0;
    return {amount * std::sin(radians), amount * std::cos(radians)};
}

} // namespace

SailingTarget::SailingTarget(unsigned long id, TrafficMotion motion)
    : SimTarget(Ais, id), m_motion(std::move(motion)), m_start(m_motion.clock ? m_motion.clock() : 0.0)
{
}

void SailingTarget::fix(QGeoCoordinate const& position)
{
    {
        std::lock_guard lock(m_startMutex);
        // Both the sailing time and the lost and left-manager silence start again from this
        // moment.
        m_start = m_motion.clock ? m_motion.clock() : 0.0;
    }
    setPosition(position);
}

void SailingTarget::setLostAfter(double seconds)
{
    std::lock_guard lock(m_startMutex);
    m_lostAfter = seconds;
}

bool SailingTarget::getPosition(QGeoCoordinate& position) const
{
    QGeoCoordinate start;
    if (!SimTarget::getPosition(start))
        return false;
    // number() reads a missing, non-numeric or non-finite SOG as 0, so a target without a speed,
    // or with a negative one, stays at its fix.
    double const speed = number(TrafficSog);
    if (!m_motion.clock || !(speed > 0)) {
        position = start;
        return true;
    }
    double started = 0;
    {
        std::lock_guard lock(m_startMutex);
        started = m_start;
    }
    // Dead reckoning from the fix: e.g. 12 kn for 300 s gives 12*1852*300/3600 = 1852 m, one
    // nautical mile along the COG. A missing COG reads as 0, which is due north.
    double const metres = speed * kMetresPerNauticalMile * (m_motion.clock() - started) / 3600.0;
    double latitude = 0;
    double longitude = 0;
    GeographicLib::Geodesic::WGS84().Direct(start.latitude(), start.longitude(), number(TrafficCog), metres, latitude,
                                            longitude);
    position = QGeoCoordinate(latitude, longitude);
    return true;
}

bool SailingTarget::getAttributeValue(int code, QVariant& value) const
{
    // By default lostAfter is infinity, and the left-manager limit is infinity when goneAfter is
    // absent. Below the limit, or without a clock, the stored attribute answers, so the file's
    // "lost" flag still shows.
    if ((code == Lost || code == lifetime::kLeftManager) && m_motion.clock) {
        double silentFrom = 0;
        double lostAfter = 0;
        {
            std::lock_guard lock(m_startMutex);
            silentFrom = m_start;
            lostAfter = m_lostAfter;
        }
        QVariant goneAfter;
        double limit = lostAfter;
        if (code == lifetime::kLeftManager)
            limit = SimTarget::getAttributeValue(lifetime::kGoneAfterSeconds, goneAfter)
                ? goneAfter.toDouble()
                : std::numeric_limits<double>::infinity();
        if (m_motion.clock() - silentFrom >= limit) {
            value = true;
            return true;
        }
    }
    if (!m_motion.ownShip || (code != TrafficBearing && code != TrafficDistance && code != TrafficCpa && code != TrafficTcpa))
        return SimTarget::getAttributeValue(code, value);
    TrafficMotion::OwnShip ownShip;
    QGeoCoordinate position;
    if (!getPosition(position) || !m_motion.ownShip(ownShip) || !ownShip.position.isValid())
        return false;
    double metres = 0;
    double azimuth = 0;
    double back = 0;
    GeographicLib::Geodesic::WGS84().Inverse(ownShip.position.latitude(), ownShip.position.longitude(),
                                             position.latitude(), position.longitude(), metres, azimuth, back);
    double const distance = metres / kMetresPerNauticalMile;
    if (code == TrafficDistance || code == TrafficBearing) {
        // fmod maps the azimuth's -180..180 range onto 0..360; e.g. -90 becomes 270.
        value = code == TrafficDistance ? distance : std::fmod(azimuth + 360.0, 360.0);
        return true;
    }
    // Relative motion in a plane about own ship; a target that has passed is closest now.
    QPointF const place = along(azimuth, distance);
    QPointF const relative = along(number(TrafficCog), std::max(number(TrafficSog), 0.0))
        - along(ownShip.course, std::isfinite(ownShip.speed) ? ownShip.speed : 0.0);
    double const relativeSpeed2 = QPointF::dotProduct(relative, relative);
    // The closest time minimises |place + relative*t|. E.g. a target 2 nm due north on course 180
    // at 10 kn, with own ship stopped: place (0,2), relative (0,-10), t = 20/100 = 0.2 h, so CPA
    // is 0 and TCPA is 12 minutes. With no relative motion, t is 0.
    double const hours = relativeSpeed2 > 1e-12 ? -QPointF::dotProduct(place, relative) / relativeSpeed2 : 0.0;
    QPointF const closest = place + relative * std::max(hours, 0.0);
    // TCPA is not clamped, so a target already past gives negative minutes, while its CPA is the
    // present distance.
    value = code == TrafficCpa ? std::hypot(closest.x(), closest.y()) : hours * 60.0;
    return true;
}

double SailingTarget::number(int code) const
{
    QVariant value;
    bool ok = false;
    double const result = SimTarget::getAttributeValue(code, value) ? value.toDouble(&ok) : 0.0;
    return ok && std::isfinite(result) ? result : 0.0;
}

bool loadTraffic(QString const& path, SimTargetBook& ais, QString& error, TrafficMotion const& motion)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QJsonParseError parseError{};
    QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        error = parseError.errorString();
        return false;
    }
    for (QJsonValue const& value : document.object().value(QLatin1String("targets")).toArray()) {
        QJsonObject const entry = value.toObject();
        // A missing or non-numeric mmsi reads as 0 and is refused. The entries before it stay in
        // the book.
        auto const mmsi = static_cast<unsigned long>(entry.value(QLatin1String("mmsi")).toDouble());
        if (mmsi == 0 || mmsi > 999999999) {
            error = QStringLiteral("a target without a valid MMSI");
            return false;
        }
        unsigned long id = mmsi;
        if (entry.value(QLatin1String("synthetic")).toBool())
            id |= kSyntheticTargetBit;
        if (entry.value(QLatin1String("asm")).toBool())
            id |= kAsmBit;
        std::shared_ptr<SimTarget> target;
        if (motion.clock || motion.ownShip) {
            target = std::make_shared<SailingTarget>(id, motion);
            ais.add(target);
        } else {
            // add replaces a target of the same id, so when the file repeats an id, the last entry
            // wins.
            target = ais.add(SimTarget::Ais, id);
        }
        target->setPosition(QGeoCoordinate(entry.value(QLatin1String("latitude")).toDouble(),
                                           entry.value(QLatin1String("longitude")).toDouble()));
        // The Mmsi attribute holds the plain MMSI, without the bits that the id carries.
        target->setAttribute(SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(SimTarget::StationKind, entry.value(QLatin1String("kind")).toInt());
        target->setAttribute(SimTarget::Lost, entry.value(QLatin1String("lost")).toBool());
        target->setAttribute(TrafficName, entry.value(QLatin1String("name")).toString());
        if (entry.contains(QLatin1String("callSign")))
            target->setAttribute(TrafficCallSign, entry.value(QLatin1String("callSign")).toString());
        setNumber(*target, TrafficCog, entry, "course");
        setNumber(*target, TrafficSog, entry, "speed");
        setNumber(*target, TrafficHdg, entry, "heading");
        if (auto const sailing = std::dynamic_pointer_cast<SailingTarget>(target)) {
            if (entry.contains(QLatin1String("lostAfter")))
                sailing->setLostAfter(entry.value(QLatin1String("lostAfter")).toDouble());
            if (entry.contains(QLatin1String("goneAfter")))
                sailing->setAttribute(lifetime::kGoneAfterSeconds, entry.value(QLatin1String("goneAfter")).toDouble());
        }
    }
    return true;
}

} // namespace sim
