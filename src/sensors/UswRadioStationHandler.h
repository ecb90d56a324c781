#pragma once
// The radio station's targets: DSC distress calls completed by their additional information, and
// the vessels the radio hears. One record per MMSI, with bearing and distance from own ship, an
// alarm per vessel in distress, silent targets not in distress dropped after 60 s, the list kept
// in "usw_radiostation/uswTargets.json" across restarts, and the targets drawn on layer 14 of
// both chart scenes.
//
// Threads: owned by the GUI thread, where sensor data arrive too; the targets worker reads the
// list through getTarget and the queries of UswTarget. The list and the records' fields are
// guarded by one mutex (shared with the UswTarget objects); no chart-engine or alert-manager
// call is made while it is held.

#include "UswTarget.h"
#include "settings/ChartSceneUpdater.h"
#include "vessel/RadioStationTargets.h"

#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class ITarget;

namespace velmora::vlm_sdk { class INavmarineTargetsLayer; }
namespace velmora::ecs {
class App;
namespace settings { class Settings; }
namespace vessel { class OwnShip; class Targets; }
} // namespace velmora::ecs

class UswRadioStationHandler : public QObject, public velmora::ecs::vessel::RadioStationTargets {
    Q_OBJECT
    Q_PROPERTY(bool hasDistressTarget READ hasDistressTarget WRITE setHasDistressTarget NOTIFY
                   hasDistressTargetChanged FINAL)
public:
    // Seconds since the epoch.
    using Clock = std::function<std::int64_t()>;

    explicit UswRadioStationHandler(QObject* parent);
    ~UswRadioStationHandler() override;

    // Collaborators; without them the application's are used.
    void setSettings(velmora::ecs::settings::Settings* settings) { m_settings = settings; }
    void setOwnShip(velmora::ecs::vessel::OwnShip* ownShip) { m_ownShip = ownShip; }
    void setTargets(velmora::ecs::vessel::Targets* targets);
    void setSceneAccess(velmora::ecs::settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void initialize();
    // The module is released: every distress alarm still standing is removed (the targets stay,
    // and the file brings them back with their alarms at the next start).
    void release();

    // Distress information and its additional information (data kinds 23, 24).
    virtual void addDistressInfo(velmora::sensors::SensorDataEvent const& event);
    // A radio target's information (data kind 25).
    virtual void handlePnvasInfo(velmora::sensors::SensorDataEvent const& event);
    // The radio-station targets, seen as chart targets (type 2, id the MMSI).
    bool getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const override;
    void getAllTargets(std::vector<std::shared_ptr<ITarget>>& targets) const override;
    // Marks the target on the main scene's layer as the operator's selection, or clears the mark.
    void setTargetSelection(std::shared_ptr<ITarget> target, bool selected) override;

    Q_INVOKABLE void stopSelectedTargetDistress();
    Q_INVOKABLE QVariantMap getSelectedTargetData() const;
    bool hasDistressTarget() const { return m_hasDistressTarget; }

    // The file name below the data folder and the view's map of one record.
    static QString const kFileName;
    // The targets of the file's content, bearing and distance not known. An object without "mmsi",
    // "lat" or "lon" is skipped; one whose MMSI is not a number of at most nine digits or whose
    // time is negative or not a whole number is skipped with a log line.
    static std::vector<std::shared_ptr<UswTargetInfo>> parseTargets(QByteArray content);
    QVariantMap targetInfoToMap(std::shared_ptr<UswTargetInfo> const& info) const;

public slots:
    void centerOnFirstDistressTarget();
    void setHasDistressTarget(bool hasDistressTarget);

signals:
    void hasDistressTargetChanged(bool hasDistressTarget);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using Record = std::shared_ptr<UswTargetInfo>;

    void handleDistressInfo(std::shared_ptr<velmora::sensors::DistressInfo>& info);
    void handleDistressAdditionalInfo(std::shared_ptr<velmora::sensors::DistressAdditionalInfo>& info);
    // Puts a target on both scenes, fills its bearing and distance and raises, renews or removes
    // its alarm: the steps after every birth and distress change.
    void refresh(Record const& record, bool withDistress);
    void updateTargetOnLayers(Record const& record);
    // Takes targets that left the list off the chart and removes their alarms.
    void retire(std::vector<Record> const& records);
    void processDistress(Record const& record);
    void calcTargetDistanceBearing(Record const& record);
    void calcHasDistressTarget();
    bool readJson();
    bool saveJson();
    void applyTargetsLayerSettings();
    void onTargetsLayerSettingChanged(int key);
    // The engine scene of that name, logging the first missing link (`noScene` for the scene).
    ISDKScene* sdkScene(QString const& sceneName, char const* noScene) const;
    static velmora::vlm_sdk::INavmarineTargetsLayer* layerOf(ISDKScene* scene);
    velmora::vlm_sdk::INavmarineTargetsLayer* getLayer(QString const& sceneName) const;
    ISDKScene* mainSdkScene() const;
    // The first record of the MMSI; under the lock.
    Record findLocked(std::uint64_t mmsi) const;
    std::shared_ptr<UswTarget> makeTarget(Record const& record) const;

    velmora::ecs::settings::Settings* settings() const;
    velmora::ecs::vessel::OwnShip* ownShip() const;
    velmora::ecs::vessel::Targets* targets() const;
    std::int64_t now() const { return m_clock(); }

    // The application, taken once on the GUI thread: the targets worker never makes one.
    velmora::ecs::App* const m_app;
    std::shared_ptr<UswTarget::Context> m_context;
    std::list<Record> m_targets;
    // Touched on the GUI thread only.
    std::unordered_map<unsigned long, std::shared_ptr<velmora::sensors::DistressInfo>> m_distressInfo;
    QString m_dataFolder;
    bool m_hasDistressTarget = false;
    // The content last written, so that an unchanged list is not written again.
    QByteArray m_savedContent;

    velmora::ecs::settings::Settings* m_settings = nullptr;
    velmora::ecs::vessel::OwnShip* m_ownShip = nullptr;
    velmora::ecs::vessel::Targets* m_targetsSelection = nullptr;
    velmora::ecs::settings::ChartSceneUpdater::SceneAccess m_sceneAccess;
    Clock m_clock;
};
