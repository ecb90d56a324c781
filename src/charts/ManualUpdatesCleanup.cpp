#include "ManualUpdatesCleanup.h"

#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QThread>

#include <vector>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ManualUpdatesCleanup::Services ManualUpdatesCleanup::defaultServices()
{
    Services services;
    services.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    services.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    services.sdk = []() -> std::shared_ptr<ISdkManager> {
        App* app = App::GetInstance();
        return app ? app->getSDKManager() : nullptr;
    };
    return services;
}

void ManualUpdatesCleanup::run(Services const& services)
{
    int refusals = 0;
    while (pass(services, refusals) == Pass::Retry) {
        services.sleepMs(kRetrySleepMs);
        if (refusals > kMaxRefusals)
            return;
    }
}

ManualUpdatesCleanup::Pass ManualUpdatesCleanup::pass(Services const& services, int& refusals)
{
    std::shared_ptr<ISdkManager> const sdk = services.sdk();
    if (!sdk)
        return Pass::Done;
    IManualUpdateManager* manager = sdk->manualUpdateManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "uo manager is nullptr";
        return Pass::Done;
    }
    std::vector<MU::MasterObject> objects;
    if (!manager->manualUpdateHistory(objects)) {
        ECS_LOG_ERROR(ERROR) << "cant receive mu history";
        return Pass::Done;
    }
    std::int64_t const now = services.nowMs();
    bool refused = false;
    for (MU::MasterObject const& object : objects) {
        if (now - object.editTime <= kMaxAgeMs)
            continue;
        if (!manager->removeOldManualUpdateObject(object)) {
            ++refusals;
            refused = true;
            ECS_LOG_ERROR(ERROR) << "failed to delete mu object";
        }
    }
    return refused ? Pass::Retry : Pass::Done;
}

} // namespace velmora::ecs::gui
