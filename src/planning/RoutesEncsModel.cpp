/*
 * Lists the chart cells that cover a route at a chosen start time, and writes them to a CSV
 * report. findCharts copies the route and, on the global thread pool, asks the engine's routes
 * manager for coverage datasets, which it merges into one list without equal cells.
 * onFindChartsFinished then resets the table with that list and looks up the main scene's boundary
 * layer, which showCellBorder, the cover column and clear all use. exportEncs copies the cells,
 * route name, date and date pattern into a pool task that runs writeReport; its message comes back
 * through onExportEncsFinished. The busy flag is set before each task and cleared in its finished
 * slot, so a second search or export is turned away meanwhile.
 */
#include "RoutesEncsModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "core/GuardedPaths.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"

#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Column count the views see; the cover column is the index that showCellBorder reports as
// changed.
constexpr int kEncsColumnCount = 12;
constexpr int kCoverColumn = 9;
// Index of the main scene's layer that boundaryLayer casts to ICellBoundaryLayer.
constexpr int kCellBoundaryLayer = 10;
// Codes passed to IChartCell::getAttributeValue for the values that the table, the report and
// centerCell read.
constexpr int kAttributeEdition = 6;
constexpr int kAttributeUpdateNumber = 7;
constexpr int kAttributeUpdateDate = 8;
constexpr int kAttributeCornerLatitude = 41;
constexpr int kAttributeCornerLongitude = 42;
constexpr int kAttributeOppositeLatitude = 43;
constexpr int kAttributeOppositeLongitude = 44;
constexpr int kAttributeInformation = 53;
constexpr int kAttributeOfficial = 55;

// Gives an invalid QVariant when the cell has no value for the code, so callers test isValid
// instead of a flag.
QVariant attribute(IChartCell const& cell, int code)
{
    QVariant value;
    return cell.getAttributeValue(code, value) ? value : QVariant();
}

QString notDefined() { return RoutesEncsModel::tr("n/d"); }

// 0 "n/d", 1 "Up to date", 2 "Outdated", 3 "Withdraw"; another code has no text.
QVariant statusText(int status)
{
    switch (status) {
    case 0: return RoutesEncsModel::tr("n/d");
    case 1: return RoutesEncsModel::tr("Up to date");
    case 2: return RoutesEncsModel::tr("Outdated");
    case 3: return RoutesEncsModel::tr("Withdraw");
    default: return {};
    }
}

// Gives local time for an instant in milliseconds, so a value in seconds must be multiplied by
// 1000 first.
QString dateOf(qint64 msecsSinceEpoch, QString const& format)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(format);
}

// A text field of the report: quoted, so that a ";" stays inside its column, and never read by
// a spreadsheet as a formula.
QString csvText(QString text)
{
    // A leading =, +, - or @ gets an apostrophe; e.g. =SUM(A1) is written as "'=SUM(A1)".
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    // Inner quotes are doubled, so a"b becomes "a""b" once quoted.
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// True only when the attribute exists and converts to an integer; number is overwritten even when
// the conversion fails.
bool readInteger(IChartCell const& cell, int code, qlonglong& number)
{
    QVariant const value = attribute(cell, code);
    bool converted = false;
    number = value.toLongLong(&converted);
    return value.isValid() && converted;
}

// One line of the report; false when a needed query fails.
bool reportLine(IChartCell const& cell, qint64 routeDateMsecs, QString const& datePattern, QString& line)
{
    QString name;
    QString dataSet;
    qlonglong edition = 0;
    qlonglong update = 0;
    qlonglong updateDate = 0;
    // Name, data set, edition, update number and update date are all required; a cell missing any
    // of them gets no line.
    if (!cell.getName(name) || !cell.getDataSetName(dataSet) || !readInteger(cell, kAttributeEdition, edition)
        || !readInteger(cell, kAttributeUpdateNumber, update) || !readInteger(cell, kAttributeUpdateDate, updateDate))
        return false;
    // The official flag is required as well, while the information text may be empty.
    QVariant const official = attribute(cell, kAttributeOfficial);
    if (!official.isValid())
        return false;
    QString const information = attribute(cell, kAttributeInformation).toString();
    int status = 0;
    QString statusName = RoutesEncsModel::tr("n/d");
    // Only status codes 1 to 3 get their text here; a failed query, 0 or any other code stays n/d,
    // while the table's actual column gives an empty value for unknown codes.
    if (cell.getStatus(routeDateMsecs, status) && status >= 1 && status <= 3)
        statusName = statusText(status).toString();
    // Field order: set, name, edition, update, update date, official, information, status. The
    // numbers and the date are not quoted.
    QStringList const fields{csvText(dataSet),
                             csvText(name),
                             QString::number(edition),
                             QString::number(update),
                             dateOf(updateDate, datePattern),
                             csvText(official.toBool() ? RoutesEncsModel::tr("Official") : RoutesEncsModel::tr("Unofficial")),
                             csvText(information),
                             csvText(statusName)};
    line = fields.join(QLatin1Char(';')) + QLatin1String(";\n");
    return true;
}

} // namespace

// Each empty service is replaced by the application's accessor, so later code calls them without
// checking.
RoutesEncsModel::RoutesEncsModel(QObject* parent, Services services)
    : QAbstractTableModel(parent), m_services(std::move(services))
{
    if (!m_services.sdk)
        m_services.sdk = [] { return App::GetInstance()->getSDKManager(); };
    if (!m_services.gui)
        m_services.gui = [] { return App::GetInstance()->GetGui(); };
    if (!m_services.media)
        m_services.media = [] { return ecsUtils::getAvaliableFlashes(); };
    if (!m_services.today)
        m_services.today = [] { return QDate::currentDate(); };
    // The slots take each task's result and clear the busy flag.
    connect(&m_findWatcher, &QFutureWatcher<Cells>::finished, this, &RoutesEncsModel::onFindChartsFinished);
    connect(&m_exportWatcher, &QFutureWatcher<QString>::finished, this, &RoutesEncsModel::onExportEncsFinished);
}

// The tasks hold copies of all they use; their results are not needed any more.
RoutesEncsModel::~RoutesEncsModel() = default;

int RoutesEncsModel::rowCount(QModelIndex const& parent) const
{
    // A flat table: the root has one row per cell, and no item has children.
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

int RoutesEncsModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kEncsColumnCount;
}

QVariant RoutesEncsModel::data(QModelIndex const& index, int role) const
{
    // Roles, not columns, select the value, so every column of a valid row gives the same data for
    // a given role.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount())
        return {};
    std::shared_ptr<IChartCell> const& cell = m_cells[static_cast<std::size_t>(index.row())];
    if (!cell)
        return {};
    // A missing attribute shows as the n/d text instead of an empty value.
    auto const orNotDefined = [&cell](int code) {
        QVariant const value = attribute(*cell, code);
        return value.isValid() ? value : QVariant(notDefined());
    };
    switch (role) {
    case nameRole: {
        QString name;
        return cell->getName(name) ? QVariant(name) : QVariant();
    }
    case dsNameRole: {
        QString name;
        return cell->getDataSetName(name) ? QVariant(name) : QVariant();
    }
    case lastUpdateRole: {
        QVariant const date = attribute(*cell, kAttributeUpdateDate);
        QVariant const update = attribute(*cell, kAttributeUpdateNumber);
        // An update number of 0 counts as no update, so the date shows n/d even when a date is
        // set.
        if (date.isValid() && update.isValid() && update.toLongLong() != 0)
            return dateOf(date.toLongLong(), settings::EcsSettings::operatorDatePattern());
        return notDefined();
    }
    case infoRole: return orNotDefined(kAttributeInformation);
    case editionRole: return orNotDefined(kAttributeEdition);
    case updateRole: return orNotDefined(kAttributeUpdateNumber);
    case officialRole: return orNotDefined(kAttributeOfficial);
    // False while no layer has been found.
    case coverRole: return m_layer && m_layer->isCellShown(cell);
    case actualRole: {
        int status = 0;
        // m_routeDate holds seconds and getStatus takes milliseconds; e.g. 1700 s becomes 1700000
        // ms.
        if (!cell->getStatus(static_cast<qint64>(m_routeDate) * 1000, status))
            return notDefined();
        // Status 0 gives n/d; a code outside 0 to 3 gives an empty value.
        return statusText(status);
    }
    default: return {};
    }
}

QHash<int, QByteArray> RoutesEncsModel::roleNames() const
{
    return {{nameRole, "nameRole"},         {dsNameRole, "dsNameRole"},     {lastUpdateRole, "lastUpdateRole"},
            {infoRole, "infoRole"},         {editionRole, "editionRole"},   {updateRole, "updateRole"},
            {officialRole, "officialRole"}, {coverRole, "coverRole"},       {actualRole, "actualRole"}};
}

QString RoutesEncsModel::routeName() const
{
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return {};
    }
    return QString::fromStdWString(m_route->name);
}

void RoutesEncsModel::setBusy(bool busy)
{
    // Emits only on a real change, so repeated calls do not wake bindings.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit isBusyChanged();
}

void RoutesEncsModel::findCharts(qulonglong startSecs)
{
    // The busy flag is shared with exportEncs, so a search is also refused while an export runs.
    if (m_busy) {
        ECS_LOG_ERROR(INFO) << "findCharts already in progress";
        return;
    }
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    // Stored before the task starts, even if the search fails and the old list is kept; the actual
    // column and the export read this date.
    m_routeDate = startSecs;
    setBusy(true);
    // The task reads its own copy: the GUI thread may change the listed route meanwhile.
    auto const route = std::make_shared<Route>(*m_route);
    // Only the accessor is copied into the task, so the task touches no member of this object.
    auto const sdkAccess = m_services.sdk;
    m_findWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [route, startSecs, sdkAccess]() -> Cells {
        std::shared_ptr<ISdkManager> const sdk = sdkAccess();
        if (!sdk) {
            ECS_LOG_ERROR(ERROR) << "sdkManager is nullptr";
            return {};
        }
        IRoutesManager* const routes = sdk->routesManager();
        if (!routes) {
            ECS_LOG_ERROR(ERROR) << "routesManager is nullptr";
            return {};
        }
        std::vector<ChartCells> datasets;
        // Each dataset is a list of cells; a failed query ends the task with an empty list.
        if (!routes->getRouteCoverageDatasets(route, startSecs, datasets)) {
            ECS_LOG_ERROR(ERROR) << "getRouteCoverageDatasets failed";
            return {};
        }
        Cells found;
        for (ChartCells const& dataset : datasets) {
            for (std::shared_ptr<IChartCell> const& cell : dataset) {
                if (!cell)
                    continue;
                // A linear scan with isEqual keeps the first of several equal cells, in dataset
                // order; the cost grows with the square of the number of cells.
                bool const listed = std::any_of(found.begin(), found.end(), [&cell](std::shared_ptr<IChartCell> const& kept) {
                    return kept->isEqual(*cell);
                });
                if (!listed)
                    found.push_back(cell);
            }
        }
        return found;
    }));
}

void RoutesEncsModel::onFindChartsFinished()
{
    // An empty result stands both for failure and for a route with no cells; in either case the
    // previous list stays.
    Cells const found = m_findWatcher.result();
    if (found.empty())
        emit showInfo(tr("Failed to find charts. See logs for details."));
    else
        setCells(found);
    setBusy(false);
}

void RoutesEncsModel::setCells(Cells const& cells)
{
    beginResetModel();
    m_cells = cells;
    endResetModel();
    // Called for its lookup, so that the cover column and showCellBorder can use the layer from
    // here on, if the main scene has one.
    boundaryLayer();
}

ICellBoundaryLayer* RoutesEncsModel::boundaryLayer()
{
    if (!m_layer) {
        // Retried on every call while no layer has been found; once found, the pointer is kept.
        if (ISDKScene* const scene = mainChartScene(m_services.gui()))
            m_layer = dynamic_cast<ICellBoundaryLayer*>(scene->getLayer(kCellBoundaryLayer));
    }
    return m_layer;
}

void RoutesEncsModel::showCellBorder(int row, bool isShow)
{
    if (row < 0 || row >= rowCount()) {
        ECS_LOG_ERROR(ERROR) << "bad index";
        return;
    }
    if (!m_layer) {
        ECS_LOG_ERROR(ERROR) << "layer nullptr";
        return;
    }
    ChartCells const one{m_cells[static_cast<std::size_t>(row)]};
    // dataChanged is sent only when the layer reports a change, so the cover column follows the
    // layer's own answer.
    if (isShow ? m_layer->addCells(one) : m_layer->removeCells(one)) {
        QModelIndex const changed = index(row, kCoverColumn);
        emit dataChanged(changed, changed, {coverRole});
    }
}

void RoutesEncsModel::centerCell(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    IChartCell const& cell = *m_cells[static_cast<std::size_t>(row)];
    double corners[4] = {};
    int const codes[4] = {kAttributeCornerLatitude, kAttributeCornerLongitude, kAttributeOppositeLatitude,
                          kAttributeOppositeLongitude};
    // All four corner values must convert; if one does not, the chart stays where it is.
    for (int i = 0; i < 4; ++i) {
        bool converted = false;
        corners[i] = attribute(cell, codes[i]).toDouble(&converted);
        if (!converted)
            return;
    }
    std::shared_ptr<ISdkManager> const sdk = m_services.sdk();
    if (!sdk)
        return;
    ISDKScene* const scene = mainChartScene(m_services.gui());
    if (!scene)
        return;
    QGeoCoordinate const first(corners[0], corners[1]);
    QGeoCoordinate const second(corners[2], corners[3]);
    double distance = 0;
    double bearing = 0;
    double bearingAtEnd = 0;
    QGeoCoordinate middle;
    // The centre is the midpoint along the rhumb line between the corners: take the bearing and
    // distance from the first corner to the second, then go half that distance from the first;
    // e.g. a distance of 10 gives a point 5 along that bearing.
    if (!sdk->inverseRhumb(first, second, distance, bearing, bearingAtEnd)
        || !sdk->directRhumb(first, bearing, distance / 2, middle))
        return;
    scene->setCenter(middle);
}

void RoutesEncsModel::clear()
{
    if (m_layer) {
        // Only the outlines shown: a layer refuses to hide one it does not draw.
        ChartCells shown;
        for (std::shared_ptr<IChartCell> const& cell : m_cells) {
            if (cell && m_layer->isCellShown(cell))
                shown.push_back(cell);
        }
        if (!shown.empty())
            m_layer->removeCells(shown);
    }
    // Outlines that are shown are removed before the reset; the route date and the layer pointer
    // stay.
    beginResetModel();
    m_cells.clear();
    endResetModel();
}

QStringList RoutesEncsModel::getExportMedia() const
{
    QStringList names;
    // Each medium appears as its display path from ecsUtils::shownMediaPath, in the order the
    // media service gives.
    for (QString const& medium : m_services.media())
        names << ecsUtils::shownMediaPath(medium);
    return names;
}

QString RoutesEncsModel::reportFileName(QString const& routeName, QDate const& exportDate)
{
    QString name = routeName;
    // Every character except letters, digits, _ and - becomes _; e.g. route "A/B 1" gives
    // Encs_A_B_1_ followed by the date as dd_MM_yyyy and .csv.
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return QStringLiteral("Encs_") + name + QLatin1Char('_') + exportDate.toString(QStringLiteral("dd_MM_yyyy"))
           + QStringLiteral(".csv");
}

// path names the chosen medium; writeReport matches it against the media list that is read inside
// the task.
void RoutesEncsModel::exportEncs(QString path)
{
    if (m_busy) {
        ECS_LOG_ERROR(INFO) << "exportEncs already in progress";
        return;
    }
    if (!m_route) {
        ECS_LOG_ERROR(ERROR) << "route is nullptr";
        return;
    }
    // An empty list gives a message instead of a report that holds only a header.
    if (m_cells.empty()) {
        emit showInfo(tr("No cells to export."));
        return;
    }
    setBusy(true);
    QString const name = QString::fromStdWString(m_route->name);
    auto const mediaAccess = m_services.media;
    // The date is taken once, on the GUI thread, and it names the file.
    QDate const today = m_services.today();
    // Read here: the settings belong to the GUI thread.
    QString const datePattern = settings::EcsSettings::operatorDatePattern();
    m_exportWatcher.setFuture(QtConcurrent::run(
        QThreadPool::globalInstance(), [path, mediaAccess, name, cells = m_cells, routeDate = m_routeDate, today, datePattern] {
            ECS_LOG(TRACE) << path;
            return writeReport(path, mediaAccess(), name, cells, routeDate, today, datePattern);
        }));
}

QString RoutesEncsModel::writeReport(QString const& medium, QStringList const& media, QString const& routeName,
                                     Cells const& cells, std::uint64_t routeDate, QDate const& exportDate,
                                     QString const& datePattern)
{
    QString const cannotOpen = tr("An error occurred while exporting: cannot open file.");
    // Only a medium found in the current list is written to; an empty answer is treated as a
    // medium that is not mounted.
    QString const listed = ecsUtils::listedMedium(medium, media);
    if (listed.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "not a mounted medium: " << medium;
        return cannotOpen;
    }
    // Written into the writer's own folder on the medium and given a free name at the end: a
    // failed write leaves no file, and no report replaces another.
    QString const name = reportFileName(routeName, exportDate);
    MediumWriter writer(listed);
    // NewOnly makes the open fail rather than overwrite a file already at the staging path.
    QFile file(writer.isReady() ? writer.stagingPath(name) : QString());
    if (!writer.isReady() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        ECS_LOG_ERROR(ERROR) << "cannot write onto " << listed << ": "
                             << (writer.isReady() ? file.errorString() : writer.failure());
        return writer.explained(cannotOpen, {name});
    }
    QTextStream stream(&file);
    // Converts seconds to milliseconds for dateOf and getStatus.
    qint64 const routeDateMsecs = static_cast<qint64>(routeDate) * 1000;
    stream << tr("SET;NAME;EDITION No;UPDATE No; UPDATE DATE; EDITION;INFORMATION;") << tr("In ")
           << dateOf(routeDateMsecs, QStringLiteral("dd_MM_yyyy")) << '\n';
    for (std::shared_ptr<IChartCell> const& cell : cells) {
        QString line;
        // A cell whose line cannot be built is left out without a message, so the report can have
        // fewer lines than the table.
        if (cell && reportLine(*cell, routeDateMsecs, datePattern, line))
            stream << line;
    }
    stream.flush();
    QString const cannotWrite = tr("An error occurred while exporting: cannot write file.");
    // The stream's buffer, then the file's buffer, then fsync: the data must be on the medium
    // before the file is placed, so a failure shows up here rather than being lost later.
    if (stream.status() != QTextStream::Ok || !file.flush() || ::fsync(file.handle()) != 0) {
        ECS_LOG_ERROR(ERROR) << "cannot write " << name << " onto " << listed << ": " << file.errorString();
        return writer.explained(cannotWrite, {name});
    }
    file.close();
    // An empty answer means the file could not get its final name.
    QString const written = writer.place(name);
    if (written.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "cannot place the report on " << listed;
        return writer.explained(cannotWrite, {name});
    }
    // Only the file name is shown, not the full path.
    return tr("Report has been successfully exported.") + QLatin1Char(' ') +
           tr("File: %1").arg(QFileInfo(written).fileName());
}

void RoutesEncsModel::onExportEncsFinished()
{
    // The result is a message on success and on failure alike, so it is shown as it is.
    emit showInfo(m_exportWatcher.result());
    setBusy(false);
}

} // namespace velmora::ecs::gui
