#pragma once
// The frame of the grounding check: the links to own ship, the chart engine and the under-keel
// clearance manager, and the last check's parameters and result.
//
// Threads: owned and called on the GUI thread; the last parameters and result are guarded by the
// lock for readers on other threads.

#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ISdk.h>

#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

namespace velmora::ecs {

class UKCManager;
namespace vessel { class OwnShip; }
namespace settings { class Settings; }

class GroundingCheckBase : public QObject {
    Q_OBJECT
public:
    explicit GroundingCheckBase(QObject* parent);

    // Collaborators; the application's when none were handed.
    void setOwnShip(vessel::OwnShip* ownShip) { m_ownShipOverride = ownShip; }
    void setUkcManager(UKCManager* ukc) { m_ukcOverride = ukc; }
    void setSettings(settings::Settings* settings) { m_settingsOverride = settings; }
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }

    virtual bool initialize();
    virtual void shutdown();

    void getLastGroundingCheckResults(std::shared_ptr<GroundingCheckParameters>& parameters,
                                      std::shared_ptr<IGroundingCheckResults>& results) const;

signals:
    void groundingCheckFinished();

protected slots:
    virtual void onOwnshipPositionChanged(double lat, double lon);

protected:
    settings::Settings* settingsStore() const;
    void storeLast(std::shared_ptr<GroundingCheckParameters> parameters, std::shared_ptr<IGroundingCheckResults> results);

    vessel::OwnShip* m_ownShip = nullptr;
    IGroundCheckManager* m_gcManager = nullptr;
    std::weak_ptr<ISdkManager> m_sdk;
    ISDKScene* m_mainScene = nullptr;
    UKCManager* m_ukc = nullptr;
    bool m_drawCheckZone = true;
    bool m_initialized = false;
    std::atomic<bool> m_active{true};
    mutable QMutex m_mutex;
    std::shared_ptr<IGroundingCheckResults> m_lastResult;
    std::shared_ptr<GroundingCheckParameters> m_lastParameters;
    settings::ChartSceneUpdater::SceneAccess m_sceneAccess;

private:
    vessel::OwnShip* m_ownShipOverride = nullptr;
    UKCManager* m_ukcOverride = nullptr;
    settings::Settings* m_settingsOverride = nullptr;
};

} // namespace velmora::ecs
