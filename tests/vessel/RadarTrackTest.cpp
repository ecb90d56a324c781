// The stand-in radar's tracks as the target card reads them: number, name, CPA and TCPA, course,
// speed, bearings, distance, status and the reference flag, for a track on a vessel and one on a
// fixed echo, and a track whose vessel has left; open water gives no echo to track.

#include "SimRadarKeys.h"
#include "SimRadarPicture.h"
#include "SimSiblings.h"
#include "SimTraffic.h"
#include "TestSupport.h"
#include "vessel/RadarTargetModel.h"
#include "vessel/Targets.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

class RadarTrackTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Own ship at 60° N 5° E heading 030 and steering north at 10 knots; a vessel three miles
        // ahead steering south at 10 knots.
        m_motion.clock = [this] { return m_seconds; };
        // Own ship comes from this callback instead of the motion model; returning true marks the
        // position as available.
        m_motion.ownShip = [this](sim::TrafficMotion::OwnShip& ship) {
            ship.position = QGeoCoordinate(60.0, 5.0);
            ship.course = 0.0;
            ship.speed = 10.0;
            return true;
        };
        QString const path = m_dir.filePath("traffic.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Buoys (aids to navigation) two miles ahead and in a row six miles north give fixed echoes.
        file.write(R"({"targets": [{"mmsi": 257112340, "kind": 2, "latitude": 60.05, "longitude": 5.0,
                                    "course": 180.0, "speed": 10.0, "name": "NORDLYS"},
                                   {"mmsi": 992571001, "kind": 7, "latitude": 60.0333333333, "longitude": 5.0},
                                   {"mmsi": 992571002, "kind": 7, "latitude": 60.1, "longitude": 5.1},
                                   {"mmsi": 992571003, "kind": 7, "latitude": 60.1, "longitude": 5.2},
                                   {"mmsi": 992571004, "kind": 7, "latitude": 60.1, "longitude": 5.3}]})");
        file.close();
        QString error;
        // The traffic fills m_ais; on failure the loader's error text is printed.
        ASSERT_TRUE(sim::loadTraffic(path, *m_ais, error, m_motion)) << error.toStdString();
        // New tracks go into m_arpa, and m_ais gives the radar the traffic it echoes.
        m_radar.setTrackedTargets(m_arpa, m_ais);
        m_radar.setOwnShip(m_motion, [this](double& heading) {
            heading = m_heading;
            // A non-finite heading makes the callback return false, so the radar has no own
            // heading.
            return std::isfinite(m_heading);
        });
        m_card.setTargetsAccess([this] { return &m_targets; });
    }
    ClickedPosInfo click(double latitude, double longitude) const
    {
        ClickedPosInfo info{};
        info.latitude = latitude;
        info.longitude = longitude;
        // Worked case: the search radius is 0.3, and a click 0.35′ (0.35 NM) beyond the vessel
        // misses her.
        info.searchRadius = 0.3;
        return info;
    }
    std::shared_ptr<ITarget> track(unsigned long number) const { return m_arpa->target(number); }
    QVariantMap card(unsigned long number)
    {
        // The card shows whichever target is selected, so the track is selected before the map is
        // read.
        m_targets.selectTargetInt(track(number));
        return m_card.getSelectedTargetData();
    }
    void setClickMode(int mode)
    {
        // Mode 1 makes each newly acquired track a reference target, as
        // InReferenceModeEachNewTrackIsTheNextReferenceTarget checks.
        m_radar.onEvent(48, velmora::event_dispatch::EventIdentity::empty(),
                        RadarSettingMsg{1, sim::SimRadarKeys::ARPA_ClickedPosInfo_Mode_id, mode});
    }

    testsupport::TempDir m_dir;
    double m_seconds = 0.0;
    double m_heading = 30.0;
    sim::TrafficMotion m_motion;
    std::shared_ptr<sim::SimTargetBook> m_ais = std::make_shared<sim::SimTargetBook>();
    std::shared_ptr<sim::SimTargetBook> m_arpa = std::make_shared<sim::SimTargetBook>();
    sim::SimRadar m_radar;
    velmora::ecs::vessel::Targets m_targets{nullptr};
    velmora::ecs::gui::RadarTargetModel m_card;
};

TEST_F(RadarTrackTest, ATrackOnAVesselShowsHerMotionAndClosestApproach)
{
    // The click is 0.001° south of the vessel at 60.05, well inside the search radius.
    ASSERT_TRUE(m_radar.acquireTrackerTarget(-1, click(60.049, 5.0)));
    QVariantMap const data = card(1);
    EXPECT_EQ(data.value("number").toInt(), 1);
    EXPECT_EQ(data.value("name").toString(), "TT 1");
    EXPECT_EQ(data.value("Status").toUInt(), 3u) << "tracking";
    EXPECT_EQ(data.value("isRef").toBool(), false);
    EXPECT_EQ(data.value("refValue").toUInt(), 0u);
    EXPECT_DOUBLE_EQ(data.value("cog").toDouble(), 180.0);
    EXPECT_DOUBLE_EQ(data.value("sog").toDouble(), 10.0);
    EXPECT_NEAR(data.value("dist").toDouble(), 3.0, 0.02);
    EXPECT_NEAR(data.value("brgTrue").toDouble(), 0.0, 0.01);
    // Worked case: true bearing 0 minus heading 30 gives −30, which wraps to 330.
    EXPECT_NEAR(data.value("brgRel").toDouble(), 330.0, 0.01) << "true bearing less own ship's heading";
    EXPECT_NEAR(data.value("cpa").toDouble(), 0.0, 0.01);
    EXPECT_EQ(data.value("tcpa").toString(), "9 min 1 sec") << "three miles closing at twenty knots";
    EXPECT_NEAR(data.value("lat").toDouble(), 60.05, 1e-9);

    // Without own ship's heading there is no relative bearing; everything else stays.
    m_heading = std::nan("");
    QVariantMap const headless = card(1);
    EXPECT_FALSE(headless.contains("brgRel"));
    EXPECT_TRUE(headless.contains("brgTrue"));
}

TEST_F(RadarTrackTest, ATrackOnAFixedEchoStaysAndMeasuresFromOwnShip)
{
    ClickedPosInfo info = click(60.0 + 2.0 / 60.0, 5.0);
    info.distance = 2.0;
    ASSERT_TRUE(m_radar.acquireTrackerTarget(-1, info));
    // A minute passes, yet the echo stays at its position.
    m_seconds = 60.0;
    QVariantMap const data = card(1);
    EXPECT_NEAR(data.value("lat").toDouble(), 60.0 + 2.0 / 60.0, 1e-9) << "a fixed echo does not move";
    ASSERT_TRUE(data.contains("sog"));
    EXPECT_DOUBLE_EQ(data.value("sog").toDouble(), 0.0);
    EXPECT_EQ(data.value("Status").toUInt(), 3u);
    EXPECT_NEAR(data.value("cpa").toDouble(), 0.0, 0.01) << "own ship steers straight at it";
    EXPECT_NEAR(data.value("brgRel").toDouble(), 330.0, 0.01);
    // Two miles at own ship's ten knots.
    EXPECT_TRUE(data.value("tcpa").toString().startsWith("12 min")) << data.value("tcpa").toString().toStdString();
}

TEST_F(RadarTrackTest, OpenWaterGivesNoEchoAndNothingIsAcquired)
{
    // A mile east of the buoy two miles ahead, and just beyond the search radius of the vessel.
    ClickedPosInfo const openWater = click(60.0 + 2.0 / 60.0, 5.0 + 2.0 / 60.0);
    // Shifted 0.35′ north of the vessel at 60.05, so the click falls outside the 0.3 radius.
    ClickedPosInfo besideTheVessel = click(60.05, 5.0);
    besideTheVessel.latitude += 0.35 / 60.0;
    for (ClickedPosInfo const& info : {openWater, besideTheVessel}) {
        EXPECT_FALSE(m_radar.acquireTrackerTarget(-1, info));
        // Failed acquisitions add no track and use up no number.
        EXPECT_EQ(m_arpa->size(), 0u);
    }
    // The next track acquired on an echo is still the first.
    ASSERT_TRUE(m_radar.acquireTrackerTarget(-1, click(60.049, 5.0)));
    EXPECT_EQ(card(1).value("name").toString(), "TT 1");
}

TEST_F(RadarTrackTest, AVesselThatLeftTheTrafficLeavesItsTrackLost)
{
    ASSERT_TRUE(m_radar.acquireTrackerTarget(-1, click(60.049, 5.0)));
    EXPECT_EQ(card(1).value("Status").toUInt(), 3u);
    // Once the vessel is gone from m_ais, the track's status drops from 3 to 1.
    m_ais->clear();
    EXPECT_EQ(card(1).value("Status").toUInt(), 1u);
}

TEST_F(RadarTrackTest, InReferenceModeEachNewTrackIsTheNextReferenceTarget)
{
    // Track 1 is acquired in the default mode, so it is not a reference target.
    ASSERT_TRUE(m_radar.acquireTrackerTarget(1, click(60.049, 5.0)));
    setClickMode(1);
    ASSERT_TRUE(m_radar.acquireTrackerTarget(1, click(60.1, 5.1)));
    ASSERT_TRUE(m_radar.acquireTrackerTarget(-1, click(60.1, 5.2))) << "radar -1 is the current radar, radar 1";
    setClickMode(0);
    ASSERT_TRUE(m_radar.acquireTrackerTarget(1, click(60.1, 5.3)));
    struct Case {
        unsigned long track;
        bool reference;
        unsigned value;
    };
    // References are numbered in the order they were acquired (1, 2); tracks outside reference
    // mode read 0.
    for (Case const& c : {Case{1, false, 0}, Case{2, true, 1}, Case{3, true, 2}, Case{4, false, 0}}) {
        QVariantMap const data = card(c.track);
        EXPECT_EQ(data.value("isRef").toBool(), c.reference) << c.track;
        EXPECT_EQ(data.value("refValue").toUInt(), c.value) << c.track;
    }
}

} // namespace

namespace {

// The radar picture over open water: the traffic within the range gives echoes, beyond it none.
TEST(RadarPictureTest, TheTrafficWithinRangeGivesEchoesAwayFromLand)
{
    sim::ChartView view;
    view.centre = QGeoCoordinate(60.0, 5.0);
    view.scale = 60000;
    view.size = QSizeF(600, 600);
    // Composing from an empty list gives a chart with no land, so only the echoes are painted.
    std::shared_ptr<sim::SimChartData const> const openWater = sim::SimChartData::compose({});
    sim::RadarPicture picture;
    picture.centre = view.centre;
    picture.rangeNm = 1.0;
    picture.colour = QColor(40, 230, 60);
    // Both echoes lie on bearing 045, at 0.5 NM and 1.5 NM, either side of the 1 NM range.
    QGeoCoordinate const near = view.centre.atDistanceAndAzimuth(0.5 * 1852, 45);
    QGeoCoordinate const far = view.centre.atDistanceAndAzimuth(1.5 * 1852, 45);
    picture.echoes = {near, far};

    QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    sim::paintRadarPicture(painter, view, *openWater, picture);
    painter.end();

    // The far echo is inside the image, so its transparency comes from the range and not from
    // falling off the picture.
    ASSERT_TRUE(image.rect().contains(view.toPixel(far).toPoint()));
    QColor const atNear = image.pixelColor(view.toPixel(near).toPoint());
    EXPECT_GT(atNear.alpha(), 100);
    EXPECT_GT(atNear.green(), 2 * atNear.red()) << "in the overlay colour";
    EXPECT_EQ(image.pixelColor(view.toPixel(far).toPoint()).alpha(), 0) << "beyond the range";
}

} // namespace
