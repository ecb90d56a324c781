// Child process of the reliability checks: loads the settings of the configuration root given as
// its first argument and then, until it is killed, does one of these in a loop:
//   (no mode)     saves every store, changing values each round;
//   save-config   saves the current settings as the configuration "Night", changing values;
//   load-config   activates the configurations "A" and "B" in turn.
// It prints "ready" once the first round is done.

#include "core/Resources.h"
#include "settings/Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace velmora::ecs::settings;

namespace {

void saveEveryStore(Settings& settings, int round)
{
    settings.ecsSettings()->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, 150 + round % 50);
    settings.ecsSettings()->setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, round % 7);
    settings.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, QString("Ship %1").arg(round));
    settings.targetsSettings()->setSetting(TargetsSettings::AIS_CPA, 1 + round % 5);
    settings.groundingCheckSettings()->setSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE, round % 90);
    settings.sensorSettings()->setSetting(SensorSettings::LOCATION, QString("DECK %1").arg(round));
    settings.echoSettings()->modifyParameters("echo", {{"sentIndex", round % 2}});
    settings.commonData()->setCommonData(CommonData::VESSEL_LAST_LAT, 50.0 + round % 10);
    settings.commonData()->saveIfChanged();
}

bool runRound(Settings& settings, char const* mode, int round)
{
    if (!mode) {
        saveEveryStore(settings, round);
        return true;
    }
    if (std::strcmp(mode, "save-config") == 0) {
        settings.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, QString("Ship %1").arg(round));
        return settings.saveSettings("Night");
    }
    if (std::strcmp(mode, "load-config") == 0)
        return settings.loadSettings("A") && settings.loadSettings("B");
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    char const* mode = argc > 2 ? argv[2] : nullptr;
    velmora::ecs::registerResources();
    velmora::application_settings::ApplicationPaths paths;
    paths[4] = argv[1];
    paths[5] = argv[1];
    Settings settings(paths, nullptr);
    if (!settings.loadSettings())
        return 1;
    for (int round = 0;; ++round) {
        if (!runRound(settings, mode, round))
            return 1;
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
