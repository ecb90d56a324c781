// The radar mode page of the overview panel: its three switches fit the panel at every width the
// interface page allows, 50 x 50 where there is room.

#include "SettingsPagesFixture.h"

#include "radar/RadarSensorSettingsModel.h"

#include <QQuickItem>

namespace {

class RadarModeControlsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        m_mode = stand_in("QtObject { property bool isRadarModeOn: true; property bool isTransmitEnabled: true\n"
                          "property bool isChartVisible: false; property bool isRRVisible: true }");
        m_radar = stand_in("QtObject { property int currentRadarIndex: 0\n"
                           "signal settingSaved(int radarId, int key, var value)\n"
                           "signal infoChanged(int radarId, int key, var value)\n"
                           "function getSetting(key) { return 0 } }");
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarModeMng", m_mode);
        context->setContextProperty("RadarSensorSettingsModel", m_radar);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        harness.root()->setProperty("sf", 1.0);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RadarModeMng", nullptr);
        context->setContextProperty("RadarSensorSettingsModel", nullptr);
        SettingsPagesFixture::TearDown();
    }

    velmora::ecs::gui::RadarSensorSettingsModel m_keys; // registers "RadarSettings"
    QObject* m_mode = nullptr;
    QObject* m_radar = nullptr;
};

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
        harness.root()->setProperty("sf", c.sf);
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Radar/RadarModeControls.qml"),
                                {{"width", c.width}, {"height", 400}});
        ASSERT_NE(m_page, nullptr);
        auto* page = qobject_cast<QQuickItem*>(m_page);
        for (char const* name : {"radarTransmit", "radarChartVisibility", "radarRangeRings"}) {
            auto* button = qobject_cast<QQuickItem*>(child(name));
            QRectF const shown = button->mapRectToItem(page, QRectF(0, 0, button->width(), button->height()));
            EXPECT_GE(shown.left(), 0.0) << name << " at " << c.width << " x" << c.sf;
            EXPECT_LE(shown.right(), c.width) << name << " at " << c.width << " x" << c.sf;
            EXPECT_DOUBLE_EQ(button->width(), button->height()) << name;
            EXPECT_GE(button->width(), 35.0) << name << " still a button";
            if (c.fullSize) {
                EXPECT_DOUBLE_EQ(button->width(), 50 * c.sf) << name << " at " << c.width << " x" << c.sf;
            }
        }
        delete m_page;
        m_page = nullptr;
    }
}

} // namespace
