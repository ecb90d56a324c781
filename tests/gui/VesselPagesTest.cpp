// The own-ship settings pages: the dimensions page, covered on a workstation that is not the
// master and editable only with service privileges.

#include "SettingsPagesFixture.h"

#include "sensors/MasterSlaveHandler.h"
#include "settings/VesselSettings.h"

namespace {

using velmora::ecs::settings::VesselSettings;

class VesselPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        QQmlContext* context = harness.engine()->rootContext();
        m_previousGui = context->contextProperty("Gui");
        m_gui = stand_in("QtObject {\n"
                         "  property bool isAdminPrivilegesEnabled: false\n"
                         "  property var opened: []\n"
                         "  signal openWidget(string name)\n"
                         "  function setIsAdminPrivilegesEnabled(on) { isAdminPrivilegesEnabled = on }\n"
                         "  function getApplicationType() { return 1 }\n"
                         "  onOpenWidget: opened = opened.concat([name])\n"
                         "}");
        context->setContextProperty("Gui", m_gui);
        context->setContextProperty("MasterSlaveHandler", &m_roles);
    }
    void TearDown() override
    {
        QQmlContext* context = harness.engine()->rootContext();
        delete m_page;
        m_page = nullptr;
        context->setContextProperty("MasterSlaveHandler", nullptr);
        context->setContextProperty("Gui", m_previousGui);
        SettingsPagesFixture::TearDown();
    }
    VesselSettings* vessel() const { return m_owner->vesselSettings(); }

    velmora::ecs::MasterSlaveHandler m_roles{nullptr};
    QObject* m_gui = nullptr;
    QVariant m_previousGui;
};

TEST_F(VesselPagesTest, DimensionsAreCoveredWhileThisWorkstationIsNotTheMaster)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_TRUE(visible("masterDialog"));
    EXPECT_EQ(child("labelUseMaster")->property("text"), "Use Master ECDIS for dimensions settings");
    EXPECT_FALSE(enabled("dimensionsContent"));
    m_roles.setIsMaster(true);
    EXPECT_FALSE(visible("masterDialog"));
    EXPECT_TRUE(enabled("dimensionsContent"));
}

TEST_F(VesselPagesTest, DimensionsAreEditedOnlyWithServicePrivileges)
{
    m_roles.setIsMaster(true);
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_FALSE(enabled("vesselBlocks"));
    EXPECT_EQ(child("buttonPrivileges")->property("text"), "Service privileges");
    click("buttonPrivileges");
    EXPECT_EQ(m_gui->property("opened").toStringList(), QStringList{"adminPassDialog"});

    m_gui->setProperty("isAdminPrivilegesEnabled", true);
    EXPECT_TRUE(enabled("vesselBlocks"));
    EXPECT_EQ(child("buttonPrivileges")->property("text"), "Cancel privileges");
    click("buttonPrivileges");
    EXPECT_FALSE(m_gui->property("isAdminPrivilegesEnabled").toBool());
}

TEST_F(VesselPagesTest, FieldsShowAndStoreTheirVesselSettings)
{
    m_roles.setIsMaster(true);
    m_gui->setProperty("isAdminPrivilegesEnabled", true);
    vessel()->setSetting(VesselSettings::VESSEL_CCRP_A, 12.5);
    vessel()->setSetting(VesselSettings::BARGE_IS_EXIST, false);
    ASSERT_NE(createPage("OrvaneSettingsPages/VesselDimensions.qml"), nullptr);
    EXPECT_EQ(child("ccrpABox")->property("displayValue"), "12.5");
    EXPECT_FALSE(visible("bargeBlocks"));

    QMetaObject::invokeMethod(child("ccrpBBox"), "commitText", Q_ARG(QVariant, "8.3"));
    EXPECT_DOUBLE_EQ(vessel()->getSetting(VesselSettings::VESSEL_CCRP_B).toDouble(), 8.3);
    // A + B stays within 999 m.
    EXPECT_DOUBLE_EQ(child("ccrpABox")->property("to").toDouble(), 999 - 8.3);

    vessel()->setSetting(VesselSettings::BARGE_IS_EXIST, true);
    EXPECT_TRUE(visible("bargeBlocks"));
    QMetaObject::invokeMethod(child("maxDriftAngleBox"), "commitText", Q_ARG(QVariant, "200"));
    EXPECT_EQ(vessel()->getSetting(VesselSettings::MAX_DRIFT_ANGLE).toDouble(), 180.0);
}

} // namespace
