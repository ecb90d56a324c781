// The settings pages of the ONWA radars and of the radars behind an RPU unit, over a real radar
// settings model whose changes go out through a recording event dispatcher.

#include "RadarPagesFixture.h"

#include <utility>
#include <vector>

using Radar = velmora::ecs::gui::RadarSensorSettingsModel;

namespace {

// Radar ids used as keys in the settings map; the map's -1 entry holds the lists shared by all
// radars and the current radar id.
int const kOnwa = 0;
int const kRpu = 1;

// One setting the page sent to the radar module: key and value.
using Sent = std::pair<int, QVariant>;

// Runs the ONWA and RPU pages over the radar model and reads what they write back to the radar
// module.
class RadarInterfacePagesTest : public guitest::RadarPagesFixture {
protected:
    void SetUp() override
    {
        guitest::RadarPagesFixture::SetUp();
        // The ONWA radar starts as master but without its control connection, so its hardware
        // controls start disabled. The RPU radar starts with an upper limit of 150 over an average
        // threshold of 120, and a noise register of 63, which reads as 1.000.
        m_radars.setSettingsMap({
            {-1,
             {{"RadarCurrentId", kOnwa},
              {"ONWA_adc_voltage_list", QStringList{"0.5 V", "1 V"}},
              {"ONWA_stc_level_list", QStringList{"Off", "High"}},
              {"RPU_REG14_aperture_list", QStringList{"8", "16"}},
              {"Radar_BearingPPR_list", QStringList{"2048", "4096"}}}},
            {kOnwa,
             {{"DisplayedName", "Bow radar"},
              {"RadarHandlerType", Radar::HandlerONWA_KRA_1007},
              {"HW_Master", true},
              {"HW_ControlEstablished", false},
              {"ONWA_autotune_on", false},
              {"ONWA_pulse_list", QStringList{"SP", "LP"}},
              {"ONWA_Connect_MAC", "00:1b:2c:3d:4e:5f"}}},
            {kRpu,
             {{"DisplayedName", "Aft radar"},
              {"RadarHandlerType", Radar::HandlerRPU1_3},
              {"HW_Master", true},
              {"RPU_REG28_AutoThreshold_delta_hi_min", 150},
              {"RPU_REG28_AutoThreshold_delta_mid_min", 120},
              {"RPU_REG28_AutoThreshold_koef_noise_estimation", 63},
              {"FilterAutoGain", false},
              {"FilterAutoSea", false}}},
        });
    }
    // Makes the radar current and opens its settings page as the radar list does.
    QObject* open(int radarId)
    {
        // The radar is made current before it is edited, the same order the radar list uses;
        // radarSource then names the page to load.
        m_radars.setCurrentRadarIndex(radarId);
        m_radars.editRadar(radarId);
        QString const source = m_radars.radarSource();
        // Only the part of the source from "DeviceSettingsPage/" on is passed, because createPage
        // takes that relative form.
        return createPage(source.mid(source.indexOf("DeviceSettingsPage/")));
    }
    // The settings the page sent to the radar module since the last call.
    std::vector<Sent> sent()
    {
        std::vector<Sent> settings;
        // writesFrom returns the writes recorded after index m_seen and advances m_seen, so each
        // call drains what it returns. Tests call sent() once after opening a page to discard the
        // writes made while it loaded.
        for (guitest::RadarWrite const& write : writesFrom(m_seen, &m_seen))
            settings.emplace_back(write.key, write.value);
        return settings;
    }
    // A value the operator typed into a spin box and confirmed.
    void enter(char const* box, QString const& text)
    {
        // commitText is the path a typed value takes when the operator confirms it, so the page
        // reacts as it would to a real entry.
        ASSERT_TRUE(QMetaObject::invokeMethod(child(box), "commitText", Q_ARG(QVariant, text)));
    }
    // What a click on a button or on a check box's box does.
    void press(char const* button) { emitSignal(child(button), "clicked"); }
    void tick(char const* box)
    {
        // The checked state is flipped before clicked is emitted, as a real click does, so the
        // page's handler reads the new state.
        child(box)->setProperty("checked", !child(box)->property("checked").toBool());
        press(box);
    }
    // displayValue is the formatted text in the box, not the raw value behind it.
    QString shown(char const* box) { return child(box)->property("displayValue").toString(); }

    // How many recorded writes sent() has already returned.
    std::size_t m_seen = 0;
};

// --- Both pages ---

// The titles of the sections in the accordion, from top to bottom.
QStringList sectionTitles(QQuickItem* under)
{
    // Walks the items depth first. An item that has an isColapsed property counts as a section,
    // and its children are not searched; any other item is searched through. Order follows
    // childItems.
    QStringList titles;
    for (QQuickItem* item : under->childItems()) {
        if (item->property("isColapsed").isValid())
            titles << item->property("title").toString();
        else
            titles << sectionTitles(item);
    }
    return titles;
}

// One page to check: the radar whose page is opened, the object name that page must have, and its
// section titles from top to bottom.
struct InterfacePageCase {
    int radarId;
    char const* page;
    QStringList sections;
};

class RadarInterfacePageLoads : public RadarInterfacePagesTest, public testing::WithParamInterface<InterfacePageCase> {};

TEST_P(RadarInterfacePageLoads, WithItsSectionsInOrderAndNoWarning)
{
    QObject* page = open(GetParam().radarId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), GetParam().page);
    auto* column = qobject_cast<QQuickItem*>(child("radarSections"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(sectionTitles(column), GetParam().sections);
    // The name shown on the page must be the radar's DisplayedName from the model.
    EXPECT_EQ(child("radarName")->property("text"), m_radars.getSetting(GetParam().radarId, Radar::DisplayedName));
}

// The test names come from the page object names, e.g. radarOnwaSettings.
INSTANTIATE_TEST_SUITE_P(
    , RadarInterfacePageLoads,
    testing::Values(InterfacePageCase{kOnwa, "radarOnwaSettings",
                             {"Primary settings", "Additional settings", "Alignments. Antenna position",
                              "Network settings", "Monitor", "ARPA Tracker"}},
                    InterfacePageCase{kRpu, "radarRpuSettings",
                             {"Primary settings", "Filtering", "Alignments. Antenna position", "Network settings",
                              "Radar signal settings", "Composite signal", "ARPA Tracker", "Monitor"}}),
    [](testing::TestParamInfo<InterfacePageCase> const& info) { return std::string(info.param.page); });

// --- ONWA ---

// The radar's own controls, set only by its master with the control connection up.
char const* const kOnwaHardware[] = {"onwaMaster",  "onwaRange",       "onwaPulse",       "onwaGain",
                                     "onwaAutoSea", "onwaRain",        "onwaFrequency",   "onwaNoise",
                                     "onwaZoom",    "onwaMainBang",    "onwaAdc",         "onwaStc",
                                     "onwaAutoTune", "onwaManualTune", "rangeAdjustment", "bearingAdjustment",
                                     "onwaBlankSector", "onwaMac",     "onwaIp",          "onwaGateway",
                                     "onwaApplyConfig", "onwaReconnect"};
// What the station sets for itself whatever the radar's control.
char const* const kOnwaAlways[] = {"onwaTransmit",   "onwaEcho",    "onwaInterference", "onwaOpacity",
                                   "onwaBrightness", "onwaContrast", "onwaReset",       "onwaOffCentring"};

TEST_F(RadarInterfacePagesTest, OnwaHardwareControlsWaitForTheControlConnectionAndFollowItWithoutReopening)
{
    ASSERT_NE(open(kOnwa), nullptr);
    for (char const* name : kOnwaHardware)
        EXPECT_FALSE(enabled(name)) << name;
    for (char const* name : kOnwaAlways)
        EXPECT_TRUE(enabled(name)) << name;

    // Setting the connection on the open page enables every hardware control without reopening it.
    m_radars.setInfo({kOnwa, Radar::HW_ControlEstablished, true});
    for (char const* name : kOnwaHardware)
        EXPECT_TRUE(enabled(name)) << name;

    // Another radar's connection says nothing about this one.
    m_radars.setInfo({kRpu, Radar::HW_ControlEstablished, false});
    EXPECT_TRUE(enabled("onwaGain"));
    // Losing master disables the hardware controls again, while the station's own controls stay
    // enabled.
    m_radars.setRadarSetting({kOnwa, Radar::HW_Master, false});
    EXPECT_FALSE(enabled("onwaGain"));
    EXPECT_TRUE(enabled("onwaTransmit"));
}

TEST_F(RadarInterfacePagesTest, OnwaAutoTuneSwitchesBetweenTheModeAndTheManualTuning)
{
    m_radars.setInfo({kOnwa, Radar::HW_ControlEstablished, true});
    ASSERT_NE(open(kOnwa), nullptr);
    EXPECT_TRUE(enabled("onwaManualTune"));
    EXPECT_FALSE(enabled("onwaAutoTuneMode"));
    // With autotune on, manual tuning is disabled and the autotune mode is enabled; with it off,
    // it is the other way round.
    m_radars.setRadarSetting({kOnwa, Radar::ONWA_autotune_on, true});
    EXPECT_FALSE(enabled("onwaManualTune"));
    EXPECT_TRUE(enabled("onwaAutoTuneMode"));
}

TEST_F(RadarInterfacePagesTest, OnwaResetSendsTheRadarResetThenTheSettingsReset)
{
    ASSERT_NE(open(kOnwa), nullptr);
    // Discards the writes the page made while opening, so only the reset's writes are compared.
    sent();
    press("onwaReset");
    // The order is checked too: the radar reset goes out before the settings reset.
    EXPECT_EQ(sent(), (std::vector<Sent>{{Radar::ONWA_reset, true}, {Radar::SettingsReset, true}}));
}

TEST_F(RadarInterfacePagesTest, OnwaRefusedChannelClosesThePage)
{
    ASSERT_NE(open(kOnwa), nullptr);
    EXPECT_TRUE(m_page->property("enabled").toBool());
    // A rejected channel disables the whole page, not single controls.
    m_radars.setRadarSetting({kOnwa, Radar::CHANNEL_REJECTED, true});
    EXPECT_FALSE(m_page->property("enabled").toBool());
}

struct AddressCase {
    char const* field;
    char const* text;
    bool accepted;
};

class OnwaAddressField : public RadarInterfacePagesTest, public testing::WithParamInterface<AddressCase> {};

TEST_P(OnwaAddressField, SendsOnlyAWholeAddress)
{
    m_radars.setInfo({kOnwa, Radar::HW_ControlEstablished, true});
    ASSERT_NE(open(kOnwa), nullptr);
    QObject* field = child(GetParam().field);
    sent();
    // Setting the text runs the field's validator. The write goes out under the field's own key
    // property, and only if acceptableInput is true.
    field->setProperty("text", QString::fromLatin1(GetParam().text));
    EXPECT_EQ(field->property("acceptableInput").toBool(), GetParam().accepted);
    int const key = field->property("key").toInt();
    std::vector<Sent> const expected = GetParam().accepted
        ? std::vector<Sent>{{key, QString::fromLatin1(GetParam().text)}}
        : std::vector<Sent>{};
    EXPECT_EQ(sent(), expected);
}

// The MAC is accepted in colon, dash or dotted form. It is refused with five or seven groups or a
// non-hex digit. An IP address is refused with three octets or an octet of 256.
INSTANTIATE_TEST_SUITE_P(, OnwaAddressField,
                         testing::Values(AddressCase{"onwaMac", "00:1b:2c:3d:4e:6f", true},
                                         AddressCase{"onwaMac", "00-1B-2C-3D-4E-6F", true},
                                         AddressCase{"onwaMac", "001b.2c3d.4e6f", true},
                                         AddressCase{"onwaMac", "00:1b:2c:3d:4e", false},
                                         AddressCase{"onwaMac", "00:1b:2c:3d:4e:5f:60", false},
                                         AddressCase{"onwaMac", "00:1b:2c:3d:4e:5g", false},
                                         AddressCase{"onwaIp", "192.168.1.110", true},
                                         AddressCase{"onwaIp", "192.168.1", false},
                                         AddressCase{"onwaIp", "192.168.1.256", false}),
                         [](testing::TestParamInfo<AddressCase> const& info) {
                             // The index keeps cases on the same field apart, e.g.
                             // "onwaMac_3_refused".
                             return std::string(info.param.field) + "_" + std::to_string(info.index)
                                 + (info.param.accepted ? "_accepted" : "_refused");
                         });

TEST_F(RadarInterfacePagesTest, OnwaOscillogramNamesItsChannelsRawAndFilter)
{
    // The oscillogram window is provided before the page opens, so the button has a window to
    // show.
    QObject* window = provideOscillogramWindow();
    ASSERT_NE(open(kOnwa), nullptr);
    click("oscillogramButton");
    EXPECT_TRUE(window->property("visible").toBool());
    EXPECT_EQ(window->property("lbl_rbFull_text"), "Raw");
    EXPECT_EQ(window->property("lbl_rbRpu_text"), "Filter");
    EXPECT_FALSE(window->property("hardware_RPU_present").toBool());
}

// --- RPU ---

struct LimitCase {
    char const* box;
    char const* entered;
    int upper;
    int average;
    std::vector<Sent> sent;
};

class RpuLimits : public RadarInterfacePagesTest, public testing::WithParamInterface<LimitCase> {};

// The upper limit must stay strictly above the average threshold. Entering a value that breaks
// this sends the entered value and then moves the other one by one. Upper 100 over average 120
// sends 100, then average 99. Average 200 under upper 150 sends 200, then upper 201. Upper 120
// equal to average 120 sends average 119. A value that keeps the order is sent alone.
TEST_P(RpuLimits, KeepTheUpperLimitAboveTheAverageThreshold)
{
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG28_AutoThreshold_delta_hi_min, GetParam().upper});
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG28_AutoThreshold_delta_mid_min, GetParam().average});
    ASSERT_NE(open(kRpu), nullptr);
    sent();
    enter(GetParam().box, GetParam().entered);
    EXPECT_EQ(sent(), GetParam().sent);
}

// Short names for the two RPU threshold keys used in the limit cases.
int const kUpper = Radar::RPU_REG28_AutoThreshold_delta_hi_min;
int const kAverage = Radar::RPU_REG28_AutoThreshold_delta_mid_min;

INSTANTIATE_TEST_SUITE_P(
    , RpuLimits,
    testing::Values(LimitCase{"rpuUpperLimit", "100", 150, 120, {{kUpper, 100}, {kAverage, 99}}},
                    LimitCase{"rpuAverageThreshold", "200", 150, 120, {{kAverage, 200}, {kUpper, 201}}},
                    LimitCase{"rpuUpperLimit", "120", 150, 120, {{kUpper, 120}, {kAverage, 119}}},
                    LimitCase{"rpuAverageThreshold", "150", 150, 120, {{kAverage, 150}, {kUpper, 151}}},
                    LimitCase{"rpuUpperLimit", "130", 150, 120, {{kUpper, 130}}},
                    LimitCase{"rpuAverageThreshold", "100", 150, 120, {{kAverage, 100}}},
                    // The lowest upper limit over the lowest average threshold.
                    LimitCase{"rpuUpperLimit", "1", 150, 0, {{kUpper, 1}}}),
    [](testing::TestParamInfo<LimitCase> const& info) {
        // Names read like "rpuUpperLimit_100_while_150_over_120".
        return std::string(info.param.box) + "_" + info.param.entered + "_while_" + std::to_string(info.param.upper)
            + "_over_" + std::to_string(info.param.average);
    });

struct RegisterCase {
    int raw;
    char const* shown;
};

class RpuRegisterValue : public RadarInterfacePagesTest, public testing::WithParamInterface<RegisterCase> {};

// The box shows (raw + 1) / 64 to three decimals: 63 gives 64/64, shown "1.000"; 255 gives
// "4.000"; 127 gives "2.000"; 64 gives 1.015625, shown "1.016".
TEST_P(RpuRegisterValue, ReadsAsTheRawValuePlusOneOverSixtyFour)
{
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG28_AutoThreshold_koef_noise_estimation, GetParam().raw});
    ASSERT_NE(open(kRpu), nullptr);
    EXPECT_EQ(shown("rpuNoiseEstimation"), GetParam().shown);
    // Raw 0 reads as 1/64, shown "0.016". Setting it and then the case's value again checks that
    // the open page follows the model's changes.
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG28_AutoThreshold_koef_noise_estimation, 0});
    EXPECT_EQ(shown("rpuNoiseEstimation"), "0.016");
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG28_AutoThreshold_koef_noise_estimation, GetParam().raw});
    EXPECT_EQ(shown("rpuNoiseEstimation"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, RpuRegisterValue,
                         testing::Values(RegisterCase{63, "1.000"}, RegisterCase{255, "4.000"},
                                         RegisterCase{127, "2.000"}, RegisterCase{64, "1.016"}),
                         [](testing::TestParamInfo<RegisterCase> const& info) {
                             return "raw_" + std::to_string(info.param.raw);
                         });

TEST_F(RadarInterfacePagesTest, RpuRegisterStepsSendTheRawValue)
{
    ASSERT_NE(open(kRpu), nullptr);
    sent();
    QObject* box = child("rpuNoiseEstimation");
    // One step of the box's own step size raises the register by one: 63 becomes 64, which is sent
    // raw and shown as 1.016.
    ASSERT_TRUE(QMetaObject::invokeMethod(box, "stepBy", Q_ARG(QVariant, box->property("step"))));
    EXPECT_EQ(sent(), (std::vector<Sent>{{Radar::RPU_REG28_AutoThreshold_koef_noise_estimation, 64}}));
    EXPECT_EQ(shown("rpuNoiseEstimation"), "1.016");
}

// The controls of the master: the filters of the first section and the unit's registers.
char const* const kRpuMasterControls[] = {"rpuGainAuto",   "rpuGain",          "rpuSea",          "rpuRain",
                                          "rpuStcDistance", "rpuStcForce",     "rpuRange",        "rpuNoiseFilter",
                                          "rpuNoiseEstimation", "rpuUpperLimit", "rpuBearingMarks", "rpuAutoThinning",
                                          "rpuAddress",    "rpuReconnect",     "rangeAdjustment", "rpuCompositeThreshold"};

class RpuMaster : public RadarInterfacePagesTest, public testing::WithParamInterface<bool> {};

TEST_P(RpuMaster, AloneSetsTheFiltersAndTheRegisters)
{
    // Both master states are run: the listed controls are enabled only for the master, while
    // frequency and brightness stay enabled either way.
    m_radars.setRadarSetting({kRpu, Radar::HW_Master, GetParam()});
    ASSERT_NE(open(kRpu), nullptr);
    for (char const* name : kRpuMasterControls)
        EXPECT_EQ(enabled(name), GetParam()) << name;
    EXPECT_TRUE(enabled("rpuFrequency"));
    EXPECT_TRUE(enabled("rpuBrightness"));
}

// Test names are "master" and "notMaster".
INSTANTIATE_TEST_SUITE_P(, RpuMaster, testing::Bool(), [](testing::TestParamInfo<bool> const& info) {
    return info.param ? "master" : "notMaster";
});

TEST_F(RadarInterfacePagesTest, RpuAutomaticGainTurnsOnTheAutomaticSeaFilter)
{
    ASSERT_NE(open(kRpu), nullptr);
    EXPECT_TRUE(enabled("rpuSeaAuto"));
    sent();
    tick("rpuGainAuto");
    // Turning on automatic gain also sends automatic sea, in that order. The sea check box is then
    // checked and locked, and the manual gain and sea controls are disabled.
    EXPECT_EQ(sent(), (std::vector<Sent>{{Radar::FilterAutoGain, true}, {Radar::FilterAutoSea, true}}));
    EXPECT_TRUE(child("rpuSeaAuto")->property("checked").toBool());
    EXPECT_FALSE(enabled("rpuSeaAuto"));
    EXPECT_FALSE(enabled("rpuGain"));
    EXPECT_FALSE(enabled("rpuSea"));
}

TEST_F(RadarInterfacePagesTest, RpuOscillogramOffersTheOscillographChoiceOfTheRadar)
{
    // The near-zone register is set before opening so the window's oscillograph choice starts at
    // index 1.
    m_radars.setRadarSetting({kRpu, Radar::RPU_REG14_oscill_nearzone, 1});
    QObject* window = provideOscillogramWindow();
    ASSERT_NE(open(kRpu), nullptr);
    click("oscillogramButton");
    EXPECT_TRUE(window->property("selector_enabled").toBool());
    EXPECT_TRUE(window->property("hardware_RPU_present").toBool());
    EXPECT_EQ(window->property("lbl_rbFull_text"), "Video channel");
    QObject* choice = window->findChild<QObject*>("oscOscillographChoice");
    EXPECT_EQ(choice->property("currentIndex"), 1);
    sent();
    // Activating the first entry sends only the register, with the raw index 0.
    ASSERT_TRUE(QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, 0)));
    EXPECT_EQ(sent(), (std::vector<Sent>{{Radar::RPU_REG14_oscill_nearzone, 0}}));
}

} // namespace
