// The stand-in chart engine draws the targets of its AIS and ARPA managers as their target layers
// portray them: kind, orientation, vector, sleeping, lost, dangerous and selected targets, with
// the layer switches, the AIS filters, the labels and the vector length the scene was given.

#include "SimChartEngine.h"
#include "SimSiblings.h"
#include "SimTargetAlarms.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace scenetest {
namespace {

using sim::SimTarget;
using sim::TargetSymbol;

// Attribute codes for setAttribute: course and speed are set on both targets and own ship, heading
// on AIS targets, and name, CPA and TCPA are read into the symbol's label and its dangerous flag.
constexpr int kCog = 52002;
constexpr int kHdg = 52004;
constexpr int kSog = 52006;
constexpr int kName = 52043;
constexpr int kCpa = 52049;
constexpr int kTcpa = 52050;

// Turns a bare int into a scene parameter with a static_cast and no range check, so any code
// number passes through to setProperty.
PortrayalParameterScene parameter(int code)
{
    return static_cast<PortrayalParameterScene>(code);
}

// One SimSdkManager whose AIS and ARPA managers both feed m_scene, so targets added to either book
// appear in m_scene.targetSymbols() and m_scene.overlay().
class StandInTargetLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scene must be registered with both managers before targets are added; without that
        // the tests would see no symbols.
        m_engine->ais().setScenes({&m_scene});
        m_engine->arpa().setScenes({&m_scene});
        // Every test places its targets near 60.05 N 4.85 E, so this centre and the 1:50 000 scale
        // keep them and their vectors inside a 400 x 300 picture.
        m_scene.setCenter(QGeoCoordinate(60.05, 4.85));
        m_scene.setScale(50000);
    }
    // Adds an AIS target and gives it a position, an MMSI equal to its id and a station kind. It
    // returns the shared target so a test can keep changing its attributes, which the scene reads
    // on its next portrayal.
    std::shared_ptr<SimTarget> aisTarget(unsigned long mmsi, int kind, QGeoCoordinate const& position)
    {
        auto target = ais().add(SimTarget::Ais, mmsi);
        target->setPosition(position);
        target->setAttribute(SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(SimTarget::StationKind, kind);
        return target;
    }
    sim::SimTargetBook& ais() { return m_engine->ais().targets(); }
    sim::SimTargetBook& arpa() { return m_engine->arpa().targets(); }
    // Ids in the order the scene yields its symbols; the expectations below list AIS targets in
    // the order they were added, then the ARPA track.
    std::vector<std::uint64_t> shownIds() const
    {
        std::vector<std::uint64_t> ids;
        for (TargetSymbol const& symbol : m_scene.targetSymbols())
            ids.push_back(symbol.id);
        return ids;
    }
    // Reads the live symbols, not the throttled frame overlay. A missing id yields a
    // default-constructed TargetSymbol, so checks on it compare against defaults instead of
    // crashing.
    TargetSymbol symbol(std::uint64_t id) const
    {
        std::vector<TargetSymbol> const symbols = m_scene.targetSymbols();
        auto const found = std::find_if(symbols.begin(), symbols.end(), [id](auto const& s) { return s.id == id; });
        return found == symbols.end() ? TargetSymbol{} : *found;
    }
    // The scene size is set to the picture's size before the overlay is taken. Clearing only the
    // targets leaves chart and own ship as they are, so comparing drawn(true) with drawn(false)
    // isolates what the targets add.
    QImage drawn(bool withTargets) const
    {
        sim::ChartView view = m_scene.view();
        view.size = QSizeF(400, 300);
        m_scene.setSize(view.size);
        QImage image(400, 300, QImage::Format_ARGB32);
        QPainter painter(&image);
        sim::SceneOverlay overlay = m_scene.overlay();
        if (!withTargets)
            overlay.targets.clear();
        sim::paintChart(painter, view, *m_scene.chart(), {}, overlay);
        return image;
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    // Mutable because the const drawn() calls setSize on it.
    mutable sim::SimSdkScene m_scene;
};

TEST_F(StandInTargetLayersTest, EveryAisAndArpaTargetIsDrawnWhereItIsWithItsKind)
{
    struct Case {
        unsigned long id;
        int kind;
        TargetSymbol::Kind drawnAs;
    };
    Case const cases[] = {{257000001, SimTarget::ClassA, TargetSymbol::Kind::Vessel},
                          {257000002, SimTarget::ClassB, TargetSymbol::Kind::Vessel},
                          {2570003, SimTarget::BaseStation, TargetSymbol::Kind::BaseStation},
                          {111257004, SimTarget::SarAircraft, TargetSymbol::Kind::SarAircraft},
                          {970000005, SimTarget::SartDevice, TargetSymbol::Kind::Sart},
                          {992570006, SimTarget::Aton, TargetSymbol::Kind::Aton},
                          {992570007, SimTarget::VirtualAton, TargetSymbol::Kind::VirtualAton}};
    // The += runs before each use, so the seven AIS targets stand at 60.034, 60.038, ... 60.058 N,
    // 0.004 degrees apart.
    double latitude = 60.03;
    for (Case const& c : cases)
        aisTarget(c.id, c.kind, QGeoCoordinate(latitude += 0.004, 4.85));
    // Id 4 shares no number with the AIS ids, so symbol(4) can only find the ARPA track.
    arpa().add(SimTarget::Arpa, 4)->setPosition(QGeoCoordinate(60.05, 4.80));
    for (Case const& c : cases)
        EXPECT_EQ(symbol(c.id).kind, c.drawnAs) << c.id;
    EXPECT_EQ(symbol(4).kind, TargetSymbol::Kind::Arpa);
    EXPECT_EQ(symbol(4).position, QGeoCoordinate(60.05, 4.80));
    // Seven AIS targets plus one ARPA track: eight symbols.
    EXPECT_EQ(m_scene.targetSymbols().size(), std::size(cases) + 1);
    EXPECT_NE(drawn(true), drawn(false)) << "the targets add to the picture";
}

TEST_F(StandInTargetLayersTest, TheSymbolTurnsToTheHeadingOrTheCourseAndActiveTargetsCarryAVector)
{
    auto const target = aisTarget(257000001, SimTarget::ClassA, QGeoCoordinate(60.05, 4.85));
    target->setAttribute(kCog, 90.0);
    target->setAttribute(kSog, 12.0);
    // With no heading given, the symbol turns to the course.
    EXPECT_DOUBLE_EQ(symbol(257000001).orientation(), 90.0);
    target->setAttribute(kHdg, 80.0);
    EXPECT_DOUBLE_EQ(symbol(257000001).orientation(), 80.0);
    // 511 is the heading AIS sends when it has none.
    target->setAttribute(kHdg, 511.0);
    // A heading of 511 falls back to the course again.
    EXPECT_DOUBLE_EQ(symbol(257000001).orientation(), 90.0);
    // A new AIS target is sleeping until setActivation turns it active.
    EXPECT_TRUE(symbol(257000001).sleeping);

    // A sleeping target is drawn without a vector; an active one with it.
    QImage const sleeping = drawn(true);
    ASSERT_TRUE(ais().setActivation(257000001, true));
    EXPECT_FALSE(symbol(257000001).sleeping);
    QImage const active = drawn(true);
    EXPECT_NE(active, sleeping);
    // The vector runs east from the symbol over the vector length: 12 kn for 6 min is 1.2 NM.
    sim::ChartView view = m_scene.view();
    view.size = QSizeF(400, 300);
    QPointF const at = view.toPixel(QGeoCoordinate(60.05, 4.85));
    // At the default vector time the test uses, 6 min: 12 kn x 0.1 h = 1.2 NM, converted to pixels
    // at the view's scale.
    double const reach = 1.2 * view.pixelsPerNauticalMile();
    // Pixels that differ in a band along the vector's far part, beyond the symbol.
    auto const changedAlongVector = [&](QImage const& image) {
        int changed = 0;
        // The band runs from half to nine tenths of the vector's reach and two rows either side of
        // its line, so the symbol itself, which both pictures share, falls outside it.
        for (int x = int(at.x() + reach * 0.5); x < int(at.x() + reach * 0.9); ++x) {
            for (int y = int(at.y()) - 2; y <= int(at.y()) + 2; ++y)
                changed += image.pixel(x, y) != sleeping.pixel(x, y);
        }
        return changed;
    };
    EXPECT_GT(changedAlongVector(active), 20);

    // A 60 s vector at 12 kn reaches 0.2 NM, short of the band's start at 0.6 NM, so the band then
    // matches the sleeping picture exactly.
    m_scene.setProperty(parameter(3007), 60); // seconds, as the module gives the vector time
    EXPECT_DOUBLE_EQ(symbol(257000001).vectorSeconds, 60.0);
    EXPECT_EQ(changedAlongVector(drawn(true)), 0) << "a shorter vector";
}

// The module gives the main scene one vector time for own ship, AIS and ARPA targets, in seconds
// (parameters 1003, 3007 and 2001 all 360 for 6 min): each vector reaches as far as its speed
// over ground sails in that time, at the scene's scale.
TEST_F(StandInTargetLayersTest, EveryVectorIsAsLongAsItsSpeedSailsInTheVectorTime)
{
    // All three codes get the same 360 s, so own ship, the AIS target and the ARPA track must draw
    // vectors of equal length.
    for (int code : {1003, 3007, 2001})
        m_scene.setProperty(parameter(code), 360);
    QGeoCoordinate const here(60.05, 4.85);
    constexpr double kKnots = 9.1;
    auto const sailing = [&](sim::SimTarget& target) {
        target.setPosition(here);
        target.setAttribute(kCog, 90.0);
        target.setAttribute(kSog, kKnots);
    };
    // The AIS target must be activated, because a sleeping target carries no vector.
    sailing(*aisTarget(257223450, SimTarget::ClassA, here));
    ASSERT_TRUE(ais().setActivation(257223450, true));
    sailing(*arpa().add(SimTarget::Arpa, 1));
    // Own ship joins the scene only now; ownship(0) is the manager's first ship and takes the same
    // course and speed.
    m_engine->ownship().setScenes({&m_scene});
    std::shared_ptr<sim::SimOwnship> const ship = m_engine->ownship().ownship(0);
    ship->setPosition(here);
    ship->setAttribute(VesselAttributeCode(kCog), 90.0);
    ship->setAttribute(VesselAttributeCode(kSog), kKnots);

    sim::ChartView view = m_scene.view();
    view.size = QSizeF(400, 300);
    m_scene.setSize(view.size);
    QPointF const at = view.toPixel(here);
    // 9.1 kn x 6 min / 60 = 0.91 NM, times the scale's pixels per nautical mile.
    double const expected = kKnots * 6.0 / 60.0 * view.pixelsPerNauticalMile();
    // If the vector ran off the picture, reach() would stop at the picture's edge and measure the
    // edge, not the vector.
    ASSERT_LT(expected, (view.size.width() - at.x()) * 0.8) << "the vector must end inside the picture";
    sim::SceneOverlay const all = m_scene.overlay();
    auto const picture = [&](sim::SceneOverlay const& overlay) {
        QImage image(view.size.toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        sim::paintChart(painter, view, *m_scene.chart(), {}, overlay);
        return image;
    };
    // The picture with no own ship and no targets is the baseline each vector is measured against.
    sim::SceneOverlay nothing = all;
    nothing.ownShip.reset();
    nothing.targets.clear();
    QImage const bare = picture(nothing);
    // The last pixel east of the symbol, on its row, that the symbol changed.
    auto const reach = [&](sim::SceneOverlay const& overlay) {
        QImage const drawn = picture(overlay);
        int last = -1;
        for (int x = int(at.x()); x < drawn.width(); ++x) {
            for (int y = int(at.y()) - 1; y <= int(at.y()) + 1; ++y) {
                if (drawn.pixel(x, y) != bare.pixel(x, y))
                    last = x;
            }
        }
        return last - at.x();
    };
    struct Case {
        char const* name;
        std::function<void(sim::SceneOverlay&)> keep;
    };
    // Each case strips the overlay down to one vector drawer; the ASSERT below checks that exactly
    // one remains, so no other vector can lengthen the reach.
    Case const cases[] = {
        {"own ship", [](sim::SceneOverlay& o) { o.targets.clear(); }},
        {"the AIS target", [](sim::SceneOverlay& o) {
             o.ownShip.reset();
             o.targets.erase(std::remove_if(o.targets.begin(), o.targets.end(),
                                            [](TargetSymbol const& t) { return t.id != 257223450; }),
                             o.targets.end());
         }},
        {"the ARPA target", [](sim::SceneOverlay& o) {
             o.ownShip.reset();
             o.targets.erase(std::remove_if(o.targets.begin(), o.targets.end(),
                                            [](TargetSymbol const& t) { return t.id != 1; }),
                             o.targets.end());
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SceneOverlay overlay = all;
        c.keep(overlay);
        ASSERT_EQ(overlay.targets.size() + (overlay.ownShip ? 1 : 0), 1u);
        // A dash of the line may end a few pixels short of the vector's end.
        EXPECT_NEAR(reach(overlay), expected, 6.0) << "0.91 NM is " << expected << " pixels";
    }
}

TEST_F(StandInTargetLayersTest, LostDangerousAndSelectedTargetsAreMarked)
{
    auto const target = aisTarget(257000001, SimTarget::ClassA, QGeoCoordinate(60.05, 4.85));
    target->setAttribute(kCpa, 0.2);
    // TCPA is given in minutes and the limit in seconds: 5 min = 300 s, inside the 600 s limit,
    // and the CPA of 0.2 NM is inside 0.5 NM.
    target->setAttribute(kTcpa, 5.0); // minutes
    EXPECT_FALSE(symbol(257000001).dangerous) << "no limits given yet";
    m_engine->ais().setProperty(AisProperties(2014), 0.5);   // CPA limit, NM
    m_engine->ais().setProperty(AisProperties(2015), 600);   // TCPA limit, s
    // Both limits are now set and both are met, so the target counts as dangerous.
    EXPECT_TRUE(symbol(257000001).dangerous);
    // 11 min = 660 s, beyond the 600 s limit.
    target->setAttribute(kTcpa, 11.0);
    EXPECT_FALSE(symbol(257000001).dangerous) << "beyond the TCPA limit";
    // A negative TCPA means the closest point is already behind, so the target is not dangerous.
    target->setAttribute(kTcpa, -1.0);
    EXPECT_FALSE(symbol(257000001).dangerous) << "passed";
    target->setAttribute(kTcpa, 5.0);
    m_engine->ais().setProperty(AisProperties(2041), true);
    // The CPA and TCPA values still meet the limits, yet with property 2041 on the target is not
    // dangerous.
    EXPECT_FALSE(symbol(257000001).dangerous) << "CPA and TCPA not calculated";

    EXPECT_FALSE(symbol(257000001).selected);
    ASSERT_TRUE(ais().mark(257000001, true));
    EXPECT_TRUE(symbol(257000001).selected);

    target->setAttribute(SimTarget::Lost, true);
    EXPECT_TRUE(symbol(257000001).lost);
}

// A radar track carries its CPA and TCPA under codes of its own: by them it is drawn dangerous and
// sounds the CPA/TCPA alarm, once, while the ARPA manager has the alarm on; a lost track within the
// lost-target zone sounds "Lost target" until it leaves the manager.
TEST_F(StandInTargetLayersTest, ARadarTrackIsDangerousByItsOwnCpaAndSoundsTheTargetAlarmsItsManagerHasOn)
{
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    // SimTargetAlarms compares each manager's book against its properties on each check() and
    // raises or clears standing alerts through the shared alerts manager.
    sim::SimTargetAlarms alarms(alerts, {{SimTarget::Ais, m_engine->ais().book(), m_engine->ais().properties()},
                                         {SimTarget::Arpa, m_engine->arpa().book(), m_engine->arpa().properties()}});
    auto const standing = [&alerts] {
        std::vector<std::pair<std::wstring, int>> texts;
        for (sim::StandingAlert const& alert : alerts->standing())
            texts.emplace_back(alert.text, alert.priority);
        return texts;
    };
    using Standing = std::vector<std::pair<std::wstring, int>>;
    // This track's CPA and TCPA go under 52047 and 52048, not kCpa and kTcpa: 1.5 min = 90 s is
    // inside the 120 s limit and 0.2 NM inside 0.5 NM.
    auto const track = arpa().add(SimTarget::Arpa, 3);
    track->setPosition(QGeoCoordinate(60.05, 4.85));
    track->setAttribute(52070, 3);     // track number
    track->setAttribute(52047, 0.2);   // CPA, NM
    track->setAttribute(52048, 1.5);   // TCPA, minutes
    track->setAttribute(SimTarget::DistanceNm, 0.6);
    m_engine->arpa().setProperty(ARPAProperties(2014), 0.5);
    m_engine->arpa().setProperty(ARPAProperties(2015), 120);
    EXPECT_TRUE(symbol(3).dangerous);
    alarms.check();
    // Being dangerous is not enough: nothing stands while the alarm property 2073 is off.
    EXPECT_EQ(standing(), Standing{}) << "the alarm is off";

    m_engine->arpa().setProperty(ARPAProperties(2073), true);
    alarms.check();
    // A second check with nothing changed must not raise again: the standing list holds one entry
    // and the call log shows a single raise.
    alarms.check();
    // Each standing entry is the alarm's text with the track number appended, here 3, and a
    // priority: 2 for CPA/TCPA, 1 for a lost target below.
    EXPECT_EQ(standing(), (Standing{{L"CPA/TCPA: 3", 2}}));
    int raises = 0;
    for (sim::AlertCall const& call : alerts->calls())
        raises += call.operation == "raise";
    EXPECT_EQ(raises, 1);
    // Switching the alarm off clears an alert that is already standing.
    m_engine->arpa().setProperty(ARPAProperties(2073), false);
    alarms.check();
    EXPECT_EQ(standing(), Standing{}) << "switched off";

    track->setAttribute(52083, 1u); // lost
    m_engine->arpa().setProperty(ARPAProperties(2072), true);
    // The track is 0.6 NM away, beyond a zone of 0.5 NM, so the lost alarm stays silent until the
    // zone grows to 1.0 NM.
    m_engine->arpa().setProperty(ARPAProperties(2019), 0.5);
    alarms.check();
    EXPECT_EQ(standing(), Standing{}) << "beyond the lost-target zone";
    m_engine->arpa().setProperty(ARPAProperties(2019), 1.0);
    alarms.check();
    EXPECT_EQ(standing(), (Standing{{L"Lost target: 3", 1}}));
    // Removing the track from its book clears its alert on the next check.
    arpa().remove(3);
    alarms.check();
    EXPECT_EQ(standing(), Standing{}) << "the track left its manager";
}

TEST_F(StandInTargetLayersTest, TheLayerSwitchesFiltersAndLabelsAreObeyed)
{
    aisTarget(257000001, SimTarget::ClassA, QGeoCoordinate(60.05, 4.85))->setAttribute(kName, QStringLiteral("NORDVIK"));
    aisTarget(258000002, SimTarget::ClassB, QGeoCoordinate(60.06, 4.85));
    aisTarget(992570003, SimTarget::Aton, QGeoCoordinate(60.07, 4.85));
    arpa().add(SimTarget::Arpa, 4)->setPosition(QGeoCoordinate(60.05, 4.80));
    // Only the class B target is activated, so 257000001 stays sleeping and the sleeping filter
    // below tells the two apart.
    ASSERT_TRUE(ais().setActivation(258000002, true));
    using Ids = std::vector<std::uint64_t>;
    EXPECT_EQ(shownIds(), (Ids{257000001, 258000002, 992570003, 4}));

    // Property 0 switches a manager's whole layer: with AIS off only the ARPA track remains, and
    // the reverse.
    m_engine->ais().setProperty(AisProperties(0), false);
    EXPECT_EQ(shownIds(), (Ids{4})) << "AIS layer off";
    m_engine->ais().setProperty(AisProperties(0), true);
    m_engine->arpa().setProperty(ARPAProperties(0), false);
    EXPECT_EQ(shownIds(), (Ids{257000001, 258000002, 992570003})) << "ARPA layer off";
    m_engine->arpa().setProperty(ARPAProperties(0), true);

    // The kind filters hold while filtering is on.
    m_scene.setProperty(parameter(3025), false);  // class B
    m_scene.setProperty(parameter(3019), false);  // real AtoN
    EXPECT_EQ(shownIds(), (Ids{257000001, 258000002, 992570003, 4}));
    // The two kind filters set false above change nothing until parameter 3034 is on; with it on,
    // the class B target and the real AtoN drop out.
    m_scene.setProperty(parameter(3034), true);
    EXPECT_EQ(shownIds(), (Ids{257000001, 4}));
    m_scene.setProperty(parameter(3034), false);

    // Only 257000001, the sleeping vessel, disappears; the activated class B target, the AtoN and
    // the ARPA track stay.
    m_scene.setProperty(parameter(3022), false);  // sleeping targets
    EXPECT_EQ(shownIds(), (Ids{258000002, 992570003, 4}));
    m_scene.setProperty(parameter(3022), true);

    EXPECT_EQ(symbol(257000001).label, "");
    // Parameter 3015 on writes the name alone, 3014 on adds the MMSI after a space, and a target
    // without a name then shows the MMSI alone.
    m_scene.setProperty(parameter(3015), true);
    EXPECT_EQ(symbol(257000001).label, "NORDVIK");
    m_scene.setProperty(parameter(3014), true);
    EXPECT_EQ(symbol(257000001).label, "NORDVIK 257000001");
    EXPECT_EQ(symbol(258000002).label, "258000002");
}

TEST_F(StandInTargetLayersTest, OnlyTheTargetsDrawnArePicked)
{
    aisTarget(257000001, SimTarget::ClassA, QGeoCoordinate(60.05, 4.85));
    // Picks within a box from 60.06 N 4.84 E to 60.04 N 4.86 E around the target and counts the
    // objects that yield a non-null target.
    auto const picked = [this] {
        std::list<std::shared_ptr<IChartObject>> objects;
        m_scene.objectsInRect(QGeoCoordinate(60.06, 4.84), QGeoCoordinate(60.04, 4.86), objects);
        return std::count_if(objects.begin(), objects.end(), [](auto const& object) {
            std::shared_ptr<ITarget> target;
            return object->getTarget(target) && target;
        });
    };
    EXPECT_EQ(picked(), 1);
    // Switching the AIS layer off removes the target from picking as well as from the picture.
    m_engine->ais().setProperty(AisProperties(0), false);
    EXPECT_EQ(picked(), 0);
}

// A target reports every few seconds and sails on between its reports: the frames portray the
// targets at most twice a second for that (N reports within the interval cost one portrayal),
// while what the operator or the book changes is in the next frame. Picking reads them as they are.
TEST_F(StandInTargetLayersTest, TheFramesPortrayTheTargetsAtMostTwiceASecondUnlessTheOperatorChangedThem)
{
    // An injected clock lets the test step time by hand, so the throttle below is tested without
    // real waiting.
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    m_scene.setClock([&now] { return now; });
    QGeoCoordinate const reported(60.05, 4.85);
    auto const target = aisTarget(257000001, SimTarget::ClassA, reported);
    auto const framed = [this](std::uint64_t id) {
        std::vector<TargetSymbol> const symbols = m_scene.overlay().targets;
        auto const found = std::find_if(symbols.begin(), symbols.end(), [id](auto const& s) { return s.id == id; });
        return found == symbols.end() ? TargetSymbol{} : *found;
    };
    EXPECT_EQ(framed(257000001).position, reported);
    // The portrayal counter is read after the first overlay, which already holds the reported
    // position.
    int const first = m_scene.frameTargetPortrayals();

    QGeoCoordinate latest = reported;
    // Twelve reports 40 ms apart take 480 ms, still under the half second since the last
    // portrayal, so the frame keeps the first position while symbol() reads each new one.
    for (int report = 1; report <= 12; ++report) {
        now += std::chrono::milliseconds(40);
        latest = QGeoCoordinate(60.05 + report * 1e-4, 4.85);
        target->setPosition(latest);
        target->setAttribute(kCog, 10.0 * report);
        EXPECT_EQ(framed(257000001).position, reported) << "report " << report << " waits for the next portrayal";
        EXPECT_EQ(symbol(257000001).position, latest) << "picking reads the report at once";
    }
    EXPECT_EQ(m_scene.frameTargetPortrayals(), first);
    // 480 + 20 = 500 ms: the next overlay portrays again, picking up the latest position and a
    // course of 10 x 12 = 120 degrees, and the counter rises by one for all twelve reports.
    now += std::chrono::milliseconds(20); // half a second since the portrayal
    EXPECT_EQ(framed(257000001).position, latest);
    EXPECT_DOUBLE_EQ(framed(257000001).cog, 120.0);
    EXPECT_EQ(m_scene.frameTargetPortrayals(), first + 1);

    struct Case {
        char const* name;
        std::function<void()> change;
        std::function<bool(TargetSymbol const&)> shown;
    };
    Case const cases[] = {
        {"a selection", [this] { ASSERT_TRUE(ais().mark(257000001, true)); },
         [](TargetSymbol const& s) { return s.selected; }},
        {"an activation", [this] { ASSERT_TRUE(ais().setActivation(257000001, true)); },
         [](TargetSymbol const& s) { return !s.sleeping; }},
        {"a label switched on", [this] { m_scene.setProperty(parameter(3014), true); },
         [](TargetSymbol const& s) { return s.label == "257000001"; }},
        {"the vector length", [this] { m_scene.setProperty(parameter(3007), 720); },
         [](TargetSymbol const& s) { return s.vectorSeconds == 720.0; }},
        {"a CPA limit of the manager", [this, &target] {
             target->setAttribute(kCpa, 0.2);
             target->setAttribute(kTcpa, 5.0);
             m_engine->ais().setProperty(AisProperties(2014), 0.5);
             m_engine->ais().setProperty(AisProperties(2015), 600);
         }, [](TargetSymbol const& s) { return s.dangerous; }},
        {"a target joining", [this] { aisTarget(257000002, SimTarget::ClassA, QGeoCoordinate(60.06, 4.86)); },
         [&framed](TargetSymbol const&) { return framed(257000002).id == 257000002; }},
    };
    // Each step advances the clock by only 10 ms, far short of the half second, so the change must
    // show because the operator or the book made it, not because the timer ran out.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        now += std::chrono::milliseconds(10);
        c.change();
        EXPECT_TRUE(c.shown(framed(257000001)));
    }
    // Own ship's moves and the other scene properties leave the targets' portrayal as it was.
    int const before = m_scene.frameTargetPortrayals();
    now += std::chrono::milliseconds(10);
    // Another scene property and a new centre must not force a new portrayal; framed() reads the
    // overlay so the counter has a chance to rise.
    m_scene.setProperty(PortrayalParameterScene(1011), true);
    m_scene.setCenter(QGeoCoordinate(60.06, 4.85));
    framed(257000001);
    EXPECT_EQ(m_scene.frameTargetPortrayals(), before);
}

} // namespace
} // namespace scenetest
