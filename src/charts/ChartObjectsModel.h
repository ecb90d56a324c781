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

class ISDKScene;

namespace velmora::ecs::settings {
class ChartSettings;
}

namespace velmora::ecs::gui {

class ChartObjectsModel : public QObject {
    Q_OBJECT
public:
    // The chart settings store, looked up at each use (null while there is none).
    using ChartStoreAccess = std::function<settings::ChartSettings*()>;

    // The store and the scenes are those of the application until replaced.
    explicit ChartObjectsModel(QObject* parent);

    void setChartStoreAccess(ChartStoreAccess access) { m_chartStore = std::move(access); }
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_scenes = std::move(access); }

    // The display name of the preset in force; empty without a chart store.
    Q_INVOKABLE QString getCurrentPreset() const;

public slots:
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
    settings::ChartSettings* chartStore() const { return m_chartStore ? m_chartStore() : nullptr; }
    // The engine's code of a portrayal parameter by name; none (logged) for an unknown name.
    static std::optional<PortrayalParameterScene> portrayalParameter(QString const& name);
    static QStringList keysOf(QString const& group) { return group.split(QLatin1Char(';')); }
    static bool namesPortrayal(QString const& group) { return group.contains(QLatin1String("PP")); }

    // Built-in preset name -> its display name.
    QMap<QString, QString> m_builtInNames;
    ChartStoreAccess m_chartStore;
    settings::ChartSceneUpdater::SceneAccess m_scenes;
};

} // namespace velmora::ecs::gui
