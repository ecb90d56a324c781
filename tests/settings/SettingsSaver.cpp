// Child process of the reliability check: loads the settings of the configuration root given as
// its argument and then saves every store in a loop, changing values each round, until it is
// killed. It prints "ready" once the first round is written.

#include "core/Resources.h"
#include "settings/Settings.h"

#include <QCoreApplication>

#include <cstdio>

using namespace velmora::ecs::settings;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    velmora::ecs::registerResources();
    velmora::application_settings::ApplicationPaths paths;
    paths[4] = argv[1];
    paths[5] = argv[1];
    Settings settings(paths, nullptr);
    if (!settings.loadSettings())
        return 1;
    for (int round = 0;; ++round) {
        settings.ecsSettings()->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, 150 + round % 50);
        settings.ecsSettings()->setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, round % 7);
        settings.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, QString("Ship %1").arg(round));
        settings.targetsSettings()->setSetting(TargetsSettings::AIS_CPA, 1 + round % 5);
        settings.groundingCheckSettings()->setSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE, round % 90);
        settings.sensorSettings()->setSetting(SensorSettings::LOCATION, QString("DECK %1").arg(round));
        settings.echoSettings()->modifyParameters("echo", {{"sentIndex", round % 2}});
        settings.commonData()->setCommonData(CommonData::VESSEL_LAST_LAT, 50.0 + round % 10);
        settings.commonData()->saveIfChanged();
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
