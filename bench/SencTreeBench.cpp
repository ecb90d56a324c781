// The installed dataset and cell tree: every role of 1,000 visible cell rows, each call asking
// the stand-in engine's cell anew (the tree caches no attribute).

#include "SimChartEngine.h"
#include "StandInScene.h"
#include "charts/SencTreeModel.h"

#include <benchmark/benchmark.h>

namespace {

using velmora::ecs::gui::SencTreeModel;

// Ten datasets of a hundred cells each, as the stand-in engine lists them.
std::vector<std::shared_ptr<IChartDataSet>> thousandCells()
{
    // Ten datasets of a hundred cells each; the cell index is zero-padded to three digits, so d=3,
    // c=7 gives "VM5B3007" and all 1,000 names differ.
    std::vector<std::shared_ptr<IChartDataSet>> datasets;
    for (int d = 0; d < 10; ++d) {
        ChartCells cells;
        for (int c = 0; c < 100; ++c) {
            sim::ChartCellData data;
            data.name = QString("VM5B%1%2").arg(d).arg(c, 3, 10, QChar('0'));
            data.dataSetName = QString("BENCH_%1").arg(d);
            // Edition cycles through 1 to 4 and the update number through 0 to 6, so neighbouring
            // rows carry different values.
            data.edition = 1 + c % 4;
            data.updateNumber = c % 7;
            data.compilationScale = 22000;
            // The day 1 + c % 28 stays within 1 to 28, which is always a valid January date.
            data.issueDate = QDateTime(QDate(2026, 1, 1 + c % 28), QTime(0, 0), Qt::UTC);
            data.updateDate = data.issueDate.addDays(3);
            // Odd cells carry information text and even cells leave it empty, so both cases are
            // read.
            data.information = c % 2 ? QString("Bench cell") : QString();
            // Each coverage is a 0.01-degree square, shifted by the cell index in longitude and by
            // the dataset index in latitude.
            data.coverage = QPolygonF(QRectF(5.0 + c * 0.01, 60.0 + d * 0.01, 0.01, 0.01));
            cells.push_back(std::make_shared<sim::SimChartCell>(data));
        }
        datasets.push_back(std::make_shared<sim::SimChartDataSet>(QString("BENCH_%1").arg(d), cells));
    }
    return datasets;
}

void BM_SencTreeAllRolesOfThousandCells(benchmark::State& state)
{
    testsupport::StandInGui gui;
    testsupport::StandInScene<> main({sim::SimSdkScene::kCellBoundaryLayer});
    // The model is declared after the GUI and scene it reaches through the lambdas below, so it is
    // destroyed before them.
    SencTreeModel model;
    model.setSceneAccess({[&gui]() -> velmora::ecs::gui::GuiShell* { return &gui; },
                          [&main](QString const&) -> IScene* { return &main; }});
    model.setDatasets(thousandCells());
    // The row indexes are gathered before the timed loop, so only data() calls are measured.
    std::vector<QModelIndex> rows;
    for (int d = 0; d < model.rowCount(); ++d) {
        QModelIndex const dataset = model.index(d, 0);
        for (int c = 0; c < model.rowCount(dataset); ++c)
            rows.push_back(model.index(c, 0, dataset));
    }
    for (auto _ : state) {
        for (QModelIndex const& row : rows) {
            for (int role = SencTreeModel::nameRole; role <= SencTreeModel::actualRole; ++role)
                benchmark::DoNotOptimize(model.data(row, role));
        }
    }
    // Items are rows times twelve role reads; 1,000 rows give 12,000 items per pass, and the 12
    // must equal the number of roles from nameRole to actualRole.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()) * 12);
}
BENCHMARK(BM_SencTreeAllRolesOfThousandCells)->Unit(benchmark::kMillisecond);

} // namespace
