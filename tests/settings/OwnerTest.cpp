// The settings owner: folders, load order, named user configurations, reset, the restored-keys
// message and the QML surface.

#include "SettingsFixture.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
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

// Fixture for the owner: both path entries point under the fixture's temporary folder, so every
// folder Settings derives and every file it writes lies inside m_dir.
class OwnerTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Tests that need other roots overwrite these two entries before they construct an owner.
        m_paths[4] = (m_dir.path() + "/config").toStdString();
        m_paths[5] = (m_dir.path() + "/share").toStdString();
        QDir().mkpath(m_dir.path() + "/config");
        QDir().mkpath(m_dir.path() + "/share");
    }

    // The folder Settings treats as the live configuration, with a trailing slash so store file
    // names append directly, e.g. current() + "ecs.json".
    QString current() const { return m_dir.path() + "/config/application-ecs/current_config/"; }
    // Named configurations of user Default, one subfolder per name, e.g. configs() +
    // "Night_1/vessel.json".
    QString configs() const { return m_dir.path() + "/config/application-ecs/users/Default/configs/"; }

    velmora::application_settings::ApplicationPaths m_paths;
};

// Constructing alone creates current_config; loadSettings then writes a file for each of the seven
// stores it loads, while chart.json waits for the chart store's own load.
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
    // Default is also what CURRENT_USER reads on a fresh root, as the QML test checks.
    EXPECT_EQ(owner.getCurrentUserDir(), m_dir.path() + "/config/application-ecs/users/Default/");
    EXPECT_TRUE(owner.getCurrentUserConfigsList().isEmpty());
    // Every file was just created from defaults, so no key counts as restored and the message
    // stays empty.
    EXPECT_TRUE(owner.restoredSettingsMessage().isEmpty());
}

TEST_F(OwnerTest, CleanStartLogsNoError)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    // The settings management page asks for the saved sets at once: there are none yet.
    EXPECT_TRUE(owner.getCurrentUserConfigsList().isEmpty());
    EXPECT_FALSE(owner.isConfigExists("Harbour"));
    // Every captured line must be below ERROR; the line text is streamed so a failure shows which
    // message was logged.
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_LT(severity, velmora::logger::ERROR) << line;
    // Here without chart scenes, which the chart store reports; its keys all have defaults.
    ASSERT_TRUE(owner.chartSettings()->loadSettings());
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "default setting error"));
    // With no stored values yet, both keys read their default of 0.0.
    EXPECT_EQ(owner.commonData()->getCommonData(CommonData::BASEMENT_WIDGET_HEIGHT).toDouble(), 0.0);
    EXPECT_EQ(owner.chartSettings()->getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 0.0);
}

// While saves are held, neither saveIfChanged, nor setSetting with its third argument true, nor
// the owner's destruction may write over files replaced on disk; after release, writes resume.
TEST_F(OwnerTest, HeldSavesWriteNoStoreOverFilesReplacedMeanwhile)
{
    // Marker content: a file that still equals it afterwards was never written by a store.
    QByteArray const restored = R"({"restored": true})";
    {
        Settings owner(m_paths, nullptr);
        ASSERT_TRUE(owner.loadSettings());
        // The hold comes first, so the files replaced below are already protected from the running
        // stores.
        owner.holdSaves(true);
        // What a restore puts in place under the running module.
        for (char const* name : {"ecs.json", "common_data.json"}) {
            QFile file(current() + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(restored);
        }
        // Both changes would normally reach disk, one through saveIfChanged and one through
        // setSetting's third argument; under the hold neither does.
        owner.commonData()->setCommonData(CommonData::CURRENT_USER, "Officer");
        owner.commonData()->saveIfChanged();
        owner.ecsSettings()->setSetting(EcsSettings::SYNC_TIME_IF_5_SEC_DIFF, true, true);
        // The owner and its stores go, as at the restart: the common data write what is left.
    }
    // Checked after the scope closes, so writes made while the owner and its stores are destroyed
    // are covered too.
    for (char const* name : {"ecs.json", "common_data.json"}) {
        QFile file(current() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), restored) << name;
    }

    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    // A hold followed by a release must leave no lasting hold behind.
    owner.holdSaves(true);
    owner.holdSaves(false);
    owner.commonData()->setCommonData(CommonData::CURRENT_USER, "Officer");
    owner.commonData()->saveIfChanged();
    QFile file(current() + "common_data.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Officer")) << "released, the saves write again";
}

// An empty or relative base keeps settings in memory only: reads and setSetting work, every call
// that needs a folder returns false, and neither the working folder nor the file-system root gains
// entries.
TEST_F(OwnerTest, WithoutAnAbsoluteConfigurationFolderNothingIsWritten)
{
    // The process's working folder, where a relative folder would land.
    QString const working = m_dir.path() + "/working";
    ASSERT_TRUE(QDir().mkpath(working));
    // Kept so the process's working folder can be put back at the end.
    QString const previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));
    // A single known entry, so anything Settings wrote relative to the working folder would show
    // in the listing below.
    writeText(working + "/keep.json", "{}");
    // An empty base could place application-ecs at the root; that check runs only if the root had
    // no such folder before, so an existing one cannot fail it.
    bool const rootHadFolder = QFileInfo::exists("/application-ecs");
    for (std::string const base : {"", "relative/config"}) {
        SCOPED_TRACE(base);
        m_paths[4] = base;
        m_paths[5] = "";
        // Each case gets a fresh capturing logger, installed globally, so contains() sees only
        // that case's lines.
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
        Settings owner(m_paths, nullptr);
        EXPECT_TRUE(m_log->contains(4, "settings are kept in memory only"));
        ASSERT_TRUE(owner.loadSettings());
        ASSERT_TRUE(owner.chartSettings()->loadSettings());
        // Defaults still load in memory: the language reads "ru-RU".
        EXPECT_EQ(owner.ecsSettings()->getSetting(EcsSettings::SYSTEM_LANGUAGE).toString(), "ru-RU");
        owner.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, "Aurora");
        EXPECT_EQ(owner.vesselSettings()->getSetting(VesselSettings::SHIP_NAME).toString(), "Aurora");
        owner.commonData()->saveIfChanged();
        // A preset needs a folder to be written to, so saving it fails.
        EXPECT_FALSE(owner.chartSettings()->saveChartObjectsPreset("Mine", QJsonDocument(QJsonObject{})));
        // Without a user folder, the named-configuration calls that follow all return false.
        EXPECT_TRUE(owner.getCurrentUserDir().isEmpty());
        EXPECT_FALSE(owner.saveSettings("Night"));
        EXPECT_FALSE(owner.loadSettings("Night"));
        EXPECT_FALSE(owner.deleteSettings("Night"));
        EXPECT_FALSE(owner.resetToDefaults());
        EXPECT_FALSE(owner.deleteDefaultAppConfig());
    }
    // keep.json must remain the only entry, so nothing landed in the working folder.
    EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"keep.json"});
    if (!rootHadFolder) {
        EXPECT_FALSE(QFileInfo::exists("/application-ecs"));
    }
    QDir::setCurrent(previous);
}

// loadSettings loads the stores in a fixed order and returns false at the first one that fails;
// later stores are never reached.
TEST_F(OwnerTest, LoadStopsAtTheFirstStoreThatFails)
{
    Settings owner(m_paths, nullptr);
    // A link to a folder that does not exist: the vessel file can be neither read nor created.
    ASSERT_TRUE(QFile::link(m_dir.path() + "/nowhere/vessel.json", current() + "vessel.json"));
    EXPECT_FALSE(owner.loadSettings());
    // common_data.json exists, so its store loads before vessel; groundingCheck and sensors are
    // missing, so theirs come after and were never reached.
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
        // Removes the first key in QJsonObject's sorted key order; the next load restores it from
        // defaults and records it.
        content.remove(content.keys().first());
        writeJson(current() + name, content);
    }
    ASSERT_TRUE(owner.loadSettings());
    // Three files lost a key but only two headings appear: the common data store adds no line to
    // the message.
    EXPECT_EQ(owner.restoredSettingsMessage(), "Load settings error: \n System\n Sensors");
}

// Round trip of a named configuration: save, list, activate, save again, activate a configuration
// lacking a file, refuse an unknown name, delete.
TEST_F(OwnerTest, NamedConfigurationsAreSavedListedActivatedAndDeleted)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    owner.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, "Aurora");
    ASSERT_TRUE(owner.saveSettings("Night_1"));
    EXPECT_EQ(owner.getCurrentUserConfigsList(), QStringList{"Night_1"});
    EXPECT_TRUE(owner.isConfigExists("Night_1"));
    // Configuration names are compared case-sensitively.
    EXPECT_FALSE(owner.isConfigExists("night_1"));
    EXPECT_TRUE(QFileInfo::exists(configs() + "Night_1/vessel.json"));

    owner.vesselSettings()->setSetting(VesselSettings::SHIP_NAME, "Borealis");
    // Attached after the change to Borealis, so it counts only what activation emits: one signal,
    // since SHIP_NAME is the only vessel key that differs.
    QSignalSpy spy(owner.vesselSettings(), &VesselSettings::settingChanged);
    ASSERT_TRUE(owner.loadSettings("Night_1"));
    EXPECT_EQ(owner.vesselSettings()->getSetting(VesselSettings::SHIP_NAME).toString(), "Aurora");
    EXPECT_EQ(spy.count(), 1);

    // Saving again under the name replaces the configuration completely.
    QFile::remove(current() + "echo.json");
    // Saving replaces the whole folder, so a file missing from current_config is also missing from
    // the saved configuration rather than kept from the earlier save.
    ASSERT_TRUE(owner.saveSettings("Night_1"));
    EXPECT_FALSE(QFileInfo::exists(configs() + "Night_1/echo.json"));
    // A configuration lacking a file is activated; the store recreates it.
    ASSERT_TRUE(owner.loadSettings("Night_1"));
    EXPECT_TRUE(QFileInfo::exists(current() + "echo.json"));

    // An unknown name fails with a log line and changes nothing.
    EXPECT_FALSE(owner.loadSettings("Missing"));
    EXPECT_TRUE(m_log->contains(4, " no selected config directory"));
    EXPECT_TRUE(owner.deleteSettings("Night_1"));
    EXPECT_TRUE(owner.getCurrentUserConfigsList().isEmpty());
}

// Names must be plain folder names. The refused list covers empty and dot names, either path
// separator, a 16-character name, a space and a control character; save, load and delete each
// return false for all of them.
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
    // "../keep" resolves to the saved configuration's folder, yet deleting it was refused.
    EXPECT_TRUE(QDir(configs() + "keep").exists());
    // Only configs is left beside the user's files, so no refused name created a folder there.
    EXPECT_EQ(QDir(m_dir.path() + "/config/application-ecs/users/Default").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"configs"});
    // Letters outside ASCII and a hyphen are accepted.
    EXPECT_TRUE(Settings::isValidConfigName(QString::fromUtf8("Ночь-2")));
}

// A configuration that is itself a link is left out of the list and refused by save, load and
// delete. One that holds a link cannot be activated but can be deleted, which removes only the
// link.
TEST_F(OwnerTest, ConfigurationLinkedOutOfTheConfigurationsFolderIsRefused)
{
    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    ASSERT_TRUE(owner.saveSettings("Day"));
    // A folder elsewhere, with the operator's files, and a configuration linked to it.
    QString const elsewhere = m_dir.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeText(elsewhere + "/ecs.json", "{}");
    writeText(elsewhere + "/notes.txt", "keep");
    ASSERT_TRUE(QFile::link(elsewhere, configs() + "Linked"));
    // A configuration whose file is a link to a file elsewhere.
    ASSERT_TRUE(QDir().mkpath(configs() + "Mixed"));
    ASSERT_TRUE(QFile::link(elsewhere + "/notes.txt", configs() + "Mixed/vessel.json"));
    QByteArray const vessel = readBytes(current() + "vessel.json");

    // Only Day and Mixed are counted.
    EXPECT_EQ(owner.getCurrentUserConfigsList().size(), 2);
    EXPECT_FALSE(owner.getCurrentUserConfigsList().contains("Linked"));
    EXPECT_FALSE(owner.deleteSettings("Linked"));
    EXPECT_FALSE(owner.saveSettings("Linked"));
    EXPECT_FALSE(owner.loadSettings("Linked"));
    EXPECT_TRUE(m_log->contains(4, " configuration is a link, refused: " + (configs() + "Linked").toStdString()));
    EXPECT_FALSE(owner.loadSettings("Mixed"));
    EXPECT_TRUE(m_log->contains(4, " configuration holds a link, refused: "));

    // Nothing in the linked folder changed, and the current vessel file was not overwritten with
    // the link's target.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), (QStringList{"ecs.json", "notes.txt"}));
    EXPECT_EQ(readBytes(elsewhere + "/notes.txt"), "keep");
    EXPECT_TRUE(QFileInfo(configs() + "Linked").isSymLink());
    EXPECT_EQ(readBytes(current() + "vessel.json"), vessel);
    // Deleting a configuration with a link inside removes the link, not what it points to.
    EXPECT_TRUE(owner.deleteSettings("Mixed"));
    EXPECT_EQ(readBytes(elsewhere + "/notes.txt"), "keep");
}

// Constructing and loading an owner settles the staging folders in configs: with the real folder
// gone, a complete .NAME.saving replaces it; a lone .saving is dropped; .old and .deleting folders
// are removed; and an uncommitted .current_config.incoming is removed without touching the current
// files.
TEST_F(OwnerTest, StartFinishesOrUndoesInterruptedConfigurationChanges)
{
    {
        Settings owner(m_paths, nullptr);
        ASSERT_TRUE(owner.loadSettings());
        for (char const* name : {"Day", "Dusk", "Night"})
            ASSERT_TRUE(owner.saveSettings(name));
    }
    // Writes a vessel.json holding only SHIP_NAME, so the ship name shows which folder ended up in
    // place.
    auto write = [this](QString const& folder, QByteArray const& ship) {
        ASSERT_TRUE(QDir().mkpath(folder));
        writeText(folder + "/vessel.json", "{\"SHIP_NAME\": \"" + ship + "\"}");
    };
    // Killed between the two renames of a save: the complete new one is swapped in.
    ASSERT_TRUE(QDir().rename(configs() + "Day", configs() + ".Day.old"));
    write(configs() + ".Day.saving", "New day");
    // Killed while the new one was staged: the old one stays.
    write(configs() + ".Dusk.saving", "Partial");
    // Killed while the set-aside old one was removed, or while a deleted one was.
    write(configs() + ".Night.old", "Older");
    write(configs() + ".Gone.deleting", "Gone");
    // An activation whose new files were staged but not committed: the current files stay.
    QByteArray const vessel = readBytes(current() + "vessel.json");
    // The incoming folder sits beside current_config inside application-ecs.
    write(m_dir.path() + "/config/application-ecs/.current_config.incoming", "Uncommitted");

    Settings owner(m_paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    QStringList names = owner.getCurrentUserConfigsList();
    names.sort();
    EXPECT_EQ(names, (QStringList{"Day", "Dusk", "Night"}));
    // Three entries in all, hidden ones included: no dot-prefixed staging folder remains.
    EXPECT_EQ(QDir(configs()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(readJson(configs() + "Day/vessel.json").value("SHIP_NAME").toString(), "New day");
    EXPECT_TRUE(QFileInfo::exists(configs() + "Dusk/ecs.json"));
    EXPECT_TRUE(QFileInfo::exists(configs() + "Night/ecs.json"));
    EXPECT_EQ(readBytes(current() + "vessel.json"), vessel);
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/config/application-ecs/.current_config.incoming"));
}

// Activation and reset replace the store files but keep current_config/presets, and both reload
// the chart store so its memory matches chart.json.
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
    // Adding 7 makes the file differ from the chart store's memory whatever the saved value is,
    // e.g. 30 becomes 37.
    double const configured = chart.value("SAFETY_CONTOUR").toDouble() + 7;
    chart["SAFETY_CONTOUR"] = configured;
    writeText(configs() + "Day/chart.json", QJsonDocument(chart).toJson());

    ASSERT_TRUE(owner.loadSettings("Day"));
    EXPECT_TRUE(QFileInfo::exists(current() + "presets/mine.json"));
    EXPECT_EQ(owner.chartSettings()->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble(),
              configured);
    EXPECT_EQ(readJson(current() + "chart.json").value("SAFETY_CONTOUR").toDouble(), configured);

    // A non-default value so the reset has something to undo; afterwards it reads 0 in memory and
    // in ecs.json.
    owner.ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    ASSERT_TRUE(owner.resetToDefaults());
    EXPECT_TRUE(QFileInfo::exists(current() + "presets/mine.json"));
    EXPECT_EQ(owner.ecsSettings()->getSetting(EcsSettings::UNITS_DISTANCE).toInt(), 0);
    EXPECT_EQ(readJson(current() + "ecs.json").value("UNITS_DISTANCE").toInt(), 0);
}

TEST_F(OwnerTest, ResetWithoutCurrentFolderFails)
{
    Settings owner(m_paths, nullptr);
    // Construction created the folder; removing it leaves the reset nothing to write into, so it
    // fails and logs.
    ASSERT_TRUE(QDir(current()).removeRecursively());
    EXPECT_FALSE(owner.resetToDefaults());
    EXPECT_TRUE(m_log->contains(4, "no current config"));
}

// QML reaches the owner as a context property; its Vessel, ECS and Common properties give the
// stores, and the store types from vlm.settings 1.3 name the keys.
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
    // === compares identity, so ECS hands out the same store object on every read.
    EXPECT_TRUE(object->property("same").toBool());
    EXPECT_EQ(object->property("language").toString(), "ru-RU");
    EXPECT_EQ(object->property("echoKey").toInt(), 6);
    EXPECT_EQ(object->property("user").toString(), "Default");
    // A setSetting from QML writes through to vessel.json at once.
    EXPECT_EQ(owner.vesselSettings()->getSetting(VesselSettings::VESSEL_CCRP_A).toDouble(), 12.5);
    EXPECT_EQ(readJson(current() + "vessel.json").value("VESSEL_CCRP_A").toDouble(), 12.5);

    // The store types name keys only: QML cannot create a store.
    QQmlComponent creating(&engine);
    // The store types cannot be created from QML, so instantiating one is a component error.
    creating.setData("import vlm.settings 1.3\nVesselSettings {}\n", QUrl("qrc:/test/Create.qml"));
    EXPECT_TRUE(creating.isError());

    // A number that is no key of the store changes nothing.
    QQmlComponent outOfRange(&engine);
    // 39 is rejected with a log line; vessel.json still has 39 entries, so nothing was added.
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

namespace {

// datePattern maps a date-format setting to a QDate pattern: 0 and 3 give day-month-year, 1
// year-first and 2 month-first, and -1 falls back to dd.MM.yyyy.
TEST(DatePatternTest, EachDateFormatSettingHasItsPattern)
{
    struct Case {
        int setting;
        char const* pattern;
        char const* written; // 9 March 2026
    };
    for (Case const& c : {Case{0, "dd.MM.yyyy", "09.03.2026"}, Case{1, "yyyy.MM.dd", "2026.03.09"},
                          Case{2, "MM.dd.yyyy", "03.09.2026"}, Case{3, "dd.MM.yyyy", "09.03.2026"},
                          Case{-1, "dd.MM.yyyy", "09.03.2026"}}) {
        EXPECT_EQ(EcsSettings::datePattern(c.setting), c.pattern) << c.setting;
        // E.g. setting 2 gives MM.dd.yyyy, which writes 9 March 2026 as 03.09.2026.
        EXPECT_EQ(QDate(2026, 3, 9).toString(EcsSettings::datePattern(c.setting)), c.written) << c.setting;
    }
}

// With no settings on the App instance, operatorDatePattern falls back to day-month-year.
TEST(DatePatternTest, WithoutTheSettingsDatesAreDayMonthYear)
{
    // Precondition: no settings are attached to the App instance here, so the fallback is the path
    // under check.
    ASSERT_EQ(velmora::ecs::App::GetInstance()->GetSettings(), nullptr);
    EXPECT_EQ(EcsSettings::operatorDatePattern(), "dd.MM.yyyy");
}

} // namespace
