#pragma once
// Stand-ins for the sibling modules: alert manager, markers, routes, sensor manager,
// synchronisation, logbook, NAVTEX and radar. Each answers its identifier and its getter.

#include "HostJournal.h"
#include "SimLogBook.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/logbook/ILogbook.h>
#include <velmora/markers/IMarkers.h>
#include <velmora/navtex/INavtex.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/routes/IRoutes.h>
#include <velmora/sensors/ISensorManager.h>
#include <velmora/sync/ISynchronizationPlugin.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// The alert list of the simulated bridge.
// The alerts of the bridge alert management, kept in memory. Called from any thread.
class SimAlertsManager : public velmora::bam::IAlertsManager {
public:
    std::vector<std::shared_ptr<velmora::bam::IAlert>> getAlerts(std::string const& filter) const override;
    bool removeAlert(std::string const& key) override;
    void silenceAll() override;
    std::shared_ptr<velmora::bam::AlertsStatus const> getStatus() const override;
    bool raiseAlert(std::shared_ptr<velmora::bam::IAlert> const& alert) override;

    // Raises an alert with that key and identifier (replacing one of the same key); a new alert
    // sounds again.
    void raise(std::string const& key, std::int32_t id);
    // Called, on the caller's thread, after every change of the alerts or of the sound.
    void setOnChange(std::function<void()> onChange);

private:
    void changed();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<velmora::bam::IAlert>> m_alerts;
    bool m_silenced = false;
    std::function<void()> m_onChange;
};

class SimAlertManagerPlugin : public velmora::bam::IAlertManagerPlugin {
public:
    explicit SimAlertManagerPlugin(HostJournal& journal) : m_journal(journal) {}
    InterfaceInfo const& interfaceInfo() const override;
    void setTalkerId(std::string const& talkerId) override;
    std::weak_ptr<velmora::bam::IAlertsManager> getAlertsManager() override;
    std::string talkerId() const { return m_talkerId; }
    std::shared_ptr<SimAlertsManager> alertsManager() const { return m_manager; }

private:
    HostJournal& m_journal;
    std::string m_talkerId;
    std::shared_ptr<SimAlertsManager> m_manager = std::make_shared<SimAlertsManager>();
};

class SimMarkers : public IMarkers {
public:
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<IMarkersDatabase> getMarkersDatabase() override { return m_database; }

private:
    std::shared_ptr<IMarkersDatabase> m_database = std::make_shared<IMarkersDatabase>();
};

class SimRoutes : public IRoutes {
public:
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<IRoutesDatabaseManager> getRoutesDatabaseManager() override { return m_database; }

private:
    std::shared_ptr<IRoutesDatabaseManager> m_database =
        std::make_shared<IRoutesDatabaseManager>();
};

class SimSensorManager : public velmora::sensors::ISensorManager {
public:
    InterfaceInfo const& interfaceInfo() const override;
    void getSensorConfigs(std::vector<velmora::sensors::SensorConfig>& sensors) const override;
    // The configured sensors the manager hands out.
    void setSensorConfigs(std::vector<velmora::sensors::SensorConfig> sensors);

private:
    mutable std::mutex m_mutex;
    std::vector<velmora::sensors::SensorConfig> m_sensors;
};

class SimSynchronization : public velmora::sync::ISynchronizationPlugin {
public:
    InterfaceInfo const& interfaceInfo() const override;
};

class SimLogbook : public ILogbookPlugin {
public:
    // An empty path keeps the logbook in memory.
    explicit SimLogbook(QString const& databasePath = {})
        : m_logBook(std::make_shared<SimLogBook>(databasePath)) {}
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<ILogBook> getLogBook() override { return m_logBook; }
    std::shared_ptr<SimLogBook> logBook() const { return m_logBook; }

private:
    std::shared_ptr<SimLogBook> m_logBook;
};

class SimNavtex : public INavtexPlugin {
public:
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<velmora::INavtex> getNavtex() override { return m_navtex; }

private:
    std::shared_ptr<velmora::INavtex> m_navtex = std::make_shared<velmora::INavtex>();
};

class SimRadar : public IRadarPlugin {
public:
    InterfaceInfo const& interfaceInfo() const override;
};

} // namespace sim
