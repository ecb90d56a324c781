/*
 * Turns the targets of one book into the symbols a scene draws, and holds the reading helpers the
 * alarms share. portrayTargets checks the manager's layer switch first. It then takes each listed
 * target that has an id and a valid position, applies the AIS filters and the sleeping rule, and
 * fills the symbol's motion, label, and lost, dangerous and selected states. Scene settings arrive
 * through the codes that targetPortrayalProperties copies, and manager settings through
 * SimManagerProperties, whose all() returns a copy taken under its lock. The helpers turn missing
 * or unusable values into a default or NaN, so that tests against them come out false.
 */
#include "SimTargetPortrayal.h"
#include "SimTraffic.h"

#include <cmath>

namespace sim {

namespace {

// Portrayal properties of a scene (each one listed in targetPortrayalProperties too). The vector
// lengths are times in seconds, as the module gives own ship's (1003).
enum SceneProperty {
    ArpaVectorLength = 2001,
    AisVectorLength = 3007,
    AisMmsiLabel = 3014,
    AisDataLabel = 3015,
    AisShowBaseStation = 3016,
    AisShowSarAircraft = 3017,
    AisShowSart = 3018,
    AisShowRealAtons = 3019,
    AisShowVirtualAtons = 3020,
    AisShowSleeping = 3022,
    AisShowClassA = 3024,
    AisShowClassB = 3025,
    AisFilterByRange = 3030,
    AisFilterRadius = 3031, // nautical miles
    AisFilterEnabled = 3034,
    AisShowSynthetic = 3039,
};

// Properties of the AIS and ARPA managers.
enum ManagerProperty {
    LayerShown = 0,
    CpaLimit = 2014,  // nautical miles
    TcpaLimit = 2015, // seconds
    NoCpaTcpa = 2041,
};

// Target attributes read. A radar track carries its CPA and TCPA under codes of its own.
enum TargetAttribute {
    Cog = 52002,
    Hdg = 52004,
    Sog = 52006,
    Name = 52043,
    TrackCpa = 52047,
    TrackTcpa = 52048,
    Cpa = 52049,
    Tcpa = 52050,
};

// A missing attribute reads as false.
bool attributeFlag(ITarget const& target, int code)
{
    QVariant value;
    return target.getAttributeValue(code, value) && value.toBool();
}

// A heading the engine does not know reads 511 (or anything outside a turn).
double validAngle(double degrees)
{
    // A NaN input, such as a missing attribute, stays NaN because both comparisons are false.
    return degrees >= 0.0 && degrees <= 360.0 ? degrees : NAN;
}

// A station kind not listed here, class A and B among them, and a target with no station kind are
// drawn as vessels.
TargetSymbol::Kind aisKind(int stationKind)
{
    switch (stationKind) {
    case SimTarget::BaseStation: return TargetSymbol::Kind::BaseStation;
    case SimTarget::SarAircraft: return TargetSymbol::Kind::SarAircraft;
    case SimTarget::SartDevice: return TargetSymbol::Kind::Sart;
    case SimTarget::Aton: return TargetSymbol::Kind::Aton;
    case SimTarget::VirtualAton: return TargetSymbol::Kind::VirtualAton;
    default: return TargetSymbol::Kind::Vessel;
    }
}

// Whether the AIS filters let a target of this kind through.
bool passesAisFilter(std::map<int, QVariant> const& scene, ITarget const& target, unsigned long id, int stationKind)
{
    if (!propertyFlag(scene, AisFilterEnabled, false))
        return true;
    if ((id & kSyntheticTargetBit) && !propertyFlag(scene, AisShowSynthetic, true))
        return false;
    // 0 for a station kind with no show setting of its own; such a target is not hidden by kind.
    int const shownBy = [stationKind]() -> int {
        switch (stationKind) {
        case SimTarget::ClassA: return AisShowClassA;
        case SimTarget::ClassB: return AisShowClassB;
        case SimTarget::BaseStation: return AisShowBaseStation;
        case SimTarget::SarAircraft: return AisShowSarAircraft;
        case SimTarget::SartDevice: return AisShowSart;
        case SimTarget::Aton: return AisShowRealAtons;
        case SimTarget::VirtualAton: return AisShowVirtualAtons;
        default: return 0;
        }
    }();
    if (shownBy && !propertyFlag(scene, shownBy, true))
        return false;
    // With range filtering on but no radius set, the radius reads infinity and nothing is dropped.
    // A target whose distance cannot be measured is kept.
    if (propertyFlag(scene, AisFilterByRange, false)) {
        double const distance = targetNumber(target, SimTarget::DistanceNm);
        if (std::isfinite(distance) && distance > propertyNumber(scene, AisFilterRadius, INFINITY))
            return false;
    }
    return true;
}

// The name, if the data label is on and the name is not empty, then the MMSI, if the MMSI label is
// on, joined by one space. Empty when both labels are off.
QString labelOf(ITarget const& target, std::map<int, QVariant> const& scene)
{
    QStringList parts;
    QVariant value;
    if (propertyFlag(scene, AisDataLabel, false) && target.getAttributeValue(Name, value) && !value.toString().isEmpty())
        parts << value.toString();
    if (propertyFlag(scene, AisMmsiLabel, false) && target.getAttributeValue(SimTarget::Mmsi, value))
        parts << value.toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

// An invalid QVariant counts as missing and gives `otherwise`.
bool propertyFlag(std::map<int, QVariant> const& properties, int code, bool otherwise)
{
    auto const found = properties.find(code);
    return found == properties.end() || !found->second.isValid() ? otherwise : found->second.toBool();
}

// A missing code leaves ok false, so `otherwise` is returned. So does a value that does not
// convert or is infinite. Example: "0.5" reads 0.5, while "abc" reads `otherwise`.
double propertyNumber(std::map<int, QVariant> const& properties, int code, double otherwise)
{
    auto const found = properties.find(code);
    bool ok = false;
    double const value = found == properties.end() ? otherwise : found->second.toDouble(&ok);
    return ok && std::isfinite(value) ? value : otherwise;
}

// NaN unless the attribute exists and converts to a finite double. Callers test isfinite, or rely
// on NaN comparing false.
double targetNumber(ITarget const& target, int code)
{
    QVariant value;
    bool ok = false;
    double const number = target.getAttributeValue(code, value) ? value.toDouble(&ok) : NAN;
    return ok && std::isfinite(number) ? number : NAN;
}

// A later set of the same code replaces the earlier value. An invalid QVariant is stored, and the
// readers above then treat it as missing.
void SimManagerProperties::set(int code, QVariant const& value)
{
    std::lock_guard lock(m_mutex);
    m_values[code] = value;
}

// A copy, so callers read one consistent set without holding the lock.
std::map<int, QVariant> SimManagerProperties::all() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

// Only the codes in kRead are copied, so no other scene property reaches the target layers. Codes
// the scene lacks stay absent, and the readers' defaults then apply.
std::map<int, QVariant> targetPortrayalProperties(std::map<int, QVariant> const& scene)
{
    static constexpr SceneProperty kRead[] = {
        ArpaVectorLength,   AisVectorLength,  AisMmsiLabel,     AisDataLabel,    AisShowBaseStation,
        AisShowSarAircraft, AisShowSart,      AisShowRealAtons, AisShowVirtualAtons, AisShowSleeping,
        AisShowClassA,      AisShowClassB,    AisFilterByRange, AisFilterRadius, AisFilterEnabled,
        AisShowSynthetic,
    };
    std::map<int, QVariant> read;
    for (SceneProperty const code : kRead) {
        auto const found = scene.find(code);
        if (found != scene.end())
            read.insert(*found);
    }
    return read;
}

// Never dangerous when the manager turned CPA/TCPA off or lacks either limit. The TCPA attribute
// is in minutes and the limit in seconds, hence the factor of 60.
bool isDangerous(ITarget const& target, int targetType, std::map<int, QVariant> const& manager)
{
    if (propertyFlag(manager, NoCpaTcpa, false) || !manager.count(CpaLimit) || !manager.count(TcpaLimit))
        return false;
    bool const track = targetType == SimTarget::Arpa;
    double const cpa = targetNumber(target, track ? TrackCpa : Cpa);
    double const tcpaMinutes = targetNumber(target, track ? TrackTcpa : Tcpa);
    // Example: CPA 0.4 NM and TCPA 5 min against limits of 0.5 NM and 360 s give 0.4 <= 0.5 and
    // 300 <= 360, so dangerous. A negative TCPA (closest point already passed) is not dangerous.
    return std::isfinite(cpa) && std::isfinite(tcpaMinutes) && cpa <= propertyNumber(manager, CpaLimit, 0.0)
        && tcpaMinutes >= 0.0 && tcpaMinutes * 60.0 <= propertyNumber(manager, TcpaLimit, 0.0);
}

std::vector<TargetSymbol> portrayTargets(SimTargetBook const& book, int targetType,
                                         std::map<int, QVariant> const& scene,
                                         std::map<int, QVariant> const& manager)
{
    std::vector<TargetSymbol> symbols;
    // The layer switch (code 0) defaults to shown; only an explicit false empties the layer.
    if (!propertyFlag(manager, LayerShown, true))
        return symbols;
    bool const ais = targetType == SimTarget::Ais;
    // kDefaultVectorSeconds applies when the scene set no finite length for this layer.
    double const vectorSeconds = propertyNumber(scene, ais ? AisVectorLength : ArpaVectorLength, kDefaultVectorSeconds);
    // The selection is read once before listing, so a target marked in between is drawn unselected
    // until the next call.
    std::set<unsigned long> const selected = book.selected();
    TargetList targets;
    book.list(targets, nullptr);
    for (std::shared_ptr<ITarget> const& target : targets) {
        unsigned long id = 0;
        TargetSymbol symbol;
        // A target without an id or a valid position cannot be placed, so it is skipped.
        if (!target || !target->getId(id) || !target->getPosition(symbol.position) || !symbol.position.isValid())
            continue;
        symbol.id = id;
        if (ais) {
            QVariant kind;
            int const stationKind = target->getAttributeValue(SimTarget::StationKind, kind) ? kind.toInt() : 0;
            if (!passesAisFilter(scene, *target, id, stationKind))
                continue;
            symbol.kind = aisKind(stationKind);
            // Only vessels are activated; the rest are always shown as they are.
            symbol.sleeping = symbol.kind == TargetSymbol::Kind::Vessel && !attributeFlag(*target, SimTarget::Activated);
            // A sleeping vessel is dropped only when the scene explicitly hides sleeping targets.
            if (symbol.sleeping && !propertyFlag(scene, AisShowSleeping, true))
                continue;
            symbol.label = labelOf(*target, scene);
        } else {
            symbol.kind = TargetSymbol::Kind::Arpa;
        }
        // A heading or COG outside 0 to 360 reads NaN. SOG is passed on as read, and is NaN when
        // missing.
        symbol.heading = validAngle(targetNumber(*target, Hdg));
        symbol.cog = validAngle(targetNumber(*target, Cog));
        symbol.sog = targetNumber(*target, Sog);
        symbol.vectorSeconds = vectorSeconds;
        // Only the Lost attribute marks a symbol lost, and a lost symbol is never drawn dangerous.
        symbol.lost = attributeFlag(*target, SimTarget::Lost);
        symbol.dangerous = !symbol.lost && isDangerous(*target, targetType, manager);
        symbol.selected = selected.count(id) > 0;
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

} // namespace sim
