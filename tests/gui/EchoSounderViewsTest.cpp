// The echo-sounder views: the echogram panel with its range, reference, control line and bottom
// bar, and the "Echo" settings page with its "Monitoring" section, over the real model.

#include "SettingsPagesFixture.h"

#include "core/ChartDrawer.h"
#include "settings/EchoSettings.h"
#include "voyage/EchoSounderDiagramModel.h"

#include <cmath>
#include <limits>

namespace {

using velmora::ecs::gui::EchoSounderDiagramModel;
using velmora::ecs::settings::EchoSettings;

// A NaN stands for a value the echo sounder did not send, as in addDbtPoint's last two arguments.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

class EchoSounderViewsTest : public guitest::SettingsPagesFixture {
protected:
    // The QML types are registered before any page is made. The source lambda reads m_sounders on
    // every call, so useSounder can change the sounders later. The model gets its settings before
    // initialize and is exposed under the name the QML reads.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        ChartDrawer::registerQmlTypes();
        echo()->setEchoSounderSource([this] { return m_sounders; });
        m_model.setSettings(m_owner.get());
        m_model.initialize();
        harness.engine()->rootContext()->setContextProperty("EchoSounderDiagramModel", &m_model);
    }
    void TearDown() override
    {
        // The page goes first, while the model it binds to is still in the context; only then is
        // the context property cleared and the base torn down.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("EchoSounderDiagramModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    EchoSettings* echo() const { return m_owner->echoSettings(); }
    QObject* createPanel()
    {
        // Kept in m_page so TearDown deletes it; the EXPECT only reports, and each caller asserts
        // on the returned pointer.
        m_page = harness.create("qrc:/common/qml/EchoSounder/EchoSounderWidget.qml", {{"width", 900}, {"height", 300}});
        EXPECT_NE(m_page, nullptr);
        return m_page;
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    QPoint centreOf(char const* name) const
    {
        auto* item = qobject_cast<QQuickItem*>(child(name));
        // The centre of the named item in scene coordinates, the form QTest mouse events need.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void useSounder()
    {
        // One sounder, and it is made the current one, so the settings page has an active echo
        // sounder.
        m_sounders = {{"echo-1", "SD1", true}};
        echo()->setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "echo-1");
    }

    QList<EchoSettings::EchoSounder> m_sounders;
    EchoSounderDiagramModel m_model;
};

TEST_F(EchoSounderViewsTest, PanelShowsRangeReferenceAndTheCurrentDepth)
{
    // The defaults: six ranges starting at 20 m, depth from the waterline, and N/D until the model
    // has a depth or a temperature.
    ASSERT_NE(createPanel(), nullptr);
    QObject* range = child("comboBoxRange");
    EXPECT_EQ(range->property("count").toInt(), 6);
    EXPECT_EQ(range->property("currentText").toString(), "20 m");
    EXPECT_EQ(child("comboBoxDepthType")->property("currentText").toString(), "Waterline");
    EXPECT_EQ(text("labelCurrentDepth"), "N/D");
    EXPECT_EQ(text("labelTemperature"), "N/D");

    m_model.setDepthType(1);
    EXPECT_EQ(child("comboBoxDepthType")->property("currentText").toString(), "Transducer");
    // The depth shows with one decimal: 12.34 reads "12.3 m".
    m_model.addDptPoint(12.34, 0.0, 100.0);
    m_model.setTemperature(11.5);
    EXPECT_EQ(text("labelCurrentDepth"), "12.3 m");
    EXPECT_EQ(text("labelTemperature"), "t 11.5°C");

    // The range is the stored one and writes it.
    echo()->setSetting(EchoSettings::CURRENT_SCALE, 50);
    EXPECT_EQ(range->property("currentText").toString(), "50 m");
    // Changing the stored scale moves both the combo box and the panel's depthScale to 50.
    EXPECT_EQ(m_page->property("depthScale").toInt(), 50);
}

// The bars' labels read light on the page's dark bars, and a depth beyond the range says why the
// echogram is empty.
TEST_F(EchoSounderViewsTest, LabelsReadOnTheBarsAndADepthBeyondTheRangeIsSaid)
{
    ASSERT_NE(createPanel(), nullptr);
    // 68.5 m is past the default 20 m range, so the echogram is empty and the beyond-range label
    // shows.
    m_model.addDptPoint(68.5, 0.0, 100.0);
    m_model.setTemperature(11.5);
    for (char const* name : {"labelRange", "labelTemperature", "labelRightEdgeTime", "labelCurrentDepth"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(child(name), nullptr);
        QColor const colour = child(name)->property("color").value<QColor>();
        // Lightness above 0.5 means a light colour, which reads on the dark bars.
        EXPECT_GT(colour.lightnessF(), 0.5) << colour.name().toStdString();
    }
    ASSERT_TRUE(visible("labelBeyondRange"));
    EXPECT_EQ(text("labelBeyondRange"), "Depth 68.5 m is beyond the 20 m range");
    // At a 100 m range 68.5 m fits, so the label hides again.
    echo()->setSetting(EchoSettings::CURRENT_SCALE, 100);
    EXPECT_FALSE(visible("labelBeyondRange"));
}

// With depths in feet the panel reads the depth as the navigation panel above it does: the current
// depth, the depth beyond the range and the lines' values in feet, the range the echo sounder's
// metres, each figure named by its unit.
TEST_F(EchoSounderViewsTest, DepthsReadInTheDepthUnit)
{
    // The help methods object is made and put in the context before the panel, so the panel's unit
    // bindings can use it from the start.
    QObject* help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
    ASSERT_NE(help, nullptr);
    harness.engine()->rootContext()->setContextProperty("helpMethods", help);
    // Depth unit 1 is feet here: 69.8 m / 0.3048 = 229.0 ft, 2.0 m gives 6.6 ft and 5.0 m gives
    // 16.4 ft, while the range stays "20 m".
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DEPTH, 1);
    m_model.setDepthType(1);
    ASSERT_NE(createPanel(), nullptr);
    m_model.addDptPoint(69.8, 0.0, 100.0);
    m_model.setClearenceEnabled(true);
    m_model.setClearenceLineDepth(2.0);
    m_model.setControlDepthEnabled(true);
    m_model.setControlLineDepth(5.0);
    EXPECT_EQ(text("labelCurrentDepth"), "229.0 ft");
    EXPECT_EQ(text("labelBeyondRange"), "Depth 229.0 ft is beyond the 20 m range");
    EXPECT_EQ(text("labelClearanceDepth"), "6.6 ft");
    EXPECT_EQ(text("labelControlDepth"), "16.4 ft");

    // Back in metres, at once.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_DEPTH, 0);
    EXPECT_EQ(text("labelCurrentDepth"), "69.8 m");
    EXPECT_EQ(text("labelControlDepth"), "5.0 m");
    // The page is deleted before helpMethods is cleared and its object deleted, since the panel's
    // bindings read it.
    delete m_page;
    m_page = nullptr;
    harness.engine()->rootContext()->setContextProperty("helpMethods", nullptr);
    delete help;
}

TEST_F(EchoSounderViewsTest, LinesShowWithinTheScaleWhileSwitchedOn)
{
    // A 2.0 m clearance within the 20 m scale; the clearance line is on by default, while the
    // control line needs both its switch and a depth within the scale.
    m_owner->vesselSettings()->setSetting(velmora::ecs::settings::VesselSettings::VESSEL_CLEARENCE, 2.0);
    m_model.setDepthType(2);
    ASSERT_NE(createPanel(), nullptr);
    EXPECT_TRUE(child("clearanceLine")->property("visible").toBool()) << "on by default";
    EXPECT_FALSE(child("controlLine")->property("visible").toBool());
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH, true);
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5.0);
    EXPECT_TRUE(child("controlLine")->property("visible").toBool());
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 25.0);
    EXPECT_FALSE(child("controlLine")->property("visible").toBool()) << "beyond the scale of 20 m";
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE, false);
    EXPECT_FALSE(child("clearanceLine")->property("visible").toBool());
}

TEST_F(EchoSounderViewsTest, DraggingTheControlLineWritesTheControlDepth)
{
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH, true);
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5.0);
    ASSERT_NE(createPanel(), nullptr);
    QObject* panel = m_page;
    // The depth under a y: one decimal, within 0 and the scale.
    auto const depthAt = [&](double y) {
        QVariant depth;
        QMetaObject::invokeMethod(panel, "depthAt", Q_RETURN_ARG(QVariant, depth), Q_ARG(QVariant, y));
        return depth.toDouble();
    };
    auto* flick = qobject_cast<QQuickItem*>(child("echogramFlickable"));
    // At 900 px wide each bar lays its controls out in one row, leaving 300 - 2 × 32 px or so.
    ASSERT_TRUE(testsupport::waitFor([&] { return flick->height() > 200; }, "the bars laid out in one row each"));
    // The drawing area starts 8 px down and leaves 20 px at the bottom. Halfway is 10 m of the 20
    // m scale, 0.123 of the room is 2.46 m, read as 2.5, and points above the top or below the
    // bottom clamp to 0 and 20.
    double const top = 8, room = flick->height() - 8 - 20;
    EXPECT_DOUBLE_EQ(depthAt(top + room / 2), 10.0);
    EXPECT_DOUBLE_EQ(depthAt(top + room * 0.123), 2.5);
    EXPECT_DOUBLE_EQ(depthAt(0), 0.0);
    EXPECT_DOUBLE_EQ(depthAt(flick->height() + 50), 20.0);

    QPoint const start = centreOf("controlLineArea");
    // A quarter of the room is 5 m on a 20 m scale, so the line at 5.0 m is dragged to about 10 m;
    // int() drops part of a pixel, which the 0.15 tolerance allows for.
    QPoint const end = start + QPoint(0, int(room / 4));
    // The mouse moves in two steps, first 5 px and then to the end point, before the button is
    // released.
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(harness.view(), start + QPoint(0, 5));
    QTest::mouseMove(harness.view(), end);
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, end);
    double const written = echo()->getSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH).toDouble();
    EXPECT_NEAR(written, 10.0, 0.15);
    // One decimal means ten times the value is a whole number.
    EXPECT_DOUBLE_EQ(written * 10, std::round(written * 10)) << "one decimal";
    // The model's control depth follows the written setting.
    EXPECT_DOUBLE_EQ(m_model.controlLineDepth(), written);
}

TEST_F(EchoSounderViewsTest, SettingsPageWithoutAnEchoSounderSaysSo)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Echosounder.qml"), nullptr);
    // With no sounder the section is hidden; useSounder changes both the source list and the
    // current setting, and the page follows both.
    EXPECT_EQ(text("labelActiveEcho"), "No active echo sounder");
    EXPECT_FALSE(visible("sounderSection"));
    useSounder();
    EXPECT_EQ(text("labelActiveEcho"), "Active echo sounder: SD1");
    EXPECT_TRUE(visible("sounderSection"));
}

TEST_F(EchoSounderViewsTest, OffsetEditsCheckThePairAndSaveTheParameters)
{
    useSounder();
    // The designed waterline draught the offset pair is checked against.
    m_owner->vesselSettings()->setSetting(velmora::ecs::settings::VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE, 4.6);
    QSignalSpy checked(echo(), &EchoSettings::showInfo);
    ASSERT_NE(createPage("OrvaneSettingsPages/Echosounder.qml"), nullptr);
    // Each commit runs the check once and emits showInfo, hence two signals; the last names the
    // sum that has to match the draught.
    QMetaObject::invokeMethod(child("spinBoxZe"), "commitText", Q_ARG(QVariant, "1.2"));
    QMetaObject::invokeMethod(child("spinBoxZk"), "commitText", Q_ARG(QVariant, "3.4"));
    ASSERT_EQ(checked.count(), 2);
    EXPECT_EQ(checked.last().at(0).toString(), "ΔZ<sub>t-wl</sub> + ΔZ<sub>K</sub> = Construction waterline draft");
    // Saved under the current sounder: ze and zk as typed, the other parameters at their defaults.
    QVariantMap const parameters = echo()->getParameters("echo-1");
    EXPECT_DOUBLE_EQ(parameters.value("ze").toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(parameters.value("zk").toDouble(), 3.4);
    EXPECT_EQ(parameters.value("zt").toDouble(), 0.0);
    EXPECT_EQ(parameters.value("ztCheck").toBool(), false);
    EXPECT_EQ(parameters.value("sentIndex").toInt(), 0);
    EXPECT_DOUBLE_EQ(m_model.zk(), 3.4) << "the model follows the saved parameters";
}

TEST_F(EchoSounderViewsTest, SettingsPageTablesShowTheEchoData)
{
    useSounder();
    // sentIndex 1 selects DBT. From the 10 m DBT depth: from the surface 10 + ze 1.0 = 11.00 m,
    // from the keel 10 - zk 4.0 = 6.00 m, shown with two decimals.
    echo()->modifyParameters("echo-1", {{"ze", 1.0}, {"zk", 4.0}, {"sentIndex", 1}});
    m_model.addDbtPoint(10.0, kNaN, kNaN);
    m_model.setTemperature(11.5);
    ASSERT_NE(createPage("OrvaneSettingsPages/Echosounder.qml"), nullptr);
    EXPECT_EQ(child("comboBoxSentence")->property("currentText").toString(), "DBT");
    EXPECT_EQ(text("labelDbtDepth"), "10.00 m");
    EXPECT_EQ(text("labelDptDepth"), "N/D");
    EXPECT_EQ(text("labelFromSurface"), "11.00 m");
    EXPECT_EQ(text("labelFromTransducer"), "10.00 m");
    EXPECT_EQ(text("labelFromKeel"), "6.00 m");
    EXPECT_EQ(text("labelWaterTemperature"), "11.5 °C");
}

TEST_F(EchoSounderViewsTest, MonitoringSectionSwitchesTheDepthAlarms)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Echosounder.qml"), nullptr);
    // The monitoring section does not depend on an active sounder, unlike the sounder section.
    EXPECT_TRUE(visible("monitoringSection")) << "shown even without an echo sounder";
    EXPECT_TRUE(child("checkBoxClearance")->property("checked").toBool());
    emitSignal(child("checkBoxControlDepth"), "clicked");
    EXPECT_TRUE(echo()->getSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH).toBool());
    QMetaObject::invokeMethod(child("spinBoxControlDepth"), "commitText", Q_ARG(QVariant, "7.5"));
    EXPECT_DOUBLE_EQ(echo()->getSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH).toDouble(), 7.5);
    // 60 is stored as 50, so the approach depth is capped at 50.
    QMetaObject::invokeMethod(child("spinBoxApproachDepth"), "commitText", Q_ARG(QVariant, "60"));
    EXPECT_DOUBLE_EQ(echo()->getSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH).toDouble(), 50.0);
    // A setting changed outside the page shows in the spin box with one decimal.
    echo()->setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 3.0);
    EXPECT_EQ(child("spinBoxControlDepth")->property("displayValue").toString(), "3.0");
}

} // namespace
