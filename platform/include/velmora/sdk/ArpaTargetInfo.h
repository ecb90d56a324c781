#pragma once
// The chart engine's record of one ARPA target; a field is set only when the tracker knows it.
// Nautical miles, minutes, degrees, knots.

#include <optional>
#include <string>

struct ARPATargetInfo {
    std::optional<std::u32string> name;
    std::optional<unsigned int> number;
    std::optional<double> cpa;
    std::optional<double> tcpa;
    std::optional<double> cog;
    std::optional<double> sog;
    std::optional<double> brgTrue;
    std::optional<double> brgRel;
    std::optional<double> dist;
    std::optional<double> lat;
    std::optional<double> lon;
    std::optional<bool> isLost;
    std::optional<bool> isRef;
    std::optional<unsigned int> refValue;
};
