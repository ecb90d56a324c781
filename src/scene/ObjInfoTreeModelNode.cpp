/*
 * A tree node holds a chart cell, a non-owned pointer to a picked feature, or neither (for the
 * root, branch and group nodes). It also keeps its child list and a back link to its parent.
 * insertNode links a child and sets that back link, while the QObject parent is the tree model,
 * through which the main chart scene is reached. setHighlighted pushes the change to that scene
 * before the node records it.
 */
#include "ObjInfoTreeModelNode.h"

#include "ObjInfoTreeModel.h"
#include "core/Log.h"

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {
// Layer id passed to the scene's getLayer to reach the cell boundaries.
constexpr int kCellBoundaryLayer = 10;
}

ObjInfoTreeModelNode::ObjInfoTreeModelNode(QString const& name, QString const& alias,
                                           ObjectInspectorFeature* feature, QObject* parent)
    : QObject(parent), m_feature(feature), m_name(name), m_alias(alias)
{
}

ObjInfoTreeModelNode::ObjInfoTreeModelNode(std::shared_ptr<IChartCell> cell, QObject* parent)
    : QObject(parent), m_cell(std::move(cell))
{
}

ObjInfoTreeModelNode* ObjInfoTreeModelNode::childNode(int i) const
{
    // A row out of range, including a negative one, gives null.
    return i >= 0 && i < m_children.size() ? m_children.at(i) : nullptr;
}

int ObjInfoTreeModelNode::pos() const
{
    // A node missing from its parent's list gives -1, which the model's index() then refuses.
    return m_parentNode ? m_parentNode->m_children.indexOf(const_cast<ObjInfoTreeModelNode*>(this)) : 0;
}

bool ObjInfoTreeModelNode::insertNode(ObjInfoTreeModelNode* node, int pos)
{
    // Unlike the model's insertNode, a position equal to the child count is accepted here and
    // appends.
    if (!node || pos > m_children.size())
        return false;
    node->setParentNode(this);
    if (pos < 0)
        m_children.append(node);
    else
        m_children.insert(pos, node);
    return true;
}

bool ObjInfoTreeModelNode::removeNode(int pos)
{
    if (pos < 0 || pos >= m_children.size())
        return false;
    delete m_children.takeAt(pos);
    return true;
}

void ObjInfoTreeModelNode::clear()
{
    // The list is emptied before the loop, so no deleted child is still listed while the loop
    // runs.
    for (ObjInfoTreeModelNode* child : std::exchange(m_children, {}))
        delete child;
}

QString ObjInfoTreeModelNode::name() const
{
    if (!m_cell)
        return m_name;
    QString name;
    return m_cell->getName(name) ? name : tr("N/D");
}

QString ObjInfoTreeModelNode::alias() const
{
    if (!m_cell)
        return m_alias;
    QString title;
    return m_cell->getTitle(title) ? title : tr("N/D");
}

std::vector<ObjectInspectorFeatureAttribute>* ObjInfoTreeModelNode::attributes() const
{
    return m_feature ? &m_feature->attributes : nullptr;
}

ObjInfoTreeModel* ObjInfoTreeModelNode::model() const
{
    return qobject_cast<ObjInfoTreeModel*>(parent());
}

void ObjInfoTreeModelNode::setHighlighted(bool highlighted)
{
    // The top and group nodes show nothing on the chart.
    if (!m_cell && !m_feature)
        return;
    ObjInfoTreeModel* tree = model();
    ISDKScene* scene = tree ? tree->mainSdkScene() : nullptr;
    if (!scene)
        return;
    if (m_cell) {
        // A missing layer, or an add or remove the layer refuses, leaves m_highlighted as it was.
        auto* layer = dynamic_cast<ICellBoundaryLayer*>(scene->getLayer(kCellBoundaryLayer));
        if (!layer) {
            ECS_LOG_ERROR(ERROR) << "layer is nullptr";
            return;
        }
        ChartCells const cells{m_cell};
        if (!(highlighted ? layer->addCells(cells) : layer->removeCells(cells)))
            return;
    } else if (highlighted) {
        scene->highlight(m_feature->object);
    } else {
        // Switching a feature off clears every highlight on the scene, not just this feature's
        // object.
        scene->clearHighlight();
    }
    m_highlighted = highlighted;
    emit highlightedChanged(m_highlighted);
}

} // namespace velmora::ecs::gui
