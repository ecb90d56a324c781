// The "DR/manual input" page over its model and the stand-in sensor manager: it shows what the
// sensor manager holds, follows the live values while manual input is off, turns its drift
// switch off when the drift ends, and is covered on a backup workstation.

#include "SettingsPagesFixture.h"

#include "SimSensorManager.h"
#include "core/App.h"
#include "sensors/MasterSlaveHandler.h"
#include "vessel/DeadReconingModel.h"

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::DeadReconingModel;

class DeadReconingPageTest : public guitest::SettingsPagesFixture {
protected:
    // The base fixture's SetUp runs first, and only then is m_manager registered with the App and
    // the two models named in the root context. Each test sets up its values and calls open()
    // after this, so the page reads them when it is created.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        App::GetInstance()->setSensorManager(m_manager);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("DeadReconingModel", &m_model);
        context->setContextProperty("MasterSlaveHandler", &m_masterSlave);
    }
    void TearDown() override
    {
        // The root context is taken before the base TearDown runs. The two names are then cleared
        // and the App's sensor manager is reset to an empty pointer, so the next test starts
        // without this test's objects.
        QQmlContext* context = harness.engine()->rootContext();
        SettingsPagesFixture::TearDown();
        context->setContextProperty("DeadReconingModel", nullptr);
        context->setContextProperty("MasterSlaveHandler", nullptr);
        App::GetInstance()->setSensorManager({});
    }
    void open() { createPage(QStringLiteral("OrvaneSettingsPages/DeadReconing.qml")); }
    // displayValue is the page's formatted text, so expectations compare strings that carry the
    // page's own decimals.
    QString text(char const* name) const { return child(name)->property("displayValue").toString(); }
    bool active(char const* name) const { return child(name)->property("active").toBool(); }

    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    // Both models have no QObject parent. The fixture owns them, and QML sees them only through
    // the context properties.
    DeadReconingModel m_model{nullptr};
    velmora::ecs::MasterSlaveHandler m_masterSlave{nullptr};
};

TEST_F(DeadReconingPageTest, ShowsWhatTheSensorManagerHolds)
{
    // Being master hides masterCover, which this test checks at its end.
    m_masterSlave.setIsMaster(true);
    m_manager->setManualHeading({123.4, true});
    m_manager->setManualSpeed({12.0, false});
    m_manager->setDriftData({true, 45.0, 1.5, 2.5});
    m_manager->setPositionCorrection(0.0015, -0.25);
    m_manager->setHeadingCorrection(-1.5);
    open();
    EXPECT_TRUE(active("switchCourse"));
    EXPECT_EQ(text("spinBoxCourse"), "123.4");
    EXPECT_FALSE(active("switchSTW"));
    EXPECT_TRUE(active("switchDrift"));
    // 1.5 kn × 1.852 = 2.778 km/h, shown with one decimal as 2.8.
    EXPECT_EQ(text("spinBoxDriftSpeed"), "2.8") << "1.5 kn in km/h, the unit of the page's other speeds";
    EXPECT_EQ(text("spinBoxDriftDirection"), "45.0");
    EXPECT_EQ(text("spinBoxDriftTimer"), "2.5");
    // The correction is held in degrees and shown in minutes: 0.0015° × 60 = 0.09, and -0.25° × 60
    // = -15.00.
    EXPECT_EQ(text("spinBoxLatCorrection"), "0.09") << "minutes of arc";
    EXPECT_EQ(text("spinBoxLonCorrection"), "-15.00");
    EXPECT_EQ(text("spinBoxCourseCorrection"), "-1.5");
    EXPECT_FALSE(visible("masterCover"));
    // The timer still reads 2.5, so opening the page wrote nothing back to the sensor manager.
    EXPECT_EQ(m_manager->getDriftData().timer, 2.5) << "filling the page sends nothing back";
}

TEST_F(DeadReconingPageTest, EditedDriftAndCorrectionsAreHandedOverInKnotsAndDegrees)
{
    m_masterSlave.setIsMaster(true);
    m_manager->setDriftData({true, 45.0, 1.5, 2.5});
    open();
    // As the officer's entry ends: the text, then the value.
    auto const enter = [this](char const* box, double value) {
        child(box)->setProperty("displayValue", QString::number(value));
        child(box)->setProperty("value", value);
    };
    // 3.704 km/h ÷ 1.852 = 2.0 kn, which is the speed the sensor manager is expected to receive.
    enter("spinBoxDriftSpeed", 3.704); // km/h, the page's speed unit
    EXPECT_NEAR(m_manager->getDriftData().speed, 2.0, 1e-6);
    // 6.0 minutes ÷ 60 = 0.1°, the latitude correction the sensor manager is expected to hold.
    enter("spinBoxLatCorrection", 6.0); // minutes of arc
    double latitude = 0, longitude = 0;
    m_manager->getPositionCorrection(latitude, longitude);
    EXPECT_NEAR(latitude, 0.1, 1e-9);
}

TEST_F(DeadReconingPageTest, FollowsLiveValuesWhileManualInputIsOffAndDriftEnds)
{
    m_masterSlave.setIsMaster(true);
    m_manager->setManualHeading({10.0, true});
    m_manager->setDriftData({true, 45.0, 1.5, 2.5});
    open();
    emit m_model.courseReceived(250.25);
    EXPECT_EQ(text("spinBoxCourse"), "10.0") << "manual course on: the field keeps it";
    // No manual speed was set, so the field follows the live value: 7.5 kn × 1.852 = 13.89, shown
    // as 13.9.
    emit m_model.speedRecetived(7.5);
    EXPECT_EQ(text("spinBoxSTW"), "13.9") << "knots shown in km/h, the default unit";
    // Only the drift switch is checked here. The model's signal alone turns it off.
    emit m_model.driftDisabled();
    EXPECT_FALSE(active("switchDrift"));
}

TEST_F(DeadReconingPageTest, ABackupWorkstationIsCoveredUntilItBecomesMaster)
{
    // The handler starts out not master, so the cover shows until setIsMaster(true).
    open();
    EXPECT_TRUE(visible("masterCover"));
    m_masterSlave.setIsMaster(true);
    EXPECT_FALSE(visible("masterCover"));
}

TEST_F(DeadReconingPageTest, WithoutASensorManagerThePageKeepsItsDefaults)
{
    // This empties the sensor manager that SetUp registered, so the page has nothing to read and
    // keeps its defaults: the course switch off and an empty timer text.
    App::GetInstance()->setSensorManager({});
    m_masterSlave.setIsMaster(true);
    open();
    EXPECT_FALSE(active("switchCourse"));
    EXPECT_EQ(text("spinBoxDriftTimer"), "");
}

} // namespace
