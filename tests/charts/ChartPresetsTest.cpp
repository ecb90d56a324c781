/*
 * Exercises the chart-object presets of ChartSettings against two journaling test scenes, a main
 * one and an overview. The tests cover listing the standard and user preset folders, applying a
 * preset's display mode and display groups, and saving the main scene's display as a user preset.
 * They also cover refusing reserved or unsafe names and links, and deleting presets. SetUp writes
 * the standard presets, so the list holds Base, Full and Standard before any user file exists.
 * Most tests call loadSettings or readChartObjectsPresets before savePreset or loadPreset, so that
 * the store has read its preset list. A user file named like a standard preset replaces it in use
 * until the user file is removed.
 */
#include "ChartFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

class ChartPresetsTest : public ChartFixture {
protected:
    // The base set-up runs before the standard presets are written, so every test starts with the
    // same three standard files in standardFolder().
    void SetUp() override
    {
        ChartFixture::SetUp();
        writeStandardPresets();
    }

    // User presets are the JSON files in this folder; the tests check for files here to see what a
    // save or a removal did on disk.
    QString userFolder() const { return configFolder() + "presets/"; }
    // Standard and user names come back as one sorted list with no duplicates, so a user "Full"
    // still shows as a single "Full".
    QStringList listed() const { return m_settings->getChartObjectsPresetsList(); }
    QString currentPreset() const
    {
        // The current preset is an ordinary setting key: it stays an invalid QVariant until
        // settings are loaded or a preset is applied.
        return m_settings->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString();
    }
};

// The fixture's Standard.json carries display mode 1, so option 0 of the main scene reads 1 after
// the load.
TEST_F(ChartPresetsTest, LoadAppliesTheCurrentPresetToTheScenes)
{
    ASSERT_TRUE(m_settings->loadSettings());
    EXPECT_EQ(listed(), (QStringList{"Base", "Full", "Standard"}));
    EXPECT_EQ(currentPreset(), "Standard");
    QVariant mode;
    ASSERT_TRUE(m_main->sim().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(1));
    EXPECT_TRUE(m_main->sim().isDisplayGroupVisible("texts.11"));
    EXPECT_FALSE(m_main->sim().isDisplayGroupVisible("viewing_group.33010"));
    // Both groups are also overview groups.
    EXPECT_TRUE(m_overview->sim().isDisplayGroupVisible("texts.11"));
    EXPECT_FALSE(m_overview->sim().isDisplayGroupVisible("viewing_group.33010"));
}

// The presets installed with the bridge, as the chart objects page ticks their "Additional" boxes
// (a box is ticked while every group it names is shown): the full display shows the seabed, cables,
// port features, magnetic variation and administrative areas, and the other two hide them again
// whichever preset was shown before.
TEST_F(ChartPresetsTest, TheInstalledPresetsShowTheAdditionalGroupsOfTheirDisplay)
{
    // QFile::copy does not overwrite an existing file, so the fixture's file is removed before the
    // installed one is copied in.
    for (char const* name : {"Base", "Standard", "Full"}) {
        QFile::remove(standardFolder() + name + ".json");
        ASSERT_TRUE(QFile::copy(QString(ECS_SIM_PRESETS "/") + name + ".json", standardFolder() + name + ".json")) << name;
    }
    ASSERT_TRUE(m_settings->loadSettings());
    // Each entry is one "Additional" box: groups joined by ';' that count as ticked only while all
    // of them are visible.
    QStringList const fullOnly{"viewing_group.34010;viewing_group.34020;viewing_group.33040", "viewing_group.34070",
                               "viewing_group.32400;viewing_group.32410;viewing_group.32440", "viewing_group.31080",
                               "viewing_group.36000;viewing_group.36010;viewing_group.36020;viewing_group.36040;"
                               "viewing_group.36050",
                               "viewing_group.33010"};
    // Splits a box's groups and stops at the first hidden one, so a single hidden group leaves the
    // box unticked.
    auto const ticked = [this](QString const& groups) {
        for (QString const& key : groups.split(';')) {
            if (!m_main->sim().isDisplayGroupVisible(key.toStdString()))
                return false;
        }
        return true;
    };
    // Standard and Base are each loaded right after Full, so the test checks that they hide what
    // Full showed, not only that a fresh load starts hidden.
    for (char const* preset : {"Full", "Standard", "Full", "Base"}) {
        ASSERT_TRUE(m_settings->loadPreset(preset)) << preset;
        bool const full = QString(preset) == "Full";
        for (QString const& groups : fullOnly)
            EXPECT_EQ(ticked(groups), full) << preset << ": " << groups.toStdString();
        // Group 10000 must be shown by every installed preset, whichever one was loaded before.
        EXPECT_TRUE(ticked("viewing_group.10000")) << preset;
    }
}

TEST_F(ChartPresetsTest, UnknownCurrentPresetFallsBackToStandard)
{
    // The chart file names a preset that is in neither folder; the load logs it at level 4 and
    // falls back to Standard.
    writeText(chartFile(), "{\"CHART_OBJECTS_CURRENT_PRESET\": \"Gone\"}");
    ASSERT_TRUE(m_settings->loadSettings());
    EXPECT_EQ(currentPreset(), "Standard");
    EXPECT_TRUE(m_logger->contains(4, "Preset file not exist"));
}

TEST_F(ChartPresetsTest, SavedPresetHoldsTheMainScenesDisplayAndSurvivesANewStore)
{
    ASSERT_TRUE(m_settings->loadSettings());
    // Child 31012 is shown while its parent 31010 is hidden, so the saved tree must keep the two
    // flags apart; 31011 is not touched and is saved as visible.
    m_main->sim().showDisplayGroup("viewing_group.31012", true);
    m_main->sim().showDisplayGroup("viewing_group.31010", false);
    m_main->sim().setOption(0, 2);
    // The spy is attached before the save, so it counts every list change that the save emits.
    QSignalSpy listChanged(m_settings.get(), &ChartSettings::presetsListChanged);

    ASSERT_TRUE(m_settings->savePreset("Night watch"));

    EXPECT_GE(listChanged.count(), 1);
    EXPECT_EQ(currentPreset(), "Night watch");
    EXPECT_TRUE(listed().contains("Night watch"));
    // The saved file is version 1 and nests each child group's object inside its parent's object,
    // under display_groups.viewing_groups.
    QJsonObject const saved = readJson(userFolder() + "Night watch.json");
    EXPECT_EQ(saved.value("version").toInt(), 1);
    EXPECT_EQ(saved.value("display_mode").toInt(), 2);
    QJsonObject const land = saved.value("display_groups")
                                 .toObject()
                                 .value("viewing_groups")
                                 .toObject()
                                 .value("viewing_group.31010")
                                 .toObject();
    EXPECT_EQ(land.value("visible"), QJsonValue(false));
    EXPECT_EQ(land.value("viewing_group.31012").toObject().value("visible"), QJsonValue(true));
    EXPECT_EQ(land.value("viewing_group.31011").toObject().value("visible"), QJsonValue(true));

    // A new store on fresh scenes brings the saved display back.
    m_settings.reset();
    // The store is destroyed first, while its scenes still exist. Fresh scenes are then built and
    // wired to a new store through connectScenes.
    m_main = std::make_unique<TestScene>();
    m_overview = std::make_unique<TestScene>();
    m_settings = std::make_unique<ChartSettings>(configFolder(), shareFolder(), nullptr);
    connectScenes();
    ASSERT_TRUE(m_settings->loadSettings());
    EXPECT_EQ(currentPreset(), "Night watch");
    EXPECT_FALSE(m_main->sim().isDisplayGroupVisible("viewing_group.31010"));
    EXPECT_TRUE(m_main->sim().isDisplayGroupVisible("viewing_group.31012"));
    // The parent is set before its children.
    std::vector<QString> order;
    // Collects the keys of the new main scene's showDisplayGroup calls in the order they were
    // sent.
    for (auto const& call : mainCalls()) {
        if (call.operation == "showDisplayGroup")
            order.push_back(call.first.toString());
    }
    auto const position = [&](QString const& key) {
        // For a key that was never sent, this returns order.size(), so a missing key makes the
        // comparisons below fail.
        return std::find(order.begin(), order.end(), key) - order.begin();
    };
    EXPECT_LT(position("viewing_group.31010"), position("viewing_group.31011"));
    EXPECT_LT(position("viewing_group.31011"), position("viewing_group.31012"));
}

TEST_F(ChartPresetsTest, StandardNamesAndUnsafeNamesAreRefused)
{
    ASSERT_TRUE(m_settings->loadSettings());
    // Saving a setting first gives a chart file to compare later, which shows that no refused call
    // rewrote it.
    m_settings->setSetting(ChartSettings::SAFETY_DEPTH, 12.5);
    QByteArray const chartBefore = [this] {
        QFile file(chartFile());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    // The refused names are the three standard names, names with separators or a leading dot, the
    // empty name, a name with a line break, "..", and a 65-character name.
    QString const refused[] = {"Standard", "Base", "Full", "../chart", "a/b", "a\\b", ".hidden",
                               "", "two\nlines", "..", QString(65, 'x')};
    for (QString const& name : refused) {
        EXPECT_FALSE(m_settings->savePreset(name)) << name.toStdString();
        // Both save paths must refuse each name: the one that records the main scene and the one
        // that writes a given document.
        EXPECT_FALSE(m_settings->saveChartObjectsPreset(name, QJsonDocument(QJsonObject{})))
            << name.toStdString();
    }
    EXPECT_EQ(currentPreset(), "Standard");
    EXPECT_EQ(QDir(userFolder()).entryList(QDir::Files), QStringList());
    QFile chart(chartFile());
    ASSERT_TRUE(chart.open(QIODevice::ReadOnly));
    EXPECT_EQ(chart.readAll(), chartBefore);
    // Standard.json must still hold the fixture's text, with mode 1 and no extra groups.
    EXPECT_EQ(readJson(standardFolder() + "Standard.json"),
              QJsonDocument::fromJson(presetText(1, false)).object());

    // Names differing in case only, or with inner dots, are the operator's own.
    EXPECT_TRUE(m_settings->savePreset("standard"));
    EXPECT_TRUE(m_settings->savePreset("x.1"));
    EXPECT_TRUE(m_settings->savePreset("x.2"));
    // The sort is case-sensitive, so "Standard" comes before "standard".
    EXPECT_EQ(listed(), (QStringList{"Base", "Full", "Standard", "standard", "x.1", "x.2"}));
}

TEST_F(ChartPresetsTest, ListingDropsOldVersionsAndSkipsDamagedFiles)
{
    // The preset folder must exist before the hand-written files are placed in it.
    QDir().mkpath(userFolder());
    // A file without "version" counts as an old preset and is deleted during the listing.
    writeText(userFolder() + "NoVersion.json", "{\"display_groups\": {}}");
    writeText(userFolder() + "Zero.json", "{\"version\": 0}");
    // Truncated JSON is kept on disk but left out of the list; the parse failure is logged at
    // level 4 and the file name at level 3.
    writeText(userFolder() + "Damaged.json", "{\"version\": 1,");
    writeText(userFolder() + "Current.json", "{\"version\": 1}");
    // A user "Full" with display mode 5 shares its name with a standard preset, so the listing
    // holds "Full" only once.
    writeText(userFolder() + "Full.json", presetText(5, false));
    // Files that do not end in .json are neither listed nor deleted.
    writeText(userFolder() + "notes.txt", "not a preset");

    ASSERT_TRUE(m_settings->readChartObjectsPresets());

    EXPECT_EQ(listed(), (QStringList{"Base", "Current", "Full", "Standard"}));
    EXPECT_FALSE(QFile::exists(userFolder() + "NoVersion.json"));
    EXPECT_TRUE(QFile::exists(userFolder() + "Zero.json")); // a damaged version, not an old one
    EXPECT_TRUE(QFile::exists(userFolder() + "Damaged.json"));
    EXPECT_TRUE(QFile::exists(userFolder() + "notes.txt"));
    EXPECT_TRUE(m_logger->contains(4, "invalid json document"));
    EXPECT_TRUE(m_logger->contains(3, "Damaged.json"));

    // The user's "Full" replaces the standard one until it is deleted.
    ASSERT_TRUE(m_settings->loadPreset("Full"));
    QVariant mode;
    ASSERT_TRUE(m_main->sim().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(5));
    // Removing "Full" deletes only the user file. The standard "Full" stays listed and applies its
    // own mode 2 again.
    ASSERT_TRUE(m_settings->removeChartObjectsPreset("Full"));
    EXPECT_FALSE(QFile::exists(userFolder() + "Full.json"));
    EXPECT_TRUE(listed().contains("Full"));
    ASSERT_TRUE(m_settings->loadPreset("Full"));
    ASSERT_TRUE(m_main->sim().getOption(0, mode));
    EXPECT_EQ(mode, QVariant(2));
}

TEST_F(ChartPresetsTest, OnlyAPresetWithoutVersionIsDeletedADamagedVersionIsKept)
{
    struct Case {
        // When this text is empty, no "version" member is written at all.
        char const* version; // the JSON text of "version"; empty: no member
        bool listed;
        bool kept;
    } const cases[] = {
        {"", false, false},
        {"1", true, true},
        {"2", true, true},
        {"1.0", true, true},
        {"\"2\"", false, true},
        {"1.5", false, true},
        {"-3", false, true},
        {"1e300", false, true},
        {"0", false, true},
        {"null", false, true},
        {"true", false, true},
        {"{}", false, true},
    };
    // In this table, only a missing version leads to deletion. The versions that are listed are
    // the positive whole numbers, including "1.0". Strings, fractions, negatives, zero,
    // overflowing numbers and other JSON types are kept on disk but not listed.
    QDir().mkpath(userFolder());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.version);
        QString const path = userFolder() + "Mine.json";
        writeText(path, *c.version ? QByteArray("{\"version\": ") + c.version + ", \"display_groups\": {}}"
                                   : QByteArray("{\"display_groups\": {}}"));
        // A fresh logger for each case, installed as the global one, so the warning check sees
        // only the lines of this case.
        m_logger = std::make_shared<CapturingLogger>();
        velmora::logger::LOG::m_logger = m_logger;
        ASSERT_TRUE(m_settings->readChartObjectsPresets());
        EXPECT_EQ(listed().contains("Mine"), c.listed);
        EXPECT_EQ(QFile::exists(path), c.kept);
        // A warning that names the file is expected exactly when the file is kept but not listed.
        EXPECT_EQ(m_logger->contains(velmora::logger::WARNING, "Mine.json"), c.kept && !c.listed);
        // The file is removed so that the next case starts with an empty user folder.
        QFile::remove(path);
    }
}

TEST_F(ChartPresetsTest, APresetThatIsALinkIsNeverWrittenThrough)
{
    ASSERT_TRUE(m_settings->loadSettings());
    QDir().mkpath(userFolder());
    QString const elsewhere = m_root.path() + "/elsewhere.json";
    writeText(elsewhere, "keep me");
    // Evil.json links to an existing file, and Dangling.json links to a path that does not exist.
    ASSERT_TRUE(QFile::link(elsewhere, userFolder() + "Evil.json"));
    ASSERT_TRUE(QFile::link(m_root.path() + "/created.json", userFolder() + "Dangling.json"));

    QJsonDocument const preset(QJsonObject{{"display_groups", QJsonObject{}}});
    // Both saves must fail. The link target keeps its text, the dangling target is not created,
    // and Evil.json stays a link.
    EXPECT_FALSE(m_settings->saveChartObjectsPreset("Evil", preset));
    EXPECT_FALSE(m_settings->saveChartObjectsPreset("Dangling", preset));
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    EXPECT_FALSE(QFile::exists(m_root.path() + "/created.json"));
    EXPECT_TRUE(QFileInfo(userFolder() + "Evil.json").isSymLink());
    EXPECT_TRUE(m_logger->contains(velmora::logger::ERROR, "preset is a link, not replaced: " + (userFolder() + "Evil.json").toStdString()));
}

TEST_F(ChartPresetsTest, DeletingKeepsStandardPresetsAndRefusesUnknownNames)
{
    ASSERT_TRUE(m_settings->readChartObjectsPresets());
    // A standard preset cannot be removed, and its file stays in place.
    EXPECT_FALSE(m_settings->removeChartObjectsPreset("Base"));
    EXPECT_TRUE(QFile::exists(standardFolder() + "Base.json"));
    EXPECT_FALSE(m_settings->removeChartObjectsPreset("Nothing"));
    // A name that leads out of the user folder is refused like an unknown name.
    EXPECT_FALSE(m_settings->removeChartObjectsPreset("../chart"));
}

TEST_F(ChartPresetsTest, PresetWithoutDisplayModeStillAppliesItsGroups)
{
    QDir().mkpath(userFolder());
    // The file has no display_mode, and texts.99 is a group the scenes do not know.
    writeText(userFolder() + "Groups.json",
              "{\"version\": 1, \"display_groups\": {\"texts\": {\"texts.23\": {\"visible\": true},"
              " \"texts.99\": {\"visible\": true}}}}");
    ASSERT_TRUE(m_settings->readChartObjectsPresets());

    // The load still succeeds: both failures are logged at level 4, texts.23 is applied to both
    // scenes, and "Groups" becomes the current preset.
    ASSERT_TRUE(m_settings->loadPreset("Groups"));

    EXPECT_TRUE(m_logger->contains(4, "failed display mode"));
    EXPECT_TRUE(m_logger->contains(4, "failed to set display group visibility: texts.99"));
    EXPECT_TRUE(m_logger->contains(4, "failed display groups"));
    EXPECT_TRUE(m_main->sim().isDisplayGroupVisible("texts.23"));
    EXPECT_TRUE(m_overview->sim().isDisplayGroupVisible("texts.23"));
    EXPECT_EQ(currentPreset(), "Groups");
}

TEST_F(ChartPresetsTest, MissingStandardFolderEmptiesTheList)
{
    ASSERT_TRUE(m_settings->readChartObjectsPresets());
    // The first read succeeded, so the list was full; the folder is removed only after that.
    ASSERT_TRUE(QDir(standardFolder()).removeRecursively());
    QSignalSpy listChanged(m_settings.get(), &ChartSettings::presetsListChanged);
    // The failed read clears the list but emits no presetsListChanged.
    EXPECT_FALSE(m_settings->readChartObjectsPresets());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(listChanged.count(), 0);
    EXPECT_TRUE(m_logger->contains(4, "Standart presets dir is not exist"));
}

TEST_F(ChartPresetsTest, WithoutTheMainSceneNothingIsSavedOrApplied)
{
    ASSERT_TRUE(m_settings->readChartObjectsPresets());
    m_main.reset();
    // With the main scene gone, saving and loading both fail and log that the main scene is
    // nullptr.
    EXPECT_FALSE(m_settings->savePreset("Mine"));
    EXPECT_TRUE(m_logger->contains(4, "()  main scene is nullptr"));
    EXPECT_FALSE(m_settings->loadPreset("Base"));
    // With the GUI also off, the save fails with the GUI message instead.
    m_withGui = false;
    EXPECT_FALSE(m_settings->savePreset("Mine"));
    EXPECT_TRUE(m_logger->contains(4, "()  gui is nullptr"));
    EXPECT_FALSE(QFile::exists(userFolder() + "Mine.json"));
    // No call in this test set the current preset, so the key is still invalid.
    EXPECT_FALSE(m_settings->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).isValid());
}

} // namespace

namespace {

TEST_F(ChartPresetsTest, WithoutASharedFolderTheInstalledPresetsAreReadBelowTheSystemRoot)
{
    testsupport::TempDir root;
    QString const installed = root.path() + "/opt/velmora/orvane/share/presets/";
    ASSERT_TRUE(QDir().mkpath(installed));
    writeText(installed + "Standard.json", presetText(2, true));
    // The variable is set only while the store is built. The read after qunsetenv still finds the
    // file, so the constructor decides the folder.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    // The empty shared folder makes the store use the installed share/presets folder below the
    // system root.
    ChartSettings settings(configFolder(), QString(), nullptr);
    qunsetenv("ECS_SYSTEM_ROOT");
    EXPECT_TRUE(settings.readChartObjectsPresets());
    EXPECT_EQ(settings.getChartObjectsPresetsList(), QStringList{"Standard"});
}

} // namespace
