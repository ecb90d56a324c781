// The stand-in chart engine's manual updates: the dictionary and templates from the S-57
// catalogue, the two stores in the engine's data folders (kept across starts, seeded once, bad
// files set aside), the user-chart file, and calls from several threads at once.

#include "HostileMedium.h"
#include "SimChartEngine.h"
#include "SimManualUpdateStore.h"
#include "SimManualUpdateTemplates.h"
#include "SimS57Catalogue.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace sim;
using testsupport::TempDir;

namespace {

// Runs the manual-update manager through its public calls and checks what it returns, logs and
// leaves on disk. Each fixture test gets its own temporary root. start() points a manager at that
// root and collects its log lines, so a second manager opened on the same root shows what the
// first one kept. everyType() builds one user-chart object that covers each attribute value type;
// rereads compare against a fresh copy of it. Tests of the store itself put an entry at the
// store's path before storage is set, because the log line is expected as soon as setStorage
// returns. This constant is the store's path relative to a data root and is appended directly to a
// root path.
QString const kManualUpdateStoreFile = QString(SimManualUpdateManager::kManualUpdatesFolder) + "/manual_updates.db3";

class ManualUpdateEngineTest : public testsupport::Test {
protected:
    // Each call makes a new manager on the same root, so a test that drops one and calls start()
    // again reads back what the first one stored. Log lines from every manager go into the shared
    // log, and the lambda captures this, so a manager must not outlive the fixture.
    std::unique_ptr<SimManualUpdateManager> start()
    {
        auto manager = std::make_unique<SimManualUpdateManager>();
        manager->setStorage(root.path(), [this](QString const& line) { log << line; });
        return manager;
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot return a value. If the
    // lookup fails, the default-built template is returned and the checks that follow fail
    // instead.
    MU::MasterTemplateObject lightTemplate(SimManualUpdateManager& manager)
    {
        MU::MasterTemplateObject light;
        EXPECT_TRUE(manager.getTemplate(L"Aids to navigation", L"Light", light));
        return light;
    }
    // Linear search by name. Returns a pointer into list, which stays valid only while list lives
    // unchanged, or nullptr when no description has that name.
    static MU::AttributeDescription const* find(std::vector<MU::AttributeDescription> const& list, std::wstring const& name)
    {
        auto const found = std::find_if(list.begin(), list.end(), [&](auto const& d) { return d.name == name; });
        return found == list.end() ? nullptr : &*found;
    }
    // A user-chart object of every value type, with two slaves.
    static MU::MasterObject everyType()
    {
        MU::MasterObject object;
        object.code = 75;
        object.name = L"Light";
        object.themeName = L"Aids to navigation";
        object.geometry.type = MU::Point3D;
        object.geometry.points = {QGeoCoordinate(60.1, 4.85, 7.5)};
        // All 64 bits are set so the reread shows that a full unsigned value survives storage
        // without being truncated or made signed.
        object.aux2 = 0xFFFFFFFFFFFFFFFFULL;
        auto attribute = [](std::wstring name, std::int32_t type, QVariant value, bool isList = false) {
            MU::AttributeObject result;
            result.name = std::move(name);
            result.type = type;
            result.isList = isList;
            result.value = std::move(value);
            return result;
        };
        // The list attribute holds a QVariantList, the dates are text, and the last attribute is
        // an invalid QVariant. The round trip therefore has to keep an unset value unset, and the
        // reread compares userType as well as value.
        object.attributes = {attribute(L"Object name", MU::TextValue, QString::fromUtf8("Øyane")),
                             attribute(L"Category of light", MU::ListedValue, QVariantList{1, 5}, true),
                             attribute(L"Status", MU::ListedValue, 2),
                             attribute(L"Height", MU::NumberValue, 12.5),
                             attribute(L"Scale minimum", MU::IntegerValue, 50000),
                             attribute(L"Date start", MU::DateValue, QString("20260315")),
                             attribute(L"Periodic date start", MU::PeriodicDateValue, QString("--0315")),
                             attribute(L"Unset", MU::TextValue, QVariant())};
        MU::SlaveObject fog;
        fog.code = 58;
        fog.name = L"Fog signal";
        fog.attributes = {attribute(L"Signal period", MU::NumberValue, 30.0)};
        // The two slaves start as equal copies, and then the second one's period becomes 15. The
        // slaves differ after that, so their order after a reread can be checked.
        object.slaves = {fog, fog};
        object.slaves[1].attributes[0].value = 15.0;
        return object;
    }

    // A fresh temporary folder for each test, so stores never carry over between tests.
    TempDir root;
    QStringList log;
};

TEST_F(ManualUpdateEngineTest, TheDictionaryGroupsCatalogueClassesIntoThemes)
{
    SimManualUpdateManager manager;
    IManualUpdateManager::Dictionary dictionary;
    ASSERT_TRUE(manager.getDictionary(dictionary));
    // The user theme has to exist alongside the catalogue themes; later lookups use operator[],
    // which would quietly insert a missing key.
    ASSERT_TRUE(dictionary.count(L"Razazazs Objects"));
    std::vector<std::wstring> const& aids = dictionary[L"Aids to navigation"];
    EXPECT_NE(std::find(aids.begin(), aids.end(), L"Light"), aids.end());
    EXPECT_NE(std::find(aids.begin(), aids.end(), L"Beacon, lateral"), aids.end());
    std::vector<std::wstring> const& user = dictionary[L"Razazazs Objects"];
    EXPECT_NE(std::find(user.begin(), user.end(), L"Cartographic symbol"), user.end());
    // Every class listed under every theme must have a template that reports the same name and at
    // least one geometry type.
    for (auto const& [theme, classes] : dictionary) {
        for (std::wstring const& name : classes) {
            MU::MasterTemplateObject objectTemplate;
            EXPECT_TRUE(manager.getTemplate(theme, name, objectTemplate)) << QString::fromStdWString(name).toStdString();
            EXPECT_EQ(objectTemplate.name, name);
            EXPECT_FALSE(objectTemplate.geometryTypes.empty());
        }
    }
    // A hook that returns false makes getDictionary fail as a whole.
    manager.setDictionaryHook([](IManualUpdateManager::Dictionary&) { return false; });
    EXPECT_FALSE(manager.getDictionary(dictionary));
    MU::MasterTemplateObject none;
    // Light exists under Aids to navigation, so this fails only because the theme and the class
    // name have to match together.
    EXPECT_FALSE(manager.getTemplate(L"Dangers", L"Light", none));
    EXPECT_FALSE(manager.getTemplate(L"No theme", L"Light", none));
    EXPECT_FALSE(manager.getTemplate(999999u, none));
}

TEST_F(ManualUpdateEngineTest, TemplatesTypeTheirAttributesFromTheCatalogue)
{
    SimManualUpdateManager manager;
    MU::MasterTemplateObject const light = lightTemplate(manager);
    EXPECT_EQ(light.code, 75);
    // Light allows only point geometry, although everyType() stores it as Point3D.
    EXPECT_EQ(light.geometryTypes, std::vector<std::int32_t>{MU::Point});
    // initial says which template list the attribute is expected in: initialAttributes or
    // additionalAttributes.
    struct Case {
        std::wstring name;
        std::int32_t type;
        bool isList;
        bool initial;
    } const cases[] = {
        {L"Object name", MU::TextValue, false, true},           // OBJNAM, S
        {L"Category of light", MU::ListedValue, true, true},    // CATLIT, L
        {L"Exhibition condition of light", MU::ListedValue, false, true},   // EXCLIT, E
        {L"Height", MU::NumberValue, false, true},              // HEIGHT, F
        {L"Scale minimum", MU::IntegerValue, false, false},     // SCAMIN, I
        {L"Date start", MU::DateValue, false, true},            // DATSTA
        {L"Periodic date start", MU::PeriodicDateValue, false, true},   // PERSTA
        {L"Information", MU::TextValue, false, false},          // INFORM, set B
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.name).toStdString());
        MU::AttributeDescription const* description = find(c.initial ? light.initialAttributes : light.additionalAttributes, c.name);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->type, c.type);
        EXPECT_EQ(description->isList, c.isList);
    }
    // The listed values keep the catalogue's pairs of meaning and ID, starting here with ID 1.
    MU::AttributeDescription const* category = find(light.initialAttributes, L"Category of light");
    ASSERT_FALSE(category->listedValues.empty());
    EXPECT_EQ(category->listedValues.front(), (std::pair<std::wstring, std::int32_t>{L"directional function", 1}));
    // A new object's attributes start unset: the officer chooses.
    EXPECT_EQ(category->defaultValue.toList(), QVariantList{});
    // Scale minimum sits among the additional attributes, so the search falls back to that list
    // when the initial list lacks the name.
    for (std::wstring const name : {L"Exhibition condition of light", L"Height", L"Scale minimum"}) {
        SCOPED_TRACE(QString::fromStdWString(name).toStdString());
        MU::AttributeDescription const* unset = find(light.initialAttributes, name);
        if (!unset)
            unset = find(light.additionalAttributes, name);
        ASSERT_NE(unset, nullptr);
        EXPECT_FALSE(unset->defaultValue.isValid());
    }

    // A lookup by class code must give the same template as a lookup by theme and name.
    MU::MasterTemplateObject byCode;
    ASSERT_TRUE(manager.getTemplate(75u, byCode));
    EXPECT_EQ(byCode.name, light.name);
    EXPECT_EQ(byCode.initialAttributes.size(), light.initialAttributes.size());

    MU::MasterTemplateObject wreck;
    ASSERT_TRUE(manager.getTemplate(L"Dangers", L"Wreck", wreck));
    // Wreck allows four geometry types, and the check also fixes their order.
    EXPECT_EQ(wreck.geometryTypes, (std::vector<std::int32_t>{MU::Point, MU::Area, MU::Circle, MU::Point3D}));

    MU::MasterTemplateObject beacon;
    ASSERT_TRUE(manager.getTemplate(L"Aids to navigation", L"Beacon, lateral", beacon));
    // A lateral beacon has exactly one fixed slave template. Light is offered as an extra slave
    // that may appear more than once.
    ASSERT_EQ(beacon.slaveTemplates.size(), 1u);
    EXPECT_EQ(beacon.slaveTemplates[0].name, L"Top mark");
    ASSERT_FALSE(beacon.additionalSlaveTemplates.empty());
    EXPECT_EQ(beacon.additionalSlaveTemplates[0].name, L"Light");
    EXPECT_FALSE(beacon.additionalSlaveTemplates[0].isSingle);
    MU::MasterTemplateObject landmark;
    ASSERT_TRUE(manager.getTemplate(L"Aids to navigation", L"Landmark", landmark));
    ASSERT_EQ(landmark.additionalSlaveTemplates.size(), 1u);
    // The landmark's only extra slave is identified by class code 75, Light's code.
    EXPECT_EQ(landmark.additionalSlaveTemplates[0].code, 75);
}

TEST_F(ManualUpdateEngineTest, ACatalogueLineThatCannotBeReadIsSkippedWithALogLine)
{
    // A separate folder that holds only the three catalogue files written below, so every log line
    // comes from them.
    TempDir folder;
    auto write = [&](QString const& name, QByteArray const& text) {
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("s57objectclasses.csv", "\"Code\",\"ObjectClass\",\"Acronym\"\n"
                                  "75,Light,LIGHTS,COLOUR;,INFORM;,,G,Point;\n"
                                  "garbage line\n"
                                  "76,,\n");
    write("s57attributes.csv", "\"Code\",\"Attribute\",\"Acronym\",\"Attributetype\",\"Class\"\n"
                               "75,Colour,COLOUR,L,F\n"
                               "x,Broken,BRKN,A,F\n");
    // The ID "two" is not a number, so only the rows for 1 and 3 remain.
    write("s57expectedinput.csv", "\"Code\",\"ID\",\"Meaning\"\n75,1,white\n75,two,red\n75,3,green\n");
    QStringList lines;
    S57Catalogue const catalogue(folder.path(), [&](QString const& line) { lines << line; });
    // One line per skipped row, in the order the files are read: object classes, then attributes,
    // then expected input.
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("line 3 skipped: garbage line"));
    EXPECT_TRUE(lines[1].contains("line 4 skipped"));
    EXPECT_TRUE(lines[2].contains("s57attributes.csv line 3 skipped"));
    EXPECT_TRUE(lines[3].contains("s57expectedinput.csv line 3 skipped"));
    ASSERT_NE(catalogue.objectClass("LIGHTS"), nullptr);
    EXPECT_EQ(catalogue.objectClass("LIGHTS")->attributes, QStringList{"COLOUR"});
    // The skipped row leaves a gap: white 1 and green 3 remain in their file order.
    EXPECT_EQ(catalogue.listedValues(75), (S57Catalogue::ListedValues{{"white", 1}, {"green", 3}}));
    EXPECT_EQ(catalogue.attribute("BRKN"), nullptr);
}

TEST_F(ManualUpdateEngineTest, ObjectsOfEveryValueTypeAreKeptAcrossStarts)
{
    MU::MasterObject object = everyType();
    {
        auto manager = start();
        // Creating assigns a positive id, state 0, and a cell whose data set is the user-chart
        // set.
        ASSERT_TRUE(manager->createUserChartFeature(object));
        EXPECT_GT(object.id, 0);
        EXPECT_EQ(object.state, 0);
        ASSERT_TRUE(object.cell);
        QString dataset;
        object.cell->getDataSetName(dataset);
        EXPECT_EQ(dataset, "Razazaz objects");
        MU::MasterObject stored = object;
        // The object now carries an id, so a second create is refused and the caller must update
        // it instead.
        EXPECT_FALSE(manager->createUserChartFeature(stored));   // stored already: an update
        stored.attributes[0].value = QString("Renamed");
        ASSERT_TRUE(manager->updateUserChartFeature(stored));
        // An update moves the state to 2, and the reread expects that state to survive the
        // restart.
        EXPECT_EQ(stored.state, 2);
        ASSERT_TRUE(manager->setFeatureVisibility(stored, false));
    }
    // The first manager was destroyed at the end of the block, so this one opens the same store
    // fresh.
    auto manager = start();
    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(manager->userChartHistory(history));
    ASSERT_EQ(history.size(), 1u);
    MU::MasterObject const& read = history[0];
    MU::MasterObject const expected = everyType();
    EXPECT_EQ(read.id, object.id);
    EXPECT_EQ(read.state, 2);
    EXPECT_FALSE(read.visible);
    EXPECT_GT(read.editTime, 0);
    EXPECT_EQ(read.aux2, expected.aux2);
    EXPECT_EQ(read.themeName, expected.themeName);
    EXPECT_EQ(read.geometry.points, expected.geometry.points);
    // The altitude has to survive separately, because the coordinate comparison above may not
    // cover it.
    EXPECT_EQ(read.geometry.points[0].altitude(), 7.5);
    ASSERT_EQ(read.attributes.size(), expected.attributes.size());
    EXPECT_EQ(read.attributes[0].value, QVariant(QString("Renamed")));
    // Starts at 1 because attribute 0 was renamed before the restart.
    for (std::size_t i = 1; i < expected.attributes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.attributes[i].value, expected.attributes[i].value);
        EXPECT_EQ(read.attributes[i].value.userType(), expected.attributes[i].value.userType());
    }
    ASSERT_EQ(read.slaves.size(), 2u);
    EXPECT_EQ(read.slaves[1].attributes[0].value.toDouble(), 15.0);
    // A clean round trip writes no log lines at all.
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();

    // Deleting a user-chart object removes it outright, unlike a manual update, which stays listed
    // with state 1.
    ASSERT_TRUE(manager->deleteUserChartFeature(read));
    ASSERT_TRUE(manager->userChartHistory(history));
    EXPECT_TRUE(history.empty());
}

TEST_F(ManualUpdateEngineTest, TheSampleUpdatesAreSeededOnceAndCorrectTheirCell)
{
    // A fresh root, so the store is created here and seeded with three sample updates.
    auto first = start();
    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(first->manualUpdateHistory(history));
    ASSERT_EQ(history.size(), 3u);
    MU::MasterObject update = history[0];
    QString cell;
    ASSERT_TRUE(update.cell && update.cell->getName(cell));
    EXPECT_EQ(cell, "VM4VELM1");
    EXPECT_EQ(update.state, 0);
    // An empty attribute is added so the reread can tell that this update was stored.
    update.attributes.emplace_back();
    ASSERT_TRUE(first->updateManualUpdateFeature(update));
    // A delete only marks the update with state 1, while removeOldManualUpdateObject takes it out
    // of the store completely.
    ASSERT_TRUE(first->deleteManualUpdateFeature(history[1]));
    ASSERT_TRUE(first->removeOldManualUpdateObject(history[2]));
    // The first manager is closed before the second one opens the same store.
    first.reset();

    auto second = start();
    ASSERT_TRUE(second->manualUpdateHistory(history));
    // Three seeded, one removed: the seeding was not repeated, because the store already existed.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].state, 2);
    EXPECT_EQ(history[0].attributes.size(), 1u);
    EXPECT_EQ(history[1].state, 1);   // deleted, listed until the clean-up removes it

    MU::MasterObject withoutCell;
    // An object with no cell cannot become a manual update.
    EXPECT_FALSE(second->createManualUpdateFeature(withoutCell));
    MU::MasterObject unknown = history[0];
    // Update and removal both fail for an id that the store does not hold.
    unknown.id = 4242;
    EXPECT_FALSE(second->updateManualUpdateFeature(unknown));
    EXPECT_FALSE(second->removeOldManualUpdateObject(unknown));
}

// What stands in a store's place and is no store of this engine (a file of another kind or schema, a
// link, whether to a file outside, a device or a path that does not exist yet, a named pipe or a
// folder) is kept aside under the damaged-file name, as the bridge's other stores are, and the store
// starts anew: one log line names both, nothing is made or written where a link leads, and a pipe
// is never opened.
TEST_F(ManualUpdateEngineTest, WhatIsNoStoreIsKeptAsideAndTheStoreStartsAnew)
{
    // make puts the entry at path, using outside only as the target of a link. words is the middle
    // of the expected log line.
    struct Case {
        char const* what;
        std::function<void(QString const& path, QString const& outside)> make;
        QString words;
    };
    // Wraps each kind of hostile entry into a make function. ASSERT inside the lambda works
    // because it returns void.
    auto const hostile = [](testsupport::HostileEntry kind) {
        return [kind](QString const& path, QString const& outside) {
            ASSERT_TRUE(testsupport::plantHostileEntry(path, kind, outside));
        };
    };
    std::vector<Case> const cases{
        {"no database",
         [](QString const& path, QString const&) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("this is not an SQLite file, it is text of some length to look like one");
         },
         " cannot be opened as a store: it is no store of this engine, kept as "},
        {"another schema",
         [](QString const& path, QString const&) {
             // Creating a store and letting it close at the end of the block leaves a real store
             // file of this engine to alter.
             SimManualUpdateStore::Log const quiet = [](QString const&) {};
             {
                 SimManualUpdateStore const created(path, quiet);
             }
             // The bytes go through a temporary copy, so the altered file replaces the original as
             // a whole.
             QFile::rename(path, path + ".tmp");
             QFile source(path + ".tmp");
             ASSERT_TRUE(source.open(QIODevice::ReadOnly));
             QByteArray bytes = source.readAll();
             bytes[68] = 0;   // the application id in the database header
             QFile target(path);
             ASSERT_TRUE(target.open(QIODevice::WriteOnly));
             target.write(bytes);
             QFile::remove(path + ".tmp");
         },
         " cannot be opened as a store: it is no store of this engine, kept as "},
        {"link to a file outside", hostile(testsupport::HostileEntry::LinkToOutsideFile), " is a link, kept as "},
        {"link to a device", hostile(testsupport::HostileEntry::LinkToDevice), " is a link, kept as "},
        {"link to a missing path", hostile(testsupport::HostileEntry::DanglingLink), " is a link, kept as "},
        {"named pipe", hostile(testsupport::HostileEntry::NamedPipe), " is not a regular file, kept as "},
        {"folder", hostile(testsupport::HostileEntry::Folder), " is not a regular file, kept as "},
    };
    // Each case gets its own folders, so the entries set aside by earlier cases do not count here.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        TempDir outside;
        // Creates the data folder so that the planted entry is the only thing in it.
        QDir().mkpath(folder.path() + SimManualUpdateManager::kManualUpdatesFolder);
        QString const path = folder.path() + kManualUpdateStoreFile;
        c.make(path, outside.path());
        // A snapshot of the outside folder, to show later that nothing was made or written through
        // a link.
        std::map<QString, QString> const outsideBefore = testsupport::entriesBelow(outside.path());
        std::map<QString, QString> const found = testsupport::entriesBelow(QFileInfo(path).path());
        ASSERT_EQ(found.size(), 1u);

        log.clear();
        SimManualUpdateManager manager;
        manager.setStorage(folder.path(), [this](QString const& line) { log << line; });
        ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
        QStringList const aside =
            QDir(QFileInfo(path).path()).entryList({"manual_updates.db3.damaged-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        QString const kept = QFileInfo(path).path() + "/" + aside[0];
        EXPECT_EQ(log[0], "manual-update store: " + path + c.words + kept + "; the store is started anew");
        // The entry set aside has to match the description of the planted entry, so it was moved
        // and not altered.
        EXPECT_EQ(testsupport::entriesBelow(QFileInfo(path).path()).at(aside[0]), found.begin()->second) << "kept as it was";
        EXPECT_EQ(testsupport::entriesBelow(outside.path()), outsideBefore);
        // The new store is a regular file at the path, not a link.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        std::vector<MU::MasterObject> history;
        ASSERT_TRUE(manager.manualUpdateHistory(history));
        // A store started anew is seeded again, so it holds the three sample updates.
        EXPECT_EQ(history.size(), 3u);   // a new store, seeded
    }
}

TEST_F(ManualUpdateEngineTest, UserChartsTravelAsAFileOfTheStore)
{
    auto manager = start();
    MU::MasterObject object = everyType();
    ASSERT_TRUE(manager->createUserChartFeature(object));
    QString const exported = root.path() + "/razazaz_objects_050324_140709.db3";
    // The export writes the user charts as a store file.
    ASSERT_TRUE(manager->exportUserCharts(exported.toStdWString()));
    // A second export to the same path fails, so an existing file is left in place.
    EXPECT_FALSE(manager->exportUserCharts(exported.toStdWString()));   // never overwrites
    // Importing the export back into the same store adds a copy with a new id, which makes two
    // entries.
    ASSERT_TRUE(manager->importUserChart(exported.toStdWString()));
    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(manager->userChartHistory(history));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_NE(history[0].id, history[1].id);
    // The list attribute keeps its value through export and import.
    EXPECT_EQ(history[1].attributes[1].value, object.attributes[1].value);

    QString const text = root.path() + "/notes.db3";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a user chart");
    file.close();
    log.clear();
    // A text file and a missing path are both refused. The history stays at two, the text file
    // stays on disk, and the refusal is logged.
    EXPECT_FALSE(manager->importUserChart(text.toStdWString()));
    EXPECT_FALSE(manager->importUserChart((root.path() + "/missing.db3").toStdWString()));
    ASSERT_TRUE(manager->userChartHistory(history));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_TRUE(QFile::exists(text));
    EXPECT_FALSE(log.isEmpty());
}

class SpecialUserChartFile : public ManualUpdateEngineTest,
                             public ::testing::WithParamInterface<testsupport::SpecialFile> {};

// A named pipe or a device under a user-chart file's name is refused at once with a line naming it
// as the import page lists it (a pipe held the import in the kernel's open for good; a device,
// its size read 0, passed the size cap).
TEST_P(SpecialUserChartFile, IsRefusedAtOnceWithALineNamingIt)
{
    // Skips when the platform cannot make this kind of special file.
    if (QString const why = testsupport::specialFileUnavailable(GetParam()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    auto manager = start();
    MU::MasterObject object = everyType();
    ASSERT_TRUE(manager->createUserChartFeature(object));
    // A nested path under the root, so the special file sits in a folder of its own, as on a
    // mounted medium.
    QString const path = root.path() + "/media/usb0/razazaz_objects_050324_140709.db3";
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(testsupport::makeSpecialFile(path, GetParam()));
    log.clear();

    EXPECT_FALSE(manager->importUserChart(path.toStdWString()));

    // Exactly one line, naming the path, and the history still holds only the object created
    // above.
    EXPECT_EQ(log, QStringList{"manual-update store: " + path + " is not a regular file, not read; nothing imported"});
    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(manager->userChartHistory(history));
    EXPECT_EQ(history.size(), 1u);
}

// Names each instance after its kind of special file.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialUserChartFile,
                         ::testing::Values(testsupport::SpecialFile::NamedPipe, testsupport::SpecialFile::Device),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST_F(ManualUpdateEngineTest, CallsFromSeveralThreadsAtOnceLoseNothing)
{
    auto manager = start();
    constexpr int kThreads = 4;
    constexpr int kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread mixes writes of user-chart objects with reads of the manual-update history.
        threads.emplace_back([&manager] {
            for (int i = 0; i < kEach; ++i) {
                MU::MasterObject object = everyType();
                EXPECT_TRUE(manager->createUserChartFeature(object));
                std::vector<MU::MasterObject> history;
                EXPECT_TRUE(manager->manualUpdateHistory(history));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<MU::MasterObject> history;
    ASSERT_TRUE(manager->userChartHistory(history));
    // 4 threads times 15 creates each gives 60 objects, so every create has to be kept.
    EXPECT_EQ(history.size(), std::size_t(kThreads * kEach));
}

// Returns the lines of the manager's objects drawing from the scene, or an empty list when that
// drawing is missing.
std::vector<QList<QGeoCoordinate>> drawnOutlines(SimSdkScene const& scene)
{
    auto const drawings = scene.layerDrawings();
    auto const found = drawings.find(SimManualUpdateManager::kObjectsDrawing);
    return found == drawings.end() ? std::vector<QList<QGeoCoordinate>>{} : found->second.lines;
}

// A new object is drawn as "Show on ENC" said; the drawing is made off the caller's thread (a
// store of thousands of objects held the GUI thread for seconds), and a long outline is drawn
// thinned.
TEST_F(ManualUpdateEngineTest, StoredObjectsAreDrawnAsShownOffTheCallersThread)
{
    auto manager = start();
    SimSdkScene scene;
    std::atomic<bool> drawnHere{false};
    std::thread::id const caller = std::this_thread::get_id();
    // Records whether any drawing change ran on the test's own thread. The flag is atomic because
    // the handler may run on another thread.
    scene.setChangeHandlers([&] { drawnHere = drawnHere || std::this_thread::get_id() == caller; }, {}, {});
    manager->setScenes({&scene});
    // Drawing is done off the caller's thread, so the test waits for it before reading the scene.
    manager->waitForDrawing();
    // Sets the seeded updates' outlines as the baseline for the checks below.
    std::size_t const seeded = drawnOutlines(scene).size();

    MU::MasterObject hidden = everyType();
    hidden.visible = false;
    ASSERT_TRUE(manager->createUserChartFeature(hidden));
    manager->waitForDrawing();
    EXPECT_EQ(drawnOutlines(scene).size(), seeded) << "drawn although not to be shown on the chart";

    MU::MasterObject area = everyType();
    area.visible = true;
    area.geometry.type = MU::Area;
    area.geometry.points.clear();
    // 200000 points along an ellipse. The last point lies just short of the first, so the ring is
    // not closed in the input.
    for (int i = 0; i < 200000; ++i) {
        double const angle = i * 2 * 3.14159265358979 / 200000;
        area.geometry.points.emplace_back(60.1 + 0.05 * std::sin(angle), 4.85 + 0.1 * std::cos(angle));
    }
    ASSERT_TRUE(manager->createUserChartFeature(area));
    manager->waitForDrawing();
    auto const outlines = drawnOutlines(scene);
    ASSERT_EQ(outlines.size(), seeded + 1);
    auto const longest = std::max_element(outlines.begin(), outlines.end(),
                                          [](auto const& a, auto const& b) { return a.size() < b.size(); });
    // Thinned from 200000 to between 1000 and 10000 points.
    EXPECT_GT(longest->size(), 1000);
    EXPECT_LT(longest->size(), 10000);
    EXPECT_EQ(longest->front(), longest->back()) << "an area's ring is closed";
    EXPECT_FALSE(drawnHere) << "drawn on the caller's thread";
    // Detaches the scene before it is destroyed; the scene was declared after the manager, so it
    // goes first.
    manager->setScenes({});
}

} // namespace
