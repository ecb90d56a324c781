// The simulated bridge reads its SENC store while it starts: once read, the SENC manager lists the
// store's datasets and the scenes draw the store's cells, as when the store was read before.

#include "SimBridge.h"
#include "SimEncStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace sim;

namespace bridgeChartStoreTest {

class BridgeChartStoreTest : public testsupport::Test {
protected:
    BridgeOptions options() const
    {
        BridgeOptions result;
        result.rootFolder = m_root.path();
        result.echoLog = false;
        return result;
    }
    static QStringList datasetNames(SimSencManager const& senc)
    {
        std::vector<std::shared_ptr<IChartDataSet>> datasets;
        senc.getDatasets(datasets);
        QStringList names;
        for (auto const& dataset : datasets) {
            QString name;
            if (dataset->getName(name))
                names << name;
        }
        return names;
    }
    // Runs the event loop until the store's generated dataset is listed.
    static bool waitForStore(SimSencManager const& senc)
    {
        QElapsedTimer waited;
        waited.start();
        while (!datasetNames(senc).contains(kGeneratedDataset) && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return datasetNames(senc).contains(kGeneratedDataset);
    }

    testsupport::TempDir m_root;
};


TEST_F(BridgeChartStoreTest, TheScenesGetTheStoreCellsOnceTheStoreIsRead)
{
    // A first start seeds the store, a second one reads what the first left.
    for (int const start : {1, 2}) {
        SCOPED_TRACE(start);
        SimBridge bridge(options());
        SimSdkManager& engine = *bridge.chartEngine()->manager();
        SimSdkScene scene;
        engine.senc().setScenes({&scene});
        ASSERT_TRUE(waitForStore(engine.senc()));
        // The same store read here: its datasets after the bundled ones, its cells in the chart.
        SimEncStore store(m_root.path(), [](QString const&) {});
        store.load();
        QStringList stored;
        std::size_t storedCells = 0;
        for (SimEncStore::Dataset const& dataset : store.datasets()) {
            stored << dataset.name;
            storedCells += dataset.cells.size();
        }
        ASSERT_TRUE(stored.contains(kGeneratedDataset));
        EXPECT_EQ(datasetNames(engine.senc()), SimSencManager::bundledDatasets() + stored);
        EXPECT_EQ(engine.senc().chart()->cells().size(), SimChartData::sample()->cells().size() + storedCells);
        // The scene draws the features of the store's cells (the generated approach cell's
        // island among them) over the sample chart.
        ASSERT_NE(scene.overlay().installedChart, nullptr);
        EXPECT_GE(scene.overlay().installedChart->land().size(), 3u);
    }
}

TEST_F(BridgeChartStoreTest, ABridgeEndedWhileItsStoreIsReadEndsCleanly)
{
    {
        SimBridge bridge(options());
    }
    // The next bridge finds the store whole.
    SimBridge bridge(options());
    EXPECT_TRUE(waitForStore(bridge.chartEngine()->manager()->senc()));
}

// A host reads the store only after its start-up, when it asks: the reader's first read loads GDAL,
// which would hold up the threads and libraries of the start-up.
TEST_F(BridgeChartStoreTest, ABridgeAskedToWaitReadsItsStoreOnlyWhenAsked)
{
    BridgeOptions waiting = options();
    waiting.chartStoreOnRequest = true;
    SimBridge bridge(waiting);
    SimSencManager const& senc = bridge.chartEngine()->manager()->senc();
    // Longer than a read of the store takes here.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(datasetNames(senc).join(", ").toStdString(), SimSencManager::bundledDatasets().join(", ").toStdString());
    bridge.startChartStoreReading();
    EXPECT_TRUE(waitForStore(senc));
}

} // namespace bridgeChartStoreTest
