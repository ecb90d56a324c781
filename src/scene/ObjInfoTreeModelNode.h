#pragma once
// One node of the object information tree: the hidden root, "Chart" and "Object", a chart cell,
// a picked feature, a group of slave features or a slave. Its highlight state is mirrored on the
// main chart scene: a cell's boundary on the cell boundary layer, a feature's object highlighted.
//
// Threads: GUI thread only.

#include <velmora/sdk/ISdk.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace velmora::ecs::gui {

class ObjInfoTreeModel;

class ObjInfoTreeModelNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY highlightedChanged)
public:
    // The feature is not owned: it lies in the tree model's copy of the pick report.
    ObjInfoTreeModelNode(QString const& name, QString const& alias, ObjectInspectorFeature* feature,
                         QObject* parent);
    ObjInfoTreeModelNode(std::shared_ptr<IChartCell> cell, QObject* parent);

    void setParentNode(ObjInfoTreeModelNode* parentNode) { m_parentNode = parentNode; }
    Q_INVOKABLE ObjInfoTreeModelNode* parentNode() const { return m_parentNode; }
    ObjInfoTreeModelNode* childNode(int i) const;
    Q_INVOKABLE int count() const { return m_children.size(); }
    // Position among the parent's children; 0 without parent, -1 when the parent does not list it.
    Q_INVOKABLE int pos() const;
    // A negative pos appends; false when pos lies beyond the end.
    bool insertNode(ObjInfoTreeModelNode* node, int pos);
    // Deletes the child at pos; false (and nothing removed) for a position outside the children.
    bool removeNode(int pos);
    // Deletes every child with its descendants.
    void clear();

    // A cell node's texts come from the cell ("N/D" when it gives none).
    Q_INVOKABLE QString name() const;
    Q_INVOKABLE QString alias() const;
    std::shared_ptr<IChartCell> cell() const { return m_cell; }
    ObjectInspectorFeature* feature() const { return m_feature; }
    std::vector<ObjectInspectorFeatureAttribute>* attributes() const;
    bool highlighted() const { return m_highlighted; }
    // Draws or removes the cell's boundary, or highlights the feature's object or clears the
    // scene's highlight; the state changes only when the scene accepted it.
    void setHighlighted(bool highlighted);

signals:
    void nameChanged(QString name);
    void highlightedChanged(bool highlighted);

private:
    ObjInfoTreeModel* model() const;

    QList<ObjInfoTreeModelNode*> m_children;
    ObjInfoTreeModelNode* m_parentNode = nullptr;
    ObjectInspectorFeature* m_feature = nullptr;
    std::shared_ptr<IChartCell> m_cell;
    QString m_name;
    QString m_alias;
    bool m_highlighted = false;
};

} // namespace velmora::ecs::gui

Q_DECLARE_METATYPE(velmora::ecs::gui::ObjInfoTreeModelNode*)
