/*
 * Implements the installed charts tree: resetModel puts one node per dataset under the root and
 * one child per cell under it, and seeds each node's show and frame states from the engine and the
 * boundary layer (0 shown, 1 hidden, 2 mixed via aggregate). data() reads every displayed value
 * from the engine cell on each call. The switch slots call the engine or the layer first and only
 * then rewrite the stored states and emit dataChanged for the row and its dataset.
 * findBoundaryLayer is called only from resetModel, so frame switching has no layer until a reset
 * has found it.
 */
#include "SencTreeModel.h"

#include "charts/ManualUpdateEngine.h"
#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"

#include <QDateTime>
#include <QGeoCoordinate>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Cell attribute codes of the engine.
constexpr int kEdition = 6;
constexpr int kUpdateNumber = 7;
constexpr int kUpdateDate = 8;
constexpr int kIssueDate = 9;
constexpr int kCompilationScale = 33;
constexpr int kCornerALatitude = 41;
constexpr int kCornerALongitude = 42;
constexpr int kCornerBLatitude = 43;
constexpr int kCornerBLongitude = 44;
constexpr int kInformation = 53;
constexpr int kOfficial = 55;
// A layer number passed to the main scene's getLayer for the cell frames, not a cell attribute
// code like the constants above it.
constexpr int kSencCellBoundaryLayer = 10;

// The engine and its SENC manager, looked up once for one operation; the engine is held so that
// its manager lives as long as the operation.
struct SencAccess {
    std::shared_ptr<ISdkManager> sdk;
    ISencManager* senc = nullptr;
};

// Without an engine nothing is logged; an engine without a SENC manager is an error.
SencAccess sencAccess()
{
    // Starts with the engine and no manager; callers test only senc, so a missing engine and a
    // missing manager both end the operation.
    SencAccess access{sdkManager(), nullptr};
    if (!access.sdk)
        return access;
    access.senc = access.sdk->sencManager();
    if (!access.senc)
        ECS_LOG_ERROR(ERROR) << "senc manager is nullptr";
    return access;
}

} // namespace

// The root node has neither dataset nor cell and is deleted in the destructor. The names are given
// in enum order, so nameRole gets Qt::UserRole + 1 and actualRole the twelfth number, matching
// Roles.
SencTreeModel::SencTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new TreeNode(nullptr, nullptr)),
      m_access(settings::ChartSceneUpdater::appSceneAccess())
{
    // Registered so that TreeNode pointers and ChartInstallationResults can be carried in
    // QVariant, as the invokables and chartDeleted need.
    qRegisterMetaType<TreeNode*>();
    qRegisterMetaType<ChartInstallationResults>();
    setRoles({"nameRole", "scaleRole", "editionRole", "editionDateRole", "updateRole", "lastUpdateRole", "officialRole",
              "infoRole", "agencyRole", "coverRole", "showRole", "actualRole"});
}

SencTreeModel::~SencTreeModel()
{
    delete m_root;
}

// Scans role numbers from Qt::UserRole + 1 up to the next free one, so the names come back in
// number order, which QHash iteration does not give.
QVariantList SencTreeModel::roles() const
{
    QVariantList names;
    for (int role = Qt::UserRole + 1; role < m_nextRole; ++role) {
        if (m_roles.contains(role))
            names << m_roles.value(role);
    }
    return names;
}

// Appends rather than replaces: a second call with three names after the constructor's twelve gets
// 269 to 271, which data() ignores because they lie above actualRole.
void SencTreeModel::setRoles(QVariantList const& names)
{
    for (QVariant const& name : names)
        m_roles[m_nextRole++] = name.toByteArray();
}

// Unlike getNodeByIndex, an invalid index gives the root rather than null, so top-level rows are
// asked of m_root.
TreeNode* SencTreeModel::getNode(QModelIndex const& index) const
{
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : m_root;
}

// Invalid indexes and indexes of other models give null, so any index from QML can be passed; the
// internal pointer is read only after these checks.
TreeNode* SencTreeModel::getNodeByIndex(QModelIndex const& index) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this)
        return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

// Collects each ancestor's position from the node up to the root, then replays them top-down
// through index(). E.g. the cell at position 2 of dataset row 1 gives positions [2, 1], then index
// (1,0) and (2,0) under it.
QModelIndex SencTreeModel::getIndexByNode(TreeNode* node) const
{
    if (!node || node == m_root)
        return {};
    std::vector<int> positions;
    for (TreeNode* walk = node; walk && walk != m_root; walk = walk->parentNode())
        positions.push_back(walk->pos());
    QModelIndex found;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        found = index(*it, 0, found);
    return found;
}

TreeNode* SencTreeModel::getNodeByRow(int row) const
{
    return m_root->childNode(row);
}

// hasIndex rejects rows and columns outside rowCount and columnCount; the child node becomes the
// internal pointer that parent() and getNodeByIndex read back.
QModelIndex SencTreeModel::index(int row, int column, QModelIndex const& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    TreeNode* child = getNode(parent)->childNode(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

// Dataset rows have the root as parent and get an invalid index; a dataset parent is indexed at
// its own position in column 0.
QModelIndex SencTreeModel::parent(QModelIndex const& index) const
{
    TreeNode* node = getNodeByIndex(index);
    TreeNode* parentNode = node ? node->parentNode() : nullptr;
    if (!parentNode || parentNode == m_root)
        return {};
    return createIndex(parentNode->pos(), 0, parentNode);
}

// Only column 0 has children, so with one column this is a plain tree.
int SencTreeModel::rowCount(QModelIndex const& parent) const
{
    return parent.column() > 0 ? 0 : getNode(parent)->count();
}

int SencTreeModel::columnCount(QModelIndex const&) const
{
    return 1;
}

Qt::ItemFlags SencTreeModel::flags(QModelIndex const& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

// Unregistered roles and roles above actualRole give nothing. The agency role is always an empty
// string, and the two switch states come from the node without an engine call. Other roles go to
// the cell on a cell row; a dataset row answers only its name.
QVariant SencTreeModel::data(QModelIndex const& index, int role) const
{
    TreeNode* node = getNodeByIndex(index);
    if (!node || !m_roles.contains(role) || role > actualRole)
        return {};
    switch (role) {
    case agencyRole: return QString();
    case coverRole: return node->coverState;
    case showRole: return node->showState;
    default: break;
    }
    if (std::shared_ptr<IChartCell> const cell = node->cellPtr())
        return cellData(*cell, role);
    QString name;
    if (role == nameRole && node->datasetPtr() && node->datasetPtr()->getName(name))
        return name;
    return {};
}

// The helpers differ on a missing attribute: attribute gives an invalid QVariant, orNotDefined the
// translated n/d text, and date n/d or the stored milliseconds since epoch in local time with the
// operator's date pattern.
QVariant SencTreeModel::cellData(IChartCell const& cell, int role) const
{
    QString const notDefined = tr("n/d");
    auto const attribute = [&cell](int code) {
        QVariant value;
        return cell.getAttributeValue(code, value) ? value : QVariant();
    };
    auto const orNotDefined = [&](int code) {
        QVariant const value = attribute(code);
        return value.isValid() ? value : QVariant(notDefined);
    };
    auto const date = [&](int code) -> QVariant {
        QVariant const value = attribute(code);
        if (!value.isValid())
            return notDefined;
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong()).toLocalTime().toString(settings::EcsSettings::operatorDatePattern());
    };
    switch (role) {
    case nameRole: {
        QString name;
        return cell.getName(name) ? QVariant(name) : QVariant();
    }
    case scaleRole: return attribute(kCompilationScale);
    case editionRole: return orNotDefined(kEdition);
    case editionDateRole: return date(kIssueDate);
    case updateRole: return orNotDefined(kUpdateNumber);
    case lastUpdateRole: return date(kUpdateDate);
    case officialRole: return orNotDefined(kOfficial);
    case infoRole: return orNotDefined(kInformation);
    // Asks the cell its status at the current moment. A failed query or status 0 shows n/d, 1 to 3
    // map to the three translated texts, and any other value gives nothing.
    case actualRole: {
        int status = 0;
        if (!cell.getStatus(QDateTime::currentMSecsSinceEpoch(), status))
            return notDefined;
        switch (status) {
        case 0: return notDefined;
        case 1: return tr("Up to date");
        case 2: return tr("Outdated");
        case 3: return tr("Withdraw");
        default: return {};
        }
    }
    default: return {};
    }
}

// A negative pos appends; any other pos must already lie inside the child list. E.g. with 3
// children pos 3 is refused, while pos -1 inserts at row 3.
bool SencTreeModel::insertNode(TreeNode* childNode, QModelIndex const& parent, int pos)
{
    TreeNode* parentNode = getNode(parent);
    if (!childNode || (pos >= 0 && pos >= parentNode->count()))
        return false;
    int const row = pos < 0 ? parentNode->count() : pos;
    beginInsertRows(parent, row, row);
    bool const inserted = parentNode->insertNode(childNode, pos);
    endInsertRows();
    return inserted;
}

// Positions outside the children are refused, so the default pos -1 removes nothing.
bool SencTreeModel::removeNode(QModelIndex const& parent, int pos)
{
    TreeNode* parentNode = getNode(parent);
    if (pos < 0 || pos >= parentNode->count())
        return false;
    beginRemoveRows(parent, pos, pos);
    bool const removed = parentNode->removeNode(pos);
    endRemoveRows();
    return removed;
}

// True only for dataset rows, whose parent is the root.
bool SencTreeModel::rootIsParent(QModelIndex const& index) const
{
    TreeNode* node = getNodeByIndex(index);
    return node && node->parentNode() == m_root;
}

void SencTreeModel::setDatasets(std::vector<std::shared_ptr<IChartDataSet>> const& datasets)
{
    resetModel(datasets);
}

// A found layer is kept and never looked up again. Missing leaves the pointer empty, so the next
// call retries.
SencTreeModel::SceneLookup SencTreeModel::findBoundaryLayer()
{
    if (m_boundaryLayer)
        return SceneLookup::Found;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    if (!scene)
        return SceneLookup::Stop;
    // The cast makes a layer of another type at this number count as missing.
    m_boundaryLayer = dynamic_cast<ICellBoundaryLayer*>(scene->getLayer(kSencCellBoundaryLayer));
    return m_boundaryLayer ? SceneLookup::Found : SceneLookup::Missing;
}

// Every dataset gets a row, even a null one or one whose cells cannot be read; such rows stay
// childless with their default states. When the scene is missing the loop stops: the current
// dataset keeps a childless row and later datasets get none.
void SencTreeModel::resetModel(std::vector<std::shared_ptr<IChartDataSet>> const& datasets)
{
    beginResetModel();
    m_root->clear();
    for (auto const& dataset : datasets) {
        auto* datasetNode = new TreeNode(dataset, nullptr);
        m_root->insertNode(datasetNode, -1);
        ChartCells cells;
        if (!dataset || !dataset->getCells({}, cells))
            continue;
        if (findBoundaryLayer() == SceneLookup::Stop)
            break;
        for (auto const& cell : cells) {
            auto* cellNode = new TreeNode(dataset, cell);
            bool drawn = false;
            // A failed isDrawn query counts as hidden (1), like a cell that is not drawn.
            cellNode->showState = cell && cell->isDrawn(drawn) && drawn ? 0 : 1;
            // While the boundary layer is missing, every frame counts as hidden.
            cellNode->coverState = m_boundaryLayer && m_boundaryLayer->isCellShown(cell) ? 0 : 1;
            datasetNode->insertNode(cellNode, -1);
        }
        datasetNode->showState = aggregate(*datasetNode, &TreeNode::showState);
        // The frame state is aggregated as the frame switch does, so that the first click on a
        // dataset whose frames are drawn hides them.
        datasetNode->coverState = aggregate(*datasetNode, &TreeNode::coverState);
    }
    endResetModel();
}

// Counts the children whose state is 0: all shown gives 0, none gives 1, a mix gives 2. E.g. 3 of
// 5 shown gives 2; a node with no children gives 0, since 0 shown equals 0 children.
int SencTreeModel::aggregate(TreeNode const& node, int TreeNode::*state)
{
    int shown = 0;
    for (int i = 0; i < node.count(); ++i) {
        if (node.childNode(i)->*state == 0)
            ++shown;
    }
    if (shown == node.count())
        return 0;
    return shown == 0 ? 1 : 2;
}

// Recomputes only the dataset row's show state from its cells and repaints that row, so the cells'
// states must already be current.
void SencTreeModel::processVisibilityDatasetNode(TreeNode* node)
{
    if (!node)
        return;
    node->showState = aggregate(*node, &TreeNode::showState);
    QModelIndex const index = getIndexByNode(node);
    emit dataChanged(index, index, {showRole});
}

// Sets every child first and the node last, with one dataChanged per row; a dataset row switched
// as a whole thus ends at 0 or 1, never at 2.
void SencTreeModel::setChildStates(QModelIndex const& index, TreeNode& node, int TreeNode::*state, int value, int role)
{
    for (int i = 0; i < node.count(); ++i) {
        node.childNode(i)->*state = value;
        QModelIndex const child = this->index(i, 0, index);
        emit dataChanged(child, child, {role});
    }
    node.*state = value;
    emit dataChanged(index, index, {role});
}

// For a dataset row the engine is asked for its cells again instead of reading the child nodes, so
// the set sent to the engine can differ from the rows shown.
bool SencTreeModel::cellsOfRow(TreeNode const* node, ChartCells& cells)
{
    if (!node || !node->datasetPtr())
        return false;
    if (node->cellPtr()) {
        cells = {node->cellPtr()};
        return true;
    }
    return node->datasetPtr()->getCells({}, cells);
}

// Stored states change only after showCells or hideCells succeeds, so a refusal leaves the switch
// where it was. A cell row updates itself and re-aggregates its dataset; a dataset row forces all
// its cells to the new state.
void SencTreeModel::setDatasetVisibility(QModelIndex const& index, bool visible)
{
    SencAccess const engine = sencAccess();
    if (!engine.senc)
        return;
    TreeNode* node = getNodeByIndex(index);
    ChartCells cells;
    if (!cellsOfRow(node, cells) || !(visible ? engine.senc->showCells(cells) : engine.senc->hideCells(cells)))
        return;
    int const value = visible ? 0 : 1;
    if (node->cellPtr()) {
        node->showState = value;
        emit dataChanged(index, index, {showRole});
        processVisibilityDatasetNode(node->parentNode());
    } else {
        setChildStates(index, *node, &TreeNode::showState, value, showRole);
    }
}

// Every dataset is searched for nodes whose cell isEqual the given one; each match rereads isDrawn
// and re-aggregates its own dataset.
void SencTreeModel::refreshCellDrawing(std::shared_ptr<IChartCell> const& cell)
{
    if (!cell)
        return;
    for (int row = 0; row < m_root->count(); ++row) {
        TreeNode* dataset = m_root->childNode(row);
        for (int i = 0; i < dataset->count(); ++i) {
            TreeNode* node = dataset->childNode(i);
            if (!node->cellPtr() || !node->cellPtr()->isEqual(*cell))
                continue;
            bool drawn = false;
            node->showState = node->cellPtr()->isDrawn(drawn) && drawn ? 0 : 1;
            QModelIndex const index = getIndexByNode(node);
            emit dataChanged(index, index, {showRole});
            processVisibilityDatasetNode(dataset);
        }
    }
}

// Acts only once a reset has found the layer. Cells already in the requested state are left out.
// E.g. turning on a dataset with 2 of 4 frames drawn sends the other 2 to addCells. When none
// differ, no layer call is made and the states are still written.
void SencTreeModel::setDatasetFrameVisibility(QModelIndex const& index, bool visible)
{
    TreeNode* node = getNodeByIndex(index);
    ChartCells cells;
    if (!m_boundaryLayer || !cellsOfRow(node, cells))
        return;
    // The layer takes only frames it does not draw yet and gives back only those it draws: a
    // dataset row whose frames are partly drawn is completed or cleared.
    ChartCells changing;
    for (std::shared_ptr<IChartCell> const& cell : cells) {
        if (m_boundaryLayer->isCellShown(cell) != visible)
            changing.push_back(cell);
    }
    if (!changing.empty() && !(visible ? m_boundaryLayer->addCells(changing) : m_boundaryLayer->removeCells(changing)))
        return;
    int const value = visible ? 0 : 1;
    if (node->cellPtr()) {
        node->coverState = value;
        emit dataChanged(index, index, {coverRole});
        TreeNode* parentNode = node->parentNode();
        // The dataset's frame state is recomputed here; its row index comes from index.parent().
        parentNode->coverState = aggregate(*parentNode, &TreeNode::coverState);
        QModelIndex const parentIndex = index.parent();
        emit dataChanged(parentIndex, parentIndex, {coverRole});
    } else {
        setChildStates(index, *node, &TreeNode::coverState, value, coverRole);
    }
}

// Checks run in order: a dataset on the row, a SENC manager, not preinstalled, master workstation.
// Any failure returns without chartDeleted. Past them, chartDeleted is emitted whether or not the
// engine deleted, and the row is removed only on success. A cell row passes its cell, a dataset
// row a null one; the name reported is always the dataset's.
void SencTreeModel::deleteDataset(QModelIndex const& index)
{
    TreeNode* node = getNodeByIndex(index);
    if (!node || !node->datasetPtr())
        return;
    QString name;
    node->datasetPtr()->getName(name);
    SencAccess const engine = sencAccess();
    if (!engine.senc)
        return;
    // The page offers no deletion of these; a call from elsewhere is refused here as well.
    if (lockedToModify(name)) {
        ECS_LOG_ERROR(ERROR) << "preinstalled dataset cannot be deleted: " << name;
        return;
    }
    if (!isMasterWorkstation()) {
        ECS_LOG_ERROR(ERROR) << "only the master workstation deletes charts";
        return;
    }
    ChartInstallationResults results;
    if (engine.senc->deleteChart(node->datasetPtr(), node->cellPtr(), results)) {
        // The row is removed under its own parent: the root for a dataset, the dataset for a cell.
        int const position = node->pos();
        removeNode(getIndexByNode(node->parentNode()), position);
    }
    emit chartDeleted(name, results);
}

// The scene stays where it is for dataset rows, and for cells that lack a corner attribute or have
// a non-numeric one. The centre is the rhumb-line midpoint from corner A to corner B. E.g. corners
// 10,20 and 12,20 give a centre near 11,20.
void SencTreeModel::goToChart(QModelIndex const& index)
{
    TreeNode* node = getNodeByIndex(index);
    std::shared_ptr<IChartCell> const cell = node ? node->cellPtr() : nullptr;
    if (!cell)
        return;
    double corners[4] = {};
    int const codes[4] = {kCornerALatitude, kCornerALongitude, kCornerBLatitude, kCornerBLongitude};
    for (int i = 0; i < 4; ++i) {
        QVariant value;
        bool converted = false;
        if (!cell->getAttributeValue(codes[i], value))
            return;
        corners[i] = value.toDouble(&converted);
        if (!converted)
            return;
    }
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    if (!sdk)
        return;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    if (!scene)
        return;
    QGeoCoordinate const from(corners[0], corners[1]);
    QGeoCoordinate const to(corners[2], corners[3]);
    double distance = 0;
    double course = 0;
    double courseAtEnd = 0;
    if (!sdk->inverseRhumb(from, to, distance, course, courseAtEnd))
        return;
    QGeoCoordinate middle;
    if (!sdk->directRhumb(from, course, distance * 0.5, middle))
        return;
    // A new coordinate is built from latitude and longitude only, so any altitude set by
    // directRhumb is not passed on.
    scene->setCenter(QGeoCoordinate(middle.latitude(), middle.longitude()));
}

// Exact, case-sensitive match against the application's preinstalled dataset names.
bool SencTreeModel::lockedToModify(QString const& dbName) const
{
    return App::getPreinstalledDatasets().contains(dbName, Qt::CaseSensitive);
}

// Rows whose dataset name cannot be read count as not modifiable; on a cell row its dataset's name
// decides.
bool SencTreeModel::availableToModify(QModelIndex const& index) const
{
    TreeNode* node = getNodeByIndex(index);
    QString name;
    if (!node || !node->datasetPtr() || !node->datasetPtr()->getName(name))
        return false;
    return !lockedToModify(name);
}

// Only top-level rows are listed, and only those that are not preinstalled.
QStringList SencTreeModel::datasetNames() const
{
    QStringList names;
    for (int i = 0; i < m_root->count(); ++i) {
        QString name;
        auto const dataset = m_root->childNode(i)->datasetPtr();
        if (dataset && dataset->getName(name) && !lockedToModify(name))
            names << name;
    }
    return names;
}

// A cell row gives the cell's name and a dataset row the dataset's; a failed read gives an empty
// string.
QString SencTreeModel::getNameByIndex(QModelIndex const& index) const
{
    TreeNode* node = getNodeByIndex(index);
    if (!node)
        return {};
    QString name;
    if (node->cellPtr())
        node->cellPtr()->getName(name);
    else if (node->datasetPtr())
        node->datasetPtr()->getName(name);
    return name;
}

} // namespace velmora::ecs::gui
