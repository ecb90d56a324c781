/*
 * Keeps a power device's last read values and passes update requests to its client, which must be
 * set for update() to ask for anything; raw service numbers are mapped into the enum and
 * percentage ranges.
 */
#include "UPowerDevice.h"

#include "sensors/UPower.h"

#include <algorithm>
#include <cmath>

UPowerDevice::UPowerDevice(QDBusObjectPath const& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
}

void UPowerDevice::update()
{
    if (m_client)
        m_client->readDevice(this);
}

void UPowerDevice::setType(uint type)
{
    // A type code above TypePhone becomes TypeUnknown, and a state code above
    // StatePendingDischarge likewise becomes StateUnknown.
    m_type = type <= TypePhone ? static_cast<Type>(type) : TypeUnknown;
}

void UPowerDevice::setValues(Values const& values)
{
    // Whatever the service reports, a whole number from 0 to 100.
    m_percentage = std::isfinite(values.percentage)
        ? static_cast<int>(std::lround(std::clamp(values.percentage, 0.0, 100.0)))
        : 0;
    m_timeToEmpty = values.timeToEmpty;
    m_timeToFull = values.timeToFull;
    m_state = values.state <= StatePendingDischarge ? static_cast<State>(values.state) : StateUnknown;
}
