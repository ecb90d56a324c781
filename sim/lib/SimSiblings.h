#pragma once
// Stand-ins for the sibling modules: alert manager, markers, routes, synchronisation, logbook and
// radar (NAVTEX: SimNavtex.h, sensor manager: SimSensorManager.h). Each answers its identifier and
// its getter.

#include "HostJournal.h"
#include "RecentRecords.h"
#include "SimLogBook.h"
#include "SimMarkersDatabase.h"
#include "SimRoutesDatabaseManager.h"
#include "SimSensorManager.h"
#include "SimTargets.h"
#include "SimTraffic.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/logbook/ILogbook.h>
#include <velmora/markers/IMarkers.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/routes/IRoutes.h>
#include <velmora/sync/ISynchronizationPlugin.h>

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QFile;

namespace sim {

// One call of the keyed alert operations, as the stand-in received it.
struct AlertCall {
    std::string operation; // "createAlertKey", "raise", "raiseWithEscalation", "end", "remove",
                           // "query", "getFilteredAlerts", "acknowledge"
    std::wstring name;     // the key's name and id (empty, 0 for the filtered list)
    std::int32_t id = 0;
    std::int32_t priority = 0;
    std::int32_t category = 0;
    std::wstring title;
    std::wstring text;
    std::wstring displayText;
    std::int32_t escalationCategory = 0;
    std::int64_t escalationMs = 0;
    std::wstring escalationName;
    std::int32_t escalationId = 0;
};

// An alert standing in the list.
struct StandingAlert {
    std::string key;
    std::int32_t id = 0;
    std::int32_t priority = 0;
    std::wstring title;
    std::wstring text;
    std::wstring displayText;
    std::int32_t category = 0;
    velmora::bam::AlertState state = velmora::bam::Unacknowledged;
};

// The alerts of the bridge alert management, kept in memory. Called from any thread. Keyed
// alerts: keys are equal by name and id; an ended or removed alert leaves the list; an escalation
// that falls due while its alert still stands raises the escalation key's alert, checked at every
// call (and by checkEscalations).
//
// States: a new caution is normal (0), a new warning, alarm or emergency alarm unacknowledged (5);
// silenceAll moves unacknowledged alerts to silenced (4), acknowledge moves unacknowledged and
// silenced alerts to acknowledged (2). Ended alerts leave the list at once, so the stand-in shows
// no rectified (3) and no transferred (1) alert.
//
// After every change the change listener receives the reason (bam::AlertChangedReason) and the
// alert: 0 a new alert, 1 new texts, 2 ended, 3 removed, 4 escalated, 5 acknowledged, 6 silenced
// (one per silenced alert; with no alert when none was sounding). A new raise (0) makes a caution
// the operator had read unread again; 5, 6 and 8 keep it read. The bridge hands the listener's
// events to the dispatcher, which delivers them later: never from inside acknowledge.
class SimAlertsManager : public velmora::bam::IAlertsManager {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds

    std::vector<std::shared_ptr<velmora::bam::IAlert>> getAlerts(std::string const& filter) const override;
    bool removeAlert(std::string const& key) override;
    void silenceAll() override;
    std::shared_ptr<velmora::bam::AlertsStatus const> getStatus() const override;
    bool raiseAlert(std::shared_ptr<velmora::bam::IAlert> const& alert) override;

    std::shared_ptr<velmora::bam::IAlertKey> createAlertKey(std::wstring const& text, std::wstring const& name,
                                                            std::int32_t id) override;
    bool raise(std::shared_ptr<velmora::bam::IAlertKey> const& key, std::int32_t priority, std::int32_t category,
               std::wstring const& title, std::wstring const& text, std::wstring const& displayText) override;
    bool raiseWithEscalation(std::shared_ptr<velmora::bam::IAlertKey> const& key, std::int32_t priority,
                             std::int32_t category, std::wstring const& title, std::wstring const& text,
                             std::wstring const& displayText, std::int32_t escalationCategory,
                             std::int64_t escalationMs,
                             std::shared_ptr<velmora::bam::IAlertKey> const& escalationKey) override;
    bool end(std::shared_ptr<velmora::bam::IAlertKey> const& key) override;
    bool remove(std::shared_ptr<velmora::bam::IAlertKey> const& key) override;
    std::shared_ptr<velmora::bam::IAlert> query(std::shared_ptr<velmora::bam::IAlertKey> const& key) const override;
    std::vector<std::shared_ptr<velmora::bam::IAlert>> getFilteredAlerts(
        std::shared_ptr<velmora::bam::IAlertFilter> const& filter) const override;
    // (1, 1): the list filter (property 3, the lowest state listed; 0 after creation); else none.
    std::shared_ptr<velmora::bam::IAlertFilter> createFilter(int kind, int scope) override;
    // Higher priority first, then alerts waiting for acknowledgement, then the newest.
    std::deque<std::shared_ptr<velmora::bam::IAlert>> getAlerts(
        std::shared_ptr<velmora::bam::IAlertFilter> const& filter) const override;
    bool acknowledge(std::shared_ptr<velmora::bam::IAlertKey> const& key) override;

    // Raises an alert with that key and identifier (replacing one of the same key); a new alert
    // sounds again.
    void raise(std::string const& key, std::int32_t id, std::int32_t priority = 1, std::wstring const& text = {});
    // Called, on the caller's thread, after every change of the alerts or of the sound.
    void setOnChange(std::function<void(velmora::bam::AlertEventInfo const&)> onChange);
    // Inspection: the keyed calls in order (the newest, see RecentRecords), and the alerts standing now.
    std::vector<AlertCall> calls() const;
    std::vector<StandingAlert> standing() const;
    void clearCalls();
    // Replaces the steady clock that times escalations.
    void setClock(Clock clock);
    // Replaces the wall clock (seconds since 1970) that stamps the raise times.
    void setWallClock(Clock seconds);
    // Raises the escalated alerts whose time has come.
    void checkEscalations() const;

private:
    struct Escalation {
        std::shared_ptr<velmora::bam::IAlertKey> key;
        std::shared_ptr<velmora::bam::IAlertKey> escalationKey;
        std::int64_t due = 0;
    };
    void changed(std::int32_t reason, std::shared_ptr<velmora::bam::IAlert> const& alert) const;
    std::int64_t wallSeconds() const;
    void record(AlertCall call) const;
    // With the mutex held; the change to announce, if any.
    std::optional<velmora::bam::AlertEventInfo> raiseLocked(std::shared_ptr<velmora::bam::IAlertKey> const& key,
                                                            std::int32_t priority, std::int32_t category,
                                                            std::wstring const& title, std::wstring const& text,
                                                            std::wstring const& displayText);
    std::shared_ptr<velmora::bam::IAlert> takeLocked(std::shared_ptr<velmora::bam::IAlertKey> const& key);
    // Ends or removes (the stand-in treats both alike: the alert leaves the list).
    bool take(char const* operation, std::shared_ptr<velmora::bam::IAlertKey> const& key);
    std::vector<std::shared_ptr<velmora::bam::IAlert>> escalateLocked() const;
    std::int64_t now() const;

    mutable std::mutex m_mutex;
    mutable std::vector<std::shared_ptr<velmora::bam::IAlert>> m_alerts;
    mutable std::vector<Escalation> m_escalations;
    mutable RecentRecords<AlertCall> m_calls;
    bool m_silenced = false;
    std::function<void(velmora::bam::AlertEventInfo const&)> m_onChange;
    Clock m_clock;
    Clock m_wallClock;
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
    // An empty path keeps the markers in memory.
    explicit SimMarkers(QString const& databasePath = {})
        : m_database(std::make_shared<SimMarkersDatabase>(databasePath)) {}
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<IMarkersDatabase> getMarkersDatabase() override { return m_database; }
    std::shared_ptr<SimMarkersDatabase> database() const { return m_database; }

private:
    std::shared_ptr<SimMarkersDatabase> m_database;
};

// The routes module: routes in PostgreSQL (see SimRoutesDatabase).
class SimRoutes : public IRoutes {
public:
    explicit SimRoutes(RoutesDatabaseSettings settings = RoutesDatabaseSettings::fromEnvironment(),
                       QString sampleFolder = {})
        : m_manager(std::make_shared<SimRoutesDatabaseManager>(std::move(settings), std::move(sampleFolder))) {}
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<IRoutesDatabaseManager> getRoutesDatabaseManager() override { return m_manager; }
    std::shared_ptr<SimRoutesDatabaseManager> manager() const { return m_manager; }

private:
    std::shared_ptr<SimRoutesDatabaseManager> m_manager;
};

class SimEventDispatcher;
class SimScheduler;

// The synchronisation module: answers a synchronisation request (event 68) with its progress
// (event 59, source "sync"): in progress at once, then, after `duration`, finished successfully,
// or with errors when told to fail.
class SimSynchronization : public velmora::sync::ISynchronizationPlugin,
                           public velmora::event_dispatch::IEventHandler {
public:
    SimSynchronization(std::weak_ptr<SimEventDispatcher> dispatcher = {},
                       std::chrono::milliseconds duration = std::chrono::milliseconds(2000));
    ~SimSynchronization() override;
    InterfaceInfo const& interfaceInfo() const override;

    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return nullptr;
    }
    bool isEventAcceptable(int eventId) const override;

    void setFails(bool fails) { m_fails = fails; }
    // The synchronisation types requested so far.
    std::vector<int> requests() const;

private:
    void report(std::int32_t status);

    std::weak_ptr<SimEventDispatcher> m_dispatcher;
    std::chrono::milliseconds const m_duration;
    std::atomic<bool> m_fails{false};
    mutable std::mutex m_mutex;
    std::vector<int> m_requests;
    std::unique_ptr<SimScheduler> m_scheduler; // last: its thread stops first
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

// The radar module. Its target tracker: acquiring starts an ARPA target on the echo nearest the
// clicked point within the search radius (a reference target while the radar's click mode is
// "Reference") and refuses where there is none, cancelling drops the ARPA target within the search
// radius; both keep what they were given.
// Its radars' settings (SimRadarSettings.cpp, described in sim/RadarModule.md): three radars of
// different interface types, published as event 47, changed by events 48 (both payload forms),
// 50 and 51, confirmed by event 57, with live values, reports and oscillograms as event 55.
class SimRadar : public IRadarPlugin, public velmora::event_dispatch::IEventHandler {
public:
    static constexpr char kSource[] = "radar";
    struct TrackerCall {
        std::string operation; // "acquire" or "cancel"
        int radarIndex = 0;
        ClickedPosInfo info;
    };
    SimRadar();
    ~SimRadar() override;
    InterfaceInfo const& interfaceInfo() const override;
    bool acquireTrackerTarget(int radarIndex, ClickedPosInfo const& info) override;
    bool cancelTrackerTarget(int radarIndex, ClickedPosInfo const& info) override;
    // The ARPA targets the tracker feeds; without it the calls are only recorded. The radar sees
    // the targets of `echoes` (the AIS traffic): a track acquired on a vessel follows her, with her
    // course, speed, CPA and TCPA; one acquired on any other target (an aid to navigation) is a
    // fixed echo and stays there. Without an echo within the search radius nothing is acquired.
    void setTrackedTargets(std::shared_ptr<SimTargetBook> arpa, std::shared_ptr<SimTargetBook> echoes = nullptr);
    // Own ship as the tracker sees her: position, course and speed (a track on open water measures
    // its distance, bearing, CPA and TCPA from them) and her heading in degrees for the relative
    // bearings (false while unknown).
    void setOwnShip(TrafficMotion motion, std::function<bool(double&)> heading);
    std::vector<TrackerCall> trackerCalls() const;
    // The settings of the bridge's radars at start: radar 1 (selected) is the X-band radar, its
    // antenna's place on board (metres from the CCRP along and across the centre plane) as the
    // observations know it; radar 0 an ONWA KRA-1007, radar 2 on an RPU interface unit.
    static RadarSettingsMap settingsMap();

    // Publishes the settings after `firstMap`, then live values every `infoPeriod`, on the
    // dispatcher the radar module listens to.
    void start(std::weak_ptr<SimEventDispatcher> dispatcher, std::chrono::milliseconds firstMap,
               std::chrono::milliseconds infoPeriod);
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity, std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override;
    bool isEventAcceptable(int eventId) const override;
    // Script: the next `count` settings are applied without a confirmation.
    void dropConfirmations(int count);
    // Script: the radar refuses this station's channel (or takes it again); a new map announces it.
    void rejectChannel(int radarId, bool rejected);
    // The settings as they stand now.
    RadarSettingsMap settings() const;
    // The current radar's range in nautical miles; 0 while none is current.
    double currentRangeNm() const;
    // The events received, by id, in order.
    std::vector<int> received() const;
    // Where recordings go (the data folder's "RadarRecords"); none are made without it.
    void setRecordsFolder(QString const& folder);
    // The file being recorded; empty while no recording runs.
    QString recordingFile() const;

private:
    void publishSettings() const;
    void startRecording(int radarId, bool compression);
    void stopRecording();
    // One revolution's picture appended to the running recording.
    void recordRevolution();
    void apply(int radarId, int key, QVariant const& value);
    void addRadar(int typeIndex);
    void deleteRadar(int radarId);
    void sendInfo();
    void send(int eventId, std::any const& payload) const;

    mutable std::mutex m_mutex;
    std::weak_ptr<SimTargetBook> m_arpa;
    std::weak_ptr<SimTargetBook> m_echoes;
    std::vector<TrackerCall> m_calls;
    unsigned long m_nextTrack = 1;
    unsigned m_nextReference = 1;
    TrafficMotion m_ownShip;
    std::function<bool(double&)> m_heading;
    std::weak_ptr<SimEventDispatcher> m_dispatcher;
    RadarSettingsMap m_settings;
    std::vector<int> m_received;
    int m_dropConfirmations = 0;
    unsigned m_infoRound = 0;
    std::chrono::milliseconds m_infoPeriod{1000};
    QString m_recordsFolder;
    std::unique_ptr<QFile> m_recording;
    bool m_compressedRecording = false;
    std::unique_ptr<SimScheduler> m_scheduler; // last: its thread stops first
};

} // namespace sim
