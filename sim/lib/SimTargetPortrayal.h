#pragma once
// How the stand-in engine's AIS and ARPA target layers portray the targets of their managers'
// books: which targets a scene shows (the AIS or ARPA layer on, the AIS filters, sleeping
// targets), and for each its kind, motion, state and label. The scenes read the settings they
// were given as portrayal properties, the managers' own properties (layer on/off, CPA and TCPA
// limits) come from the managers.
//
// Threads: any. The books and the property sets guard themselves.

#include "SimChartView.h"
#include "SimTargets.h"

#include <QStringList>
#include <QVariant>

#include <map>
#include <mutex>
#include <vector>

namespace sim {

// The properties an AIS or ARPA manager was given, by code.
class SimManagerProperties {
public:
    void set(int code, QVariant const& value);
    std::map<int, QVariant> all() const;

private:
    mutable std::mutex m_mutex;
    std::map<int, QVariant> m_values;
};

// A property as a flag or a finite number; `otherwise` when it is missing or not one.
bool propertyFlag(std::map<int, QVariant> const& properties, int code, bool otherwise);
double propertyNumber(std::map<int, QVariant> const& properties, int code, double otherwise);
// A target's attribute as a finite number; NaN when it is missing or not one.
double targetNumber(ITarget const& target, int code);

// The targets of one book a scene shows, as it draws them. `targetType` is SimTarget::Ais or
// SimTarget::Arpa; `scene` the scene's portrayal properties, `manager` the manager's properties.
// Those of a scene's portrayal properties that the target layers read.
std::map<int, QVariant> targetPortrayalProperties(std::map<int, QVariant> const& scene);

// Whether the target's CPA is within the manager's CPA limit and its TCPA between 0 and the TCPA
// limit, with CPA and TCPA computed (by the manager's codes). `targetType` as for portrayTargets.
bool isDangerous(ITarget const& target, int targetType, std::map<int, QVariant> const& manager);

std::vector<TargetSymbol> portrayTargets(SimTargetBook const& book, int targetType,
                                         std::map<int, QVariant> const& scene,
                                         std::map<int, QVariant> const& manager);

} // namespace sim
