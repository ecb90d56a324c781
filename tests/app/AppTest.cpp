/*
 * Exercises the application singleton and the fixed data around it. GetInstance hands out one
 * object until Release is followed by delivering the posted DeferredDelete events, after which a
 * new, empty object is built. Every test that touches the singleton ends with that pair so the
 * next one starts fresh. Further cases pin the thread a lazily built instance belongs to, the
 * shared preinstalled dataset list, the dispatcher getter's lifetime and the exact event ids the
 * ECS processor accepts.
 */
#include "TestSupport.h"
#include "core/App.h"
#include "app/EventProcessorEcs.h"

#include <QStringList>

#include <set>
#include <thread>

using velmora::ecs::App;

namespace {

class AppTest : public testsupport::Test {};

TEST_F(AppTest, InstanceIsSingleUntilReleased)
{
    App* first = App::GetInstance();
    EXPECT_EQ(App::GetInstance(), first);
    first->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App* second = App::GetInstance();
    ASSERT_NE(second, nullptr);
    // A fresh application object holds nothing.
    EXPECT_EQ(second->getEngine(), nullptr);
    EXPECT_EQ(second->GetSettings(), nullptr);
    EXPECT_EQ(second->GetGui(), nullptr);
    EXPECT_EQ(second->GetOwnShip(), nullptr);
    EXPECT_EQ(second->GetRootContext(), nullptr);
    EXPECT_EQ(second->getSDKManager(), nullptr);
    EXPECT_EQ(second->getAlertsManager(), nullptr);
    EXPECT_TRUE(second->bridgeModule().expired());
    second->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppTest, AnInstanceFirstAskedForOnAWorkerStillBelongsToTheGuiThread)
{
    App::GetInstance()->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App* made = nullptr;
    // The first GetInstance after the release runs on a plain std::thread, yet the object must
    // report the core application's thread, and later calls from this thread must return that same
    // object.
    std::thread worker([&made] { made = App::GetInstance(); });
    worker.join();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(App::GetInstance(), made);
    made->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppTest, PreinstalledDatasetsAreTheSevenInstalledWithTheSystem)
{
    QStringList const expected{"Chart1",      "OVERVIEW",       "OVERVIEW_15",
                               "OVERVIEW_50", "OVERVIEW_RIVER", "razazaz_objects.db3",
                               "OVERVIEW_50m"};
    EXPECT_EQ(App::getPreinstalledDatasets(), expected);
    // Equal addresses show the list is one stored object returned by reference, not rebuilt per
    // call.
    EXPECT_EQ(&App::getPreinstalledDatasets(), &App::getPreinstalledDatasets());
}

TEST_F(AppTest, InterfaceGettersFollowTheModulesLifetime)
{
    App* app = App::GetInstance();
    struct Dispatcher : velmora::event_dispatch::IEventDispatcher {
        InterfaceInfo const& interfaceInfo() const override { return info; }
        bool send(int, std::any const&, velmora::event_dispatch::EventIdentity const&) override
        {
            return true;
        }
        void subscribe(std::weak_ptr<velmora::event_dispatch::IEventHandler> const&, int) override
        {
        }
        InterfaceInfo info;
    };
    auto dispatcher = std::make_shared<Dispatcher>();
    app->setEventDispatcher(dispatcher);
    EXPECT_EQ(app->getEventDispatcher(), dispatcher);
    // Dropping the test's only strong reference must make the getter return null, so the
    // application object does not keep the dispatcher alive.
    dispatcher.reset();
    EXPECT_EQ(app->getEventDispatcher(), nullptr);
    app->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppTest, ModuleAcceptsExactlyItsEvents)
{
    // 18: the write statuses of the files sent to the voyage data recorder; 61 and 66: the role
    // changes of the bridge and the data types the master supplies; 65: a person overboard
    // raised or ended on another workstation.
    std::set<int> const accepted{6,  7,  8,  9,  11, 12, 13, 14, 17, 18, 19, 20, 22, 23, 24, 36, 37,
                                 39, 46, 47, 52, 53, 55, 56, 57, 59, 60, 61, 65, 66, 70, 73, 75};
    EventProcessorEcs processor;
    // The sweep covers negative ids and ids the router in EventProcessorTest still handles, such
    // as 10, 16 and 38, all of which must report false here.
    for (int id = -120; id <= 120; ++id)
        EXPECT_EQ(processor.isEventAcceptable(id), accepted.count(id) == 1) << "event " << id;
}

} // namespace
