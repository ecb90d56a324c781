// The radar recordings: the list of the records folder, the selection, recording by the radar
// module's events and the export to a removable medium.

#include "RadarSettingsFixture.h"
#include "HostileMedium.h"
#include "core/GuiShell.h"
#include "core/SystemPaths.h"
#include "radar/RadarRecordModel.h"
#include "radar/RadarSensorSettingsModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <map>
#include <memory>

using velmora::ecs::gui::RadarRecordModel;
using velmora::ecs::gui::RadarSensorSettingsModel;
using testsupport::waitFor;

namespace {

// The status line and the radar settings model of a GUI shell.
class RecordingShell : public velmora::ecs::gui::GuiShell {
public:
    // Every query returns an empty or fixed value and every action does nothing, except the two
    // permanent-message overrides. Those record into `permanent`, so a test can read what the
    // record model put on the status line.
    QObject* getScene(QString const&, unsigned) const override { return nullptr; }
    velmora::ecs::gui::ChartWindow* getWindow(unsigned) const override { return nullptr; }
    void addMessage(QString const&, int) override {}
    void addMessage(QString const&) override {}
    void addPermanentMessage(QString const& key, QString const& message) override { permanent[key] = message; }
    void removePermanentMessage(QString const& key) override { permanent.erase(key); }
    QImage grabScreen() const override { return {}; }
    bool shootScreen(QString const&) override { return false; }
    bool isAdminPrivilegesEnabled() const override { return false; }
    double scaleFactor() const override { return 1.0; }
    double dpi() const override { return 96.0; }
    void processDisplayBright() override {}

    // Keyed by message key. Adding a key twice keeps the last message, and removing an absent key
    // does nothing because std::map::erase just returns 0.
    std::map<QString, QString> permanent;
};

// Each test gets a temporary root holding a records folder and a medium folder, and a fresh record
// model. The model reaches the settings model m_radars through the shell.
class RadarRecordModelTest : public RadarSettingsFixture {
protected:
    void SetUp() override
    {
        RadarSettingsFixture::SetUp();
        // Set before the model is built and unset in TearDown, so each test starts with the system
        // root at its own temporary folder.
        qputenv(velmora::ecs::kSystemRootVariable, m_root.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(records()));
        ASSERT_TRUE(QDir().mkpath(medium()));
        // Must be in place before makeModel. The model finds the current radar through this
        // pointer, which is why changing m_radars later changes what startRecord sends.
        m_shell.radarSensorSettingsModel = &m_radars;
        m_model = makeModel();
    }
    void TearDown() override
    {
        // Releases the model while the root folder, shell and settings model it uses still exist.
        // Otherwise the model would only go after RadarSettingsFixture::TearDown, when members are
        // destroyed.
        m_model.reset();
        qunsetenv(velmora::ecs::kSystemRootVariable);
        RadarSettingsFixture::TearDown();
    }
    std::unique_ptr<RadarRecordModel> makeModel()
    {
        // The model gets the records folder and no parent. The access lambda captures this, so the
        // model must not outlive the fixture.
        auto model = std::make_unique<RadarRecordModel>(records(), nullptr);
        model->setGuiAccess([this] { return &m_shell; });
        // The tester is bound to each new model and checks rowCount, data and the reset and change
        // signals for consistency whenever the model changes. It has to go before the model it
        // watches.
        m_tester = std::make_unique<QAbstractItemModelTester>(model.get());
        return model;
    }

    QString records() const { return m_root.path() + "/data/RadarRecords"; }
    // The export target. Exports create a RadarRecords folder beneath it.
    QString medium() const { return m_root.path() + "/media/STICK"; }
    // A record of `size` bytes, modified `age` seconds ago.
    void writeRecord(QString const& name, qint64 size, int age = 0, QString const& folder = {})
    {
        // With no folder given, the file goes to the records folder. Tests pass the medium's
        // folder to plant files there.
        QFile file((folder.isEmpty() ? records() : folder) + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Filled with 'r' bytes so contentOf can tell files apart by length, for example 5 and 20
        // bytes for the two b.db files.
        file.write(QByteArray(int(size), 'r'));
        // Flushed before the time is set, so a later write-back cannot overwrite the modification
        // time that the newest-first order depends on.
        ASSERT_TRUE(file.flush());
        // An age of 100 gives a time 100 s in the past, so a larger age sorts lower in the list.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }
    QStringList names() const
    {
        QStringList rows;
        for (int row = 0; row < m_model->rowCount(); ++row)
            rows << m_model->data(m_model->index(row), RadarRecordModel::NameRole).toString();
        return rows;
    }
    // Gives the formatted size text, or an invalid QVariant once the file is gone.
    QVariant size(int row) const { return m_model->data(m_model->index(row), RadarRecordModel::SizeRole); }
    // Runs one export and answers what it reported.
    QString exportTo(QString const& path)
    {
        // The spy must exist before exportSelected, because a rejected target is reported
        // synchronously.
        QSignalSpy reported(m_model.get(), &RadarRecordModel::exportProcessChanged);
        m_model->exportSelected(path);
        // Waits for exactly one result and for the export flag to drop. On timeout, "no result"
        // makes the caller's comparison fail with a readable value.
        if (!waitFor([&] { return reported.count() == 1 && !m_model->isExporting(); }, "the export result"))
            return "no result";
        return reported.first().first().toString();
    }
    QByteArray contentOf(QString const& path) const
    {
        QFile file(path);
        // "missing" for an unreadable file, so a comparison fails instead of matching empty
        // content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }

    testsupport::TempDir m_root;
    // Owned here and handed to the shell by pointer, so it outlives the model that reads it.
    RadarSensorSettingsModel m_radars;
    RecordingShell m_shell;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<RadarRecordModel> m_model;
};

TEST_F(RadarRecordModelTest, OnlyDatabaseFilesAreListedNewestFirstWithTheirSizes)
{
    writeRecord("a.db", 1536, 100);
    writeRecord("d.db", 3 * 1024 * 1024, 10);
    writeRecord("b.txt", 10);
    // A folder named like a record must not be listed.
    ASSERT_TRUE(QDir().mkpath(records() + "/c.db"));

    m_model->refresh();

    // Only regular .db files appear, newest first: d.db was modified 10 s ago and a.db 100 s ago.
    // b.txt and the folder c.db are skipped.
    EXPECT_EQ(names(), (QStringList{"d.db", "a.db"}));
    // Binary units with two decimals: 3*1024*1024 bytes gives 3.00 MiB and 1536/1024 gives 1.50
    // KiB.
    EXPECT_EQ(size(0), "3.00 MiB");
    EXPECT_EQ(size(1), "1.50 KiB");
    EXPECT_EQ(m_model->data(m_model->index(1), RadarRecordModel::SelectedRole), false);
    // DisplayRole answers false, the same as the selection role of an unselected row.
    EXPECT_EQ(m_model->data(m_model->index(1), Qt::DisplayRole), false);
    EXPECT_EQ(m_model->roleNames().value(RadarRecordModel::NameRole), "NameRole");
    // NameRole is Qt::UserRole + 1, that is 256 + 1.
    EXPECT_EQ(int(RadarRecordModel::NameRole), 257);

    // Without a refresh the row stays, but its size is read from disk again and comes back
    // invalid.
    ASSERT_TRUE(QFile::remove(records() + "/a.db"));
    EXPECT_FALSE(size(1).isValid());
}

// An empty records path makes refresh log an error and return without a model reset, so a view
// keeps what it shows.
TEST_F(RadarRecordModelTest, WithoutARecordsFolderTheListStaysAsItIs)
{
    RadarRecordModel model(QString(), nullptr);
    QSignalSpy reset(&model, &RadarRecordModel::modelReset);
    model.refresh();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "records dir path is empty"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(RadarRecordModelTest, RecordingAsksForTheCurrentRadar)
{
    QSignalSpy messages(m_model.get(), &RadarRecordModel::exportProcessChanged);
    // With no current radar, startRecord reports the problem through exportProcessChanged and
    // sends nothing under 71.
    m_model->startRecord(true);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().first(), "No radar is active: choose a radar in the radar list, then start the record.");
    EXPECT_TRUE(sent(71).empty());

    // Key -1 holds the global settings, here radar 2 as current.
    m_radars.setSettingsMap({{-1, {{"RadarCurrentId", 2}}}, {2, {{"DisplayedName", "S-band"}}}});
    forgetSent();
    m_model->startRecord(true);
    auto const started = sent(71);
    ASSERT_EQ(started.size(), 1u);
    // The event carries the current radar id and the flag passed to startRecord.
    EXPECT_EQ((std::any_cast<std::tuple<int, bool>>(started.front())), std::make_tuple(2, true));
    // Sending the request does not set the recording flag; the confirmation through
    // recordingStarted does.
    EXPECT_FALSE(m_model->isRecording());

    m_model->stopRecord();
    auto const stopped = sent(72);
    ASSERT_EQ(stopped.size(), 1u);
    // stopRecord sends 72 with the value 0.
    EXPECT_EQ(std::any_cast<int>(stopped.front()), 0);
}

TEST_F(RadarRecordModelTest, TheRadarModulesConfirmationsShowTheRecordingAndKeepItsSizeCurrent)
{
    writeRecord("old.db", 10, 100);
    writeRecord("now.db", 10);
    // With this on, the model keeps updating the size of the file being recorded, which the
    // dataChanged wait below observes.
    m_model->setRefreshWhenRecording(true);
    QSignalSpy changed(m_model.get(), &RadarRecordModel::dataChanged);

    // The confirmation carries the path as a std::string. It shows the permanent message and
    // reloads the list, with now.db as the newest row 0.
    m_model->recordingStarted((records() + "/now.db").toStdString());

    EXPECT_TRUE(m_model->isRecording());
    EXPECT_EQ(m_shell.permanent["RadarRecord"], "Radar image is recording");
    EXPECT_EQ(names(), (QStringList{"now.db", "old.db"}));
    // Up to 5 s for a size update of the recording row.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.first().first().toModelIndex().row(), 0);

    // Stopping removes the permanent message and leaves the list as it was.
    m_model->recordingStopped();
    EXPECT_FALSE(m_model->isRecording());
    EXPECT_EQ(m_shell.permanent.count("RadarRecord"), 0u);
    EXPECT_EQ(names(), (QStringList{"now.db", "old.db"}));
}

TEST_F(RadarRecordModelTest, SelectionFlagsFollowTheRows)
{
    // Nothing to select: the page offers "Select all", never "Deselect all".
    m_model->selectAll();
    // With no rows, selectAll selects nothing, so allSelected stays false.
    EXPECT_FALSE(m_model->allSelected());
    EXPECT_FALSE(m_model->isSelected());

    writeRecord("a.db", 10, 20);
    writeRecord("b.db", 10, 10);
    m_model->refresh();
    EXPECT_FALSE(m_model->allSelected());
    m_model->setSelection(0, true);
    m_model->setSelection(1, true);
    // Setting row 1 again changes nothing, and rows 2 and -1 are out of range and ignored. The two
    // real rows make allSelected true.
    m_model->setSelection(1, true);
    m_model->setSelection(2, true);
    m_model->setSelection(-1, true);
    EXPECT_TRUE(m_model->allSelected());
    EXPECT_EQ(m_model->data(m_model->index(1), RadarRecordModel::SelectedRole), true);

    // Clearing one row drops allSelected, while isSelected stays true as long as a row is still
    // selected.
    m_model->setSelection(0, false);
    EXPECT_FALSE(m_model->allSelected());
    EXPECT_TRUE(m_model->isSelected());

    // selectAll toggles. From a partial selection it selects every row, and when all rows are
    // selected it clears them.
    m_model->selectAll();
    EXPECT_TRUE(m_model->allSelected());
    m_model->selectAll();
    EXPECT_FALSE(m_model->allSelected());
    EXPECT_FALSE(m_model->isSelected());
}

TEST_F(RadarRecordModelTest, DeletingRemovesTheSelectedFilesAndReloads)
{
    writeRecord("a.db", 10, 20);
    writeRecord("b.db", 10, 10);
    m_model->refresh();
    // Row 1 is a.db, the older file.
    m_model->setSelection(1, true);
    // Deletes the file on disk, reloads the list and clears the selection.
    m_model->deleteSelectedRecords();
    EXPECT_EQ(names(), (QStringList{"b.db"}));
    EXPECT_FALSE(QFile::exists(records() + "/a.db"));
    EXPECT_FALSE(m_model->isSelected());
    EXPECT_FALSE(m_model->allSelected());
}

TEST_F(RadarRecordModelTest, AListEmptiedByADeleteOrARefreshHasNothingSelected)
{
    writeRecord("a.db", 10, 20);
    writeRecord("b.db", 10, 10);
    m_model->refresh();
    m_model->selectAll();
    ASSERT_TRUE(m_model->allSelected());
    // Deleting every row must not leave allSelected true over an empty list, and a later refresh
    // keeps it false.
    m_model->deleteSelectedRecords();
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_FALSE(m_model->allSelected());
    EXPECT_FALSE(m_model->isSelected());

    m_model->refresh();
    EXPECT_FALSE(m_model->allSelected());
}

TEST_F(RadarRecordModelTest, AnEmptySelectionExportsSuccessfully)
{
    // With nothing selected, the export still creates the RadarRecords folder and reports success
    // without a file list.
    EXPECT_EQ(exportTo(medium()), "Export completed successfully.");
    EXPECT_TRUE(QFileInfo(medium() + "/RadarRecords").isDir());
}

TEST_F(RadarRecordModelTest, AFileAlreadyOnTheMediumIsKeptAndTheCopyTakesAFreeName)
{
    writeRecord("a.db", 10, 20);
    writeRecord("b.db", 20, 10);
    ASSERT_TRUE(QDir().mkpath(medium() + "/RadarRecords"));
    // A shorter b.db already on the medium must survive the export.
    writeRecord("b.db", 5, 0, medium() + "/RadarRecords");
    m_model->refresh();
    m_model->setSelection(0, true);
    m_model->setSelection(1, true);

    // A clashing name gets _2 before its extension. The message lists files in row order, with the
    // newer b.db first.
    EXPECT_EQ(exportTo(medium()), "Export completed successfully. File: b_2.db, a.db");
    EXPECT_EQ(contentOf(medium() + "/RadarRecords/b.db"), QByteArray(5, 'r'));
    EXPECT_EQ(contentOf(medium() + "/RadarRecords/b_2.db"), QByteArray(20, 'r'));
    EXPECT_EQ(contentOf(medium() + "/RadarRecords/a.db"), QByteArray(10, 'r'));
}

// Links under the records' names on the medium: nothing outside is written or made.
class RadarExportLinkTest : public RadarRecordModelTest,
                            public ::testing::WithParamInterface<testsupport::PlantedLink> {};

// HostileMedium plants a link at RadarRecords/a.db that points either to a file outside or to
// nothing. The export must not follow it, so the copy takes a_2.db, and damage() reports nothing
// changed outside.
TEST_P(RadarExportLinkTest, NothingOutsideIsWrittenAndTheCopiesTakeFreeNames)
{
    writeRecord("a.db", 10, 20);
    m_model->refresh();
    m_model->selectAll();
    testsupport::HostileMedium stick(medium(), m_root.path() + "/outside");
    stick.plant({"RadarRecords/a.db"}, GetParam());
    EXPECT_EQ(exportTo(medium()), "Export completed successfully. File: a_2.db");
    EXPECT_EQ(stick.damage().toStdString(), "");
    EXPECT_EQ(stick.files(), QStringList{"RadarRecords/a_2.db"});
}

// The third argument turns each PlantedLink into a test-name suffix through nameOf.
INSTANTIATE_TEST_SUITE_P(Links, RadarExportLinkTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST_F(RadarRecordModelTest, ATargetFolderThatCannotBeMadeStopsTheExport)
{
    writeRecord("a.db", 10);
    // A plain file named RadarRecords on the medium takes the place of the target folder.
    writeRecord("RadarRecords", 1, 0, medium());
    m_model->refresh();
    m_model->selectAll();
    EXPECT_EQ(exportTo(medium()), "An error occurred while exporting. Failed to create directory");
}

TEST_F(RadarRecordModelTest, OnlyAListedMediumIsWrittenTo)
{
    writeRecord("a.db", 10);
    m_model->refresh();
    m_model->selectAll();
    testsupport::TempDir elsewhere;
    // Refused targets: a folder outside media, a path that reaches the medium only through '..',
    // the media folder itself, and an empty string. Each is rejected synchronously with one
    // generic error and no export left running.
    for (QString const& path : {elsewhere.path(), medium() + "/../STICK", m_root.path() + "/media", QString()}) {
        QSignalSpy reported(m_model.get(), &RadarRecordModel::exportProcessChanged);
        m_model->exportSelected(path);
        ASSERT_EQ(reported.count(), 1) << path.toStdString();
        EXPECT_EQ(reported.first().first(), "An error occurred while exporting.");
        EXPECT_FALSE(m_model->isExporting());
    }
    // The outside folder must not even get the target folder.
    EXPECT_FALSE(QFile::exists(elsewhere.path() + "/RadarRecords"));
}

TEST_F(RadarRecordModelTest, ExportsRunOneAfterAnotherOnTheSelectionOfTheirStart)
{
    writeRecord("a.db", 1024 * 1024, 20);
    writeRecord("b.db", 10, 10);
    m_model->refresh();
    m_model->setSelection(1, true);
    QSignalSpy reported(m_model.get(), &RadarRecordModel::exportProcessChanged);
    // The first export still copies a 1 MiB file when the second starts, and each copies the
    // selection as it stood when exportSelected was called.
    m_model->exportSelected(medium());
    m_model->setSelection(1, false);
    m_model->setSelection(0, true);
    m_model->exportSelected(medium());
    ASSERT_TRUE(waitFor([&] { return reported.count() == 2; }, "both export results"));
    QStringList messages{reported.at(0).first().toString(), reported.at(1).first().toString()};
    // Sorted, so the comparison does not depend on which result arrives first.
    messages.sort();
    EXPECT_EQ(messages, (QStringList{"Export completed successfully. File: a.db",
                                     "Export completed successfully. File: b.db"}));
    EXPECT_EQ(QDir(medium() + "/RadarRecords").entryList(QDir::Files, QDir::Name), (QStringList{"a.db", "b.db"}));
}

TEST_F(RadarRecordModelTest, TheModelWaitsForARunningExportWhenDestroyed)
{
    writeRecord("a.db", 8 * 1024 * 1024);
    m_model->refresh();
    m_model->selectAll();
    m_model->exportSelected(medium());
    // The tester goes first because it watches the model.
    m_tester.reset();
    // Destruction waits for the running copy, so the full 8 MiB is on the medium afterwards.
    m_model.reset();
    EXPECT_EQ(QFileInfo(medium() + "/RadarRecords/a.db").size(), 8 * 1024 * 1024);
}

} // namespace
