// The settings owner: folders, load order, named user configurations, reset, the restored-keys
// message and the QML surface.

#include "SettingsFixture.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

class OwnerTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        m_paths[4] = (m_dir.path() + "/config").toStdString();
        m_paths[5] = (m_dir.path() + "/share").toStdString();
        QDir().mkpath(m_dir.path() + "/config");
        QDir().mkpath(m_dir.path() + "/share");
    }

    QString current() const { return m_dir.path() + "/config/application-ecs/current_config/"; }
    QString configs() const { return m_dir.path() + "/config/application-ecs/users/Default/configs/"; }

    velmora::application_settings::ApplicationPaths m_paths;
};

TEST_F(OwnerTest, FreshRootGetsTheFoldersAndEverySettingsFile)
{
    Settings owner(m_paths, nullptr);
    EXPECT_TRUE(QDir(current()).exists());
    EXPECT_EQ(owner.currentConfigDir(), current());
    ASSERT_TRUE(owner.loadSettings());
    for (char const* name : {"ecs.json", "common_data.json", "vessel.json", "groundingCheck.json",
                             "echo.json", "targets.json", "sensors.json"})
        EXPECT_TRUE(QFileInfo::exists(current() + name)) << name;
    // The chart store is loaded by the main window, not here.
    EXPECT_FALSE(QFileInfo::exists(current() + "chart.json"));
    EXPECT_EQ(owner.getCurrentUserDir(), m_dir.path() + "/config/application-ecs/users/Default/");
    EXPECT_TRUE(owner.getCurrentUserConfigsList().isEmpty());
    EXPECT_TRUE(owner.restoredSettingsMessage().isEmpty());
}

TEST_F(OwnerTest, LoadStopsAtTheFirstStoreThatFails)
{
    Settings owner(m_paths, nullptr);
    // A folder where the vessel file belongs cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(current() + "vessel.json"));
    EXPECT_FALSE(owner.loadSettings());
    EXPECT_TRUE(QFileInfo::exists(current() + "common_data.json"));
    EXPECT_FALSE(QFileInfo::exists(current() + "groundingCheck.json"));
    EXPECT_FALSE(QFileInfo::exists(current() + "sensors.json"));
}

TEST_F(OwnerTest, RestoredKeysAreNamedByStoreHeadings)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    for (char const* name : {"ecs.json", "sensors.json", "common_data.json"}) {
        QJsonObject content = readJson(current() + name);
        content.remove(content.keys().first());
        writeJson(current() + name, content);
    }
    ASSERT_TRUE(owner.loadSettings());
    EXPECT_EQ(owner.restoredSettingsMessage(), "Load settings error: \n System\n Sensors");
}

TEST_F(OwnerTest, NamedConfigurationsAreSavedListedActivatedAndDeleted)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    owner.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, "Aurora");
    ASSERT_TRUE(owner.saveSettings("Night_1"));
    EXPECT_EQ(owner.getCurrentUserConfigsList(), QStringList{"Night_1"});
    EXPECT_TRUE(owner.isConfigExists("Night_1"));
    EXPECT_FALSE(owner.isConfigExists("night_1"));
    EXPECT_TRUE(QFileInfo::exists(configs() + "Night_1/vessel.json"));

    owner.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, "Borealis");
    QSignalSpy spy(owner.vesselSettings(), &VesselSettings::settingChanged);
    ASSERT_TRUE(owner.loadSettings("Night_1"));
    EXPECT_EQ(owner.vesselSettings()->getSetting(VesselSettings::SHIP_NAME).toString(), "Aurora");
    EXPECT_EQ(spy.count(), 1);

    // Saving again under the name replaces the configuration completely.
    QFile::remove(current() + "echo.json");
    ASSERT_TRUE(owner.saveSettings("Night_1"));
    EXPECT_FALSE(QFileInfo::exists(configs() + "Night_1/echo.json"));
    // A configuration lacking a file is activated; the store recreates it.
    ASSERT_TRUE(owner.loadSettings("Night_1"));
    EXPECT_TRUE(QFileInfo::exists(current() + "echo.json"));

    EXPECT_FALSE(owner.loadSettings("Missing"));
    EXPECT_TRUE(m_log->contains(4, " no selected config directory"));
    EXPECT_TRUE(owner.deleteSettings("Night_1"));
    EXPECT_TRUE(owner.getCurrentUserConfigsList().isEmpty());
}

TEST_F(OwnerTest, ConfigurationNamesThatAreNoPlainFolderNamesAreRefused)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    ASSERT_TRUE(owner.saveSettings("keep"));
    for (QString const name : {"", ".", "..", "../keep", "a/b", "sixteen_letters_", "with space",
                                "..\\x", "\n"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(owner.saveSettings(name));
        EXPECT_FALSE(owner.loadSettings(name));
        EXPECT_FALSE(owner.deleteSettings(name));
    }
    EXPECT_TRUE(QDir(configs() + "keep").exists());
    EXPECT_EQ(QDir(m_dir.path() + "/config/application-ecs/users/Default").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"configs"});
    EXPECT_TRUE(Settings::isValidConfigName(QString::fromUtf8("Ночь-2")));
}

TEST_F(OwnerTest, ActivationAndResetKeepChartPresetsAndReloadTheChartStore)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    ASSERT_TRUE(owner.chartSettings()->loadSettings());
    ASSERT_TRUE(owner.saveSettings("Day"));
    ASSERT_TRUE(QDir().mkpath(current() + "presets"));
    writeText(current() + "presets/mine.json", "{}");
    // The activated configuration's chart file differs from the chart store's memory.
    QJsonObject chart = readJson(configs() + "Day/chart.json");
    double const configured = chart.value("SAFETY_CONTOUR").toDouble() + 7;
    chart["SAFETY_CONTOUR"] = configured;
    writeText(configs() + "Day/chart.json", QJsonDocument(chart).toJson());

    ASSERT_TRUE(owner.loadSettings("Day"));
    EXPECT_TRUE(QFileInfo::exists(current() + "presets/mine.json"));
    EXPECT_EQ(owner.chartSettings()->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble(),
              configured);
    EXPECT_EQ(readJson(current() + "chart.json").value("SAFETY_CONTOUR").toDouble(), configured);

    owner.ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    ASSERT_TRUE(owner.resetToDefaults());
    EXPECT_TRUE(QFileInfo::exists(current() + "presets/mine.json"));
    EXPECT_EQ(owner.ecsSettings()->getSetting(EcsSettings::UNITS_DISTANCE).toInt(), 0);
    EXPECT_EQ(readJson(current() + "ecs.json").value("UNITS_DISTANCE").toInt(), 0);
}

TEST_F(OwnerTest, ResetWithoutCurrentFolderFails)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(QDir(current()).removeRecursively());
    EXPECT_FALSE(owner.resetToDefaults());
    EXPECT_TRUE(m_log->contains(4, "no current config"));
}

TEST_F(OwnerTest, QmlReachesTheStoresThroughSettingsAndTheirTypes)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("Settings", &owner);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.15
        import vlm.settings 1.3
        QtObject {
            property int key: VesselSettings.VESSEL_CCRP_A
            property var before: Settings.Vessel.getSetting(VesselSettings.VESSEL_CCRP_A)
            property bool same: Settings.ECS === Settings.ECS
            property var language: Settings.ECS.getSetting(EcsSettings.SYSTEM_LANGUAGE)
            property int echoKey: EchoSettings.CURRENT_ECHOSOUNDER
            property var user: Settings.Common.getCommonData(CommonData.CURRENT_USER)
            Component.onCompleted: Settings.Vessel.setSetting(VesselSettings.VESSEL_CCRP_A, 12.5)
        })",
                      QUrl("qrc:/test/Owner.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("key").toInt(), 7);
    EXPECT_EQ(object->property("before").toInt(), 10);
    EXPECT_TRUE(object->property("same").toBool());
    EXPECT_EQ(object->property("language").toString(), "ru-RU");
    EXPECT_EQ(object->property("echoKey").toInt(), 6);
    EXPECT_EQ(object->property("user").toString(), "Default");
    EXPECT_EQ(owner.vesselSettings()->getSetting(VesselSettings::VESSEL_CCRP_A).toDouble(), 12.5);
    EXPECT_EQ(readJson(current() + "vessel.json").value("VESSEL_CCRP_A").toDouble(), 12.5);

    // The store types name keys only: QML cannot create a store.
    QQmlComponent creating(&engine);
    creating.setData("import vlm.settings 1.3\nVesselSettings {}\n", QUrl("qrc:/test/Create.qml"));
    EXPECT_TRUE(creating.isError());

    // A number that is no key of the store changes nothing.
    QQmlComponent outOfRange(&engine);
    outOfRange.setData(R"(
        import QtQml 2.15
        QtObject { Component.onCompleted: Settings.Vessel.setSetting(39, 1) })",
                       QUrl("qrc:/test/OutOfRange.qml"));
    std::unique_ptr<QObject> quiet(outOfRange.create());
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(m_log->contains(4, "no such setting: 39"));
    EXPECT_EQ(readJson(current() + "vessel.json").size(), 39);
}

} // namespace
