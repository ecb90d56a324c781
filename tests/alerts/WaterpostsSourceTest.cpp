// The water-level posts model against the simulated bridge's data source: the test carries the
// source's answers (events 6 to 9) to the model on this thread, as the event processor does.

#include "SimWaterLevelSource.h"
#include "WaterpostsFixture.h"

#include <QSignalSpy>

#include <cmath>

using namespace waterpoststest;
using velmora::ecs::gui::WaterpostsModel;
namespace ev = velmora::event_dispatch;

// Fixture in which the simulated source listens on the shared dispatcher, and deliver() carries
// its answers back to the model.
class WaterpostsSourceTest : public WaterpostsTest {
protected:
    void SetUp() override
    {
        WaterpostsTest::SetUp();
        // The stand-in source sends the last day's readings by the system clock.
        m_model->setClock([] { return QDateTime::currentSecsSinceEpoch(); });
        // The source receives every event the model sends, and answers through the same
        // dispatcher.
        m_dispatcher->listen(m_source);
    }

    // Hands the source's answers sent since the last call to the model, until none is left.
    void deliver()
    {
        // A delivered answer can make the model send new requests that the source answers in turn,
        // so passes repeat until one finds nothing new.
        for (;;) {
            m_dispatcher->waitUntilIdle();
            std::vector<sim::SentEvent> const all = m_dispatcher->sentEvents();
            // m_delivered indexes the dispatcher's full sent list. The model's own requests sit in
            // that list too and fall to the default case.
            if (m_delivered == all.size())
                return;
            for (; m_delivered < all.size(); ++m_delivered) {
                sim::SentEvent const& event = all[m_delivered];
                std::any const& payload = event.payload;
                switch (event.eventId) {
                case ev::WaterpostsCredentials: m_model->setCredentials(std::any_cast<Credentials>(payload)); break;
                case ev::WaterpostsPosts: m_model->setPosts(std::any_cast<std::vector<WaterPost>>(payload)); break;
                case ev::WaterpostsMarks: m_model->setWaterMarks(std::any_cast<WaterMarkInfo>(payload)); break;
                case ev::WaterpostsConnectionStatus:
                    m_model->connectionStatusChanged(std::any_cast<Status>(payload));
                    break;
                // Networking status events are only counted, not given to the model.
                case ev::WaterpostsNetworkingStatus: ++m_networkEvents; break;
                default: break;
                }
            }
        }
    }

    // The source is built on the fixture's dispatcher, so its answers land in the same sentEvents
    // list.
    std::shared_ptr<sim::SimWaterLevelSource> m_source = std::make_shared<sim::SimWaterLevelSource>(m_dispatcher);
    std::size_t m_delivered = 0;
    int m_networkEvents = 0;
};

TEST_F(WaterpostsSourceTest, StartListSelectActivateAndDrawTheReadings)
{
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    // initialize leads to answers with credentials, a Connected status, the posts and a networking
    // status. The login "station" comes from the source's credentials.
    m_model->initialize();
    deliver();
    EXPECT_FALSE(m_model->isWaterPostConnectionRunning());
    EXPECT_TRUE(m_model->waterpostsConnect());
    EXPECT_EQ(m_model->login(), "station");
    EXPECT_EQ(m_networkEvents, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Waterposts:connection established");
    auto const posts = sim::SimWaterLevelSource::samplePosts();
    ASSERT_EQ(m_model->postsList().size(), static_cast<int>(posts.size()));
    EXPECT_EQ(m_model->postsList().at(0), QString::fromStdWString(posts[0].name));
    auto* layer = dynamic_cast<sim::SimWaterpostsLayer*>(m_main.sim().getLayer(sim::SimSdkScene::kWaterpostsLayer));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->posts().size(), posts.size());

    QSignalSpy marks(m_model.get(), &WaterpostsModel::newMarksRecieved);
    m_model->postSelected(1);
    m_model->showWaterposts(true);
    m_model->postActivated(1);
    deliver();
    // Selecting, showing and activating each request post 1. The first answer is stored, and the
    // identical ones that follow are ignored.
    EXPECT_EQ(marks.size(), 1); // the same readings again change nothing
    auto const stored = m_model->getMarks();
    // 25 marks spanning exactly 24 h means one per hour with both ends included. Levels are above
    // the altitude, between 0.5 and 1.9.
    ASSERT_EQ(stored.size(), 25u);
    EXPECT_EQ(stored.back().time - stored.front().time, 24 * 3600);
    for (WaterMark const& mark : stored) {
        EXPECT_GE(mark.level, 0.5);
        EXPECT_LE(mark.level, 1.9);
    }
    EXPECT_TRUE(m_model->currentDateTime().isValid());
    // The activated level is the raw reading, that is the stored level plus the post's altitude.
    EXPECT_NEAR(m_model->activatedPostMarkLevel(), stored.back().level + posts[1].altitude, 1e-9);
    EXPECT_EQ(m_model->activatedPostName(), QString::fromStdWString(posts[1].name));
}

TEST_F(WaterpostsSourceTest, RefusedCredentialsAndALostLinkReachTheOfficer)
{
    // The refusal reaches the model as a WrongParameters-type message before any connection.
    m_source->setFault(sim::SimWaterLevelSource::Fault::RefuseCredentials);
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    m_model->connectDataSource();
    deliver();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Waterposts:wrong connection parameters");
    EXPECT_FALSE(m_model->waterpostsConnect());

    m_source->setFault(sim::SimWaterLevelSource::Fault::TimeOut);
    m_model->connectDataSource();
    deliver();
    // The time-out happens before any connection, so, as in the status table, nothing is shown.
    EXPECT_EQ(shown.size(), 1); // a time-out before any connection shows nothing

    m_source->setFault(sim::SimWaterLevelSource::Fault::None);
    m_model->connectDataSource();
    deliver();
    EXPECT_TRUE(m_model->waterpostsConnect());
    // Losing the network makes the source report a broken link, which clears the connect flag and
    // stops refreshing.
    m_source->setNetworkAvailable(false);
    deliver();
    EXPECT_FALSE(m_model->waterpostsConnect());
    EXPECT_EQ(shown.last().at(0).toString(), "Waterposts:connection is broken");
    EXPECT_FALSE(m_model->isRefreshing());

    // The running flag stays set until the source's answer to the disconnect is delivered.
    m_model->disconnectDataSource();
    EXPECT_TRUE(m_model->isWaterPostConnectionRunning());
    deliver();
    EXPECT_FALSE(m_model->isWaterPostConnectionRunning());
}

TEST_F(WaterpostsSourceTest, AnUnknownPostHasNoReadings)
{
    m_model->initialize();
    deliver();
    m_model->postSelected(0);
    deliver();
    ASSERT_FALSE(m_model->getMarks().empty());
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    // The spy exists before this call, so a change of list must show nothing. The source does not
    // know the id GONE.
    m_model->setPosts({post(L"GONE", L"Old gauge", 3.0)});
    m_model->postSelected(0);
    deliver();
    // The answer for the unknown post clears the marks and shows the no-data text with the post's
    // name.
    EXPECT_TRUE(m_model->getMarks().empty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Old gauge: no data");
}
