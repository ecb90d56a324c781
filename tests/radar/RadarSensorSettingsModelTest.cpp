// The radar settings model: key texts, the event contract with the radar module (47, 55, 56, 57
// in; 48, 50, 51 out), the current radar, the settings pages and bad input from the radar module.

#include "RadarSettingsFixture.h"
#include "radar/RadarSensorSettingsModel.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

using velmora::ecs::gui::RadarSensorSettingsModel;
using Model = RadarSensorSettingsModel;

namespace {

class RadarSensorSettingsModelTest : public RadarSettingsFixture {
protected:
    // Radars 0, 1 and 2 of three types; radar 0 current, the overlay off.
    static RadarSettingsMap threeRadars()
    {
        // Key -1 holds the global settings: the current radar, the overlay switch and the
        // handler-type list. Each radar's RadarHandlerType_id indexes that list, for example id 1
        // gives its second entry.
        return {
            {-1,
             {{"RadarCurrentId", 0},
              {"OverlayOn", false},
              {"RadarHandlerType_list", QStringList{"RIB-6", "RPU", "ONWA KRA-1007"}}}},
            {0, {{"DisplayedName", "X-band"}, {"RadarHandlerType", 2}, {"RadarHandlerType_id", 0}}},
            {1, {{"DisplayedName", "S-band"}, {"RadarHandlerType", 3}, {"RadarHandlerType_id", 1}}},
            {2, {{"DisplayedName", "ONWA"}, {"RadarHandlerType", 5}, {"RadarHandlerType_id", 2}}},
        };
    }

    Model m_model;
};

// key() gives a number's enumerator name from Qt's meta-data. A number with no enumerator, such as
// 1300, gives an empty string.
TEST_F(RadarSensorSettingsModelTest, KeyTextsComeFromTheMetaData)
{
    struct Case {
        int key;
        char const* text;
    };
    Case const cases[] = {
        {0, "UNDEF_PARAM"},       {1000, "FIRST_PARAM"},        {1002, "OverlayOn"},
        {1006, "RadarCurrentId"}, {1020, "RadarAntennaPos_X"},  {1021, "RadarAntennaPos_Y"},
        {1025, "DisplayedName"},  {1032, "FilterGain"},         {1034, "FilterRain"},
        {1035, "FilterSea"},      {1054, "RangeUp"},            {1055, "RangeDown"},
        {1024, "RadarAdjust_DistancePresentation"},             {1134, "RPU_REG_FIRST"},
        {1135, "RPU_REG00_Composite_decoder_mode_id"},          {1197, "RPU_REG_END"},
        {1217, "ONWA_pulse_list"}, {1219, "ONWA_interference_rejection_list"},
        {1243, "ONWA_Info_TuneIndicator"}, {1254, "ARPA_Tracking_ON"}, {1278, "Connect_Type"},
        {1279, "LAST_PARAM"},     {1300, ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Model::key(c.key), QString::fromLatin1(c.text)) << c.key;
    QMetaEnum const keys = QMetaEnum::fromType<Model::E_RadarSettings>();
    // 282 names in total. Some share a value: 1134 is both RPU_REG_FIRST and the oscillator
    // register, and key() returns RPU_REG_FIRST.
    EXPECT_EQ(keys.keyCount(), 282);
    EXPECT_EQ(keys.keyToValue("RPU_REG00_Composite_osc_full_composite_signal"), 1134);
    EXPECT_EQ(QMetaEnum::fromType<Model::E_RadarHandlers>().keyToValue("HandlerAsterix240"), 10);
    EXPECT_EQ(QMetaEnum::fromType<Model::E_RadarVideoFilters>().keyToValue("RadarVideoFilter_Default"), 2);
}

TEST_F(RadarSensorSettingsModelTest, QmlReadsTheEnumerationsAsRadarSettings)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The QML module vlm.settings exposes the model's enumerations under the name RadarSettings,
    // and the probe reads two of them back as ints.
    component.setData("import QtQml 2.15\nimport vlm.settings 1.3\n"
                      "QtObject { property int overlay: RadarSettings.OverlayOn;"
                      " property int rib6: RadarSettings.HandlerRib6 }",
                      QUrl("qrc:/RadarSettingsProbe.qml"));
    // create() returns an object without a parent that the caller owns, hence the unique_ptr.
    std::unique_ptr<QObject> probe(component.create());
    // Shows why creation failed if the import or the names cannot be resolved.
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(probe->property("overlay"), 1002);
    EXPECT_EQ(probe->property("rib6"), 2);
}

TEST_F(RadarSensorSettingsModelTest, SelectingARadarSwitchesTheTrackerOffAndSendsTheTwoNotices)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    QSignalSpy current(&m_model, &Model::currentRadarIndexChanged);

    // Each change sends three settings in order: tracker off (1254) for the radar that was
    // current, the overlay (1002) as stored, then the new current id (1006). The second -1 repeats
    // the index and sends nothing.
    m_model.setCurrentRadarIndex(2);
    m_model.setCurrentRadarIndex(-1);
    m_model.setCurrentRadarIndex(-1);

    // The overlay notice repeats the officer's overlay switch (off here): selecting a radar
    // does not switch the overlay on.
    EXPECT_EQ(sentSettings(), (std::vector<Sent>{{0, 1254, false},
                                                 {-1, 1002, false},
                                                 {-1, 1006, 2},
                                                 {2, 1254, false},
                                                 {-1, 1002, false},
                                                 {-1, 1006, -1}}));
    // Two changes, 0 to 2 and 2 to -1. The repeated -1 emits no signal.
    ASSERT_EQ(current.count(), 2);
    EXPECT_EQ(current.at(1).first(), -1);
    // The notices stay out of the local global map until the radar module sends them back.
    EXPECT_EQ(m_model.getConfigs(Model::RadarCurrentId), 0);
    EXPECT_EQ(m_model.getConfigs(Model::OverlayOn), false);
    EXPECT_EQ(m_model.getSetting(2, Model::ARPA_Tracking_ON), false);
}

TEST_F(RadarSensorSettingsModelTest, ANewCurrentRadarFromTheRadarModuleLeavesTheOverlayAsItWas)
{
    // Runs once with the overlay off and once with it on.
    for (bool const overlay : {false, true}) {
        SCOPED_TRACE(overlay);
        RadarSettingsMap map = threeRadars();
        map[-1]["OverlayOn"] = overlay;
        m_model.setSettingsMap(map);
        forgetSent();
        QSignalSpy layer(&m_model, &Model::isRadarLayerOnChanged);

        // After a delete the radar module names another current radar.
        map[-1]["RadarCurrentId"] = 2;
        // A current id changed by the radar module causes the same three sends as a user
        // selection. The overlay value is repeated unchanged and no overlay signal fires.
        m_model.setSettingsMap(map);

        EXPECT_EQ(m_model.currentRadarIndex(), 2);
        EXPECT_EQ(m_model.isRadarLayerOn(), overlay);
        EXPECT_EQ(layer.count(), 0);
        EXPECT_EQ(sentSettings(), (std::vector<Sent>{{0, 1254, false}, {-1, 1002, overlay}, {-1, 1006, 2}}));
        // Empties the model between rounds. What this sends is discarded by forgetSent in the next
        // round.
        m_model.setSettingsMap({});
    }
}

TEST_F(RadarSensorSettingsModelTest, SelectingWithoutTheRadarModuleSendsNothing)
{
    // Without a dispatcher every send fails. The index still changes locally and the failure is
    // logged.
    app()->setEventDispatcher({});
    m_model.setCurrentRadarIndex(1);
    EXPECT_EQ(m_model.currentRadarIndex(), 1);
    EXPECT_TRUE(nothingSent());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "evDisp is nullptr"));
}

TEST_F(RadarSensorSettingsModelTest, AMapWithoutGlobalEntryLeavesNoRadarAndSwitchesTheOverlayOff)
{
    RadarSettingsMap map = threeRadars();
    map[-1]["OverlayOn"] = true;
    m_model.setSettingsMap(map);
    ASSERT_TRUE(m_model.isRadarLayerOn());
    forgetSent();
    QSignalSpy layer(&m_model, &Model::isRadarLayerOnChanged);

    map.remove(-1);
    // Without key -1 there is no current radar and the overlay goes off with one signal. The sends
    // are tracker off for radar 0, overlay false, current id -1, and a second overlay false.
    m_model.setSettingsMap(map);

    EXPECT_EQ(m_model.currentRadarIndex(), -1);
    EXPECT_FALSE(m_model.isRadarLayerOn());
    ASSERT_EQ(layer.count(), 1);
    EXPECT_EQ(sentSettings(), (std::vector<Sent>{{0, 1254, false},
                                                 {-1, 1002, false},
                                                 {-1, 1006, -1},
                                                 {-1, 1002, false}}));
}

TEST_F(RadarSensorSettingsModelTest, AMapThatChangesNeitherRadarNorOverlayOnlyAnnouncesTheList)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    QSignalSpy list(&m_model, &Model::radarsListChanged);
    QSignalSpy type(&m_model, &Model::currentRadarTypeChanged);
    QSignalSpy saved(&m_model, &Model::settingSaved);

    // The same map again re-announces the list but not the radar type.
    m_model.setSettingsMap(threeRadars());
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(type.count(), 0);

    m_model.editRadar(1);
    // Across editRadar(1) and the same map, one type signal appears. Nothing is stored, announced
    // as saved, or sent.
    m_model.setSettingsMap(threeRadars());
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(type.count(), 1);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(m_model.getRadarsNames(), (QStringList{"X-band", "S-band", "ONWA"}));
}

TEST_F(RadarSensorSettingsModelTest, EachListedRadarComesWithItsOwnIdAlsoAcrossGaps)
{
    // Radar 1 was deleted; radar 3 has no name yet (a tracker switch-off left it a map).
    RadarSettingsMap map = threeRadars();
    map.remove(1);
    map[3] = {{"ARPA_Tracking_ON", false}};
    m_model.setSettingsMap(map);
    // Radar 3 has no DisplayedName key, so it is left out.
    EXPECT_EQ(m_model.getRadarsNames(), (QStringList{"X-band", "ONWA"}));
    // The ids line up with the names by position: 0 and 2 for the two names, skipping both the
    // deleted radar 1 and radar 3.
    EXPECT_EQ(m_model.getRadarIds(), (QVariantList{0, 2}));
}

TEST_F(RadarSensorSettingsModelTest, TheRadarModuleListsAreShownInDisplayTexts)
{
    RadarSettingsMap map = threeRadars();
    map[-1]["RadarHandlerType_list"] = QStringList{"RIB-6", "ONWA KRA-1007", "ONWA KRA-1007"};
    // IR_Off is shown as "off" and IR_1 to IR_3 lose their prefix, while an unknown IR_9 is kept
    // as it is.
    map[2]["ONWA_interference_rejection_list"] = QStringList{"IR_Off", "IR_1", "IR_2", "IR_3", "IR_9"};
    // A QVariantList of strings is read like a QStringList.
    map[2]["ONWA_pulse_list"] = QVariantList{"SP", "MP", "LP"};
    m_model.setSettingsMap(map);

    EXPECT_EQ(m_model.getConfigs(Model::RadarHandlerType_list).toStringList(),
              (QStringList{"RIB-6", "KORLA", "ONWA KRA-1007"}));
    EXPECT_EQ(m_model.getSetting(2, Model::ONWA_interference_rejection_list).toStringList(),
              (QStringList{"off", "1", "2", "3", "IR_9"}));
    EXPECT_EQ(m_model.getSetting(2, Model::ONWA_pulse_list).toStringList(), (QStringList{"SP", "MP", "LP"}));

    QSignalSpy saved(&m_model, &Model::settingSaved);
    // A confirmation gets the same translation, and settingSaved carries the translated list as
    // its third argument.
    m_model.setRadarSetting({1, Model::ONWA_interference_rejection_list, QStringList{"IR_Off", "IR_2"}});
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.first().at(2).toStringList(), (QStringList{"off", "2"}));
}

TEST_F(RadarSensorSettingsModelTest, AConfirmationIsAnnouncedOnlyWhenItChangesTheValue)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    QSignalSpy saved(&m_model, &Model::settingSaved);

    // A confirmation is stored and announced only when it differs from the stored value. The
    // second FilterGain 40 is dropped, and nothing is sent back to the radar module.
    m_model.setRadarSetting({0, Model::FilterGain, 40});
    m_model.setRadarSetting({0, Model::FilterGain, 40});
    // The global overlay change is stored under -1 and announced with key 1002.
    m_model.setRadarSetting({-1, Model::OverlayOn, true});

    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.at(0), (QVariantList{0, 1032, 40}));
    EXPECT_EQ(saved.at(1), (QVariantList{-1, 1002, true}));
    EXPECT_EQ(m_model.getConfigs(Model::OverlayOn), true);
    EXPECT_TRUE(nothingSent());
}

TEST_F(RadarSensorSettingsModelTest, TheRangePresentationIsAlwaysAnnouncedAsFourNumbers)
{
    m_model.setSettingsMap(threeRadars());
    // With no stored presentation, the defaults 1.0, 0, 0.0 and 100.0 are returned.
    QVariantList const defaults{1.0, 0u, 0.0, 100.0};
    EXPECT_EQ(m_model.getSetting(Model::RadarAdjust_DistancePresentation), defaults);

    QSignalSpy saved(&m_model, &Model::settingSaved);
    // Announced as 0.25, 2u, 0.5, 24.0: the fourth member moves to second place as unsigned.
    NumericParamPresentation const fine{0.25, 0.5, 24.0, 2};
    m_model.setRadarSetting({0, Model::RadarAdjust_DistancePresentation, QVariant::fromValue(fine)});
    // Unlike other keys, the repeat and the value that is no presentation still announce, giving
    // three signals that carry the stored presentation.
    m_model.setRadarSetting({0, Model::RadarAdjust_DistancePresentation, QVariant::fromValue(fine)});
    // A value that is no presentation keeps the stored one.
    m_model.setRadarSetting({0, Model::RadarAdjust_DistancePresentation, "wide"});

    QVariantList const expected{0.25, 2u, 0.5, 24.0};
    ASSERT_EQ(saved.count(), 3);
    for (auto const& signal : saved)
        EXPECT_EQ(signal, (QVariantList{0, 1024, expected}));
    // The one-argument getSetting reads the current radar, which is 0 here.
    EXPECT_EQ(m_model.getSetting(Model::RadarAdjust_DistancePresentation), expected);
    // A settings page reads it for the radar it shows, whichever radar is current.
    EXPECT_EQ(m_model.getSetting(0, Model::RadarAdjust_DistancePresentation), expected);
    // Radar 1 has nothing stored and gets the defaults.
    EXPECT_EQ(m_model.getSetting(1, Model::RadarAdjust_DistancePresentation), defaults);
}

TEST_F(RadarSensorSettingsModelTest, InformationIsAlwaysAnnouncedButNeverForTheGlobalMap)
{
    m_model.setSettingsMap(threeRadars());
    QSignalSpy info(&m_model, &Model::infoChanged);
    QSignalSpy connected(&m_model, &Model::isMasterConnectedChanged);

    // Information for key -1 is ignored and nothing lands in the global map.
    m_model.setInfo({-1, Model::ONWA_Info_TuneIndicator, 100});
    m_model.setInfo({2, Model::ONWA_Info_TuneIndicator, 100});
    // The same value again still emits infoChanged.
    m_model.setInfo({2, Model::ONWA_Info_TuneIndicator, 100});
    // HW_ControlEstablished from radar 1, which is neither current nor being edited, still sets
    // isMasterConnected.
    m_model.setInfo({1, Model::HW_ControlEstablished, true});

    EXPECT_EQ(info.count(), 3);
    EXPECT_FALSE(m_model.getConfigs(Model::ONWA_Info_TuneIndicator).isValid());
    EXPECT_EQ(m_model.getSetting(2, Model::ONWA_Info_TuneIndicator), 100);
    EXPECT_TRUE(m_model.isMasterConnected());
    EXPECT_EQ(connected.count(), 1);
}

TEST_F(RadarSensorSettingsModelTest, HandlerTypeNamesAndSettingsPages)
{
    m_model.setSettingsMap(threeRadars());
    EXPECT_EQ(m_model.getRadarHandlerTypeName(1), "RPU");
    EXPECT_EQ(m_model.getRadarHandlerTypeName(2), "KORLA");
    EXPECT_EQ(m_model.getRadarHandlerTypeName(7), "???");
    m_model.setRadarSetting({1, Model::RadarHandlerType_id, -1});
    EXPECT_EQ(m_model.getRadarHandlerTypeName(1), "???");
    m_model.setRadarSetting({1, Model::RadarHandlerType_id, 3});
    EXPECT_EQ(m_model.getRadarHandlerTypeName(1), "???");

    QString const pages = "qrc:/common/qml/Settings/DeviceSettingsPage/RadarSettings/";
    // editRadar chooses the page from the radar's RadarHandlerType: 5 for radar 2 and 3 for radar
    // 1 give different pages.
    m_model.editRadar(2);
    EXPECT_EQ(m_model.radarSource(), pages + "RadarOnwaSettings.qml");
    EXPECT_EQ(m_model.getEditingRadarIndex(), 2);
    EXPECT_EQ(m_model.getEditingRadarHandlerTypeName(), "KORLA");
    m_model.editRadar(1);
    EXPECT_EQ(m_model.radarSource(), pages + "RadarRpuSettings.qml");

    // Type 11 has no page. editRadar logs an error, sets the editing index to -1 and falls back to
    // the list page.
    m_model.setRadarSetting({0, Model::RadarHandlerType, 11});
    m_model.editRadar(0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "editRadar0"));
    EXPECT_EQ(m_model.getEditingRadarIndex(), -1);
    EXPECT_EQ(m_model.radarSource(), pages + "RadarList.qml");
}

TEST_F(RadarSensorSettingsModelTest, EditingARadarMirrorsItsMasterRole)
{
    RadarSettingsMap map = threeRadars();
    map[1]["HW_Master"] = true;
    map[1]["HW_ControlEstablished"] = true;
    m_model.setSettingsMap(map);
    m_model.editRadar(1);
    EXPECT_TRUE(m_model.isEditableRadarMaster());
    EXPECT_TRUE(m_model.isMasterConnected());
    // setSetting on the radar being edited updates the master mirror at once.
    m_model.setSetting(1, Model::HW_Master, false);
    EXPECT_FALSE(m_model.isEditableRadarMaster());
}

TEST_F(RadarSensorSettingsModelTest, ReadingAnUnknownRadarLogsAndGivesNothing)
{
    // An unknown radar id logs an error and returns an invalid QVariant, and an empty model lists
    // no names.
    EXPECT_FALSE(m_model.getSetting(5, Model::FilterGain).isValid());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "no radar with key = 5"));
    EXPECT_TRUE(m_model.getRadarsNames().isEmpty());
}

TEST_F(RadarSensorSettingsModelTest, WithoutTheRadarModuleNothingIsStored)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    app()->setEventDispatcher({});
    QSignalSpy saved(&m_model, &Model::settingSaved);
    // The local value changes only when the send goes out. Here it fails, so nothing is stored or
    // announced.
    m_model.setSetting(Model::FilterGain, 30);
    EXPECT_FALSE(m_model.getSetting(0, Model::FilterGain).isValid());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "evDisp is nullptr"));
    // Adding and deleting are dropped too when there is no dispatcher.
    m_model.addNewRadar(1);
    m_model.deleteRadar(1);
    EXPECT_TRUE(nothingSent());
}

TEST_F(RadarSensorSettingsModelTest, AnEditIsSentStoredAndAnnounced)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    QSignalSpy saved(&m_model, &Model::settingSaved);
    // With no radar argument, the current radar 0 is the target. The value is sent, then stored
    // and announced. An invalid QVariant is sent as it is.
    m_model.setSetting(Model::FilterGain, 30);
    m_model.setSetting(Model::RangeUp, QVariant());
    EXPECT_EQ(sentSettings(), (std::vector<Sent>{{0, 1032, 30}, {0, 1054, QVariant()}}));
    EXPECT_EQ(m_model.getSetting(Model::FilterGain), 30);
    ASSERT_EQ(saved.count(), 2);
    EXPECT_EQ(saved.first(), (QVariantList{0, 1032, 30}));
}

TEST_F(RadarSensorSettingsModelTest, AddingAndDeletingAreLeftToTheRadarModule)
{
    m_model.setSettingsMap(threeRadars());
    forgetSent();
    QSignalSpy list(&m_model, &Model::radarsListChanged);
    // addNewRadar sends 50 with its argument, and deleteRadar sends 51 with the radar id.
    m_model.addNewRadar(2);
    m_model.deleteRadar(1);
    ASSERT_EQ(sent(50).size(), 1u);
    EXPECT_EQ(std::any_cast<int>(sent(50).front()), 2);
    ASSERT_EQ(sent(51).size(), 1u);
    EXPECT_EQ(std::any_cast<int>(sent(51).front()), 1);
    // The local list stays as it is until the radar module sends a new map.
    EXPECT_EQ(m_model.getRadarsNames().size(), 3);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(RadarSensorSettingsModelTest, TheArpaPageFollowsTheCurrentRadarsTracker)
{
    RadarSettingsMap map = threeRadars();
    map[0]["ARPA_Tracking_ON"] = true;
    QSignalSpy enabled(&m_model, &Model::isArpaTrackerEnabledChanged);
    EXPECT_FALSE(m_model.isArpaTrackerEnabled());
    m_model.setSettingsMap(map);
    // The flag follows ARPA_Tracking_ON of the current radar only.
    EXPECT_TRUE(m_model.isArpaTrackerEnabled());
    m_model.setRadarSetting({0, Model::ARPA_Tracking_ON, false});
    EXPECT_FALSE(m_model.isArpaTrackerEnabled());
    // Radar 1 is not current yet, so its change has no effect until setCurrentRadarIndex(1). That
    // gives three signals in all: on at load, off, then on at the switch.
    m_model.setRadarSetting({1, Model::ARPA_Tracking_ON, true});
    EXPECT_FALSE(m_model.isArpaTrackerEnabled());
    m_model.setCurrentRadarIndex(1);
    EXPECT_TRUE(m_model.isArpaTrackerEnabled());
    EXPECT_EQ(enabled.count(), 3);
}

// Values of the wrong type and keys outside the enumeration, as a faulty radar module might send.
TEST_F(RadarSensorSettingsModelTest, BadValuesAreKeptAndNeverBreakAReader)
{
    RadarSettingsMap map = threeRadars();
    map[-1]["RadarCurrentId"] = "second";
    map[-1]["OverlayOn"] = QVariantList{1, 2};
    map[-1]["RadarHandlerType_list"] = 17;
    map[0]["RadarHandlerType_id"] = "first";
    map[0]["RadarHandlerType"] = QStringList{"x"};
    map[0]["FilterGain"] = "loud";
    map[0]["ARPA_Tracking_ON"] = QVariantMap{{"a", 1}};
    map[0]["RadarAdjust_DistancePresentation"] = QStringList{"1", "2"};
    map[0]["NoSuchKey"] = 5;
    map[1]["ONWA_interference_rejection_list"] = 3;
    map[3]["DisplayedName"] = QVariantList{};
    m_model.setSettingsMap(map);

    // The text "second" reads as 0, QVariant::toInt's failure value, and a list as the overlay
    // reads as off.
    EXPECT_EQ(m_model.currentRadarIndex(), 0);
    EXPECT_FALSE(m_model.isRadarLayerOn());
    // Wrong-typed values are stored and returned as they were sent.
    EXPECT_EQ(m_model.getSetting(0, Model::FilterGain), "loud");
    // A stored value that is no NumericParamPresentation gives the defaults.
    EXPECT_EQ(m_model.getSetting(Model::RadarAdjust_DistancePresentation), (QVariantList{1.0, 0u, 0.0, 100.0}));
    EXPECT_EQ(m_model.getRadarHandlerTypeName(0), "???");
    EXPECT_EQ(m_model.getSetting(1, Model::ONWA_interference_rejection_list), 3);
    // Radar 3 counts because it has a DisplayedName key, even though its value is an empty list.
    EXPECT_EQ(m_model.getRadarsNames().size(), 4);
    // A string list as the handler type selects no page, so the editing index stays -1.
    m_model.editRadar(0);
    EXPECT_EQ(m_model.getEditingRadarIndex(), -1);
    EXPECT_FALSE(m_model.getOscillogramm().isValid());

    // A key without a name is kept under the empty name and read back the same way.
    m_model.setRadarSetting({0, 1300, 8});
    EXPECT_EQ(m_model.getSetting(0, 1300), 8);
    // Storing under the empty name leaves named keys such as FilterGain untouched.
    EXPECT_EQ(m_model.getSetting(0, Model::FilterGain), "loud");
}

} // namespace
