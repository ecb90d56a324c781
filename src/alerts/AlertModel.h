#pragma once
// The list of alerts of the bridge alert management, as the alerts page and the alert strip show
// it. The alerts live in the alert manager; the model keeps a snapshot, taken anew after every
// alert change (event 11) and sorted in one of five orders. Beside the list it finds the most
// dangerous alert that still needs the operator, counts the listed alerts by priority and passes
// the operator's actions to the manager.
//
// Threads: GUI thread (event 11 is handed to the GUI thread before it reaches the model). The
// mutex guards the alert list; it is never held across a call into the alert manager, so a
// manager that answers on the calling thread cannot deadlock the model.

#include "alerts/AlertHazard.h"
#include "settings/ChartSceneUpdater.h"

#include <velmora/bam/IAlertManager.h>

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace velmora::bam {

// Passes the alerts that still need the operator: warnings and more dangerous alerts that are
// rectified, silenced or unacknowledged, and cautions the operator has not read (the alert's user
// value holds a bool true once read). Excluded alerts never pass.
class AllUnackAlertsFilter : public IAlertFilter {
public:
    bool setProperty(unsigned int, std::any const&) override { return true; }
    bool getProperty(unsigned int, std::any&) const override { return true; }
    bool isAllowed(std::shared_ptr<IAlert> const& alert) const override;
};

} // namespace velmora::bam

namespace velmora::ecs {
class GroundingCheck;
class GroundingCheckBase;
}

namespace velmora::ecs::gui {

class AlertModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        AlertDataRole = Qt::UserRole + 1, // "PSA": priority, state, acknowledged (0/1)
        AlertIdRole,
        AlertTextRole,
        AlertRaisedTimeRole, // milliseconds since 1970
        AlertIsAcknoledgedRole,
    };
    enum SortMode { DefaultSort = 0, TimeAscending, TimeDescending, UnacknowledgedFirst, AcknowledgedFirst };

    // Where the hazard list comes from: the grounding check, the chart engine (for the object
    // catalogue) and the main scene (for the highlight); the default goes through App.
    struct HazardSources {
        std::function<GroundingCheckBase*()> groundingCheck;
        // The objects behind the check's hazard alerts in its last run.
        std::function<std::vector<std::shared_ptr<IChartObject>>(GroundingCheck const&)> alertObjects;
        std::function<std::shared_ptr<ISdkManager>()> sdkManager;
        settings::ChartSceneUpdater::SceneAccess scenes;
    };
    static HazardSources appHazardSources();

    explicit AlertModel(QObject* parent = nullptr);
    void setHazardSources(HazardSources sources) { m_hazardSources = std::move(sources); }

    // The first load; after the chart scenes exist.
    void initialize();
    // Takes the manager's alerts anew and sorts them. Without a manager the last snapshot stays.
    void updateAlertsWidgetData();
    // The list filter of the manager's making, made at the first reload that finds a manager.
    std::shared_ptr<velmora::bam::IAlertFilter> getFilter();
    // The alert that most needs the operator, asked of the manager at every call; null for none.
    std::shared_ptr<velmora::bam::IAlert> getMostDangerous() const;
    int sortMode() const { return m_sortMode; }

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The chart objects behind the last grounding check's hazard alerts, by alert priority; each
    // call builds the list that highlightHazard refers to. One entry (an AlertHazard) per object
    // with a class code.
    Q_INVOKABLE QVariantList getAlertHazards();
    // Counts of the listed cautions, warnings and alarms (emergency alarms are not counted).
    Q_INVOKABLE QVariantList getAlertsCount() const;
    // The listed emergency alarms, which the counts above leave out: the alerts panel names them apart.
    Q_INVOKABLE uint getEmergencyAlarmsCount() const;

signals:
    void mostDangerousAlertChanged();

public slots:
    // Silences the audible signal of every alert through the alert manager.
    void muteAll();
    void acknoledgeMostDangerous();
    // Marks the most dangerous alert as read (meant for a caution: it then leaves the strip).
    void markAsReadCaution();
    // Acknowledges the alert of that row; a row outside the list is ignored.
    void acknoledge(int index);
    void setDefaultSort();
    // Oldest first when true, newest first when false.
    void setSortByTime(bool incriment);
    // Unacknowledged first when true, acknowledged first when false.
    void setSortByAckn(bool incriment);
    // An alert of the alert manager changed (event 11).
    virtual void onAlertsChanged(velmora::bam::AlertEventInfo const& info);
    // Raise time (ms), text, title, priority, state, acknowledged, silenced; empty for no alert.
    QStringList getMostDangerousInfo() const;
    // Highlights the chart object of that row of the last hazard list on the main scene.
    void highlightHazard(uint row);
    // Removes the object highlight of the main scene.
    void clearHighlightHazard();

private:
    // The listed alerts by priority: caution, warning, alarm, emergency alarm.
    std::array<uint, 4> countsByPriority() const;
    void setSortMode(int mode);
    std::shared_ptr<velmora::bam::IAlert> alertAt(int row) const;
    // The main scene's chart interface, with a log line naming the first missing link.
    ISDKScene* mainSdkScene(char const* function) const;

    mutable std::mutex m_mutex;
    std::deque<std::shared_ptr<velmora::bam::IAlert>> m_alerts;
    int m_sortMode = DefaultSort;
    std::shared_ptr<velmora::bam::IAlertFilter> m_filter;
    std::shared_ptr<velmora::bam::AllUnackAlertsFilter> const m_unackFilter;
    HazardSources m_hazardSources;
    QVariantList m_hazards; // GUI thread only
};

} // namespace velmora::ecs::gui
