// The stand-in alert manager as the alert list uses it: the list filter, the order of its list,
// the states an alert moves through and the change announced after each step.

#include "TestSupport.h"

#include "SimSiblings.h"

namespace {

namespace bam = velmora::bam;

class SimAlertsManagerTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        // The clock reads m_now at the time of each call, so every raise gets the time the test
        // chose.
        m_manager.setWallClock([this] { return m_now; });
        m_manager.setOnChange([this](bam::AlertEventInfo const& info) { m_events.push_back(info); });
    }
    // Sets the clock, then creates a key for the id and raises it. The id goes into the text so
    // that alerts can be told apart, and the key is returned for later acknowledge, query and end
    // calls.
    std::shared_ptr<bam::IAlertKey> raise(std::int32_t id, std::int32_t priority, std::int64_t at)
    {
        m_now = at;
        auto key = m_manager.createAlertKey(L"", L"test", id);
        m_manager.raise(key, priority, 0, L"Title", L"Text " + std::to_wstring(id), L"");
        return key;
    }
    // Collects the ids in the manager's order. A null filter lists every alert.
    std::vector<std::int32_t> listed(std::shared_ptr<bam::IAlertFilter> const& filter = nullptr) const
    {
        std::vector<std::int32_t> ids;
        for (auto const& alert : m_manager.getAlerts(filter))
            ids.push_back(alert->id());
        return ids;
    }
    std::shared_ptr<bam::IAlert> alert(std::shared_ptr<bam::IAlertKey> const& key) const { return m_manager.query(key); }

    sim::SimAlertsManager m_manager;
    std::int64_t m_now = 0;
    std::vector<bam::AlertEventInfo> m_events;
};

TEST_F(SimAlertsManagerTest, MostDangerousFirstThenUnacknowledgedThenNewest)
{
    raise(1, 1, 100);
    auto const olderAlarm = raise(2, 2, 50);
    raise(3, 2, 60);
    raise(4, 0, 500);
    raise(5, 3, 10);
    // Trace: priority 3 (alert 5) comes first. Among priority 2, alert 3 (raised at 60) comes
    // before alert 2 (raised at 50), then priority 1 and last priority 0. Raise times only order
    // alerts within a priority.
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{5, 3, 2, 1, 4}));
    // Alert 6 is the newest priority 2 alert but is acknowledged at once.
    ASSERT_TRUE(m_manager.acknowledge(raise(6, 2, 70)));
    // An acknowledged alarm comes after the unacknowledged ones of its priority.
    EXPECT_EQ(listed(), (std::vector<std::int32_t>{5, 3, 2, 6, 1, 4}));
}

TEST_F(SimAlertsManagerTest, TheFilterIsAskedForEveryAlert)
{
    // Accepts any property, lets only priority 2 through and counts how often it is asked. The
    // counter is mutable because isAllowed is const.
    struct Counting : bam::IAlertFilter {
        bool setProperty(unsigned, std::any const&) override { return true; }
        bool getProperty(unsigned, std::any&) const override { return true; }
        bool isAllowed(std::shared_ptr<bam::IAlert> const& alert) const override
        {
            ++asked;
            return alert->getPriority() == 2;
        }
        mutable int asked = 0;
    };
    raise(1, 1, 1);
    raise(2, 2, 2);
    raise(3, 0, 3);
    auto filter = std::make_shared<Counting>();
    EXPECT_EQ(listed(filter), std::vector<std::int32_t>{2});
    // Asked three times for three alerts, once for each.
    EXPECT_EQ(filter->asked, 3);
}

TEST_F(SimAlertsManagerTest, TheListFilterListsFromTheStateOfProperty3)
{
    // Type 0 gives no filter, type 1 gives the list filter.
    EXPECT_EQ(m_manager.createFilter(0, 1), nullptr);
    auto const filter = m_manager.createFilter(1, 1);
    ASSERT_NE(filter, nullptr);
    raise(1, 1, 1);
    m_manager.acknowledge(raise(2, 2, 2));
    raise(3, 0, 3);
    // Before property 3 is set, the list filter passes every alert, including the acknowledged
    // one, in the usual priority order.
    EXPECT_EQ(listed(filter), (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_TRUE(filter->setProperty(3, std::any(bam::Silenced)));
    // With Silenced in property 3, only the unacknowledged warning remains; the acknowledged alarm
    // and the caution drop out.
    EXPECT_EQ(listed(filter), std::vector<std::int32_t>{1});
    // A value that is not a known state is refused.
    EXPECT_FALSE(filter->setProperty(3, std::any(4)));
}

TEST_F(SimAlertsManagerTest, StatesMoveAndEachChangeIsAnnouncedWithItsReason)
{
    auto const warning = raise(1, 1, 10);
    auto const caution = raise(2, 0, 20);
    // Priority 1 starts out Unacknowledged, priority 0 starts out Normal, and the raise time comes
    // from the injected clock.
    EXPECT_EQ(alert(warning)->getState(), bam::Unacknowledged);
    EXPECT_EQ(alert(warning)->getRaiseTime(), 10);
    EXPECT_EQ(alert(caution)->getState(), bam::Normal);
    EXPECT_EQ(alert(warning)->getTitle(), "Title");

    m_events.clear();
    m_manager.silenceAll();
    EXPECT_EQ(alert(warning)->getState(), bam::Silenced);
    EXPECT_TRUE(alert(warning)->isSilenced());
    // Only the sounding warning changes, so exactly one event is announced, and it carries that
    // alert.
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].reason, bam::AlertSilenced);
    EXPECT_EQ(m_events[0].alert, alert(warning));

    EXPECT_TRUE(m_manager.acknowledge(warning));
    EXPECT_FALSE(m_manager.acknowledge(warning)) << "acknowledged once";
    // The failed acknowledgements announce nothing; only the first one adds an event.
    EXPECT_FALSE(m_manager.acknowledge(caution)) << "a caution needs no acknowledgement";
    EXPECT_EQ(alert(warning)->getState(), bam::Acknowledged);
    EXPECT_TRUE(alert(warning)->isAcknowledged());
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].reason, bam::AlertAcknowledged);

    // Silencing with nothing sounding still tells the listeners the sound state changed.
    m_manager.silenceAll();
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[2].reason, bam::AlertSilenced);
    // The alert is null because no single alert changed.
    EXPECT_EQ(m_events[2].alert, nullptr);

    // Raising an existing key again updates that alert and adds no new one.
    m_manager.raise(caution, 0, 0, L"Title", L"Other text", L"");
    ASSERT_EQ(m_events.size(), 4u);
    EXPECT_EQ(m_events[3].reason, bam::AlertUpdated);
    // Taken before end, so the Rectified event can be checked against the alert as it was.
    std::shared_ptr<bam::IAlert> const ended = alert(warning);
    m_manager.end(warning);
    ASSERT_EQ(m_events.size(), 5u);
    EXPECT_EQ(m_events[4].reason, bam::AlertRectified);
    EXPECT_EQ(m_events[4].alert, ended);
}

TEST_F(SimAlertsManagerTest, TheUserValueIsKeptInTheAlert)
{
    auto const caution = raise(1, 0, 10);
    // The value set through one query comes back through the next, so the manager keeps it in the
    // alert.
    alert(caution)->setUserData(std::any(true));
    EXPECT_EQ(std::any_cast<bool>(alert(caution)->getUserData()), true);
}

} // namespace
