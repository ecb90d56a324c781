/*
 * Decides, on each timer tick, which target alarms hold and keeps the alert manager in step with
 * them. check() locks the alert manager and each source's book and property set, skipping any that
 * have gone, then tests every listed target against each row of kKinds through rules::holds. An
 * alarm that holds for the first time is raised once, and its key is kept in m_standing. Any
 * standing alarm that held on no target in this pass is ended and forgotten. The CPA/TCPA test is
 * the same isDangerous the portrayal uses.
 */
#include "SimTargetAlarms.h"

#include "SimSiblings.h"

#include <QString>

#include <cmath>
#include <set>

namespace sim {

// In a namespace of their own: the unity build joins this file's unnamed namespace with those of
// the other target files.
namespace {
namespace rules {

// The target settings of the managers (as the module hands them on, NM and seconds).
enum ManagerProperty {
    GuardZoneRadius = 2018,
    LostZoneRadius = 2019,
    LostTargetAlarm = 2072,
    CpaTcpaAlarm = 2073,
    GuardZoneAlarm = 2076,
};

// kTrackLost is the track-status value that isLost treats as a lost radar track.
enum Attribute { Name = 52043, TrackNumber = 52070, TrackStatus = 52083, NavigationalStatus = 52102 };
constexpr unsigned kTrackLost = 1;
// The navigational status a SART, an AIS MOB or an EPIRB-AIS reports while it is active (15 in test).
constexpr int kDeviceActive = 14;

// One row per alarm kind: the id the alert key is made with, the priority and category passed to
// raise(), and the title that opens the text and names the key.
struct KindText {
    SimTargetAlarms::Kind kind;
    std::int32_t alertId;
    std::int32_t priority; // 1 warning, 2 alarm
    std::int32_t category;
    char const* title;
};
// Every row is tried on every target, so one target can stand in several alarms at once, one per
// row that holds.
KindText const kKinds[] = {
    {SimTargetAlarms::CpaTcpa, 3201, 2, 0, "CPA/TCPA"},
    {SimTargetAlarms::GuardZone, 3202, 2, 0, "Guard zone"},
    {SimTargetAlarms::LostTarget, 3203, 1, 1, "Lost target"},
    {SimTargetAlarms::ActiveSart, 3204, 2, 0, "AIS-SART active"},
};

// 0 when the target carries no station-kind attribute.
int stationKind(ITarget const& target)
{
    QVariant kind;
    return target.getAttributeValue(SimTarget::StationKind, kind) ? kind.toInt() : 0;
}

// 0 for a missing, non-numeric, non-finite or non-positive MMSI, so callers can test the result as
// a flag. A fractional value is truncated.
std::uint64_t mmsiOf(ITarget const& target)
{
    double const mmsi = targetNumber(target, SimTarget::Mmsi);
    return std::isfinite(mmsi) && mmsi > 0 ? static_cast<std::uint64_t>(mmsi) : 0;
}

// A radar track is a vessel; of the AIS stations only class A and B are.
bool isVessel(ITarget const& target, int targetType)
{
    int const kind = stationKind(target);
    return targetType == SimTarget::Arpa || kind == SimTarget::ClassA || kind == SimTarget::ClassB;
}

// A target is lost when its Lost attribute is true. A radar track is also lost when its track
// status equals kTrackLost, even without that attribute.
bool isLost(ITarget const& target, int targetType)
{
    QVariant value;
    if (target.getAttributeValue(SimTarget::Lost, value) && value.toBool())
        return true;
    return targetType == SimTarget::Arpa && target.getAttributeValue(TrackStatus, value) && value.toUInt() == kTrackLost;
}

// A missing radius reads NaN, and any comparison with NaN is false, so nothing is within until the
// radius is set. A target whose distance cannot be measured is never within.
bool withinRadius(ITarget const& target, std::map<int, QVariant> const& properties, int radiusCode)
{
    double const distance = targetNumber(target, SimTarget::DistanceNm);
    return std::isfinite(distance) && distance <= propertyNumber(properties, radiusCode, NAN);
}

// Each kind except the active device first needs its manager setting, which defaults to off. The
// guard zone and the active device apply to AIS targets only.
bool holds(SimTargetAlarms::Kind kind, ITarget const& target, int targetType,
           std::map<int, QVariant> const& properties)
{
    bool const ais = targetType == SimTarget::Ais;
    switch (kind) {
    case SimTargetAlarms::CpaTcpa:
        return propertyFlag(properties, CpaTcpaAlarm, false) && isVessel(target, targetType)
            && !isLost(target, targetType) && isDangerous(target, targetType, properties);
    case SimTargetAlarms::GuardZone:
        return ais && propertyFlag(properties, GuardZoneAlarm, false) && isVessel(target, targetType)
            && !isLost(target, targetType) && withinRadius(target, properties, GuardZoneRadius);
    case SimTargetAlarms::LostTarget:
        return propertyFlag(properties, LostTargetAlarm, false) && isVessel(target, targetType)
            && isLost(target, targetType) && withinRadius(target, properties, LostZoneRadius);
    case SimTargetAlarms::ActiveSart:
        return ais && stationKind(target) == SimTarget::SartDevice && !isLost(target, targetType)
            && targetNumber(target, NavigationalStatus) == kDeviceActive;
    }
    // Reached only for a value outside the enum.
    return false;
}

// The target as the officer knows it: its name, else its MMSI, else its track number.
QString targetLabel(ITarget const& target, unsigned long id)
{
    QVariant value;
    if (target.getAttributeValue(Name, value) && !value.toString().trimmed().isEmpty())
        return value.toString().trimmed();
    if (std::uint64_t const mmsi = mmsiOf(target))
        return QString::number(mmsi);
    double const number = targetNumber(target, TrackNumber);
    return std::isfinite(number) ? QString::number(static_cast<long long>(number)) : QString::number(id);
}

// The active devices by the first three digits of their MMSI.
QString kindTitle(KindText const& kind, ITarget const& target)
{
    if (kind.kind != SimTargetAlarms::ActiveSart)
        return QString::fromLatin1(kind.title);
    switch (mmsiOf(target) / 1000000) {
    case 972: return QStringLiteral("AIS MOB active");
    case 974: return QStringLiteral("EPIRB-AIS active");
    default: return QString::fromLatin1(kind.title);
    }
}

} // namespace rules
} // namespace

// The timer calls check() on each timeout once start() has run. Held weakly, the alert manager,
// books and property sets may go away first; check() then skips them.
SimTargetAlarms::SimTargetAlarms(std::weak_ptr<SimAlertsManager> alerts, std::vector<Source> sources)
    : m_alerts(std::move(alerts)), m_sources(std::move(sources))
{
    m_timer.callOnTimeout([this] { check(); });
}

void SimTargetAlarms::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void SimTargetAlarms::check()
{
    // Without the alert manager nothing is raised or ended, and m_standing is left for a later
    // check.
    std::shared_ptr<SimAlertsManager> const alerts = m_alerts.lock();
    if (!alerts)
        return;
    // The alarms found holding in this pass; any standing alarm not in this set is ended below.
    std::set<AlarmId> holding;
    for (Source const& source : m_sources) {
        std::shared_ptr<SimTargetBook const> const book = source.book.lock();
        std::shared_ptr<SimManagerProperties const> const properties = source.properties.lock();
        // A source whose book or properties have gone contributes nothing, so its standing alarms
        // end below.
        if (!book || !properties)
            continue;
        // A copy taken once per source, so a set() from another thread during the pass cannot
        // change the rules halfway.
        std::map<int, QVariant> const settings = properties->all();
        TargetList targets;
        book->list(targets, nullptr);
        for (std::shared_ptr<ITarget> const& target : targets) {
            unsigned long id = 0;
            // A target without a known id cannot be keyed, so it raises nothing.
            if (!target || !target->getId(id))
                continue;
            for (rules::KindText const& kind : rules::kKinds) {
                if (!rules::holds(kind.kind, *target, source.targetType, settings))
                    continue;
                // The target type is part of the id, so an AIS target and a radar track with the
                // same id stay apart.
                AlarmId const alarm{kind.kind, source.targetType, id};
                holding.insert(alarm);
                // Already raised: it is recorded as holding so the sweep below keeps it, but it is
                // not raised again.
                if (m_standing.count(alarm))
                    continue;
                QString const title = rules::kindTitle(kind, *target);
                QString const text = title + QStringLiteral(": ") + rules::targetLabel(*target, id);
                // The key's name uses the row's fixed title, the source and the id, e.g. "Lost
                // target ARPA 12". It therefore does not change with the target's name or with the
                // MOB/EPIRB title.
                QString const name = QStringLiteral("%1 %2 %3")
                                         .arg(QString::fromLatin1(kind.title),
                                              source.targetType == SimTarget::Arpa ? QStringLiteral("ARPA")
                                                                                  : QStringLiteral("AIS"))
                                         .arg(id);
                auto key = alerts->createAlertKey(L"", name.toStdWString(), kind.alertId);
                alerts->raise(key, kind.priority, kind.category, title.toStdWString(), text.toStdWString(),
                              text.toStdWString());
                m_standing.emplace(alarm, std::move(key));
            }
        }
    }
    // erase returns the next entry, so the iterator advances only when an alarm is kept.
    for (auto it = m_standing.begin(); it != m_standing.end();) {
        if (holding.count(it->first)) {
            ++it;
            continue;
        }
        alerts->end(it->second);
        it = m_standing.erase(it);
    }
}

} // namespace sim
