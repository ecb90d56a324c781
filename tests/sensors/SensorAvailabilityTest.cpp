// Which kinds of sensors the external devices model reports as available: the enabled sensors of
// the configuration list, and on a slave workstation also the data the master supplies.

#include "sensors/ExternalDevices.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QSignalSpy>

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

using velmora::ecs::MasterSlaveHandler;
using velmora::ecs::devices::ExternalDevices;
using velmora::ecs::gui::SensorsListModel;
using velmora::ecs::sensorsProc::Sensors;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorDatatype;
using velmora::sensors::SensorType;
namespace type = velmora::sensors;

// Compass, AIS, echo sounder, ARPA, DSC radio, weather: the order of the flags below.
using Flags = std::array<bool, 6>;

// Builds a configuration with only type, id, name and enabled flag set, the name copied from the
// id. The id defaults to "S1", so a case with two sensors of one kind passes distinct ids such as
// "ES1" and "ES2".
SensorConfig sensor(SensorType kind, bool enabled, char const* id = "S1")
{
    SensorConfig config;
    config.type = kind;
    config.id = id;
    config.name = id;
    config.active = enabled;
    return config;
}

// The model with its own sensor list, data processor and role handler; each may be taken away.
struct Rig {
    SensorsListModel list;
    Sensors processor{nullptr};
    MasterSlaveHandler handler{nullptr};
    ExternalDevices devices{nullptr};
    // The source getters read these switches each time the model asks for a source, so a test can
    // remove or restore a source between two checks without building a new rig.
    bool withList = true;
    bool withProcessor = true;
    bool withHandler = true;

    Rig()
    {
        // The model gets three getters rather than fixed pointers, in the order list, processor,
        // role handler. Each getter returns nullptr while its switch is off, which is how a test
        // takes that source away.
        devices.setSensorSources({[this] { return withList ? &list : nullptr; },
                                  [this] { return withProcessor ? &processor : nullptr; },
                                  [this] { return withHandler ? &handler : nullptr; }});
    }

    // Packs the six availability getters in the order fixed by Flags, so one EXPECT_EQ compares
    // every flag and a failure prints the whole row.
    Flags flags() const
    {
        return {devices.isCompasAvailable(),     devices.isAisAvailable(),
                devices.isEchoAvailable(),       devices.isArpaAvailable(),
                devices.isUswStationAvailable(), devices.isWeatherDeviceAvailable()};
    }
};

class SensorAvailabilityTest : public testsupport::Test {};

TEST_F(SensorAvailabilityTest, OnTheMasterTheFlagsFollowTheEnabledSensorsOfTheirKind)
{
    struct Case {
        char const* what;
        std::vector<SensorConfig> sensors;
        Flags expected;
    };
    // Only the six paged kinds raise a flag, and only while enabled. One enabled sensor of a kind
    // is enough ("one of two sounders enabled"), and Position, SpeedLog, NAVTEX, BAM, Pelorus and
    // VDR never raise any flag. In "the simulated bridge", ARPA and weather stay false because no
    // such sensor is listed.
    std::vector<Case> const cases = {
        {"no sensors", {}, {false, false, false, false, false, false}},
        {"each kind enabled",
         {sensor(type::Heading, true), sensor(type::AIS, true), sensor(type::Echo, true), sensor(type::ARPA, true),
          sensor(type::DSCRadio, true), sensor(type::Weather, true)},
         {true, true, true, true, true, true}},
        {"each kind switched off",
         {sensor(type::Heading, false), sensor(type::AIS, false), sensor(type::Echo, false), sensor(type::ARPA, false),
          sensor(type::DSCRadio, false), sensor(type::Weather, false)},
         {false, false, false, false, false, false}},
        {"kinds without a page",
         {sensor(type::Position, true), sensor(type::SpeedLog, true), sensor(type::NAVTEX, true),
          sensor(type::BAM, true), sensor(type::Pelorus, true), sensor(type::VDR, true)},
         {false, false, false, false, false, false}},
        {"one of two sounders enabled",
         {sensor(type::Echo, false, "ES1"), sensor(type::Echo, true, "ES2")},
         {false, false, true, false, false, false}},
        {"the simulated bridge",
         {sensor(type::Position, true), sensor(type::Heading, true), sensor(type::Echo, true), sensor(type::AIS, true),
          sensor(type::DSCRadio, true)},
         {true, true, true, false, true, false}},
    };
    // Every case runs twice with the same expectations. Without a role handler the model judges as
    // it does on a master: the master data set below is ignored and only the local list counts.
    for (bool const withHandler : {true, false}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withHandler ? ", master" : ", no role handler"));
            Rig rig;
            rig.handler.setIsMaster(true);
            rig.withHandler = withHandler;
            // The master's data counts on a slave only.
            rig.processor.setDataFromMasterAvaliable(type::AisTargetsData, true);
            rig.processor.setDataFromMasterAvaliable(type::Depth, true);
            rig.processor.setDataFromMasterAvaliable(type::RadarParameters, true);
            rig.list.setSensors(c.sensors);
            // No initialize() call is made here, so the test runs the check itself.
            rig.devices.checkSensors();
            EXPECT_EQ(rig.flags(), c.expected);
        }
    }
}

TEST_F(SensorAvailabilityTest, OnASlaveArpaAisAndEchoAlsoFollowTheMastersData)
{
    struct Case {
        char const* what;
        std::map<SensorDatatype, bool> master;
        std::vector<SensorConfig> sensors;
        Flags expected;
    };
    // On a slave, any one of radar parameters, target info, target position or targets message is
    // enough for ARPA. Radar targets data alone raises nothing. Depth or water temperature raises
    // the echo flag, and AIS targets raise AIS. An entry stored as false counts as not supplied.
    // Enabled local sensors still count on a slave, and heading, radio and weather flags come only
    // from the local list.
    std::vector<Case> const cases = {
        {"nothing from the master, nothing local", {}, {}, {false, false, false, false, false, false}},
        {"radar parameters", {{type::RadarParameters, true}}, {}, {false, false, false, true, false, false}},
        {"radar target info", {{type::RadarTargetInfo, true}}, {}, {false, false, false, true, false, false}},
        {"radar target position", {{type::RadarTargetPosition, true}}, {}, {false, false, false, true, false, false}},
        {"radar targets message", {{type::RadarTargetsMessage, true}}, {}, {false, false, false, true, false, false}},
        {"radar targets data alone", {{type::RadarTargetsData, true}}, {}, {false, false, false, false, false, false}},
        {"radar targets data and a local ARPA", {{type::RadarTargetsData, true}}, {sensor(type::ARPA, true)},
         {false, false, false, true, false, false}},
        {"AIS targets", {{type::AisTargetsData, true}}, {}, {false, true, false, false, false, false}},
        {"depth", {{type::Depth, true}}, {}, {false, false, true, false, false, false}},
        {"water temperature", {{type::WaterTemperature, true}}, {}, {false, false, true, false, false, false}},
        {"data the master no longer supplies",
         {{type::Depth, false}, {type::AisTargetsData, false}, {type::RadarParameters, false}},
         {},
         {false, false, false, false, false, false}},
        {"local sensors without the master's data",
         {},
         {sensor(type::AIS, true), sensor(type::Echo, true), sensor(type::ARPA, true)},
         {false, true, true, true, false, false}},
        // Heading, radio and weather data from the master do not offer their pages.
        {"the rest from the local list only",
         {{type::Course, true}, {type::UswRadioTargetInfoData, true}, {type::OwnshipData, true}},
         {sensor(type::Heading, true), sensor(type::Weather, true)},
         {true, false, false, false, false, true}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // The role is set before the master's data, so every case starts from a fresh slave rig
        // with nothing supplied.
        rig.handler.setIsMaster(false);
        for (auto const& [kind, available] : c.master)
            rig.processor.setDataFromMasterAvaliable(kind, available);
        rig.list.setSensors(c.sensors);
        rig.devices.checkSensors();
        EXPECT_EQ(rig.flags(), c.expected);
    }
}

TEST_F(SensorAvailabilityTest, WithoutTheListOrOnASlaveWithoutTheProcessorNothingChanges)
{
    Rig rig;
    rig.handler.setIsMaster(true);
    // The baseline: echo and compass raised from the local list on a master.
    rig.list.setSensors({sensor(type::Echo, true), sensor(type::Heading, true)});
    rig.devices.checkSensors();
    ASSERT_EQ(rig.flags(), (Flags{true, false, true, false, false, false}));

    QSignalSpy echo(&rig.devices, &ExternalDevices::isEchoAvailableChanged);
    QSignalSpy compass(&rig.devices, &ExternalDevices::isCompasAvailableChanged);
    // The list is emptied and then hidden. If the check had read the empty list, echo and compass
    // would have dropped; with no list it leaves every flag as it was.
    rig.list.setSensors({});
    rig.withList = false;
    rig.devices.checkSensors();
    EXPECT_EQ(rig.flags(), (Flags{true, false, true, false, false, false}));

    // The list is back but still empty, and the rig is now a slave with no processor. The flags
    // still hold, so the check does nothing at all when a slave lacks its processor, even with a
    // list present.
    rig.withList = true;
    rig.withProcessor = false;
    rig.handler.setIsMaster(false);
    rig.devices.checkSensors();
    EXPECT_EQ(rig.flags(), (Flags{true, false, true, false, false, false}));
    // Because no flag changed in either check, no change signal was emitted.
    EXPECT_EQ(echo.count(), 0);
    EXPECT_EQ(compass.count(), 0);
}

TEST_F(SensorAvailabilityTest, EachFlagAnnouncesOnlyItsOwnChanges)
{
    Rig rig;
    rig.handler.setIsMaster(true);
    QSignalSpy compass(&rig.devices, &ExternalDevices::isCompasAvailableChanged);
    QSignalSpy ais(&rig.devices, &ExternalDevices::isAisAvailableChanged);
    QSignalSpy echo(&rig.devices, &ExternalDevices::isEchoAvailableChanged);
    QSignalSpy arpa(&rig.devices, &ExternalDevices::isArpaAvailableChanged);
    QSignalSpy station(&rig.devices, &ExternalDevices::isUswStationAvailableChanged);
    QSignalSpy weather(&rig.devices, &ExternalDevices::isWeatherDeviceAvailableChanged);

    rig.list.setSensors({sensor(type::Echo, true, "ES1"), sensor(type::AIS, false)});
    // The second check finds the same state, so only one echo signal is counted: a flag announces
    // only a change.
    rig.devices.checkSensors();
    rig.devices.checkSensors();
    ASSERT_EQ(echo.count(), 1);
    // The signal's single argument carries the new value of the flag.
    EXPECT_TRUE(echo.at(0).at(0).toBool());

    // Another sounder switched on keeps the flag as it was.
    rig.list.setSensors({sensor(type::Echo, true, "ES1"), sensor(type::Echo, true, "ES2"), sensor(type::AIS, false)});
    rig.devices.checkSensors();
    EXPECT_EQ(echo.count(), 1);

    // Both sounders are switched off, so echo falls to false and emits its second signal. AIS was
    // disabled from the start, so it never left false and stays quiet with the others.
    rig.list.setSensors({sensor(type::Echo, false, "ES1"), sensor(type::Echo, false, "ES2")});
    rig.devices.checkSensors();
    ASSERT_EQ(echo.count(), 2);
    EXPECT_FALSE(echo.at(1).at(0).toBool());
    for (QSignalSpy const* quiet : {&compass, &ais, &arpa, &station, &weather})
        EXPECT_EQ(quiet->count(), 0);

    // A setter that stores the same value announces nothing either.
    rig.devices.setIsEchoAvailable(false);
    // Weather goes from false to true once; storing true again emits nothing. Setting echo to
    // false, which it already is, leaves its count at two.
    rig.devices.setIsWeatherDeviceAvailable(true);
    rig.devices.setIsWeatherDeviceAvailable(true);
    EXPECT_EQ(echo.count(), 2);
    EXPECT_EQ(weather.count(), 1);
}

TEST_F(SensorAvailabilityTest, AfterStartTheListTheSwitchAndTheMastersDataRunTheCheck)
{
    Rig rig;
    rig.handler.setIsMaster(true);
    rig.processor.setDataFromMasterAvaliable(type::AisTargetsData, true);
    rig.list.setSensors({sensor(type::Echo, true)});
    // Flags start false, and setting the list alone does not check before initialize().
    EXPECT_FALSE(rig.devices.isEchoAvailable()) << "nothing is checked before the start";

    ASSERT_TRUE(rig.devices.initialize());
    // initialize() runs one check. The master's AIS targets are set, but on a master they do not
    // raise AIS.
    EXPECT_EQ(rig.flags(), (Flags{false, false, true, false, false, false})) << "checked once at the start";

    // The list read again.
    rig.list.setSensors({sensor(type::Echo, true), sensor(type::DSCRadio, true)});
    // No explicit checkSensors() call precedes this: reading the list again runs the check, and
    // the newly listed DSC radio raises the station flag.
    EXPECT_TRUE(rig.devices.isUswStationAvailable());

    // A change of role alone does not check again; a switched sensor does.
    rig.handler.setIsMaster(false);
    // The rig is now a slave, and the master's AIS targets would count, yet AIS is still false
    // because only the role changed.
    EXPECT_FALSE(rig.devices.isAisAvailable());
    emit rig.list.sensorSwithed();
    EXPECT_TRUE(rig.devices.isAisAvailable());

    // The master stops supplying AIS targets.
    rig.processor.setDataFromMasterAvaliable(type::AisTargetsData, false);
    EXPECT_FALSE(rig.devices.isAisAvailable());
}

} // namespace
