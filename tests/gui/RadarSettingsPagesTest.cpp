// The settings pages of the radars without controls of their own and of the RIB-6 interface, over
// a real radar settings model: the page frame (sections, oscillogram, "Back"), the spin boxes of
// the radar keys, the ARPA tracker section and what reaches the radar module.

#include "RadarPagesFixture.h"

#include <TextLayout.h>

#include <tuple>

using Radar = velmora::ecs::gui::RadarSensorSettingsModel;

namespace {

using Write = guitest::RadarWrite;

// Tests open radar 0 with openRadar, then load one page or the whole area. writes() then lists
// only what the page sent after the radar was opened, counted from m_sentBefore.
class RadarSettingsPagesTest : public guitest::RadarPagesFixture {
protected:
    // Radar 0, current and opened for editing, of the given interface type with the given values,
    // and radar 1 beside it.
    void openRadar(int handlerType, QVariantMap values = {})
    {
        // These three keys overwrite any that the caller passed in values.
        values.insert("DisplayedName", "X-band");
        values.insert("RadarHandlerType", handlerType);
        values.insert("RadarHandlerType_id", 0);
        m_radars.setSettingsMap({
            {-1, {{"RadarCurrentId", 0}, {"RadarHandlerType_list", QStringList{"Demo"}}}},
            {0, values},
            {1, {{"DisplayedName", "S-band"}, {"RadarHandlerType", handlerType}}},
        });
        // The count of sent events is taken after editRadar, so opening the radar never shows up
        // in writes().
        m_radars.editRadar(0);
        m_sentBefore = eventsSent();
    }
    // The radar settings area, which starts at the radar list, with radar 0's page opened in it.
    void openArea()
    {
        createPage("OrvaneSettingsPages/RadarsSettingsWidget.qml");
        // editRadar is called again after the area exists, so that its loader switches from the
        // list to radar 0's page.
        m_radars.editRadar(0);
    }
    // This is the item currently in the area's loader, or null while nothing is loaded.
    QObject* loaded() { return child("radarPageLoader")->property("item").value<QObject*>(); }
    QObject* openPage(QString const& file)
    {
        return createPage("DeviceSettingsPage/RadarSettings/" + file);
    }
    // The settings sent to the radar module since the radar was opened.
    std::vector<Write> writes() { return writesFrom(m_sentBefore); }
    // This is a click at the item's centre with modifiers; spin boxes step by controlStep instead
    // of step when Ctrl is held.
    void clickWith(QObject* object, Qt::KeyboardModifiers modifiers)
    {
        auto* item = qobject_cast<QQuickItem*>(object);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(harness.view(), Qt::LeftButton, modifiers,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Opens or closes a section by a click on its title bar.
    void toggle(char const* section)
    {
        auto* item = qobject_cast<QQuickItem*>(child(section));
        ASSERT_NE(item, nullptr);
        // A section has exactly two child items, title bar then contents; the settle check below
        // depends on that order.
        ASSERT_EQ(item->childItems().size(), 2); // title bar and contents
        waitForFrame();
        click(item->childItems().first());
        // The section's height glides to its new size: wait until it is there, so that clicks
        // meet the controls and not the next section's title bar.
        auto const settled = [item] {
            qreal const title = item->childItems().first()->height();
            // An open section is title + contents + 2 × pageMargins high; a collapsed one is only
            // the title.
            qreal const full = title + item->childItems().last()->height() + 2 * item->property("pageMargins").toReal();
            return qFuzzyCompare(item->height(), item->property("isColapsed").toBool() ? title : full);
        };
        // The check polls every 10 ms, at most 500 times (5 s).
        for (int wait = 0; wait < 500 && !settled(); ++wait)
            QTest::qWait(10);
        ASSERT_TRUE(settled()) << section;
        // The column moves the sections below only when it lays them out for the next frame: until
        // then the next title bar may still lie over this section's controls.
        waitForFrame();
    }
    // The sections take their places when the window lays them out for a frame.
    void waitForFrame()
    {
        auto* window = qobject_cast<QQuickWindow*>(harness.view());
        ASSERT_NE(window, nullptr);
        // The spy is attached before update() is requested, so the frame that update() causes
        // cannot be missed; the wait gives up after 5 s.
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(frames.wait(5000));
    }
    // This finds a named part inside a spin box, for example its plusButton or minusButton.
    QObject* inBox(char const* box, char const* part) { return child(box)->findChild<QObject*>(part); }
    // Tests that change settings after openRadar take this count again before opening the page.
    std::size_t m_sentBefore = 0;
};

// --- Every page ---

struct PageCase {
    // Fields: the handler type, the objectName the loaded page must have, the section titles in
    // page order, and whether the radarMaster switch and the controlReport are visible.
    int handlerType;
    char const* objectName;
    QStringList sections;
    bool masterSwitch;
    bool controlReport;
};

class RadarSettingsPageKindsTest : public RadarSettingsPagesTest, public ::testing::WithParamInterface<PageCase> {};

// Section titles are collected from the page's direct children that have an isColapsed property,
// in child order. All of them must start closed. Nothing may be sent, although ARPA, gain and
// range values are set.
TEST_P(RadarSettingsPageKindsTest, ThePageOfTheRadarsTypeOpensWithItsSectionsClosedAndSendsNothing)
{
    PageCase const& page = GetParam();
    openRadar(page.handlerType, {{"ARPA_Tracking_ON", true}, {"FilterGain", 30}, {"RadarAdjust_Distance", 4}});
    openArea();
    QObject* loaded = this->loaded();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->objectName(), page.objectName);
    EXPECT_EQ(loaded->property("radar_index"), 0);

    QStringList titles;
    // The sections are the page's own children, in their order.
    for (QQuickItem* item : loaded->findChildren<QQuickItem*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->property("isColapsed").isValid()) {
            titles << item->property("title").toString();
            EXPECT_TRUE(item->property("isColapsed").toBool()) << item->property("title").toString().toStdString();
        }
    }
    EXPECT_EQ(titles, page.sections);
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(loaded), "radarMaster")->property("visible"),
              page.masterSwitch);
    EXPECT_EQ(testsupport::findItem(qobject_cast<QQuickItem*>(loaded), "controlReport")->property("visible"),
              page.controlReport);
    EXPECT_TRUE(writes().empty());
}

// Each instance is named by its page's objectName, for example radarSettingsRTE.
INSTANTIATE_TEST_SUITE_P(
    Pages, RadarSettingsPageKindsTest,
    ::testing::Values(
        PageCase{Radar::HandlerDemo, "radarSettingsDemo",
                 {"Primary settings", "Demo", "Alignments. Antenna position", "Monitor", "ARPA Tracker"}, true, true},
        PageCase{Radar::HandlerRTE, "radarSettingsRTE",
                 {"Primary settings", "Alignments. Antenna position", "Monitor", "ARPA Tracker"}, false, true},
        PageCase{Radar::HandlerAsterix240, "radarSettingsAsterix240",
                 {"Primary settings", "Alignments. Antenna position", "Network settings", "Monitor", "ARPA Tracker"},
                 false, false},
        PageCase{Radar::HandlerRib6, "radarExtRib6",
                 {"Primary settings", "Synchronization signals", "Video signal", "Alignments. Antenna position",
                  "Monitor", "ARPA Tracker"},
                 true, true}),
    [](auto const& info) { return std::string(info.param.objectName); });

// --- The frame ---

TEST_F(RadarSettingsPagesTest, ASectionOpensAndClosesByItsTitle)
{
    // Opening the alignment section leaves the primary section closed, and a second click on the
    // title closes it again.
    openRadar(Radar::HandlerRTE);
    openPage("RadarSettingsRTE.qml");
    QObject* section = child("alignmentSection");
    toggle("alignmentSection");
    EXPECT_FALSE(section->property("isColapsed").toBool());
    EXPECT_TRUE(child("primarySection")->property("isColapsed").toBool());
    toggle("alignmentSection");
    EXPECT_TRUE(section->property("isColapsed").toBool());
}

TEST_F(RadarSettingsPagesTest, TheOscillogramButtonSetsTheWindowUpAndBackClosesItAndReturnsToTheList)
{
    // This makes m_oscillogram available before the page's button can reach the window.
    provideOscillogramWindow();
    openRadar(Radar::HandlerDemo);
    openArea();
    ASSERT_NE(loaded(), nullptr);
    ASSERT_EQ(loaded()->objectName(), "radarSettingsDemo");

    click("oscillogramButton");
    EXPECT_TRUE(m_oscillogram->property("visible").toBool());
    EXPECT_TRUE(m_oscillogram->property("selector_enabled").toBool());
    EXPECT_FALSE(m_oscillogram->property("hardware_RPU_present").toBool());
    EXPECT_EQ(m_oscillogram->property("lbl_rbFull_text"), "Raw");
    EXPECT_EQ(m_oscillogram->property("lbl_rbRpu_text"), "Filter");
    EXPECT_TRUE(child("oscillogramButton")->property("shown").toBool());

    // Back does three things: it hides the window, ends editing (-1) and returns the loader to the
    // list.
    click("radarPageBack");
    EXPECT_FALSE(m_oscillogram->property("visible").toBool());
    EXPECT_EQ(m_radars.getEditingRadarIndex(), -1);
    ASSERT_NE(loaded(), nullptr);
    EXPECT_EQ(loaded()->objectName(), "radarListPage");
}

// --- Spin boxes ---

TEST_F(RadarSettingsPagesTest, TheRangeAdjustmentStepsAsItsPresentationSaysAndTakesANewOneWhole)
{
    // Presentation {0.5, -50, 50, 1} gives step 0.5, from -50, to 50 and 1 decimal, and
    // controlStep is ten steps (5.0). Trace: 10 + 0.5 = 10.5, Ctrl+plus gives 15.5, minus gives
    // 15.0, and each of these is sent.
    openRadar(Radar::HandlerRTE, {{"RadarAdjust_Distance", 10}});
    m_radars.setRadarSetting(
        {0, Radar::RadarAdjust_DistancePresentation, QVariant::fromValue(NumericParamPresentation{0.5, -50, 50, 1})});
    // The count is taken again, so the presentation change is not counted among the page's writes.
    m_sentBefore = eventsSent();
    openPage("RadarSettingsRTE.qml");
    QObject* box = child("rangeAdjustment");
    EXPECT_DOUBLE_EQ(box->property("step").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(box->property("controlStep").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(box->property("from").toDouble(), -50.0);
    EXPECT_DOUBLE_EQ(box->property("to").toDouble(), 50.0);
    EXPECT_EQ(box->property("displayValue").toString(), "10.0");

    toggle("alignmentSection");
    clickWith(inBox("rangeAdjustment", "plusButton"), Qt::NoModifier);
    clickWith(inBox("rangeAdjustment", "plusButton"), Qt::ControlModifier);
    clickWith(inBox("rangeAdjustment", "minusButton"), Qt::NoModifier);
    EXPECT_EQ(writes(), (std::vector<Write>{{0, Radar::RadarAdjust_Distance, 10.5},
                                            {0, Radar::RadarAdjust_Distance, 15.5},
                                            {0, Radar::RadarAdjust_Distance, 15.0}}));
    EXPECT_EQ(box->property("displayValue").toString(), "15.0");

    // A new presentation: all four at once, the value shown again within the new bounds.
    m_radars.setRadarSetting(
        {0, Radar::RadarAdjust_DistancePresentation, QVariant::fromValue(NumericParamPresentation{0.25, -5, 5, 2})});
    EXPECT_DOUBLE_EQ(box->property("step").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(box->property("controlStep").toDouble(), 2.5);
    EXPECT_EQ(box->property("decimals"), 2);
    EXPECT_DOUBLE_EQ(box->property("from").toDouble(), -5.0);
    EXPECT_DOUBLE_EQ(box->property("to").toDouble(), 5.0);
    EXPECT_EQ(box->property("displayValue").toString(), "5.00");
    // Another radar's presentation changes nothing here.
    m_radars.setRadarSetting(
        {1, Radar::RadarAdjust_DistancePresentation, QVariant::fromValue(NumericParamPresentation{3, 0, 9, 0})});
    EXPECT_DOUBLE_EQ(box->property("step").toDouble(), 0.25);
}

// Trace: plus from 2.0 sends 3.0. The radar's 2.0 is shown but not sent. The next plus counts from
// 2.0 and sends 3.0 again, although the operator chose 3.0 before, so two equal writes are
// expected.
TEST_F(RadarSettingsPagesTest, ASpinBoxShowsWhatTheRadarAnnouncesWithoutSendingItBack)
{
    openRadar(Radar::HandlerRTE, {{"RadarAdjust_Angle", 2.0}});
    openPage("RadarSettingsRTE.qml");
    toggle("alignmentSection");
    clickWith(inBox("bearingAdjustment", "plusButton"), Qt::NoModifier);
    // The radar answers with another value: shown, not sent back.
    m_radars.setRadarSetting({0, Radar::RadarAdjust_Angle, 2.0});
    EXPECT_EQ(child("bearingAdjustment")->property("displayValue").toString(), "2.0");
    // The next step counts from the announced value and reaches the radar, also where it comes
    // back to the value the operator chose before.
    clickWith(inBox("bearingAdjustment", "plusButton"), Qt::NoModifier);
    EXPECT_EQ(writes(), (std::vector<Write>{{0, Radar::RadarAdjust_Angle, 3.0}, {0, Radar::RadarAdjust_Angle, 3.0}}));
}

// --- Signals of other radars ---

TEST_F(RadarSettingsPagesTest, TheSectionsHearOnlyTheRadarOfThePage)
{
    openRadar(Radar::HandlerDemo, {{"FilterGain", 30}, {"RadarAdjust_Angle", 1.0}, {"ARPA_DetectedSpotsNum", 2}});
    openPage("RadarSettingsDemo.qml");
    // Every message here is addressed to radar 1; the page shows radar 0 and must keep its values,
    // and the report text stays "N/D".
    RadarSettingMsg const others[] = {{1, Radar::FilterGain, 80}, {1, Radar::RadarAdjust_Angle, 9.0}};
    for (auto const& message : others)
        m_radars.setRadarSetting(message);
    m_radars.setInfo({1, Radar::ARPA_DetectedSpotsNum, 9});
    m_radars.setInfo({1, Radar::VideoChannelDiagnosticReport, QVariantMap{}});
    EXPECT_DOUBLE_EQ(child("radarGain")->property("value").toDouble(), 30.0);
    EXPECT_EQ(child("bearingAdjustment")->property("displayValue").toString(), "1.0");
    EXPECT_EQ(child("arpaSpots")->property("text").toString(), "spots 2");
    EXPECT_EQ(child("videoReportText")->property("text").toString(), "N/D");

    // The same keys for radar 0 do reach the page, and none of them is echoed back to the module.
    m_radars.setRadarSetting({0, Radar::FilterGain, 55});
    m_radars.setRadarSetting({0, Radar::RadarAdjust_Angle, 7.5});
    m_radars.setInfo({0, Radar::ARPA_DetectedSpotsNum, 5});
    EXPECT_DOUBLE_EQ(child("radarGain")->property("value").toDouble(), 55.0);
    EXPECT_EQ(child("bearingAdjustment")->property("displayValue").toString(), "7.5");
    EXPECT_EQ(child("arpaSpots")->property("text").toString(), "spots 5");
    EXPECT_TRUE(writes().empty());
}

// The monitor shows a report as a table of labelled rows under section titles, with the radar
// module's texts as they are (never as markup).
TEST_F(RadarSettingsPagesTest, TheMonitorShowsAReportAsATableOfPlainTexts)
{
    openRadar(Radar::HandlerDemo);
    openPage("RadarSettingsDemo.qml");
    MonitoringTable connection{{"state", "receiving", 0}, {"packets", "<b>720</b>", 0}};
    MonitoringTable rotation{{"rpm", "24", 0}};
    // Top-level keys are sections; a value is a MonitoringTable or a map of titled tables.
    // QVariantMap orders keys, so "Antenna" comes before "Connection" in the expected texts.
    m_radars.setInfo({0, Radar::VideoChannelDiagnosticReport,
                      QVariantMap{{"Connection", QVariant::fromValue(connection)},
                                  {"Antenna", QVariantMap{{"Rotation speed", QVariant::fromValue(rotation)}}}}});
    EXPECT_FALSE(child("videoReportText")->property("visible").toBool());
    EXPECT_TRUE(child("videoReportHeader")->property("visible").toBool());
    QStringList shown;
    for (QQuickItem* text : testsupport::textItemsWith(qobject_cast<QQuickItem*>(child("videoReport")), "")) {
        if (text->isVisible())
            shown << text->property("text").toString();
    }
    EXPECT_EQ(shown, (QStringList{"Video channel", "Parameter", "Value", "Antenna", "Rotation speed", "rpm", "24",
                                  "Connection", "state", "receiving", "packets", "<b>720</b>"}));
    // "<b>720</b>" must be drawn as plain text, so it shows literally and not as markup.
    for (QQuickItem* text : testsupport::textItemsWith(qobject_cast<QQuickItem*>(child("videoReport")), "720"))
        EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
}

// Turning the tracker off disables the filter controls straight away, but the spot count still
// follows the radar's info.
TEST_F(RadarSettingsPagesTest, SwitchingTheTrackerOffDisablesTheArpaFiltersAtOnce)
{
    openRadar(Radar::HandlerRTE, {{"ARPA_Tracking_ON", true}, {"ARPA_DetectedSpotsNum", 4}});
    openPage("RadarSettingsRTE.qml");
    EXPECT_TRUE(enabled("arpaFilters"));
    EXPECT_EQ(child("arpaSpots")->property("text").toString(), "spots 4");

    m_radars.setRadarSetting({0, Radar::ARPA_Tracking_ON, false});
    EXPECT_FALSE(enabled("arpaFilters"));
    m_radars.setInfo({0, Radar::ARPA_DetectedSpotsNum, 7});
    EXPECT_EQ(child("arpaSpots")->property("text").toString(), "spots 7");
    m_radars.setRadarSetting({0, Radar::ARPA_Tracking_ON, true});
    EXPECT_TRUE(enabled("arpaFilters"));
}

// --- Sliders ---

TEST_F(RadarSettingsPagesTest, ASliderSendsItsValueWhenReleasedOnly)
{
    openRadar(Radar::HandlerRTE, {{"FilterGain", 0}});
    openPage("RadarSettingsRTE.qml");
    toggle("primarySection");
    // The gain control wraps a QQuickSlider among its children; the drag is done on that inner
    // slider.
    auto* slider = qobject_cast<QQuickItem*>(child("radarGain"));
    ASSERT_NE(slider, nullptr);
    QQuickItem* bar = nullptr;
    for (QQuickItem* item : slider->childItems()) {
        if (item->inherits("QQuickSlider"))
            bar = item;
    }
    ASSERT_NE(bar, nullptr);
    // The drag runs from 2 px inside the left end to the middle in ten moves. The value changes
    // during the drag, and exactly one FilterGain write equal to the final value follows the
    // release.
    QPoint const start = bar->mapToScene(QPointF(2, bar->height() / 2)).toPoint();
    QPoint const end = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint();
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(harness.view(), start + (end - start) * step / 10);
    EXPECT_GT(slider->property("value").toDouble(), 0.0);
    EXPECT_TRUE(writes().empty());
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, end);
    auto const sentWrites = writes();
    ASSERT_EQ(sentWrites.size(), 1u);
    EXPECT_EQ(sentWrites[0].key, Radar::FilterGain);
    EXPECT_DOUBLE_EQ(sentWrites[0].value.toDouble(), slider->property("value").toDouble());
}

// --- The ASTERIX page ---

TEST_F(RadarSettingsPagesTest, TheAsterixPageSetsTheVideoPortAndReconnects)
{
    openRadar(Radar::HandlerAsterix240, {{"Connect_Video_Port", 4000}});
    openPage("RadarSettingsAsterix240.qml");
    toggle("networkSection");
    EXPECT_EQ(child("videoPort")->property("displayValue").toString(), "4000");
    // Ctrl+plus takes the port from 4000 to 4010, which is sent before the reconnect.
    clickWith(inBox("videoPort", "plusButton"), Qt::ControlModifier);
    click("reconnectButton");
    auto const sentWrites = writes();
    ASSERT_EQ(sentWrites.size(), 2u);
    EXPECT_EQ(sentWrites[0], (Write{0, Radar::Connect_Video_Port, 4010}));
    EXPECT_EQ(sentWrites[1].key, Radar::Device_Reconnect);
    // A reconnect carries no value: this passes when the value is invalid or null.
    EXPECT_FALSE(sentWrites[1].value.isValid() && !sentWrites[1].value.isNull());
}

// --- The RIB-6 page ---

TEST_F(RadarSettingsPagesTest, TheRib6SignalsAreSetOnlyByTheMasterAndFollowTheMasterRole)
{
    // Radar 0 is not the master, so both signal sections are disabled. The threshold 1.5 is shown
    // with two decimals, and heading edge 1 reads "back".
    openRadar(Radar::HandlerRib6, {{"HW_Master", false}, {"RIB6_TriggerThrs", 1.5}, {"RIB6_HeadingEdge", 1}});
    openPage("RadarExtRib6.qml");
    EXPECT_FALSE(enabled("synchronizationSignals"));
    EXPECT_FALSE(enabled("videoSignal"));
    EXPECT_EQ(child("triggerThreshold")->property("displayValue").toString(), "1.50");
    EXPECT_EQ(child("headingEdge")->property("currentText").toString(), "back");
    EXPECT_EQ(child("videoPolarity")->property("count"), 2);

    // Becoming master enables both sections and checks the master switch, with no reload of the
    // page.
    m_radars.setRadarSetting({0, Radar::HW_Master, true});
    EXPECT_TRUE(enabled("synchronizationSignals"));
    EXPECT_TRUE(enabled("videoSignal"));
    EXPECT_TRUE(child("radarMaster")->property("checked").toBool());
}

TEST_F(RadarSettingsPagesTest, TheRib6BearingMarksWriteTheChoiceAndItsNumber)
{
    openRadar(Radar::HandlerRib6, {{"HW_Master", true}, {"Radar_BearingPPR_id", 0}, {"Radar_BearingPPR", 2048}});
    // The bearing list is station-wide, so it sits under key -1. The count is taken again after
    // this change.
    m_radars.setRadarSetting({-1, Radar::Radar_BearingPPR_list, QStringList{"2048", "4096"}});
    m_sentBefore = eventsSent();
    openPage("RadarExtRib6.qml");
    QObject* marks = child("bearingMarks");
    EXPECT_EQ(marks->property("editText").toString(), "2048");
    // Choosing entry 1 sends the index and then the number from the list text "4096", in that
    // order.
    QMetaObject::invokeMethod(marks, "choose", Q_ARG(QVariant, 1));
    EXPECT_EQ(writes(), (std::vector<Write>{{0, Radar::Radar_BearingPPR_id, 1}, {0, Radar::Radar_BearingPPR, 4096}}));
}

} // namespace
