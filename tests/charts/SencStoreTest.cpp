// The stand-in chart engine's SENC store and SENC manager over the generated S-57 test set: real
// cells read with GDAL, one dataset each, drawing switched per cell, deletion, and bad files.

#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimGroundCheck.h"
#include "SimRouteEditor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace sim;
using testsupport::TempDir;

namespace {

QStringList const kPreinstalled{"Chart1", "OVERVIEW"};

} // namespace

// A seeded store below a temporary root, its log lines kept.
class SencStoreTest : public testsupport::Test {
protected:
    // SetUp seeds the preinstalled folders before load(), so load() reads them. It then clears the
    // log, so the tests that expect an empty log see only lines from their own steps.
    void SetUp() override
    {
        testsupport::Test::SetUp();
        store = makeStore();
        seedEncStore(*store, kPreinstalled);
        store->load();
        log.clear();
    }
    // Every store made here shares the fixture's root and log. A second store over the same root
    // reopens what the first one wrote to disk, which is how the restart and index-rebuild tests
    // work.
    std::shared_ptr<SimEncStore> makeStore()
    {
        return std::make_shared<SimEncStore>(root.path(), [this](QString const& line) { log << line; });
    }
    // Answers a default Dataset with no cells when no dataset carries kGeneratedDataset. Callers
    // therefore assert the cell count before they index into cells.
    SimEncStore::Dataset generated() const
    {
        for (auto const& dataset : store->datasets()) {
            if (dataset.name == kGeneratedDataset)
                return dataset;
        }
        return {};
    }
    // Builds the on-disk path of a cell. For example, dataset Chart1 and cell VM1GENP1 give root +
    // kStorageFolder + "/Chart1/VM1GENP1.000".
    QString cellFile(QString const& dataset, QString const& cell) const
    {
        return root.path() + SimEncStore::kStorageFolder + "/" + dataset + "/" + cell + ".000";
    }

    // Members are destroyed in reverse order, so the store goes first, then log, then root. The
    // logging lambda captures this and appends to log, so log must outlive the store.
    TempDir root;
    QStringList log;
    std::shared_ptr<SimEncStore> store;
};

namespace {

// When getAttributeValue reports failure, this answers an invalid QVariant rather than whatever
// value holds. A missing attribute therefore reads as !isValid().
QVariant attribute(IChartCell const& cell, int code)
{
    QVariant value;
    return cell.getAttributeValue(code, value) ? value : QVariant();
}

// Asks the manager afresh on each call and scans by name. It answers nullptr when no dataset's
// getName succeeds with a matching name, as after a dataset is deleted.
std::shared_ptr<IChartDataSet> datasetNamed(SimSencManager& senc, QString const& name)
{
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    senc.getDatasets(datasets);
    for (auto const& dataset : datasets) {
        QString found;
        if (dataset->getName(found) && found == name)
            return dataset;
    }
    return nullptr;
}

// The empty coordinate list asks for every cell of the dataset. The boolean result is ignored, so
// a failing query yields an empty list and then nullptr.
std::shared_ptr<IChartCell> cellNamed(IChartDataSet const& dataset, QString const& name)
{
    ChartCells cells;
    dataset.getCells({}, cells);
    for (auto const& cell : cells) {
        QString found;
        if (cell->getName(found) && found == name)
            return cell;
    }
    return nullptr;
}

// What the scene draws about the position.
QImage picture(SimSdkScene const& scene, QGeoCoordinate const& centre, int size)
{
    // Copies the scene's view and overrides only its centre and size, so each picture is square
    // and independent of where the scene currently looks. With size 40, pixel (20, 20) is the
    // centre.
    ChartView view = scene.view();
    view.centre = centre;
    view.size = QSizeF(size, size);
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    paintChart(painter, view, *scene.chart(), {}, scene.overlay());
    return image;
}

// Midnight UTC of the given day in milliseconds since the epoch, the form that getStatus takes for
// its moment.
qint64 msecs(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

TEST_F(SencStoreTest, ReadsTheIdentificationAndCoverageOfTheGeneratedCells)
{
    // The assertions below rely on the cells being listed as VM4GENA1, VM5GENB1, VM5GENC1 at
    // indices 0, 1 and 2.
    SimEncStore::Dataset const dataset = generated();
    ASSERT_EQ(dataset.cells.size(), 3u);
    ChartCellData const& approach = dataset.cells[0].cell;
    EXPECT_EQ(approach.name, "VM4GENA1");
    EXPECT_EQ(approach.edition, 3);
    EXPECT_EQ(approach.updateNumber, 0);
    EXPECT_EQ(approach.issueDate, QDateTime(QDate(2026, 1, 10), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(approach.compilationScale, 45000);
    EXPECT_EQ(approach.information, "Generated approach cell");
    EXPECT_TRUE(approach.official);
    EXPECT_EQ(approach.dataSetName, kGeneratedDataset);
    // The coverage rectangle has x as longitude and y as latitude. top() is therefore the smaller
    // latitude, 59.98, and bottom() is the larger one, 60.22.
    QRectF const extent = approach.coverage.boundingRect();
    EXPECT_NEAR(extent.left(), 5.02, 1e-6);
    EXPECT_NEAR(extent.right(), 5.35, 1e-6);
    EXPECT_NEAR(extent.top(), 59.98, 1e-6);
    EXPECT_NEAR(extent.bottom(), 60.22, 1e-6);
    // The private producer's cell is unofficial; a cell without a comment has no attribute 53.
    ChartCellData const& privateCell = dataset.cells[2].cell;
    EXPECT_EQ(privateCell.name, "VM5GENC1");
    EXPECT_FALSE(privateCell.official);
    EXPECT_EQ(attribute(SimChartCell(privateCell), 6).toInt(), 2);
    EXPECT_EQ(dataset.cells[1].cell.name, "VM5GENB1");
    EXPECT_FALSE(attribute(SimChartCell(dataset.cells[1].cell), 53).isValid());
}

TEST_F(SencStoreTest, ReadsTheFeaturesOfACell)
{
    SimEncStore::Dataset const dataset = generated();
    ASSERT_EQ(dataset.cells.size(), 3u);
    // Dataset::cells holds whole cell contents: the same element gives the identification through
    // .cell and the feature lists used here.
    S57CellContent const& content = dataset.cells[0];
    EXPECT_EQ(content.land.size(), 1u);
    EXPECT_EQ(content.depthAreas.size(), 2u);
    EXPECT_EQ(content.contours.size(), 1u);
    ASSERT_EQ(content.soundings.size(), 3u);
    EXPECT_NEAR(content.soundings[0].depth, 30.4, 0.1);
    ASSERT_EQ(content.aids.size(), 1u);
    EXPECT_EQ(content.aids[0].name, "VM4GENA1 light");
    ASSERT_EQ(content.dangers.size(), 1u);
    EXPECT_NEAR(content.dangers[0].depth, 5.0, 0.01);
}

TEST_F(SencStoreTest, ManagerAnswersOneDatasetPerDatasetBundledFirst)
{
    // Each test builds its own manager over the fixture's store. setStore must come before any
    // query, because the manager answers from that store.
    SimSencManager senc;
    senc.setStore(store);
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    ASSERT_TRUE(senc.getDatasets(datasets));
    QStringList names;
    QList<int> counts;
    for (auto const& dataset : datasets) {
        QString name;
        ChartCells cells;
        ASSERT_TRUE(dataset->getName(name));
        ASSERT_TRUE(dataset->getCells({}, cells));
        names << name;
        counts << int(cells.size());
    }
    // The bundled datasets come first, then the generated one, then the seeded folders in the
    // order of kPreinstalled. The counts pair up by position, so VM_ENC_2026 holds 2 cells and
    // Chart1 holds 1.
    EXPECT_EQ(names, (QStringList{"VM_ENC_2026", "VM_PRIVATE", kGeneratedDataset, "Chart1", "OVERVIEW"}));
    EXPECT_EQ(counts, (QList<int>{2, 2, 3, 1, 1}));
    // A cell reports the name of the dataset that listed it as its data set name.
    auto const cell = cellNamed(*datasetNamed(senc, kGeneratedDataset), "VM5GENB1");
    QString dataSet;
    ASSERT_TRUE(cell->getDataSetName(dataSet));
    EXPECT_EQ(dataSet, kGeneratedDataset);
}

TEST_F(SencStoreTest, HiddenCellsAreNotDrawnAndShownOnesAreDrawnAgain)
{
    SimSencManager senc;
    senc.setStore(store);
    SimSdkScene scene;
    // setScenes registers the scene, so hiding and showing cells changes its overlay, which
    // picture() then paints.
    senc.setScenes({&scene});
    // A place of the sample's overview cell that no other cell covers.
    auto const centrePixel = [&] { return picture(scene, QGeoCoordinate(59.85, 4.30), 40).pixel(20, 20); };
    QRgb const drawn = centrePixel();
    auto const overview = datasetNamed(senc, "VM_ENC_2026");
    ChartCells cells;
    overview->getCells({}, cells);
    ASSERT_TRUE(senc.hideCells(cells));
    for (auto const& cell : cells) {
        bool isDrawn = true;
        ASSERT_TRUE(cell->isDrawn(isDrawn));
        EXPECT_FALSE(isDrawn);
    }
    // hiddenChart is non-empty while the overview cells are hidden and empty again once they are
    // shown. The centre pixel must match the first picture exactly.
    EXPECT_FALSE(scene.overlay().hiddenChart.empty());
    EXPECT_NE(centrePixel(), drawn);
    ASSERT_TRUE(senc.showCells(cells));
    EXPECT_TRUE(scene.overlay().hiddenChart.empty());
    EXPECT_EQ(centrePixel(), drawn);
}

TEST_F(SencStoreTest, TheScenesDrawTheFeaturesOfTheDrawnStoreCells)
{
    SimSencManager senc;
    senc.setStore(store);
    SimSdkScene scene;
    senc.setScenes({&scene});
    // About the generated approach cell's island with its light, wreck and contour.
    QGeoCoordinate const island(60.135, 5.23);
    // installedChart merges the land of the drawn cells. All cells give 3 land features; hiding
    // the approach cell gives 2, matching the single land feature that the approach cell was read
    // with.
    ASSERT_NE(scene.overlay().installedChart, nullptr);
    EXPECT_EQ(scene.overlay().installedChart->land().size(), 3u);
    QImage const drawn = picture(scene, island, 300);
    auto const approach = cellNamed(*datasetNamed(senc, kGeneratedDataset), "VM4GENA1");
    ASSERT_TRUE(senc.hideCells({approach}));
    EXPECT_EQ(scene.overlay().installedChart->land().size(), 2u);
    EXPECT_NE(picture(scene, island, 300), drawn);
    ASSERT_TRUE(senc.showCells({approach}));
    // Showing the cell again gives an identical picture, so a hide and show round trip leaves no
    // trace in the drawing.
    EXPECT_EQ(picture(scene, island, 300), drawn);
}

// The engine's chart queries, picking and checks over the generated approach cell's wreck (5 m).
class SencStoreChartTest : public SencStoreTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test body from running, so the tests below can
        // index cells[0].dangers[0] without checking.
        SencStoreTest::SetUp();
        ASSERT_EQ(generated().cells.size(), 3u);
        ASSERT_EQ(generated().cells[0].dangers.size(), 1u);
        // The wreck position comes from the loaded cell, not from a fixed coordinate, so the tests
        // follow the generated file.
        wreck = generated().cells[0].dangers[0].position;
        engine.senc().setStore(store);
        engine.senc().setScenes({&scene});
    }
    // Corners 200 m either side of the wreck.
    std::pair<QGeoCoordinate, QGeoCoordinate> aroundWreck() const
    {
        // 280 m along the 225° and 45° diagonals is about 280 × cos 45° ≈ 198 m south and west,
        // and north and east, which gives the roughly 200 m corners.
        return {wreck.atDistanceAndAzimuth(280, 225), wreck.atDistanceAndAzimuth(280, 45)};
    }
    QStringList pickedClasses() const
    {
        // The class codes are kept as strings so that a failing expectation can print the whole
        // picked list. Objects whose getClassCode fails are left out.
        auto const [a, b] = aroundWreck();
        std::list<std::shared_ptr<IChartObject>> objects;
        scene.objectsInRect(a, b, objects);
        QStringList classes;
        for (auto const& object : objects) {
            int code = 0;
            if (object->getClassCode(code))
                classes << QString::number(code);
        }
        return classes;
    }
    bool hideApproach()
    {
        // Answers false, instead of dereferencing a null cell, when the approach cell is not
        // listed. The datasetNamed result is still dereferenced directly.
        auto const approach = cellNamed(*datasetNamed(engine.senc(), kGeneratedDataset), "VM4GENA1");
        return approach && engine.senc().hideCells({approach});
    }

    // Object class code compared against picked, inspected, hazard and grounding objects to
    // recognise the wreck.
    static constexpr int kWreckClass = 159;
    SimSdkManager engine;
    SimSdkScene scene;
    QGeoCoordinate wreck;
};

TEST_F(SencStoreChartTest, PickingAndTheObjectInspectorFindTheFeaturesOfADrawnStoreCell)
{
    EXPECT_TRUE(pickedClasses().contains(QString::number(kWreckClass))) << pickedClasses().join(',').toStdString();
    auto const [a, b] = aroundWreck();
    ObjectInspectorInfo info;
    ASSERT_TRUE(engine.senc().getObjectInspectorInfo(&scene, a, b, info));
    QStringList cells;
    for (auto const& cell : info.cells) {
        QString name;
        cell->getName(name);
        cells << name;
    }
    EXPECT_TRUE(cells.contains("VM4GENA1")) << cells.join(',').toStdString();
    bool wreckReported = false;
    for (ObjectInspectorFeature const& feature : info.features) {
        int code = 0;
        // The || short-circuits, so once the wreck has been found, later features are not asked
        // for their class code.
        wreckReported = wreckReported || (feature.object && feature.object->getClassCode(code) && code == kWreckClass);
    }
    EXPECT_TRUE(wreckReported);
    // A hidden cell's features are not drawn, so they cannot be picked.
    ASSERT_TRUE(hideApproach());
    EXPECT_FALSE(pickedClasses().contains(QString::number(kWreckClass)));
}

TEST_F(SencStoreChartTest, ChartsInfoAnswersWithTheStoreCellsAndForgetsADeletedOne)
{
    auto const cellsAtWreck = [&] {
        ChartCells cells;
        // Asks for the cells at the single wreck position. The EXPECT inside the lambda is checked
        // on every call.
        EXPECT_TRUE(scene.chartsInfo()->cellsAt({wreck}, cells));
        QStringList names;
        for (auto const& cell : cells) {
            QString name;
            cell->getName(name);
            names << name;
        }
        return names;
    };
    EXPECT_TRUE(cellsAtWreck().contains("VM4GENA1")) << cellsAtWreck().join(',').toStdString();
    EXPECT_TRUE(scene.chartsInfo()->isCovered(wreck));
    // A hidden cell is still installed: the queries keep it.
    ASSERT_TRUE(hideApproach());
    EXPECT_TRUE(cellsAtWreck().contains("VM4GENA1"));
    ChartInstallationResults results;
    auto const dataset = datasetNamed(engine.senc(), kGeneratedDataset);
    // Passing a cell deletes just that cell from the dataset, not the whole dataset.
    ASSERT_TRUE(engine.senc().deleteChart(dataset, cellNamed(*dataset, "VM4GENA1"), results));
    EXPECT_FALSE(cellsAtWreck().contains("VM4GENA1"));
}

TEST_F(SencStoreChartTest, TheRouteCheckAndTheGroundingCheckFindTheStoreCellsWreck)
{
    auto route = std::make_shared<Route>();
    // The -1500 and 1500 values give two waypoints, 1500 m west and 1500 m east of the wreck, so
    // the single leg runs straight over it.
    for (double distance : {-1500.0, 1500.0}) {
        Waypoint waypoint;
        // The sign picks the side, 270° for negative and 90° for positive. std::fabs gives the
        // distance.
        waypoint.position = wreck.atDistanceAndAzimuth(std::fabs(distance), distance < 0 ? 270 : 90);
        waypoint.xtdPort = waypoint.xtdStarboard = 0.1;
        route->waypoints.push_back(waypoint);
    }
    auto const routeHazards = [&] {
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        // Only the GcNavigationalHazards check is switched on, so every hazard returned comes from
        // that check.
        EXPECT_TRUE(engine.routes().checkRoute(&scene, route, {{GcNavigationalHazards, true}}, {}, false, 10, 30, 20,
                                               0.05, results));
        QStringList classes;
        for (auto const& result : results) {
            for (auto const& hazard : result->hazards) {
                int code = 0;
                if (hazard->getClassCode(code))
                    classes << QString::number(code);
            }
        }
        return classes;
    };
    EXPECT_TRUE(routeHazards().contains(QString::number(kWreckClass))) << routeHazards().join(',').toStdString();
    std::vector<ChartCells> coverage;
    ASSERT_TRUE(engine.routes().getRouteCoverageDatasets(route, 0, coverage));
    QStringList covering;
    // The coverage answer is grouped into bands of cells. The loop flattens them into one name
    // list, because the test cares only that the approach cell appears somewhere.
    for (ChartCells const& band : coverage) {
        for (auto const& cell : band) {
            QString name;
            cell->getName(name);
            covering << name;
        }
    }
    EXPECT_TRUE(covering.contains("VM4GENA1")) << covering.join(',').toStdString();

    auto parameters = std::make_shared<GroundingCheckParameters>();
    // Adding 45° to 0, 90, 180, 270 and 0 again gives vertices at 45°, 135°, 225°, 315° and 45°: a
    // square 500 m from the wreck. The repeated first vertex closes the ring.
    for (double azimuth : {0.0, 90.0, 180.0, 270.0, 0.0})
        parameters->checkArea.push_back(wreck.atDistanceAndAzimuth(500, azimuth + 45));
    // The wreck lies at 5 m, shallower than the 10 m safety depth set here.
    parameters->safetyDepth = 10;
    parameters->safetyContour = 0;
    std::shared_ptr<IGroundingCheckResults> found;
    ASSERT_TRUE(engine.groundCheck().check(parameters, found));
    std::list<std::shared_ptr<IChartObject>> objects;
    ASSERT_TRUE(found->getObjects(objects));
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](auto const& object) {
        int code = 0;
        return object->getClassCode(code) && code == kWreckClass;
    }));
}

TEST_F(SencStoreTest, ShowingAnUnknownCellChangesNothing)
{
    SimSencManager senc;
    senc.setStore(store);
    auto const known = cellNamed(*datasetNamed(senc, kGeneratedDataset), "VM5GENB1");
    ChartCellData stranger;
    stranger.name = "XX5NOPE1";
    stranger.dataSetName = kGeneratedDataset;
    // hideCells fails when any cell in the list is unknown to the manager or null. The known cell
    // is still drawn afterwards, so a failing call hides nothing at all.
    EXPECT_FALSE(senc.hideCells({known, std::make_shared<SimChartCell>(stranger)}));
    EXPECT_FALSE(senc.hideCells({known, nullptr}));
    bool isDrawn = false;
    ASSERT_TRUE(known->isDrawn(isDrawn));
    EXPECT_TRUE(isDrawn);
}

TEST_F(SencStoreTest, DeletingACellRemovesItsFileAndItAloneAndAnswers29)
{
    SimSencManager senc;
    senc.setStore(store);
    auto const dataset = datasetNamed(senc, kGeneratedDataset);
    ChartInstallationResults results;
    // Deleting one cell reports one result entry, carrying the cell name as a wide string and
    // DeleteSuccess. Only that cell's .000 file disappears.
    ASSERT_TRUE(senc.deleteChart(dataset, cellNamed(*dataset, "VM5GENB1"), results));
    EXPECT_EQ(results.datasetResult, DeleteSuccess);
    ASSERT_EQ(results.cells.size(), 1u);
    EXPECT_EQ(results.cells[0].cellName, L"VM5GENB1");
    EXPECT_EQ(results.cells[0].result, DeleteSuccess);
    EXPECT_FALSE(QFile::exists(cellFile(kGeneratedDataset, "VM5GENB1")));
    EXPECT_TRUE(QFile::exists(cellFile(kGeneratedDataset, "VM4GENA1")));
    ChartCells left;
    datasetNamed(senc, kGeneratedDataset)->getCells({}, left);
    EXPECT_EQ(left.size(), 2u);
    // The store keeps it so across a restart.
    auto const reopened = makeStore();
    reopened->load();
    EXPECT_EQ(reopened->datasets()[0].cells.size(), 2u);
    // An empty log shows that neither the deletion nor the reload reported a problem.
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

TEST_F(SencStoreTest, DeletingADatasetRemovesItsFolder)
{
    SimSencManager senc;
    senc.setStore(store);
    ChartInstallationResults results;
    // A null cell deletes the whole dataset. Its folder goes away, and the result still lists the
    // dataset's single cell.
    ASSERT_TRUE(senc.deleteChart(datasetNamed(senc, "Chart1"), nullptr, results));
    EXPECT_EQ(results.datasetResult, DeleteSuccess);
    EXPECT_EQ(results.cells.size(), 1u);
    EXPECT_FALSE(QDir(root.path() + SimEncStore::kStorageFolder + "/Chart1").exists());
    EXPECT_EQ(datasetNamed(senc, "Chart1"), nullptr);
    EXPECT_NE(datasetNamed(senc, "OVERVIEW"), nullptr);
}

TEST_F(SencStoreTest, TheBundledSampleCannotBeDeleted)
{
    SimSencManager senc;
    senc.setStore(store);
    ChartInstallationResults results;
    // A refused deletion answers false with InstallNoResult and leaves the dataset listed.
    EXPECT_FALSE(senc.deleteChart(datasetNamed(senc, "VM_PRIVATE"), nullptr, results));
    EXPECT_EQ(results.datasetResult, InstallNoResult);
    EXPECT_NE(datasetNamed(senc, "VM_PRIVATE"), nullptr);
}

TEST_F(SencStoreTest, AddingACellReadsOnlyThatCellAndKeepsTheOthersAsLoaded)
{
    // A held cell whose file changed on disk stays as it was loaded: an install reads only its own file.
    {
        QFile file(cellFile(kGeneratedDataset, "VM4GENA1"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("overwritten behind the store");
    }
    // Chart1's own cell file is installed a second time under the new dataset name VM_MORE, which
    // is appended after the existing datasets.
    QString const added = cellFile("Chart1", "VM1GENP1");
    QString error;
    ASSERT_TRUE(store->addCellFile("VM_MORE", added, error)) << error.toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    // The generated dataset still has 3 cells even though VM4GENA1's file is now garbage, because
    // the install read no file but the added one.
    EXPECT_EQ(generated().cells.size(), 3u);
    auto const datasets = store->datasets();
    ASSERT_EQ(datasets.back().name, "VM_MORE");
    ASSERT_EQ(datasets.back().cells.size(), 1u);
    // Installing the same file again replaces the cell rather than listing it twice.
    ASSERT_TRUE(store->addCellFile("VM_MORE", added, error)) << error.toStdString();
    EXPECT_EQ(store->datasets().back().cells.size(), 1u);
}

TEST_F(SencStoreTest, ADamagedCellFileIsSkippedWithALogLineAndTheRestLoads)
{
    // A .000 file with non-ISO 8211 content is placed beside the valid cells. A valid cell is also
    // copied under a .tmp suffix, and it must not count as a cell, since the dataset stays at 3.
    QString const broken = root.path() + SimEncStore::kStorageFolder + "/" + kGeneratedDataset + "/VM5BROKE.000";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no ISO 8211 file");
    }
    QFile::copy(cellFile(kGeneratedDataset, "VM4GENA1"), broken + ".tmp");
    // The index no longer parses: it is rebuilt from the files.
    {
        // The index is cut off mid-array so that it no longer parses. The reopened store logs this
        // once and rebuilds from the folders.
        QFile index(store->indexPath());
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("{ \"datasets\": [ ");
    }
    auto const reopened = makeStore();
    reopened->load();
    EXPECT_TRUE(log.filter("unreadable store index").size() == 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("VM5BROKE.000").size(), 1) << log.join('\n').toStdString();
    auto const datasets = reopened->datasets();
    // Three datasets come back from the folders. The damaged file is logged once and left on disk
    // rather than removed.
    ASSERT_EQ(datasets.size(), 3u);
    EXPECT_EQ(datasets[2].name, kGeneratedDataset);
    EXPECT_EQ(datasets[2].cells.size(), 3u);
    EXPECT_TRUE(QFile::exists(broken));
}

// Actuality at a moment: the issue date, withdrawal or cancellation, and superseding or an
// offered newer edition or update.
struct CellStatusCase {
    char const* name;
    bool cancelled;
    // An offered edition and update of 0 and 0 changes nothing. The cases compare the offer with
    // the held edition 3, update 1.
    int offeredEdition;
    int offeredUpdate;
    // The moment of the query, in milliseconds since the epoch as msecs() builds it.
    qint64 at;
    // The expected status: 0 before the issue date, 1 current, 2 newer offered, 3 cancelled.
    int status;
};

class ActualityTest : public ::testing::TestWithParam<CellStatusCase> {};

TEST_P(ActualityTest, StatusFollowsTheRules)
{
    ChartCellData data;
    data.name = "VM4GENA1";
    // The held cell is edition 3, update 1, issued 2026-01-10. Each case varies only cancellation,
    // the offer and the moment.
    data.edition = 3;
    data.updateNumber = 1;
    data.issueDate = QDateTime(QDate(2026, 1, 10), QTime(0, 0), Qt::UTC);
    data.cancelled = GetParam().cancelled;
    data.offeredEdition = GetParam().offeredEdition;
    data.offeredUpdate = GetParam().offeredUpdate;
    int status = -1;
    ASSERT_TRUE(SimChartCell(data).getStatus(GetParam().at, status));
    EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ActualityTest,
    ::testing::Values(CellStatusCase{"beforeIssue", false, 0, 0, msecs(2025, 12, 1), 0},
                      CellStatusCase{"upToDate", false, 0, 0, msecs(2026, 3, 1), 1},
                      CellStatusCase{"sameOffered", false, 3, 1, msecs(2026, 3, 1), 1},
                      CellStatusCase{"newerUpdateOffered", false, 3, 2, msecs(2026, 3, 1), 2},
                      CellStatusCase{"newerEditionOffered", false, 4, 0, msecs(2026, 3, 1), 2},
                      CellStatusCase{"olderEditionOffered", false, 2, 9, msecs(2026, 3, 1), 1},
                      CellStatusCase{"cancelled", true, 4, 0, msecs(2026, 3, 1), 3}),
    [](auto const& info) { return std::string(info.param.name); });
