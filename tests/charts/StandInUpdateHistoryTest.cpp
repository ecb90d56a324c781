// The stand-in engine's update history over real S-57 update files: a generated cell with four
// installed updates (a wreck inserted, the light renamed, the light moved, the base's wreck
// deleted), listed with their operations, shown on the main scene, and rejected from the second on
// through the update history model, with the journal record and the chart read again.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimLogBook.h"
#include "SimS57Update.h"
#include "SimUpdateHistory.h"
#include "StandInScene.h"
#include "TestSupport.h"
#include "charts/DatasetUpdateRecordsModel.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using velmora::ecs::App;
using velmora::ecs::gui::SencUpdateListModel;
using velmora::ecs::gui::SencWidgetModel;

namespace {

QString const kHistoryCell = "VM5GENB1";
constexpr int kWrecksClass = 159;
constexpr int kLightsClass = 75;
constexpr int kObjnamAttribute = 116;

class RecordingJournal : public sim::SimLogBook {
public:
    bool insertEncInstall(LogRecordEncInstall const& record) override
    {
        records.push_back(record);
        return true;
    }
    std::vector<LogRecordEncInstall> records;
};

class HistoryEngine : public sim::SimSdkManager {
public:
    ISencManager* sencManager() override { return &senc; }
    sim::SimSencManager senc;
};

std::vector<std::string> operations(DatasetUpdateInfo const& update)
{
    std::vector<std::string> result;
    for (UpdateRecordInfo const& record : update.records)
        result.push_back(record.operation);
    return result;
}

} // namespace

class StandInUpdateHistoryTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        sim::seedEncStore(*m_store, {"Chart1"});
        m_store->load();
        writeFourUpdates();
        m_engine->senc.setStore(m_store);
        m_engine->senc.setScenes({m_main.sdkScene()});
        App::GetInstance()->setSdkManager(m_engine);
        App::GetInstance()->setLogBook(m_journal);
        velmora::ecs::settings::ChartSceneUpdater::SceneAccess const access{
            [this]() -> velmora::ecs::gui::GuiShell* { return &m_gui; },
            [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }};
        m_widget.GetSencUpdateListModel()->setSceneAccess(access);
        m_widget.GetSencTreeModel()->setSceneAccess(access);
        m_widget.loadDatasets();
    }
    void TearDown() override
    {
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        CapturedLogTest::TearDown();
    }
    void writeFourUpdates()
    {
        QString const base = m_root.path() + sim::SimEncStore::kStorageFolder + "/" + sim::kGeneratedDataset + "/"
            + kHistoryCell + ".000";
        QFile file(base);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << base.toStdString();
        sim::S57UpdateWriter writer;
        QString error;
        ASSERT_TRUE(writer.open(file.readAll(), error)) << error.toStdString();
        int const light = writer.featureOf(kLightsClass);
        int const wreck = writer.featureOf(kWrecksClass);
        ASSERT_NE(light, 0);
        ASSERT_NE(wreck, 0);
        std::vector<std::function<void()>> const steps{
            [&] { writer.insertPoint(kWrecksClass, {{kObjnamAttribute, "wreck <one>"}}, 5.105, 60.105); },
            [&] { writer.modifyAttributes(light, {{kObjnamAttribute, "light renamed"}}); },
            [&] { writer.moveNode(writer.nodeOf(light), 5.113, 60.117); },
            [&] { writer.deleteFeature(wreck); },
        };
        for (int update = 1; update <= 4; ++update) {
            steps[std::size_t(update - 1)]();
            QString const name = m_root.filePath(kHistoryCell + "." + QString::number(update).rightJustified(3, '0'));
            QFile out(name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(writer.write(1, update, QByteArray("202603") + QByteArray::number(10 + update)));
            out.close();
            ASSERT_TRUE(m_store->addUpdateFile(sim::kGeneratedDataset, name, error)) << error.toStdString();
        }
    }
    std::shared_ptr<IChartCell> cell() const
    {
        std::vector<std::shared_ptr<IChartDataSet>> datasets;
        m_engine->senc.getDatasets(datasets);
        for (auto const& dataset : datasets) {
            ChartCells cells;
            dataset->getCells({}, cells);
            for (auto const& found : cells) {
                QString name;
                if (found->getName(name) && name == kHistoryCell)
                    return found;
            }
        }
        return nullptr;
    }
    // The tree's drawing state of the cell's row: 0 drawn, 1 hidden.
    int treeShowState() const
    {
        velmora::ecs::gui::SencTreeModel* tree = m_widget.GetSencTreeModel();
        for (int row = 0; row < tree->rowCount(); ++row) {
            QModelIndex const dataset = tree->index(row, 0);
            for (int i = 0; i < tree->rowCount(dataset); ++i) {
                QModelIndex const cellRow = tree->index(i, 0, dataset);
                if (tree->data(cellRow, velmora::ecs::gui::SencTreeModel::nameRole).toString() == kHistoryCell)
                    return tree->data(cellRow, velmora::ecs::gui::SencTreeModel::showRole).toInt();
            }
        }
        return -1;
    }
    QList<QGeoCoordinate> drawnUpdateFrames() const
    {
        auto const drawings = m_main.sim().layerDrawings();
        auto const found = drawings.find(sim::SimSdkScene::kUpdateDrawing);
        QList<QGeoCoordinate> points;
        if (found != drawings.end()) {
            for (auto const& line : found->second.lines)
                points << line;
        }
        return points;
    }

    testsupport::TempDir m_root;
    std::shared_ptr<sim::SimEncStore> m_store;
    std::shared_ptr<HistoryEngine> m_engine = std::make_shared<HistoryEngine>();
    std::shared_ptr<RecordingJournal> m_journal = std::make_shared<RecordingJournal>();
    testsupport::StandInGui m_gui;
    testsupport::StandInScene<> m_main{{sim::SimSdkScene::kCellBoundaryLayer}};
    SencWidgetModel m_widget;
};

TEST_F(StandInUpdateHistoryTest, EachUpdateListsWhatItChangedByFeatureIdentifier)
{
    std::shared_ptr<IChartCell> const historyCell = cell();
    ASSERT_NE(historyCell, nullptr);
    std::vector<DatasetUpdateInfo> updates;
    ASSERT_TRUE(historyCell->getUpdateHistory(0, QDateTime::currentMSecsSinceEpoch(), updates));
    ASSERT_EQ(updates.size(), 4u);
    std::vector<std::vector<std::string>> const expected{{"INSERT"}, {"MODIFY"}, {"MOVE"}, {"DELETE"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(updates[i].updateNumber, i + 1);
        EXPECT_EQ(updates[i].editionNumber, 1u);
        EXPECT_EQ(updates[i].updateDate, QDateTime(QDate(2026, 3, 11 + int(i)), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
        EXPECT_FALSE(updates[i].rejected);
        EXPECT_EQ(operations(updates[i]), expected[i]) << i;
    }
    ASSERT_EQ(updates[0].records.size(), 1u);
    EXPECT_EQ(QString::fromStdWString(updates[0].records[0].objectName), "WRECKS wreck <one>");
    ASSERT_EQ(updates[0].records[0].points.size(), 1u);
    EXPECT_NEAR(updates[0].records[0].points[0].longitude(), 5.105, 1e-6);
    EXPECT_EQ(QString::fromStdWString(updates[1].records[0].objectName), "LIGHTS light renamed");
}

TEST_F(StandInUpdateHistoryTest, ShowDrawsTheUpdatesObjectsOnMainAndHideRemovesThem)
{
    SencUpdateListModel* history = m_widget.GetSencUpdateListModel();
    history->prepareDatasetUpdateHistory(cell());
    ASSERT_EQ(history->rowCount(), 4);
    history->showUpdate(2);
    history->GetUpdateRecordsModel()->btnShowClicked();
    EXPECT_TRUE(history->GetUpdateRecordsModel()->isHighlighted());
    QList<QGeoCoordinate> const frames = drawnUpdateFrames();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_NEAR(frames.first().longitude(), 5.113, 0.01);
    bool drawn = true;
    ASSERT_TRUE(cell()->isDrawn(drawn));
    EXPECT_FALSE(drawn);
    EXPECT_EQ(treeShowState(), 1);
    history->GetUpdateRecordsModel()->btnShowClicked();
    EXPECT_EQ(treeShowState(), 0);
    EXPECT_TRUE(drawnUpdateFrames().isEmpty());
    ASSERT_TRUE(cell()->isDrawn(drawn));
    EXPECT_TRUE(drawn);
}

TEST_F(StandInUpdateHistoryTest, RejectingTheSecondUpdateKeepsItAndTheLaterOnesAsRejected)
{
    SencUpdateListModel* history = m_widget.GetSencUpdateListModel();
    history->prepareDatasetUpdateHistory(cell());
    ASSERT_EQ(history->rowCount(), 4);
    ASSERT_TRUE(history->reject(1));
    ASSERT_EQ(m_journal->records.size(), 1u);
    EXPECT_EQ(m_journal->records[0].action, 7);
    QJsonArray const lines =
        QJsonDocument::fromJson(QByteArray::fromStdString(m_journal->records[0].text)).object().value("results").toArray();
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.first().toString(), QString("Dataset %1 Cell %2 Update 2 rejected").arg(sim::kGeneratedDataset, kHistoryCell));

    // The chart is read again with update 1 only: the light has its base name again.
    QVariant update;
    ASSERT_TRUE(cell()->getAttributeValue(7, update));
    EXPECT_EQ(update.toInt(), 1);
    history->prepareDatasetUpdateHistory(cell());
    ASSERT_EQ(history->rowCount(), 4);
    QStringList rejected;
    for (int row = 0; row < 4; ++row)
        rejected << history->data(history->index(row, 0), SencUpdateListModel::rejectRole).toString();
    EXPECT_EQ(rejected, (QStringList{"false", "true", "true", "true"}));
    EXPECT_FALSE(history->reject(2));   // a rejected update is not active any more
}
