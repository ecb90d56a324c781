#pragma once
// The logbook tables with a main scene of the stand-in engine carrying the logbook layers (track
// 4, alarms 5, event marks 7), a GUI shell that only has to exist, and the stand-in store.

#include "LogbookStoreFixture.h"
#include "SimLogbookLayers.h"
#include "StandInScene.h"
#include "logbook/LogbookBaseModel.h"
#include "logbook/LogbookChart.h"

#include <QSignalSpy>

namespace logbooktest {

using TestGui = testsupport::StandInGui;

class MainScene : public testsupport::StandInScene<> {
public:
    MainScene()
        : StandInScene({sim::SimSdkScene::kLogbookTrackLayer, sim::SimSdkScene::kLogbookAlertsLayer,
                        sim::SimSdkScene::kEventMarksLayer})
    {
    }
};

class LogbookSceneTest : public LogbookStoreTest {
protected:
    velmora::ecs::gui::LogbookSceneAccess sceneAccess()
    {
        return {[this]() -> velmora::ecs::gui::GuiBase* { return m_gui.get(); },
                [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }};
    }
    sim::SimLogbookTrackLayer& trackLayer()
    {
        return dynamic_cast<sim::SimLogbookTrackLayer&>(*m_main.sim().getLayer(sim::SimSdkScene::kLogbookTrackLayer));
    }
    sim::SimLogbookAlertsLayer& alertsLayer()
    {
        return dynamic_cast<sim::SimLogbookAlertsLayer&>(*m_main.sim().getLayer(sim::SimSdkScene::kLogbookAlertsLayer));
    }
    sim::SimEventMarksLayer& marksLayer()
    {
        return dynamic_cast<sim::SimEventMarksLayer&>(*m_main.sim().getLayer(sim::SimSdkScene::kEventMarksLayer));
    }
    // The centres the main scene was asked for.
    std::size_t centrings() const { return m_main.sim().journal().calls("setCenter").size(); }
    // Refreshes the table over 5 and 6 March 2024 and waits for the model reset.
    static void refreshed(velmora::ecs::gui::LogbookBaseModel& table)
    {
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        table.refresh(QString::number(kDay / 1000), QString::number(kDay / 1000 + 2 * 86400), 0);
        ASSERT_TRUE(testsupport::waitFor([&] { return resets.count() >= 1 && !table.isBusy(); }, "the refresh"));
    }
    // Runs `action` and waits until the workers it started reported idle to the table.
    template <typename Action>
    static void afterWorkers(velmora::ecs::gui::LogbookBaseModel& table, Action action)
    {
        int idles = 0;
        auto const counting = QObject::connect(
            &table, &velmora::ecs::gui::LogbookBaseModel::busyChanged, &table,
            [&idles](bool busy) { idles += busy ? 0 : 1; }, Qt::QueuedConnection);
        action();
        EXPECT_TRUE(testsupport::waitFor([&] { return idles > 0 && !table.isBusy(); }, "the workers idle"));
        QObject::disconnect(counting);
    }

    static constexpr std::int64_t kDay = 1'709'596'800'000; // 5 March 2024 00:00 UTC
    std::unique_ptr<TestGui> m_gui = std::make_unique<TestGui>();
    mutable MainScene m_main;
};

} // namespace logbooktest
