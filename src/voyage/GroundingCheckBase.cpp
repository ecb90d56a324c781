/*
 * Links the grounding check to its collaborators and keeps the last check's parameters and result.
 * initialize resolves the SDK manager, own ship, ground-check manager and under-keel clearance
 * manager in that order, using any handed override first, and stops at the first one missing. The
 * own-ship position signal is connected before the ground-check manager is looked up. storeLast
 * and getLastGroundingCheckResults share one mutex, so a reader on another thread always gets a
 * matching pair. shutdown marks the check inactive and clears that pair.
 */
#include "GroundingCheckBase.h"

#include "core/App.h"
#include "core/Log.h"
#include "vessel/OwnShip.h"

namespace velmora::ecs {

using logger::ERROR;

GroundingCheckBase::GroundingCheckBase(QObject* parent)
    : QObject(parent), m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess())
{
}

settings::Settings* GroundingCheckBase::settingsStore() const
{
    // A store handed through setSettings wins over the application's.
    return m_settingsOverride ? m_settingsOverride : App::GetInstance()->GetSettings();
}

bool GroundingCheckBase::initialize()
{
    App* app = App::GetInstance();
    m_sdk = app->getSDKManager();
    // m_sdk is only a weak link; the lock holds the manager alive just long enough to ask it for
    // the ground-check manager.
    std::shared_ptr<ISdkManager> sdk = m_sdk.lock();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return false;
    }
    m_ownShip = m_ownShipOverride ? m_ownShipOverride : app->GetOwnShip();
    if (!m_ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    connect(m_ownShip, &vessel::OwnShip::positionChanged, this, &GroundingCheckBase::onOwnshipPositionChanged);
    m_gcManager = sdk->groundCheckManager();
    if (!m_gcManager) {
        ECS_LOG_ERROR(ERROR) << "gc manager is nullptr";
        return false;
    }
    m_ukc = m_ukcOverride ? m_ukcOverride : app->ukcManager();
    if (!m_ukc) {
        ECS_LOG_ERROR(ERROR) << "ukc manager is nullptr";
        return false;
    }
    // Set only when all four collaborators were found; any earlier return leaves it false.
    m_initialized = true;
    return true;
}

void GroundingCheckBase::shutdown()
{
    m_active = false;
    // Empty pointers, stored under the lock, so later readers get nulls instead of the last check.
    storeLast({}, {});
}

// The frame ignores fixes; a derived check overrides this slot to start its work.
void GroundingCheckBase::onOwnshipPositionChanged(double, double) {}

void GroundingCheckBase::storeLast(std::shared_ptr<GroundingCheckParameters> parameters,
                                   std::shared_ptr<IGroundingCheckResults> results)
{
    // Parameters and results are swapped under the same lock the reader takes, so a reader never
    // pairs one check's parameters with another's results.
    QMutexLocker lock(&m_mutex);
    m_lastParameters = std::move(parameters);
    m_lastResult = std::move(results);
}

void GroundingCheckBase::getLastGroundingCheckResults(std::shared_ptr<GroundingCheckParameters>& parameters,
                                                       std::shared_ptr<IGroundingCheckResults>& results) const
{
    QMutexLocker lock(&m_mutex);
    parameters = m_lastParameters;
    results = m_lastResult;
}

} // namespace velmora::ecs
