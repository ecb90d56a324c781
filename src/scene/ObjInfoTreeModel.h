#pragma once
// The object information tree: the chart engine's pick report as a "Chart" branch with one row per
// chart cell and an "Object" branch with one row per picked feature and its groups of slave
// features; per row a name, an alias, a one-line summary and the highlight state. It also carries
// the panel's state (the picked position, the page shown, the name of the row in detail).
// Published to QML as "ObjectTreeModel".
//
// Threads: GUI thread only.

#include "ObjInfoTreeModelNode.h"

#include <velmora/sdk/ISdk.h>

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>

#include <memory>

namespace velmora::ecs::settings {
class EcsSettings;
}

namespace velmora::ecs::gui {

class GuiShell;
class ObjInfoTableModel;

class ObjInfoTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(QVariantList roles READ roles WRITE setRoles NOTIFY rolesChanged)
    Q_PROPERTY(QString coordinates READ coordinates WRITE setCoordinates NOTIFY coordinatesChanged)
    Q_PROPERTY(int widgetMode READ widgetMode WRITE setWidgetMode NOTIFY widgetModeChanged)
    Q_PROPERTY(QString extendedInfoObjectName READ extendedInfoObjectName WRITE setExtendedInfoObjectName
                   NOTIFY extendedInfoObjectNameChanged)
public:
    enum Roles { NameRole = Qt::UserRole + 1, AliasRole, InfoRole, HighlightRole };

    // The GUI shell is the model's parent and gives it the main chart scene.
    explicit ObjInfoTreeModel(GuiShell* gui);
    ~ObjInfoTreeModel() override;

    QModelIndex index(int row, int column, QModelIndex const& parent = {}) const override;
    QModelIndex parent(QModelIndex const& index) const override;
    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    Qt::ItemFlags flags(QModelIndex const& index) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    QVariantList roles() const;
    void setRoles(QList<QVariant> const& names);
    QString coordinates() const { return m_coordinates; }
    int widgetMode() const { return m_widgetMode; }
    QString extendedInfoObjectName() const { return m_extendedInfoObjectName; }

    // Links the attribute table and passes it the text code page, now and on every change.
    void initialize(ObjInfoTableModel* table, settings::EcsSettings* ecsSettings);
    void setNodeHighlightOff(ObjInfoTreeModelNode* node);
    // The engine scene of the main chart scene, or null with an error line.
    ISDKScene* mainSdkScene() const;

    Q_INVOKABLE ObjInfoTreeModelNode* getNodeByIndex(QModelIndex const& index) const;
    Q_INVOKABLE QModelIndex getIndexByNode(ObjInfoTreeModelNode* node) const;
    // The top node at that row, or null.
    Q_INVOKABLE ObjInfoTreeModelNode* getNodeByRow(int row) const;
    Q_INVOKABLE bool insertNode(ObjInfoTreeModelNode* child, QModelIndex const& parent = {}, int pos = -1);
    // Nothing for a position outside the parent's children.
    Q_INVOKABLE bool removeNode(QModelIndex const& parent = {}, int pos = -1);
    Q_INVOKABLE bool rootIsParent(QModelIndex const& index) const;
    Q_INVOKABLE QModelIndex getMapNodeIndex() const;
    Q_INVOKABLE QModelIndex getObjectsNodeIndex() const;
    Q_INVOKABLE int getObjectNodeRow() const;

public slots:
    void extendedInfoClicked(QModelIndex const& index);
    void setCoordinates(QString coordinates);
    bool changeObjectHighlight(QModelIndex const& index);
    void setWidgetMode(int widgetMode);
    void setExtendedInfoObjectName(QString name);
    void setObjectInfo(ObjectInspectorInfo const& info);
    void clearHighlight();

signals:
    void rolesChanged();
    void coordinatesChanged(QString coordinates);
    void widgetModeChanged(int widgetMode);
    void extendedInfoObjectNameChanged(QString extendedInfoObjectName);
    void openObjectInfo();

private:
    ObjInfoTreeModelNode* nodeOf(QModelIndex const& index) const;
    void appendFeature(ObjInfoTreeModelNode* parent, ObjectInspectorFeature& feature, bool withSlaves);
    QString summary(ObjInfoTreeModelNode const& node) const;

    GuiShell* m_gui;
    ObjInfoTreeModelNode* m_root;
    ObjInfoTreeModelNode* m_chart;
    ObjInfoTreeModelNode* m_object;
    QHash<int, QByteArray> m_roleNames;
    int m_nextRole = NameRole;
    QString m_coordinates;
    std::unique_ptr<ObjectInspectorInfo> m_info;
    ObjInfoTableModel* m_table = nullptr;
    int m_widgetMode = 0;
    QString m_extendedInfoObjectName;
};

} // namespace velmora::ecs::gui
