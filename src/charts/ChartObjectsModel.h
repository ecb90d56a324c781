#pragma once
// What the main chart shows of the chart objects: single display groups (or several joined by
// ";") and the portrayal parameters named "PP_...", switched and read on the main scene of
// window 0, and the name of the display preset in force. Groups are set through the chart
// settings store, which also keeps the overview scene in step. View model; GUI thread only.

#include "settings/ChartSceneUpdater.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class IScene;
class ISDKScene;
struct DisplayGroup;
struct DisplayGroupsTree;

namespace velmora::ecs::settings {
class ChartSettings;
}

namespace velmora::ecs::gui {

class DisplayGroupsTreeModel;

class ChartObjectsModel : public QObject {
    Q_OBJECT
public:
    // The chart settings store, looked up at each use (null while there is none).
    using ChartStoreAccess = std::function<settings::ChartSettings*()>;

    // The store and the scenes are those of the application until replaced.
    explicit ChartObjectsModel(QObject* parent);
    ~ChartObjectsModel() override;

    // Also the tree model's, which reaches the same store; the scenes are reached through it.
    void setChartStoreAccess(ChartStoreAccess access);
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access);
    DisplayGroupsTreeModel* treeModel() const { return m_treeModel; }
    // Restores a group and its subtree to the flags it holds; not for QML.
    void setDisplayGroupVisibility(IScene* scene, DisplayGroup const& group);

    // The display name of the preset in force; empty without a chart store.
    Q_INVOKABLE QString getCurrentPreset() const;
    // Every preset in the store's order, the built-ins under their display names.
    Q_INVOKABLE QStringList getPresetsList() const;
    // The operator's own presets: the ones that may be overwritten or deleted.
    Q_INVOKABLE QStringList getEditableChartObjectsPresetsList() const;
    Q_INVOKABLE bool isPresetEditable(QString name) const;
    // Loads the preset shown under this display name.
    Q_INVOKABLE bool loadPreset(QString name);

public slots:
    QObject* getDisplayGroupTreeModel() const;
    // Takes a snapshot of the main scene's trees and hands it to the tree model; false when
    // the scene or its trees cannot be read (the previous snapshot stays).
    bool fillDisplayGroupsTrees();
    void selectDisplayGroupTree(uint index);
    void clearDisplayGroupsTrees();
    // Puts every group of the snapshot back on the main scene.
    void btnCancelEditingDisplayGroupsClicked();
    // Deletes an operator's preset and then loads the standard one.
    bool deletePreset(QString name);
    // True when every group of the group string is shown (or the portrayal parameter is on).
    bool isDisplayGroupVisible(QString group);
    // Inverts each group of the group string on its own.
    bool switchDisplayGroup(QString group);
    bool setDisplayGroupVisible(QString group, bool visible);

signals:
    void displayGroupsVisibleChanged();

private:
    bool isPortrayalVisible(QString const& name) const;
    // The main scene's engine interface; a missing link is logged, the last one as sdkMissing.
    ISDKScene* mainScene(char const* sdkMissing) const;
    QString displayName(QString const& name) const;
    QString presetName(QString const& displayName) const { return m_builtInNames.key(displayName, displayName); }
    settings::ChartSettings* chartStore() const { return m_chartStore ? m_chartStore() : nullptr; }
    // The engine's code of a portrayal parameter by name; none (logged) for an unknown name.
    static std::optional<PortrayalParameterScene> portrayalParameter(QString const& name);
    static QStringList keysOf(QString const& group) { return group.split(QLatin1Char(';')); }
    static bool namesPortrayal(QString const& group) { return group.contains(QLatin1String("PP")); }

    // The main scene's display-group trees at the last fillDisplayGroupsTrees.
    std::vector<DisplayGroupsTree> m_snapshot;
    DisplayGroupsTreeModel* m_treeModel;
    // Built-in preset name -> its display name.
    QMap<QString, QString> m_builtInNames;
    ChartStoreAccess m_chartStore;
};

} // namespace velmora::ecs::gui
