// The chart cells along a route over the stand-in engine: the search and its list, the rows'
// texts at the route date, the cells' outlines and centring on the main scene, and the CSV report
// on a medium.

#include "SceneFixture.h"

#include "FakeChartCell.h"
#include "OperatorDateFormat.h"
#include "RenameProbe.h"
#include "SimRouteEditor.h"
#include "planning/RoutesEncsModel.h"

#include <QAbstractItemModelTester>
#include <QFile>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/resource.h>

namespace scenetest {
namespace {

using testsupport::FakeChartCell;
using velmora::ecs::gui::RoutesEncsModel;

// The coverage a test sets instead of the sample chart's; it can hold the search until released.
class ScriptedCoverage : public sim::SimRoutesManager {
public:
    bool getRouteCoverageDatasets(RouteSP route, std::uint64_t start, std::vector<ChartCells>& datasets) override
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return !held; });
        if (!scripted)
            return sim::SimRoutesManager::getRouteCoverageDatasets(route, start, datasets);
        datasets = *scripted;
        return true;
    }
    void hold()
    {
        std::lock_guard lock(m_mutex);
        held = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            held = false;
        }
        m_released.notify_all();
    }
    std::optional<std::vector<ChartCells>> scripted;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool held = false;
};

class CoverageSdk : public sim::SimSdkManager {
public:
    IRoutesManager* routesManager() override { return &coverage; }
    ScriptedCoverage coverage;
};

class EncsGui : public velmora::ecs::gui::GuiBase {
public:
    EncsGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    QObject* getScene(QString const& name, unsigned n) const override
    {
        return n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    QObject* main = nullptr;
};

std::shared_ptr<IChartCell> cell(QString const& name, std::map<int, QVariant> attributes = {})
{
    return std::make_shared<FakeChartCell>(name, std::move(attributes));
}

QStringList names(QAbstractItemModel const& model)
{
    QStringList found;
    for (int row = 0; row < model.rowCount(); ++row)
        found << model.index(row, 0).data(RoutesEncsModel::nameRole).toString();
    return found;
}

// Three legs through the Orvik harbour cell.
std::shared_ptr<Route> orvikRoute(std::wstring const& name = L"Orvik approach")
{
    auto route = std::make_shared<Route>();
    route->name = name;
    for (QGeoCoordinate const& position : {QGeoCoordinate(60.05, 4.87), QGeoCoordinate(60.07, 4.87), QGeoCoordinate(60.08, 4.88)}) {
        Waypoint w;
        w.position = position;
        route->waypoints.push_back(w);
    }
    return route;
}

qulonglong secondsAt(int year, int month, int day)
{
    return static_cast<qulonglong>(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
}

class RoutesEncsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_shell.main = m_main;
        mainScene().createCustomLayer(sim::SimSdkScene::kCellBoundaryLayer);
        m_model.setRoute(orvikRoute());
        restartCapture();
    }
    void TearDown() override
    {
        m_engine->coverage.release();
        testsupport::waitFor([this] { return !m_model.isBusy(); }, "the model idle");
        SceneFixture::TearDown();
    }

    // Searches at the date and waits for the result.
    void find(qulonglong seconds)
    {
        m_model.findCharts(seconds);
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_model.isBusy(); }, "the search ended"));
    }
    void exportTo(QString const& medium)
    {
        m_model.exportEncs(medium);
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_model.isBusy(); }, "the export ended"));
    }
    sim::SimCellBoundaryLayer& layer()
    {
        return *dynamic_cast<sim::SimCellBoundaryLayer*>(mainScene().getLayer(sim::SimSdkScene::kCellBoundaryLayer));
    }
    QString data(int row, int role) const { return m_model.index(row, 0).data(role).toString(); }
    int logged(int severity, std::string const& fragment) const
    {
        int count = 0;
        for (auto const& [lineSeverity, text] : m_log->lines())
            count += lineSeverity == severity && text.find(fragment) != std::string::npos;
        return count;
    }

    std::shared_ptr<CoverageSdk> m_engine = std::make_shared<CoverageSdk>();
    EncsGui m_shell;
    testsupport::TempDir m_media;
    QStringList m_mounted{m_media.filePath("STICK")};
    RoutesEncsModel m_model{nullptr,
                            {[this] { return std::shared_ptr<ISdkManager>(m_engine); }, [this] { return &m_shell; },
                             [this] { return m_mounted; }, [] { return QDate(2024, 3, 5); }}};
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RoutesEncsTest, ACellNamedInSeveralListsIsListedOnceAtItsFirstPlace)
{
    auto const a = cell("A"), b = cell("B"), c = cell("C"), d = cell("D");
    // Three lists with repeats: a and b in the first, c and a second cell object also named "A" in
    // the second, then b again and d twice in the third.
    m_engine->coverage.scripted = std::vector<ChartCells>{{a, b}, {c, cell("A")}, {b, d, d}};
    find(secondsAt(2026, 3, 1));
    // Cells are merged by name in first-seen order: A and B from the first list, C from the
    // second, D from the third. The later "A" object is dropped, so the front cell is the very
    // object a, not only an equal name.
    EXPECT_EQ(names(m_model), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(m_model.cells().front(), a);
    // The column count stays twelve whatever the cells hold.
    EXPECT_EQ(m_model.columnCount(), 12);
}

TEST_F(RoutesEncsTest, TheSampleRouteListsItsCellsWithTheirStateAtTheRouteDate)
{
    // Without a script, the sample chart's cells are searched at 1 March 2026.
    find(secondsAt(2026, 3, 1));
    ASSERT_EQ(names(m_model), (QStringList{"VM3SOUND", "VM4VELM1", "VM5ORVK2"}));
    struct Row {
        char const* set;
        char const* update;
        char const* updateDate;
        char const* state;
    };
    // The expected texts follow the row order of the names checked above.
    Row const rows[] = {
        {"VM_ENC_2026", "7", "18.06.2026", "Up to date"},
        {"VM_ENC_2026", "3", "30.09.2026", "Up to date"},
        {"VM_PRIVATE", "0", "n/d", "Outdated"}, // update number 0: no update date
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(data(row, RoutesEncsModel::dsNameRole), rows[row].set);
        EXPECT_EQ(data(row, RoutesEncsModel::updateRole), rows[row].update);
        EXPECT_EQ(data(row, RoutesEncsModel::lastUpdateRole), rows[row].updateDate);
        EXPECT_EQ(data(row, RoutesEncsModel::actualRole), rows[row].state);
        // No outline has been shown yet, so every row's cover flag is false.
        EXPECT_FALSE(m_model.index(row, 0).data(RoutesEncsModel::coverRole).toBool());
    }
    // The private cell is the only one checked for the official flag and its information text.
    EXPECT_EQ(m_model.index(2, 0).data(RoutesEncsModel::officialRole), QVariant(false));
    EXPECT_EQ(data(2, RoutesEncsModel::infoRole), "Harbour plan from a private survey; not for navigation.");

    // A new search date changes the state column at once; before the cells' issue it is not known.
    m_model.findCharts(secondsAt(2020, 1, 1));
    // The check comes before the wait, so it reads the rows of the earlier search under the new
    // date. The wait afterwards lets the new search finish before teardown.
    EXPECT_EQ(data(0, RoutesEncsModel::actualRole), "n/d");
    ASSERT_TRUE(testsupport::waitFor([this] { return !m_model.isBusy(); }, "the search ended"));
}

TEST_F(RoutesEncsTest, UpdateDatesOfTheListAndTheReportFollowTheOfficersDateFormat)
{
    // 1 March 2024 at midnight UTC, in milliseconds, unlike the seconds that findCharts takes.
    qlonglong const march2024 = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    m_engine->coverage.scripted = std::vector<ChartCells>{
        {cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"}, {6, 4}, {7, 2}, {8, march2024}, {55, true}})}};
    m_model.setRoute(orvikRoute(L"North Sea 2"));
    // With the officer's format set to 2 for this scope, 1 March 2024 is expected as 03.01.2024,
    // month before day. This holds both in the list and in the report line; other tests show the
    // same date as 01.03.2024.
    testsupport::OperatorDateFormat const officer(2);
    find(secondsAt(2024, 6, 30));
    EXPECT_EQ(data(0, RoutesEncsModel::lastUpdateRole), "03.01.2024");
    // The export writes only into an existing folder, so the medium is created first.
    QDir().mkpath(m_mounted.front());
    exportTo(m_mounted.front());
    // The name joins Encs_, the route name with its space turned into _, and today's date from the
    // fixture as 05_03_2024.
    QFile report(m_mounted.front() + "/Encs_North_Sea_2_05_03_2024.csv");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(report.readAll()).contains("\"NO1\";4;2;03.01.2024;"));
}

TEST_F(RoutesEncsTest, RowsThatCannotBeReadShowNotDefined)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{
        {cell("W", {{FakeChartCell::kStatus, 3}, {7, 2}}), cell(QString(), {{FakeChartCell::kStatus, 7}})}};
    find(secondsAt(2026, 3, 1));
    // Status 3 reads Withdraw. Fields the cell lacks read n/d, except the set name, which is left
    // without any value.
    EXPECT_EQ(data(0, RoutesEncsModel::actualRole), "Withdraw");
    EXPECT_EQ(data(0, RoutesEncsModel::lastUpdateRole), "n/d"); // no update date
    EXPECT_EQ(data(0, RoutesEncsModel::editionRole), "n/d");
    EXPECT_EQ(data(0, RoutesEncsModel::infoRole), "n/d");
    EXPECT_EQ(data(0, RoutesEncsModel::officialRole), "n/d");
    EXPECT_FALSE(m_model.index(0, 0).data(RoutesEncsModel::dsNameRole).isValid());
    EXPECT_FALSE(m_model.index(1, 0).data(RoutesEncsModel::nameRole).isValid());
    // Status 7 has no text, so the role gives no value at all rather than n/d.
    EXPECT_FALSE(m_model.index(1, 0).data(RoutesEncsModel::actualRole).isValid()) << "a code without a text";
    // Only the model's named roles carry data; DisplayRole gives nothing.
    EXPECT_FALSE(m_model.index(0, 0).data(Qt::DisplayRole).isValid());
}

TEST_F(RoutesEncsTest, ASecondSearchWhileBusyOnlyLogs)
{
    // Holds the first search inside getRouteCoverageDatasets, so the model stays busy for the next
    // two calls.
    m_engine->coverage.hold();
    QSignalSpy busy(&m_model, &RoutesEncsModel::isBusyChanged);
    m_model.findCharts(secondsAt(2026, 3, 1));
    m_model.findCharts(secondsAt(2026, 3, 2));
    m_model.exportEncs(m_mounted.front());
    EXPECT_TRUE(m_model.isBusy());
    // Each refused call leaves its own severity 2 line.
    EXPECT_TRUE(m_log->contains(2, "findCharts already in progress"));
    EXPECT_TRUE(m_log->contains(2, "exportEncs already in progress"));
    m_engine->coverage.release();
    ASSERT_TRUE(testsupport::waitFor([this] { return !m_model.isBusy(); }, "the search ended"));
    // Busy changes once on and once off; the two refused calls do not toggle it.
    EXPECT_EQ(busy.count(), 2);
    // The held search had no script, so its result is the sample chart's three cells.
    EXPECT_EQ(m_model.rowCount(), 3);
}

TEST_F(RoutesEncsTest, ASearchThatFindsNothingKeepsTheRowsAndSaysSo)
{
    // A first search fills three rows, which the failed searches below must leave in place.
    find(secondsAt(2026, 3, 1));
    ASSERT_EQ(m_model.rowCount(), 3);
    struct Case {
        char const* name;
        std::function<void()> arrange;
        char const* line; // nullptr: nothing logged
    };
    Case const cases[] = {
        {"no cells", [this] { m_engine->coverage.scripted = std::vector<ChartCells>{{}, {}}; }, nullptr},
        {"the engine fails",
         [this] {
             // Unscripted coverage falls back to the base class, which then reports failure.
             m_engine->coverage.scripted.reset();
             m_engine->coverage.setCoverageFailing(true);
         },
         "getRouteCoverageDatasets failed"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // The log is cleared after arranging, so each case's log holds only that search's lines.
        restartCapture();
        QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);
        QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
        find(secondsAt(2026, 3, 2));
        // An empty result and an engine failure give the same single info message.
        ASSERT_EQ(info.count(), 1);
        EXPECT_EQ(info.at(0).at(0).toString(), "Failed to find charts. See logs for details.");
        EXPECT_EQ(m_model.rowCount(), 3);
        // No model reset happens, so the rows are left as they were rather than rebuilt.
        EXPECT_EQ(resets.count(), 0);
        // Only the failing engine logs, at severity 4; a search that finds no cells leaves the log
        // empty.
        if (c.line)
            EXPECT_TRUE(m_log->contains(4, c.line));
        else
            EXPECT_TRUE(m_log->lines().empty());
    }
}

TEST_F(RoutesEncsTest, WithoutARouteNothingStarts)
{
    // This model is built without a route and with empty media and date getters; the fixture's
    // model is not used here.
    RoutesEncsModel model{nullptr, {[this] { return std::shared_ptr<ISdkManager>(m_engine); }, [this] { return &m_shell; }, {}, {}}};
    model.findCharts(secondsAt(2026, 3, 1));
    model.exportEncs(m_mounted.front());
    EXPECT_FALSE(model.isBusy());
    EXPECT_EQ(model.routeName(), QString());
    // One line each comes from findCharts, exportEncs and routeName, three in all. Neither call
    // leaves the model busy.
    EXPECT_EQ(logged(4, "route is nullptr"), 3);
}

TEST_F(RoutesEncsTest, OutlinesFollowTheToggleAndClearHidesThemAll)
{
    // Before any search the list is empty, so row 0 is also out of range.
    m_model.showCellBorder(0, true);
    EXPECT_TRUE(m_log->contains(4, "bad index"));
    find(secondsAt(2026, 3, 1));
    restartCapture();
    m_model.showCellBorder(-1, true);
    m_model.showCellBorder(3, true);
    // With three rows, numbered 0 to 2, both -1 and 3 are out of range.
    EXPECT_EQ(logged(4, "bad index"), 2);

    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    m_model.showCellBorder(0, true);
    m_model.showCellBorder(2, true);
    m_model.showCellBorder(2, true); // already shown: the layer refuses, no change
    // Only two changes are signalled, because the repeat on row 2 changes nothing.
    ASSERT_EQ(changed.count(), 2);
    QModelIndex const first = changed.at(0).at(0).toModelIndex();
    EXPECT_EQ(first.row(), 0);
    // The change names column 9 of the row and only coverRole, not the whole row.
    EXPECT_EQ(first.column(), 9);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{RoutesEncsModel::coverRole});
    EXPECT_TRUE(m_model.index(0, 0).data(RoutesEncsModel::coverRole).toBool());
    EXPECT_FALSE(m_model.index(1, 0).data(RoutesEncsModel::coverRole).toBool());
    // The layer holds two outlines, for rows 0 and 2.
    EXPECT_EQ(layer().cells().size(), 2u);

    // clear hides every outline and empties the rows but keeps the route, so its name survives.
    m_model.clear();
    EXPECT_TRUE(layer().cells().empty());
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.routeName(), "Orvik approach");
}

TEST_F(RoutesEncsTest, WithoutTheBoundaryLayerTheToggleOnlyLogs)
{
    // Without a main scene the model finds no layer. The search still completes but logs, and the
    // toggle later logs again.
    m_shell.main = nullptr;
    find(secondsAt(2026, 3, 1));
    EXPECT_TRUE(m_log->contains(4, "main scene is nullptr"));
    m_model.showCellBorder(0, true);
    EXPECT_TRUE(m_log->contains(4, "layer nullptr"));
    // Nothing was drawn, so the row's cover flag stays false.
    EXPECT_FALSE(m_model.index(0, 0).data(RoutesEncsModel::coverRole).toBool());
    m_model.clear();
    EXPECT_EQ(m_model.rowCount(), 0);
}

TEST_F(RoutesEncsTest, CentringLandsOnTheRhumbLineMidpointOfTheCorners)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{
        {cell("X", {{41, 59.95}, {42, 4.55}, {43, 60.25}, {44, 5.1}}), cell("Y", {{41, 59.95}, {42, 4.55}, {43, 60.25}})}};
    find(secondsAt(2026, 3, 1));
    QGeoCoordinate const before(60.3, 5.3);
    mainScene().setCenter(before);

    // -1 and 2 lie outside the two rows, and row 1 is Y. Each call leaves the centre within a
    // metre of where it was set.
    for (int row : {-1, 1, 2}) {
        m_model.centerCell(row); // outside the list, or a corner missing: nothing happens
        QGeoCoordinate centre;
        ASSERT_TRUE(mainScene().getCenter(centre));
        EXPECT_LT(centre.distanceTo(before), 1.0) << row;
    }
    m_model.centerCell(0);
    QGeoCoordinate centre;
    ASSERT_TRUE(mainScene().getCenter(centre));
    // Along a rhumb line half the distance is half the meridian arc; the longitude follows the
    // Mercator latitude, a little west of the mean longitude.
    EXPECT_NEAR(centre.latitude(), 60.1, 0.0005);
    EXPECT_GT(centre.longitude(), 4.823);
    EXPECT_LT(centre.longitude(), 4.825);
}

// The report of three cells, one of them without an update number, exported on 5 March 2024.
TEST_F(RoutesEncsTest, TheReportListsTheReadableCellsUnderTheHeaderWithTheRouteDate)
{
    qlonglong const march2024 = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // NO1 is complete, with an information text holding a semicolon and quotes. NO2 is the cell
    // left out of the report below. The third cell's name and set begin with = and -.
    m_engine->coverage.scripted = std::vector<ChartCells>{{
        cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"}, {6, 4}, {7, 0}, {8, march2024}, {55, true},
                     {53, "Pilot; \"Fedje\""}, {FakeChartCell::kStatus, 1}}),
        cell("NO2", {{FakeChartCell::kDataSetName, "NO_ENC"}, {6, 1}, {8, march2024}, {55, true}}),
        cell("=HYPERLINK", {{FakeChartCell::kDataSetName, "-X"}, {6, 2}, {7, 5}, {8, march2024}, {55, false},
                            {FakeChartCell::kStatus, 9}}),
    }};
    m_model.setRoute(orvikRoute(L"North Sea 2"));
    // The search date, 30 June 2024, becomes the header's last column In 30_06_2024, while the
    // file name carries today's date.
    find(secondsAt(2024, 6, 30));
    QDir().mkpath(m_mounted.front());
    QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);

    exportTo(m_mounted.front());

    ASSERT_EQ(info.count(), 1);
    // The success message names the file written.
    EXPECT_EQ(info.at(0).at(0).toString(), "Report has been successfully exported. File: Encs_North_Sea_2_05_03_2024.csv");
    QFile report(m_mounted.front() + "/Encs_North_Sea_2_05_03_2024.csv");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // Texts are in double quotes with inner quotes doubled, so Pilot; "Fedje" stays one field. A
    // text beginning with = or - gets a leading apostrophe. Numbers and dates stay unquoted, an
    // absent information is "", every line ends with a semicolon, and NO2 has no line.
    EXPECT_EQ(QString::fromUtf8(report.readAll()),
              "SET;NAME;EDITION No;UPDATE No; UPDATE DATE; EDITION;INFORMATION;In 30_06_2024\n"
              "\"NO_ENC\";\"NO1\";4;0;01.03.2024;\"Official\";\"Pilot; \"\"Fedje\"\"\";\"Up to date\";\n"
              "\"'-X\";\"'=HYPERLINK\";2;5;01.03.2024;\"Unofficial\";\"\";\"n/d\";\n");
    // The medium holds only the report, with nothing left beside it.
    EXPECT_EQ(QDir(m_mounted.front()).entryList(QDir::Files), QStringList{"Encs_North_Sea_2_05_03_2024.csv"});
}

TEST_F(RoutesEncsTest, AReportGoesOnlyToAMountedMediumUnderASafeName)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{{cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"},
                                                                        {6, 4}, {7, 1}, {8, 0}, {55, true}})}};
    QDir().mkpath(m_mounted.front());
    QDir().mkpath(m_media.filePath("other"));
    // A link to the medium and a way round through ".." reach it, but are not the path listed.
    ASSERT_TRUE(QFile::link(m_mounted.front(), m_media.filePath("link")));
    QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);

    // Before any search there are no rows, so the export stops at once with this message.
    exportTo(m_mounted.front());
    EXPECT_EQ(info.takeFirst().at(0).toString(), "No cells to export.");

    // Each dot, slash and space of this name becomes _ while Å is kept. That gives Encs_ plus six
    // more underscores, etc, two more underscores, and Ålesund.
    m_model.setRoute(orvikRoute(L"../../etc/ Ålesund"));
    find(secondsAt(2024, 6, 30));
    // An empty path, a folder not in the mounted list, a parent path, a link to STICK and a detour
    // back into STICK are all refused alike. Only the exact listed string is accepted.
    for (QString const& medium : {QString(), m_media.filePath("other"), m_media.filePath("STICK/.."),
                                  m_media.filePath("link"), m_media.filePath("other/../STICK")}) {
        SCOPED_TRACE(medium.toStdString());
        exportTo(medium);
        EXPECT_EQ(info.takeFirst().at(0).toString(), "An error occurred while exporting: cannot open file.");
    }
    // Nothing was written through any of the refused paths.
    EXPECT_TRUE(QDir(m_media.filePath("other")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(m_mounted.front()).entryList(QDir::Files).isEmpty());

    // The listed path itself is accepted.
    exportTo(m_mounted.front());
    EXPECT_EQ(info.takeFirst().at(0).toString(),
              QString::fromUtf8("Report has been successfully exported. File: Encs_______etc__Ålesund_05_03_2024.csv"));
    EXPECT_EQ(QDir(m_mounted.front()).entryList(QDir::Files), QStringList{QString::fromUtf8("Encs_______etc__Ålesund_05_03_2024.csv")});
    // The media root holds no file, so the ../ in the route name did not lead the report out of
    // the medium.
    EXPECT_EQ(QDir(m_media.path()).entryList(QDir::Files), QStringList{});
}

// The same route on the same day, a route whose name the file naming makes equal, and a link
// under the report's name: no report replaces another or writes through the link; each takes
// the next numbered name and says which.
TEST_F(RoutesEncsTest, AReportNeverReplacesAFileOnTheMedium)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{{cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"},
                                                                        {6, 4}, {7, 1}, {8, 0}, {55, true}})}};
    QDir().mkpath(m_mounted.front());
    testsupport::TempDir elsewhere;
    // A dangling link already stands under the name that the Linked route's report would take.
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/target.csv", m_mounted.front() + "/Encs_Linked_05_03_2024.csv"));
    QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);
    struct Case {
        std::wstring route;
        QString file;
    };
    // Traced: the first North Sea gets the plain name, and the same route again gets _2. North_Sea
    // yields the same name, so it gets _3. Linked finds the link in its place and gets _2.
    std::vector<Case> const cases{{L"North Sea", "Encs_North_Sea_05_03_2024.csv"},
                                  {L"North Sea", "Encs_North_Sea_05_03_2024_2.csv"},
                                  {L"North_Sea", "Encs_North_Sea_05_03_2024_3.csv"},
                                  {L"Linked", "Encs_Linked_05_03_2024_2.csv"}};
    for (Case const& c : cases) {
        m_model.setRoute(orvikRoute(c.route));
        find(secondsAt(2024, 6, 30));
        exportTo(m_mounted.front());
        // Each export gives exactly one message, which is taken before the next case.
        ASSERT_EQ(info.count(), 1);
        EXPECT_EQ(info.takeFirst().at(0).toString(), "Report has been successfully exported. File: " + c.file);
        EXPECT_TRUE(QFileInfo(m_mounted.front() + "/" + c.file).isFile()) << c.file.toStdString();
    }
    // The link's target was never created.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/target.csv")) << "nothing written through the link";
    // QDir::System lists the link, which leads nowhere.
    EXPECT_EQ(QDir(m_mounted.front()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5)
        << "four reports and the link, no temporary file left";
}

// A medium with no room left refuses the report's folder: the officer reads that the medium is
// full and which file it did not take, and nothing is left on it.
TEST_F(RoutesEncsTest, AFullMediumIsSaidToBeTheReasonTheReportWasNotWritten)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{{cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"},
                                                                        {6, 4}, {7, 1}, {8, 0}, {55, true}})}};
    m_model.setRoute(orvikRoute(L"North Sea"));
    find(secondsAt(2024, 6, 30));
    QDir().mkpath(m_mounted.front());
    QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);
    // Every mkdir below the medium now fails with ENOSPC. The probe is reset right after the
    // export so it reaches no later step.
    renameprobe::failMkdirsBelow(m_mounted.front(), ENOSPC);
    exportTo(m_mounted.front());
    renameprobe::reset();
    ASSERT_EQ(info.count(), 1);
    // The open error is followed by the full-medium reason and the name of the file not taken.
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred while exporting: cannot open file. The medium is full: "
                                           "Encs_North_Sea_05_03_2024.csv not written");
    // Even hidden entries count, and none is left.
    EXPECT_TRUE(QDir(m_mounted.front()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(m_log->contains(4, "cannot write onto"));
}

// A medium that fills up: the write fails after the open.
TEST_F(RoutesEncsTest, AFullMediumGivesAWriteErrorAndLeavesNoFile)
{
    m_engine->coverage.scripted = std::vector<ChartCells>{{cell("NO1", {{FakeChartCell::kDataSetName, "NO_ENC"},
                                                                        {6, 4}, {7, 1}, {8, 0}, {55, true}})}};
    find(secondsAt(2024, 6, 30));
    QDir().mkpath(m_mounted.front());
    QSignalSpy info(&m_model, &RoutesEncsModel::showInfo);
    // Files may grow to 40 bytes: writes beyond fail with EFBIG instead of a signal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit original{};
    // The original limit is saved so it can be put back.
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit small = original;
    // 40 bytes is less than the report's header line alone, so the first write already fails.
    small.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &small);
    exportTo(m_mounted.front());
    // The limit is restored before the handler, so no write can pass the limit while the signal is
    // no longer ignored.
    setrlimit(RLIMIT_FSIZE, &original);
    sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred while exporting: cannot write file.");
    // The failed file is gone, hidden temporary files included.
    EXPECT_TRUE(QDir(m_mounted.front()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(m_log->contains(4, "cannot write"));
}

} // namespace
} // namespace scenetest
