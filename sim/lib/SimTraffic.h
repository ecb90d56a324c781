#pragma once
// The traffic scenario of the simulated bridge: AIS targets read from a plain JSON file
// (sim/data/traffic.json) into the AIS manager's book. The targets keep their place; distance,
// bearing, CPA and TCPA are not computed.

#include "SimTargets.h"

#include <QString>

namespace sim {

// Adds the scenario's targets to the book; false with the reason when the file cannot be read.
bool loadTraffic(QString const& path, SimTargetBook& ais, QString& error);

} // namespace sim
