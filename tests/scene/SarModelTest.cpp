// Search and rescue and person overboard: the "POB" alarm, its state across restarts and between
// workstations (event 65, also through the event processor); the commence point and search area
// edited on the chart and drawn on the SAR layer; search patterns generated as new routes.

#include "ChartModelsFixture.h"
#include "FakeRoutesDatabase.h"

#include "SimRouteEditor.h"
#include "alerts/SARModel.h"
#include "app/EventProcessorEcs.h"
#include "settings/VesselSettings.h"
#include "voyage/Routes.h"

#include <QDateTime>
#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QSignalSpy>

#include <cmath>

namespace scenetest {
namespace {

using velmora::ecs::gui::SARModel;
using Key = EcsSettings::E_EcsSettings;

constexpr qint64 kNow = 1765600000;

// The module's event processor as the dispatcher's subscriber, delivering on the GUI thread to
// the given receivers.
class DispatchedProcessor : public EventProcessorEcs, public velmora::event_dispatch::IEventHandler {
public:
    explicit DispatchedProcessor(velmora::ecs::EventTargets targets) : m_targets(targets) {}
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override
    {
        ProcessEvent(eventId, identity, payload);
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override { return EventProcessorEcs::isEventAcceptable(eventId); }

protected:
    void deliver(Delivery delivery) override
    {
        QMetaObject::invokeMethod(
            qApp, [targets = m_targets, delivery = std::move(delivery)] { delivery(targets); }, Qt::QueuedConnection);
    }

private:
    velmora::ecs::EventTargets const m_targets;
};

class SarModelTest : public ChartModelsFixture {
protected:
    void SetUp() override
    {
        ChartModelsFixture::SetUp();
        m_routes.setAccess({[this] { return std::shared_ptr<IRoutesDatabaseManager>(m_routesDb); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return kNow; }});
        m_gui.sarModel = m_sar.get();
        start();
        resetAccess();
    }
    void TearDown() override
    {
        m_gui.sarModel = nullptr;
        m_sar.reset();
        ChartModelsFixture::TearDown();
    }
    void resetAccess(bool withSettings = true)
    {
        m_sar->setAccess({[this] { return m_ship.get(); },
                          [this, withSettings] { return withSettings ? m_owner.get() : nullptr; },
                          [this] { return &m_sceneGui; }, [this] { return &m_routes; },
                          [this] { return m_machine; }});
    }
    // A new model over the same settings and engine, as after a restart.
    void restart()
    {
        m_gui.sarModel = nullptr;
        m_sar = std::make_unique<SARModel>();
        m_gui.sarModel = m_sar.get();
        resetAccess();
        m_sar->initialize();
    }
    sim::SimSARLayer* sarLayer() const { return dynamic_cast<sim::SimSARLayer*>(mainScene().getLayer(12)); }
    sim::SimGeometryEditLayer* editLayer() const
    {
        return dynamic_cast<sim::SimGeometryEditLayer*>(mainScene().getLayer(11));
    }
    std::vector<sim::StandingAlert> pob() const
    {
        std::vector<sim::StandingAlert> found;
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.id == SARModel::kMobAlertId)
                found.push_back(alert);
        }
        return found;
    }
    std::size_t alertCalls(std::string const& operation) const
    {
        std::size_t count = 0;
        for (sim::AlertCall const& call : m_alerts->calls())
            count += call.operation == operation && call.name == L"POB" ? 1 : 0;
        return count;
    }
    QVariant setting(Key key) const { return ecs().getSetting(key); }
    MobEvent mobEvent(sim::SentEvent const& event) const { return std::any_cast<MobEvent>(event.payload); }
    QVariantList generate(int pattern, QVariantList values = {1.0, 0.2, 45.0, 8.0, 0, 60.1, 4.9})
    {
        values << pattern;
        return m_sar->btnGenerateRouteClicked(values);
    }
    std::size_t generations() const { return m_sdk->routes().journal().calls("generateSARRoute").size(); }

    std::shared_ptr<FakeRoutesDatabaseManager> m_routesDb = std::make_shared<FakeRoutesDatabaseManager>();
    velmora::ecs::Routes m_routes{nullptr};
    std::unique_ptr<SARModel> m_sar = std::make_unique<SARModel>();
};

// ---- Person overboard --------------------------------------------------------------------------

TEST_F(SarModelTest, AFirstActivationMarksTheSpotAnnouncesItOnceStoresItAndRaisesPob)
{
    QGeoCoordinate const spot(60.1, 4.9);
    shipAt(spot);
    QSignalSpy changes(m_sar.get(), &SARModel::isMOBActiveChanged);
    ASSERT_TRUE(m_sar->isOwnShipPositionValid());
    ASSERT_TRUE(m_sar->activateMOB());

    EXPECT_TRUE(m_sar->isMOBActive());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(m_sdk->ownship().mob(), spot);
    std::vector<sim::SentEvent> const events = sent(65);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(mobEvent(events[0]).latitude, 60.1);
    EXPECT_EQ(mobEvent(events[0]).longitude, 4.9);
    EXPECT_TRUE(mobEvent(events[0]).active);
    EXPECT_EQ(events[0].identity.source, "sar_model");
    EXPECT_TRUE(setting(Key::MOB_ACTIVE).toBool());
    EXPECT_EQ(setting(Key::MOB_LAT).toDouble(), 60.1);
    EXPECT_EQ(setting(Key::MOB_LON).toDouble(), 4.9);
    std::vector<sim::StandingAlert> const raised = pob();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].priority, 2);
    EXPECT_EQ(raised[0].category, 1);
    EXPECT_EQ(raised[0].title, L"POB");
    EXPECT_EQ(raised[0].text, L"Person over board");
    EXPECT_EQ(raised[0].displayText, L"Person overboard");
}

TEST_F(SarModelTest, ASecondActivationLocalOrRemoteChangesNothing)
{
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    shipAt({60.2, 5.0});
    EXPECT_FALSE(m_sar->activateMOB());
    EXPECT_FALSE(m_sar->activateMOB(59.0, 3.0));
    EXPECT_EQ(sent(65).size(), 1u);
    EXPECT_EQ(setting(Key::MOB_LAT).toDouble(), 60.1);
    EXPECT_EQ(setting(Key::MOB_LON).toDouble(), 4.9);
    EXPECT_EQ(m_sdk->ownship().mob(), QGeoCoordinate(60.1, 4.9));
}

TEST_F(SarModelTest, AnActivationFromAnotherStationStoresAndRaisesButSendsNothing)
{
    ASSERT_TRUE(m_sar->activateMOB(59.5, 24.25));
    EXPECT_TRUE(m_sar->isMOBActive());
    EXPECT_EQ(m_sdk->ownship().mob(), QGeoCoordinate(59.5, 24.25));
    EXPECT_TRUE(sent(65).empty());
    EXPECT_TRUE(setting(Key::MOB_ACTIVE).toBool());
    EXPECT_EQ(setting(Key::MOB_LAT).toDouble(), 59.5);
    EXPECT_EQ(setting(Key::MOB_LON).toDouble(), 24.25);
    EXPECT_EQ(pob().size(), 1u);
}

TEST_F(SarModelTest, AMarkTheEngineRefusesLeavesEverythingAsItWas)
{
    shipAt({60.1, 4.9});
    m_sdk->ownship().setMobRefused(true);
    EXPECT_FALSE(m_sar->activateMOB());
    EXPECT_FALSE(m_sar->activateMOB(59.5, 24.25));
    EXPECT_FALSE(m_sar->isMOBActive());
    EXPECT_TRUE(sent(65).empty());
    EXPECT_FALSE(setting(Key::MOB_ACTIVE).toBool());
    EXPECT_TRUE(pob().empty());
}

TEST_F(SarModelTest, EndingRemovesTheMarkRectifiesTheAlarmAnnouncesItAndKeepsThePosition)
{
    EXPECT_FALSE(m_sar->deactivateMOB());   // nothing active: nothing sent
    EXPECT_TRUE(sent(65).empty());

    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    ASSERT_TRUE(m_sar->deactivateMOB());
    EXPECT_FALSE(m_sar->isMOBActive());
    EXPECT_FALSE(m_sdk->ownship().mob().isValid());
    std::vector<sim::SentEvent> const events = sent(65);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(mobEvent(events[1]).latitude, 0.0);
    EXPECT_EQ(mobEvent(events[1]).longitude, 0.0);
    EXPECT_FALSE(mobEvent(events[1]).active);
    EXPECT_FALSE(setting(Key::MOB_ACTIVE).toBool());
    EXPECT_EQ(setting(Key::MOB_LAT).toDouble(), 60.1);
    EXPECT_EQ(setting(Key::MOB_LON).toDouble(), 4.9);
    EXPECT_TRUE(pob().empty());

    // The ending announced back by another station stops here.
    EXPECT_FALSE(m_sar->deactivateMOB());
    EXPECT_EQ(sent(65).size(), 2u);
}

TEST_F(SarModelTest, AMarkTheEngineKeepsKeepsTheAlarm)
{
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    m_sdk->ownship().setMobRefused(true);
    EXPECT_FALSE(m_sar->deactivateMOB());
    EXPECT_TRUE(m_sar->isMOBActive());
    EXPECT_EQ(sent(65).size(), 1u);
    EXPECT_EQ(pob().size(), 1u);
    EXPECT_TRUE(setting(Key::MOB_ACTIVE).toBool());
}

TEST_F(SarModelTest, WithoutTheSettingsStoreTheEndingStillRectifiesTheAlarm)
{
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    resetAccess(false);
    EXPECT_FALSE(m_sar->deactivateMOB());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "settings is nullptr"));
    EXPECT_FALSE(m_sar->isMOBActive());
    EXPECT_FALSE(m_sdk->ownship().mob().isValid());
    EXPECT_EQ(sent(65).size(), 2u);
    EXPECT_TRUE(pob().empty());
}

TEST_F(SarModelTest, TheAlertKeyIsMadeOnce)
{
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    ASSERT_TRUE(m_sar->deactivateMOB());
    ASSERT_TRUE(m_sar->activateMOB(59.5, 24.25));
    EXPECT_EQ(alertCalls("createAlertKey"), 1u);
    EXPECT_EQ(alertCalls("raise"), 2u);
    EXPECT_EQ(pob().size(), 1u);
}

TEST_F(SarModelTest, ARestartBringsAnActivePobBackWithoutAnnouncingIt)
{
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    m_alerts->removeAlert(m_alerts->standing().at(0).key);   // the alert manager restarted too
    m_sdk->ownship().removeMob(1);

    restart();
    EXPECT_TRUE(m_sar->isMOBActive());
    EXPECT_EQ(m_sdk->ownship().mob(), QGeoCoordinate(60.1, 4.9));
    EXPECT_EQ(pob().size(), 1u);
    EXPECT_EQ(sent(65).size(), 1u);

    // When the engine refuses the mark the model starts inactive; the stored state stays.
    m_sdk->ownship().setMobRefused(true);
    restart();
    EXPECT_FALSE(m_sar->isMOBActive());
    EXPECT_TRUE(setting(Key::MOB_ACTIVE).toBool());
    EXPECT_EQ(sent(65).size(), 1u);
}

TEST_F(SarModelTest, OtherWorkstationsReachTheModelThroughTheDispatcherButNotItsOwnEcho)
{
    // The module's event processor on the bridge's dispatcher, with the shell holding the model.
    velmora::ecs::EventTargets targets;
    targets.gui = &m_gui;
    auto processor = std::make_shared<DispatchedProcessor>(targets);
    m_dispatcher->subscribe(processor, 0);
    auto const deliverAll = [this] {
        m_dispatcher->waitUntilIdle();
        QCoreApplication::processEvents();
    };
    velmora::event_dispatch::EventIdentity other = velmora::event_dispatch::EventIdentity::empty();
    other.source = "ECDIS.2";

    m_dispatcher->send(65, std::any(MobEvent{59.5, 24.25, true}), other);
    deliverAll();
    EXPECT_TRUE(m_sar->isMOBActive());
    EXPECT_EQ(m_sdk->ownship().mob(), QGeoCoordinate(59.5, 24.25));
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "person overboard announced by ECDIS.2 at 59.5 24.25"));

    // This station ends it: the ending goes out once and its echo changes nothing here.
    ASSERT_TRUE(m_sar->deactivateMOB());
    deliverAll();
    EXPECT_FALSE(m_sar->isMOBActive());
    ASSERT_EQ(sent(65).size(), 2u);
    // The other station's announcement of its own ending is ignored while inactive.
    m_dispatcher->send(65, std::any(MobEvent{0, 0, false}), other);
    deliverAll();
    EXPECT_EQ(sent(65).size(), 3u);
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "person overboard ended by ECDIS.2"));

    // An activation here comes back as an echo: it is not taken as another station's.
    shipAt({60.1, 4.9});
    ASSERT_TRUE(m_sar->activateMOB());
    ASSERT_TRUE(m_sar->deactivateMOB());
    deliverAll();
    EXPECT_FALSE(m_sar->isMOBActive());
    EXPECT_FALSE(m_log->contains(velmora::logger::INFO, "person overboard announced by sar_model"));
}

// ---- Search and rescue ---------------------------------------------------------------------------

TEST_F(SarModelTest, TheCommencePointStartsAtOwnShipUntilOneIsChosen)
{
    shipAt({60.1, 4.9});
    m_sar->offerOwnshipAsCommencePoint();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(60.1, 4.9));
    // Offered again, it follows own ship: no pattern is being made yet.
    shipAt({60.15, 4.95});
    m_sar->offerOwnshipAsCommencePoint();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(60.15, 4.95));
    m_sar->setCommencePoint(QGeoCoordinate(60.2, 5.1));
    shipAt({60.3, 5.2});
    m_sar->offerOwnshipAsCommencePoint();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(60.2, 5.1)) << "a chosen point stays";
    // Once its pattern is made, the next one starts from own ship again.
    ASSERT_EQ(generate(0).value(0).toInt(), 0);
    m_sar->offerOwnshipAsCommencePoint();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(60.3, 5.2));
}

TEST_F(SarModelTest, ASquareIsGeneratedStoredAndListedUnderAFreeKey)
{
    QVariantList const result = generate(0);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].toInt(), 0);
    QString const name = result[1].toString();
    // Named with the local time the key was made at, not the raw key.
    EXPECT_EQ(name, "SAR Square " + QDateTime::fromSecsSinceEpoch(kNow).toString("dd.MM.yyyy HH:mm:ss"));
    ASSERT_EQ(m_routes.getRoutes()->size(), 1u);
    std::shared_ptr<Route> const route = m_routes.getRoutes()->front();
    EXPECT_EQ(route->uid, std::to_wstring(kNow));
    ASSERT_NE(m_routesDb->db->stored(route->uid), nullptr);
    // The legs: 0.2, 0.2, 0.4, 0.4 ... miles from the commence point, first on 045°, turning right.
    ASSERT_GE(route->waypoints.size(), 5u);
    EXPECT_EQ(route->waypoints[0].position, QGeoCoordinate(60.1, 4.9));
    double const legs[] = {0.2, 0.2, 0.4, 0.4};
    double const bearings[] = {45, 135, 225, 315};
    for (int i = 0; i < 4; ++i) {
        double distance = 0;
        double azimuth = 0;
        double unused = 0;
        ASSERT_TRUE(m_sdk->inverseGeodesic(route->waypoints[i].position, route->waypoints[i + 1].position, distance,
                                           azimuth, unused));
        EXPECT_NEAR(distance, legs[i], 1e-6) << i;
        EXPECT_NEAR(std::fmod(azimuth + 360, 360), bearings[i], 1e-3) << i;
    }
    // The second generation within the same second takes the next key: nothing is replaced.
    ASSERT_EQ(generate(1)[0].toInt(), 0);
    ASSERT_EQ(m_routes.getRoutes()->size(), 2u);
    EXPECT_EQ(m_routes.getRoutes()->back()->uid, std::to_wstring(kNow + 1));
    EXPECT_NE(m_routesDb->db->stored(std::to_wstring(kNow)), nullptr);
    EXPECT_EQ(m_routesDb->db->stored(std::to_wstring(kNow))->name, name.toStdWString());
}

TEST_F(SarModelTest, TheGeneratorGetsTheListsValues)
{
    ASSERT_EQ(m_sar->btnGenerateRouteClicked({1.5, 0.3, "x", 12.0, 3, 60.2, 5.1, 1})[0].toInt(), 0);
    SARPatternParams const params = m_sdk->routes().lastSarParams();
    EXPECT_EQ(params.patternType, 1);
    EXPECT_EQ(params.side, 1);
    EXPECT_EQ(params.commencePoint, QGeoCoordinate(60.2, 5.1));
    EXPECT_EQ(params.legBearing, 0.0);   // not a number
    EXPECT_EQ(params.speed, 12.0);
    EXPECT_EQ(params.searchRadius, 1.5);
    EXPECT_EQ(params.searchWidth, 0.3);
    EXPECT_TRUE(params.flag);
}

TEST_F(SarModelTest, AListOfAnotherLengthOrARefusedWriteGivesCodeFive)
{
    QVariantList const failed{5, QString()};
    EXPECT_EQ(m_sar->btnGenerateRouteClicked({1.0, 0.2, 45.0, 8.0, 0, 60.1, 0}), failed);
    EXPECT_EQ(m_sar->btnGenerateRouteClicked({1.0, 0.2, 45.0, 8.0, 0, 60.1, 4.9, 0, 0}), failed);
    EXPECT_EQ(generations(), 0u);
    m_routesDb->db->refuseWrite = true;
    EXPECT_EQ(generate(0), failed);
    EXPECT_EQ(generations(), 1u);
    EXPECT_TRUE(m_routes.getRoutes()->empty());
    m_routesDb->db->refuseWrite = false;
    m_sdk->setPresent(sim::ManagerKind::Routes, false);
    EXPECT_EQ(generate(0), failed);
    EXPECT_EQ(generations(), 1u);
}

TEST_F(SarModelTest, AParallelTrackNeedsThreeAreaPoints)
{
    std::vector<QPointF> const corners{{200, 150}, {600, 150}, {600, 450}};
    for (std::size_t count = 0; count <= 3; ++count) {
        SCOPED_TRACE(count);
        m_sar->setActiveState(2);
        for (std::size_t i = 0; i < count; ++i)
            click(m_main, corners[i].toPoint());
        m_sar->saveEditSearchArea();
        ASSERT_EQ(m_sar->searchArea().size(), count);
        QVariantList const result = generate(2);
        if (count < 3) {
            EXPECT_EQ(result, (QVariantList{1, QString()}));
            EXPECT_EQ(generations(), 0u);
        } else {
            EXPECT_EQ(result[0].toInt(), 0);
            EXPECT_EQ(generations(), 1u);
            ASSERT_EQ(m_routes.getRoutes()->size(), 1u);
            EXPECT_GE(m_routes.getRoutes()->front()->waypoints.size(), 4u);
        }
        // A fresh area for the next count.
        m_sar->setActiveState(2);
        ASSERT_TRUE(editLayer()->clear());
        m_sar->setChangedGeometry({});
        m_sar->saveEditSearchArea();
    }
    // Square and sector take whatever area is saved, an empty one too.
    EXPECT_EQ(generate(0)[0].toInt(), 0);
    EXPECT_EQ(generate(1)[0].toInt(), 0);
}

TEST_F(SarModelTest, TheCommencePointIsPickedOnTheChart)
{
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(0, 0));
    m_sar->setActiveState(1);
    EXPECT_EQ(m_sar->state(), 1);
    EXPECT_EQ(m_machine->getCurrentStateType(), 11);
    std::vector<sim::EngineCall> const inserted = editLayer()->journal().calls("insertPoint");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].second.value<QGeoCoordinate>(), QGeoCoordinate(0, 0));
    EXPECT_FALSE(sarLayer()->commencePoint().isValid());

    // An empty geometry changes nothing; the first point ends the picking.
    m_sar->setChangedGeometry({});
    EXPECT_EQ(m_sar->state(), 1);
    QSignalSpy moved(m_sar.get(), &SARModel::commencePointChanged);
    click(m_main, QPoint(350, 250));
    expectNear(m_sar->commencePoint(), geo({350, 250}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(m_sar->state(), 0);
    EXPECT_EQ(m_machine->getCurrentStateType(), 1);
    expectNear(sarLayer()->commencePoint(), geo({350, 250}));
}

TEST_F(SarModelTest, CancellingTheAreaEditKeepsTheSavedArea)
{
    m_sar->setPatternType(2);
    m_sar->setActiveState(2);
    for (QPoint p : {QPoint(200, 150), QPoint(600, 150), QPoint(600, 450)})
        click(m_main, p);
    m_sar->saveEditSearchArea();
    std::vector<QGeoCoordinate> const saved = m_sar->searchArea();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(sarLayer()->searchArea(), saved);

    m_sar->setActiveState(2);
    EXPECT_EQ(editLayer()->vertices(), saved);
    EXPECT_TRUE(sarLayer()->searchArea().empty());
    click(m_main, QPoint(200, 450));
    ASSERT_EQ(m_sar->editedSearchArea().size(), 4u);
    m_sar->cancelEditSearchArea();
    EXPECT_EQ(m_sar->state(), 0);
    EXPECT_EQ(m_sar->searchArea(), saved);
    EXPECT_EQ(sarLayer()->searchArea(), saved);
    // Opened again and applied without a change, the area is the one shown, not the cancelled one.
    m_sar->setActiveState(2);
    m_sar->saveEditSearchArea();
    EXPECT_EQ(m_sar->searchArea(), saved);
}

// The area belongs to the parallel track: for a square or a sector search the chart shows no
// rectangle once the area is applied, and choosing the parallel track again shows it.
TEST_F(SarModelTest, TheAppliedAreaIsDrawnOnlyWhileTheParallelTrackIsChosen)
{
    m_sar->onWidgetVisibleChanged(true);
    m_sar->setPatternType(2);
    m_sar->setActiveState(2);
    for (QPoint p : {QPoint(200, 150), QPoint(600, 150), QPoint(600, 450), QPoint(200, 450)})
        click(m_main, p);
    m_sar->saveEditSearchArea();
    std::vector<QGeoCoordinate> const saved = m_sar->searchArea();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_TRUE(editLayer()->vertices().empty()) << "the editing outline goes with Apply";
    EXPECT_EQ(sarLayer()->searchArea(), saved);

    for (int const pattern : {0, 1}) {
        SCOPED_TRACE(pattern);
        m_sar->setPatternType(pattern);
        EXPECT_TRUE(sarLayer()->searchArea().empty());
        EXPECT_EQ(m_sar->searchArea(), saved) << "the area is kept for the parallel track";
        m_sar->setActiveState(0);
        EXPECT_TRUE(sarLayer()->searchArea().empty()) << "nor drawn again when the editing ends";
        m_sar->setPatternType(2);
        EXPECT_EQ(sarLayer()->searchArea(), saved);
    }

    // A hidden widget draws nothing, whatever the pattern.
    m_sar->onWidgetVisibleChanged(false);
    m_sar->setPatternType(0);
    m_sar->setPatternType(2);
    EXPECT_TRUE(sarLayer()->searchArea().empty());
}

TEST_F(SarModelTest, ClearingEmptiesTheEditedAreaOnlyWhenTheLayerCleared)
{
    m_sar->setActiveState(2);
    click(m_main, QPoint(200, 150));
    click(m_main, QPoint(600, 150));
    editLayer()->setClearRefused(true);
    m_sar->clearSearchArea();
    EXPECT_EQ(m_sar->editedSearchArea().size(), 2u);
    editLayer()->setClearRefused(false);
    m_sar->clearSearchArea();
    EXPECT_TRUE(m_sar->editedSearchArea().empty());
    EXPECT_TRUE(editLayer()->vertices().empty());
}

TEST_F(SarModelTest, ShowingTheWidgetDrawsTheSavedStateOnceAndHidingClearsTheLayer)
{
    m_sar->setCommencePoint(QGeoCoordinate(60.1, 4.9));
    m_sar->onWidgetVisibleChanged(true);
    m_sar->onWidgetVisibleChanged(true);
    EXPECT_EQ(sarLayer()->journal().calls("setCommencePoint").size(), 1u);
    EXPECT_EQ(sarLayer()->commencePoint(), QGeoCoordinate(60.1, 4.9));
    m_sar->onWidgetVisibleChanged(false);
    EXPECT_FALSE(sarLayer()->commencePoint().isValid());
    EXPECT_EQ(m_sar->state(), 0);
}

TEST_F(SarModelTest, TheCommencePointComesFromOwnShipOrThePobPosition)
{
    m_ship->setNoPosition();
    m_sar->setCommenceFromOwnship();   // no position: nothing
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(0, 0));
    shipAt({60.1, 4.9});
    m_sar->setCommenceFromOwnship();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(60.1, 4.9));
    EXPECT_EQ(sarLayer()->commencePoint(), QGeoCoordinate(60.1, 4.9));
    ASSERT_TRUE(m_sar->activateMOB(59.5, 4.5));
    m_sar->setCommenceFromMOB();
    EXPECT_EQ(m_sar->commencePoint(), QGeoCoordinate(59.5, 4.5));
}

TEST_F(SarModelTest, TheEconomicSpeedIsTheVesselSetting)
{
    m_owner->vesselSettings()->setSetting(velmora::ecs::settings::VesselSettings::ECONOMIC_SPEED, 11.5);
    EXPECT_EQ(m_sar->getSpeedFromOwnship(), 11.5);
    resetAccess(false);
    EXPECT_EQ(m_sar->getSpeedFromOwnship(), 0.0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "settings is nullptr"));
}

} // namespace
} // namespace scenetest
