// The file mechanism shared by every store: creation from the defaults, restoring, damaged
// files, saving and setting.

#include "OrdinaryUser.h"
#include "SettingsFixture.h"
#include "settings/ChartSettings.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "settings/SensorSettings.h"
#include "settings/TargetsSettings.h"
#include "settings/VesselSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <functional>
#include <thread>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

// One row per store: the file it writes in the folder, the resource its default is copied from,
// its expected key count, and a factory whose new store the caller owns.
struct StoreCase {
    char const* fileName;
    char const* resource;
    int keys;
    std::function<SettingsStore*(QString const&)> make;
};

std::vector<StoreCase> const& storeCases()
{
    // Built once on first use and shared by every test that loops over the stores.
    static std::vector<StoreCase> const cases{
        {"ecs.json", ":/Selka/defaults_settings/ecs.json", 62,
         [](QString const& f) { return new EcsSettings(f, nullptr); }},
        {"vessel.json", ":/Selka/defaults_settings/vessel.json", 39,
         [](QString const& f) { return new VesselSettings(f, nullptr); }},
        {"targets.json", ":/Selka/defaults_settings/targets.json", 20,
         [](QString const& f) { return new TargetsSettings(f, nullptr); }},
        {"groundingCheck.json", ":/Selka/defaults_settings/groundingCheck.json", 33,
         [](QString const& f) { return new GroundingCheckSettings(f, nullptr); }},
        {"sensors.json", ":/common/defaults_settings/sensors.json", 6,
         [](QString const& f) { return new SensorSettings(f, nullptr); }},
        {"common_data.json", ":/common/defaults_settings/common_data.json", 16,
         [](QString const& f) { return new CommonData(f, nullptr); }},
        {"echo.json", ":/common/defaults_settings/echo.json", 9,
         [](QString const& f) { return new EchoSettings(f, nullptr); }},
    };
    return cases;
}

class StoreTest : public SettingsFixture {};

TEST_F(StoreTest, FreshFolderGetsEachFileFromItsDefault)
{
    for (StoreCase const& c : storeCases()) {
        // Tags each failure with the file name, since all stores run in one loop.
        SCOPED_TRACE(c.fileName);
        std::unique_ptr<SettingsStore> store(c.make(folder()));
        // The key count is checked before loading, so it does not depend on the file.
        EXPECT_EQ(store->keyCount(), c.keys);
        ASSERT_TRUE(store->loadSettings());
        // A fresh copy of the default: unchanged bytes, no key restored.
        EXPECT_EQ(readBytes(file(c.fileName)), readBytes(c.resource));
        EXPECT_TRUE(store->getRestoredSettings().isEmpty());
        // Counts the keys that hold a valid value after the load.
        int valued = 0;
        for (int key = 0; key < c.keys; ++key)
            valued += store->getValue(key).isValid() ? 1 : 0;
        // Only the null ECHOSOUNDERS_PARAMS has no default value.
        EXPECT_GE(valued, c.keys - 1);
        // The copied default must be writable, or the first later save would fail.
        EXPECT_TRUE(QFileInfo(file(c.fileName)).isWritable());
    }
}

TEST_F(StoreTest, FirstLoadAnnouncesEveryKeyInOrderAndSecondLoadNothing)
{
    VesselSettings store(folder(), nullptr);
    QSignalSpy spy(&store, &VesselSettings::settingChanged);
    ASSERT_TRUE(store.loadSettings());
    // 39 is the vessel key count from storeCases; each key is announced once, in order 0 to 38,
    // with the key as the first argument.
    ASSERT_EQ(spy.count(), 39);
    for (int key = 0; key < 39; ++key)
        EXPECT_EQ(spy.at(key).at(0).toInt(), key);
    EXPECT_TRUE(m_log->contains(0, "Vessel Settings not found. Creating from resources."));
    EXPECT_TRUE(m_log->contains(0, "Default vessel settings created"));

    spy.clear();
    // The second load finds the same values in the file, so nothing is announced.
    ASSERT_TRUE(store.loadSettings());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(StoreTest, MissingOrNullKeyIsRestoredListedAnnouncedAndSaved)
{
    // Starts from the default, drops LOCATION, nulls VDR_SFI and adds a member that is no key.
    QJsonObject content = readJson(":/common/defaults_settings/sensors.json");
    content.remove("LOCATION");
    content.insert("VDR_SFI", QJsonValue::Null);
    content.insert("UNKNOWN_MEMBER", 5);
    writeJson(file("sensors.json"), content);

    SensorSettings store(folder(), nullptr);
    QSignalSpy spy(&store, &SensorSettings::settingChanged);
    ASSERT_TRUE(store.loadSettings());
    // The restored names come in this order: VDR_SFI before LOCATION.
    EXPECT_EQ(store.getRestoredSettings(), (QStringList{"VDR_SFI", "LOCATION"}));
    EXPECT_EQ(store.getSetting(SensorSettings::LOCATION).toString(), "BRIDGE");
    EXPECT_TRUE(m_log->contains(0, "setting is null or not existing: LOCATION"));

    QJsonObject const saved = readJson(file("sensors.json"));
    // 6 is the sensors key count: the unknown member is dropped on save, and both restored keys
    // take their default values.
    EXPECT_EQ(saved.size(), 6);
    EXPECT_EQ(saved.value("LOCATION").toString(), "BRIDGE");
    EXPECT_EQ(saved.value("VDR_SFI").toString(), "VR0001");
    EXPECT_FALSE(saved.contains("UNKNOWN_MEMBER"));
}

// The copies of refused files kept beside `name`.
QStringList damagedCopies(QString const& folder, QString const& name)
{
    // AllEntries lists a folder moved aside as well as files; Hidden adds names that begin with a
    // dot.
    return QDir(folder).entryList({name + ".damaged-*"}, QDir::AllEntries | QDir::Hidden);
}

TEST_F(StoreTest, DamagedFileIsRebuiltFromTheDefaults)
{
    struct Damage {
        char const* name;
        QByteArray content;
        // Expected size of getRestoredSettings after the load.
        int restored;
        bool refused; // the whole file: a copy is kept
    };
    QJsonObject wrongTypes = readJson(":/Selka/defaults_settings/targets.json");
    wrongTypes.insert("AIS_CPA", "far");
    wrongTypes.insert("AIS_SHOW", QJsonArray{1, 2});
    wrongTypes.insert("AIS_TCPA", QJsonObject{{"minutes", 2}});
    wrongTypes.insert("AIS_DANGER_RADIUS", "4.5"); // a numeric text is kept
    // Traces: the three refused files restore all 20 keys; at the zero byte only AIS_CPA is read,
    // so 19 are restored; with wrong types, AIS_CPA, AIS_SHOW and AIS_TCPA are replaced while the
    // numeric text is kept, giving 3.
    Damage const damages[] = {
        {"not JSON", "{ \"AIS_CPA\": 1, broken", 20, true},
        {"top level not an object", "[1, 2, 3]", 20, true},
        {"empty", "", 20, true},
        {"truncated at a zero byte", QByteArray("{\"AIS_CPA\": 2}\0garbage", 23), 19, false},
        {"wrong types", QJsonDocument(wrongTypes).toJson(), 3, false},
    };
    for (Damage const& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Copies left by the previous damage are removed, so the count below is exactly 0 or 1.
        for (QString const& copy : damagedCopies(folder(), "targets.json"))
            QFile::remove(file(copy));
        // A new logger each round, so the log checks see only this round's lines.
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
        writeText(file("targets.json"), damage.content);
        TargetsSettings store(folder(), nullptr);
        ASSERT_TRUE(store.loadSettings());
        EXPECT_EQ(store.getRestoredSettings().size(), damage.restored);
        QJsonObject const saved = readJson(file("targets.json"));
        // Whatever the damage, the saved file holds all 20 keys with the right types.
        EXPECT_EQ(saved.size(), 20);
        EXPECT_TRUE(saved.value("AIS_CPA").isDouble());
        EXPECT_TRUE(saved.value("AIS_SHOW").isBool());
        EXPECT_TRUE(saved.value("AIS_TCPA").isDouble());
        // A refused file stays beside the new one, named in one warning.
        QStringList const copies = damagedCopies(folder(), "targets.json");
        ASSERT_EQ(copies.size(), damage.refused ? 1 : 0);
        if (damage.refused) {
            EXPECT_EQ(readBytes(file(copies.first())), damage.content);
            EXPECT_TRUE(m_log->contains(3, (file("targets.json") + " is damaged (").toStdString()));
            EXPECT_TRUE(m_log->contains(3, copies.first().toStdString()));
        }
    }
    // The numeric text was kept, as a number.
    TargetsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    EXPECT_EQ(store.getSetting(TargetsSettings::AIS_DANGER_RADIUS), QVariant(4.5));
}

TEST_F(StoreTest, EntryThatCannotBeOpenedIsMovedAsideAndCreatedAnew)
{
    // A folder in the file's place, with something of the operator's in it.
    ASSERT_TRUE(QDir().mkpath(file("vessel.json/inside")));
    writeText(file("vessel.json/inside/note.txt"), "mine");
    VesselSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    EXPECT_EQ(readBytes(file("vessel.json")), readBytes(":/Selka/defaults_settings/vessel.json"));
    QStringList const aside = damagedCopies(folder(), "vessel.json");
    ASSERT_EQ(aside.size(), 1);
    // The entry is moved aside whole, with the operator's file inside it untouched.
    EXPECT_EQ(readBytes(file(aside.first() + "/inside/note.txt")), "mine");
    EXPECT_TRUE(m_log->contains(3, (file("vessel.json") + " cannot be opened, moved aside as ").toStdString()));
    // A level-4 "Failed to open" line must not appear, because the entry is moved aside and not
    // treated as a failed load.
    EXPECT_FALSE(m_log->contains(4, "Failed to open file to load"));
}

TEST_F(StoreTest, FileWithoutReadPermissionIsMovedAsideAndCreatedAnew)
{
    writeText(file("echo.json"), "{\"CURRENT_SCALE\": 40}");
    // Only the owner's write bit is left, so the file cannot be read.
    ASSERT_TRUE(QFile::setPermissions(file("echo.json"), QFileDevice::WriteOwner));
    // Root reads every file: the store loads as an ordinary user would.
    testsupport::OrdinaryUser const user(folder());
    ASSERT_TRUE(user.isOrdinary());
    QFile probe(file("echo.json"));
    // If the file can still be read, the rest of the test proves nothing, so it stops here.
    ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file is readable";
    EchoSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    // 20 is the default, not the 40 from the unreadable file.
    EXPECT_EQ(store.getSetting(EchoSettings::CURRENT_SCALE).toInt(), 20);
    QStringList const aside = damagedCopies(folder(), "echo.json");
    ASSERT_EQ(aside.size(), 1);
    // The copy keeps its write-only permission, so read access is given back before its bytes are
    // compared.
    QFile::setPermissions(file(aside.first()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(file(aside.first())), "{\"CURRENT_SCALE\": 40}");
    EXPECT_TRUE(m_log->contains(3, (file("echo.json") + " cannot be opened, moved aside as ").toStdString()));
}

TEST_F(StoreTest, NumbersFromTheFileAreFiniteAndWithinWhatThePageAllows)
{
    struct Case {
        char const* name;
        std::function<SettingsStore*(QString const&)> make;
        char const* file;
        char const* key;
        // The value written into the file; JSON numbers cannot be NaN or infinite, so those cases
        // store text.
        QJsonValue stored;
        // The number expected after the load, which is also the one saved back when a warning is
        // logged.
        double loaded;
        char const* warning;
    };
    auto ecs = [](QString const& f) { return new EcsSettings(f, nullptr); };
    auto targets = [](QString const& f) { return new TargetsSettings(f, nullptr); };
    auto chart = [](QString const& f) { return new ChartSettings(f, QString(), nullptr); };
    // Traces: -5 is raised to 150 and 100000 lowered to 3840, "-inf" restores the default 150, and
    // "1e300" as text is read as a number and lowered to 100.
    Case const cases[] = {
        {"negative panel", ecs, "ecs.json", "OVERVIEW_WIDGET_WIDTH", -5, 150, "setting out of range, clamped: OVERVIEW_WIDGET_WIDTH"},
        {"huge panel", ecs, "ecs.json", "OVERVIEW_WIDGET_WIDTH", 100000, 3840, "setting out of range, clamped: OVERVIEW_WIDGET_WIDTH"},
        {"infinite panel", ecs, "ecs.json", "OVERVIEW_WIDGET_WIDTH", "-inf", 150, "setting is not a finite number, restoring the default: OVERVIEW_WIDGET_WIDTH"},
        {"panel in range", ecs, "ecs.json", "OVERVIEW_WIDGET_WIDTH", 420, 420, nullptr},
        {"NaN water level", ecs, "ecs.json", "EXCEEDING_WATER_LEVEL", "nan", 0, "setting is not a finite number, restoring the default: EXCEEDING_WATER_LEVEL"},
        {"NaN safety contour", chart, "chart.json", "SAFETY_CONTOUR", "nan", 0, "setting is not a finite number, restoring the default: SAFETY_CONTOUR"},
        {"deep safety depth", chart, "chart.json", "SAFETY_DEPTH", 5000, 99, "setting out of range, clamped: SAFETY_DEPTH"},
        {"few targets", targets, "targets.json", "AIS_MAX_CAPACITY_AIS", 5, 20, "setting out of range, clamped: AIS_MAX_CAPACITY_AIS"},
        {"many targets", targets, "targets.json", "AIS_MAX_CAPACITY_ASM", 1e9, 10000, "setting out of range, clamped: AIS_MAX_CAPACITY_ASM"},
        {"far CPA", targets, "targets.json", "AIS_CPA", "1e300", 100, "setting out of range, clamped: AIS_CPA"},
        {"infinite TCPA", targets, "targets.json", "AIS_TCPA", "inf", 120, "setting is not a finite number, restoring the default: AIS_TCPA"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
        // Removing the file makes the first load create it from the default; one key is then
        // overwritten and the store loads again.
        QFile::remove(file(c.file));
        std::unique_ptr<SettingsStore> store(c.make(folder()));
        ASSERT_TRUE(store->loadSettings());
        QJsonObject content = readJson(file(c.file));
        content.insert(c.key, c.stored);
        writeJson(file(c.file), content);
        ASSERT_TRUE(store->loadSettings());
        // Maps the key's name to its number through the store's key enum.
        int const key = store->keyEnum().keyToValue(c.key);
        QVariant const value = store->getValue(key);
        EXPECT_TRUE(value.canConvert<double>());
        EXPECT_EQ(value.toDouble(), c.loaded);
        if (c.warning) {
            EXPECT_TRUE(m_log->contains(3, c.warning));
            // The corrected value is what the file holds now.
            EXPECT_EQ(readJson(file(c.file)).value(c.key).toDouble(), c.loaded);
        } else {
            // An in-range value must leave no level-3 line that mentions a setting.
            EXPECT_FALSE(m_log->contains(3, "setting"));
        }
    }
}

TEST_F(StoreTest, SetNumbersAreFiniteAndWithinWhatThePageAllows)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    struct Case {
        QVariant set;
        double stored;
        char const* warning;
    };
    Case const cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 150, "setting is not a finite number, restoring the default: OVERVIEW_WIDGET_WIDTH"},
        {-std::numeric_limits<double>::infinity(), 150, "setting is not a finite number, restoring the default: OVERVIEW_WIDGET_WIDTH"},
        {QString("inf"), 150, "setting is not a finite number, restoring the default: OVERVIEW_WIDGET_WIDTH"},
        {-5, 150, "setting out of range, clamped: OVERVIEW_WIDGET_WIDTH -5 to 150"},
        {100000, 3840, "setting out of range, clamped: OVERVIEW_WIDGET_WIDTH 100000 to 3840"},
        {300, 300, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.set.toString().toStdString());
        m_log = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_log;
        // Resets to 200 before each case so the tested value differs from the current one; the
        // spy, created next, counts only the tested set.
        store.setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, 200);
        QSignalSpy spy(&store, &EcsSettings::settingChanged);
        store.setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, c.set);
        // The corrected value is held in memory, saved to the file and announced once, as the
        // signal's second argument.
        EXPECT_EQ(store.getSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH).toDouble(), c.stored);
        EXPECT_EQ(readJson(file("ecs.json")).value("OVERVIEW_WIDGET_WIDTH").toDouble(), c.stored);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(1).toDouble(), c.stored);
        if (c.warning)
            EXPECT_TRUE(m_log->contains(3, c.warning));
        else
            EXPECT_FALSE(m_log->contains(3, "setting"));
    }
    // A number that is not finite is refused for any key, ranged or not.
    m_log = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = m_log;
    // MOB_LAT has no range in these cases, yet an infinite value is still refused.
    store.setSetting(EcsSettings::MOB_LAT, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isfinite(store.getSetting(EcsSettings::MOB_LAT).toDouble()));
    EXPECT_TRUE(m_log->contains(3, "setting is not a finite number, restoring the default: MOB_LAT"));
    // Also inside a list or a map.
    QVariant const order = store.getSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE);
    // A NaN nested in a map inside a list refuses the whole value, so the previous order is kept.
    store.setSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE,
                     QVariantList{QVariantMap{{"index", std::numeric_limits<double>::quiet_NaN()}}});
    EXPECT_EQ(store.getSetting(EcsSettings::NAV_WIDGET_DATA_ORDER_AND_VISIBLE), order);
    EXPECT_TRUE(m_log->contains(3, "setting is not a finite number, restoring the default: NAV_WIDGET_DATA_ORDER_AND_VISIBLE"));
}

TEST_F(StoreTest, SetSettingSavesUnlessAskedNotToAndLoadBringsTheFileValueBack)
{
    GroundingCheckSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    QSignalSpy spy(&store, &GroundingCheckSettings::settingChanged);

    // With no third argument the set is saved at once.
    store.setSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE, 20);
    EXPECT_EQ(readJson(file("groundingCheck.json")).value("GUARD_ZONE_ANGLE").toInt(), 20);
    // The copied default's extra member is gone after the first save.
    EXPECT_FALSE(readJson(file("groundingCheck.json")).contains("HEIGHT_CLEARANCE"));

    // false changes only the value in memory; the file keeps 20.
    store.setSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE, 30, false);
    EXPECT_EQ(readJson(file("groundingCheck.json")).value("GUARD_ZONE_ANGLE").toInt(), 20);
    EXPECT_EQ(store.getSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE).toInt(), 30);

    // Setting the same value again still announces.
    store.setSetting(GroundingCheckSettings::GUARD_ZONE_ANGLE, 30, false);
    // Three sets, three signals, though the third repeats 30.
    EXPECT_EQ(spy.count(), 3);

    spy.clear();
    // The load reads 20 from the file, which differs from the 30 in memory, so exactly one key is
    // announced, with 20.
    ASSERT_TRUE(store.loadSettings());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), int(GroundingCheckSettings::GUARD_ZONE_ANGLE));
    EXPECT_EQ(spy.at(0).at(1).toInt(), 20);
}

TEST_F(StoreTest, ReadOnlyFileIsReplacedAtTheNextSave)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    // Read bits only, for owner and others: the file has no write permission.
    QFile::setPermissions(file("ecs.json"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    store.setSetting(EcsSettings::UNITS_DISTANCE, 1);
    // The save still puts the new value in the file.
    EXPECT_EQ(readJson(file("ecs.json")).value("UNITS_DISTANCE").toInt(), 1);
}

TEST_F(StoreTest, UnwritableFolderFailsTheLoadWithTheStoreMessage)
{
    // The folder does not exist, so the default cannot be created: the load returns false and logs
    // the store's own message at level 4.
    TargetsSettings store(folder() + "missing/", nullptr);
    EXPECT_FALSE(store.loadSettings());
    EXPECT_TRUE(m_log->contains(4, "Cannot create default ais settings"));
}

TEST_F(StoreTest, SetConfigDirPathOnlyAcceptsExistingFolders)
{
    EchoSettings store(folder(), nullptr);
    // A refused folder leaves the file path as it was.
    EXPECT_FALSE(store.setConfigDirPath(folder() + "nowhere"));
    EXPECT_TRUE(m_log->contains(4, "no such settings dir: "));
    EXPECT_EQ(store.filePath(), file("echo.json"));
    ASSERT_TRUE(QDir().mkdir(folder() + "other"));
    EXPECT_TRUE(store.setConfigDirPath(folder() + "other"));
    // The file path is the new folder followed by the store's file name.
    EXPECT_EQ(store.filePath(), folder() + "other/echo.json");
}

// The value map is guarded: a reader thread sees whole values while the GUI thread writes.
TEST_F(StoreTest, ReadersOnOtherThreadsSeeConsistentValues)
{
    TargetsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    std::atomic_bool stop{false};
    std::atomic_int bad{0};
    std::thread reader([&] {
        while (!stop) {
            QVariant const value = store.getSetting(TargetsSettings::AIS_MAX_CAPACITY_AIS);
            // The loaded default must itself lie in 1000..1100, since the reader may run before
            // the first set.
            if (value.toInt() < 1000 || value.toInt() > 1100)
                ++bad;
        }
    });
    // Sets 1000 to 1099 in turn; false keeps the loop from writing the file 200 times.
    for (int i = 0; i < 200; ++i)
        store.setSetting(TargetsSettings::AIS_MAX_CAPACITY_AIS, 1000 + i % 100, false);
    stop = true;
    // The reader is stopped and joined before its count is read.
    reader.join();
    EXPECT_EQ(bad, 0);
}

} // namespace
