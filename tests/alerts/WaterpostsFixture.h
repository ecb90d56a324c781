#pragma once
// The water-level posts model with the host's dispatcher and a main scene of the stand-in engine.

#include "CapturingLogger.h"
#include "SimEventDispatcher.h"
#include "StandInScene.h"
#include "alerts/WaterpostsModel.h"
#include "core/App.h"

#include <velmora/event_dispatch/Events.h>

#include <memory>
#include <vector>

namespace waterpoststest {

// The tests' "now", and a reading time an hour before it.
constexpr qint64 kNow = 1'700'000'000;
constexpr qint64 kHourAgo = kNow - 3600;

using TestGui = testsupport::StandInGui;

class MainScene : public testsupport::StandInScene<> {
public:
    explicit MainScene(bool withPostsLayer = true)
        : StandInScene(withPostsLayer ? std::vector<unsigned>{sim::SimSdkScene::kWaterpostsLayer}
                                      : std::vector<unsigned>{})
    {
    }
};

inline WaterPost post(std::wstring id, std::wstring name, double altitude, double latitude = 60.1,
                      double longitude = 4.85)
{
    return {std::move(id), std::move(name), latitude, longitude, altitude};
}

class WaterpostsTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        app()->setEventDispatcher(m_dispatcher);
        m_model = std::make_unique<velmora::ecs::gui::WaterpostsModel>();
        m_model->setClock([this] { return m_now; });
        m_model->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                                 [this](QString const& name) -> IScene* {
                                     return name == "main" && m_withScene ? &m_main : nullptr;
                                 }});
    }
    void TearDown() override
    {
        m_model.reset();
        m_dispatcher->stop();
        app()->setEventDispatcher({});
        CapturedLogTest::TearDown();
    }
    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    // The events the model sent so far with this id.
    std::vector<sim::SentEvent> sent(int eventId) const
    {
        m_dispatcher->waitUntilIdle();
        std::vector<sim::SentEvent> events;
        for (sim::SentEvent const& event : m_dispatcher->sentEvents()) {
            if (event.eventId == eventId)
                events.push_back(event);
        }
        return events;
    }
    // The post ids of the readings requested so far (event 4).
    std::vector<std::wstring> requestedPosts() const
    {
        std::vector<std::wstring> ids;
        for (sim::SentEvent const& event : sent(velmora::event_dispatch::WaterpostsRefreshPost))
            ids.push_back(std::any_cast<std::wstring>(event.payload));
        return ids;
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    TestGui m_gui;
    MainScene m_main;
    MainScene m_bare{false};
    // The time the model takes for now: readings are checked against it.
    qint64 m_now = kNow;
    bool m_withGui = true;
    bool m_withScene = true;
    std::unique_ptr<velmora::ecs::gui::WaterpostsModel> m_model;
};

} // namespace waterpoststest
