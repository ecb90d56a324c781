// A power cut at any moment must leave every settings file complete and every configuration
// wholly old or wholly new: a child process saves or switches settings in a loop and is killed at
// a random moment, many times over; the next start then finds every file whole.

#include "SettingsFixture.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <functional>
#include <map>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

// Adds nothing to the fixture; it only gives these cases their own suite name over the fixture's
// temporary folder, captured log and simulated engine.
class ReliabilityTest : public SettingsFixture {};

// Turns a meta-enum into the key names a file must hold, in enumerator order, leaving out the
// enumerator "LENGTH", so that name is never required in a file.
QStringList keyNames(QMetaEnum const& keys)
{
    QStringList names;
    for (int i = 0; i < keys.keyCount(); ++i) {
        // Wrapping the name in a QByteArray compares the text; comparing the two char const*
        // values directly would compare pointers.
        if (QByteArray(keys.key(i)) != "LENGTH")
            names.append(keys.key(i));
    }
    return names;
}

// One expected file: its name relative to the folder being checked, and the names of all keys it
// must contain.
struct Expected {
    char const* file;
    QStringList keys;
};

// The files of a configuration that the owner loads, with their keys.
std::vector<Expected> const& expectedFiles()
{
    // Built once, on the first call, as a function-local static; later calls reuse the same key
    // lists.
    static std::vector<Expected> const expected{
        {"ecs.json", keyNames(QMetaEnum::fromType<EcsSettings::E_EcsSettings>())},
        {"vessel.json", keyNames(QMetaEnum::fromType<VesselSettings::E_VesselSettings>())},
        {"targets.json", keyNames(QMetaEnum::fromType<TargetsSettings::E_TargetsSettings>())},
        {"groundingCheck.json", keyNames(QMetaEnum::fromType<GroundingCheckSettings::E_GroundingCheckSettings>())},
        {"sensors.json", keyNames(QMetaEnum::fromType<SensorSettings::E_SensorSettings>())},
        {"echo.json", keyNames(QMetaEnum::fromType<EchoSettings::E_EchoSettings>())},
        {"common_data.json", keyNames(QMetaEnum::fromType<CommonData::E_CommonData>())},
    };
    return expected;
}

// Every file of the folder parses and holds all its keys; the objects by file name.
std::map<std::string, QJsonObject> expectWholeFiles(QString const& folder)
{
    // Keyed by the file name, so callers can look up a file's object with files.at("vessel.json").
    std::map<std::string, QJsonObject> objects;
    for (Expected const& e : expectedFiles()) {
        SCOPED_TRACE(e.file);
        // The folder is joined by plain concatenation, so callers must pass it with a trailing
        // separator.
        QFile file(folder + e.file);
        // EXPECT rather than ASSERT: a missing file is reported, and the loop still checks the
        // remaining files. An unopened file reads as empty data, which also fails the parse check
        // below.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(document.isObject());
        for (QString const& key : e.keys)
            EXPECT_TRUE(document.object().contains(key)) << key.toStdString();
        // A document that is not an object yields an empty object here, so a later lookup in it
        // finds nothing.
        objects[e.file] = document.object();
    }
    return objects;
}

// Runs the saver in `mode` and kills it at a random moment after its first round.
::testing::AssertionResult runAndKill(QString const& root, QString const& mode, int maxDelayMs)
{
    QProcess saver;
    // An empty mode passes only the root, so the child runs its default loop of saving every
    // store. Otherwise the mode goes as the second argument.
    saver.start(ECS_SETTINGS_SAVER, mode.isEmpty() ? QStringList{root} : QStringList{root, mode});
    if (!saver.waitForStarted())
        return ::testing::AssertionFailure() << "the saver did not start";
    // The child prints "ready" only after its first round, so the kill always falls after at least
    // one complete save. trimmed() drops the newline that puts adds.
    if (!saver.waitForReadyRead(30000) || saver.readAllStandardOutput().trimmed() != "ready") {
        // The child is killed and reaped before the failure is returned, so no child outlives the
        // test.
        saver.kill();
        saver.waitForFinished();
        return ::testing::AssertionFailure() << "the saver was not ready: "
                                             << saver.readAllStandardError().toStdString();
    }
    // bounded(n) gives a delay from 0 to n-1 ms, so with 40 the kill falls anywhere from 0 to 39
    // ms into the loop. maxDelayMs must be above zero.
    QThread::msleep(QRandomGenerator::global()->bounded(maxDelayMs));
    // On Unix, kill() sends SIGKILL, so the child gets no chance to finish a write or clean up.
    // This is how a power cut is simulated.
    saver.kill();
    if (!saver.waitForFinished())
        return ::testing::AssertionFailure() << "the saver did not end";
    return ::testing::AssertionSuccess();
}

TEST_F(ReliabilityTest, KilledWhileSavingLeavesEveryFileWholeWithAllKeys)
{
    QString const root = m_dir.path();
    // This is the folder the test expects the stores' files to be in, below the root given to the
    // child.
    QString const current = root + "/application-ecs/current_config/";
    // The runs share one folder. Each child starts from the files the previous kill left, so
    // damage from one kill also shows up when the next child loads.
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        // ASSERT, because if the child never ran, checking the files would prove nothing.
        ASSERT_TRUE(runAndKill(root, {}, 40));
        expectWholeFiles(current);
        // Stops at the first run that failed, so the output shows that run rather than the same
        // failure up to 25 times.
        if (HasFailure())
            return;
    }
}

class ConfigurationKillTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        // Slots 4 and 5 get the same root that the saver's main sets, so the owner here and the
        // child work on the same folders.
        m_paths[4] = m_dir.path().toStdString();
        m_paths[5] = m_dir.path().toStdString();
    }

    QString appFolder() const { return m_dir.path() + "/application-ecs/"; }
    QString current() const { return appFolder() + "current_config/"; }
    QString configs() const { return appFolder() + "users/Default/configs/"; }
    // Hidden and system entries are listed too, sorted by name, so any leftover temporary or
    // half-renamed entry makes the comparison fail.
    static QStringList entries(QString const& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    velmora::application_settings::ApplicationPaths m_paths;
};

TEST_F(ConfigurationKillTest, KilledWhileSavingAConfigurationLeavesItWhole)
{
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runAndKill(m_dir.path(), "save-config", 60));
        // The next start finishes or undoes the interrupted swap.
        Settings owner(m_paths, nullptr);
        // Loading must succeed after every kill, whatever state the interrupted save left on disk.
        ASSERT_TRUE(owner.loadSettings());
        // Exactly one entry, "Night": a kill must leave neither a second copy nor a partly renamed
        // folder beside it.
        EXPECT_EQ(entries(configs()), QStringList{"Night"});
        EXPECT_EQ(owner.getCurrentUserConfigsList(), QStringList{"Night"});
        expectWholeFiles(configs() + "Night/");
        if (HasFailure())
            return;
    }
}

TEST_F(ConfigurationKillTest, KilledWhileActivatingAConfigurationLeavesTheCurrentOneWhole)
{
    // One key per file, with value a under configuration "A" and value b under "B".
    struct Marker {
        char const* file;
        std::function<SettingsStore*(Settings&)> store;
        int key;
        QVariant a;
        QVariant b;
    };
    // One marker per expected file, so a switch that stopped with some files from "A" and others
    // from "B" shows up as a mismatch.
    std::vector<Marker> const markers{
        {"ecs.json", [](Settings& s) { return s.ecsSettings(); }, EcsSettings::UNITS_DISTANCE, 0, 1},
        {"vessel.json", [](Settings& s) { return s.vesselSettings(); }, VesselSettings::SHIP_NAME, "Alpha", "Bravo"},
        {"targets.json", [](Settings& s) { return s.targetsSettings(); }, TargetsSettings::AIS_CPA, 1, 2},
        {"groundingCheck.json", [](Settings& s) { return s.groundingCheckSettings(); },
         GroundingCheckSettings::GUARD_ZONE_ANGLE, 10, 20},
        {"sensors.json", [](Settings& s) { return s.sensorSettings(); }, SensorSettings::LOCATION, "DECK A", "DECK B"},
        {"echo.json", [](Settings& s) { return s.echoSettings(); }, EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5, 6},
        {"common_data.json", [](Settings& s) { return s.commonData(); }, CommonData::ACTIVATED_ROUTE_ID, "A", "B"},
    };
    {
        // Scoped so that this owner is gone before any child runs. The first pass saves every a
        // value as "A", the second every b value as "B".
        Settings owner(m_paths, nullptr);
        ASSERT_TRUE(owner.loadSettings());
        for (bool const first : {true, false}) {
            for (Marker const& m : markers)
                m.store(owner)->setValue(m.key, first ? m.a : m.b, true);
            ASSERT_TRUE(owner.saveSettings(first ? "A" : "B"));
        }
    }
    // A file placed in the presets folder of current_config; switching configurations must leave
    // it in place.
    ASSERT_TRUE(QDir().mkpath(current() + "presets"));
    writeText(current() + "presets/mine.json", "{}");

    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runAndKill(m_dir.path(), "load-config", 60));
        // Never loaded; it only supplies the stores whose keyName gives each marker's key name in
        // the JSON.
        Settings owner(m_paths, nullptr);
        auto const files = expectWholeFiles(current());
        // Wholly A or wholly B.
        Marker const& lead = markers.front();
        // The first marker decides which configuration is expected. For example, if ecs.json holds
        // the a value of UNITS_DISTANCE (0), every other file must hold its own a value.
        QVariant const first = files.at(lead.file).value(lead.store(owner)->keyName(lead.key)).toVariant();
        bool const isA = first == lead.a;
        for (Marker const& m : markers) {
            SCOPED_TRACE(m.file);
            QVariant const value = files.at(m.file).value(m.store(owner)->keyName(m.key)).toVariant();
            EXPECT_EQ(value, isA ? m.a : m.b) << value.toString().toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(current() + "presets/mine.json"));
        // Exactly these two entries, so no temporary or backup copy of current_config is left
        // beside it.
        EXPECT_EQ(entries(appFolder()), (QStringList{"current_config", "users"}));
        if (HasFailure())
            return;
    }
}

} // namespace
