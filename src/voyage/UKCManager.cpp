#include "UKCManager.h"

#include <algorithm>
#include <cmath>

namespace velmora::ecs {

namespace {

// Equal within a relative 1e-12; a NaN is never equal.
bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

} // namespace

QString const UKCManager::kNoUkcSafety = QStringLiteral("NoUKCSafety");

UKCManager::UKCManager(QObject* parent) : QObject(parent) {}

void UKCManager::initialize()
{
}

void UKCManager::setSafetyDepth(double depth)
{
    if (fuzzyEqual(m_safetyDepth, depth))
        return;
    m_safetyDepth = depth;
    emit safetyDepthChanged();
}

void UKCManager::setWaterLevel(double level)
{
    if (fuzzyEqual(m_waterLevel, level))
        return;
    m_waterLevel = level;
    emit waterLevelChanged();
}

void UKCManager::setUkcEnabled(bool enabled)
{
    if (m_ukcEnabled == enabled)
        return;
    m_ukcEnabled = enabled;
    emit ukcEnabledChanged();
}

} // namespace velmora::ecs
