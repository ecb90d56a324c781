// The logbook facade: the tables it publishes and the export to a removable medium on its worker.

#include "CapturingLogger.h"
#include "HostileMedium.h"
#include "LogbookTestTables.h"
#include "RenameProbe.h"
#include "SimLogBook.h"
#include "core/SystemPaths.h"
#include "logbook/LogbookModel.h"

#include <QDateTime>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cerrno>
#include <functional>

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogbookBaseModel;
using velmora::ecs::gui::LogbookModel;

namespace logbookModelTest {

// The text that every status outside 0 to 5 maps to; the tests below also expect it for an empty
// table list, a dropped criterion and a missing store.
constexpr char kUnknown[] = "Export failed.\nUnknown error.";
constexpr char kDone[] = "Export completed successfully.";

// Each test gets a fresh temporary system root holding one medium, STICK, and a simulated store
// holding one track record. The model is initialized on the engine's root context, so its tables
// are published there before any test body runs.
class LogbookModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The media the model lists are looked for under this root, so it is set before the medium
        // folder is made and before the model is initialized.
        qputenv(velmora::ecs::kSystemRootVariable, m_root.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(medium()));
        // The store is installed before initialize() and before the record is inserted, so the
        // track table has one row stamped with the current time to export.
        App::GetInstance()->setLogBook(m_store);
        LogRecordTrack record;
        record.time = QDateTime::currentMSecsSinceEpoch();
        ASSERT_TRUE(m_store->insertTrack({record}));
        m_model.initialize(m_engine.rootContext());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the next test never sees this test's store or
        // root.
        App::GetInstance()->setLogBook({});
        qunsetenv(velmora::ecs::kSystemRootVariable);
        CapturedLogTest::TearDown();
    }

    // A medium is a folder directly under <root>/media; its label is the last component of the
    // path.
    QString medium(QString const& label = QStringLiteral("STICK")) const
    {
        return m_root.path() + "/media/" + label;
    }
    QStringList exported(QString const& label = QStringLiteral("STICK")) const
    {
        // Sorted names of the plain files in the medium's selka_export folder, or an empty list if
        // that folder does not exist.
        return QDir(medium(label) + "/selka_export").entryList(QDir::Files, QDir::Name);
    }
    // Runs one export and answers the text shown for it; the line naming the files written is
    // checked against the export folder and handed out in `files`.
    QString exportTables(QStringList const& tables, QString const& path = {}, QStringList* files = nullptr)
    {
        // The spy is attached before processExport, so a result emitted before the call returns is
        // still counted.
        QSignalSpy shown(&m_model, &LogbookModel::showInfo);
        // An empty path stands for the default medium STICK.
        EXPECT_TRUE(m_model.processExport(path.isEmpty() ? medium() : path, tables, true, true, false));
        // On timeout the empty string is returned, so the caller's text comparison fails instead
        // of reading a missing signal.
        if (!waitFor([&] { return shown.count() == 1; }, "the export result"))
            return {};
        // Busy has already dropped by the time the result is shown.
        EXPECT_FALSE(m_model.isBusy());
        QStringList lines = shown.first().first().toString().split('\n');
        // "File: " is six characters, hence mid(6): "File: a.txt, b.sqlite" gives {"a.txt",
        // "b.sqlite"}, and each name must exist in that medium's export folder.
        if (lines.last().startsWith("File: ")) {
            QStringList const named = lines.takeLast().mid(6).split(", ");
            // The folder's last component is the medium label that exported() takes.
            QString const folder = QFileInfo(path.isEmpty() ? medium() : path).fileName();
            for (QString const& name : named)
                EXPECT_TRUE(exported(folder).contains(name)) << name.toStdString();
            if (files)
                *files = named;
        }
        // The File line has been removed, so callers compare only the result text, such as kDone.
        return lines.join('\n');
    }

    testsupport::TempDir m_root;
    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    QQmlEngine m_engine;
    // The factory ignores the record type and builds a TrackTestTable for every table. Each table
    // is parented to the object the model passes in, so Qt deletes it along with that parent.
    LogbookModel m_model{nullptr, [](LogRecordType, QObject* parent) -> LogbookBaseModel* {
                             auto* table = new TrackTestTable;
                             table->setParent(parent);
                             return table;
                         }};
};


// No SetUp of its own, so the model under test is built with its default, factory-less
// constructor.
class LogbookModelTablesTest : public CapturedLogTest {};

TEST_F(LogbookModelTablesTest, MissingTablesAreLoggedAndLeftNull)
{
    QQmlEngine engine;
    LogbookModel model;
    // Initialization still succeeds and publishes the model itself, although none of its tables
    // could be created.
    EXPECT_TRUE(model.initialize(engine.rootContext()));
    EXPECT_EQ(engine.rootContext()->contextProperty("LogbookModel").value<QObject*>(), &model);
    EXPECT_EQ(model.logbookStandartPosModel(), nullptr);
    EXPECT_EQ(model.logbookSentencesModel(), nullptr);
    // A table that failed to build is not published at all, not even as a null property.
    EXPECT_FALSE(engine.rootContext()->contextProperty("LogbookTrackModel").isValid());
    // Each missing table logs its own failure message at level 4.
    for (char const* failure : {"Failed create logbook standart position model",
                                "Failed create logbook sentences model", "Failed create logbook ENC model",
                                "Failed create logbook Alert model", "Failed create logbook observations model"})
        EXPECT_TRUE(m_log->contains(4, failure)) << failure;
    // Visibility starts false and follows onWidgetVisibilityChanged.
    EXPECT_FALSE(model.widgetVisible());
    model.onWidgetVisibilityChanged(true);
    EXPECT_TRUE(model.widgetVisible());
}

TEST_F(LogbookModelTest, PublishesItsTables)
{
    QQmlContext* context = m_engine.rootContext();
    // All seven names resolve to objects, because the test factory builds a table for each one.
    for (char const* name : {"LogbookTrackModel", "LogbookSentencesModel", "LogbookENCModel",
                             "LogbookAlertsModel", "LogbookSettingsModel", "LogbookEventsModel",
                             "LogbookObservationsModel"})
        EXPECT_NE(context->contextProperty(name).value<QObject*>(), nullptr) << name;
    // The published track table is the same object the getter returns.
    EXPECT_EQ(context->contextProperty("LogbookTrackModel").value<QObject*>(), m_model.logbookStandartPosModel());
}

TEST_F(LogbookModelTest, ResultTextsOfTheStoreStatuses)
{
    struct Case { std::int32_t status; char const* text; };
    // Statuses 0 to 5 each have their own text. The statuses 7, 99 and 100 all fall back to the
    // unknown error.
    for (Case const& c : {Case{0, kDone}, Case{1, "Export failed.\nThe directory is not specified correctly."},
                          Case{2, "Export failed.\nLack of permission to write data"},
                          Case{3, "Export failed.\nThere is not enough free space."},
                          Case{4, "Export failed.\nSQL Query Error"},
                          Case{5, "Export failed.\nError in File System operations."}, Case{7, kUnknown},
                          Case{99, kUnknown}, Case{100, kUnknown}}) {
        EXPECT_EQ(LogbookModel::exportResultText(c.status), c.text) << c.status;
    }
    // The store fails only its next export, with the given status. The text shown proves the
    // status travels from the worker into showInfo.
    m_store->failNextExport(3);
    EXPECT_EQ(exportTables({"track"}), "Export failed.\nThere is not enough free space.");
    m_store->failNextExport(7);
    EXPECT_EQ(exportTables({"track"}), kUnknown);
}

TEST_F(LogbookModelTest, CompleteExportWritesIntoSelkaExportOfTheMedium)
{
    // Exactly two changes: busy going on when the export starts and off when it ends.
    QSignalSpy busy(&m_model, &LogbookModel::isBusyChanged);
    // "nonsense" is dropped. Track and alerts each write a text file, and one database file is
    // written beside them.
    EXPECT_EQ(exportTables({"track", "nonsense", "alerts"}), kDone);
    EXPECT_EQ(busy.count(), 2);
    QStringList const files = exported();
    EXPECT_EQ(files.filter("track_").size(), 1) << files.join(',').toStdString();
    // The alerts table's file is named with the alarms_ prefix.
    EXPECT_EQ(files.filter("alarms_").size(), 1);
    EXPECT_EQ(files.filter(".sqlite").size(), 1);
    EXPECT_EQ(files.size(), 3) << "unlisted table names are ignored";
}

TEST_F(LogbookModelTest, NoTableTickedIsAFailure)
{
    // With no table ticked, the unknown error is reported and nothing is written.
    EXPECT_EQ(exportTables({}), kUnknown);
    EXPECT_TRUE(exported().isEmpty());
}

TEST_F(LogbookModelTest, DroppedCriterionKeepsTheResultAFailure)
{
    // The range runs from 1 to 0, so its end comes before its start and the track table's
    // criterion is rejected.
    m_model.logbookStandartPosModel()->refresh("1", "0", 0); // the track table ends at 0
    EXPECT_EQ(exportTables({"track"}), kUnknown);
    EXPECT_TRUE(m_log->contains(4, "invalid criterias"));

    // The alerts file is still written, but the overall result stays a failure.
    EXPECT_EQ(exportTables({"track", "alerts"}), kUnknown) << "a partial export is no success";
    EXPECT_EQ(exported().filter("alarms_").size(), 1) << "the valid table was still written";
    EXPECT_TRUE(exported().filter("track_").isEmpty());
}

TEST_F(LogbookModelTest, MissingStoreIsAnUnknownError)
{
    // The store is removed after the model was initialized, so the lack is found only when the
    // export runs.
    App::GetInstance()->setLogBook({});
    EXPECT_EQ(exportTables({"track"}), kUnknown);
    EXPECT_TRUE(m_log->contains(4, "External logbook is nullptr"));
}

TEST_F(LogbookModelTest, SecondRequestWhileOneRunsStartsNothing)
{
    QSignalSpy shown(&m_model, &LogbookModel::showInfo);
    // The second call returns true but starts no export: only one result arrives and only the
    // first request's single file is written.
    EXPECT_TRUE(m_model.processExport(medium(), {"track"}, false, true, false));
    EXPECT_TRUE(m_model.processExport(medium(), {"track", "alerts"}, false, true, false));
    ASSERT_TRUE(waitFor([&] { return shown.count() == 1; }, "the export result"));
    // Lets any queued second result arrive before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(exported().size(), 1) << exported().join(',').toStdString();
}

TEST_F(LogbookModelTest, MediumLabelledWithAQuoteExportsWithoutError)
{
    // A quote in the label must not break the listing or the export. Two files are written: the
    // track text and the database.
    ASSERT_TRUE(QDir().mkpath(medium("O'Brien")));
    EXPECT_EQ(m_model.getExportMedia().filter("O'Brien").size(), 1);
    EXPECT_EQ(exportTables({"track"}, medium("O'Brien")), kDone);
    EXPECT_EQ(exported("O'Brien").size(), 2);
}

TEST_F(LogbookModelTest, OnlyAListedMediumIsAccepted)
{
    testsupport::TempDir elsewhere;
    // LINK is a symbolic link to STICK, so it reaches a listed medium by another name.
    ASSERT_TRUE(QFile::link(medium(), m_root.path() + "/media/LINK"));
    // The paths tried are one outside media, one through "..", the link, the media root itself, an
    // empty path, and a subfolder of a medium. Each is refused at once: processExport returns
    // false and the error is shown before it returns.
    for (QString const& path : {elsewhere.path(), medium() + "/../STICK", m_root.path() + "/media/LINK",
                                m_root.path() + "/media", QString(), medium() + "/sub"}) {
        QSignalSpy shown(&m_model, &LogbookModel::showInfo);
        EXPECT_FALSE(m_model.processExport(path, {"track"}, true, true, false)) << path.toStdString();
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.first().first().toString(), "Export failed.\nThe directory is not specified correctly.");
    }
    // Refused requests leave no trace: nothing appears in the outside folder and no export folder
    // is made on the medium.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(medium() + "/selka_export"));
    EXPECT_FALSE(m_model.isBusy());
}

// A medium with no room left refuses the export's folder: the officer reads that there is no room;
// a read-only one refuses it too, and he reads that nothing may be written there.
TEST_F(LogbookModelTest, AFullMediumIsSaidToHaveNoFreeSpace)
{
    struct Case {
        int error;
        char const* told;
    };
    for (Case const& c : {Case{ENOSPC, "Export failed.\nThere is not enough free space."},
                          Case{EROFS, "Export failed.\nLack of permission to write data"}}) {
        // Every directory creation below the medium now fails with this errno until reset().
        // ENOSPC is reported as a lack of free space, and EROFS as a lack of write permission.
        renameprobe::failMkdirsBelow(medium(), c.error);
        EXPECT_EQ(exportTables({"track"}), c.told);
        renameprobe::reset();
        // Hidden entries are counted too, so not even a partly made folder may remain.
        EXPECT_TRUE(QDir(medium()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// The export folder reached through a link is refused: nothing is written where it leads.
TEST_F(LogbookModelTest, AnExportFolderThatIsALinkIsRefused)
{
    testsupport::TempDir elsewhere;
    // The medium's export folder is a symbolic link to a folder outside the medium.
    ASSERT_TRUE(QFile::link(elsewhere.path(), medium() + "/selka_export"));
    EXPECT_EQ(exportTables({"track", "alerts"}), "Export failed.\nThe directory is not specified correctly.");
    EXPECT_TRUE(m_log->contains(4, "Export refused: a link on the way to")) << "the log names the reason";
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // Without the link the same medium takes the export.
    QFile::remove(medium() + "/selka_export");
    // The refusal comes from the link itself, not from the medium.
    EXPECT_EQ(exportTables({"track"}), kDone);
}

// Links in the export folder under the names the logbook is about to write (each table's text and
// the database, for the coming seconds): nothing outside is written or made, the files take free
// names, and the message names them.
class LogbookExportLinkTest : public LogbookModelTest, public ::testing::WithParamInterface<testsupport::PlantedLink> {};

TEST_P(LogbookExportLinkTest, NothingOutsideIsWrittenAndTheFilesTakeFreeNames)
{
    // Links are planted under every name the export could pick in the coming seconds, both as
    // links to a file outside and as dangling links. damage() lists any change found outside the
    // medium and must come back empty.
    testsupport::HostileMedium stick(medium(), m_root.path() + "/outside");
    stick.plant(testsupport::namesOfTheComingSeconds({"selka_export/track_%1.txt", "selka_export/logbook_%1.sqlite"},
                                                     "yyyyMMdd_hhmmss"),
                GetParam());

    QStringList files;
    EXPECT_EQ(exportTables({"track"}, {}, &files), kDone);
    EXPECT_EQ(stick.damage().toStdString(), "");
    ASSERT_EQ(files.size(), 2);
    // The medium ends up holding exactly the two files the message names.
    EXPECT_EQ(stick.files(), (QStringList{"selka_export/" + files[0], "selka_export/" + files[1]}));
    for (QString const& file : files)
        EXPECT_TRUE(file.contains(QRegularExpression("_\\d{6}_2\\.(txt|sqlite)$"))) << file.toStdString();
}

// The whole test runs once with a link to an outside file and once with a dangling link; nameOf
// names each run.
INSTANTIATE_TEST_SUITE_P(Links, LogbookExportLinkTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

} // namespace logbookModelTest
