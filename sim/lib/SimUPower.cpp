/*
 * Answers device queries from the map the setters fill; while the service is marked unavailable,
 * the device list is empty and every lookup gives no device.
 */
#include "SimUPower.h"

namespace sim {

std::vector<std::string> SimUPower::devices()
{
    std::vector<std::string> paths;
    if (!m_available)
        return paths;
    for (auto const& entry : m_devices)
        paths.push_back(entry.first);
    return paths;
}

std::optional<velmora::upower::PowerDevice> SimUPower::device(std::string const& path)
{
    auto const found = m_devices.find(path);
    if (!m_available || found == m_devices.end())
        return std::nullopt;
    return found->second;
}

} // namespace sim
