/*
 * Serves the alert list view. Alerts come from the application's alerts manager through a filter
 * created on first use, are sorted by the chosen mode and are swapped into m_alerts under m_mutex.
 * The rows, the counts and acknowledge all read from that stored list. The most dangerous alert is
 * instead fetched fresh each time through a separate unacknowledged filter. The hazard page list
 * is built from the grounding check's alert objects and kept in m_hazards, which highlightHazard
 * indexes; the hazards and the main scene are reached through the injected HazardSources.
 */
#include "AlertModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "voyage/GroundingCheck.h"

#include <velmora/event_dispatch/AnyCast.h>

#include <QMetaType>
#include <QtQml>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::bam {

// Null or excluded alerts are rejected first. Alerts of priority 1 or more pass while rectified,
// silenced or unacknowledged. Lower priorities pass unless their user data holds true, which
// markAsReadCaution and onAlertsChanged set.
bool AllUnackAlertsFilter::isAllowed(std::shared_ptr<IAlert> const& alert) const
{
    if (!alert || alert->isExcluded())
        return false;
    if (alert->getPriority() >= 1) {
        AlertState const state = alert->getState();
        return state == Rectified || state == Silenced || state == Unacknowledged;
    }
    bool read = false;
    // User data that is missing or not a bool counts as unread.
    return !(velmora::event_dispatch::can_any_cast<bool>(alert->getUserData(), read) && read);
}

} // namespace velmora::bam

namespace velmora::ecs::gui {

namespace {
// The hazard's type id is taken when the library is loaded. Taken later, it can be the id of a QML
// component type that an engine has already freed, which the QML engine still knows as "not a
// value type", and the hazard page then cannot read its rows.
[[maybe_unused]] int const s_alertHazardTypeId = qRegisterMetaType<AlertHazard>();
} // namespace

namespace {

std::shared_ptr<velmora::bam::IAlertsManager> alertsManager()
{
    // Without an app there is no manager, and each caller then returns early.
    App* app = App::GetInstance();
    return app ? app->getAlertsManager() : nullptr;
}

// The values a sort compares, read once per alert before the sort.
struct SortEntry {
    std::shared_ptr<velmora::bam::IAlert> alert;
    std::int32_t priority = 0;
    std::int64_t raised = 0;
    bool acknowledged = false;
};

void sortAlerts(std::deque<std::shared_ptr<velmora::bam::IAlert>>& alerts, int mode)
{
    // An out-of-range mode leaves the alerts in the manager's order.
    if (mode < AlertModel::DefaultSort || mode > AlertModel::AcknowledgedFirst)
        return;
    std::vector<SortEntry> entries;
    entries.reserve(alerts.size());
    for (auto& alert : alerts) {
        SortEntry entry;
        // A null alert sorts as priority 0, raised at 0 and unacknowledged.
        if (alert) {
            entry.priority = alert->getPriority();
            entry.raised = alert->getRaiseTime();
            entry.acknowledged = alert->isAcknowledged();
        }
        // Alerts are moved out here and put back after the sort, so each one appears exactly once.
        // Each alert's getters are called once, not on every comparison.
        entry.alert = std::move(alert);
        entries.push_back(std::move(entry));
    }
    auto const by = [mode](SortEntry const& a, SortEntry const& b) {
        switch (mode) {
        case AlertModel::DefaultSort:
            // Highest priority comes first, and within one priority the newest comes first. For
            // example, (2, t100), (3, t50), (2, t200) becomes (3, t50), (2, t200), (2, t100).
            return a.priority != b.priority ? a.priority > b.priority : a.raised > b.raised;
        case AlertModel::TimeAscending: return a.raised < b.raised;
        case AlertModel::TimeDescending: return a.raised > b.raised;
        // These modes only split the list into two groups; stable_sort keeps the manager's order
        // within each group.
        case AlertModel::UnacknowledgedFirst: return !a.acknowledged && b.acknowledged;
        default: return a.acknowledged && !b.acknowledged;
        }
    };
    std::stable_sort(entries.begin(), entries.end(), by);
    alerts.clear();
    for (SortEntry& entry : entries)
        alerts.push_back(std::move(entry.alert));
}

// Chart object attributes of the hazard list: the engine's alert priority, OBJNAM, NINFOM, INFORM.
constexpr int kAlertPriorityAttribute = 56004;
constexpr int kObjectNameAttribute = 116;
constexpr int kNationalInformationAttribute = 300;
constexpr int kInformationAttribute = 102;

// The attribute as text into target; target keeps its text when the object does not give it.
void readText(IChartObject const& object, int code, QString& target)
{
    QVariant value;
    if (!object.getAttributeValue(code, value) || !value.isValid())
        return;
    // A value that is present but cannot convert to text clears target, whereas a missing value
    // leaves it as it was.
    target = value.canConvert<QString>() ? value.toString() : QString();
}

int readPriority(IChartObject const& object)
{
    QVariant value;
    // A missing priority, or one that is not an integer, reads as 0.
    if (!object.getAttributeValue(kAlertPriorityAttribute, value) || !value.isValid())
        return 0;
    bool ok = false;
    int const priority = value.toInt(&ok);
    return ok ? priority : 0;
}

} // namespace

AlertModel::HazardSources AlertModel::appHazardSources()
{
    // Each lambda looks the app up when it is called, not when the sources are built.
    return {[]() -> GroundingCheckBase* {
                App* app = App::GetInstance();
                return app ? app->groundingCheck() : nullptr;
            },
            [](GroundingCheck const& check) { return check.alertObjects(); },
            []() -> std::shared_ptr<ISdkManager> {
                App* app = App::GetInstance();
                return app ? app->getSDKManager() : nullptr;
            },
            settings::ChartSceneUpdater::appSceneAccess()};
}

AlertModel::AlertModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_unackFilter(std::make_shared<velmora::bam::AllUnackAlertsFilter>())
    , m_hazardSources(appHazardSources())
{
    qmlRegisterUncreatableType<AlertHazard>("AlertHazard", 1, 0, "AlertHazard",
                                            QStringLiteral("MyStruct is a data type"));
}

void AlertModel::initialize()
{
    updateAlertsWidgetData();
    qRegisterMetaType<velmora::bam::AlertChangedReason>("AlertChangedReason");
}

std::shared_ptr<velmora::bam::IAlertFilter> AlertModel::getFilter()
{
    // Created once and then cached. If the manager is missing, m_filter stays null and the next
    // call tries again.
    if (m_filter)
        return m_filter;
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!manager)
        return nullptr;
    m_filter = manager->createFilter(1, 1);
    if (m_filter)
        m_filter->setProperty(3, std::any(velmora::bam::AlertState(velmora::bam::Normal)));
    return m_filter;
}

void AlertModel::updateAlertsWidgetData()
{
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!manager)
        return;
    // Fetched and sorted without the lock: the manager and its alerts are outside code.
    std::deque<std::shared_ptr<velmora::bam::IAlert>> alerts = manager->getAlerts(getFilter());
    sortAlerts(alerts, m_sortMode);
    // The reset brackets the swap. The lock is held only for the swap, so alertAt and rowCount see
    // either the whole old list or the whole new one.
    beginResetModel();
    {
        std::lock_guard lock(m_mutex);
        m_alerts.swap(alerts);
    }
    endResetModel();
    // Emitted on every refresh, because the most dangerous alert is not tracked between refreshes.
    emit mostDangerousAlertChanged();
}

std::shared_ptr<velmora::bam::IAlert> AlertModel::getMostDangerous() const
{
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!manager)
        return nullptr;
    std::deque<std::shared_ptr<velmora::bam::IAlert>> const alerts = manager->getAlerts(m_unackFilter);
    // Takes the first alert in the manager's order; this model's sort mode has no effect on it.
    return alerts.empty() ? nullptr : alerts.front();
}

std::shared_ptr<velmora::bam::IAlert> AlertModel::alertAt(int row) const
{
    std::lock_guard lock(m_mutex);
    // The bounds are checked under the lock. The returned shared pointer keeps the alert alive
    // after the lock is released.
    if (row < 0 || static_cast<std::size_t>(row) >= m_alerts.size())
        return nullptr;
    return m_alerts[static_cast<std::size_t>(row)];
}

int AlertModel::rowCount(QModelIndex const&) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_alerts.size());
}

QVariant AlertModel::data(QModelIndex const& index, int role) const
{
    // Also rejects indexes that belong to another model.
    if (!index.isValid() || index.model() != this || index.column() < 0)
        return {};
    std::shared_ptr<velmora::bam::IAlert> const alert = alertAt(index.row());
    if (!alert)
        return {};
    switch (role) {
    case AlertDataRole:
        // Concatenates the digits: priority 2, state 3 and acknowledged give "231".
        return QString::number(alert->getPriority()) + QString::number(int(alert->getState())) +
               QString::number(alert->isAcknowledged() ? 1 : 0);
    case AlertIdRole: {
        auto const key = alert->alertKey();
        // Uses the key's id when there is one, otherwise the alert's own id, shown as an unsigned
        // 32-bit number.
        return QString::number(static_cast<std::uint32_t>(key ? key->id() : alert->id()));
    }
    case AlertTextRole: return QString::fromStdWString(alert->getText());
    // Multiplies the raise time by 1000, so 12 becomes 12000.
    case AlertRaisedTimeRole: return QVariant::fromValue<qint64>(alert->getRaiseTime() * 1000);
    case AlertIsAcknoledgedRole: return alert->isAcknowledged();
    default: return {};
    }
}

QHash<int, QByteArray> AlertModel::roleNames() const
{
    return {{AlertDataRole, "alertDataRole"},
            {AlertIdRole, "alertIdRole"},
            {AlertTextRole, "alertTextRole"},
            {AlertRaisedTimeRole, "alertRaisedTimeRole"},
            {AlertIsAcknoledgedRole, "alertIsAcknoledgedRole"}};
}

std::array<uint, 4> AlertModel::countsByPriority() const
{
    std::deque<std::shared_ptr<velmora::bam::IAlert>> alerts;
    {
        std::lock_guard lock(m_mutex);
        // The list is copied under the lock, so getPriority is called without holding it.
        alerts = m_alerts;
    }
    std::array<uint, 4> counts{};
    for (auto const& alert : alerts) {
        if (!alert)
            continue;
        std::int32_t const priority = alert->getPriority();
        // Priorities outside 0 to 3 are not counted.
        if (priority >= 0 && priority < std::int32_t(counts.size()))
            ++counts[std::size_t(priority)];
    }
    return counts;
}

QVariantList AlertModel::getAlertsCount() const
{
    std::array<uint, 4> const counts = countsByPriority();
    // Only priorities 0 to 2 are returned; priority 3 is reported by getEmergencyAlarmsCount.
    return {counts[0], counts[1], counts[2]};
}

uint AlertModel::getEmergencyAlarmsCount() const
{
    return countsByPriority()[3];
}

void AlertModel::muteAll()
{
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!manager)
        return;
    manager->silenceAll();
}

void AlertModel::acknoledge(int index)
{
    // The key is copied under the lock and the manager called after it is released.
    std::shared_ptr<velmora::bam::IAlert> const alert = alertAt(index);
    if (!alert)
        return;
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!manager)
        return;
    auto const key = alert->alertKey();
    if (!key) {
        ECS_LOG_ERROR(WARNING) << "alert " << alert->id() << " has no key to acknowledge";
        return;
    }
    manager->acknowledge(key);
}

void AlertModel::acknoledgeMostDangerous()
{
    std::shared_ptr<velmora::bam::IAlert> const alert = getMostDangerous();
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = alertsManager();
    if (!alert || !manager)
        return;
    // An alert without a key is skipped without notice, unlike in acknoledge.
    if (auto const key = alert->alertKey())
        manager->acknowledge(key);
}

void AlertModel::markAsReadCaution()
{
    std::shared_ptr<velmora::bam::IAlert> const alert = getMostDangerous();
    if (!alert)
        return;
    // Only the verdict for alerts below priority 1 depends on this flag. Rows are not refreshed;
    // only the signal is sent.
    alert->setUserData(std::any(true));
    emit mostDangerousAlertChanged();
}

void AlertModel::setSortMode(int mode)
{
    // The mode is stored even when out of range; sortAlerts then keeps the manager's order.
    m_sortMode = mode;
    updateAlertsWidgetData();
}

void AlertModel::setDefaultSort()
{
    setSortMode(DefaultSort);
}

void AlertModel::setSortByTime(bool incriment)
{
    setSortMode(incriment ? TimeAscending : TimeDescending);
}

void AlertModel::setSortByAckn(bool incriment)
{
    setSortMode(incriment ? UnacknowledgedFirst : AcknowledgedFirst);
}

void AlertModel::onAlertsChanged(velmora::bam::AlertEventInfo const& info)
{
    // Only priority 0 alerts get a read flag, but every change refreshes the rows.
    if (info.alert && info.alert->getPriority() == 0) {
        bool const keepsRead = info.reason == velmora::bam::AlertAcknowledged ||
                               info.reason == velmora::bam::AlertSilenced ||
                               info.reason == velmora::bam::AlertTransferred;
        // An operator's answer (acknowledged, silenced, transferred) counts as read; any other
        // change, a new raise above all, asks for the operator again.
        info.alert->setUserData(std::any(keepsRead));
    }
    updateAlertsWidgetData();
}

QStringList AlertModel::getMostDangerousInfo() const
{
    std::shared_ptr<velmora::bam::IAlert> const alert = getMostDangerous();
    if (!alert)
        return {};
    return {QString::number(alert->getRaiseTime() * 1000),
            QString::fromStdWString(alert->getText()),
            QString::fromStdString(alert->getTitle()),
            QString::number(alert->getPriority()),
            QString::number(int(alert->getState())),
            alert->isAcknowledged() ? QStringLiteral("1") : QStringLiteral("0"),
            alert->isSilenced() ? QStringLiteral("1") : QStringLiteral("0")};
}

QVariantList AlertModel::getAlertHazards()
{
    // Cleared first, so any early return leaves an empty list, and highlightHazard then does
    // nothing.
    m_hazards.clear();
    GroundingCheckBase* const base = m_hazardSources.groundingCheck ? m_hazardSources.groundingCheck() : nullptr;
    if (!base) {
        ECS_LOG_ERROR(ERROR) << "grounding check base is nullptr";
        return {};
    }
    // alertObjects needs a GroundingCheck; any other GroundingCheckBase subtype gives no hazards.
    auto const* const check = qobject_cast<GroundingCheck const*>(base);
    if (!check) {
        ECS_LOG_ERROR(ERROR) << "grounding check is nullptr";
        return {};
    }
    std::shared_ptr<IS57Dictionary> catalogue;
    // The dictionary is optional. Without it, names come only from OBJNAM.
    if (std::shared_ptr<ISdkManager> const sdk = m_hazardSources.sdkManager ? m_hazardSources.sdkManager() : nullptr)
        if (std::shared_ptr<IDictionaries> const dictionaries = sdk->dictionaries())
            catalogue = dictionaries->s57Dictionary();
    std::vector<AlertHazard> hazards;
    for (std::shared_ptr<IChartObject> const& object : m_hazardSources.alertObjects(*check)) {
        int classCode = 0;
        // Objects without a class code are skipped.
        if (!object || !object->getClassCode(classCode))
            continue;
        AlertHazard hazard;
        std::wstring className;
        // The name is the dictionary's class name, falling back to OBJNAM. The information is
        // NINFOM, falling back to INFORM.
        if (catalogue && catalogue->getObjectName(*object, className))
            hazard.name = QString::fromStdWString(className);
        hazard.alertPriority = readPriority(*object);
        if (hazard.name.isEmpty())
            readText(*object, kObjectNameAttribute, hazard.name);
        readText(*object, kNationalInformationAttribute, hazard.info);
        if (hazard.info.isEmpty())
            readText(*object, kInformationAttribute, hazard.info);
        object->getCoordinates(hazard.points);
        hazard.object = object;
        hazards.push_back(std::move(hazard));
    }
    // Sorted by ascending priority, and stable, so priorities 2, 0, 1 become 0, 1, 2, with ties
    // kept in the check's order.
    std::stable_sort(hazards.begin(), hazards.end(),
                     [](AlertHazard const& a, AlertHazard const& b) { return a.alertPriority < b.alertPriority; });
    for (AlertHazard const& hazard : hazards)
        m_hazards.append(QVariant::fromValue(hazard));
    return m_hazards;
}

ISDKScene* AlertModel::mainSdkScene(char const* function) const
{
    settings::ChartSceneUpdater::SceneAccess const& access = m_hazardSources.scenes;
    // The gui is checked before the scene is looked up. Each failure is logged with the caller's
    // name.
    if (!access.gui || !access.gui()) {
        ECS_LOG_ERROR(ERROR) << function << ": gui nullptr";
        return nullptr;
    }
    IScene* const scene = access.sceneItem ? access.sceneItem(QStringLiteral("main")) : nullptr;
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << function << ": scene nullptr";
        return nullptr;
    }
    ISDKScene* const sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << function << ": sdkScene nullptr";
    return sdkScene;
}

void AlertModel::highlightHazard(uint row)
{
    // row indexes the list from the last getAlertHazards call.
    if (row >= static_cast<uint>(m_hazards.size()) || !m_hazards[int(row)].canConvert<AlertHazard>())
        return;
    AlertHazard const hazard = m_hazards[int(row)].value<AlertHazard>();
    if (ISDKScene* const scene = mainSdkScene("highlightHazard"))
        scene->highlight(hazard.object);
}

void AlertModel::clearHighlightHazard()
{
    if (ISDKScene* const scene = mainSdkScene("clearHighlightHazard"))
        scene->clearHighlight();
}

} // namespace velmora::ecs::gui
