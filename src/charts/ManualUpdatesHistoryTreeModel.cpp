/*
 * Presents manual-update and user-chart history objects as a Qt item tree of cells, their master
 * objects and the masters' slaves, and carries out single-object actions through the chart engine.
 * The objects live in m_objects, and build groups the ones that pass the removed set, the
 * edit-time range and the name filter into nodes that point into that vector. Because of this,
 * every rebuild happens inside a model reset, and any replacement of m_objects clears the tree
 * first. refresh reads both engine histories on the global pool into m_loaded under m_listMutex.
 * The refreshEnd handler, run on the GUI thread, then swaps that list in and rebuilds with no time
 * range.
 */
#include "ManualUpdatesHistoryTreeModel.h"

#include "ManualUpdateEngine.h"
#include "ManualUpdates.h"
#include "ManualUpdatesObjectEditorModel.h"

#include "core/ChartWindow.h"
#include "core/ComponentConstants.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "core/MainChartScene.h"

#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QtConcurrent>

#include <map>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kManualUpdateSelectState = 13;
// These role numbers match the order of the names the constructor passes to setRoles, where the
// first name gets UserRole + 1.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kMuRole = Qt::UserRole + 2;
constexpr int kEditTimeRole = Qt::UserRole + 3;
constexpr int kShowRole = Qt::UserRole + 4;
constexpr int kObjectNameAttribute = 116;   // OBJNAM
// Values of a master object's state: editTimeText labels 0 and 1 and treats 2 to 4 as changed, and
// the MU role is true for every state but 5.
constexpr int kStateAdded = 0;
constexpr int kStateDeleted = 1;
constexpr int kStateNoChange = 5;

// Smallest and largest edit time of the list, as unsigned values; times 300, 100 and 200 give 100
// and 300. An empty list returns false and leaves both outputs as they were.
bool timeRange(std::vector<MU::MasterObject> const& objects, quint64& earlier, quint64& latest)
{
    if (objects.empty())
        return false;
    earlier = latest = quint64(objects.front().editTime);
    for (MU::MasterObject const& object : objects) {
        earlier = std::min(earlier, quint64(object.editTime));
        latest = std::max(latest, quint64(object.editTime));
    }
    return true;
}

} // namespace

ManualUpdatesHistoryTreeModel::ManualUpdatesHistoryTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(new ManualUpdatesHistoryTreeNode), m_gui(appGuiShell)
{
    // The four names land on UserRole + 1 to + 4, since m_roleNames starts empty.
    setRoles({QStringLiteral("nameRole"), QStringLiteral("muRole"), QStringLiteral("editTimeRole"),
              QStringLiteral("showRole")});
    // refreshEnd is emitted on a pool thread while this receiver lives on the GUI thread, so the
    // automatic connection queues the lambda to the GUI thread, where it may touch the tree.
    connect(this, &ManualUpdatesHistoryTreeModel::refreshEnd, this, [this] {
        beginResetModel();
        // Nodes are deleted before m_objects is replaced, so no node is left pointing into the old
        // vector.
        m_root->clear();
        {
            std::lock_guard lock(m_listMutex);
            // Empty when no task has delivered since the last take, as after a missing manager or
            // a second refreshEnd for one load; the tree is then rebuilt from the current list. A
            // fresh list also drops the removed set, whose pointers were into the old vector.
            if (m_loaded) {
                m_objects = std::exchange(m_loaded, std::nullopt).value();
                m_removed.clear();
            }
        }
        // Both bounds are zero here: the rebuilt tree shows every object that passes the name
        // filter, whatever time range was set before.
        build(0, 0);
        endResetModel();
    });
}

ManualUpdatesHistoryTreeModel::~ManualUpdatesHistoryTreeModel()
{
    // A task still running signals nobody any more; it may even run here, stolen from the pool.
    disconnect();
    // The tasks capture this and write m_loaded, so they must end before the members go; m_root
    // then takes all its nodes with it.
    for (QFuture<void>& task : m_tasks)
        task.waitForFinished();
    delete m_root;
}

// ---- The tree ------------------------------------------------------------------------------------

QModelIndex ManualUpdatesHistoryTreeModel::index(int row, int column, QModelIndex const& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount of the parent, so childNode
    // below only sees rows in range.
    if (!hasIndex(row, column, parent))
        return {};
    ManualUpdatesHistoryTreeNode* parentNode = parent.isValid() ? getNodeByIndex(parent) : m_root;
    ManualUpdatesHistoryTreeNode* child = parentNode ? parentNode->childNode(row) : nullptr;
    // The node pointer becomes the index's internal pointer, which getNodeByIndex reads back.
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ManualUpdatesHistoryTreeModel::parent(QModelIndex const& index) const
{
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    ManualUpdatesHistoryTreeNode* parentNode = node ? node->parentNode() : nullptr;
    // Cells are top-level rows, so their parent is the invalid index rather than an index for
    // m_root.
    if (!parentNode || parentNode == m_root)
        return {};
    return createIndex(parentNode->pos(), 0, parentNode);
}

int ManualUpdatesHistoryTreeModel::rowCount(QModelIndex const& parent) const
{
    // Only column 0 has children; an index in another column reports none.
    if (parent.column() > 0)
        return 0;
    ManualUpdatesHistoryTreeNode* node = parent.isValid() ? getNodeByIndex(parent) : m_root;
    return node ? node->count() : 0;
}

int ManualUpdatesHistoryTreeModel::columnCount(QModelIndex const&) const
{
    return 1;
}

QVariant ManualUpdatesHistoryTreeModel::data(QModelIndex const& index, int role) const
{
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    if (!node)
        return {};
    ManualUpdatesHistoryTreeNode::Kind const kind = node->kind();
    MU::MasterObject const* master = node->masterObject();
    // Each role answers only for the node kinds it names; any other combination gives an empty
    // value.
    switch (role) {
    case kNameRole:
        if (kind == ManualUpdatesHistoryTreeNode::CellKind)
            return shownCellName(*node);
        if (kind == ManualUpdatesHistoryTreeNode::MasterKind)
            return shownMasterName(*master);
        return kind == ManualUpdatesHistoryTreeNode::SlaveKind ? QString::fromStdWString(node->slaveObject()->name)
                                                              : QVariant();
    case kMuRole:
        // True for a master whose state is anything but 5; cells and slaves give false.
        return kind == ManualUpdatesHistoryTreeNode::MasterKind && master->state != kStateNoChange;
    case kEditTimeRole:
        return kind == ManualUpdatesHistoryTreeNode::MasterKind ? editTimeText(*master) : QString();
    case kShowRole:
        return kind == ManualUpdatesHistoryTreeNode::MasterKind ? QVariant(master->visible) : QVariant();
    default:
        return {};
    }
}

QString ManualUpdatesHistoryTreeModel::editTimeText(MU::MasterObject const& object) const
{
    QString change;
    // State 0 reads Added, 1 reads Deleted and 2 to 4 read Changed; any other state, 5 included,
    // gives an empty text with no date.
    if (object.state == kStateAdded)
        change = tr("Added");
    else if (object.state == kStateDeleted)
        change = tr("Deleted");
    else if (object.state >= 2 && object.state <= 4)
        change = tr("Changed");
    else
        return {};
    // editTime is taken as milliseconds since the epoch and shown with the operator's date pattern
    // followed by the time of day.
    return change + QStringLiteral(": ")
        + QDateTime::fromMSecsSinceEpoch(object.editTime).toString(settings::EcsSettings::operatorDatePattern() + QStringLiteral(" hh:mm:ss"));
}

Qt::ItemFlags ManualUpdatesHistoryTreeModel::flags(QModelIndex const& index) const
{
    // The invalid root index has no flags; every real row keeps the base model's default flags.
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

void ManualUpdatesHistoryTreeModel::setRoles(QVariantList const& roles)
{
    // Numbering continues after the names already registered: with two present, the next name gets
    // UserRole + 3.
    int role = Qt::UserRole + 1 + m_roleNames.size();
    for (QVariant const& name : roles)
        m_roleNames.insert(role++, name.toString().toUtf8());
}

QVariantList ManualUpdatesHistoryTreeModel::roles() const
{
    QVariantList result;
    // Walks up from UserRole + 1 and stops at the first number without a name, giving the names in
    // registration order.
    for (int role = Qt::UserRole + 1; m_roleNames.contains(role); ++role)
        result << QString::fromUtf8(m_roleNames.value(role));
    return result;
}

bool ManualUpdatesHistoryTreeModel::prepareData(quint64 start, quint64 end)
{
    beginResetModel();
    m_root->clear();
    // build always returns true, so this does as well.
    bool const built = build(start, end);
    endResetModel();
    return built;
}

bool ManualUpdatesHistoryTreeModel::build(quint64 start, quint64 end)
{
    // std::map keeps the cells sorted by name; within each cell, objects keep their order from
    // m_objects.
    std::map<std::wstring, std::vector<MU::MasterObject*>> cells;
    for (MU::MasterObject& object : m_objects) {
        // A pointer lookup: the removed set holds addresses of elements of this same vector.
        if (m_removed.count(&object))
            continue;
        quint64 const editTime = quint64(object.editTime);
        // The range applies only when both bounds are non-zero, and it includes both ends: with
        // start 100 and end 200, times 100 and 200 stay and 201 goes.
        if (start != 0 && end != 0 && (editTime < start || editTime > end))
            continue;
        // The name filter is a case-sensitive substring test on the class name, not on the shown
        // name with its OBJNAM.
        if (!m_filter.isEmpty() && QString::fromStdWString(object.name).indexOf(m_filter, 0, Qt::CaseSensitive) < 0)
            continue;
        QString cellName;
        if (!object.cell || !object.cell->getName(cellName) || cellName.isEmpty()) {
            // One unreadable object must not hide the whole history.
            ECS_LOG_ERROR(ERROR) << "object " << object.id << " has no cell name, left out";
            continue;
        }
        cells[cellName.toStdWString()].push_back(&object);
    }
    std::vector<std::wstring> order;
    // The user charts' cell comes first and the rest follow in map order, so cells B, A and the
    // user cell give user, A, B.
    std::wstring const userCells = ManualUpdatesHistoryTreeModelConstants::kUserChartDatasetName.toStdWString();
    if (cells.count(userCells))
        order.push_back(userCells);
    for (auto const& entry : cells) {
        if (entry.first != userCells)
            order.push_back(entry.first);
    }
    for (std::wstring const& name : order) {
        // Each node gets its parent twice: as QObject parent here and as tree parent through
        // insertNode.
        auto* cell = new ManualUpdatesHistoryTreeNode(m_root);
        cell->setCellName(name);
        for (MU::MasterObject* object : cells[name]) {
            auto* master = new ManualUpdatesHistoryTreeNode(cell);
            master->setMasterObject(object);
            // Slave nodes point into the master's own slave vector inside m_objects.
            for (MU::SlaveObject& slave : object->slaves) {
                auto* slaveNode = new ManualUpdatesHistoryTreeNode(master);
                slaveNode->setSlaveObject(&slave);
                master->insertNode(slaveNode, -1);
            }
            cell->insertNode(master, -1);
        }
        m_root->insertNode(cell, -1);
    }
    return true;
}

bool ManualUpdatesHistoryTreeModel::getEarlierAndLatestObjectsTime(quint64& earlier, quint64& latest) const
{
    return timeRange(m_objects, earlier, latest);
}

// The vector is copied, no time range applies, and the removed set is emptied because its pointers
// were into the old list.
bool ManualUpdatesHistoryTreeModel::setObjects(std::vector<MU::MasterObject> const& objects)
{
    beginResetModel();
    m_root->clear();
    m_objects = objects;
    m_removed.clear();
    bool const built = build(0, 0);
    endResetModel();
    return built;
}

// ---- Loading and filters -----------------------------------------------------------------------

void ManualUpdatesHistoryTreeModel::refresh()
{
    // The highlight is cleared before reloading; the tree keeps its old rows until the refreshEnd
    // handler resets it.
    clearHighlight();
    emit refreshStart();
    // Finished futures are pruned, so m_tasks only keeps the tasks that may still be running.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& task) { return task.isFinished(); }),
                  m_tasks.end());
    m_tasks << QtConcurrent::run(QThreadPool::globalInstance(), [this] {
        // Both bounds default to the current UTC time and stay so when no manager is found or the
        // loaded list is empty.
        QDateTime earlier = QDateTime::currentDateTimeUtc();
        QDateTime latest = QDateTime::currentDateTimeUtc();
        std::shared_ptr<ISdkManager> const sdk = sdkManager();
        IManualUpdateManager* manager = sdk ? sdk->manualUpdateManager() : nullptr;
        // A null SDK manager is not logged; only an engine without a manual-update manager is.
        if (!manager) {
            // The view waits for the end of the refresh: it comes, with the list unchanged.
            if (sdk)
                ECS_LOG_ERROR(ERROR) << "ManualUpdateManager is nullptr";
            emit refreshEnd(QVariant(earlier), QVariant(latest));
            return;
        }
        std::vector<MU::MasterObject> loaded;
        std::vector<MU::MasterObject> part;
        // The manual-update history comes first and the user-chart history after it; if one read
        // fails, the other's objects are still kept.
        if (manager->manualUpdateHistory(part))
            std::move(part.begin(), part.end(), std::back_inserter(loaded));
        else
            ECS_LOG_ERROR(ERROR) << "Failed to get MU history";
        // std::move leaves the moved-from elements in part, so part is emptied before the second
        // call.
        part.clear();
        if (manager->userChartHistory(part))
            std::move(part.begin(), part.end(), std::back_inserter(loaded));
        else
            ECS_LOG_ERROR(ERROR) << "Failed to get user chart history";
        quint64 first = 0;
        quint64 last = 0;
        if (timeRange(loaded, first, last)) {
            earlier = QDateTime::fromMSecsSinceEpoch(qint64(first));
            latest = QDateTime::fromMSecsSinceEpoch(qint64(last));
        }
        {
            std::lock_guard lock(m_listMutex);
            // The latest writer wins: a second task that finishes before the GUI thread takes the
            // list replaces the first task's result.
            m_loaded = std::move(loaded);
        }
        emit refreshEnd(QVariant(earlier), QVariant(latest));
    });
}

void ManualUpdatesHistoryTreeModel::reset()
{
    // Only the nodes go: m_objects and the removed set stay, so setTimeFilter can rebuild from the
    // same list later.
    clearHighlight();
    beginResetModel();
    m_root->clear();
    endResetModel();
}

void ManualUpdatesHistoryTreeModel::setTimeFilter(quint64 start, quint64 end)
{
    // The name filter stays in force; a zero for either bound shows the whole list.
    prepareData(start, end);
}

void ManualUpdatesHistoryTreeModel::setFilter(QString filter)
{
    // An unchanged text does nothing; a new one reloads the histories, and the refreshEnd handler
    // rebuilds with the new filter and no time range.
    if (filter == m_filter)
        return;
    m_filter = filter;
    emit filterChanged(m_filter);
    refresh();
}

// ---- Picking on the chart and the chart's highlight ----------------------------------------------

ChartWindow* ManualUpdatesHistoryTreeModel::firstWindow(char const* missingWindow) const
{
    // Either an empty accessor or a null shell counts as missing.
    GuiShell* gui = m_gui ? m_gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    ChartWindow* window = gui->getWindow(0);
    if (!window)
        ECS_LOG_ERROR(ERROR) << missingWindow;
    return window;
}

bool ManualUpdatesHistoryTreeModel::activateStatePickToObjectsFromChart()
{
    // The text passed is what gets logged when window 0 is missing.
    ChartWindow* window = firstWindow("state machine is nullptr");
    if (!window)
        return false;
    window->activateState(kManualUpdateSelectState);
    return true;
}

bool ManualUpdatesHistoryTreeModel::deactivateStatePickToObjectsFromChart()
{
    ChartWindow* window = firstWindow("window is nullptr");
    if (!window)
        return false;
    window->deactivateState();
    return true;
}

bool ManualUpdatesHistoryTreeModel::clearHighlight()
{
    // The shell, main scene 0 and its SDK scene are checked and logged in turn; the result is the
    // SDK scene's own.
    GuiShell* gui = m_gui ? m_gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return false;
    }
    auto* scene = qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0));
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene nullptr";
        return false;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdkScene nullptr";
        return false;
    }
    return sdkScene->clearHighlight();
}

// ---- Actions on one object -----------------------------------------------------------------------

MU::MasterObject* ManualUpdatesHistoryTreeModel::masterAt(QModelIndex const& index) const
{
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    // Cells and slaves yield null here, so every action on their rows refuses.
    return node && node->kind() == ManualUpdatesHistoryTreeNode::MasterKind ? node->masterObject() : nullptr;
}

QString ManualUpdatesHistoryTreeModel::shownMasterName(MU::MasterObject const& master)
{
    // The class, and the object's own name where it has one: several wrecks are told apart.
    QString const className = QString::fromStdWString(master.name);
    // The first text OBJNAM attribute with non-blank text wins: class WRECKS with OBJNAM "  North
    // " shows as "WRECKS – North". Blank or non-text values fall back to the class alone.
    for (MU::AttributeObject const& attribute : master.attributes) {
        if (attribute.code != kObjectNameAttribute || attribute.type != MU::TextValue)
            continue;
        QString const own = attribute.value.toString().trimmed();
        if (!own.isEmpty())
            return className + QStringLiteral(" \u2013 ") + own;
    }
    return className;
}

QString ManualUpdatesHistoryTreeModel::getObjectNameByIndex(QModelIndex const& index) const
{
    MU::MasterObject const* master = masterAt(index);
    return master ? QString::fromStdWString(master->name) : QString();
}

bool ManualUpdatesHistoryTreeModel::getObjectDeleted(QModelIndex const& index) const
{
    MU::MasterObject const* master = masterAt(index);
    // A row that is not a master also counts as deleted.
    return !master || master->state == kStateDeleted;
}

IManualUpdateManager* ManualUpdatesHistoryTreeModel::engineManager()
{
    // A missing SDK manager returns null without a log entry; a missing manual-update manager is
    // logged.
    if (!sdkManager())
        return nullptr;
    IManualUpdateManager* manager = manualUpdateManager();
    if (!manager)
        ECS_LOG_ERROR(ERROR) << "ManualUpdateManager is nullptr";
    return manager;
}

bool ManualUpdatesHistoryTreeModel::switchObjectVisibility(QModelIndex const& index)
{
    MU::MasterObject const* master = masterAt(index);
    IManualUpdateManager* manager = master ? engineManager() : nullptr;
    if (!manager)
        return false;
    // Asks the engine for the opposite of the loaded flag; the row itself changes only after the
    // reload that follows.
    if (!manager->setFeatureVisibility(*master, !master->visible)) {
        ECS_LOG_ERROR(ERROR) << "Failed set feature visibility";
        return false;
    }
    refresh();
    // Emitted at once, while the reload is still running on the pool.
    emit modelReseted();
    return true;
}

bool ManualUpdatesHistoryTreeModel::locateSceneToObject(QModelIndex const& index)
{
    MU::MasterObject const* master = masterAt(index);
    if (!master)
        return false;
    ISDKScene* scene = mainChartScene(m_gui ? m_gui() : nullptr);
    // Centres on the first point's latitude and longitude and drops its altitude; an object
    // without points, or a missing scene, leaves the view where it is.
    if (scene && !master->geometry.points.empty()) {
        QGeoCoordinate const& first = master->geometry.points.front();
        scene->setCenter(QGeoCoordinate(first.latitude(), first.longitude()));
    }
    // The views keep this as their highlight flag: locating highlights nothing.
    return false;
}

bool ManualUpdatesHistoryTreeModel::removeObject(QModelIndex const& index)
{
    MU::MasterObject const* master = masterAt(index);
    IManualUpdateManager* manager = master ? engineManager() : nullptr;
    if (!manager)
        return false;
    QString dataset;
    if (!master->cell || !master->cell->getDataSetName(dataset))
        return false;
    // The dataset name picks the engine call: the user-chart dataset deletes a user-chart feature,
    // and any other dataset deletes a manual-update feature.
    bool const userChart = dataset == ManualUpdatesHistoryTreeModelConstants::kUserChartDatasetName;
    if (!(userChart ? manager->deleteUserChartFeature(*master) : manager->deleteManualUpdateFeature(*master))) {
        ECS_LOG_ERROR(ERROR) << "Failed to delete feature";
        return false;
    }
    // The engine has already deleted the object, so everything from here returns true. Recording
    // the pointer makes later rebuilds from the same list skip it.
    m_removed.insert(master);
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    if (!node) {
        ECS_LOG_ERROR(ERROR) << "node is nullptr";
        return true;
    }
    // Only the object's row is removed, without a rebuild; its cell row stays even when it has no
    // objects left.
    if (!removeNode(getIndexByNode(node->parentNode()), node->pos()))
        ECS_LOG_ERROR(ERROR) << "failed to remove node";
    return true;
}

bool ManualUpdatesHistoryTreeModel::editObject(QModelIndex const& index)
{
    MU::MasterObject const* master = masterAt(index);
    GuiShell* gui = m_gui ? m_gui() : nullptr;
    if (!master || !gui || !gui->manualUpdates)
        return false;
    ManualUpdatesObjectEditorModel* editor = gui->manualUpdates->getManualUpdatesObjectEditorModel();
    if (!editor)
        return false;
    // setEditingObject takes the object by value, so the editor works on its own copy.
    editor->setEditingObject(*master);
    return true;
}

// ---- Nodes and indexes ---------------------------------------------------------------------------

ManualUpdatesHistoryTreeNode* ManualUpdatesHistoryTreeModel::getNodeByIndex(QModelIndex const& index) const
{
    // Invalid indexes and indexes from another model give null before the internal pointer is
    // cast.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this)
        return nullptr;
    return static_cast<ManualUpdatesHistoryTreeNode*>(index.internalPointer());
}

QModelIndex ManualUpdatesHistoryTreeModel::getIndexByNode(ManualUpdatesHistoryTreeNode* node) const
{
    if (!node)
        return {};
    std::vector<int> rows;
    // Rows are collected from the node up to the root, then replayed from the top: a slave at row
    // 2 of a master at row 1 of cell 0 gives 2, 1, 0, walked as 0, 1, 2.
    for (ManualUpdatesHistoryTreeNode* step = node; step && step != m_root; step = step->parentNode())
        rows.push_back(step->pos());
    QModelIndex result;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        result = index(*row, 0, result);
    return result;
}

QModelIndex ManualUpdatesHistoryTreeModel::getIndexByName(QString const& name) const
{
    // The views keep the names they were shown ("User objects" for the user charts' cell).
    std::wstring const wanted = name.toStdWString();
    // Only top-level rows are searched; the first match by engine name or by shown name wins.
    for (int row = 0; row < m_root->count(); ++row) {
        ManualUpdatesHistoryTreeNode* cell = m_root->childNode(row);
        if (cell->parentNode() == m_root && (cell->cellName() == wanted || shownCellName(*cell) == name))
            return getIndexByNode(cell);
    }
    return {};
}

QString ManualUpdatesHistoryTreeModel::shownCellName(ManualUpdatesHistoryTreeNode const& cell)
{
    QString const name = QString::fromStdWString(cell.cellName());
    // The user charts' dataset shows under a translated label; any other cell shows its engine
    // name.
    return name == ManualUpdatesHistoryTreeModelConstants::kUserChartDatasetName ? tr("User objects") : name;
}

ManualUpdatesHistoryTreeNode* ManualUpdatesHistoryTreeModel::getNodeByRow(int) const
{
    return nullptr;
}

bool ManualUpdatesHistoryTreeModel::insertNode(ManualUpdatesHistoryTreeNode* childNode, QModelIndex const& parent, int pos)
{
    ManualUpdatesHistoryTreeNode* parentNode = parent.isValid() ? getNodeByIndex(parent) : m_root;
    // A negative position appends. A non-negative one must be below the current count, so
    // appending by passing the count is refused.
    if (!childNode || !parentNode || pos >= parentNode->count())
        return false;
    int const row = pos < 0 ? parentNode->count() : pos;
    childNode->setParentNode(parentNode);
    beginInsertRows(parent, row, row);
    bool const inserted = parentNode->insertNode(childNode, row);
    endInsertRows();
    return inserted;
}

bool ManualUpdatesHistoryTreeModel::removeNode(QModelIndex const& parent, int pos)
{
    ManualUpdatesHistoryTreeNode* parentNode = parent.isValid() ? getNodeByIndex(parent) : m_root;
    if (!parentNode || pos < 0 || pos >= parentNode->count())
        return false;
    beginRemoveRows(parent, pos, pos);
    // The node deletes the child together with its whole subtree.
    bool const removed = parentNode->removeNode(pos);
    endRemoveRows();
    return removed;
}

bool ManualUpdatesHistoryTreeModel::rootIsParent(QModelIndex const& index) const
{
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    // True exactly for cell rows.
    return node && node->parentNode() == m_root;
}

int ManualUpdatesHistoryTreeModel::nodeType(QModelIndex const& index) const
{
    ManualUpdatesHistoryTreeNode* node = getNodeByIndex(index);
    // An invalid index gives NoKind, which is -1.
    return node ? node->kind() : ManualUpdatesHistoryTreeNode::NoKind;
}

} // namespace velmora::ecs::gui
