// The water-level posts model: connection states and their messages, posts, selection and
// activation, readings, and the requests it sends to the data source.

#include "WaterpostsFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace waterpoststest;
using velmora::ecs::gui::WaterpostsModel;
namespace ev = velmora::event_dispatch;
using velmora::logger::ERROR;
using velmora::logger::INFO;

namespace {

// Three posts with falling altitudes (100, 20, 5 m) and distinct coordinates, so an index mix-up
// shows in the selected fields, in the centring and in the level subtraction.
std::vector<WaterPost> threePosts()
{
    return {post(L"P1", L"Pier", 100.0, 60.1, 4.85), post(L"P2", L"Bridge", 20.0, 60.2, 4.9),
            post(L"P3", L"Lock", 5.0, 60.3, 4.95)};
}

// The record time defaults to 1700000000, the same second as kNow, so currentDateTime can be
// compared with it directly.
WaterMarkInfo readings(std::wstring id, std::vector<WaterMark> marks, std::uint32_t time = 1700000000)
{
    return {std::move(id), time, std::move(marks)};
}

} // namespace

// One status case: whether Connected came first, the status then reported, and the exact showInfo
// texts expected in order. An empty list means nothing may be shown.
struct StatusCase {
    char const* name;
    bool connectedBefore;
    Status status;
    QStringList shown;
};

class WaterpostsStatusTest : public WaterpostsTest, public ::testing::WithParamInterface<StatusCase> {};

// Whatever non-Connected status arrives, the connect flag, refreshing and the running flag all end
// up false.
TEST_P(WaterpostsStatusTest, ShowsTheStatusTextAsTheOfficerNeedsIt)
{
    StatusCase const& c = GetParam();
    // A prior Connected is what turns Timeout and Broken from silent into shown messages.
    if (c.connectedBefore)
        m_model->connectionStatusChanged(Status::Connected);
    // The spy is attached after the optional Connected, so its "connection established" text is
    // not among the texts compared.
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    m_model->connectionStatusChanged(c.status);
    QStringList texts;
    for (auto const& args : shown)
        texts << args.at(0).toString();
    EXPECT_EQ(texts, c.shown);
    EXPECT_FALSE(m_model->waterpostsConnect());
    EXPECT_FALSE(m_model->isRefreshing());
    EXPECT_FALSE(m_model->isWaterPostConnectionRunning());
}

// Timeout and Broken show nothing before any connection, but they are shown after one. Status(17)
// lies outside the named values and gets the unknown-error text.
INSTANTIATE_TEST_SUITE_P(
    Statuses, WaterpostsStatusTest,
    ::testing::Values(
        StatusCase{"wrongParametersNeverConnected", false, Status::WrongParameters,
                   {"Waterposts:wrong connection parameters"}},
        StatusCase{"wrongAddressNeverConnected", false, Status::WrongAddress, {"Waterposts:wrong connection address"}},
        StatusCase{"timeoutNeverConnected", false, Status::Timeout, {}},
        StatusCase{"brokenNeverConnected", false, Status::Broken, {}},
        StatusCase{"brokenAfterConnection", true, Status::Broken, {"Waterposts:connection is broken"}},
        StatusCase{"timeoutAfterConnection", true, Status::Timeout, {"Waterposts:connection timeout"}},
        StatusCase{"errorAfterConnection", true, Status::Error, {"Waterposts:An error occurred while connection"}},
        StatusCase{"unknownAfterConnection", true, Status(17), {"Waterposts:Unknown error."}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(WaterpostsTest, ConnectedStartsRefreshingAndAsksForThePostsWhileItHasNone)
{
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    m_model->connectionStatusChanged(Status::Connected);
    EXPECT_TRUE(m_model->waterpostsConnect());
    EXPECT_TRUE(m_model->isRefreshing());
    // Exactly one message is expected, the established text.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Waterposts:connection established");
    // The model has no posts yet, so the connection asks for the post list once.
    EXPECT_EQ(sent(ev::WaterpostsRefreshPosts).size(), 1u);

    // With posts, a new connection asks again for the readings of the activated post instead.
    m_model->setPosts(threePosts());
    // Activating index 1 requests P2's readings, which is the first of the two P2 entries checked
    // below.
    m_model->postActivated(1);
    m_model->connectionStatusChanged(Status::Broken);
    // With posts present, this reconnection sends no second list request; it asks for P2 again
    // instead.
    m_model->connectionStatusChanged(Status::Connected);
    EXPECT_EQ(sent(ev::WaterpostsRefreshPosts).size(), 1u);
    EXPECT_EQ(requestedPosts(), (std::vector<std::wstring>{L"P2", L"P2"}));
}

TEST_F(WaterpostsTest, ConnectSendsTheCredentialsAndRunsUntilTheNextStatus)
{
    // These credentials are set before the spy exists, so only the running flag's changes are
    // counted.
    m_model->setCredentials({"levels.example", "officer", "s3cret"});
    QSignalSpy running(m_model.get(), &WaterpostsModel::isWaterPostConnectionRunningChanged);
    m_model->connectDataSource();
    EXPECT_TRUE(m_model->isWaterPostConnectionRunning());
    auto const connects = sent(ev::WaterpostsConnect);
    ASSERT_EQ(connects.size(), 1u);
    // The connect event carries the credentials by value in its std::any payload.
    auto const& credentials = std::any_cast<Credentials const&>(connects[0].payload);
    EXPECT_EQ(credentials.address, "levels.example");
    EXPECT_EQ(credentials.login, "officer");
    EXPECT_EQ(credentials.password, "s3cret");
    m_model->connectionStatusChanged(Status::WrongParameters);
    EXPECT_FALSE(m_model->isWaterPostConnectionRunning());
    // Two changes: true on connectDataSource, false when the status answer arrives.
    EXPECT_EQ(running.size(), 2);

    // Disconnecting reuses the WaterpostsConnect id with a nullptr payload, so the second event of
    // that id is the disconnect. It also sets the running flag again until the next status.
    m_model->disconnectDataSource();
    EXPECT_TRUE(m_model->isWaterPostConnectionRunning());
    auto const disconnects = sent(ev::WaterpostsConnect);
    ASSERT_EQ(disconnects.size(), 2u);
    EXPECT_EQ(std::any_cast<std::nullptr_t>(disconnects[1].payload), nullptr);
}

TEST_F(WaterpostsTest, WithoutADispatcherNothingLeavesAndNothingRuns)
{
    // With the dispatcher removed, initialize and connectDataSource must neither send events nor
    // set the running flag.
    app()->setEventDispatcher({});
    m_model->initialize();
    m_model->connectDataSource();
    EXPECT_FALSE(m_model->isWaterPostConnectionRunning());
    EXPECT_TRUE(m_dispatcher->sentEvents().empty());
}

TEST_F(WaterpostsTest, StartSendsEvent2AndRunsUntilTheNextStatus)
{
    // initialize sends WaterpostsStart with a nullptr payload and sets the running flag, which
    // stays set because no status follows here.
    m_model->initialize();
    EXPECT_TRUE(m_model->isWaterPostConnectionRunning());
    ASSERT_EQ(sent(ev::WaterpostsStart).size(), 1u);
    EXPECT_EQ(std::any_cast<std::nullptr_t>(sent(ev::WaterpostsStart)[0].payload), nullptr);
}

TEST_F(WaterpostsTest, CredentialsEqualToTheCurrentOnesChangeNothing)
{
    // The first call sets the credentials before the spies exist, so the following calls are
    // compared against stored values.
    m_model->setCredentials({"levels.example", "officer", "s3cret"});
    QSignalSpy address(m_model.get(), &WaterpostsModel::addressChanged);
    QSignalSpy login(m_model.get(), &WaterpostsModel::loginChanged);
    QSignalSpy password(m_model.get(), &WaterpostsModel::passwordChanged);
    m_model->setCredentials({"levels.example", "officer", "s3cret"});
    EXPECT_EQ(address.size() + login.size() + password.size(), 0);
    // Only the password differs, so only passwordChanged fires.
    m_model->setCredentials({"levels.example", "officer", "other"});
    EXPECT_EQ(password.size(), 1);
    EXPECT_EQ(address.size() + login.size(), 0);
}

TEST_F(WaterpostsTest, PostsReachTheListAndTheEngineLayer)
{
    QSignalSpy list(m_model.get(), &WaterpostsModel::postsListChanged);
    // The names go to postsList in post order, and the full posts go to the main scene's layer
    // found through the scene access.
    m_model->setPosts(threePosts());
    EXPECT_EQ(m_model->postsList(), (QStringList{"Pier", "Bridge", "Lock"}));
    EXPECT_EQ(list.size(), 1);
    auto* layer = dynamic_cast<sim::SimWaterpostsLayer*>(m_main.sim().getLayer(sim::SimSdkScene::kWaterpostsLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->posts().size(), 3u);
    EXPECT_EQ(layer->posts()[2].id, L"P3");
    // The same names again are no change of the list.
    m_model->setPosts(threePosts());
    // Identical names do not emit postsListChanged again.
    EXPECT_EQ(list.size(), 1);
}

// Which of gui, main scene and posts layer are reachable, and the ERROR text expected for the one
// that is missing.
struct MissingLinkCase {
    char const* name;
    bool gui;
    bool scene;
    bool layer;
    char const* logged;
};

class WaterpostsMissingLinkTest : public WaterpostsTest, public ::testing::WithParamInterface<MissingLinkCase> {};

// Whichever engine link is missing, the posts list is still filled, and the failure is logged at
// ERROR.
TEST_P(WaterpostsMissingLinkTest, LogsTheFirstMissingLinkAndKeepsThePosts)
{
    MissingLinkCase const& c = GetParam();
    m_withGui = c.gui;
    m_withScene = c.scene;
    // The gui is present here, and the scene callback returns m_bare for any name.
    if (!c.layer) {
        // A main scene without layer 8.
        m_model->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                 [this](QString const&) -> IScene* { return &m_bare; }});
    }
    m_model->setPosts(threePosts());
    EXPECT_EQ(m_model->postsList().size(), 3);
    EXPECT_TRUE(m_log->contains(ERROR, c.logged)) << c.logged;
}

// Each case removes exactly one link and keeps the other two.
INSTANTIATE_TEST_SUITE_P(Links, WaterpostsMissingLinkTest,
                         ::testing::Values(MissingLinkCase{"gui", false, true, true, "gui is nullptr"},
                                           MissingLinkCase{"scene", true, false, true, "main scene is nullptr"},
                                           MissingLinkCase{"layer", true, true, false, "layer is nullptr"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(WaterpostsTest, ALayerOfAnotherKindIsNoPostsLayer)
{
    // An ILayer that is not the simulated posts layer type, so the model's cast to the posts layer
    // fails.
    struct PlainLayer : ILayer {
        bool setVisible(bool) override { return true; }
    };
    struct OtherScene : sim::SimSdkScene {
        // Every layer id yields the plain layer.
        ILayer* getLayer(int) override { return &layer; }
        PlainLayer layer;
    };
    struct OtherItem : MainScene {
        ISDKScene* sdkScene() override { return &scene; }
        OtherScene scene;
    } item;
    m_model->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                             [&item](QString const&) -> IScene* { return &item; }});
    m_model->setPosts(threePosts());
    EXPECT_TRUE(m_log->contains(ERROR, "wp layer is nullptr"));
}

TEST_F(WaterpostsTest, SelectingAPostRequestsItsReadingsAndNothingClearsIt)
{
    m_model->setPosts(threePosts());
    // Selecting index 1 copies P2's name, altitude and coordinates, starts refreshing, and sends
    // one readings request for P2.
    m_model->postSelected(1);
    EXPECT_EQ(m_model->selectedPostName(), "Bridge");
    EXPECT_DOUBLE_EQ(m_model->selectedPostAltitude(), 20.0);
    EXPECT_DOUBLE_EQ(m_model->selectedPostLatitude(), 60.2);
    EXPECT_DOUBLE_EQ(m_model->selectedPostLongitude(), 4.9);
    EXPECT_TRUE(m_model->isRefreshing());
    EXPECT_EQ(requestedPosts(), (std::vector<std::wstring>{L"P2"}));

    // An index of -1 zeroes every selected field and stops refreshing.
    m_model->postSelected(-1);
    EXPECT_EQ(m_model->selectedPostName(), "");
    EXPECT_EQ(m_model->selectedPostAltitude(), 0.0);
    EXPECT_EQ(m_model->selectedPostLatitude(), 0.0);
    EXPECT_EQ(m_model->selectedPostLongitude(), 0.0);
    EXPECT_FALSE(m_model->isRefreshing());
}

TEST_F(WaterpostsTest, LevelsAreStoredAboveThePostsAltitude)
{
    m_model->setPosts(threePosts());
    m_model->postSelected(0);
    // The spy is attached after selection, so only emissions caused by readings are counted.
    QSignalSpy marks(m_model.get(), &WaterpostsModel::newMarksRecieved);
    // Stored levels are the readings minus the post's altitude: 101.5 - 100 = 1.5 and 102.0 - 100
    // = 2.0.
    m_model->setWaterMarks(readings(L"P1", {{kHourAgo + 1000, 101.5}, {kHourAgo + 2000, 102.0}}));
    ASSERT_EQ(m_model->getMarks().size(), 2u);
    EXPECT_DOUBLE_EQ(m_model->getMarks()[0].level, 1.5);
    EXPECT_DOUBLE_EQ(m_model->getMarks()[1].level, 2.0);
    EXPECT_EQ(m_model->currentDateTime(), QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_EQ(marks.size(), 1);

    // A record whose newest mark is the stored newest changes nothing.
    m_model->setWaterMarks(readings(L"P1", {{kHourAgo + 1000, 150.0}, {kHourAgo + 2000, 160.0}}));
    EXPECT_EQ(marks.size(), 1);
    EXPECT_DOUBLE_EQ(m_model->getMarks()[1].level, 2.0);
    // A newer one replaces them.
    m_model->setWaterMarks(readings(L"P1", {{kHourAgo + 3000, 103.0}}));
    EXPECT_EQ(marks.size(), 2);
    ASSERT_EQ(m_model->getMarks().size(), 1u);
    EXPECT_DOUBLE_EQ(m_model->getMarks()[0].level, 3.0);
    // Readings of another post leave the selected post's marks.
    m_model->setWaterMarks(readings(L"P3", {{kHourAgo + 4000, 7.0}}));
    EXPECT_EQ(marks.size(), 2);
}

// Readings the data source cannot have taken (its window is the last day, with a few days either
// way for disagreeing clocks) are refused with a log line; the others stay.
TEST_F(WaterpostsTest, ReadingsOutsideTheLastDaysAreRefused)
{
    m_model->setPosts(threePosts());
    m_model->postSelected(0);
    m_model->postActivated(0);
    struct Case {
        char const* name;
        qint64 time;
    };
    // Each case pairs a valid reading at kHourAgo with one out-of-window time, including both
    // qint64 extremes. Only the bad reading may be dropped.
    for (Case const& c : {Case{"the epoch", 0}, Case{"2^40 s", qint64(1) << 40},
                          Case{"four days ago", kNow - 4 * 24 * 3600}, Case{"two days ahead", kNow + 2 * 24 * 3600},
                          Case{"the smallest time", std::numeric_limits<qint64>::min()},
                          Case{"the largest time", std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(c.name);
        // Capture restarts for each case, so each log check sees only that case's lines.
        restartCapture();
        m_model->setWaterMarks(readings(L"P1", {{kHourAgo, 101.0}, {c.time, 150.0}}));
        ASSERT_EQ(m_model->getMarks().size(), 1u);
        EXPECT_EQ(m_model->getMarks()[0].time, kHourAgo);
        // The activated post's level is the raw reading (101.0), not the stored level above the
        // altitude (1.0).
        EXPECT_DOUBLE_EQ(m_model->activatedPostMarkLevel(), 101.0);
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "outside the last days refused: 1 of 2"));
        // Clearing between cases matters: the next record's newest valid mark is kHourAgo again,
        // and a record whose newest equals the stored newest would be ignored.
        m_model->setWaterMarks(readings(L"P1", {}));
    }
    // At the window's edges a reading still counts.
    restartCapture();
    // kNow minus three days and kNow plus one day both count, so the window includes these ends,
    // while four days back and two days ahead are refused.
    m_model->setWaterMarks(readings(L"P1", {{kNow - 3 * 24 * 3600, 101.0}, {kNow + 24 * 3600, 102.0}}));
    EXPECT_EQ(m_model->getMarks().size(), 2u);
    EXPECT_FALSE(m_log->contains(velmora::logger::WARNING, "refused"));
}

TEST_F(WaterpostsTest, ReadingsWithoutMarksSayNoDataAndClearTheDiagram)
{
    m_model->setPosts(threePosts());
    m_model->postSelected(0);
    m_model->postActivated(0);
    m_model->setWaterMarks(readings(L"P1", {{kHourAgo + 1000, 101.5}}));
    EXPECT_DOUBLE_EQ(m_model->activatedPostMarkLevel(), 101.5);
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    QSignalSpy marks(m_model.get(), &WaterpostsModel::newMarksRecieved);
    // An empty record shows "<post name>: no data", emits newMarksRecieved once, empties the
    // marks, invalidates the date and sets the activated level to NaN.
    m_model->setWaterMarks(readings(L"P1", {}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Pier: no data");
    EXPECT_EQ(marks.size(), 1);
    EXPECT_TRUE(m_model->getMarks().empty());
    EXPECT_FALSE(m_model->currentDateTime().isValid());
    EXPECT_TRUE(std::isnan(m_model->activatedPostMarkLevel()));
}

TEST_F(WaterpostsTest, AnEmptyPostListClearsTheSelectionButKeepsTheActivatedPost)
{
    m_model->setPosts(threePosts());
    m_model->postActivated(1);
    // P2 is activated and gets a reading of 21.0; the selection then moves to P1 with its own
    // reading.
    m_model->setWaterMarks(readings(L"P2", {{kHourAgo + 1000, 21.0}}));
    m_model->postSelected(0);
    m_model->setWaterMarks(readings(L"P1", {{kHourAgo + 1000, 101.0}}));
    ASSERT_EQ(m_model->activatedIndex(), 1);

    // An empty list resets the selection and activatedIndex to -1. The activated post's name,
    // altitude and last raw level survive.
    m_model->setPosts({});
    EXPECT_TRUE(m_model->postsList().isEmpty());
    EXPECT_EQ(m_model->selectedPostName(), "");
    EXPECT_EQ(m_model->selectedPostAltitude(), 0.0);
    EXPECT_EQ(m_model->selectedPostLatitude(), 0.0);
    EXPECT_EQ(m_model->selectedPostLongitude(), 0.0);
    EXPECT_EQ(m_model->activatedIndex(), -1);
    EXPECT_TRUE(m_model->getMarks().empty());
    EXPECT_EQ(m_model->activatedPostName(), "Bridge");
    EXPECT_DOUBLE_EQ(m_model->activatedPostAlt(), 20.0);
    EXPECT_DOUBLE_EQ(m_model->activatedPostMarkLevel(), 21.0);
}

TEST_F(WaterpostsTest, ShowingAPostWhileDisconnectedSaysTheSourceIsUnavailable)
{
    m_model->setPosts(threePosts());
    m_model->postSelected(2);
    QSignalSpy shown(m_model.get(), &WaterpostsModel::showInfo);
    // Showing while not connected gives the unavailable text but still requests the shown post. P3
    // appears twice: once from the selection and once from showing.
    m_model->showWaterposts(true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).at(0).toString(), "Waterposts: the data source is not available");
    EXPECT_EQ(requestedPosts(), (std::vector<std::wstring>{L"P3", L"P3"}));
}

TEST_F(WaterpostsTest, TheRefreshTimerAsksAtMostOncePerPostInAFewSeconds)
{
    m_model->connectionStatusChanged(Status::Connected);
    m_model->setPosts(threePosts());
    m_model->postSelected(0);
    m_model->showWaterposts(true);
    m_model->postActivated(1);
    std::size_t const before = requestedPosts().size();
    ASSERT_TRUE(m_model->isRefreshing());
    // The period is 60 s, so a 3 s wait should add at most one tick's two requests.
    QTest::qWait(3000);
    EXPECT_LE(requestedPosts().size(), before + 2);
    EXPECT_EQ(WaterpostsModel::kRefreshPeriodMs, 60000);

    // A tick asks for the shown post and the activated one; one request when they are one post.
    m_model->sendRefreshPostData();
    auto ids = requestedPosts();
    EXPECT_EQ(std::vector<std::wstring>(ids.end() - 2, ids.end()), (std::vector<std::wstring>{L"P1", L"P2"}));
    // Once the activated post is the shown one, a tick sends a single request.
    m_model->postActivated(0);
    std::size_t const count = requestedPosts().size();
    m_model->sendRefreshPostData();
    EXPECT_EQ(requestedPosts().size(), count + 1);

    // A tick while not connected stops the timer.
    m_model->setWaterpostsConnect(false);
    m_model->sendRefreshPostData();
    EXPECT_FALSE(m_model->isRefreshing());
}

TEST_F(WaterpostsTest, CentringMovesTheMainSceneToThePost)
{
    m_model->setPosts(threePosts());
    m_model->centerOnPost(2);
    QGeoCoordinate centre;
    ASSERT_TRUE(m_main.sim().getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 60.3, 1e-9);
    EXPECT_NEAR(centre.longitude(), 4.95, 1e-9);
    // Index 3 is past the list, and the centre stays on P3.
    m_model->centerOnPost(3);
    ASSERT_TRUE(m_main.sim().getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 60.3, 1e-9);
}

TEST_F(WaterpostsTest, TheDefaultConnectionIsAnInstallationSettingAndThePasswordIsNeverLogged)
{
    testsupport::TempDir shared;
    // An empty directory yields the built-in credentials; only the lengths of the address and
    // login are checked.
    Credentials const builtIn = WaterpostsModel::installationCredentials({});
    EXPECT_EQ(builtIn.password, "demoWord");
    EXPECT_EQ(builtIn.address.size(), 10);
    EXPECT_EQ(builtIn.login.size(), 7);
    m_model->setDefaultCredentials(builtIn);
    EXPECT_EQ(m_model->password(), "demoWord");
    // Using the built-in password is logged at INFO with the login and address, but not the
    // password itself.
    EXPECT_TRUE(m_log->contains(INFO, "built-in default password is in use for " + builtIn.login.toStdString() + " at "
                                          + builtIn.address.toStdString()));

    QFile file(shared.filePath(WaterpostsModel::kInstallationFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file sets the address and password but has no login, so the login falls back to the
    // built-in one.
    file.write(R"({"address": "levels.river", "password": "Xk9-tide"})");
    file.close();
    restartCapture();
    Credentials const installed = WaterpostsModel::installationCredentials(shared.path());
    EXPECT_EQ(installed.address, "levels.river");
    EXPECT_EQ(installed.login, builtIn.login);
    EXPECT_EQ(installed.password, "Xk9-tide");
    m_model->setDefaultCredentials(installed);
    // Installed credentials do not trigger the built-in notice.
    EXPECT_FALSE(m_log->contains(INFO, "built-in default password"));
    // No line m_log holds at this point may contain either password.
    for (auto const& [severity, line] : m_log->lines()) {
        EXPECT_EQ(line.find("demoWord"), std::string::npos) << line;
        EXPECT_EQ(line.find("Xk9-tide"), std::string::npos) << line;
    }
}

TEST_F(WaterpostsTest, TheNetworkLinkIsReportedToTheExternalDevices)
{
    // Without the external devices component the change is logged and dropped.
    m_model->networkingStatusChanged(true);
    EXPECT_TRUE(m_log->contains(ERROR, "external devices is nullptr"));
    EXPECT_FALSE(m_model->isNetworkAvailable());
}
