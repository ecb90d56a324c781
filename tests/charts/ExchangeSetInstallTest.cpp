// Real exchange sets from a temporary medium, through the chart data widget model and the
// stand-in engine holding the generated S-57 cells: a set installs from its folder, a tar.gz and a
// zip archive; again it is already installed; its update sets follow in sequence, and an update
// that skips one, is of another edition or has no base is not installed; an altered CRC, a damaged
// archive, a cut catalogue, an unreadable cell or update give error lines, leave the store as it
// was and nothing in the temporary folder. Also the catalogue's ISO 8211 form.

#include "AllocationProbe.h"
#include "ChartFixture.h"
#include "ChartTestFiles.h"
#include "HostileMedium.h"
#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimInstallation.h"
#include "SimIso8211.h"
#include "SimLogBook.h"
#include "SimS57Update.h"
#include "TestArchives.h"
#include "TestSupport.h"
#include "charts/SencTreeModel.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"
#include "core/Archiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using velmora::ecs::App;
using velmora::ecs::gui::SencWidgetModel;

namespace {

// The result lines of the three cells of the generated base set, in the order the journal gives
// them after its dataset line on a first installation into a new dataset.
QStringList const kNewCells{"Cell VM4GENA1 edition 3 update 0 installed without warnings and errors.",
                            "Cell VM5GENB1 edition 1 update 0 installed without warnings and errors.",
                            "Cell VM5GENC1 edition 2 update 0 installed without warnings and errors."};

// Copies every file below from to the same relative path below to, making folders as needed;
// ASSERT_TRUE inside this void helper only returns from it, so the calling test goes on after a
// failed copy.
void copyFolder(QString const& from, QString const& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString const file = it.next();
        QString const target = to + "/" + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

using chartfiles::readAll;
using chartfiles::writeAll;

class ExchangeSetInstallTest : public ChartFixture {
protected:
    // TMPDIR points at m_tmp so temporary files land where temporaryFolderEmpty looks, and
    // ECS_SYSTEM_ROOT at m_root, which holds the store and the media folder; the engine and
    // logbook are registered with App before the widget model is made.
    void SetUp() override
    {
        ChartFixture::SetUp();
        // Kept so TearDown can put the caller's TMPDIR back.
        m_savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        qputenv("ECS_SYSTEM_ROOT", m_root.path().toUtf8());
        // The store lives under m_root and its message callback drops every message.
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        m_store->load();
        m_engine->senc().setStore(m_store);
        // The engine draws into the main scene's sim, whose overlay drawnCells and drawnLights
        // read.
        m_engine->senc().setScenes({&m_main->sim()});
        m_main->sim().createCustomLayer(sim::SimSdkScene::kCellBoundaryLayer);
        App::GetInstance()->setSdkManager(m_engine);
        App::GetInstance()->setLogBook(m_logbook);
        m_model = std::make_unique<SencWidgetModel>();
        // The tree model's lookups answer only "main"; any other scene name gives nullptr.
        m_model->GetSencTreeModel()->setSceneAccess(
            {[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
             [this](QString const& name) -> IScene* { return name == "main" ? m_main.get() : nullptr; }});
    }
    void TearDown() override
    {
        // Undone in reverse order: the model first, then App's links, then the environment, so no
        // later test sees this one's engine, logbook or folders.
        m_model.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        qunsetenv("ECS_SYSTEM_ROOT");
        qputenv("TMPDIR", m_savedTmp);
        ChartFixture::TearDown();
    }

    // The medium folder under m_root/media, where the scan in install finds the sources of these
    // tests.
    QString stick() const { return m_root.path() + "/media/STICK"; }
    // The generated set's ENC_ROOT on the medium.
    QString setOnStick() const { return stick() + "/ENC_ROOT"; }
    void putSetOnStick() { copyFolder(sim::generatedEncFolder() + "/ENC_ROOT", setOnStick()); }
    // A generated update set (ENC_UPD_001, ENC_UPD_002) on the medium; gives its folder there.
    QString putUpdateSetOnStick(QString const& set)
    {
        copyFolder(sim::generatedEncFolder() + "/" + set, stick() + "/" + set);
        return stick() + "/" + set;
    }
    // A set of one update file of VM5GENB1 with the given DSID edition and update (a renamed light).
    QString putCraftedUpdateOnStick(int edition, int update, QByteArray const& bytes = {})
    {
        // The update padded to three digits, so update 1 gives set CRAFTED_001 and file
        // VM5GENB1.001.
        QString const number = QString::number(update).rightJustified(3, '0');
        QString const set = stick() + "/CRAFTED_" + number;
        QByteArray file = bytes;
        // Without given bytes a real update is built from the base cell, setting attribute 116 of
        // feature 75 to "crafted" and stamping the given edition and update; given bytes are
        // written unchanged, as the damage, special-file and size tests need.
        if (file.isEmpty()) {
            sim::S57UpdateWriter writer;
            QString error;
            EXPECT_TRUE(writer.open(readAll(sim::generatedEncFolder() + "/ENC_ROOT/VM5GENB1/VM5GENB1.000"), error));
            writer.modifyAttributes(writer.featureOf(75), {{116, "crafted"}});
            file = writer.write(edition, update, "20260501");
        }
        QDir().mkpath(set + "/VM5GENB1");
        writeAll(set + "/VM5GENB1/VM5GENB1." + number, file);
        // The single catalogue entry uses the backslash path form, the cell's bounds and the CRC
        // of the bytes actually written, so a CRC check passes and only the content decides.
        writeAll(set + "/CATALOG.031", sim::iso8211::writeCatalogue({{"VM5GENB1\\VM5GENB1." + number, {}, "BIN", 60.08,
                                                                      5.04, 60.14, 5.16, sim::iso8211::crcText(file)}}));
        return set;
    }
    // The update number of the stored cell; -1 when it is not stored.
    int storedUpdate(QString const& dataset, QString const& cell) const
    {
        // The first cell matching both dataset and cell name gives its update number.
        for (auto const& stored : m_store->datasets()) {
            for (auto const& content : stored.cells) {
                if (stored.name == dataset && content.cell.name == cell)
                    return content.cell.updateNumber;
            }
        }
        return -1;
    }

    // Scans, installs the hit ending in `source` into the dataset, and gives the summary shown.
    QString install(QString const& source, QString const& dataset = "NEW_SET")
    {
        // The spy is set before the scan so no hit is missed; a hit counts only when its second
        // argument equals source exactly, so source must be written as the scan reports it.
        QSignalSpy hits(m_model.get(), &SencWidgetModel::fileFounded);
        m_model->btnScanEncsClicked();
        EXPECT_TRUE(testsupport::waitFor([&] { return !m_model->isSearching(); }, "the scan's end"));
        QString path;
        for (auto const& hit : hits) {
            if (hit.at(1).toString() == source)
                path = source;
        }
        EXPECT_FALSE(path.isEmpty()) << "not found by the scan: " << source.toStdString();
        QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);
        // A refused request returns at once, without waiting for an installation.
        if (!m_model->installCharts(path, dataset))
            return "refused";
        EXPECT_TRUE(testsupport::waitFor([&] { return !m_model->isInstalling(); }, "the installation's end"));
        // The last showInfo carries the summary; an empty string means none was shown.
        return infos.isEmpty() ? QString() : infos.last().at(0).toString();
    }

    QStringList lastJournalLines()
    {
        // Asks the logbook for one installation record over the whole time range; its text is JSON
        // whose "results" array holds the lines, and no record gives an empty list.
        std::vector<LogRecordEncInstall> records;
        std::uint64_t count = 0;
        EXPECT_TRUE(m_logbook->getEncInstall(0, std::numeric_limits<std::int64_t>::max(), 1, 1, records, count));
        if (records.empty())
            return {};
        QStringList lines;
        for (QJsonValue const& line :
             QJsonDocument::fromJson(QByteArray::fromStdString(records.front().text)).object().value("results").toArray())
            lines << line.toString();
        return lines;
    }

    QStringList storedCells(QString const& dataset) const
    {
        QStringList names;
        for (auto const& stored : m_store->datasets()) {
            if (stored.name == dataset) {
                for (auto const& cell : stored.cells)
                    names << cell.cell.name;
            }
        }
        return names;
    }

    // Finds the top-level row named after the dataset and lists its children's names, sorted so
    // the comparison does not depend on the tree's order.
    QStringList treeCells(QString const& dataset) const
    {
        QStringList names;
        auto* tree = m_model->GetSencTreeModel();
        for (int row = 0; row < tree->rowCount(); ++row) {
            QModelIndex const index = tree->index(row, 0);
            if (tree->data(index, velmora::ecs::gui::SencTreeModel::nameRole).toString() != dataset)
                continue;
            for (int child = 0; child < tree->rowCount(index); ++child)
                names << tree->data(tree->index(child, 0, index), velmora::ecs::gui::SencTreeModel::nameRole).toString();
        }
        names.sort();
        return names;
    }

    // The names of the lights the scene's painter draws.
    QStringList drawnLights() const
    {
        QStringList names;
        // Before any installation there is no installed chart and the list stays empty.
        if (auto const chart = m_main->sim().overlay().installedChart) {
            for (auto const& aid : chart->aids())
                names << aid.name;
        }
        return names;
    }

    // The cells whose features the scene's painter draws.
    QStringList drawnCells() const
    {
        QStringList names;
        if (auto const chart = m_main->sim().overlay().installedChart) {
            for (auto const& cell : chart->cells())
                names << cell->data().name;
        }
        return names;
    }

    // Hidden entries count too, so a leftover whose name starts with a dot still fails the check.
    bool temporaryFolderEmpty() const { return QDir(m_tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    testsupport::TempDir m_tmp;
    QByteArray m_savedTmp;
    std::shared_ptr<sim::SimEncStore> m_store;
    // Made with the fixture and shared with App in SetUp.
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimLogBook> m_logbook = std::make_shared<sim::SimLogBook>();
    std::unique_ptr<SencWidgetModel> m_model;
};

// How the base set reaches the installation: as its folder, a tar.gz or a zip archive.
enum class Packing { Folder, TarGz, Zip };

class ExchangeSetSources : public ExchangeSetInstallTest, public ::testing::WithParamInterface<Packing> {};

TEST_P(ExchangeSetSources, InstallTheGeneratedSetSoTheTreeAndThePainterHaveItsCells)
{
    putSetOnStick();
    QString source = setOnStick();
    // The archive is written from the folder, then the folder is removed so only the archive
    // remains as a source.
    if (GetParam() == Packing::TarGz) {
        source = stick() + "/charts.tar.gz";
        ASSERT_EQ(Archiver().archiveDirectory(setOnStick().toStdWString(), source.toStdWString(), true, {}), 0);
        QDir(setOnStick()).removeRecursively();
    } else if (GetParam() == Packing::Zip) {
        source = stick() + "/CHARTS.ZIP";
        // Each file goes into the zip as a regular file under ENC_ROOT/ with its relative path,
        // for example ENC_ROOT/VM5GENB1/VM5GENB1.000.
        std::vector<TestEntry> entries;
        QDirIterator it(setOnStick(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString const file = it.next();
            entries.push_back({("ENC_ROOT/" + QDir(setOnStick()).relativeFilePath(file)).toStdString(), AE_IFREG,
                               readAll(file).toStdString()});
        }
        writeArchive(source, entries, Format::Zip);
        QDir(setOnStick()).removeRecursively();
    }

    // All three packings must give the same summary, journal, tree, store and drawn cells.
    EXPECT_EQ(install(source), "The installation was successful.");

    EXPECT_EQ(lastJournalLines(), QStringList{"Installation into dataset NEW_SET."} + kNewCells);
    QStringList const cells{"VM4GENA1", "VM5GENB1", "VM5GENC1"};
    EXPECT_EQ(treeCells("NEW_SET"), cells);
    QStringList stored = storedCells("NEW_SET");
    stored.sort();
    EXPECT_EQ(stored, cells);
    for (QString const& cell : cells)
        EXPECT_TRUE(drawnCells().contains(cell)) << cell.toStdString();
    // An empty temporary folder shows that extracted copies were removed after the installation.
    EXPECT_TRUE(temporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Packings, ExchangeSetSources, ::testing::Values(Packing::Folder, Packing::TarGz, Packing::Zip));

TEST_F(ExchangeSetInstallTest, InstallingTheSetAgainSaysEachCellIsAlreadyInstalled)
{
    putSetOnStick();
    ASSERT_EQ(install(setOnStick()), "The installation was successful.");

    // The same cells at the same edition and update are already in NEW_SET, so each gives a
    // warning rather than an error.
    EXPECT_EQ(install(setOnStick()), "The installation passed with warnings (see installation log).");

    EXPECT_EQ(lastJournalLines(),
              (QStringList{"Installation into dataset NEW_SET.",
                           "Cell VM4GENA1 edition 3 update 0 installed with warnings. Cell already installed",
                           "Cell VM5GENB1 edition 1 update 0 installed with warnings. Cell already installed",
                           "Cell VM5GENC1 edition 2 update 0 installed with warnings. Cell already installed"}));
}

TEST_F(ExchangeSetInstallTest, UpdateSetsInstallInSequenceAfterTheBaseAndAgainAreAlreadyInstalled)
{
    putSetOnStick();
    QString const first = putUpdateSetOnStick("ENC_UPD_001");
    QString const second = putUpdateSetOnStick("ENC_UPD_002");
    ASSERT_EQ(install(setOnStick()), "The installation was successful.");
    // The repeated base leaves every cell at update 0, so update 1 still follows in sequence.
    ASSERT_EQ(install(setOnStick()), "The installation passed with warnings (see installation log).");

    EXPECT_EQ(install(first), "The installation was successful.");
    EXPECT_EQ(lastJournalLines(), (QStringList{"Installation into dataset NEW_SET.",
                                               "Cell VM5GENB1 edition 1 update 1 installed without warnings and errors."}));
    EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 1);
    // Exactly one update file is kept for the cell.
    EXPECT_EQ(m_store->updateFiles("NEW_SET", "VM5GENB1").size(), 1);
    // Update 1 renames the light, so the painter draws the new name and no longer the old one.
    EXPECT_TRUE(drawnLights().contains("VM5GENB1 light renamed")) << drawnLights().join(',').toStdString();
    EXPECT_FALSE(drawnLights().contains("VM5GENB1 light"));

    // The same update again is only a warning, like a repeated base.
    EXPECT_EQ(install(first), "The installation passed with warnings (see installation log).");
    EXPECT_EQ(lastJournalLines(),
              (QStringList{"Installation into dataset NEW_SET.",
                           "Cell VM5GENB1 edition 1 update 1 installed with warnings. Cell already installed"}));

    EXPECT_EQ(install(second), "The installation was successful.");
    EXPECT_EQ(lastJournalLines(), (QStringList{"Installation into dataset NEW_SET.",
                                               "Cell VM5GENB1 edition 1 update 2 installed without warnings and errors."}));
    EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 2);
    EXPECT_TRUE(temporaryFolderEmpty());
    // The issue date stays the edition's, the update date is the latest update's issue date.
    auto const issued = [](QString const& file) {
        QString error;
        auto const identity = sim::readS57FileIdentity(readAll(sim::generatedEncFolder() + "/" + file), error);
        return identity ? QDate::fromString(identity->issueDate, "yyyyMMdd") : QDate();
    };
    QDate const edition = issued("ENC_ROOT/VM5GENB1/VM5GENB1.000");
    QDate const latest = issued("ENC_UPD_002/VM5GENB1/VM5GENB1.002");
    ASSERT_TRUE(edition.isValid() && latest.isValid());
    // The edition date must be earlier than the latest update's, so the two checks below cannot
    // pass with the two dates swapped.
    ASSERT_LT(edition, latest);
    bool seen = false;
    for (auto const& stored : m_store->datasets()) {
        for (auto const& content : stored.cells) {
            if (stored.name != "NEW_SET" || content.cell.name != "VM5GENB1")
                continue;
            seen = true;
            EXPECT_EQ(content.cell.issueDate.date(), edition);
            EXPECT_EQ(content.cell.updateDate.date(), latest);
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(ExchangeSetInstallTest, TheBridgesChartMediumOffersTheSetAndItsUpdatesWhichInstallInOrder)
{
    // installChartMedia lays out a medium under media/ENC_STICK holding the base, two update sets
    // and two archives.
    sim::installChartMedia(m_root.path());
    QString const medium = m_root.path() + "/media/ENC_STICK";

    QSignalSpy hits(m_model.get(), &SencWidgetModel::fileFounded);
    m_model->btnScanEncsClicked();
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model->isSearching(); }, "the scan's end"));
    QStringList found;
    for (auto const& hit : hits)
        found << hit.at(1).toString();
    // Each of the five sources must be among the scan's hits by its full path.
    for (char const* set : {"ENC_ROOT", "ENC_UPD_001", "ENC_UPD_002", "archives/charts.tar.gz", "archives/charts.zip"})
        EXPECT_TRUE(found.contains(medium + "/" + set)) << set << " in " << found.join(' ').toStdString();

    // Installed in order, base then both updates, each succeeds and the cell ends at update 2.
    for (char const* set : {"ENC_ROOT", "ENC_UPD_001", "ENC_UPD_002"})
        EXPECT_EQ(install(medium + "/" + set), "The installation was successful.") << set;
    EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 2);
}

// The three ways an update can fail to follow the stored cell.
enum class OutOfSequence { SkipsOne, OtherEdition, NoBase };

struct OutOfSequenceCase {
    OutOfSequence kind;
    QString dataset;
    QString line;
};

class UpdatesOutOfSequence : public ExchangeSetInstallTest, public ::testing::WithParamInterface<OutOfSequenceCase> {};

TEST_P(UpdatesOutOfSequence, AreNotInstalledAndLeaveTheCellAsItWas)
{
    putSetOnStick();
    ASSERT_EQ(install(setOnStick()), "The installation was successful.");
    // OTHER_SET holds VM4GENA1 only.
    QString const onlyA = stick() + "/ONLY_A";
    // ONLY_A is a set of VM4GENA1 alone with its own catalogue, so OTHER_SET never gets a VM5GENB1
    // to update.
    copyFolder(setOnStick() + "/VM4GENA1", onlyA + "/VM4GENA1");
    QByteArray const cellA = readAll(onlyA + "/VM4GENA1/VM4GENA1.000");
    writeAll(onlyA + "/CATALOG.031", sim::iso8211::writeCatalogue({{"VM4GENA1\\VM4GENA1.000", {}, "BIN", 59.98, 5.02,
                                                                     60.22, 5.35, sim::iso8211::crcText(cellA)}}));
    ASSERT_EQ(install(onlyA, "OTHER_SET"), "The installation was successful.");
    // SkipsOne brings update 2 to a cell at update 0, OtherEdition brings edition 2 update 1 to a
    // cell of edition 1, and NoBase brings update 1 to OTHER_SET, which lacks the cell.
    QString const source = GetParam().kind == OutOfSequence::SkipsOne     ? putUpdateSetOnStick("ENC_UPD_002")
                           : GetParam().kind == OutOfSequence::OtherEdition ? putCraftedUpdateOnStick(2, 1)
                                                                            : putUpdateSetOnStick("ENC_UPD_001");

    EXPECT_EQ(install(source, GetParam().dataset), "The installation passed with errors (see installation log).");

    EXPECT_EQ(lastJournalLines(), (QStringList{"Installation into dataset " + QString(GetParam().dataset) + ".",
                                               GetParam().line}));
    // In every case the NEW_SET cell stays at update 0 with no update file, OTHER_SET still has no
    // VM5GENB1, and the light keeps its old name.
    EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 0);
    EXPECT_TRUE(m_store->updateFiles("NEW_SET", "VM5GENB1").isEmpty());
    EXPECT_EQ(storedUpdate("OTHER_SET", "VM5GENB1"), -1);
    EXPECT_TRUE(drawnLights().contains("VM5GENB1 light"));
    EXPECT_TRUE(temporaryFolderEmpty());
}

// The message shared by the skipped-update and no-base cases.
QString const kNonSequential = "SSE 23 - Non sequential update. Previous update(s) missing, try reloading from the base "
                               "media. If the problem persists contact your data supplier.";

INSTANTIATE_TEST_SUITE_P(
    Updates, UpdatesOutOfSequence,
    ::testing::Values(
        OutOfSequenceCase{OutOfSequence::SkipsOne, "NEW_SET",
                          "Cell VM5GENB1 edition 1 update 2 not installed. " + kNonSequential},
        OutOfSequenceCase{OutOfSequence::OtherEdition, "NEW_SET",
                          "Cell VM5GENB1 edition 2 update 1 not installed. Incorrect Edition Number 2 of update expecting: 1"},
        OutOfSequenceCase{OutOfSequence::NoBase, "OTHER_SET",
                          "Cell VM5GENB1 edition 1 update 1 not installed. " + kNonSequential}));

TEST_F(ExchangeSetInstallTest, ACellWhoseCrcDiffersFromTheCatalogueIsRejected)
{
    putSetOnStick();
    QString const cell = setOnStick() + "/VM5GENB1/VM5GENB1.000";
    QByteArray bytes = readAll(cell);
    // XOR with a nonzero mask always changes the byte, here the middle one (byte 1500 if the file
    // had 3000 bytes), so the file keeps its size but no longer matches the catalogue's CRC.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    writeAll(cell, bytes);

    EXPECT_EQ(install(setOnStick()), "The installation passed with errors (see installation log).");

    QStringList const lines = lastJournalLines();
    // The dataset line plus at least one line for each of the three cells.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "An error occurred while installing dataset NEW_SET.");
    EXPECT_TRUE(lines.contains("Cell VM5GENB1 edition 0 update 0 not installed. SSE 16 - ENC CRC value is incorrect. "
                               "Contact your data supplier as ENC(s) may be corrupted or missing data"))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(storedCells("NEW_SET").contains("VM5GENB1"));
}

enum class Damage { Archive, CutCatalogue, UnreadableCell, UnreadableUpdate };

class DamagedSources : public ExchangeSetInstallTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSources, GiveErrorLinesAndLeaveStoreTreeAndTemporaryFolderAsTheyWere)
{
    putSetOnStick();
    QString source = setOnStick();
    QString const catalogue = setOnStick() + "/CATALOG.031";
    // Archive keeps the first two thirds of the tar.gz; CutCatalogue drops the catalogue's last 40
    // bytes; UnreadableCell writes non-S-57 bytes with a matching CRC; UnreadableUpdate makes a
    // crafted update set of such bytes.
    switch (GetParam()) {
    case Damage::Archive: {
        source = stick() + "/charts.tar.gz";
        ASSERT_EQ(Archiver().archiveDirectory(setOnStick().toStdWString(), source.toStdWString(), true, {}), 0);
        QDir(setOnStick()).removeRecursively();
        QByteArray const whole = readAll(source);
        writeAll(source, whole.left(whole.size() * 2 / 3));
        break;
    }
    case Damage::CutCatalogue: {
        QByteArray const whole = readAll(catalogue);
        writeAll(catalogue, whole.left(whole.size() - 40));
        break;
    }
    case Damage::UnreadableCell: {
        // A set of one cell that is no S-57 file, its CRC as the catalogue says.
        QByteArray const garbage(3000, 'x');
        writeAll(setOnStick() + "/VM5GENB1/VM5GENB1.000", garbage);
        writeAll(catalogue, sim::iso8211::writeCatalogue(
                                {{"VM5GENB1\\VM5GENB1.000", {}, "BIN", 60.08, 5.04, 60.14, 5.16, sim::iso8211::crcText(garbage)}}));
        break;
    }
    case Damage::UnreadableUpdate:
        source = putCraftedUpdateOnStick(1, 1, QByteArray(3000, 'x'));
        break;
    }
    // Straight to the engine: the scan would not offer a folder whose catalogue is cut.
    auto const before = storedCells("NEW_SET");
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);
    ChartInstallationResults results;
    // The engine is called directly and its results handed to processChartInstallResult, which
    // gives the summary and journal as after an installation started from the model.
    bool const done = m_engine->senc().install(source.toStdWString(), L"NEW_SET", results);
    // Only a damaged archive or a cut catalogue must make the whole call fail; for an unreadable
    // cell or update the return value is not checked.
    if (GetParam() == Damage::Archive || GetParam() == Damage::CutCatalogue) {
        EXPECT_FALSE(done);
    }
    m_model->processChartInstallResult("NEW_SET", results, SencWidgetModel::ChartInstallation);

    ASSERT_FALSE(infos.isEmpty());
    EXPECT_EQ(infos.last().at(0).toString(), "The installation passed with errors (see installation log).");
    QStringList const lines = lastJournalLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "An error occurred while installing dataset NEW_SET.");
    // Beyond the dataset line, at least one line gives the reason.
    EXPECT_GE(lines.size(), 2) << "the engine says why";
    EXPECT_EQ(storedCells("NEW_SET"), before);
    // NEW_SET never held anything here, so the tree shows no cells under it.
    EXPECT_TRUE(treeCells("NEW_SET").isEmpty());
    EXPECT_TRUE(temporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSources,
                         ::testing::Values(Damage::Archive, Damage::CutCatalogue, Damage::UnreadableCell,
                                           Damage::UnreadableUpdate));

// ---- what a medium may not hand over ----

enum class Link { File, Folder, Climbing };

class LinksOnTheMedium : public ExchangeSetInstallTest, public ::testing::WithParamInterface<Link> {};

// A listed cell that is a link, lies in a linked folder or resolves outside the set is refused and
// named; the rest of the set installs.
TEST_P(LinksOnTheMedium, AreRefusedAndNamedAndTheirCellsNotStored)
{
    putSetOnStick();
    // A real copy of the cell folder outside the set, the target of the links below.
    QString const outside = m_root.path() + "/outside/VM5GENB1";
    copyFolder(setOnStick() + "/VM5GENB1", outside);
    QString const folder = setOnStick() + "/VM5GENB1";
    QString expected;
    // File replaces the cell file by a link to the outside copy; Folder replaces the whole cell
    // folder by a link; Climbing reaches a real folder outside the installed set through "..".
    switch (GetParam()) {
    case Link::File:
        ASSERT_TRUE(QFile::remove(folder + "/VM5GENB1.000"));
        ASSERT_TRUE(QFile::link(outside + "/VM5GENB1.000", folder + "/VM5GENB1.000"));
        expected = "VM5GENB1/VM5GENB1.000: a link, not installed";
        break;
    case Link::Folder:
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(outside, folder));
        expected = "VM5GENB1: a link, not installed";
        break;
    case Link::Climbing: {
        // Listed with a path through the set's parent: a plain folder, but outside the set.
        QByteArray const catalogue = readAll(setOnStick() + "/CATALOG.031");
        ASSERT_TRUE(QFile::remove(setOnStick() + "/CATALOG.031"));
        QString const sub = setOnStick() + "/SUB";
        QDir().mkpath(sub);
        QDir().rename(setOnStick() + "/VM4GENA1", sub + "/VM4GENA1");
        QDir().rename(setOnStick() + "/VM5GENC1", sub + "/VM5GENC1");
        auto entries = *[&] {
            QString error;
            return sim::iso8211::readCatalogue(catalogue, error);
        }();
        for (auto& entry : entries)
            entry.file = (entry.file.startsWith("VM5GENB1") ? "..\\" : "") + entry.file;
        writeAll(sub + "/CATALOG.031", sim::iso8211::writeCatalogue(entries));
        ChartInstallationResults results;
        // Installed straight from SUB: exactly one message names VM5GENB1, and the other two
        // cells, moved into SUB, are stored.
        m_engine->senc().install(sub.toStdWString(), L"NEW_SET", results);
        QStringList messages;
        for (auto const& message : results.messages)
            messages << QString::fromStdString(message);
        EXPECT_TRUE(messages.filter("VM5GENB1").size() == 1) << messages.join('\n').toStdString();
        EXPECT_EQ(storedCells("NEW_SET"), (QStringList{"VM4GENA1", "VM5GENC1"}));
        return;
    }
    }
    // For the two link kinds the scan offers ENC_ROOT, and the journal names the link as the
    // catalogue lists it.
    EXPECT_EQ(install(setOnStick()), "The installation passed with errors (see installation log).");
    QStringList const lines = lastJournalLines();
    EXPECT_TRUE(lines.contains(expected)) << lines.join('\n').toStdString();
    EXPECT_EQ(storedCells("NEW_SET"), (QStringList{"VM4GENA1", "VM5GENC1"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinksOnTheMedium, ::testing::Values(Link::File, Link::Folder, Link::Climbing));

enum class Listed { BaseCell, UpdateFile };

class SpecialFilesOnTheMedium
    : public ExchangeSetInstallTest,
      public ::testing::WithParamInterface<std::tuple<testsupport::SpecialFile, Listed>> {};

// A named pipe or a device listed as a cell or an update is refused at once and named as the
// catalogue names it (a pipe held the installation in the kernel's open for good,
// and the host after it; a device, its size read 0, was read without end); the rest of the set
// installs.
TEST_P(SpecialFilesOnTheMedium, AreRefusedAtOnceAndNamed)
{
    // Each case pairs a kind of special file with whether it replaces the base cell or an update
    // file.
    auto const [kind, listedAs] = GetParam();
    // The platform or its permissions may not allow such a file; the test is then skipped with the
    // reason.
    if (QString const why = testsupport::specialFileUnavailable(kind); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    putSetOnStick();
    QString source = setOnStick();
    QString listed = "VM5GENB1/VM5GENB1.000";
    // For an update the base goes in first, then a crafted update set whose update file is
    // replaced.
    if (listedAs == Listed::UpdateFile) {
        ASSERT_EQ(install(setOnStick()), "The installation was successful.");
        source = putCraftedUpdateOnStick(1, 1);
        listed = "VM5GENB1/VM5GENB1.001";
    }
    ASSERT_TRUE(testsupport::makeSpecialFile(source + "/" + listed, kind));

    // Straight to the engine: the scan offers no set whose only cell is no file.
    ChartInstallationResults results;
    bool const done = m_engine->senc().install(source.toStdWString(), L"NEW_SET", results);

    QStringList messages;
    for (auto const& message : results.messages)
        messages << QString::fromStdString(message);
    // The only message names the file; the installation still returns true and the other files go
    // on.
    EXPECT_EQ(messages, QStringList{listed + ": not a regular file, not read"});
    EXPECT_TRUE(done);
    if (listedAs == Listed::UpdateFile) {
        // A refused update leaves the base at update 0; a refused base cell leaves the other two
        // cells stored.
        EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 0);
    } else {
        EXPECT_EQ(storedCells("NEW_SET"), (QStringList{"VM4GENA1", "VM5GENC1"}));
    }
    EXPECT_TRUE(temporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFilesOnTheMedium,
                         ::testing::Combine(::testing::Values(testsupport::SpecialFile::NamedPipe,
                                                              testsupport::SpecialFile::Device),
                                            ::testing::Values(Listed::BaseCell, Listed::UpdateFile)),
                         [](auto const& info) {
                             // Test names join the kind's name with AsBaseCell or AsUpdateFile.
                             return std::string(testsupport::nameOf(std::get<0>(info.param)))
                                 + (std::get<1>(info.param) == Listed::BaseCell ? "AsBaseCell" : "AsUpdateFile");
                         });

class SpecialFileAsArchive : public ExchangeSetInstallTest,
                             public ::testing::WithParamInterface<testsupport::SpecialFile> {};

// A named pipe or a device named as the archive to install is refused at once, named as the scan
// lists it: the archive was opened by its name for extraction, after the check that it was a file.
TEST_P(SpecialFileAsArchive, IsRefusedAtOnceAndNamed)
{
    if (QString const why = testsupport::specialFileUnavailable(GetParam()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QDir().mkpath(stick());
    QString const source = stick() + "/charts.tar.gz";
    // The archive path itself is the special file; nothing else is on the medium.
    ASSERT_TRUE(testsupport::makeSpecialFile(source, GetParam()));

    ChartInstallationResults results;
    EXPECT_FALSE(m_engine->senc().install(source.toStdWString(), L"NEW_SET", results));

    QStringList messages;
    for (auto const& message : results.messages)
        messages << QString::fromStdString(message);
    // Named from the medium folder STICK down, not by the full path under m_root.
    EXPECT_EQ(messages, QStringList{"STICK/charts.tar.gz: not a regular file, not read"});
    EXPECT_TRUE(storedCells("NEW_SET").isEmpty());
    EXPECT_TRUE(temporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileAsArchive,
                         ::testing::Values(testsupport::SpecialFile::NamedPipe, testsupport::SpecialFile::Device),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

// Every line of an installation names a file as the catalogue lists it, never by the machine's path
// to the medium or to the installation's private copies.
TEST_F(ExchangeSetInstallTest, LinesNameFilesAsTheCatalogueDoes)
{
    putSetOnStick();
    // A cell GDAL cannot read, its CRC as the catalogue says.
    QString const catalogue = setOnStick() + "/CATALOG.031";
    QString error;
    // The garbage cell gets a matching CRC in the catalogue, so the reading fails and not the CRC
    // check.
    auto entries = sim::iso8211::readCatalogue(readAll(catalogue), error);
    ASSERT_TRUE(entries) << error.toStdString();
    QByteArray const garbage(3000, 'x');
    for (auto& entry : *entries) {
        // Catalogue entries name files with backslashes, result lines with forward slashes.
        if (entry.file == "VM5GENB1\\VM5GENB1.000")
            entry.crc = sim::iso8211::crcText(garbage);
    }
    writeAll(setOnStick() + "/VM5GENB1/VM5GENB1.000", garbage);
    writeAll(catalogue, sim::iso8211::writeCatalogue(*entries));

    EXPECT_EQ(install(setOnStick()), "The installation passed with errors (see installation log).");
    QStringList const lines = lastJournalLines();
    QStringList const named = lines.filter("VM5GENB1.000");
    // Exactly one line names the cell, in the catalogue's form with a forward slash.
    ASSERT_EQ(named.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(named.first().startsWith("VM5GENB1/VM5GENB1.000: not an S-57 cell")) << named.first().toStdString();
    // No line may hold the medium's path under m_root or the temporary folder's path.
    EXPECT_TRUE(lines.filter(m_root.path()).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(m_tmp.path()).isEmpty()) << lines.join('\n').toStdString();
}

enum class Oversized { BaseCell, UpdateFile };

class OversizedFiles : public ExchangeSetInstallTest, public ::testing::WithParamInterface<Oversized> {};

// A cell or update file larger than any the product allows is refused by its size, before it is
// read (a crafted one of some tens of megabytes held the installation for half a minute); the rest
// of the set installs.
TEST_P(OversizedFiles, AreRefusedBeforeTheyAreRead)
{
    putSetOnStick();
    // 9 << 20 is 9 × 1,048,576 = 9,437,184 bytes, the size in the expected line and above 8 MB,
    // which is 8,388,608 bytes.
    QByteArray const oversized(9 << 20, 'x');
    QString source = setOnStick();
    QString listed;
    if (GetParam() == Oversized::BaseCell) {
        listed = "VM5GENB1/VM5GENB1.000";
        QString const catalogue = setOnStick() + "/CATALOG.031";
        QString error;
        auto entries = sim::iso8211::readCatalogue(readAll(catalogue), error);
        ASSERT_TRUE(entries) << error.toStdString();
        for (auto& entry : *entries) {
            if (entry.file == "VM5GENB1\\VM5GENB1.000")
                entry.crc = sim::iso8211::crcText(oversized);
        }
        writeAll(setOnStick() + "/" + listed, oversized);
        writeAll(catalogue, sim::iso8211::writeCatalogue(*entries));
    } else {
        ASSERT_EQ(install(setOnStick()), "The installation was successful.");
        source = putCraftedUpdateOnStick(1, 1, oversized);
        listed = "VM5GENB1/VM5GENB1.001";
    }
    // Reset after the set is prepared, so the largest allocation counts only the installation.
    allocationprobe::reset();

    EXPECT_EQ(install(source), "The installation passed with errors (see installation log).");
    QStringList const lines = lastJournalLines();
    EXPECT_TRUE(lines.contains(listed + ": 9437184 bytes, more than a cell or update file may hold (8 MB); not read"))
        << lines.join('\n').toStdString();
    // Where the probe works, no single allocation may be as large as the file, showing it was
    // never read whole into one buffer.
    if (allocationprobe::available()) {
        EXPECT_LT(allocationprobe::largestSinceReset(), std::size_t(oversized.size())) << "the file was read";
    }
    if (GetParam() == Oversized::BaseCell) {
        EXPECT_EQ(storedCells("NEW_SET"), (QStringList{"VM4GENA1", "VM5GENC1"}));
    } else {
        EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OversizedFiles, ::testing::Values(Oversized::BaseCell, Oversized::UpdateFile));

// A catalogue that lists one file a thousand times has it read and installed once, and says so.
TEST_F(ExchangeSetInstallTest, AFileListedManyTimesIsReadOnce)
{
    putSetOnStick();
    QString const catalogue = setOnStick() + "/CATALOG.031";
    QString error;
    auto entries = sim::iso8211::readCatalogue(readAll(catalogue), error);
    ASSERT_TRUE(entries) << error.toStdString();
    // Entry 1 of the generated catalogue is VM5GENB1\VM5GENB1.000, as the catalogue test below
    // shows; the loop adds 999 copies, so it is listed 1000 times.
    std::vector<sim::iso8211::CatalogueEntry> listed = *entries;
    for (int i = 1; i < 1000; ++i)
        listed.push_back(entries->at(1));
    writeAll(catalogue, sim::iso8211::writeCatalogue(listed));

    // The cell is installed once: the journal gives the three usual cell lines and one line with
    // the count.
    EXPECT_EQ(install(setOnStick()), "The installation was successful.");
    QStringList const lines = lastJournalLines();
    EXPECT_EQ(lines, QStringList{"Installation into dataset NEW_SET."} + kNewCells
                         + QStringList{"VM5GENB1/VM5GENB1.000: listed 1000 times in the catalogue, read once"})
        << lines.join('\n').toStdString();
    EXPECT_EQ(storedCells("NEW_SET"), (QStringList{"VM4GENA1", "VM5GENB1", "VM5GENC1"}));
}

struct MisnamedCase {
    char const* listed;    // the file as the catalogue lists it
    char const* holding;   // the generated file it holds
    char const* line;      // the result line naming it
};

class MisnamedCells : public ExchangeSetInstallTest, public ::testing::WithParamInterface<MisnamedCase> {};

// The cell is the one its DSID names: a file named after another cell is refused, so that neither a
// cell under a false name nor a second cell of one name reaches a dataset.
TEST_P(MisnamedCells, AreRefusedWithAResultLine)
{
    putSetOnStick();
    // NEW_SET holds the base set first, so the files named VM4GEND2 and VM5GENC1 meet a dataset
    // that already holds VM4GENA1 and VM5GENB1.
    ASSERT_EQ(install(setOnStick()), "The installation was successful.");
    MisnamedCase const c = GetParam();
    QByteArray const bytes = readAll(sim::generatedEncFolder() + "/" + c.holding);
    QString const set = stick() + "/MISNAMED";
    // The catalogue's backslash path becomes a file path with forward slashes.
    QString const listed = QString(c.listed).replace('\\', '/');
    QDir().mkpath(QFileInfo(set + "/" + listed).absolutePath());
    writeAll(set + "/" + listed, bytes);
    writeAll(set + "/CATALOG.031", sim::iso8211::writeCatalogue(
                                       {{c.listed, {}, "BIN", 60.08, 5.04, 60.14, 5.16, sim::iso8211::crcText(bytes)}}));
    auto const before = storedCells("NEW_SET");

    EXPECT_EQ(install(set), "The installation passed with errors (see installation log).");
    QStringList const lines = lastJournalLines();
    EXPECT_TRUE(lines.contains(c.line)) << lines.join('\n').toStdString();
    EXPECT_EQ(storedCells("NEW_SET"), before);
    // VM5GENB1 is not moved to update 1 by its update listed under another cell's name.
    EXPECT_EQ(storedUpdate("NEW_SET", "VM5GENB1"), 0);
}

// The first case puts cell VM4GENA1 under the name of a cell not in the set; the second puts
// VM5GENB1's update 1 under the name of VM5GENC1's.
INSTANTIATE_TEST_SUITE_P(
    Files, MisnamedCells,
    ::testing::Values(MisnamedCase{"VM4GEND2\\VM4GEND2.000", "ENC_ROOT/VM4GENA1/VM4GENA1.000",
                                   "VM4GEND2/VM4GEND2.000: holds cell VM4GENA1, not VM4GEND2; not installed"},
                      MisnamedCase{"VM5GENC1\\VM5GENC1.001", "ENC_UPD_001/VM5GENB1/VM5GENB1.001",
                                   "VM5GENC1/VM5GENC1.001: holds cell VM5GENB1, not VM5GENC1; not installed"}));

// ---- the catalogue's ISO 8211 form ----

TEST(Iso8211Catalogue, ReadsBackWhatItWroteAndNothingFalseFromACutOfIt)
{
    // Two entries, the second with a long file name and no bounds or CRC.
    std::vector<sim::iso8211::CatalogueEntry> const entries{
        {"A1\\A1.000", "", "BIN", 59.5, 5.25, 60.125, 5.5, "0A1B2C3D"},
        {"README.TXT", "long name", "TXT", 0, 0, 0, 0, ""}};
    QByteArray const bytes = sim::iso8211::writeCatalogue(entries);
    QString error;
    auto const read = sim::iso8211::readCatalogue(bytes, error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), 2U);
    EXPECT_EQ((*read)[0].file, "A1\\A1.000");
    EXPECT_EQ((*read)[0].implementation, "BIN");
    EXPECT_DOUBLE_EQ((*read)[0].north, 60.125);
    EXPECT_DOUBLE_EQ((*read)[0].west, 5.25);
    EXPECT_EQ((*read)[0].crc, "0A1B2C3D");
    EXPECT_EQ((*read)[1].longFile, "long name");
    // A cut inside a record is refused; one at a record's end reads as the records before it.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        auto const part = sim::iso8211::readCatalogue(bytes.left(cut), error);
        if (!part)
            continue;
        ASSERT_EQ(part->size(), 1U) << cut;
        EXPECT_EQ(part->front().file, "A1\\A1.000") << cut;
        EXPECT_EQ(part->front().crc, "0A1B2C3D") << cut;
    }
}

TEST(Iso8211Catalogue, TheGeneratedSetsCatalogueListsItsCellsWithTheirCrcs)
{
    QString const folder = sim::generatedEncFolder() + "/ENC_ROOT";
    QString error;
    auto const entries = sim::iso8211::readCatalogue(readAll(folder + "/CATALOG.031"), error);
    ASSERT_TRUE(entries) << error.toStdString();
    QStringList files;
    for (auto const& entry : *entries) {
        files << entry.file;
        EXPECT_EQ(entry.crc, sim::iso8211::crcText(readAll(folder + "/" + QString(entry.file).replace('\\', '/'))));
    }
    EXPECT_EQ(files, (QStringList{"VM4GENA1\\VM4GENA1.000", "VM5GENB1\\VM5GENB1.000", "VM5GENC1\\VM5GENC1.000"}));
}

} // namespace

namespace sim_iso8211_bounds {

// The generated catalogue with its CATD format controls replaced by ones of the same length.
QByteArray catalogueWithFormats(QByteArray const& formats)
{
    // The CATD format controls as the generated catalogue writes them; the test expects them
    // present.
    QByteArray const original = "(A(2),I(10),3A,A(3),4R,2A)";
    QByteArray bytes = readAll(sim::generatedEncFolder() + "/ENC_ROOT/CATALOG.031");
    EXPECT_TRUE(bytes.contains(original));
    // The replacement is padded with spaces to the original's 26 bytes, so the record keeps its
    // length and only the format controls change; each of the formats below fits in that.
    return bytes.replace(original, formats.leftJustified(original.size(), ' '));
}

// Nested repeats multiply: the reader takes no more subfields than the longest field can hold, and
// a repeat count too large for any number overflows nothing. (Before, the first held the scan for
// most of a minute and over a gigabyte.)
TEST(Iso8211Catalogue, FormatControlsExpandNoFurtherThanTheFieldsCanHold)
{
    // The nested repeats expand to 1000 × 1000 × 200 = 200,000,000 subfields, a count of twenty
    // nines that exceeds a 64-bit integer, 9^7 = 4,782,969, 2,002, and 999^4 repeats of an empty
    // group; each must be refused with a format-controls error.
    for (QByteArray const& formats : {QByteArray("(1000(1000(200(A))))"), QByteArray("(99999999999999999999(A))"),
                                     QByteArray("(9(9(9(9(9(9(9(A))))))))"), QByteArray("(2000(A),2R)"), QByteArray("(999(999(999(999()))))")}) {
        QString error;
        EXPECT_FALSE(sim::iso8211::readCatalogue(catalogueWithFormats(formats), error)) << formats.constData();
        EXPECT_TRUE(error.contains("format controls")) << error.toStdString();
    }
    // Repeats within what the fields hold still read.
    sim::iso8211::FieldDescription const catd{
        "CATD", "Catalogue Directory",
        {"RCNM", "RCID", "FILE", "LFIL", "VOLM", "IMPL", "SLAT", "WLON", "NLAT", "ELON", "CRCS", "COMT"},
        "(A(2),I(10),3(A),A(3),2(2R),2A)"};
    // One CATD record of twelve values written with that description, so reading it goes through
    // the repeats.
    QByteArray const bytes = sim::iso8211::writeFile(
        {catd}, {{{"CATD", {"CD", "0000000001", "A1\\A1.000", "", "V01X01", "BIN", "59.5", "5.25", "60", "5.5", "0A1B2C3D", ""}}}});
    QString error;
    auto const entries = sim::iso8211::readCatalogue(bytes, error);
    ASSERT_TRUE(entries) << error.toStdString();
    EXPECT_EQ(entries->front().file, "A1\\A1.000");
    // The second of the four R values is WLON, here 5.25.
    EXPECT_DOUBLE_EQ(entries->front().west, 5.25);
    EXPECT_EQ(entries->front().crc, "0A1B2C3D");
}

} // namespace sim_iso8211_bounds
