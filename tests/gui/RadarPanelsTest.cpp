// The radar overlay widget over a stand-in radar settings model: the overlay colour, switching the
// current radar with its confirmation, the panel of each radar type and what each panel lets the
// operator touch, and a refused channel.

#include "SettingsPagesFixture.h"

#include "radar/RadarSensorSettingsModel.h"

#include <TextLayout.h>

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

using velmora::ecs::settings::EcsSettings;
using Radar = velmora::ecs::gui::RadarSensorSettingsModel;

// Keys are stored under their decimal string because getSetting looks values up as maps[id][key]
// in a JavaScript object, whose keys are strings.
QString keyOf(int key)
{
    return QString::number(key);
}

// Each test publishes a QML model object and a radar-mode object built from inline sources, fills
// the model through configure, then builds the overlay widget with open and drives it by clicks or
// by emitting the model's signals with announce.
class RadarPanelsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The radar settings model as the views use it: values by radar and key number, the
        // writes in order, and the two announcements.
        m_radar = stand_in("QtObject {\n"
                           "  property int currentRadarIndex: 0\n"
                           "  property var names: []\n"
                           "  property var ids: []\n"
                           "  property var maps: ({})\n"
                           "  property var configs: ({})\n"
                           "  property var writes: []\n"
                           "  signal settingSaved(int radarId, int key, var value)\n"
                           "  signal infoChanged(int radarId, int key, var value)\n"
                           "  function getRadarsNames() { return names }\n"
                           "  function getRadarIds() { return ids }\n"
                           "  function setCurrentRadarIndex(index) { currentRadarIndex = index }\n"
                           "  function getSetting(id, key) { var m = maps[id]; return m ? m[key] : undefined }\n"
                           "  function getConfigs(key) { return configs[key] }\n"
                           "  function setSetting(id, key, value) {\n"
                           "    writes = writes.concat([[id, key, value]])\n"
                           "    if (!maps[id]) maps[id] = {}\n"
                           "    maps[id][key] = value\n"
                           "    settingSaved(id, key, value)\n"
                           "  }\n"
                           "}");
        // Radar mode starts off; the range test turns it on to see which range controls hide.
        m_mode = stand_in("QtObject { property bool isRadarModeOn: false }");
        QQmlContext* context = harness.engine()->rootContext();
        // setSetting replaces writes by concat instead of pushing to it, so each write yields a
        // new array and writes() reads back every write in order. It also stores the value and
        // emits settingSaved, so the views see their own writes confirmed.
        context->setContextProperty("RadarSensorSettingsModel", m_radar);
        context->setContextProperty("RadarModeMng", m_mode);
    }
    void TearDown() override
    {
        // The page goes first, so it is gone before its context objects are replaced with null.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarSensorSettingsModel", nullptr);
        context->setContextProperty("RadarModeMng", nullptr);
        SettingsPagesFixture::TearDown();
    }

    // Three radars, the first current: an ONWA radar that this station masters with the link up,
    // a RIB-6 radar and an RPU radar; each with its values.
    static QVariantMap radar(int type, QVariantMap values = {})
    {
        // Every radar starts as master with the link up, its channel not refused, 3 NM range with
        // both steps allowed and fixed filter values; the ONWA pulse list has two entries and id 1
        // selects the second, "MP".
        QVariantMap map{{keyOf(Radar::RadarHandlerType), type}, {keyOf(Radar::HW_Master), true},
                        {keyOf(Radar::HW_ControlEstablished), true}, {keyOf(Radar::CHANNEL_REJECTED), false},
                        {keyOf(Radar::RangeNm), 3.0}, {keyOf(Radar::RangeUpEnabled), true},
                        {keyOf(Radar::RangeDownEnabled), true}, {keyOf(Radar::FilterGain), 40},
                        {keyOf(Radar::FilterSea), 20}, {keyOf(Radar::FilterRain), 10},
                        {keyOf(Radar::ColorOpacity), 70}, {keyOf(Radar::FilterAutoGain), false},
                        {keyOf(Radar::FilterAutoSea), false},
                        {keyOf(Radar::ONWA_pulse_list), QStringList{"SP", "MP"}}, {keyOf(Radar::ONWA_pulse_id), 1}};
        // insert replaces an existing key, so values overrides the defaults key by key; e.g.
        // {HW_ControlEstablished: false} takes down only the link.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    void configure(QVariantMap onwa = {}, QVariantMap rib = {}, QVariantMap rpu = {})
    {
        // names and ids are parallel lists; maps is keyed by the id as a string, and onwa, rib and
        // rpu are merged over the defaults of radars 0, 1 and 2.
        m_radar->setProperty("names", QStringList{"ONWA radar", "X-band radar", "S-band radar"});
        m_radar->setProperty("ids", QVariantList{0, 1, 2});
        m_radar->setProperty("maps", QVariantMap{{"0", radar(Radar::HandlerONWA_KRA_1007, onwa)},
                                                 {"1", radar(Radar::HandlerRib6, rib)},
                                                 {"2", radar(Radar::HandlerRPU1_3, rpu)}});
        // Only two option lists are offered; a test may clear configs to leave a panel without
        // choices.
        m_radar->setProperty("configs",
                             QVariantMap{{keyOf(Radar::SW_FilterIR_list), QStringList{"off", "1", "2"}},
                                         {keyOf(Radar::ONWA_interference_rejection_list), QStringList{"off", "1"}}});
    }
    void open(QSizeF const& size = {1900, 700})
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/Radar.qml"),
                                {{"width", size.width()}, {"height", size.height()}});
        ASSERT_NE(m_page, nullptr);
        // The panels take their sizes and places when the window lays them out for a frame.
        QQuickItem* cells = qobject_cast<QQuickItem*>(child("radarCells"));
        ASSERT_NE(cells, nullptr);
        // The wait ends once any cell has moved off the origin, which shows layout has run; with
        // fewer than two cells nothing needs to move apart, so that also ends it.
        ASSERT_TRUE(testsupport::waitFor(
            [cells] {
                QList<QQuickItem*> const items = cells->childItems();
                return std::any_of(items.begin(), items.end(), [](QQuickItem* cell) { return cell->x() > 0 || cell->y() > 0; })
                       || items.size() < 2;
            },
            "the panels laid out"));
    }
    QQuickItem* delegate(int radar) const
    {
        // Delegates are found by "radarDelegate" plus the radar id, e.g. radarDelegate2, so a
        // radar keeps its name even with a gap in the ids.
        return qobject_cast<QQuickItem*>(child(QByteArray("radarDelegate" + QByteArray::number(radar)).constData()));
    }
    // An item of one radar's delegate by name.
    QQuickItem* in(int radar, char const* name) const
    {
        // A missing item is reported with the radar and name, and nullptr is returned.
        QQuickItem* item = testsupport::findItem(delegate(radar), QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << radar << " " << name;
        return item;
    }
    QQuickItem* in(int radar, char const* panel, char const* name) const
    {
        // The search runs inside the named panel, so a control name found in several panels is
        // resolved per panel.
        QQuickItem* item = testsupport::findItem(in(radar, panel), QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << radar << " " << panel << " " << name;
        return item;
    }
    // Clicks the box of a check box (its text does not react).
    void tick(QQuickItem* box)
    {
        // The click lands half the box's height in from its top-left corner, which is on the
        // square box at the start of the row rather than on its text.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(box->height() / 2, box->height() / 2)).toPoint());
    }
    // Null counts as not usable.
    static bool usable(QQuickItem* item) { return item && item->isEnabled() && item->isVisible(); }
    void announce(char const* signal, int radarId, int key, QVariant const& value)
    {
        // The signal is emitted on the model object through the meta-object system; invokeMethod
        // returning false, e.g. for a misspelt signal name, fails the test.
        EXPECT_TRUE(QMetaObject::invokeMethod(m_radar, signal, Q_ARG(int, radarId), Q_ARG(int, key),
                                              Q_ARG(QVariant, value)));
    }
    int current() const { return m_radar->property("currentRadarIndex").toInt(); }
    // The writes to the radar as (radar, key, value).
    QVariantList writes() const { return m_radar->property("writes").toList(); }
    // Same [id, key, value] form that setSetting appends to writes.
    static QVariantList write(int radarId, int key, QVariant const& value) { return {radarId, key, value}; }

    // Registers the keys and radar types ("RadarSettings") that the views read.
    Radar m_keys;
    QObject* m_radar = nullptr;
    QObject* m_mode = nullptr;
};

// Each case starts with radar 0 current and a fresh widget. Pressing radar 1's switch opens a
// dialog naming the active radar; apply makes radar 1 current and cancel keeps radar 0, and only
// the current radar's panels are enabled afterwards.
TEST_F(RadarPanelsTest, SwitchingToAnotherRadarAsksFirst)
{
    configure();
    struct Case {
        bool confirm;
        int currentAfter;
    };
    for (Case const& c : {Case{true, 1}, Case{false, 0}}) {
        m_radar->setProperty("currentRadarIndex", 0);
        open();
        QObject* dialog = child("radarSwitchDialog");
        EXPECT_FALSE(dialog->property("visible").toBool());
        EXPECT_TRUE(in(0, "swTurnOn")->property("active").toBool());
        EXPECT_FALSE(in(1, "swTurnOn")->property("active").toBool());

        click(in(1, "swTurnOn"));
        EXPECT_TRUE(dialog->property("visible").toBool());
        EXPECT_EQ(dialog->property("title").toString(), "Active radar \"ONWA radar\" will be turned off. Continue?");
        EXPECT_EQ(dialog->property("applyText").toString(), "Continue");
        EXPECT_EQ(current(), 0) << "nothing changes before the answer";
        // The dialog's apply and cancel are called directly instead of clicked.
        EXPECT_TRUE(QMetaObject::invokeMethod(dialog, c.confirm ? "apply" : "cancel"));
        EXPECT_EQ(current(), c.currentAfter) << c.confirm;
        EXPECT_EQ(in(1, "swTurnOn")->property("active").toBool(), c.currentAfter == 1);
        EXPECT_EQ(in(1, "radarPanels")->isEnabled(), c.currentAfter == 1) << "a radar is operated only while on";
        EXPECT_EQ(in(0, "radarPanels")->isEnabled(), c.currentAfter == 0);
        // Each case builds a fresh widget; clearing m_page keeps TearDown from deleting it again.
        delete m_page;
        m_page = nullptr;
    }
}

// Switching off the current radar sets the index to -1; with no radar current, switching another
// on needs no confirmation, so the dialog stays hidden.
TEST_F(RadarPanelsTest, SwitchingOffLeavesNoCurrentRadarAndThenOneSwitchesOnDirectly)
{
    configure();
    open();
    click(in(0, "swTurnOn"));
    EXPECT_EQ(current(), -1);
    EXPECT_FALSE(in(0, "radarPanels")->isEnabled());
    click(in(2, "swTurnOn"));
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(child("radarSwitchDialog")->property("visible").toBool());
}

TEST_F(RadarPanelsTest, EachDelegateOperatesItsRadarsIdAlsoAcrossAGap)
{
    // Radar 1 was deleted: the ONWA radar keeps id 0 and the RPU radar id 2.
    configure();
    // Two names and ids 0 and 2: the second delegate must carry id 2, not its list position 1.
    m_radar->setProperty("names", QStringList{"ONWA radar", "S-band radar"});
    m_radar->setProperty("ids", QVariantList{0, 2});
    m_radar->setProperty("currentRadarIndex", 2);
    open();
    ASSERT_NE(delegate(2), nullptr);
    EXPECT_TRUE(in(2, "panelRPU")->isVisible());
    EXPECT_TRUE(in(2, "swTurnOn")->property("active").toBool());

    click(in(0, "swTurnOn"));
    EXPECT_EQ(child("radarSwitchDialog")->property("title").toString(),
              "Active radar \"S-band radar\" will be turned off. Continue?");
    EXPECT_TRUE(QMetaObject::invokeMethod(child("radarSwitchDialog"), "cancel"));
    // The current radar's own switch turns it off without asking, and a second press turns it on
    // again.
    click(in(2, "swTurnOn"));
    EXPECT_EQ(current(), -1);
    click(in(2, "swTurnOn"));
    EXPECT_EQ(current(), 2);
}

TEST_F(RadarPanelsTest, PanelTextsAreSpelledAndTheFrequencyStaysInItsRange)
{
    // The three maps keep their defaults; clearing configs then leaves no interference rejection
    // list, so panelIR is hidden.
    configure({}, {}, {});
    // Radar 1 (RIB-6) offers no interference rejection choices.
    m_radar->setProperty("configs", QVariantMap{});
    open();
    for (char const* text : {"Noise \nsuppression", "Echo \nstrength"})
        EXPECT_EQ(testsupport::textItemsWith(delegate(0), text).size(), 1u) << text;
    // Neither misspelt form may appear in radar 0's panel.
    for (char const* typo : {"supression", "strenght"})
        EXPECT_TRUE(testsupport::textItemsWith(delegate(0), typo).empty()) << typo;
    EXPECT_EQ(in(1, "panelDefault", "panelFrequency")->property("text"), "Frequency, Hz");
    // With no frequency value set, the control must sit at its lower end, 0.5.
    EXPECT_DOUBLE_EQ(in(1, "panelDefault", "panelFrequency")->property("value").toDouble(), 0.5) << "no value given: the lower end";
    EXPECT_FALSE(in(1, "panelDefault", "panelIR")->isVisible());
}

// Each radar's panel is whole and apart from the others, and what does not fit the widget can be
// scrolled to, at the widths of a 1920 and a 1280 pixel window.
TEST_F(RadarPanelsTest, EveryPanelIsWholeAndReachableAtBothWindowSizes)
{
    configure();
    // One width per window size; the smaller one is also only 400 high, so content can exceed the
    // scroller.
    for (QSizeF const size : {QSizeF(1900, 700), QSizeF(1260, 400)}) {
        SCOPED_TRACE(size.width());
        open(size);
        auto* scroller = qobject_cast<QQuickItem*>(child("radarOverlayScroller"));
        ASSERT_NE(scroller, nullptr);
        auto* content = qobject_cast<QQuickItem*>(scroller->property("contentItem").value<QObject*>());
        std::vector<QRectF> panels;
        for (int radar : {0, 1, 2}) {
            QQuickItem* stack = in(radar, "radarPanels");
            // Each radar's stack of panels is mapped into the scroller's content, so reaching it
            // by scrolling counts even if it starts off-screen.
            QRectF const panel = stack->mapRectToItem(content, QRectF(0, 0, stack->width(), stack->height()));
            EXPECT_GT(panel.width(), 300.0) << radar;
            EXPECT_LE(panel.bottom(), scroller->property("contentHeight").toDouble()) << radar << " below the end";
            EXPECT_LE(panel.right(), scroller->property("contentWidth").toDouble()) << radar;
            // Each panel is compared with all earlier ones, so every pair is checked once.
            for (QRectF const& other : panels)
                EXPECT_FALSE(panel.intersects(other)) << radar << " lies over another radar's panel";
            panels.push_back(panel);
        }
        EXPECT_EQ(child("radarOverlayScrollBar")->property("policy").toInt() == Qt::ScrollBarAlwaysOn,
                  scroller->property("contentHeight").toDouble() > scroller->height());
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(RadarPanelsTest, EachRadarTypeShowsItsPanel)
{
    struct Case {
        int type;
        char const* panel;
    };
    // Demo, RTE, Rib6 and Asterix240 use the default panel, RPU1_3 the RPU panel, and both ONWA
    // types the ONWA panel.
    for (Case const& c : {Case{Radar::HandlerDemo, "panelDefault"}, Case{Radar::HandlerRTE, "panelDefault"},
                          Case{Radar::HandlerRib6, "panelDefault"}, Case{Radar::HandlerAsterix240, "panelDefault"},
                          Case{Radar::HandlerRPU1_3, "panelRPU"}, Case{Radar::HandlerONWA_KRA_1006, "panelONWA"},
                          Case{Radar::HandlerONWA_KRA_5002, "panelONWA"}}) {
        // Only radar 0's type changes; the other two keep theirs.
        configure({{keyOf(Radar::RadarHandlerType), c.type}});
        open();
        // Exactly the expected panel is visible and the other two are hidden.
        for (char const* panel : {"panelDefault", "panelRPU", "panelONWA"})
            EXPECT_EQ(in(0, panel)->isVisible(), QByteArray(panel) == c.panel) << c.type << " " << panel;
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(RadarPanelsTest, OnwaWithoutControlLinkKeepsItsHardwareControlsAndLetsTheColoursBeSet)
{
    // Radar 0 has the link down; it is still master and current.
    configure({{keyOf(Radar::HW_ControlEstablished), false}});
    open();
    char const* const hardware[] = {"panelTransmit", "panelRange", "panelPulse",   "panelGain", "panelSea",
                                    "panelRain",     "panelAutoSea", "panelInterference", "panelNoise", "panelEcho"};
    for (char const* name : hardware)
        EXPECT_FALSE(in(0, "panelONWA", name)->isEnabled()) << name;
    for (char const* name : {"panelOpacity", "panelBrightness", "panelContrast"})
        EXPECT_TRUE(usable(in(0, "panelONWA", name))) << name;

    // Once the link is reported up, every hardware control enables.
    announce("infoChanged", 0, Radar::HW_ControlEstablished, true);
    for (char const* name : hardware)
        EXPECT_TRUE(in(0, "panelONWA", name)->isEnabled()) << name << " with the link up";

    // Another radar's report, or one for a radar of another type, changes nothing here.
    announce("infoChanged", 1, Radar::HW_Master, false);
    EXPECT_TRUE(in(0, "panelONWA", "panelGain")->isEnabled());
    // A saved setting for radar 0 is followed just as a report is: losing the master role disables
    // gain again.
    announce("settingSaved", 0, Radar::HW_Master, false);
    EXPECT_FALSE(in(0, "panelONWA", "panelGain")->isEnabled()) << "not the master any more";
}

TEST_F(RadarPanelsTest, OnwaControlsActOnlyForTheCurrentRadar)
{
    configure();
    open();
    EXPECT_TRUE(in(0, "panelONWA")->isEnabled());
    // The ONWA panel is enabled only while radar 0 is current.
    m_radar->setProperty("currentRadarIndex", 1);
    EXPECT_FALSE(in(0, "panelONWA")->isEnabled());
    m_radar->setProperty("currentRadarIndex", 0);
    EXPECT_TRUE(in(0, "panelONWA")->isEnabled());
    // pulse id 1 selects "MP" from the two-entry default list.
    EXPECT_EQ(in(0, "panelONWA", "panelPulse")->property("currentText").toString(), "MP");
    // A new pulse list of three entries must replace the shown list.
    announce("settingSaved", 0, Radar::ONWA_pulse_list, QStringList{"LP", "SP", "MP"});
    EXPECT_EQ(in(0, "panelONWA", "panelPulse")->property("count").toInt(), 3) << "the list follows the range";
    announce("infoChanged", 0, Radar::ONWA_Info_TuneIndicator, 255);
    // With a tune report of 255 the fill must span the indicator less exactly 2 pixels.
    EXPECT_DOUBLE_EQ(in(0, "panelONWA", "panelTuneFill")->width(), in(0, "panelONWA", "panelTune")->width() - 2);
}

TEST_F(RadarPanelsTest, RpuAutoGainBringsAutoSeaAndFreezesBothSliders)
{
    configure({}, {}, {});
    m_radar->setProperty("currentRadarIndex", 2);
    open();
    EXPECT_TRUE(in(2, "panelRPU", "panelGain")->isEnabled());
    EXPECT_TRUE(in(2, "panelRPU", "panelSea")->isEnabled());

    // One tick must write auto gain and then auto sea, both true, in that order.
    tick(in(2, "panelRPU", "panelAutoGain"));
    EXPECT_EQ(writes(), (QVariantList{write(2, Radar::FilterAutoGain, true), write(2, Radar::FilterAutoSea, true)}));
    EXPECT_TRUE(in(2, "panelRPU", "panelAutoSea")->property("checked").toBool());
    EXPECT_FALSE(in(2, "panelRPU", "panelGain")->isEnabled());
    EXPECT_FALSE(in(2, "panelRPU", "panelSea")->isEnabled());
    // Auto sea is checked and locked while auto gain is on; gain and sea freeze but rain stays
    // free.
    EXPECT_FALSE(in(2, "panelRPU", "panelAutoSea")->isEnabled()) << "auto sea stays while auto gain is on";
    EXPECT_TRUE(in(2, "panelRPU", "panelRain")->isEnabled());

    // Without the master role nothing but the picture colour can be touched.
    announce("infoChanged", 2, Radar::HW_Master, false);
    // After radar 2 loses the master role, these controls disable while opacity stays enabled.
    for (char const* name : {"panelAutoGain", "panelRain", "panelRange"})
        EXPECT_FALSE(in(2, "panelRPU", name)->isEnabled()) << name;
    EXPECT_TRUE(in(2, "panelRPU", "panelOpacity")->isEnabled());
}

TEST_F(RadarPanelsTest, InRadarModeTheRadarChoosesNoRangeExceptOnTheDefaultPanel)
{
    configure();
    open();
    // Radar 1 is made current after the widget is built, so the change reaches it through the
    // binding.
    m_radar->setProperty("currentRadarIndex", 1);
    struct Case {
        int radar;
        char const* panel;
        bool hiddenInRadarMode;
    };
    Case const cases[] = {{0, "panelONWA", true}, {1, "panelDefault", false}, {2, "panelRPU", true}};
    // With radar mode off every panel shows its range control.
    for (Case const& c : cases)
        EXPECT_TRUE(in(c.radar, c.panel, "panelRange")->isVisible()) << c.panel;
    // Radar mode on hides the range on the ONWA and RPU panels only; turning it off shows the ONWA
    // one again.
    m_mode->setProperty("isRadarModeOn", true);
    for (Case const& c : cases)
        EXPECT_EQ(in(c.radar, c.panel, "panelRange")->isVisible(), !c.hiddenInRadarMode) << c.panel;
    m_mode->setProperty("isRadarModeOn", false);
    EXPECT_TRUE(in(0, "panelONWA", "panelRange")->isVisible());
}

TEST_F(RadarPanelsTest, DefaultPanelSendsRangeCommandsAndFollowsConfirmedSettingsOnly)
{
    configure();
    m_radar->setProperty("currentRadarIndex", 1);
    open();
    QQuickItem* range = in(1, "panelDefault", "panelRange");
    // The range text shows RangeNm with two decimals over "NM", here 3.0 → "3.00\nNM".
    EXPECT_EQ(testsupport::findItem(range, "radarRangeValue")->property("text").toString(), "3.00\nNM");
    click(testsupport::findItem(range, "radarRangeUp"));
    click(testsupport::findItem(range, "radarRangeDown"));
    ASSERT_EQ(writes().size(), 2);
    // Up and down are written as their own keys for radar 1, in click order, each with no value.
    int const commands[] = {Radar::RangeUp, Radar::RangeDown};
    for (int i = 0; i < 2; ++i) {
        QVariantList const written = writes().at(i).toList();
        EXPECT_EQ(written.at(0).toInt(), 1);
        EXPECT_EQ(written.at(1).toInt(), commands[i]);
        EXPECT_TRUE(!written.at(2).isValid() || written.at(2).isNull()) << "a command carries no value";
    }

    // A saved range of 6 updates the text, and a saved RangeUpEnabled false disables the up
    // button.
    announce("settingSaved", 1, Radar::RangeNm, 6.0);
    announce("settingSaved", 1, Radar::RangeUpEnabled, false);
    EXPECT_EQ(testsupport::findItem(range, "radarRangeValue")->property("text").toString(), "6.00\nNM");
    EXPECT_FALSE(testsupport::findItem(range, "radarRangeUp")->isEnabled());
    // A report for gain is ignored; only the saved value moves the slider from 40 to 90.
    announce("infoChanged", 1, Radar::FilterGain, 90);
    EXPECT_EQ(in(1, "panelDefault", "panelGain")->property("value").toInt(), 40) << "reports are not followed";
    announce("settingSaved", 1, Radar::FilterGain, 90);
    EXPECT_EQ(in(1, "panelDefault", "panelGain")->property("value").toInt(), 90);
    // IR id 2 picks index 2 of ["off", "1", "2"], shown as "2".
    announce("settingSaved", 1, Radar::SW_FilterIR_id, 2);
    EXPECT_EQ(in(1, "panelDefault", "panelIR")->property("currentText").toString(), "2");
}

TEST_F(RadarPanelsTest, SliderWritesItsWholeValueWhenReleased)
{
    configure();
    m_radar->setProperty("currentRadarIndex", 1);
    open();
    QQuickItem* slider = in(1, "panelDefault", "panelRain");
    // Points sit at a share of the slider's width, 4 pixels above its bottom edge.
    auto at = [slider](double share) {
        return slider->mapToScene(QPointF(slider->width() * share, slider->height() - 4)).toPoint();
    };
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, at(0.1));
    for (double share : {0.3, 0.5, 0.75})
        QTest::mouseMove(harness.view(), at(share));
    // Moves from 10 % to 75 % must write nothing until the button is released.
    EXPECT_TRUE(writes().isEmpty()) << "nothing is written while the slider is dragged";
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, at(0.75));
    ASSERT_EQ(writes().size(), 1);
    QVariantList const written = writes().at(0).toList();
    EXPECT_EQ(written.at(0).toInt(), 1);
    EXPECT_EQ(written.at(1).toInt(), int(Radar::FilterRain));
    double const value = written.at(2).toDouble();
    // One write on release, a whole number between 50 and 100, matching the 75 % release point on
    // the slider.
    EXPECT_EQ(value, std::round(value));
    EXPECT_GT(value, 50);
    EXPECT_LT(value, 100);
}

TEST_F(RadarPanelsTest, RefusedChannelGreysTheRadarUntilTheWidgetIsBuiltAgain)
{
    configure();
    open();
    EXPECT_TRUE(delegate(1)->isEnabled());
    EXPECT_FALSE(child("radarDisabledLayer1")->property("visible").toBool());
    // A saved refusal for radar 1 disables its delegate and shows its grey layer; radar 0 is
    // untouched.
    announce("settingSaved", 1, Radar::CHANNEL_REJECTED, true);
    EXPECT_FALSE(delegate(1)->isEnabled());
    EXPECT_TRUE(child("radarDisabledLayer1")->property("visible").toBool());
    EXPECT_TRUE(delegate(0)->isEnabled());
    // Withdrawing the refusal must not enable radar 1 again.
    announce("settingSaved", 1, Radar::CHANNEL_REJECTED, false);
    EXPECT_FALSE(delegate(1)->isEnabled()) << "a channel given back does not enable the radar";

    auto* widget = qobject_cast<QQuickItem*>(m_page);
    auto showAgain = [widget] {
        widget->setVisible(false);
        widget->setVisible(true);
        // Hiding and showing rebuilds the delegates; posted deletions are flushed so the old ones
        // are gone before child() looks for names.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old delegates
    };
    showAgain();
    EXPECT_TRUE(delegate(1)->isEnabled()) << "built again from the radar's current state";

    // A radar refused already when the widget is built starts greyed.
    QVariantMap maps = m_radar->property("maps").toMap();
    // maps is a value copy, so it is changed and set back whole; otherwise the QML object would
    // not see radar 2 refused.
    QVariantMap rpu = maps.value("2").toMap();
    rpu.insert(keyOf(Radar::CHANNEL_REJECTED), true);
    maps.insert("2", rpu);
    m_radar->setProperty("maps", maps);
    // Rebuilt with radar 2 already refused, its delegate must start disabled.
    showAgain();
    EXPECT_FALSE(delegate(2)->isEnabled());
}

TEST_F(RadarPanelsTest, OverlayColourListReadsAndWritesTheSetting)
{
    configure();
    // A stored colour of 2 must show as "Red", the entry at index 2 of three.
    ecs()->setSetting(EcsSettings::RADAR_OVERLAY_COLOR, 2);
    open();
    QObject* colours = child("radarOverlayColor");
    EXPECT_EQ(colours->property("currentText").toString(), "Red");
    EXPECT_EQ(colours->property("count").toInt(), 3);
    // Activating entry 1 must write 1 back to the setting.
    EXPECT_TRUE(QMetaObject::invokeMethod(colours, "activated", Q_ARG(int, 1)));
    EXPECT_EQ(ecs()->getSetting(EcsSettings::RADAR_OVERLAY_COLOR).toInt(), 1);
    // The name shown is that of the current radar, radar 0.
    EXPECT_EQ(child("radarName")->property("text").toString(), "ONWA radar");
}

} // namespace

namespace {

TEST_F(RadarPanelsTest, ArpaTrackerCountsItsRadarsTracksAndHidingResetsTheClickMode)
{
    // Radar 1, a RIB-6 radar, starts with 2 tracked targets and is current.
    configure({}, {{keyOf(Radar::ARPA_TrackedTargetsNum), 2}});
    m_radar->setProperty("currentRadarIndex", 1);
    struct Case {
        QVariantList handlers;
        bool follows;
    };
    // An empty handlers list or one naming Rib6 follows radar 1's reports; a list naming only
    // RPU1_3 keeps the count at 2. Radar 0's report is ignored in each case.
    for (Case const& c : {Case{{}, true}, Case{{int(Radar::HandlerRib6)}, true}, Case{{int(Radar::HandlerRPU1_3)}, false}}) {
        // writes is cleared each case, so the write from hiding is checked on its own.
        m_radar->setProperty("writes", QVariantList{});
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarControlsArpaTracker.qml"),
                                {{"radar_index", 1}, {"handlers", c.handlers}, {"width", 300}});
        ASSERT_NE(m_page, nullptr);
        EXPECT_EQ(child("arpaTrackedTargets")->property("text").toString(), "Targets 2");
        announce("infoChanged", 1, Radar::ARPA_TrackedTargetsNum, 5);
        announce("infoChanged", 0, Radar::ARPA_TrackedTargetsNum, 9);
        EXPECT_EQ(child("arpaTrackedTargets")->property("text").toString(), c.follows ? "Targets 5" : "Targets 2")
            << c.handlers.size();
        EXPECT_TRUE(writes().isEmpty());
        // Hiding the tracker must write click mode 0 for radar 1.
        qobject_cast<QQuickItem*>(m_page)->setVisible(false);
        EXPECT_EQ(writes(), (QVariantList{write(1, Radar::ARPA_ClickedPosInfo_Mode_id, 0)}));
        delete m_page;
        m_page = nullptr;
    }
}

} // namespace
