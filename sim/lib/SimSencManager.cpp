// The SENC manager's installed datasets, cell drawing and deletion (the pick report is in
// SimChartEngine.cpp).

#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimExchangeSet.h"
#include "SimUpdateHistory.h"

#include <QPainterPath>

#include <algorithm>
#include <map>

namespace sim {

namespace {

// Collects cell names for journal entries; a null cell, or one whose getName fails, is left out,
// so the joined list can be shorter than the input.
QStringList cellNames(ChartCells const& cells)
{
    QStringList names;
    for (auto const& cell : cells) {
        QString name;
        if (cell && cell->getName(name))
            names << name;
    }
    return names;
}

// Closes the coverage polygon into a path so updateHiddenAreas can unite and subtract areas;
// coverage points are longitude as x and latitude as y, as cellsAt reads them.
QPainterPath areaOf(QPolygonF const& coverage)
{
    QPainterPath path;
    path.addPolygon(coverage);
    path.closeSubpath();
    return path;
}

} // namespace

// False for a dataset with an empty name, leaving the caller's string as it was.
bool SimChartDataSet::getName(QString& name) const
{
    if (m_name.isEmpty())
        return false;
    name = m_name;
    return true;
}

// The positions are not looked at: every cell of the dataset is returned.
bool SimChartDataSet::getCells(std::vector<QGeoCoordinate> const&, ChartCells& cells) const
{
    cells = m_cells;
    return true;
}

// Collects, for each valid position, every cell whose coverage contains it under the odd-even
// rule. A cell covering two of the positions is listed twice, and cells that are not SimChartCell
// never match. Always true, even with nothing found.
bool SimChartDataSet::cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const
{
    cells.clear();
    for (QGeoCoordinate const& position : positions) {
        for (auto const& cell : m_cells) {
            auto const* simCell = dynamic_cast<SimChartCell const*>(cell.get());
            if (simCell && position.isValid()
                && simCell->data().coverage.containsPoint(QPointF(position.longitude(), position.latitude()),
                                                          Qt::OddEvenFill))
                cells.push_back(cell);
        }
    }
    return true;
}

// The one CellVisibility is shared by every cell that rebuild creates, so a cell's drawn state,
// kept by dataset and cell name, survives the cell objects being recreated.
SimSencManager::SimSencManager() : m_visibility(std::make_shared<CellVisibility>())
{
    rebuild();
}

// Distinct dataset names of the sample chart, sorted; install refuses these names so bundled
// charts never take new cells.
QStringList SimSencManager::bundledDatasets()
{
    QStringList names;
    for (auto const& cell : SimChartData::sample()->cells()) {
        if (!names.contains(cell->data().dataSetName))
            names << cell->data().dataSetName;
    }
    names.sort();
    return names;
}

// The store is swapped under the lock, then rebuild and updateHiddenAreas run outside it, since
// both take m_datasetsMutex themselves.
void SimSencManager::setStore(std::shared_ptr<SimEncStore> store)
{
    {
        std::lock_guard lock(m_datasetsMutex);
        m_store = std::move(store);
    }
    rebuild();
    updateHiddenAreas();
}

void SimSencManager::rebuild()
{
    // Bundled datasets come first, flagged bundled and with no contents; each gets fresh
    // SimChartCell objects built from the sample data.
    std::vector<InstalledDataset> datasets;
    for (QString const& name : bundledDatasets()) {
        InstalledDataset dataset{name, true, {}, {}};
        for (auto const& cell : SimChartData::sample()->cells()) {
            if (cell->data().dataSetName == name)
                dataset.cells.push_back(std::make_shared<SimChartCell>(cell->data(), m_visibility));
        }
        datasets.push_back(std::move(dataset));
    }
    // Store datasets follow, with contents kept index for index beside cells; storeParts relies on
    // that pairing.
    std::unique_lock lock(m_datasetsMutex);
    if (m_store) {
        for (SimEncStore::Dataset const& stored : m_store->datasets()) {
            InstalledDataset dataset{stored.name, false, {}, {}};
            for (S57CellContent const& content : stored.cells)
                dataset.cells.push_back(std::make_shared<SimChartCell>(content.cell, m_visibility));
            dataset.contents = stored.cells;
            datasets.push_back(std::move(dataset));
        }
    }
    m_datasets = std::move(datasets);
    // storeParts locks m_datasetsMutex itself, so the lock is released around it and retaken only
    // to publish m_chart.
    lock.unlock();
    // Every installed cell, drawn or not: what the chart queries and the checks answer from.
    std::shared_ptr<SimChartData const> const chart = SimChartData::sample()->with(storeParts(false));
    lock.lock();
    m_chart = chart;
    lock.unlock();
    // The listener is called outside the lock, so it may call chart() or other locking methods.
    if (m_chartChanged)
        m_chartChanged(chart);
}

bool SimSencManager::getDatasets(std::vector<std::shared_ptr<IChartDataSet>>& datasets) const
{
    // A forced failure leaves the caller's vector untouched.
    if (m_failDatasets)
        return false;
    std::lock_guard lock(m_datasetsMutex);
    datasets.clear();
    // Each call hands out new SimChartDataSet wrappers over the current cell objects; after a
    // rebuild those objects are no longer the installed ones, which is why installedCell resolves
    // cells by name.
    for (InstalledDataset const& dataset : m_datasets)
        datasets.push_back(std::make_shared<SimChartDataSet>(
            dataset.name, ChartCells(dataset.cells.begin(), dataset.cells.end())));
    return true;
}

// Finds the current installed object for a cell by dataset name and cell name, since rebuild
// replaces objects a caller may still hold; null when the cell is null, nameless, or no longer
// installed.
std::shared_ptr<SimChartCell> SimSencManager::installedCell(IChartCell const* cell) const
{
    QString name;
    QString dataSet;
    if (!cell || !cell->getName(name) || !cell->getDataSetName(dataSet))
        return nullptr;
    std::lock_guard lock(m_datasetsMutex);
    for (InstalledDataset const& dataset : m_datasets) {
        if (dataset.name != dataSet)
            continue;
        for (auto const& installed : dataset.cells) {
            if (installed->data().name == name)
                return installed;
        }
    }
    return nullptr;
}

bool SimSencManager::setDrawn(ChartCells const& cells, bool drawn)
{
    // Every cell is resolved before any is changed: one unknown cell makes the whole call fail
    // with no cell's drawn state altered.
    std::vector<std::shared_ptr<SimChartCell>> installed;
    for (auto const& cell : cells) {
        auto found = installedCell(cell.get());
        if (!found)
            return false;
        installed.push_back(std::move(found));
    }
    for (auto const& cell : installed)
        m_visibility->setDrawn(cell->data().dataSetName, cell->data().name, drawn);
    // Drawn state changes only what scenes show, so the hidden areas are recomputed without a
    // rebuild.
    updateHiddenAreas();
    return true;
}

bool SimSencManager::showCells(ChartCells const& cells)
{
    m_journal.record("showCells", cellNames(cells).join(","));
    return setDrawn(cells, true);
}

bool SimSencManager::hideCells(ChartCells const& cells)
{
    m_journal.record("hideCells", cellNames(cells).join(","));
    return setDrawn(cells, false);
}

void SimSencManager::setScenes(SceneList const& scenes)
{
    SimSceneUser<ISencManager>::setScenes(scenes);
    updateHiddenAreas();
}

// Unites the coverage of drawn cells and of hidden cells separately; a cell whose isDrawn fails
// counts as drawn.
void SimSencManager::updateHiddenAreas()
{
    QPainterPath hidden;
    QPainterPath drawn;
    {
        std::lock_guard lock(m_datasetsMutex);
        for (InstalledDataset const& dataset : m_datasets) {
            for (auto const& cell : dataset.cells) {
                bool shown = true;
                cell->isDrawn(shown);
                (shown ? drawn : hidden).addPath(areaOf(cell->data().coverage));
            }
        }
    }
    std::vector<QPolygonF> areas;
    if (!hidden.isEmpty()) {
        // A hidden area stays visible where a drawn cell overlaps it: with hidden cell A and drawn
        // cell B covering A's east half, only A's west half goes to the scenes. Nothing hidden
        // gives an empty list.
        for (QPolygonF const& area : hidden.simplified().subtracted(drawn.simplified()).toFillPolygons())
            areas.push_back(area);
    }
    // Each SimSdkScene gets the hidden areas, the chart of drawn store cells and the full queried
    // chart; scenes of other types are skipped.
    std::shared_ptr<SimChartData const> const installed = installedChart();
    for (ISDKScene* scene : scenes()) {
        if (auto* simScene = dynamic_cast<SimSdkScene*>(scene)) {
            simScene->setHiddenChart(areas);
            simScene->setInstalledChart(installed);
            simScene->setQueriedChart(chart());
        }
    }
}

// Gathers chart features of store cells; bundled datasets have no contents, so the loop adds
// nothing of theirs. With drawnOnly, hidden cells are left out, and a cell whose isDrawn fails
// counts as drawn. The index stops at the shorter of contents and cells.
SimChartData::Parts SimSencManager::storeParts(bool drawnOnly) const
{
    SimChartData::Parts parts;
    auto const append = [](auto& to, auto const& from) { to.insert(to.end(), from.begin(), from.end()); };
    std::lock_guard lock(m_datasetsMutex);
    for (InstalledDataset const& dataset : m_datasets) {
        for (std::size_t i = 0; i < dataset.contents.size() && i < dataset.cells.size(); ++i) {
            bool drawn = true;
            dataset.cells[i]->isDrawn(drawn);
            if (drawnOnly && !drawn)
                continue;
            S57CellContent const& content = dataset.contents[i];
            parts.cells.push_back(dataset.cells[i]);
            append(parts.land, content.land);
            append(parts.depthAreas, content.depthAreas);
            append(parts.contours, content.contours);
            append(parts.soundings, content.soundings);
            append(parts.aids, content.aids);
            append(parts.dangers, content.dangers);
        }
    }
    return parts;
}

// Only drawn store cells, composed on their own, while chart() adds every store cell to the sample
// chart.
std::shared_ptr<SimChartData const> SimSencManager::installedChart() const
{
    return SimChartData::compose(storeParts(true));
}

std::shared_ptr<SimChartData const> SimSencManager::chart() const
{
    std::lock_guard lock(m_datasetsMutex);
    return m_chart;
}

// The new listener is called at once with the current chart, so it does not wait for the next
// rebuild to see one; an empty function just clears it.
void SimSencManager::onChartChanged(std::function<void(std::shared_ptr<SimChartData const> const&)> changed)
{
    m_chartChanged = std::move(changed);
    if (m_chartChanged)
        m_chartChanged(chart());
}

// A null cell (empty cellName) deletes the whole dataset, otherwise only the named cell. A bundled
// or unknown dataset, or no store, ends with a message and false.
bool SimSencManager::deleteChart(std::shared_ptr<IChartDataSet> const& dataset, std::shared_ptr<IChartCell> const& cell,
                                 ChartInstallationResults& results)
{
    QString datasetName;
    QString cellName;
    if (!dataset || !dataset->getName(datasetName) || (cell && !cell->getName(cellName)))
        return false;
    m_journal.record("deleteChart", datasetName, cellName);
    // The removed cells are gathered under the lock before the store changes, so the results can
    // report their edition and update afterwards.
    std::vector<std::shared_ptr<SimChartCell>> removed;
    std::shared_ptr<SimEncStore> store;
    {
        std::lock_guard lock(m_datasetsMutex);
        auto const found = std::find_if(m_datasets.begin(), m_datasets.end(),
                                        [&](InstalledDataset const& d) { return d.name == datasetName; });
        if (found == m_datasets.end() || found->bundled || !m_store) {
            results.messages.push_back(("Dataset " + datasetName + " cannot be deleted").toStdString());
            return false;
        }
        for (auto const& installed : found->cells) {
            if (cellName.isEmpty() || installed->data().name == cellName)
                removed.push_back(installed);
        }
        store = m_store;
    }
    // A cell name that matches no installed cell fails without touching the store, since removed
    // is empty.
    bool const done = cellName.isEmpty() ? store->removeDataset(datasetName)
                                         : !removed.empty() && store->removeCell(datasetName, cellName);
    if (!done) {
        results.messages.push_back(("Deleting " + datasetName + " " + cellName + " failed").toStdString());
        return false;
    }
    results.datasetResult = DeleteSuccess;
    for (auto const& installed : removed) {
        CellInstallationResult result;
        result.cellName = installed->data().name.toStdWString();
        result.editionNumber = static_cast<std::uint32_t>(installed->data().edition);
        result.updateNumber = static_cast<std::uint32_t>(installed->data().updateNumber);
        result.result = DeleteSuccess;
        results.cells.push_back(result);
    }
    // Visibility is dropped for the deleted names before the rebuild recreates the cell objects.
    m_visibility->forget(datasetName, cellName);
    rebuild();
    updateHiddenAreas();
    return true;
}

namespace {

class ExchangeSetInfo : public IChartSourceInfo {
public:
    int kind() const override { return 1; }        // ENC
    int encryption() const override { return 1; }  // unencrypted: the stand-in knows no encrypted sets
};

// Negative edition or update numbers are clamped to 0 before the unsigned cast, so -1 reports as 0
// rather than wrapping.
CellInstallationResult cellResult(QString const& name, int edition, int update, InstallationResult code)
{
    CellInstallationResult result;
    result.cellName = name.toStdWString();
    result.editionNumber = static_cast<std::uint32_t>(std::max(edition, 0));
    result.updateNumber = static_cast<std::uint32_t>(std::max(update, 0));
    result.result = code;
    return result;
}

// The S-57 sequence rules for a base cell: edition 0 cancels the cell; the installed edition
// again is already installed; any other edition is installed (and drops the old one's updates).
InstallationResult baseResult(std::optional<std::pair<int, int>> const& installed, int edition)
{
    if (edition == 0)
        return InstallCellCancelled;
    return installed && installed->first == edition ? InstallAlreadyInstalled : InstallSuccess;
}

// ... and for an update file: it must be of the installed edition and follow the installed update.
InstallationResult updateResult(std::optional<std::pair<int, int>> const& installed, int edition, int update)
{
    if (!installed)
        return InstallNonSequentialUpdate;
    if (edition != installed->first)
        return InstallEditionMismatch;
    if (update <= installed->second)
        return InstallAlreadyInstalled;
    // With edition 2 update 3 installed: update 4 succeeds, 5 is non-sequential, 3 or lower is
    // already installed, and any update of edition 3 is an edition mismatch.
    return update == installed->second + 1 ? InstallSuccess : InstallNonSequentialUpdate;
}

} // namespace

// The (edition, update number) pair of an installed cell, or nullopt if the dataset holds no cell
// of that name.
std::optional<std::pair<int, int>> SimSencManager::installedVersion(QString const& dataset, QString const& cell) const
{
    std::lock_guard lock(m_datasetsMutex);
    for (InstalledDataset const& installed : m_datasets) {
        if (installed.name != dataset)
            continue;
        for (auto const& held : installed.cells) {
            if (held->data().name == cell)
                return std::pair(held->data().edition, held->data().updateNumber);
        }
    }
    return std::nullopt;
}

bool SimSencManager::install(std::wstring const& path, std::wstring const& datasetName, ChartInstallationResults& results)
{
    QString const source = QString::fromStdWString(path);
    QString const dataset = QString::fromStdWString(datasetName);
    m_journal.record("install", source, dataset);
    std::shared_ptr<SimEncStore> store;
    {
        std::lock_guard lock(m_datasetsMutex);
        store = m_store;
    }
    // Installing needs a store, and a bundled dataset's name is refused.
    if (!store || bundledDatasets().contains(dataset)) {
        results.messages.push_back(("Dataset " + dataset + " cannot take charts").toStdString());
        return false;
    }
    SimExchangeSet set;
    QString error;
    if (!set.open(source, error)) {
        results.messages.push_back(error.toStdString());
        return false;
    }
    bool errors = false;
    bool stored = false;
    // Edition and update of the cells as this installation leaves them: a base installed first
    // takes the updates after it in the same set.
    std::map<QString, std::optional<std::pair<int, int>>> versions;
    // Versions decided earlier in this set win over the installed state, so a base and its updates
    // in one set install in order; the nullopt recorded after a cancel makes later updates of that
    // cell non-sequential.
    auto const versionOf = [&](QString const& name) {
        auto const found = versions.find(name);
        return found != versions.end() ? found->second : installedVersion(dataset, name);
    };
    for (SimExchangeSet::Cell const& cell : set.cells()) {
        if (!cell.readable()) {
            // An unreadable cell is reported with edition and update 0: as CRC incorrect when its
            // checksum failed, otherwise with no result.
            results.cells.push_back(cellResult(cell.name, 0, 0, cell.crcMatches ? InstallNoResult : InstallCrcIncorrect));
            results.messages.push_back(cell.error.toStdString());
            errors = true;
            continue;
        }
        auto const installed = versionOf(cell.name);
        // A file with fileUpdate above 0 is an update file and follows updateResult; any other
        // follows the base-cell rules.
        InstallationResult code = cell.fileUpdate > 0 ? updateResult(installed, cell.edition, cell.updateNumber)
                                                      : baseResult(installed, cell.edition);
        // Codes other than success and cancel store nothing; the cell is only reported.
        bool done = false;
        if (code == InstallCellCancelled) {
            // Cancelling a cell that is not installed stores nothing but is still reported as
            // cancelled.
            done = installed && store->removeCell(dataset, cell.name);
            if (done)
                versions[cell.name] = std::nullopt;
        } else if (code == InstallSuccess) {
            done = cell.fileUpdate > 0 ? store->addUpdateFile(dataset, cell.file, error)
                                       : store->addCellFile(dataset, cell.file, error);
            if (done) {
                versions[cell.name] = std::pair(cell.edition, cell.updateNumber);
            } else {
                // A store failure turns the success into no result and makes the dataset result no
                // result too.
                code = InstallNoResult;
                results.messages.push_back((cell.listed + ": " + error).toStdString());
                errors = true;
            }
        }
        stored |= done;
        results.cells.push_back(cellResult(cell.name, cell.edition, cell.updateNumber, code));
    }
    for (QString const& note : set.notes())
        results.messages.push_back(note.toStdString());
    // Rejected sequence codes do not count as errors; only unreadable cells and store failures do.
    // The call returns true once the set is open, whatever the cell results.
    results.datasetResult = errors ? InstallNoResult : InstallSuccess;
    // Rebuild only when something reached the store.
    if (stored) {
        rebuild();
        updateHiddenAreas();
    }
    return true;
}

bool SimSencManager::checkFolder(std::wstring const& path, std::shared_ptr<IChartSourceInfo>& info)
{
    // Only folders the exchange-set check accepts are claimed; each accepted folder gets a new
    // ExchangeSetInfo.
    if (!SimExchangeSet::isExchangeSetFolder(QString::fromStdWString(path)))
        return false;
    info = std::make_shared<ExchangeSetInfo>();
    return true;
}

namespace {

// getStatus failing leaves status 0, which reads as Unknown.
QString actualityText(SimChartCell const& cell, qint64 now)
{
    int status = 0;
    cell.getStatus(now, status);
    switch (status) {
    case 1: return QStringLiteral("Up to date");
    case 2: return QStringLiteral("Outdated");
    case 3: return QStringLiteral("Withdrawn");
    default: return QStringLiteral("Unknown");
    }
}

QString dateText(QDateTime const& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-");
}

// One table row; every text is escaped, since names and comments come from the cell files.
QString reportRow(QStringList const& cells, QString const& tag = QStringLiteral("td"))
{
    QString row = QStringLiteral("<tr>");
    for (QString const& text : cells)
        row += QStringLiteral("<%1>%2</%1>").arg(tag, text.toHtmlEscaped());
    return row + QStringLiteral("</tr>");
}

} // namespace

// Type 0 is the full report; any other type is short and lists only cells that are not up to date,
// though each dataset's count line is always written. Datasets named in skippedDatasets are left
// out entirely; m_failReports fails the call after journaling.
bool SimSencManager::getReport(int type, std::vector<std::wstring> const& skippedDatasets, SencReport& report)
{
    m_journal.record("getReport", type);
    if (m_failReports)
        return false;
    bool const full = type == 0;
    QDateTime const now = QDateTime::currentDateTime();
    QStringList skipped;
    for (std::wstring const& name : skippedDatasets)
        skipped << QString::fromStdWString(name);

    QString html = QStringLiteral("<html><body><h2>ENC Update Status Report</h2><p>")
        + (full ? QStringLiteral("Full report") : QStringLiteral("Short report")) + QStringLiteral(", ")
        + now.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral("</p>");
    {
        std::lock_guard lock(m_datasetsMutex);
        for (InstalledDataset const& dataset : m_datasets) {
            if (skipped.contains(dataset.name))
                continue;
            int notUpToDate = 0;
            QString rows;
            for (auto const& cell : dataset.cells) {
                ChartCellData const& data = cell->data();
                QString const actuality = actualityText(*cell, now.toMSecsSinceEpoch());
                // Outdated, Withdrawn and Unknown all count as not up to date.
                if (actuality != QLatin1String("Up to date"))
                    ++notUpToDate;
                if (full || actuality != QLatin1String("Up to date"))
                    rows += reportRow({data.name, QString::number(data.edition), QString::number(data.updateNumber),
                                       dateText(data.issueDate), dateText(data.updateDate), actuality,
                                       data.information});
            }
            html += QStringLiteral("<h3>Dataset ") + dataset.name.toHtmlEscaped() + QStringLiteral("</h3><p>")
                + QStringLiteral("%1 cells, %2 not up to date").arg(dataset.cells.size()).arg(notUpToDate)
                + QStringLiteral("</p>");
            // A dataset with no rows, as in a short report where every cell is up to date, gets
            // its heading and count but no table.
            if (!rows.isEmpty())
                html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">")
                    + reportRow({QStringLiteral("Cell"), QStringLiteral("Edition"), QStringLiteral("Update"),
                                 QStringLiteral("Issue date"), QStringLiteral("Update date"),
                                 QStringLiteral("Actuality"), QStringLiteral("Comment")},
                                QStringLiteral("th"))
                    + rows + QStringLiteral("</table>");
        }
    }
    html += QStringLiteral("</body></html>");
    report.type = type;
    report.time = now.toMSecsSinceEpoch();
    report.html = html.toStdWString();
    return true;
}

namespace {

// Only the first scene is used; null when there are no scenes or the first is not a SimSdkScene.
SimSdkScene* firstScene(SceneList const& scenes)
{
    return scenes.empty() ? nullptr : dynamic_cast<SimSdkScene*>(scenes.front());
}

} // namespace

bool SimSencManager::showUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const& cell,
                                std::uint32_t firstUpdate, std::uint32_t lastUpdate)
{
    m_journal.record("showUpdate", QString::fromStdString(sceneName), QStringLiteral("%1-%2").arg(firstUpdate).arg(lastUpdate));
    std::shared_ptr<SimChartCell> const installed = installedCell(cell.get());
    SimSdkScene* scene = firstScene(scenes());
    // Only the scene name main is served, and always through the first scene.
    if (!installed || !scene || sceneName != "main")
        return false;
    std::vector<DatasetUpdateInfo> updates;
    QString error;
    // The update history is read from the installed cell's file; a read failure returns false with
    // no drawing changed.
    if (!readUpdateHistory(installed->data().filePath, updates, error))
        return false;
    std::vector<QList<QGeoCoordinate>> frames;
    bool inRange = false;
    // Updates from firstUpdate to lastUpdate inclusive are drawn; records without points add no
    // frame.
    for (DatasetUpdateInfo const& update : updates) {
        if (update.updateNumber < firstUpdate || update.updateNumber > lastUpdate)
            continue;
        inRange = true;
        for (UpdateRecordInfo const& record : update.records) {
            if (!record.points.empty())
                frames.push_back(SimSdkScene::highlightFrame(record.points));
        }
    }
    // No update in range leaves the drawing as it was; an update in range whose records have no
    // points still replaces the drawn lines with an empty set.
    if (!inRange)
        return false;
    scene->changeLayerDrawing(SimSdkScene::kUpdateDrawing, [&](LayerDrawing& drawing) { drawing.lines = frames; });
    return true;
}

// The cell is ignored: every highlight drawn by showUpdate is cleared.
bool SimSencManager::hideUpdate(std::string const& sceneName, std::shared_ptr<IChartCell> const&)
{
    m_journal.record("hideUpdate", QString::fromStdString(sceneName));
    SimSdkScene* scene = firstScene(scenes());
    if (!scene || sceneName != "main")
        return false;
    scene->changeLayerDrawing(SimSdkScene::kUpdateDrawing, [](LayerDrawing& drawing) { drawing.lines.clear(); });
    return true;
}

bool SimSencManager::rejectUpdate(std::shared_ptr<IChartCell> const& cell, DatasetUpdateInfo const& update)
{
    m_journal.record("rejectUpdate", update.updateNumber);
    std::shared_ptr<SimChartCell> const installed = installedCell(cell.get());
    QString error;
    // A cell without a file path, or a failed rejection in that file, returns false with nothing
    // reloaded.
    if (!installed || installed->data().filePath.isEmpty()
        || !rejectUpdates(installed->data().filePath, update.updateNumber, error))
        return false;
    std::shared_ptr<SimEncStore> store;
    {
        std::lock_guard lock(m_datasetsMutex);
        store = m_store;
    }
    // The store reloads so its datasets reflect the rejected update before rebuild rereads them.
    if (store)
        store->load();
    rebuild();
    updateHiddenAreas();
    return true;
}

} // namespace sim
