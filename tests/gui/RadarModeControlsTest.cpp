// The radar mode page of the overview panel: its three switches fit the panel at every width the
// interface page allows, 50 x 50 where there is room.

#include "SettingsPagesFixture.h"

#include "radar/RadarSensorSettingsModel.h"

#include <QQuickItem>

#include <TextLayout.h>

#include <algorithm>
#include <string>

namespace {

// Before each test, two QML objects built from inline sources are published as the context
// properties RadarModeMng and RadarSensorSettingsModel, and the page binds to them by those names;
// TearDown deletes the page and then clears both names.
class RadarModeControlsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Radar mode and transmit start on, the chart starts hidden and the range rings shown; the
        // chart test flips isChartVisible to see the switch follow it.
        m_mode = stand_in("QtObject { property bool isRadarModeOn: true; property bool isTransmitEnabled: true\n"
                          "property bool isChartVisible: false; property bool isRRVisible: true }");
        // getSetting returns 0 and counts each call in asked, so a test can read back how many
        // filter values the page asked for.
        m_radar = stand_in("QtObject { property int currentRadarIndex: 0\n"
                           "property int asked: 0\n"
                           "signal settingSaved(int radarId, int key, var value)\n"
                           "signal infoChanged(int radarId, int key, var value)\n"
                           "function getSetting(key) { ++asked; return 0 } }");
        QQmlContext* context = harness.engine()->rootContext();
        // Set after the base SetUp, so the engine already exists; the page resolves both names
        // from the root context when it is created.
        context->setContextProperty("RadarModeMng", m_mode);
        context->setContextProperty("RadarSensorSettingsModel", m_radar);
    }
    void TearDown() override
    {
        // The page goes first, so it is gone before its context objects are replaced with null.
        delete m_page;
        m_page = nullptr;
        // The width test changes the root's scale factor; resetting it to 1 keeps the next test
        // from starting at 1.5 or 2.
        harness.root()->setProperty("sf", 1.0);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarModeMng", nullptr);
        context->setContextProperty("RadarSensorSettingsModel", nullptr);
        SettingsPagesFixture::TearDown();
    }

    // Held as a member so it exists for the whole test, before any page is created.
    velmora::ecs::gui::RadarSensorSettingsModel m_keys; // registers "RadarSettings"
    QObject* m_mode = nullptr;
    QObject* m_radar = nullptr;
};

// Each case sets the scale factor, builds the page at the given width and checks each switch:
// inside the page horizontally, square and at least 35 wide. Only where fullSize is set must it
// also be exactly 50 × sf, e.g. 75 at sf 1.5 and width 400; at width 150 only the fit is checked.
TEST_F(RadarModeControlsTest, TheThreeSwitchesFitThePanelAndAre50WhereThereIsRoom)
{
    struct Case {
        double sf;
        double width;
        bool fullSize;
    };
    // 150 pixels is the narrowest panel the interface page allows.
    for (Case const& c : {Case{1.0, 150, false}, Case{1.5, 150, false}, Case{1.0, 190, true}, Case{1.5, 400, true},
                          Case{2.0, 300, false}}) {
        // The scale factor is set on the root before this case's page is built.
        harness.root()->setProperty("sf", c.sf);
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarModeControls.qml"),
                                {{"width", c.width}, {"height", 400}});
        ASSERT_NE(m_page, nullptr);
        auto* page = qobject_cast<QQuickItem*>(m_page);
        for (char const* name : {"radarTransmit", "radarChartVisibility", "radarRangeRings"}) {
            auto* button = qobject_cast<QQuickItem*>(child(name));
            // The button's own rectangle is mapped into page coordinates, so the margins of any
            // nested layouts count; left ≥ 0 and right ≤ width mean it lies wholly inside
            // horizontally.
            QRectF const shown = button->mapRectToItem(page, QRectF(0, 0, button->width(), button->height()));
            EXPECT_GE(shown.left(), 0.0) << name << " at " << c.width << " x" << c.sf;
            EXPECT_LE(shown.right(), c.width) << name << " at " << c.width << " x" << c.sf;
            EXPECT_DOUBLE_EQ(button->width(), button->height()) << name;
            EXPECT_GE(button->width(), 35.0) << name << " still a button";
            if (c.fullSize) {
                EXPECT_DOUBLE_EQ(button->width(), 50 * c.sf) << name << " at " << c.width << " x" << c.sf;
            }
        }
        // Each case builds a fresh page; clearing m_page keeps TearDown from deleting the same
        // page again.
        delete m_page;
        m_page = nullptr;
    }
}

// The filters' names read and every control can be reached, in the right-hand column at 1920 x 1080
// (150 wide, room below) and at 1280 x 800 (150 wide, a strip of 70 pixels).
TEST_F(RadarModeControlsTest, EveryFilterIsNamedAndReachableInTheColumnAtBothWindowSizes)
{
    struct Case {
        double sf;
        double width;
        double height;
    };
    // 150 × 500 leaves room below; 150 × 70 is the short strip, at both scale factors; 190 × 300
    // is a wider column at 1.5.
    for (Case const& c : {Case{1.0, 150, 500}, Case{1.0, 150, 70}, Case{1.5, 150, 70}, Case{1.5, 190, 300}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.sf));
        harness.root()->setProperty("sf", c.sf);
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarModeControls.qml"),
                                {{"width", c.width}, {"height", c.height}});
        ASSERT_NE(m_page, nullptr);
        auto* page = qobject_cast<QQuickItem*>(m_page);
        auto* scroller = qobject_cast<QQuickItem*>(child("radarModeScroller"));
        ASSERT_NE(scroller, nullptr);
        // Each control comes into view when the page is scrolled to it.
        double const end = std::max(0.0, scroller->property("contentHeight").toDouble() - c.height);
        // Control tops are measured in the scroller's content item, the coordinates contentY is
        // expressed in.
        auto* content = qobject_cast<QQuickItem*>(scroller->property("contentItem").value<QObject*>());
        ASSERT_NE(content, nullptr);
        for (char const* name : {"radarTransmit", "radarRain", "radarSea", "radarAutoSea", "radarGain", "radarAutoGain"}) {
            auto* item = qobject_cast<QQuickItem*>(child(name));
            ASSERT_NE(item, nullptr) << name;
            double const top = item->mapRectToItem(content, QRectF(0, 0, 1, 1)).top();
            // contentY is clamped to [0, end], with end = contentHeight − page height. E.g.
            // content 260 high in a 70 strip gives end 190, so a control whose top lies at 230 is
            // shown with contentY 190 and must still end within 70.5.
            scroller->setProperty("contentY", std::clamp(top, 0.0, end));
            QRectF const shown = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(shown.left(), 0.0) << name;
            // The half-pixel slack allows for fractional positions after scaling.
            EXPECT_LE(shown.right(), c.width + 0.5) << name;
            EXPECT_GE(shown.top(), -0.5) << name;
            EXPECT_LE(shown.bottom(), c.height + 0.5) << name;
        }
        // Each label must exist at least once and no copy of it may be elided, at every size.
        for (char const* name : {"Rain", "Sea", "Gain"}) {
            auto const texts = testsupport::textItemsWith(page, name);
            ASSERT_FALSE(texts.empty()) << name;
            for (QQuickItem* text : texts)
                EXPECT_FALSE(text->property("truncated").toBool()) << name;
        }
        // The scroll bar must be forced on exactly when the content is taller than the page, and
        // not otherwise.
        EXPECT_EQ(child("radarModeScrollBar")->property("policy").toInt() == Qt::ScrollBarAlwaysOn,
                  scroller->property("contentHeight").toDouble() > c.height);
        delete m_page;
        m_page = nullptr;
    }
}

// Before the radar module names a current radar the page asks it for nothing, which would only
// be logged as an error; it reads the filters once there is one.
TEST_F(RadarModeControlsTest, ThePageAsksForTheFiltersOnlyOnceThereIsACurrentRadar)
{
    // With no current radar (index -1) the page must make no getSetting call at all.
    m_radar->setProperty("currentRadarIndex", -1);
    m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarModeControls.qml"), {{"width", 200}, {"height", 400}});
    ASSERT_NE(m_page, nullptr);
    EXPECT_EQ(m_radar->property("asked").toInt(), 0);
    m_radar->setProperty("currentRadarIndex", 0);
    // Naming radar 0 as current must bring exactly five reads, counted by asked.
    EXPECT_EQ(m_radar->property("asked").toInt(), 5);
}

// The chart switch is lit while the chart is shown.
TEST_F(RadarModeControlsTest, TheChartSwitchIsLitWhileTheChartIsShown)
{
    m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarModeControls.qml"), {{"width", 200}, {"height", 400}});
    ASSERT_NE(m_page, nullptr);
    // The chart flag is set false and then true; each time, the switch's pressed state must equal
    // it.
    for (bool const shown : {false, true}) {
        m_mode->setProperty("isChartVisible", shown);
        EXPECT_EQ(child("radarChartVisibility")->property("pressed").toBool(), shown);
    }
}

} // namespace
