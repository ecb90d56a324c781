// The alert list model: the snapshot of the alert manager's list and its five orders, the most
// dangerous alert and its read flag for cautions, the counts by priority and the operator's
// actions, with and without an alert manager.

#include "TestSupport.h"

#include "SimSiblings.h"

#include "alerts/AlertModel.h"
#include "core/App.h"

#include <QSignalSpy>

namespace {

namespace bam = velmora::bam;
using velmora::ecs::gui::AlertModel;

// Keys compare by id alone, so two FakeKey objects made for the same id count as equal whatever
// else differs.
class FakeKey : public bam::IAlertKey {
public:
    explicit FakeKey(std::int32_t id) : m_id(id) {}
    std::wstring name() const override { return L"fake"; }
    std::int32_t id() const override { return m_id; }
    bool isEqual(bam::IAlertKey const& other) const override { return other.id() == m_id; }

private:
    std::int32_t m_id;
};

// An alert whose every value a case sets.
struct FakeAlert : bam::IAlert {
    // Each alert gets its own key with the given id, so id() and key() both follow alertKey_;
    // title, text, silenced, excluded and userData start at defaults that a case overwrites after
    // construction.
    FakeAlert(std::int32_t id, std::int32_t priority, bam::AlertState state, std::int64_t raised,
              bool acknowledged = false)
        : alertKey_(std::make_shared<FakeKey>(id)), priority(priority), state(state), raised(raised),
          acknowledged(acknowledged)
    {
    }
    std::string key() const override { return "fake." + std::to_string(alertKey_->id()); }
    std::int32_t id() const override { return alertKey_->id(); }
    // Every fake reports itself active whatever its state, so only the state, the flags and the
    // user data decide what a filter passes.
    bool isActive() const override { return true; }
    std::shared_ptr<bam::IAlertKey> alertKey() const override { return alertKey_; }
    std::int32_t getPriority() const override { return priority; }
    bam::AlertState getState() const override { return state; }
    std::string getTitle() const override { return title; }
    std::wstring getText() const override { return text; }
    std::int64_t getRaiseTime() const override { return raised; }
    bool isAcknowledged() const override { return acknowledged; }
    bool isSilenced() const override { return silenced; }
    bool isExcluded() const override { return excluded; }
    void setUserData(std::any const& value) override { userData = value; }
    std::any getUserData() const override { return userData; }

    std::shared_ptr<FakeKey> alertKey_;
    std::int32_t priority;
    bam::AlertState state;
    std::int64_t raised;
    bool acknowledged;
    bool silenced = false;
    bool excluded = false;
    std::string title = "Title";
    std::wstring text = L"Text";
    std::any userData;
};

// The stand-in manager with a list of fake alerts in the order the manager gives them.
class FakeManager : public sim::SimAlertsManager {
public:
    // Records each (kind, scope) pair before passing the call on to the simulated manager, so a
    // case can count how often the model asks for a filter and with what arguments.
    std::shared_ptr<bam::IAlertFilter> createFilter(int kind, int scope) override
    {
        filterArguments.emplace_back(kind, scope);
        return SimAlertsManager::createFilter(kind, scope);
    }
    // A null filter passes every alert. Otherwise alerts are returned in insertion order, so any
    // other order seen in the model comes from the model's own sorting.
    std::deque<std::shared_ptr<bam::IAlert>> getAlerts(std::shared_ptr<bam::IAlertFilter> const& filter) const override
    {
        std::deque<std::shared_ptr<bam::IAlert>> passed;
        for (auto const& alert : alerts) {
            if (!filter || filter->isAllowed(alert))
                passed.push_back(alert);
        }
        return passed;
    }
    // Records -1 for a null key and reports success every time, so the list shows which alerts the
    // model tried to acknowledge and in what order.
    bool acknowledge(std::shared_ptr<bam::IAlertKey> const& key) override
    {
        acknowledged.push_back(key ? key->id() : -1);
        return true;
    }
    std::deque<std::shared_ptr<FakeAlert>> alerts;
    std::vector<std::int32_t> acknowledged;
    std::vector<std::pair<int, int>> filterArguments;
};

class AlertModelTest : public testsupport::Test {
protected:
    // The model reaches the manager only through the App singleton, so SetUp installs the fake
    // there. TearDown empties it again so later tests start without a manager.
    void SetUp() override { velmora::ecs::App::GetInstance()->setAlertManager(m_manager); }
    void TearDown() override { velmora::ecs::App::GetInstance()->setAlertManager({}); }

    std::shared_ptr<FakeAlert> add(std::int32_t id, std::int32_t priority, bam::AlertState state, std::int64_t raised,
                                   bool acknowledged = false)
    {
        auto alert = std::make_shared<FakeAlert>(id, priority, state, raised, acknowledged);
        m_manager->alerts.push_back(alert);
        return alert;
    }
    // Reads the alert id of each row in display order; the order cases compare these lists.
    std::vector<int> ids() const
    {
        std::vector<int> listed;
        for (int row = 0; row < m_model.rowCount(); ++row)
            listed.push_back(m_model.data(m_model.index(row), AlertModel::AlertIdRole).toInt());
        return listed;
    }

    // A new manager is made for each test, so alerts added in one test never reach another.
    std::shared_ptr<FakeManager> m_manager = std::make_shared<FakeManager>();
    AlertModel m_model;
};

TEST_F(AlertModelTest, RolesGiveTheAlertsValues)
{
    auto alert = add(3052, 2, bam::Unacknowledged, 1700000000);
    alert->text = L"XTD Limit error <b>";
    // The role numbers read here start just above Qt::UserRole (256).
    m_model.initialize();
    ASSERT_EQ(m_model.rowCount(), 1);
    QModelIndex const row = m_model.index(0);
    EXPECT_EQ(m_model.data(row, 257).toString(), "250");
    EXPECT_EQ(m_model.data(row, 258).toString(), "3052");
    EXPECT_EQ(m_model.data(row, 259).toString(), "XTD Limit error <b>");
    // A raise time given in seconds comes back in milliseconds: 1700000000 × 1000 = 1700000000000.
    EXPECT_EQ(m_model.data(row, 260).toLongLong(), 1700000000000LL);
    EXPECT_EQ(m_model.data(row, 261).toBool(), false);
    // Role 262, the display role and a row past the end each give an invalid QVariant.
    EXPECT_FALSE(m_model.data(row, 262).isValid());
    EXPECT_FALSE(m_model.data(row, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model.data(m_model.index(1), 257).isValid());
    EXPECT_EQ(m_model.roleNames().value(257), "alertDataRole");
    EXPECT_EQ(m_model.roleNames().value(261), "alertIsAcknoledgedRole");
    // The alert is changed after the model has loaded it, and the same row then reports a
    // different value, so data() reads through to the live alert.
    alert->state = bam::Acknowledged;
    alert->acknowledged = true;
    alert->priority = 1;
    EXPECT_EQ(m_model.data(row, 257).toString(), "121");
}

TEST_F(AlertModelTest, TheListFilterIsMadeOnceAndListsFromStateNormal)
{
    m_model.initialize();
    m_model.setDefaultSort();
    // initialize and setDefaultSort both ran, yet only one filter was created, with the arguments
    // (1, 1).
    ASSERT_EQ(m_manager->filterArguments, (std::vector<std::pair<int, int>>{{1, 1}}));
    std::any state;
    // Property 3 of that filter holds the state the list starts from.
    ASSERT_TRUE(m_model.getFilter()->getProperty(3, state));
    EXPECT_EQ(std::any_cast<bam::AlertState>(state), bam::Normal);
}

TEST_F(AlertModelTest, EachSortModeOrdersTheList)
{
    // id, priority, raise time, acknowledged
    add(1, 1, bam::Unacknowledged, 100);
    add(2, 2, bam::Acknowledged, 50, true);
    add(3, 3, bam::Unacknowledged, 10);
    add(4, 1, bam::Acknowledged, 300, true);
    add(5, 0, bam::Normal, 200);
    struct Case {
        char const* name;
        std::function<void(AlertModel&)> set;
        std::vector<int> order;
    };
    // With these five alerts, the default order sorts by priority from high to low, and within
    // priority 1 it puts 4 (time 300) before 1 (time 100). Sorting by time uses the raise times
    // 10, 50, 100, 200 and 300, which give 3, 2, 1, 5, 4.
    Case const cases[] = {
        {"default", [](AlertModel& m) { m.setDefaultSort(); }, {3, 2, 4, 1, 5}},
        {"oldest first", [](AlertModel& m) { m.setSortByTime(true); }, {3, 2, 1, 5, 4}},
        {"newest first", [](AlertModel& m) { m.setSortByTime(false); }, {4, 5, 1, 2, 3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The spies are made inside the loop so each mode change is counted alone: one model reset
        // and one change of the most dangerous alert per call.
        QSignalSpy reset(&m_model, &AlertModel::modelReset);
        QSignalSpy dangerous(&m_model, &AlertModel::mostDangerousAlertChanged);
        c.set(m_model);
        EXPECT_EQ(ids(), c.order);
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(dangerous.count(), 1);
    }
    // By acknowledgement only the flag is compared.
    m_model.setSortByAckn(true);
    // Within each acknowledgement group the order is not fixed, so only the membership of the
    // leading rows is checked. With true, the unacknowledged 1, 3 and 5 come first; with false,
    // the acknowledged 2 and 4 come first.
    std::vector<int> order = ids();
    EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 3), (std::set<int>{1, 3, 5}));
    m_model.setSortByAckn(false);
    order = ids();
    EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 2), (std::set<int>{2, 4}));
}

TEST_F(AlertModelTest, DefaultOrderPutsPriorityBeforeTimeAndTheNewerFirst)
{
    add(1, 2, bam::Unacknowledged, 100);  // an older alarm
    add(2, 3, bam::Unacknowledged, 200);  // an emergency alarm
    add(3, 1, bam::Unacknowledged, 900);  // a newer warning
    add(4, 1, bam::Unacknowledged, 1000); // a newer warning still
    // Sorting by time first makes setDefaultSort prove that it restores the priority order: 2,
    // then 1, then 4 before 3, because 1000 is newer than 900.
    m_model.setSortByTime(true);
    m_model.setDefaultSort();
    EXPECT_EQ(ids(), (std::vector<int>{2, 1, 4, 3}));
}

TEST_F(AlertModelTest, MostDangerousInfoGivesSevenStringsOrNone)
{
    // No initialize is called here. The info is empty while the manager holds no alerts, and once
    // an alert is added it shows that alert.
    EXPECT_TRUE(m_model.getMostDangerousInfo().isEmpty());
    auto alert = add(7, 1, bam::Silenced, 1234);
    alert->silenced = true;
    alert->title = "Route";
    alert->text = L"Überschreitung";
    // The list begins with the raise time in milliseconds (1234 gives "1234000"), then the text
    // converted from the wide string with its umlaut kept, then the title and the priority.
    EXPECT_EQ(m_model.getMostDangerousInfo(),
              (QStringList{"1234000", QString::fromUtf8("Überschreitung"), "Route", "1", "4", "0", "1"}));
}

TEST_F(AlertModelTest, CountsAreByPriorityWithoutEmergencyAlarms)
{
    m_model.initialize();
    // An empty manager still gives three counts, each of them zero.
    EXPECT_EQ(m_model.getAlertsCount(), (QVariantList{0u, 0u, 0u}));
    EXPECT_EQ(m_model.rowCount(), 0);
    add(1, 0, bam::Normal, 1);
    add(2, 0, bam::Normal, 2);
    add(3, 1, bam::Unacknowledged, 3);
    add(4, 2, bam::Unacknowledged, 4);
    add(5, 3, bam::Unacknowledged, 5);
    m_model.updateAlertsWidgetData();
    // Priorities 0, 0, 1, 2 and 3 give {2, 1, 1}: the counts run from priority 0 upwards, and the
    // priority-3 alert is not counted.
    EXPECT_EQ(m_model.getAlertsCount(), (QVariantList{2u, 1u, 1u}));
}

TEST_F(AlertModelTest, TheUnacknowledgedFilterPassesWhatStillNeedsTheOperator)
{
    bam::AllUnackAlertsFilter filter;
    struct Case {
        std::int32_t priority;
        bam::AlertState state;
        std::any userData;
        bool excluded;
        bool allowed;
    };
    // For priority 1 and above, the state decides: Unacknowledged, Silenced and Rectified pass,
    // while Acknowledged, Normal and ResponsibilityTransferred do not. A priority-0 Normal alert
    // passes unless it is excluded or its user data holds bool true; an int 1 does not count as
    // read.
    Case const cases[] = {
        {1, bam::Unacknowledged, {}, false, true},  {2, bam::Silenced, {}, false, true},
        {3, bam::Rectified, {}, false, true},       {1, bam::Acknowledged, {}, false, false},
        {2, bam::Normal, {}, false, false},         {1, bam::ResponsibilityTransferred, {}, false, false},
        {2, bam::Unacknowledged, {}, true, false},  {0, bam::Normal, {}, false, true},
        {0, bam::Normal, std::any(false), false, true}, {0, bam::Normal, std::any(true), false, false},
        {0, bam::Normal, std::any(1), false, true}, {0, bam::Normal, {}, true, false},
        // The read flag means nothing above a caution.
        {1, bam::Unacknowledged, std::any(true), false, true},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(n++);
        auto alert = std::make_shared<FakeAlert>(1, c.priority, c.state, 0);
        alert->userData = c.userData;
        alert->excluded = c.excluded;
        EXPECT_EQ(filter.isAllowed(alert), c.allowed);
    }
    // A null alert is refused.
    EXPECT_FALSE(filter.isAllowed(nullptr));
}

TEST_F(AlertModelTest, AReadCautionLeavesTheMostDangerousPlaceUntilRaisedAnew)
{
    auto caution = add(1, 0, bam::Normal, 10);
    QSignalSpy dangerous(&m_model, &AlertModel::mostDangerousAlertChanged);
    // getMostDangerous finds the caution without a prior initialize.
    ASSERT_EQ(m_model.getMostDangerous(), caution);
    // Marking the caution as read emits one signal and empties both the most dangerous alert and
    // its info.
    m_model.markAsReadCaution();
    EXPECT_EQ(dangerous.count(), 1);
    EXPECT_EQ(m_model.getMostDangerous(), nullptr);
    EXPECT_TRUE(m_model.getMostDangerousInfo().isEmpty());

    // Events with these reasons for the read caution leave it hidden. Only AlertRaised brings it
    // back, and it resets the caution's user data to false.
    for (std::int32_t reason : {5, 6, 8}) {
        m_model.onAlertsChanged({reason, caution});
        EXPECT_EQ(m_model.getMostDangerous(), nullptr) << reason;
    }
    m_model.onAlertsChanged({bam::AlertRaised, caution});
    EXPECT_EQ(m_model.getMostDangerous(), caution);
    EXPECT_EQ(std::any_cast<bool>(caution->userData), false);
}

TEST_F(AlertModelTest, MarkingAWarningAsReadLeavesItMostDangerous)
{
    auto warning = add(1, 1, bam::Unacknowledged, 10);
    // Marking as read still writes true into a warning's user data, but the warning stays the most
    // dangerous alert because the read flag only counts at priority 0.
    m_model.markAsReadCaution();
    ASSERT_TRUE(warning->userData.has_value());
    EXPECT_EQ(std::any_cast<bool>(warning->userData), true);
    EXPECT_EQ(m_model.getMostDangerous(), warning);
}

TEST_F(AlertModelTest, AnEventForAWarningLeavesItsUserValueAndReloads)
{
    auto warning = add(1, 1, bam::Unacknowledged, 10);
    warning->userData = std::any(7);
    QSignalSpy reset(&m_model, &AlertModel::modelReset);
    // The event reloads the list once and leaves the warning's user value 7 as it was, unlike the
    // caution's read flag, which is reset to false on a raise.
    m_model.onAlertsChanged({bam::AlertRaised, warning});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(std::any_cast<int>(warning->userData), 7);
    EXPECT_EQ(m_model.rowCount(), 1);
}

TEST_F(AlertModelTest, AcknowledgeReachesTheManagerOnlyForARowOfTheList)
{
    // Under the default order the rows are alerts 1, 2, 3 (priorities 2, 1, 0), so row 1 is alert
    // 2.
    add(1, 2, bam::Unacknowledged, 30);
    add(2, 1, bam::Unacknowledged, 20);
    add(3, 0, bam::Normal, 10);
    m_model.initialize();
    // Row -1, and row 3 (one past the last of three rows), lead to no manager call.
    m_model.acknoledge(-1);
    m_model.acknoledge(3);
    EXPECT_TRUE(m_manager->acknowledged.empty());
    m_model.acknoledge(1);
    m_model.acknoledgeMostDangerous();
    // Row 1 acknowledges alert 2, then acknowledging the most dangerous alert acknowledges alert
    // 1, which gives {2, 1}.
    EXPECT_EQ(m_manager->acknowledged, (std::vector<std::int32_t>{2, 1}));
}

TEST_F(AlertModelTest, WithoutAManagerEveryActionDoesNothingAndTheSnapshotStays)
{
    add(1, 2, bam::Unacknowledged, 30);
    m_model.initialize();
    // The manager is removed after loading. Every action after this keeps the loaded rows, emits
    // nothing and reaches no manager, and muteAll leaves the sound unsilenced.
    velmora::ecs::App::GetInstance()->setAlertManager({});
    QSignalSpy reset(&m_model, &AlertModel::modelReset);
    QSignalSpy dangerous(&m_model, &AlertModel::mostDangerousAlertChanged);
    m_model.setSortByTime(false);
    m_model.onAlertsChanged({bam::AlertRaised, nullptr});
    m_model.acknoledge(0);
    m_model.acknoledgeMostDangerous();
    m_model.markAsReadCaution();
    m_model.muteAll();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(dangerous.count(), 0);
    EXPECT_EQ(ids(), std::vector<int>{1});
    // The info is empty even though the loaded row remains, so the info depends on a manager being
    // present.
    EXPECT_TRUE(m_model.getMostDangerousInfo().isEmpty());
    EXPECT_TRUE(m_manager->acknowledged.empty());
    EXPECT_FALSE(m_manager->getStatus()->soundSilenced);
}

} // namespace
