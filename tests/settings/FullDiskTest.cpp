// Saves on a full disk: every writer leaves its old file untouched when the new content cannot be
// written whole, logs the failure, and keeps its values for the next save. The disk is "full"
// under a file-size limit of a few bytes (SIGXFSZ ignored, so a write past it fails with EFBIG as
// it would with ENOSPC).

#include "ApplicationFolders.h"
#include "FileSizeLimit.h"
#include "SettingsFixture.h"
#include "SimInstallation.h"
#include "SimMarkersDatabase.h"
#include "StandInScene.h"
#include "app/Wiring.h"
#include "core/CheckedSave.h"
#include "gui/MessagesModel.h"
#include "gui/PasswordController.h"
#include "gui/TableViewManager.h"
#include "settings/ChartPresets.h"
#include "settings/ConfigurationFiles.h"
#include "settings/ChartSettings.h"
#include "settings/CommonData.h"
#include "settings/EchoSettings.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "settings/Settings.h"
#include "settings/SensorSettings.h"
#include "settings/TargetsSettings.h"
#include "settings/VesselSettings.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>

#include <functional>
#include <sys/stat.h>
#include <memory>

using namespace velmora::ecs::settings;
using namespace settingstest;

namespace {

using testsupport::FileSizeLimit;

constexpr rlim_t kFullDisk = 8;

// One writer of the module, driven the same way for each: change a value and save, save again.
class Writer {
public:
    virtual ~Writer() = default;
    // The file the writer keeps, inside the folder it was made for.
    virtual QString path() const = 0;
    // Changes a value in memory and saves it.
    virtual void change() = 0;
    // Saves what it holds, without a change.
    virtual void saveAgain() = 0;
    // Whether the file holds the changed value.
    virtual bool holdsChange(QByteArray const& content) const = 0;
};

class StoreWriter : public Writer {
public:
    explicit StoreWriter(SettingsStore* store) : m_store(store)
    {
        EXPECT_TRUE(m_store->loadSettings());
        // A flag, else a text, serves: changing it changes the file whatever the store.
        for (int type : {int(QMetaType::Bool), int(QMetaType::QString)}) {
            for (int key = 0; key < m_store->keyCount() && m_key < 0; ++key) {
                if (m_store->getValue(key).userType() == type)
                    m_key = key;
            }
        }
        EXPECT_GE(m_key, 0) << "no flag or text in " << m_store->filePath().toStdString();
        m_original = m_store->getValue(m_key);
    }
    QString path() const override { return m_store->filePath(); }
    void change() override
    {
        QVariant const changed = m_original.userType() == QMetaType::Bool ? QVariant(!m_original.toBool())
                                                                          : QVariant(m_original.toString() + "X");
        m_store->setValue(m_key, changed, true);
        EXPECT_NE(m_store->getValue(m_key), m_original);
    }
    void saveAgain() override { m_store->saveSettings(); }
    bool holdsChange(QByteArray const& content) const override
    {
        QJsonValue const saved = QJsonDocument::fromJson(content).object().value(m_store->keyName(m_key));
        return saved == QJsonValue::fromVariant(m_store->getValue(m_key));
    }

private:
    std::unique_ptr<SettingsStore> m_store;
    int m_key = -1;
    QVariant m_original;
};

class MarkersWriter : public Writer {
public:
    explicit MarkersWriter(QString const& folder) : m_path(folder + "markers.json"), m_store(m_path)
    {
        EXPECT_TRUE(m_store.addMarker({1, QGeoCoordinate(59.9, 30.3)}));
    }
    QString path() const override { return m_path; }
    void change() override
    {
        // The stand-in's refusal reaches the bridge's log as the host's other Qt messages do.
        testsupport::expectWarning(QRegularExpression("^bridge: cannot write .*markers.json: File too large"));
        m_store.addMarker({2, QGeoCoordinate(60.1, 29.8)});
    }
    void saveAgain() override { m_store.updateMarker({1, QGeoCoordinate(59.9, 30.3)}); }
    bool holdsChange(QByteArray const& content) const override
    {
        return QJsonDocument::fromJson(content).array().size() == 2;
    }

private:
    QString m_path;
    sim::SimMarkersDatabase m_store;
};

// The simulated bridge's connection file for the routes database, written at each start with the
// routes server's port.
class RoutesConnectionWriter : public Writer {
public:
    explicit RoutesConnectionWriter(QString const& folder) : m_root(folder), m_oldPort(qgetenv("ECS_ROUTES_DB_PORT"))
    {
        write(5432);
    }
    ~RoutesConnectionWriter() override { qputenv("ECS_ROUTES_DB_PORT", m_oldPort); }
    QString path() const override { return m_root + "presets/routes_database.json"; }
    void change() override
    {
        testsupport::expectWarning(QRegularExpression("^bridge: cannot write .*routes_database.json: "));
        write(54321);
    }
    void saveAgain() override { sim::writeRoutesDatabaseConnection(m_root); }
    bool holdsChange(QByteArray const& content) const override
    {
        return QJsonDocument::fromJson(content).object().value("port").toInt() == 54321;
    }

private:
    void write(int port)
    {
        qputenv("ECS_ROUTES_DB_PORT", QByteArray::number(port));
        sim::writeRoutesDatabaseConnection(m_root);
    }

    QString m_root;
    QByteArray m_oldPort;
};

// The widths of a table's columns, kept in the user's folder.
class TableWidthsWriter : public Writer {
public:
    explicit TableWidthsWriter(QString const& folder) : m_path(folder + "TableViewConfig/alerts.json"), m_tables(nullptr, [folder] { return folder; })
    {
        m_tables.setColumnsWidth("alerts", {10, 20});
    }
    QString path() const override { return m_path; }
    void change() override { m_tables.setColumnsWidth("alerts", {30, 40, 50}); }
    void saveAgain() override { change(); }
    bool holdsChange(QByteArray const& content) const override
    {
        return QJsonDocument::fromJson(content).object().value("columnWidths").toArray().size() == 3;
    }

private:
    QString m_path;
    velmora::ecs::gui::TableViewManager m_tables;
};

// The digest of the service password.
class PasswordWriter : public Writer {
public:
    explicit PasswordWriter(QString const& folder)
        : m_path(folder + PasswordController::kPasswordFileName), m_controller(folder, "first", nullptr)
    {
        EXPECT_TRUE(m_controller.passwordChange(PasswordController::kPasswordFileName, "first"));
    }
    QString path() const override { return m_path; }
    void change() override { EXPECT_FALSE(m_controller.passwordChange(PasswordController::kPasswordFileName, "second")); }
    void saveAgain() override { EXPECT_TRUE(m_controller.passwordChange(PasswordController::kPasswordFileName, "second")); }
    bool holdsChange(QByteArray const& content) const override { return PasswordController::matches(content, "second"); }

private:
    using PasswordController = velmora::ecs::gui::PasswordController;
    QString m_path;
    PasswordController m_controller;
};

// A chart display preset of the user's.
class ChartPresetWriter : public Writer {
public:
    explicit ChartPresetWriter(QString const& folder) : m_presets(folder, folder + "standard/")
    {
        EXPECT_TRUE(m_presets.write("Harbour", QJsonDocument(QJsonObject{{"SAFETY_DEPTH", 10}})));
    }
    QString path() const override { return m_presets.userFolder() + "Harbour.json"; }
    void change() override { m_presets.write("Harbour", QJsonDocument(QJsonObject{{"SAFETY_DEPTH", 12}})); }
    void saveAgain() override { change(); }
    bool holdsChange(QByteArray const& content) const override
    {
        return QJsonDocument::fromJson(content).object().value("SAFETY_DEPTH").toInt() == 12;
    }

private:
    ChartPresets m_presets;
};

// A file of the current configuration, replaced by that of another configuration folder.
class ConfigurationWriter : public Writer {
public:
    explicit ConfigurationWriter(QString const& folder) : m_current(folder + "current"), m_source(folder + "source")
    {
        QDir().mkpath(m_current);
        QDir().mkpath(m_source);
        writeText(path(), "{\"old\": true}");
        writeText(m_source + "/ecs.json", "{\"replaced\": true}");
    }
    QString path() const override { return m_current + "/ecs.json"; }
    void change() override { EXPECT_FALSE(configfiles::replaceCurrentFiles(m_current, m_source)); }
    void saveAgain() override { EXPECT_TRUE(configfiles::replaceCurrentFiles(m_current, m_source)); }
    bool holdsChange(QByteArray const& content) const override
    {
        return QJsonDocument::fromJson(content).object().value("replaced").toBool();
    }

private:
    QString m_current;
    QString m_source;
};

struct WriterCase {
    char const* name;
    // A line the failed save logs (severity 4), or none where the writer reports on its own.
    char const* failureLine;
    std::function<std::unique_ptr<Writer>(QString const& folder)> make;
};

template <typename Store>
WriterCase storeCase(char const* name, char const* failureLine)
{
    return {name, failureLine,
            [](QString const& folder) { return std::make_unique<StoreWriter>(new Store(folder, nullptr)); }};
}

std::vector<WriterCase> const& writerCases()
{
    static std::vector<WriterCase> const cases{
        storeCase<EcsSettings>("ecs.json", "Failed to save Ecs Settings"),
        storeCase<VesselSettings>("vessel.json", "Failed to save vessel Settings"),
        storeCase<TargetsSettings>("targets.json", "Failed to save ais Settings"),
        storeCase<GroundingCheckSettings>("groundingCheck.json", "Failed to save alerts Settings"),
        storeCase<SensorSettings>("sensors.json", "Failed to save sensor Settings"),
        storeCase<CommonData>("common_data.json", "Failed to save commonData"),
        storeCase<EchoSettings>("echo.json", "Failed to save echo Settings"),
        {"chart.json", "Failed to save chart Settings",
         [](QString const& folder) {
             return std::make_unique<StoreWriter>(new ChartSettings(folder, QString(), nullptr));
         }},
        {"markers", nullptr, [](QString const& folder) { return std::make_unique<MarkersWriter>(folder); }},
        {"table widths", "Cannot write the column widths file",
         [](QString const& folder) { return std::make_unique<TableWidthsWriter>(folder); }},
        {"password", "cannot write the password file",
         [](QString const& folder) { return std::make_unique<PasswordWriter>(folder); }},
        {"chart preset", "failed to write preset: ",
         [](QString const& folder) { return std::make_unique<ChartPresetWriter>(folder); }},
        {"configuration", nullptr, [](QString const& folder) { return std::make_unique<ConfigurationWriter>(folder); }},
        {"routes_database.json", nullptr,
         [](QString const& folder) { return std::make_unique<RoutesConnectionWriter>(folder); }},
    };
    return cases;
}

QStringList entries(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FullDiskTest : public SettingsFixture, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FullDiskTest, FailedSaveKeepsTheOldFileAndTheValuesForTheNextSave)
{
    std::unique_ptr<Writer> writer = GetParam().make(folder());
    QByteArray const old = readBytes(writer->path());
    ASSERT_FALSE(old.isEmpty());
    QStringList const before = entries(folder());
    m_log = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = m_log;
    {
        FileSizeLimit const full(kFullDisk);
        ASSERT_TRUE(full.isSet());
        writer->change();
    }
    EXPECT_EQ(readBytes(writer->path()), old);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(entries(folder()), before);
    if (GetParam().failureLine) {
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, GetParam().failureLine));
    }
    EXPECT_FALSE(m_log->contains(velmora::logger::TRACE, "settings saved"));

    // Space again: the next save writes the value that was kept.
    writer->saveAgain();
    EXPECT_TRUE(writer->holdsChange(readBytes(writer->path())));
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest, ::testing::ValuesIn(writerCases()),
                         [](::testing::TestParamInfo<WriterCase> const& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove(QRegularExpression("[^A-Za-z0-9]")).toStdString();
                         });

struct ContentCase {
    char const* name;
    int size;
};

class CheckedSaveTest : public SettingsFixture, public ::testing::WithParamInterface<ContentCase> {};

// Contents that fit QSaveFile's buffer (the failure shows only at its flush) and ones written past
// it straight away.
TEST_P(CheckedSaveTest, ContentBeyondTheLimitIsRefusedAndTheOldFileStays)
{
    QString const path = file("data.json");
    writeText(path, "old");
    QByteArray const content(GetParam().size, 'x');
    velmora::ecs::SaveError error;
    {
        FileSizeLimit const full(kFullDisk);
        ASSERT_TRUE(full.isSet());
        EXPECT_FALSE(velmora::ecs::saveFileChecked(path, content, &error));
    }
    EXPECT_TRUE(error.opened);
    EXPECT_FALSE(error.reason.isEmpty());
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(entries(folder()), QStringList{"data.json"});

    EXPECT_TRUE(velmora::ecs::saveFileChecked(path, content));
    EXPECT_EQ(readBytes(path), content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CheckedSaveTest,
                         ::testing::Values(ContentCase{"Buffered", 100}, ContentCase{"PastTheBuffer", 100000}),
                         [](::testing::TestParamInfo<ContentCase> const& info) { return info.param.name; });

// A file of the module's that is a link is never saved through: the save is refused (the stores
// log why), and the link and the file outside it leads to stay as they were.
class SaveThroughLinkTest : public SettingsFixture, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(SaveThroughLinkTest, TheSaveIsRefusedAndNothingOutsideChanges)
{
    std::unique_ptr<Writer> writer = GetParam().make(folder());
    QByteArray const old = readBytes(writer->path());
    testsupport::TempDir outside;
    QString const target = outside.filePath("escape.json");
    writeText(target, old);
    ASSERT_TRUE(QFile::remove(writer->path()));
    ASSERT_TRUE(QFile::link(target, writer->path()));
    m_log = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = m_log;

    writer->change();
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(QFileInfo(writer->path()).symLinkTarget(), target);
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"escape.json"});
    if (QString(GetParam().failureLine).startsWith("Failed to save")) {
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "is a link; nothing is saved through it"));
    }
}

// The markers database is the stand-in's own file, not one the module saves; a configuration
// replacement renames its files into place, so a link there is replaced, never written through.
INSTANTIATE_TEST_SUITE_P(Writers, SaveThroughLinkTest, ::testing::ValuesIn([] {
                             std::vector<WriterCase> cases;
                             for (WriterCase const& c : writerCases()) {
                                 if (QString(c.name) != "markers" && QString(c.name) != "configuration")
                                     cases.push_back(c);
                             }
                             return cases;
                         }()),
                         [](::testing::TestParamInfo<WriterCase> const& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove(QRegularExpression("[^A-Za-z0-9]")).toStdString();
                         });

class CheckedSaveOpenTest : public SettingsFixture {};

TEST_F(CheckedSaveOpenTest, ADanglingLinkIsRefusedAndNothingIsMade)
{
    testsupport::TempDir outside;
    ASSERT_TRUE(QFile::link(outside.filePath("made.json"), file("data.json")));
    velmora::ecs::SaveError error;
    EXPECT_FALSE(velmora::ecs::saveFileChecked(file("data.json"), "new", &error));
    EXPECT_EQ(error.reason, file("data.json") + " is a link; nothing is saved through it");
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}


TEST_F(CheckedSaveOpenTest, MissingFolderIsAnOpenFailure)
{
    velmora::ecs::SaveError error;
    EXPECT_FALSE(velmora::ecs::saveFileChecked(file("absent/data.json"), "new", &error));
    EXPECT_FALSE(error.opened);
    EXPECT_FALSE(QFileInfo::exists(file("absent")));
}

class FailedSaveAnnouncementTest : public SettingsFixture {};

// The operator hears of the first failed save of a run, not of every save that fails after it.
TEST_F(FailedSaveAnnouncementTest, TheFirstFailureOfARunIsAnnounced)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    QSignalSpy failed(&store, &SettingsStore::saveFailed);
    auto const saveOnFullDisk = [&store] {
        FileSizeLimit const full(kFullDisk);
        store.saveSettings();
    };
    saveOnFullDisk();
    saveOnFullDisk();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "ecs.json");
    store.saveSettings();
    saveOnFullDisk();
    EXPECT_EQ(failed.count(), 2);
}

// A file that is a link stays unsaved on every save (common data are saved every second): the
// failure is logged and announced once, until a save succeeds again.
TEST_F(FailedSaveAnnouncementTest, ALinkIsLoggedAndAnnouncedOnceUntilASaveSucceeds)
{
    EcsSettings store(folder(), nullptr);
    ASSERT_TRUE(store.loadSettings());
    testsupport::TempDir outside;
    QString const target = outside.filePath("ecs.json");
    QByteArray const old = readBytes(store.filePath());
    writeText(target, old);
    auto const makeLink = [&] {
        ASSERT_TRUE(QFile::remove(store.filePath()));
        ASSERT_TRUE(QFile::link(target, store.filePath()));
    };
    auto const refusals = [this] {
        int count = 0;
        for (auto const& [severity, line] : m_log->lines())
            count += line.find("is a link; nothing is saved through it") != std::string::npos ? 1 : 0;
        return count;
    };
    makeLink();
    QSignalSpy failed(&store, &SettingsStore::saveFailed);
    for (int second = 0; second < 5; ++second)
        store.setValue(EcsSettings::SYNC_TIME_IF_5_SEC_DIFF, second % 2 == 0, true);
    EXPECT_EQ(refusals(), 1);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR,
                                "Failed to open file to save Ecs Settings: " + store.filePath().toStdString() +
                                    " is a link; nothing is saved through it; the values stay in memory until a "
                                    "save succeeds"));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(store.isSaveFailing());
    EXPECT_EQ(readBytes(target), old) << "nothing written through the link";

    // The link gone, the next save writes what was kept and ends the run.
    ASSERT_TRUE(QFile::remove(store.filePath()));
    store.saveSettings();
    EXPECT_FALSE(QFileInfo(store.filePath()).isSymLink());
    EXPECT_EQ(readJson(store.filePath()).value("SYNC_TIME_IF_5_SEC_DIFF").toBool(), true);
    EXPECT_FALSE(store.isSaveFailing());
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, store.filePath().toStdString() + " saved again"));

    // A new run is told again, once.
    makeLink();
    store.saveSettings();
    store.saveSettings();
    EXPECT_EQ(refusals(), 2);
    EXPECT_EQ(failed.count(), 2);
}

// A save that fails while the settings load (a key restored into a file that is a link) comes
// before the officer's messages are wired: he is told when they are, once.
TEST_F(FailedSaveAnnouncementTest, AFailureBeforeTheMessagesAreWiredIsToldWhenTheyAre)
{
    auto const paths = testsupport::makeApplicationFolders(m_dir.path() + "/root");
    QString current;
    {
        Settings first(paths, nullptr);
        ASSERT_TRUE(first.loadSettings());
        current = first.currentConfigDir();
    }
    testsupport::TempDir outside;
    QString const target = outside.filePath("ecs.json");
    QJsonObject content = readJson(current + "ecs.json");
    content.remove("SYNC_TIME_IF_5_SEC_DIFF");
    writeJson(target, content);
    ASSERT_TRUE(QFile::remove(current + "ecs.json"));
    ASSERT_TRUE(QFile::link(target, current + "ecs.json"));

    Settings owner(paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    ASSERT_TRUE(owner.ecsSettings()->isSaveFailing()) << "the restored key could not be saved";
    testsupport::StandInGui gui;
    velmora::ecs::wiring::reportFailedSaves(owner, gui);
    for (int second = 0; second < 3; ++second)
        owner.ecsSettings()->saveSettings();
    QCoreApplication::processEvents();
    EXPECT_EQ(gui.messagesModel->permanentMessagesList(),
              QStringList{"The settings could not be saved (ecs.json): the changes stay in use until a later save "
                          "succeeds"});
}

// A save that keeps failing is a standing condition: its message stays in view however long the
// failing lasts (not for a while and then only in the log), and goes with the first save that
// succeeds; a new run of failures brings it back.
TEST_F(FailedSaveAnnouncementTest, AFailingSaveStaysInViewUntilASaveSucceeds)
{
    auto const paths = testsupport::makeApplicationFolders(m_dir.path() + "/root");
    Settings owner(paths, nullptr);
    ASSERT_TRUE(owner.loadSettings());
    testsupport::StandInGui gui;
    velmora::ecs::wiring::reportFailedSaves(owner, gui);
    EcsSettings* const store = owner.ecsSettings();
    QStringList const told{
        "The settings could not be saved (ecs.json): the changes stay in use until a later save succeeds"};
    auto const saveOnFullDisk = [store] {
        FileSizeLimit const full(kFullDisk);
        store->saveSettings();
    };
    saveOnFullDisk();
    QCoreApplication::processEvents();
    EXPECT_EQ(gui.messagesModel->permanentMessagesList(), told);
    // Far beyond a timed message's life, with every save failing.
    for (int second = 0; second < 20; ++second) {
        saveOnFullDisk();
        gui.messagesModel->checkMessageTimeout();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(gui.messagesModel->permanentMessagesList(), told);
    store->saveSettings();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gui.messagesModel->permanentMessagesList().isEmpty());
    saveOnFullDisk();
    QCoreApplication::processEvents();
    EXPECT_EQ(gui.messagesModel->permanentMessagesList(), told);
}

// The bridge writes its routes connection file only when the port changed: a start with the same
// port leaves the file as it is, without the save's sync of the disk (the file is not replaced).
class RoutesConnectionFileTest : public SettingsFixture {};

TEST_F(RoutesConnectionFileTest, AStartWithTheSamePortLeavesTheFileAlone)
{
    QByteArray const oldPort = qgetenv("ECS_ROUTES_DB_PORT");
    QString const path = folder() + "presets/routes_database.json";
    auto const inode = [&path] {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    qputenv("ECS_ROUTES_DB_PORT", "5432");
    sim::writeRoutesDatabaseConnection(folder());
    ino_t const first = inode();
    ASSERT_NE(first, ino_t(0));
    QByteArray const written = readBytes(path);
    sim::writeRoutesDatabaseConnection(folder());
    EXPECT_EQ(inode(), first) << "rewritten with the same port";
    EXPECT_EQ(readBytes(path), written);

    qputenv("ECS_ROUTES_DB_PORT", "54321");
    sim::writeRoutesDatabaseConnection(folder());
    EXPECT_EQ(QJsonDocument::fromJson(readBytes(path)).object().value("port").toInt(), 54321);
    qputenv("ECS_ROUTES_DB_PORT", oldPort);
}

} // namespace
