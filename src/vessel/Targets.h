#pragma once
// The operator's selected target (AIS, ARPA or radio station), tracker acquisition by the radar,
// activation of sleeping AIS targets, and the target watch: a worker thread that keeps the
// selection valid and raises the lost-target and capacity alerts.
//
// Threads: every operation is called on the GUI thread except the watch cycle, which runs on the
// worker thread "Targets proc" with the worker lock held. The selection is shared with the worker
// and guarded by its own mutex; the watch state (processors, lost alerts) belongs to the worker.

#include "core/RaisedAlert.h"
#include "settings/ChartSceneUpdater.h"
#include "settings/TargetsSettings.h"

#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ISdkManager;
class ITarget;
class QGeoCoordinate;
class IRadarPlugin;
struct ClickedPosInfo;

namespace velmora::bam {
class IAlertKey;
class IAlertsManager;
} // namespace velmora::bam

namespace velmora::ecs {
class App;
namespace settings { class Settings; }
} // namespace velmora::ecs

namespace velmora::ecs::vessel {

class OwnShip;
class RadioStationTargets;

class Targets : public QObject {
    Q_OBJECT
public:
    using E_TargetsSettings = settings::TargetsSettings::E_TargetsSettings;

    // The target settings as one worker cycle reads them: a copy taken under the store's lock.
    class SettingsSnapshot {
    public:
        explicit SettingsSnapshot(QVariantMap values) : m_values(std::move(values)) {}
        QVariant value(E_TargetsSettings key) const;

    private:
        QVariantMap m_values;
    };

    // The 95 % and 100 % alerts of the three AIS target kinds.
    class TargetCapacityAlerts {
    public:
        enum TargetType { Ais = 0, AisSynthetic = 1, Asm = 2 };
        class Processor {
        public:
            Processor(E_TargetsSettings settingKey, char const* exceeded, char const* nearlyExceeded);
            void process(std::shared_ptr<bam::IAlertsManager> const& alerts, SettingsSnapshot const* settings);

            E_TargetsSettings settingKey;
            std::wstring exceededText;
            std::wstring exceededTextTranslated;
            std::wstring nearlyExceededText;
            std::wstring nearlyExceededTextTranslated;
            std::uint64_t count = 0;
            std::shared_ptr<bam::IAlertKey> exceededKey;
            std::shared_ptr<bam::IAlertKey> nearlyExceededKey;
            // Ended only when they may stand: the count is checked at every target update.
            RaisedAlert exceeded;
            RaisedAlert nearlyExceeded;
        };
        TargetCapacityAlerts();
        std::map<TargetType, std::shared_ptr<Processor>> processors;
    };

    explicit Targets(QObject* parent);
    ~Targets() override;

    // Collaborators; without them the application's are used.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    void setOwnShip(OwnShip* ownShip) { m_ownShip = ownShip; }
    void setRadioStationHandler(RadioStationTargets* handler) { m_radioStation = handler; }
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }

    std::shared_ptr<ITarget> getSelectedTarget() const;
    void selectTarget(std::shared_ptr<ITarget> target);
    void selectTargetInt(std::shared_ptr<ITarget> target);
    bool clearSelection();
    void onAISClicked(bool quiet);
    void onArpaClicked(bool);
    void onUSWClicked(bool);

    bool createTrackerData(QGeoCoordinate const& pos, double searchRadius, ClickedPosInfo& info) const;
    // Both answer whether the radar did it; a track the radar acquired becomes the selected target.
    bool aquireTrackerTarget(QGeoCoordinate const& pos, double searchRadius);
    bool cancelTrackerTarget(QGeoCoordinate const& pos, double searchRadius);

    Q_INVOKABLE void setTargetActive(int foid, bool active);
    Q_INVOKABLE int isTargetSelected() const;
    Q_INVOKABLE bool resetTargetsPastTrack();

    // One cycle of the target watch, as the worker runs it every 2 seconds.
    void watchCycle();
    // Ends the worker after its current cycle; the application stops it before it goes.
    void stopWatch();

signals:
    // With visible true: offers to activate (activate true) or deactivate the AIS target foid at
    // (x, y) of the main scene; with visible false the offer is withdrawn.
    void setAISActivateVisible(bool activate, int x, int y, int foid, bool visible);
    // The selection changed: type 0 AIS, 1 ARPA, 2 radio station; -1 and 0 when none.
    void targetSelected(int type, int foid);

private:
    // The radar's tracker request (acquire or cancel) for the target near a clicked point.
    using TrackerRequest = bool (IRadarPlugin::*)(int, ClickedPosInfo const&);
    bool sendTrackerRequest(TrackerRequest request, QGeoCoordinate const& pos, double searchRadius);
    // The radar's tracks the engine shows; empty without the engine or its ARPA manager.
    std::vector<std::shared_ptr<ITarget>> arpaTracks() const;
    void asyncProcessTargets();
    void processTargetsLocked();
    void keepSelectionValid();
    void removeAlertsOfGoneTargets(std::shared_ptr<bam::IAlertsManager> const& alerts);
    void checkLostTarget(ITarget const& target, SettingsSnapshot const& settings,
                         std::shared_ptr<bam::IAlertsManager> const& alerts);
    // Empties the selection only while it is still the target the worker checked.
    void dropSelectionIf(std::shared_ptr<ITarget> const& checked);
    std::shared_ptr<ISdkManager> sdkManager() const;
    // The engine's AIS manager, logging which of the two is missing; `sdk` keeps the engine (and so
    // the manager) alive while the caller uses it.
    IAisManager* aisManager(std::shared_ptr<ISdkManager>& sdk) const;
    settings::Settings* settingsStore() const;
    OwnShip* ownShip() const;
    RadioStationTargets* radioStation() const;
    ISDKScene* mainSdkScene(char const* noScene) const;

    TargetCapacityAlerts m_capacityAlerts;
    mutable std::mutex m_selectionMutex;
    std::shared_ptr<ITarget> m_selectedTarget;
    std::mutex m_workerMutex;
    std::unique_ptr<std::thread> m_worker;
    std::condition_variable m_wakeUp;
    std::atomic<bool> m_running{true};
    std::map<int, std::shared_ptr<bam::IAlertKey>> lostTargetAlerts;

    // The full id of the AIS target last offered for activation, and its 32-bit form.
    unsigned long m_offeredId = 0;
    int m_offeredFoid = 0;
    bool m_offerMade = false;

    // The application, taken once on the GUI thread: the worker never makes one.
    App* const m_app;
    std::atomic<settings::Settings*> m_settings{nullptr};
    OwnShip* m_ownShip = nullptr;
    RadioStationTargets* m_radioStation = nullptr;
    settings::ChartSceneUpdater::SceneAccess m_sceneAccess;
};

} // namespace velmora::ecs::vessel
