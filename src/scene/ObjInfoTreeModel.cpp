/*
 * Builds and serves the object information tree from a pick report. setObjectInfo copies the
 * report and rebuilds the "Chart" and "Object" branches under a hidden root. Every index carries
 * its node as the internal pointer, so index, parent and data follow the node links directly.
 * Feature nodes point into the model's own copy of the report, so that copy must outlive them and
 * is replaced only after both branches are cleared. The linked attribute table converts units for
 * the summaries, receives the detail rows when a row is opened, and gets the text code page from
 * initialize.
 */
#include "ObjInfoTreeModel.h"

#include "ObjInfoTableModel.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"
#include "settings/EcsSettings.h"

#include <QQuickItem>

#include <algorithm>

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {

// Number of characters of each attribute value kept in a row's summary, counted before newlines
// become spaces.
constexpr int kSummaryValueLength = 20;

} // namespace

// All three fixed nodes have the model as their QObject parent, so Qt deletes them with it; Chart
// becomes row 0 and Object row 1 under the root.
ObjInfoTreeModel::ObjInfoTreeModel(GuiShell* gui)
    : QAbstractItemModel(gui), m_gui(gui),
      m_root(new ObjInfoTreeModelNode(QStringLiteral("root"), QString(), nullptr, this)),
      m_chart(new ObjInfoTreeModelNode(tr("Chart"), QString(), nullptr, this)),
      m_object(new ObjInfoTreeModelNode(tr("Object"), QString(), nullptr, this))
{
    qRegisterMetaType<ObjInfoTreeModelNode*>();
    m_root->insertNode(m_chart, -1);
    m_root->insertNode(m_object, -1);
    // Role numbers are given from NameRole upwards in list order, so this list must follow the
    // Roles enum: nameRole gets NameRole, aliasRole gets AliasRole, and so on.
    setRoles({QByteArray("nameRole"), QByteArray("aliasRole"), QByteArray("infoRole"), QByteArray("highlightRole")});
}

ObjInfoTreeModel::~ObjInfoTreeModel() = default;

QModelIndex ObjInfoTreeModel::index(int row, int column, QModelIndex const& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    ObjInfoTreeModelNode* child = nodeOf(parent)->childNode(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ObjInfoTreeModel::parent(QModelIndex const& index) const
{
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    ObjInfoTreeModelNode* parentNode = node ? node->parentNode() : nullptr;
    // Children of the hidden root are top-level rows, and Qt expects a top-level row's parent to
    // be the invalid index.
    if (!parentNode || parentNode == m_root)
        return {};
    return createIndex(parentNode->pos(), 0, parentNode);
}

int ObjInfoTreeModel::rowCount(QModelIndex const& parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return nodeOf(parent)->count();
}

int ObjInfoTreeModel::columnCount(QModelIndex const&) const
{
    return 1;
}

QVariant ObjInfoTreeModel::data(QModelIndex const& index, int role) const
{
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    if (!node)
        return {};
    switch (role) {
    case NameRole: return node->name();
    case AliasRole: return node->alias();
    // The summary is rebuilt on every request through the table's unit conversion; nothing is
    // cached.
    case InfoRole: return summary(*node);
    case HighlightRole: return node->highlighted();
    default: return {};
    }
}

Qt::ItemFlags ObjInfoTreeModel::flags(QModelIndex const& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

QVariantList ObjInfoTreeModel::roles() const
{
    // Names come out in the hash's own order, which need not match the role order.
    QVariantList names;
    for (QByteArray const& name : m_roleNames)
        names << name;
    return names;
}

void ObjInfoTreeModel::setRoles(QList<QVariant> const& names)
{
    // Numbering continues from the last call, so a second call adds new roles and does not rename
    // the existing ones.
    for (QVariant const& name : names)
        m_roleNames.insert(m_nextRole++, name.toByteArray());
}

void ObjInfoTreeModel::initialize(ObjInfoTableModel* table, settings::EcsSettings* ecsSettings)
{
    // The table is kept even without settings, so opening details and unit conversion still work;
    // only the code page forwarding is skipped.
    m_table = table;
    if (!ecsSettings || !m_table)
        return;
    using Key = settings::EcsSettings::E_EcsSettings;
    connect(ecsSettings, &settings::EcsSettings::settingChanged, this, [this](Key key, QVariant const& value) {
        if (key == Key::SYSTEM_USING_CODE && m_table)
            m_table->setCurrentCode(value.toString());
    });
    // The current code page is passed at once, because the connection above only covers later
    // changes.
    m_table->setCurrentCode(ecsSettings->getSetting(Key::SYSTEM_USING_CODE).toString());
}

ISDKScene* ObjInfoTreeModel::mainSdkScene() const
{
    return mainChartScene(m_gui);
}

ObjInfoTreeModelNode* ObjInfoTreeModel::nodeOf(QModelIndex const& index) const
{
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    // An invalid index stands for the hidden root, which is how callers address top-level rows.
    return node ? node : m_root;
}

ObjInfoTreeModelNode* ObjInfoTreeModel::getNodeByIndex(QModelIndex const& index) const
{
    return index.isValid() ? static_cast<ObjInfoTreeModelNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ObjInfoTreeModel::getIndexByNode(ObjInfoTreeModelNode* node) const
{
    if (!node || node == m_root)
        return {};
    QList<int> positions;
    // Positions are collected from the node up to the root and then replayed top-down through
    // index(). For example, a slave at row 0 of group 1 of feature 2 gives [1, 2, 1, 0], starting
    // with Object at row 1. Any position that index() rejects gives an invalid index.
    for (ObjInfoTreeModelNode* step = node; step && step != m_root; step = step->parentNode())
        positions.prepend(step->pos());
    QModelIndex found;
    for (int position : positions) {
        found = index(position, 0, found);
        if (!found.isValid())
            return {};
    }
    return found;
}

ObjInfoTreeModelNode* ObjInfoTreeModel::getNodeByRow(int row) const
{
    // Row 0 is Chart and row 1 is Object, unless other nodes were inserted at the top level.
    return m_root->childNode(row);
}

bool ObjInfoTreeModel::insertNode(ObjInfoTreeModelNode* child, QModelIndex const& parent, int pos)
{
    ObjInfoTreeModelNode* parentNode = nodeOf(parent);
    // A position equal to the child count is refused here, so only a negative position appends.
    // The row for beginInsertRows is worked out before the insert: 3 children and pos -1 give row
    // 3.
    if (!child || pos >= parentNode->count())
        return false;
    int const row = pos < 0 ? parentNode->count() : pos;
    beginInsertRows(parent, row, row);
    parentNode->insertNode(child, pos);
    endInsertRows();
    return true;
}

bool ObjInfoTreeModel::removeNode(QModelIndex const& parent, int pos)
{
    ObjInfoTreeModelNode* parentNode = nodeOf(parent);
    if (pos < 0 || pos >= parentNode->count())
        return false;
    beginRemoveRows(parent, pos, pos);
    parentNode->removeNode(pos);
    endRemoveRows();
    return true;
}

bool ObjInfoTreeModel::rootIsParent(QModelIndex const& index) const
{
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    // True for the Chart and Object rows and for any other node inserted at the top level.
    return node && node->parentNode() == m_root;
}

QModelIndex ObjInfoTreeModel::getMapNodeIndex() const
{
    return getIndexByNode(m_chart);
}

QModelIndex ObjInfoTreeModel::getObjectsNodeIndex() const
{
    return getIndexByNode(m_object);
}

int ObjInfoTreeModel::getObjectNodeRow() const
{
    return m_object->pos();
}

void ObjInfoTreeModel::extendedInfoClicked(QModelIndex const& index)
{
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    if (!m_table || !node)
        return;
    // A feature without attributes, a group or a top node opens nothing. The detail page (widget
    // mode 1) is shown only once the table has been filled.
    if (node->feature()) {
        if (node->feature()->attributes.empty())
            return;
        m_table->setAtt(node->attributes());
    } else if (node->cell()) {
        m_table->setCell(node->cell());
    } else {
        return;
    }
    setExtendedInfoObjectName(node->name());
    setWidgetMode(1);
}

void ObjInfoTreeModel::setCoordinates(QString coordinates)
{
    if (coordinates == m_coordinates)
        return;
    m_coordinates = std::move(coordinates);
    emit coordinatesChanged(m_coordinates);
}

bool ObjInfoTreeModel::changeObjectHighlight(QModelIndex const& index)
{
    ISDKScene* scene = mainSdkScene();
    if (!scene)
        return false;
    ObjInfoTreeModelNode* node = getNodeByIndex(index);
    // Clicking any row outside Chart first switches off every highlight under Object, so only this
    // row can end up lit there. Cells under Chart keep their highlights, so several can be lit
    // together. An invalid index clears nothing and returns false.
    if (node && node->parentNode() != m_chart)
        setNodeHighlightOff(m_object);
    if (!node)
        return false;
    node->setHighlighted(!node->highlighted());
    // The view centres on the picked position stored with the report, not on the feature's own
    // geometry.
    if (node->highlighted() && m_info)
        scene->setCenter(m_info->coordinate);
    emit dataChanged(index, index);
    // The state is read back because setHighlighted leaves it unchanged when the scene refuses the
    // change.
    return node->highlighted();
}

void ObjInfoTreeModel::setNodeHighlightOff(ObjInfoTreeModelNode* node)
{
    if (!node)
        return;
    node->setHighlighted(false);
    QModelIndex const index = getIndexByNode(node);
    if (index.isValid())
        emit dataChanged(index, index);
    // The recursion covers the whole subtree. Top and group nodes ignore setHighlighted, but their
    // descendants are still reached.
    for (int i = 0; i < node->count(); ++i)
        setNodeHighlightOff(node->childNode(i));
}

void ObjInfoTreeModel::clearHighlight()
{
    // Starting at the root covers both branches; the root has no valid index, so no dataChanged is
    // sent for it.
    setNodeHighlightOff(m_root);
}

void ObjInfoTreeModel::setWidgetMode(int widgetMode)
{
    if (widgetMode == m_widgetMode)
        return;
    m_widgetMode = widgetMode;
    emit widgetModeChanged(m_widgetMode);
}

void ObjInfoTreeModel::setExtendedInfoObjectName(QString name)
{
    if (name == m_extendedInfoObjectName)
        return;
    m_extendedInfoObjectName = std::move(name);
    emit extendedInfoObjectNameChanged(m_extendedInfoObjectName);
}

void ObjInfoTreeModel::setObjectInfo(ObjectInspectorInfo const& info)
{
    // Highlights are removed while the old nodes still exist, since each node clears its own mark
    // on the scene.
    clearHighlight();
    // The copy is taken before openObjectInfo is emitted, so the later steps read only the model's
    // copy and never the caller's report.
    auto copy = std::make_unique<ObjectInspectorInfo>(info);
    emit openObjectInfo();
    beginResetModel();
    // Both branches are emptied before m_info is replaced, because feature nodes hold raw pointers
    // into the old report's features.
    m_chart->clear();
    m_object->clear();
    // The table shows copies, so releasing the old report leaves it nothing to read.
    m_info = std::move(copy);
    setCoordinates(ecsUtils::latToStr(m_info->coordinate.latitude()) + QLatin1Char(' ')
                   + ecsUtils::lonToStr(m_info->coordinate.longitude()));
    for (auto const& cell : m_info->cells)
        m_chart->insertNode(new ObjInfoTreeModelNode(cell, this), -1);
    // Features of equal key keep the engine's order.
    std::stable_sort(m_info->features.begin(), m_info->features.end(),
                     [](ObjectInspectorFeature const& a, ObjectInspectorFeature const& b) {
                         // A feature without an engine object sorts with key 0.
                         int const keyA = a.object ? a.object->orderKey() : 0;
                         int const keyB = b.object ? b.object->orderKey() : 0;
                         return keyA < keyB;
                     });
    // Nodes are built only after sorting. Each node keeps a pointer to its vector element, and a
    // later sort would move other features under those pointers.
    for (ObjectInspectorFeature& feature : m_info->features)
        appendFeature(m_object, feature, true);
    endResetModel();
    // Each new pick returns the panel to the tree page (widget mode 0).
    setWidgetMode(0);
}

void ObjInfoTreeModel::appendFeature(ObjInfoTreeModelNode* parent, ObjectInspectorFeature& feature, bool withSlaves)
{
    auto* node = new ObjInfoTreeModelNode(QString::fromStdWString(feature.name), QString::fromStdWString(feature.alias), &feature, this);
    if (withSlaves) {
        // Slaves are grouped by key under a node titled with the key and their count, so key "K"
        // with three slaves gives "K (3)". Slaves are added without their own slaves, so the tree
        // goes at most two levels below a picked feature.
        for (auto& [key, slaves] : feature.slaves) {
            auto* group = new ObjInfoTreeModelNode(
                QString::fromStdWString(key) + QStringLiteral(" (") + QString::number(slaves.size()) + QLatin1Char(')'), QString(),
                nullptr, this);
            for (ObjectInspectorFeature& slave : slaves)
                appendFeature(group, slave, false);
            node->insertNode(group, -1);
        }
    }
    parent->insertNode(node, -1);
}

QString ObjInfoTreeModel::summary(ObjInfoTreeModelNode const& node) const
{
    if (ObjectInspectorFeature const* feature = node.feature()) {
        QString text;
        for (ObjectInspectorFeatureAttribute const& attribute : feature->attributes) {
            QString value;
            QString unit;
            // Without a table no conversion is made, and the value reaches shownValue empty.
            if (m_table)
                m_table->defineAndTranslateUnits(attribute, value, unit);
            value = ObjInfoTableModel::shownValue(attribute, value);
            // The unit is added only to a non-empty value. Each value keeps its first 20
            // characters, so a 30-character text shows 20, and every attribute, the last one too,
            // ends with " | ".
            bool const hasValue = !value.isEmpty();
            value = value.left(kSummaryValueLength).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += QString::fromStdWString(attribute.name) + QStringLiteral(": ") + value + (hasValue ? unit : QString())
                    + QStringLiteral(" | ");
        }
        return text;
    }
    if (node.cell()) {
        // A cell row joins edition, update, scale and official flag with " | " and has no trailing
        // separator, unlike a feature summary.
        ChartCellFacts const facts = ChartCellFacts::read(*node.cell());
        return QStringList{tr("Edition number") + QStringLiteral(": ") + QString::number(facts.editionNumber),
                           tr("Update number") + QStringLiteral(": ") + QString::number(facts.updateNumber),
                           tr("Compilation scale") + QStringLiteral(": ")
                               + QString::number(facts.compilationScale),
                           tr("Official") + QStringLiteral(": ") + (facts.official ? tr("Yes") : tr("No"))}
            .join(QStringLiteral(" | "));
    }
    // Top and group rows have no summary.
    return {};
}

} // namespace velmora::ecs::gui
