// The system information page's identity and service actions: the workstation's name and SFI,
// which only whole numbers change, the restarts into service mode and screen test with or without
// service privileges; and the system status widget over the status model.

#include "SettingsPagesFixture.h"

#include "SimSensorManager.h"

#include "core/App.h"
#include "gui/PasswordController.h"
#include "service/SystemInfoModel.h"
#include "service/SystemStatusModel.h"
#include "settings/SensorSettings.h"
#include "voyage/UKCManager.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

using velmora::ecs::gui::SystemInfoModel;
using velmora::ecs::settings::SensorSettings;

class InformationIdentityTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        installGuiStandIn();
        m_common = stand_in("QtObject { property int exitCode: -1; function exitApp(code) { exitCode = code } }");
        m_manager->setOwnSfi("EC0001");
        velmora::ecs::App::GetInstance()->setSensorManager(m_manager);
        m_info.setTalkerAccess({[this] { return m_talker; }, [this](QString const& talker) { m_talker = talker; }});
        m_info.setNodeInfoSender([this] { m_sentSfis << QString::fromStdString(m_manager->getOwnSfi()); });
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("SystemInfoModel", &m_info);
        context->setContextProperty("PasswordController", &m_passwords);
        context->setContextProperty("CommonModel", m_common);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"SystemInfoModel", "PasswordController", "CommonModel"})
            context->setContextProperty(name, nullptr);
        velmora::ecs::App::GetInstance()->setSensorManager({});
        SettingsPagesFixture::TearDown();
    }
    void open() { createPage(QStringLiteral("OrvaneSettingsPages/Information.qml")); }
    void grantPrivileges(bool granted) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", granted); }
    SensorSettings* sensor() const { return m_owner->sensorSettings(); }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    void typeInto(char const* name, QString const& keys)
    {
        auto* field = qobject_cast<QQuickItem*>(child(name));
        ASSERT_NE(field, nullptr);
        field->forceActiveFocus();
        for (QChar key : keys)
            QTest::keyClick(harness.view(), key.toLatin1());
    }
    int exitCode() const { return m_common->property("exitCode").toInt(); }
    QObject* passwordEntry() const { return child("restartDialog")->findChild<QObject*>("passwordEntry"); }

    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    QString m_talker = "EC";
    QStringList m_sentSfis;
    SystemInfoModel m_info{nullptr};
    testsupport::TempDir m_dir;
    velmora::ecs::gui::PasswordController m_passwords{m_dir.path(), "Wendal=3", nullptr};
    QObject* m_common = nullptr;
};

TEST_F(InformationIdentityTest, TheRestartsSendTheirExitCodeAtOnceWithPrivilegesAndAfterThePasswordWithout)
{
    struct Case {
        char const* button;
        bool granted;
        int code;
        char const* dialogTitle;
    };
    Case const cases[] = {
        {"serviceModeButton", true, 0, nullptr},
        {"screenTestButton", true, 5, nullptr},
        {"serviceModeButton", false, 0, "Reboot in service mode"},
        {"screenTestButton", false, 4, "Reboot for screen test"},
    };
    open();
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.granted ? " with privileges" : " without"));
        m_common->setProperty("exitCode", -1);
        grantPrivileges(c.granted);
        click(c.button);
        if (c.dialogTitle) {
            ASSERT_TRUE(visible("restartDialog"));
            EXPECT_EQ(child("restartDialog")->property("title").toString(), c.dialogTitle);
            EXPECT_EQ(child("restartDialog")->property("applyText").toString(), "Reboot");
            passwordEntry()->setProperty("text", "wendal=3");
            QMetaObject::invokeMethod(child("restartDialog"), "confirm");
            EXPECT_FALSE(child("restartDialog")->property("correct").toBool());
            EXPECT_EQ(exitCode(), -1) << "nothing before the password";
            passwordEntry()->setProperty("text", "Wendal=3");
            QMetaObject::invokeMethod(child("restartDialog"), "confirm");
        }
        EXPECT_EQ(exitCode(), c.code);
        ASSERT_TRUE(testsupport::waitFor([&] { return !visible("restartDialog"); }, "the dialog closed"));
    }
}

TEST_F(InformationIdentityTest, AFailingPasswordFileShowsIncorrectPassword)
{
    QObject* failing = stand_in("QtObject { function passwordCheck(file, text) { return -1 } }");
    harness.engine()->rootContext()->setContextProperty("PasswordController", failing);
    open();
    click("screenTestButton");
    ASSERT_TRUE(visible("restartDialog"));
    passwordEntry()->setProperty("text", "Wendal=3");
    EXPECT_TRUE(notices().isEmpty()) << "nothing is checked while typing";
    QMetaObject::invokeMethod(child("restartDialog"), "confirm");
    EXPECT_EQ(notices(), QStringList{"Incorrect password!"});
    EXPECT_FALSE(child("restartDialog")->property("correct").toBool());
    EXPECT_EQ(exitCode(), -1);
}

TEST_F(InformationIdentityTest, TheStoredDeviceNameFillsTheFieldsOnlyWhenItHasOnePoint)
{
    struct Case {
        char const* stored;
        char const* name;
        char const* number;
    };
    Case const cases[] = {
        {"ECDIS.3", "ECDIS", "3"},
        {"ECDIS", "", ""},
        {"ECDIS.3.4", "", ""},
        {"", "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored);
        sensor()->setSetting(SensorSettings::DEVICE_NAME, c.stored, false);
        open();
        EXPECT_EQ(text("deviceNameField"), c.name);
        EXPECT_EQ(child("deviceNumberField")->property("displayValue").toString(), c.number);
        EXPECT_EQ(sensor()->getSetting(SensorSettings::DEVICE_NAME).toString(), c.stored) << "filling is no edit";
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(InformationIdentityTest, StationFieldsAreEnabledOnlyWithPrivilegesAndEveryEditIsStored)
{
    sensor()->setSetting(SensorSettings::DEVICE_NAME, "ECDIS.3", false);
    open();
    EXPECT_FALSE(enabled("stationFields"));
    grantPrivileges(true);
    ASSERT_TRUE(enabled("stationFields"));
    child("deviceNameField")->setProperty("text", "Bridge");
    EXPECT_EQ(sensor()->getSetting(SensorSettings::DEVICE_NAME).toString(), "Bridge.3");
    child("locationField")->setProperty("text", "Wing port");
    EXPECT_EQ(sensor()->getSetting(SensorSettings::LOCATION).toString(), "Wing port");
}

TEST_F(InformationIdentityTest, TheIdentityShowsTheModelsTextsAndTheSfi)
{
    m_info.setApplicationName("Orvane 4.2");
    m_info.setSerialNumber("SN-0042");
    open();
    EXPECT_EQ(text("applicationName"), "Orvane 4.2");
    EXPECT_EQ(text("serialNumber"), "SN-0042");
    EXPECT_EQ(text("sfiTalkerField"), "EC");
    EXPECT_EQ(text("sfiNumberField"), "0001");
    m_info.setSerialNumber("SN-0043");
    EXPECT_EQ(text("serialNumber"), "SN-0043");
    // A fresh installation without a serial number says so instead of leaving the place empty.
    m_info.setSerialNumber("");
    EXPECT_EQ(text("serialNumber"), "not known");
    EXPECT_FALSE(text("presLib").isEmpty());
}

TEST_F(InformationIdentityTest, TypingANumberSetsTheSfiOnlyOnceItIsWhole)
{
    grantPrivileges(true);
    open();
    child("sfiNumberField")->setProperty("text", "");
    typeInto("sfiNumberField", "0123");
    EXPECT_EQ(m_manager->getOwnSfi(), "EC0123");
    EXPECT_EQ(m_sentSfis, QStringList{"EC0123"}) << "no partial number goes out";
    QFile file(m_root.path() + SystemInfoModel::kSfiFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "EC0123");

    typeInto("sfiNumberField", "9");
    EXPECT_EQ(text("sfiNumberField"), "0123") << "the field takes no fifth digit";
    child("sfiNumberField")->setProperty("text", "012");
    typeInto("sfiNumberField", "9");
    EXPECT_EQ(text("sfiNumberField"), "012") << "nor a fourth digit 9";
    EXPECT_EQ(m_manager->getOwnSfi(), "EC0123");
}

class StatusWidgetTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadChartWithoutScenes();
        ASSERT_TRUE(m_status.initialize(m_owner.get()));
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("SystemStatusModel", &m_status);
        context->setContextProperty("UKCManager", &m_ukc);
        m_page = harness.create("qrc:/common/qml/SystemStatusWidget/SystemStatusWidget.qml", {});
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("SystemStatusModel", nullptr);
        context->setContextProperty("UKCManager", nullptr);
        SettingsPagesFixture::TearDown();
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }

    velmora::ecs::gui::SystemStatusModel m_status;
    velmora::ecs::UKCManager m_ukc{nullptr};
};

TEST_F(StatusWidgetTest, RowsFollowTheStatusModel)
{
    using velmora::ecs::settings::ChartSettings;
    EXPECT_EQ(text("encInUse"), "No ENC, use paper chart");
    m_status.setEncInUse("VM4VELM1");
    EXPECT_EQ(text("encInUse"), "VM4VELM1");

    chart()->setSetting(ChartSettings::AIS_FILTER_ENABLED, false);
    EXPECT_FALSE(visible("classFilters"));
    EXPECT_FALSE(visible("cpaFilters"));
    EXPECT_EQ(text("filter"), "Off");
    chart()->setSetting(ChartSettings::AIS_FILTER_ENABLED, true);
    EXPECT_TRUE(visible("classFilters"));
    m_status.setFilterAisTCPA(390);
    EXPECT_EQ(text("tcpa"), "6.5 min");

    chart()->setSetting(ChartSettings::AIS_RELATIVE_VECTOR, true);
    chart()->setSetting(ChartSettings::AIS_VELOCITY_VECTOR_LENGTH, 12);
    EXPECT_EQ(text("targetsVector"), "Relative, 12");

    EXPECT_FALSE(visible("anchorWatch"));
    m_status.onAnchorWatchEnabledChanged(true, true);
    EXPECT_TRUE(visible("anchorWatch"));
    EXPECT_EQ(text("anchorWatchValue"), "On ");
    m_status.onHeadingChanged(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(text("anchorWatchValue"), "On No course");

    EXPECT_FALSE(visible("sse27"));
    m_status.setSse27EncName("VM5ORVK2");
    EXPECT_TRUE(visible("sse27"));
    EXPECT_TRUE(text("sse27").startsWith("SSE 27 - ENC.VM5ORVK2 is not up to date.\n"));
    m_status.setIsAlertsSilenced(true);
    EXPECT_EQ(text("sound"), "Off");
}

} // namespace
