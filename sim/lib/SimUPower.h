#pragma once
// Stand-in for the system's power service: present or gone, on battery or on line power, and a list
// of power devices whose properties the tests and the host set.

#include <velmora/upower/IUPower.h>

#include <map>
#include <string>
#include <utility>

namespace sim {

class SimUPower : public velmora::upower::IUPower {
public:
    bool available() override { return m_available; }
    bool onBattery() override { return m_available && m_onBattery; }
    std::vector<std::string> devices() override;
    std::optional<velmora::upower::PowerDevice> device(std::string const& path) override;

    void setAvailable(bool available) { m_available = available; }
    void setOnBattery(bool onBattery) { m_onBattery = onBattery; }
    // Adds the device under the path or replaces its properties.
    void setDevice(std::string const& path, velmora::upower::PowerDevice device) { m_devices[path] = std::move(device); }
    void removeDevice(std::string const& path) { m_devices.erase(path); }

private:
    bool m_available = true;
    bool m_onBattery = false;
    std::map<std::string, velmora::upower::PowerDevice> m_devices;
};

} // namespace sim
