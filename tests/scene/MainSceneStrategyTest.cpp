// The main scene's motion modes and chart orientations: which operation each pair of settings
// binds, what each operation asks of the engine scene (rotation, centre) on an own-ship change,
// the reset rectangle of true motion and own ship held at the fixing offset in relative motion.

#include "MotionFixture.h"
#include "scene/MainSceneMotionModeStrategy.h"
#include "SimInstallation.h"
#include "SimVoyage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace scenetest {
namespace {

using velmora::ecs::gui::MainSceneMotionModeStrategy;

// Each test sets the settings it needs and then builds a strategy. It counts the setRotation and
// setCenter calls the engine scene records, and compares only the calls made after a chosen point.
class MainSceneStrategyTest : public MotionFixture {
protected:
    void SetUp() override
    {
        MotionFixture::SetUp();
        mainScene().setCenter(kShip);
    }
    // Builds a new strategy on each call, so it sees the settings as they stand; tests therefore
    // set their settings first.
    std::unique_ptr<MainSceneMotionModeStrategy> strategy()
    {
        return std::make_unique<MainSceneMotionModeStrategy>(&mainScene(), nullptr, motionServices());
    }
    void set(EcsSettings::E_EcsSettings key, QVariant const& value) { ecs().setSetting(key, value, false); }
    void choose(int mode, int orientation, bool tracking)
    {
        set(EcsSettings::MOTION_MODE, mode);
        set(EcsSettings::CHART_ORIENTATION, orientation);
        set(EcsSettings::OWNSHIP_TRACKING_ENABLED, tracking);
    }

    // The same coordinate that SetUp makes the scene centre, so own ship placed here is drawn at
    // the middle of the scene.
    static inline QGeoCoordinate const kShip{60.10, 4.85};
    // About 800 pixels north of kShip at the scale of 1 : 50 000.
    static inline QGeoCoordinate const kFarAway{60.20, 4.85};
};

TEST_F(MainSceneStrategyTest, EachPairOfModeAndOrientationBindsItsOperationAndLogsItsName)
{
    struct Case {
        int mode;
        int orientation;
        char const* name;
    };
    // The ten known pairs: modes 0 and 1 with orientations 0 to 4.
    Case const cases[] = {
        {0, 0, "trueMotion_NorthUp"},       {0, 1, "trueMotion_CourseStUp"},     {0, 2, "trueMotion_CourseUp"},
        {0, 3, "trueMotion_LegUp"},         {0, 4, "trueMotion_Arbitrary"},      {1, 0, "relativeMotion_NorthUp"},
        {1, 1, "relativeMotion_CourseStUp"}, {1, 2, "relativeMotion_CourseUp"}, {1, 3, "relativeMotion_LegUp"},
        {1, 4, "relativeMotion_Arbitrary"},
    };
    auto const subject = strategy();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        set(EcsSettings::MOTION_MODE, c.mode == 0 ? 1 : 0);
        set(EcsSettings::CHART_ORIENTATION, c.orientation);
        // The mode was first set to the other value, so setting c.mode here is a real change.
        // Clearing the capture just before it means the last log line comes from this selection.
        restartCapture();
        set(EcsSettings::MOTION_MODE, c.mode);
        auto const lines = m_log->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().first, velmora::logger::DEBUG);
        // Checks that the last line ends with the operation's name, whatever text comes before it.
        EXPECT_TRUE(lines.back().second.size() >= std::string(c.name).size()
                    && lines.back().second.compare(lines.back().second.size() - std::string(c.name).size(),
                                                   std::string::npos, c.name) == 0)
            << lines.back().second;
    }
}

TEST_F(MainSceneStrategyTest, ASelectionRotatesNothingUntilOwnShipChangesNext)
{
    shipAt(kShip);
    m_ship->setHdg(40, 0);
    choose(0, 0, false);
    auto const subject = strategy();
    std::size_t const before = count(mainScene(), "setRotation");
    set(EcsSettings::CHART_ORIENTATION, 2);
    set(EcsSettings::MOTION_MODE, 1);
    // Changing orientation and mode only selects an operation; nothing rotates or centres until
    // own ship changes.
    EXPECT_EQ(count(mainScene(), "setRotation"), before);
    EXPECT_EQ(count(mainScene(), "setCenter"), 1u);   // the fixture's own
    m_ship->setHdg(41, 0);
    auto const rotations = callsAfter(mainScene(), "setRotation", before);
    ASSERT_EQ(rotations.size(), 1u);
    // The next heading change runs relative course up: a heading of 41 gives a rotation of -41.
    EXPECT_DOUBLE_EQ(rotations[0].first.toDouble(), -41);
}

TEST_F(MainSceneStrategyTest, AnUnknownModeOrOrientationKeepsThePreviousOperation)
{
    shipAt(kShip);
    choose(0, 2, false);
    auto const subject = strategy();
    // Mode 2 and orientation 5 are outside the table of known pairs, so the course up bound by
    // choose(0, 2) must keep running.
    std::pair<EcsSettings::E_EcsSettings, int> const unknown[] = {{EcsSettings::MOTION_MODE, 2},
                                                                  {EcsSettings::CHART_ORIENTATION, 5}};
    for (auto const& [key, value] : unknown) {
        set(key, value);
        std::size_t const before = count(mainScene(), "setRotation");
        m_ship->setHdg(70, 0);
        auto const rotations = callsAfter(mainScene(), "setRotation", before);
        ASSERT_EQ(rotations.size(), 1u) << "course up still runs";
        EXPECT_DOUBLE_EQ(rotations[0].first.toDouble(), -70);
        // Setting the heading back to 69 makes the next round's 70 a real change.
        m_ship->setHdg(69, 0);
    }
}

TEST_F(MainSceneStrategyTest, WithoutOwnShipNothingIsConnectedAndNothingRuns)
{
    // Cleared before the strategy is built, so its constructor finds no own ship and connects
    // nothing.
    m_withShip = false;
    choose(1, 2, true);
    auto const subject = strategy();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ownship is nullptr"));
    std::size_t const before = count(mainScene(), "setRotation");
    m_ship->setHdg(20, 0);
    EXPECT_EQ(count(mainScene(), "setRotation"), before);

    subject->exec();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR,
                                "Failed execution motion mode strategy, current strategy is nullptr"));
    set(EcsSettings::CHART_ORIENTATION, 0);   // selects, but nothing runs it
    EXPECT_TRUE(m_log->contains(velmora::logger::DEBUG, "relativeMotion_NorthUp"));
    m_ship->setHdg(21, 0);
    EXPECT_EQ(count(mainScene(), "setRotation"), before);
}

// One own-ship change (the heading) under each operation: the rotations and centres asked of the
// engine scene.
TEST_F(MainSceneStrategyTest, EachOperationRotatesAndCentresAsItsModeAsks)
{
    enum class Centre { None, Ship, Above };
    struct Case {
        char const* name;
        int mode;
        int orientation;
        double heading;
        double course;
        bool tracking;
        bool shipOutside;   // outside the reset rectangle
        QPoint fixing;
        std::optional<double> rotation;
        Centre centre;
    };
    // The rotation is the negative of the heading, or of the course when the heading is NaN, and
    // -0.0 when both are missing. In true motion, the centre moves to own ship only with tracking
    // on and the ship outside the reset rectangle. In relative motion, tracking centres on the
    // ship, or above it when a fixing offset is set. Relative arbitrary centres even with tracking
    // off.
    Case const cases[] = {
        {"true north up, inside", 0, 0, 30, 35, true, false, {}, 0.0, Centre::None},
        {"true north up, outside", 0, 0, 30, 35, true, true, {}, 0.0, Centre::Ship},
        {"true north up, no tracking", 0, 0, 30, 35, false, true, {}, 0.0, Centre::None},
        {"true course up", 0, 2, 30, 35, true, true, {}, -30.0, Centre::Ship},
        {"true course up by course", 0, 2, kNaN, 35, false, true, {}, -35.0, Centre::None},
        {"true course up without both", 0, 2, kNaN, kNaN, false, false, {}, -0.0, Centre::None},
        {"true stabilised", 0, 1, 30, 35, true, false, {}, -30.0, Centre::None},
        {"true arbitrary", 0, 4, 30, 35, true, true, {}, std::nullopt, Centre::None},
        {"relative north up", 1, 0, 30, 35, true, false, {}, 0.0, Centre::Ship},
        {"relative north up, no tracking", 1, 0, 30, 35, false, true, {}, 0.0, Centre::None},
        {"relative course up, offset", 1, 2, 30, 35, true, false, {0, -100}, -30.0, Centre::Above},
        {"relative north up, offset", 1, 0, 30, 35, true, true, {0, -100}, 0.0, Centre::Above},
        {"relative course up, no tracking", 1, 2, 30, 35, false, true, {}, -30.0, Centre::None},
        {"relative arbitrary, no tracking", 1, 4, 30, 35, false, true, {}, std::nullopt, Centre::Ship},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        mainScene().setRotation(0);
        // Putting the centre on kFarAway leaves own ship outside the reset rectangle; kShip leaves
        // it at the centre.
        mainScene().setCenter(c.shipOutside ? kFarAway : kShip);
        shipAt(kShip);
        m_ship->setCog(c.course);
        // The heading is set to 0 before the strategy is built, so the one change measured below
        // is the move to c.heading.
        m_ship->setHdg(0, 0);
        choose(c.mode, c.orientation, c.tracking);
        set(EcsSettings::FIXING_POSITION_X, c.fixing.x());
        set(EcsSettings::FIXING_POSITION_Y, c.fixing.y());
        auto const subject = strategy();
        std::size_t const rotationsBefore = count(mainScene(), "setRotation");
        std::size_t const centresBefore = count(mainScene(), "setCenter");
        QGeoCoordinate const centreBefore = mainScene().view().centre;

        // The single own-ship change whose effects the expectations below inspect.
        m_ship->setHdg(c.heading, 0);

        auto const rotations = callsAfter(mainScene(), "setRotation", rotationsBefore);
        if (c.rotation) {
            ASSERT_EQ(rotations.size(), 1u);
            EXPECT_DOUBLE_EQ(rotations[0].first.toDouble(), *c.rotation);
        } else {
            EXPECT_TRUE(rotations.empty());
        }
        auto const centres = callsAfter(mainScene(), "setCenter", centresBefore);
        switch (c.centre) {
        case Centre::None:
            EXPECT_TRUE(centres.empty());
            EXPECT_EQ(mainScene().view().centre, centreBefore);
            break;
        case Centre::Ship:
            ASSERT_EQ(centres.size(), 1u);
            EXPECT_EQ(centres[0].first.value<QGeoCoordinate>(), m_ship->position());
            break;
        case Centre::Above: {
            ASSERT_EQ(centres.size(), 1u);
            QPointF const ship = pixelOf(mainScene(), m_ship->position());
            // With fixing (0, -100), a negative y offset puts own ship 100 pixels below the
            // centre, at (400, 400). This matches the fixing state, which stores y growing upward.
            EXPECT_NEAR(ship.x(), 400, 0.1);   // the stand-in's projection moves with the centre
            EXPECT_NEAR(ship.y(), 300 + 100, 0.1) << "own ship drawn 100 pixels below the centre";
            break;
        }
        }
    }
}

TEST_F(MainSceneStrategyTest, CourseStabilisedRotatesOnlyBeyondTheDeviation)
{
    shipAt(kShip);
    m_ship->setHdg(0, 0);
    choose(0, 1, false);
    set(EcsSettings::RESET_DISPLAY_HDG_STAB_DEVIATION, 10);
    // The rotation starts at -0.0, so the reference heading is 0.
    mainScene().setRotation(-0.0);
    auto const subject = strategy();
    struct Step {
        double heading;
        std::optional<double> rotation;
    };
    // Each heading is compared with the heading of the last rotation. 5 differs by 5, which is
    // within 10, so nothing happens. 15 differs by 15 and rotates to -15. 25 differs by 10 and
    // keeps the rotation. 26 differs by 11 and rotates. 36 differs by 10 and keeps it.
    Step const steps[] = {{5, std::nullopt}, {15, -15.0}, {25, std::nullopt}, {26, -26.0}, {36, std::nullopt}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.heading);
        std::size_t const before = count(mainScene(), "setRotation");
        m_ship->setHdg(step.heading, 0);
        auto const rotations = callsAfter(mainScene(), "setRotation", before);
        if (step.rotation) {
            ASSERT_EQ(rotations.size(), 1u);
            EXPECT_DOUBLE_EQ(rotations[0].first.toDouble(), *step.rotation);
        } else {
            EXPECT_TRUE(rotations.empty()) << "a difference of at most 10 degrees keeps the rotation";
        }
    }
}

TEST_F(MainSceneStrategyTest, TheResetRectangleFollowsTheEdgePercent)
{
    auto const subject = strategy();
    // On the 800 x 600 scene the rectangle is inset 80 and 60 pixels, which is 10 % of each side,
    // leaving 640 x 480.
    EXPECT_EQ(subject->resetDisplayRect(), QRectF(80, 60, 640, 480));
    set(EcsSettings::RESET_DISPLAY_EDGE_PERCENT, 25);
    QRectF const quarter = subject->resetDisplayRect();
    set(EcsSettings::RESET_DISPLAY_EDGE_PERCENT, 75);
    // At 25 % the rectangle is (200, 150, 400, 300). At 75 % the insets cross over and give (600,
    // 450, -400, -300), which normalizes to the same area.
    EXPECT_EQ(subject->resetDisplayRect().normalized(), quarter) << "75 spans the same area as 25";

    shipAt(kShip);
    EXPECT_FALSE(subject->isOwnshipOutOfResetBorder(m_ship.get())) << "the ship at the centre";
    set(EcsSettings::RESET_DISPLAY_EDGE_PERCENT, 50);
    // At 50 % both insets meet at the centre, so the rectangle is (400, 300, 0, 0) and holds no
    // point.
    EXPECT_TRUE(subject->resetDisplayRect().isEmpty());
    EXPECT_TRUE(subject->isOwnshipOutOfResetBorder(m_ship.get())) << "an empty rectangle contains nothing";
}

TEST_F(MainSceneStrategyTest, AZeroSizeSceneRecentresInTrueMotionAtEveryChange)
{
    // A scene of size zero has an empty reset rectangle, so own ship is always outside it and true
    // motion recentres on every change.
    m_main->setSize(QSizeF(0, 0));
    shipAt(kShip);
    choose(0, 0, true);
    auto const subject = strategy();
    std::size_t const before = count(mainScene(), "setCenter");
    m_ship->setHdg(10, 0);
    m_ship->setHdg(11, 0);
    EXPECT_EQ(callsAfter(mainScene(), "setCenter", before).size(), 2u);

    m_main->setSize(QSizeF(800, 600));
    // The rectangle is recomputed only when sceneResized is called. After that, the ship at the
    // centre is inside, and the heading change to 12 adds no centre.
    subject->sceneResized();
    m_ship->setHdg(12, 0);
    EXPECT_EQ(callsAfter(mainScene(), "setCenter", before).size(), 2u) << "inside the rectangle now";
}

TEST_F(MainSceneStrategyTest, AStoredFixingOffsetIsUsedAsTheNearestWholePixel)
{
    set(EcsSettings::FIXING_POSITION_X, 12.5);
    set(EcsSettings::FIXING_POSITION_Y, -40.4);
    auto const subject = strategy();
    QGeoCoordinate fromSettings;
    QGeoCoordinate rounded;
    ASSERT_TRUE(subject->getProjectionForRelativeMotion(kShip.latitude(), kShip.longitude(), 0, fromSettings));
    // 12.5 rounds to 13 and -40.4 rounds to -40, so the stored offset must project exactly like
    // the whole-pixel point (13, -40).
    ASSERT_TRUE(MainSceneMotionModeStrategy::projectionForRelativeMotion(&mainScene(), QPoint(13, -40),
                                                                         kShip.latitude(), kShip.longitude(), 0,
                                                                         rounded));
    EXPECT_EQ(fromSettings, rounded);
}

TEST_F(MainSceneStrategyTest, RelativeArbitraryCentresOnEveryChangeAndTrueArbitraryNeverMoves)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        shipAt(kShip);
        mainScene().setCenter(kFarAway);
        choose(mode, 4, false);
        auto const subject = strategy();
        std::size_t const centres = count(mainScene(), "setCenter");
        std::size_t const rotations = count(mainScene(), "setRotation");
        m_ship->setHdg(1, 0);
        m_ship->setCog(2);
        shipAt(QGeoCoordinate(60.101, 4.851));
        // The heading, the course and the position each change once. Relative arbitrary centres on
        // all three, and true arbitrary centres on none; neither rotates.
        EXPECT_EQ(callsAfter(mainScene(), "setCenter", centres).size(), mode == 1 ? 3u : 0u);
        EXPECT_EQ(count(mainScene(), "setRotation"), rotations);
    }
}

// The simulated bridge as its installation sets it up, before the module's first start: own ship
// sails on in true motion, north up, with the display reset at 10 % of the screen edge, as a ship's
// bridge starts.
class BridgeInstallationMotionTest : public MainSceneStrategyTest {
protected:
    void SetUp() override
    {
        // Installs the settings before the base SetUp, so the fixture loads them as a first start
        // would.
        sim::installBridgeSettings(m_dir.path());
        MainSceneStrategyTest::SetUp();
    }
};

TEST_F(BridgeInstallationMotionTest, TheTrueMotionResetBringsOwnShipBackInsideTheBorderFromTheFirstStart)
{
    EXPECT_TRUE(ecs().getSetting(EcsSettings::OWNSHIP_TRACKING_ENABLED).toBool()) << "the main chart follows own ship";
    EXPECT_EQ(ecs().getSetting(EcsSettings::MOTION_MODE).toInt(), 0) << "true motion";
    EXPECT_EQ(ecs().getSetting(EcsSettings::RESET_DISPLAY_EDGE_PERCENT).toInt(), 10);
    // The module's own default stays as it ships.
    QFile defaults(QStringLiteral(":/Selka/defaults_settings/ecs.json"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QJsonDocument::fromJson(defaults.readAll()).object().value("OWNSHIP_TRACKING_ENABLED").toBool());

    // The chart stays where it was while own ship sails north past the reset border.
    shipAt(kShip);
    m_ship->setHdg(0, 0);
    auto const subject = strategy();
    QRectF const border = subject->resetDisplayRect();
    ASSERT_FALSE(border.isEmpty());
    // A point 5000 m north lies beyond the border. The assertion below guards against a scale at
    // which it would not.
    QGeoCoordinate const beyond = kShip.atDistanceAndAzimuth(5000, 0);
    ASSERT_FALSE(border.contains(pixelOf(mainScene(), beyond))) << "the test's ship must leave the border";
    shipAt(beyond);
    m_ship->setHdg(1, 0);
    QPointF const drawn = pixelOf(mainScene(), m_ship->position());
    // In true motion the reset moves the centre to own ship, so the ship is drawn inside the
    // border again.
    EXPECT_TRUE(border.contains(drawn)) << "own ship drawn at " << drawn.x() << "," << drawn.y();
}

// Leg up: the bearing of the leg ending at waypoint n (attribute 0 of the voyage parameters).
class LegUpTest : public MainSceneStrategyTest {
protected:
    // An invalid QVariant leaves attribute 0 unset, which tests the case of a voyage with no leg
    // end at all.
    void startVoyage(QVariant legEnd)
    {
        auto route = std::make_shared<Route>();
        for (QGeoCoordinate const& position : kWaypoints) {
            Waypoint& waypoint = route->waypoints.emplace_back();
            waypoint.position = position;
            waypoint.name = L"WP";
        }
        m_voyage.setVoyage(route);
        std::map<int, QVariant> attributes;
        if (legEnd.isValid())
            attributes[0] = legEnd;
        m_voyage.setLastVoyageParameters(std::make_shared<sim::SimVoyageParameters>(attributes));
    }
    // The rotation the operation sets on the next heading change.
    double rotationOnChange()
    {
        std::size_t const before = count(mainScene(), "setRotation");
        // Toggles the heading between 1 and 2, so each call is a real change that makes the
        // operation run once.
        m_ship->setHdg(m_ship->hdg() == 1 ? 2 : 1, 0);
        auto const rotations = callsAfter(mainScene(), "setRotation", before);
        EXPECT_EQ(rotations.size(), 1u);
        return rotations.empty() ? kNaN : rotations.back().first.toDouble();
    }

    static inline QGeoCoordinate const kWaypoints[] = {{60.0, 4.8}, {60.05, 4.9}, {60.1, 4.9}};
};

TEST_F(LegUpTest, TheActiveLegIsUpAndAnUnusableLegShowsNorth)
{
    shipAt(kShip);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        choose(mode, 3, true);
        auto const subject = strategy();
        startVoyage(1);
        EXPECT_NEAR(rotationOnChange(), -kWaypoints[0].azimuthTo(kWaypoints[1]), 1e-9);
        startVoyage(2);
        EXPECT_NEAR(rotationOnChange(), -kWaypoints[1].azimuthTo(kWaypoints[2]), 1e-9);
        // Leg ends 0 and 3 fall outside the legs of three waypoints. A string or a missing value
        // gives no leg either, so each is expected to show north.
        for (QVariant const& legEnd : {QVariant(0), QVariant(3), QVariant("leg"), QVariant()}) {
            SCOPED_TRACE(legEnd.toString().toStdString());
            startVoyage(legEnd);
            EXPECT_DOUBLE_EQ(rotationOnChange(), 0.0);
        }
        startVoyage(1);
        EXPECT_NEAR(rotationOnChange(), -kWaypoints[0].azimuthTo(kWaypoints[1]), 1e-9) << "leg up stays bound";
        // Clears the voyage, so the next mode starts from the same empty state.
        m_voyage.setVoyage(nullptr);
    }
}

TEST_F(LegUpTest, WithoutAVoyageNorthIsUpUntilTheVoyageComesBack)
{
    shipAt(kShip);
    choose(1, 3, true);
    auto const subject = strategy();
    // With no voyage set, leg up still runs on the change but yields north.
    EXPECT_DOUBLE_EQ(rotationOnChange(), 0.0);
    startVoyage(2);
    EXPECT_NEAR(rotationOnChange(), -kWaypoints[1].azimuthTo(kWaypoints[2]), 1e-9)
        << "the leg comes back without a new selection";
}

} // namespace
} // namespace scenetest
