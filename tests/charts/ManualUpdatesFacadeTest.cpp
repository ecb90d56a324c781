// The manual updates facade: what it publishes to QML, and the clean-up of manual updates older
// than three months with a chosen clock, sleep and engine.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesCleanup.h"
#include "charts/ManualUpdatesDatasetTableModel.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "charts/ManualUpdatesSlavesEditorModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QThreadPool>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

using velmora::ecs::gui::ManualUpdates;
using velmora::ecs::gui::ManualUpdatesCleanup;

namespace {

using ManualUpdatesFacadeTest = CapturedLogTest;

TEST_F(ManualUpdatesFacadeTest, TheModelsArePublishedUnderTheirNames)
{
    ManualUpdates facade;
    QQmlEngine engine;
    facade.setQmlContext(engine.rootContext());
    auto* editor = facade.getManualUpdatesObjectEditorModel();
    ASSERT_NE(editor, nullptr);
    std::pair<char const*, QObject*> const expected[] = {
        {"ManualUpdates", &facade},
        {"ManualUpdatesDatasetTableModel", facade.getManualUpdatesDatasetTableModel()},
        {"ManualUpdatesObjectEditorModel", editor},
        {"ManualUpdatesDictionaryModel", editor->dictionaryModel()},
        {"ManualUpdatesObjectAttributesModel", editor->objectAttributesModel()},
        {"ManualUpdatesSlavesEditorModel", editor->slavesEditorModel()},
        {"ManualUpdatesSlaveAttributesModel", editor->slavesEditorModel()->getSlaveAttributesModel()},
        {"ManualUpdatesHistoryModel", facade.getManualUpdatesHistoryTreeModel()},
    };
    for (auto const& [name, object] : expected) {
        SCOPED_TRACE(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(engine.rootContext()->contextProperty(name).value<QObject*>(), object);
    }
    EXPECT_TRUE(m_log->lines().empty());

    facade.setQmlContext(nullptr);
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(ManualUpdatesFacadeTest, TheCleanupRepeatsEverySixHoursFromInitialize)
{
    ManualUpdates facade;
    EXPECT_EQ(facade.cleanupTimer(), nullptr);
    ASSERT_TRUE(facade.initialize());
    QTimer* timer = facade.cleanupTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 21'600'000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "starting to clear 3 month older mu"));
}

class CleanupTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_services.sdk = [engine = m_engine] { return std::shared_ptr<ISdkManager>(engine); };
        m_services.nowMs = [this] { return m_now; };
        m_services.sleepMs = [this](int ms) {
            std::lock_guard lock(m_mutex);
            m_sleeps.push_back(ms);
            m_sleepThreads.push_back(QThread::currentThread());
        };
    }
    sim::SimManualUpdateManager& manager() { return m_engine->manualUpdate(); }
    // Updates made now, beside the sample chart's; their ids.
    std::vector<std::int32_t> create(int count)
    {
        std::vector<std::int32_t> ids;
        for (int i = 0; i < count; ++i) {
            MU::MasterObject object;
            object.name = L"Wreck";
            object.cell = std::make_shared<sim::SimChartCell>(sim::ChartCellData{});
            object.geometry.type = MU::Point;
            object.geometry.points = {QGeoCoordinate(60, 5 + i * 0.01)};
            EXPECT_TRUE(manager().createManualUpdateFeature(object));
            ids.push_back(object.id);
        }
        return ids;
    }
    std::vector<MU::MasterObject> stored()
    {
        std::vector<MU::MasterObject> objects;
        EXPECT_TRUE(manager().manualUpdateHistory(objects));
        return objects;
    }
    std::size_t removalCalls() const { return manager().journal().calls("removeOldManualUpdateObject").size(); }
    sim::SimManualUpdateManager const& manager() const { return m_engine->manualUpdate(); }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdatesCleanup::Services m_services;
    std::int64_t m_now = 0;
    std::mutex m_mutex;
    std::vector<int> m_sleeps;
    std::vector<QThread*> m_sleepThreads;
};

TEST_F(CleanupTest, OnlyObjectsOlderThanThreeMonthsGo)
{
    create(3);
    std::vector<MU::MasterObject> const before = stored();
    ASSERT_GE(before.size(), 3u);
    auto const newest = std::max_element(before.begin(), before.end(), [](auto const& a, auto const& b) {
        return a.editTime < b.editTime;
    });
    auto const oldest = std::min_element(before.begin(), before.end(), [](auto const& a, auto const& b) {
        return a.editTime < b.editTime;
    });
    auto const holds = [this](std::int32_t id) {
        std::vector<MU::MasterObject> const now = stored();
        return std::any_of(now.begin(), now.end(), [id](MU::MasterObject const& o) { return o.id == id; });
    };

    // Edited after the clock's time: a negative age.
    m_now = oldest->editTime - 1;
    ManualUpdatesCleanup::run(m_services);
    EXPECT_EQ(stored().size(), before.size());

    m_now = newest->editTime + 7'889'400'000;
    ManualUpdatesCleanup::run(m_services);
    EXPECT_TRUE(holds(newest->id));
    m_now += 1;
    ManualUpdatesCleanup::run(m_services);
    EXPECT_FALSE(holds(newest->id));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(m_sleeps.empty());
}

TEST_F(CleanupTest, RefusedRemovalsAreRetriedUntilMoreThanTenWereRefused)
{
    struct Case {
        char const* name;
        int refusedPerPass;
        std::size_t passes;
    } const cases[] = {
        {"three refusals a pass: the counter reaches 3, 6, 9 and 12", 3, 4},
        {"eleven in one pass end the task", 11, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine = std::make_shared<sim::SimSdkManager>();
        m_services.sdk = [engine = m_engine] { return std::shared_ptr<ISdkManager>(engine); };
        m_sleeps.clear();
        restartCapture();
        std::vector<std::int32_t> const refused = create(c.refusedPerPass);
        auto asked = std::make_shared<std::atomic<int>>(0);
        manager().setRemovalRefusal([refused, asked](MU::MasterObject const& object) {
            bool const refuse = std::find(refused.begin(), refused.end(), object.id) != refused.end();
            if (refuse)
                ++*asked;
            return refuse;
        });
        m_now = std::numeric_limits<std::int64_t>::max() / 2;
        ManualUpdatesCleanup::run(m_services);
        EXPECT_EQ(std::size_t(asked->load()), c.passes * std::size_t(c.refusedPerPass));
        EXPECT_EQ(m_sleeps, std::vector<int>(c.passes, 1000));
        // Everything else went in the first pass; the refused stay.
        EXPECT_EQ(stored().size(), refused.size());
        std::vector<std::pair<int, std::string>> const lines = m_log->lines();
        EXPECT_EQ(std::size_t(std::count_if(lines.begin(), lines.end(),
                                            [](auto const& line) { return line.second.find("failed to delete mu object") != std::string::npos; })),
                  c.passes * std::size_t(c.refusedPerPass));
    }
}

TEST_F(CleanupTest, AFailedHistoryIsLoggedOnceAndTouchesNothing)
{
    m_now = std::numeric_limits<std::int64_t>::max() / 2;
    manager().setHistoryRefused(true);
    ManualUpdatesCleanup::run(m_services);
    std::vector<std::pair<int, std::string>> const lines = m_log->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](auto const& line) { return line.second.find("cant receive mu history") != std::string::npos; }),
              1);
    EXPECT_EQ(removalCalls(), 0u);
    manager().setHistoryRefused(false);
}

TEST_F(CleanupTest, TheCleanupRunsOnThePool)
{
    create(2);
    m_now = std::numeric_limits<std::int64_t>::max() / 2;
    manager().setRemovalRefusal([](MU::MasterObject const&) { return true; });
    ManualUpdates facade;
    facade.setCleanupServices(m_services);
    facade.startCleanup();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "starting to clear 3 month older mu"));
    ASSERT_TRUE(testsupport::waitFor(
        [this] {
            std::lock_guard lock(m_mutex);
            return !m_sleeps.empty();
        },
        "a sleep after the refused pass"));
    QThreadPool::globalInstance()->waitForDone();
    std::lock_guard lock(m_mutex);
    for (QThread* thread : m_sleepThreads)
        EXPECT_NE(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(m_sleeps.front(), 1000);
}

} // namespace
