// The object class dictionary: loaded on the pool from the stand-in engine, the user-chart theme
// left out in manual-update mode only, a refused load keeping the last dictionary.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "charts/ManualUpdatesDictionaryModel.h"
#include "core/App.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdatesDictionaryModel;
using Dictionary = IManualUpdateManager::Dictionary;

namespace {

class ManualUpdatesDictionaryTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // Counted as QML receives them: queued to the GUI thread.
        QObject::connect(&m_model, &ManualUpdatesDictionaryModel::dictionaryLoaded, &m_receiver,
                         [this] { ++m_loads; }, Qt::QueuedConnection);
        App::GetInstance()->setSdkManager(m_engine);
        // Beside the stand-in's themes: one differing from the user-chart theme in case only,
        // and one without classes.
        hook([](Dictionary& dictionary) {
            // This name differs from the user-chart theme only in case, so the tests can show that
            // the theme is removed by an exact, case-sensitive match.
            dictionary[L"razazazs objects"] = {L"Lower"};
            // A theme without classes must still appear, with an empty list.
            dictionary[L"Empty theme"] = {};
            return true;
        });
    }
    void TearDown() override
    {
        App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }
    // The hook may edit the engine's dictionary, and its return value decides whether the load
    // succeeds.
    void hook(std::function<bool(Dictionary&)> hook) { m_engine->manualUpdate().setDictionaryHook(std::move(hook)); }
    // Loads on the pool and waits for the model's signal.
    bool load(bool isMU)
    {
        // Taking the count before the request means a signal from an earlier load cannot satisfy
        // the wait.
        int const before = m_loads;
        m_model.asyncLoadDictionary(isMU);
        return loaded(before);
    }
    ::testing::AssertionResult loaded(int before)
    {
        // m_loads rises only when the GUI thread handles the queued call made by the connection in
        // SetUp.
        return testsupport::waitFor([&] { return m_loads > before; }, "dictionaryLoaded");
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdatesDictionaryModel m_model;
    QObject m_receiver;
    int m_loads = 0;
};

TEST_F(ManualUpdatesDictionaryTest, TheUserChartThemeIsLeftOutOfManualUpdatesOnly)
{
    // Outside manual-update mode the user-chart theme stays in the dictionary.
    ASSERT_TRUE(load(false));
    QVariantMap const userCharts = m_model.getDictionary();
    ASSERT_TRUE(userCharts.contains("Razazazs Objects"));
    EXPECT_TRUE(userCharts.value("Aids to navigation").toStringList().contains("Light"));
    EXPECT_EQ(userCharts.value("Empty theme").toStringList(), QStringList{});

    // In manual-update mode only the exact "Razazazs Objects" key goes. The lower-case variant
    // remains, so the rest equals the earlier result.
    ASSERT_TRUE(load(true));
    QVariantMap expected = userCharts;
    expected.remove("Razazazs Objects");
    EXPECT_EQ(m_model.getDictionary(), expected);
    EXPECT_TRUE(m_model.getDictionary().contains("razazazs objects"));
    EXPECT_TRUE(m_model.isMU());
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "failed to load dictionary"));

    m_model.clear();
    EXPECT_TRUE(m_model.getDictionary().isEmpty());
}

TEST_F(ManualUpdatesDictionaryTest, ARefusedLoadKeepsTheLastDictionaryAndIsStillAnnounced)
{
    ASSERT_TRUE(load(false));
    QVariantMap const before = m_model.getDictionary();
    // From here the engine refuses every load.
    hook([](Dictionary&) { return false; });
    // A failed load still ends with dictionaryLoaded, so the wait succeeds.
    ASSERT_TRUE(load(true));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to load dictionary"));
    EXPECT_EQ(m_model.getDictionary(), before);

    // The capture is restarted, so the error checked below belongs to the load made without an
    // engine.
    restartCapture();
    App::GetInstance()->setSdkManager({});
    ASSERT_TRUE(load(false));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to load dictionary"));
    EXPECT_EQ(m_model.getDictionary(), before);
}

TEST_F(ManualUpdatesDictionaryTest, TheModeIsAnnouncedOnlyWhenItChanges)
{
    QSignalSpy changed(&m_model, &ManualUpdatesDictionaryModel::isMUChanged);
    // Setting the same value twice emits once. Changing it back emits again, so there are 2
    // signals, carrying true and then false.
    m_model.setIsMU(true);
    m_model.setIsMU(true);
    m_model.setIsMU(false);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toBool(), true);
    EXPECT_EQ(changed[1][0].toBool(), false);
}

TEST_F(ManualUpdatesDictionaryTest, TheLoadRunsOffTheGuiThreadAndAppliesTheModeOfTheAnswer)
{
    QSemaphore asked;
    QSemaphore answer;
    std::atomic<bool> onGuiThread{true};
    QThread* const gui = QThread::currentThread();
    // The hook records which thread it runs on, tells the test it was called, then waits for
    // answer. Without an answer within 10000 ms it refuses the load.
    hook([&](Dictionary&) {
        onGuiThread = QThread::currentThread() == gui;
        asked.release();
        return answer.tryAcquire(1, 10000);
    });
    int const before = m_loads;
    m_model.asyncLoadDictionary(false);   // returns while the engine still works on the answer
    ASSERT_TRUE(asked.tryAcquire(1, 10000));
    m_model.setIsMU(true);   // the mode changes while the engine answers
    answer.release();
    ASSERT_TRUE(loaded(before));
    EXPECT_FALSE(onGuiThread);
    EXPECT_FALSE(m_model.getDictionary().isEmpty());
    // The mode set while the load ran (true) decides the result, not the false passed to
    // asyncLoadDictionary.
    EXPECT_FALSE(m_model.getDictionary().contains("Razazazs Objects"));
}

} // namespace
