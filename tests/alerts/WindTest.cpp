// The wind shown: relative wind turned into true and theoretical wind with own ship's heading and
// speed through the water, the units, the Beaufort number, and the references received lately.

#include "TestSupport.h"
#include "alerts/WindModelController.h"
#include "alerts/WindQmlModel.h"
#include "sensors/Sensors.h"
#include "vessel/OwnShip.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using velmora::ecs::gui::WindModelController;
using velmora::ecs::gui::WindQmlModel;
using velmora::sensors::AnemometerData;
using velmora::sensors::SensorDataEvent;
using velmora::sensors::SwitchSensor;

// Stands for a missing heading and for a Beaufort input with no value.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

class WindTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        Test::SetUp();
        // The controller reads the ship and the sensors through these callbacks, and uses m_now in
        // milliseconds as its clock.
        m_controller.setAccess({[this] { return &m_ship; }, [this] { return &m_sensors; }});
        m_controller.setClock([this] { return m_now; });
        // Access and clock are set before initialize.
        m_controller.initialize();
    }
    // Sends one anemometer datum from sensor "wind-1" through the sensors' signal; it defaults to
    // relative wind in knots.
    void wind(float speed, float angle, AnemometerData::WindType reference = AnemometerData::RelativeWind,
              int unit = AnemometerData::Knots)
    {
        auto datum = std::make_shared<AnemometerData>();
        datum->speed = speed;
        datum->angle = angle;
        datum->reference = reference;
        datum->unit = unit;
        SensorDataEvent event;
        event.datatype = velmora::sensors::Anemometer;
        event.data = datum;
        event.sensorId = "wind-1";
        emit m_sensors.sensorDataReceived(event);
    }
    void ship(double heading, double stw)
    {
        emit m_ship.hdgChanged(heading);
        emit m_ship.stwChanged(stw);
    }
    void show(WindQmlModel::WindTypes type) { emit m_model.displayWindTypeChanged(type); }
    // Calls the controller's timeout by name through the meta-object system, as its timer would.
    void tick() { QMetaObject::invokeMethod(&m_controller, "timeout"); }

    std::int64_t m_now = 1'000'000;
    velmora::ecs::sensorsProc::Sensors m_sensors{nullptr};
    velmora::ecs::vessel::OwnShip m_ship{nullptr};
    WindQmlModel m_model;
    WindModelController m_controller{&m_model, nullptr};
};

TEST_F(WindTest, RelativeWindGivesTrueAndTheoreticalWind)
{
    struct Case {
        char const* what;
        float speed;
        float angle;
        int unit;
        double heading;
        double stw;
        WindQmlModel::WindTypes shown;
        double expectedSpeed;
        double expectedAngle;
    };
    // Worked values: 10 m/s is 19.44 kn. True angle at rest is 90 + heading 30 = 120. Abeam at 10
    // kn against 10 kn of ship speed gives sqrt(200) = 14.142 kn from 135. With no apparent wind,
    // the true wind is the ship's 8 kn from astern: 10 + 180 = 190. Theoretical angles stay
    // relative to the bow, so heading 40 still gives 120.
    Case const cases[] = {
        {"relative wind at rest", 10, 90, AnemometerData::MetresPerSecond, 30, 0, WindQmlModel::WIND_RELATIVE, 19.44,
         90},
        {"true wind at rest", 10, 90, AnemometerData::MetresPerSecond, 30, 0, WindQmlModel::WIND_TRUE, 19.44, 120},
        {"theoretical wind at rest", 10, 90, AnemometerData::MetresPerSecond, 30, 0, WindQmlModel::WIND_THEORETICAL,
         19.44, 90},
        {"no true wind: the heading", 10, 0, AnemometerData::Knots, 25, 10, WindQmlModel::WIND_TRUE, 0, 25},
        {"abeam to starboard", 10, 90, AnemometerData::Knots, 0, 10, WindQmlModel::WIND_TRUE, 14.142, 135},
        {"abeam to port", 10, 270, AnemometerData::Knots, 0, 10, WindQmlModel::WIND_TRUE, 14.142, 225},
        {"as fast as the ship, forward", 10, 60, AnemometerData::Knots, 0, 10, WindQmlModel::WIND_TRUE, 10, 120},
        {"theoretical, forward", 10, 60, AnemometerData::Knots, 40, 10, WindQmlModel::WIND_THEORETICAL, 10, 120},
        {"no apparent wind while sailing", 0, 0, AnemometerData::Knots, 10, 8, WindQmlModel::WIND_TRUE, 8, 190},
        {"km/h", 18.52f, 90, AnemometerData::KilometresPerHour, 30, 0, WindQmlModel::WIND_RELATIVE, 10, 90},
        {"unit 2 is knots", 12, 45, 2, 30, 0, WindQmlModel::WIND_RELATIVE, 12, 45},
    };
    for (Case const& c : cases) {
        // The ship state is sent before the datum, so each datum is turned with this case's
        // heading and speed.
        ship(c.heading, c.stw);
        wind(c.speed, c.angle, AnemometerData::RelativeWind, c.unit);
        show(c.shown);
        WindQmlModel::WindInfo const info = m_model.currentWindInfo();
        EXPECT_EQ(info.type, c.shown) << c.what;
        EXPECT_NEAR(info.speed, c.expectedSpeed, 0.01) << c.what;
        EXPECT_NEAR(info.angle, c.expectedAngle, 1e-6) << c.what;
    }
}

TEST_F(WindTest, TrueWindIsDrawnToNorthOnlyWithAHeading)
{
    wind(10, 90);
    show(WindQmlModel::WIND_TRUE);
    // True wind needs the heading; until one arrives, windInfo is empty and nordAngle holds 361.
    EXPECT_TRUE(m_model.windInfo().isEmpty()) << "the heading is not known yet";
    EXPECT_EQ(m_model.nordAngle(), 361.0);

    ship(30, 0);
    // windInfo holds the speed, the true angle, the bow-up drawing angle, the Beaufort number (10
    // kn gives 3) and the type. nordAngle is 360 - 30 = 330.
    QVariantList const info = m_model.windInfo();
    EXPECT_DOUBLE_EQ(info[0].toDouble(), 10.0);
    ASSERT_EQ(info.size(), 5);
    EXPECT_DOUBLE_EQ(info[1].toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(info[2].toDouble(), 90.0) << "the rose is drawn bow up";
    EXPECT_EQ(info[3].toInt(), 3) << "10 kn";
    EXPECT_EQ(info[4].toInt(), WindQmlModel::WIND_TRUE);
    EXPECT_DOUBLE_EQ(m_model.nordAngle(), 330.0);

    // A true-wind sensor needs no heading, but without one it cannot be drawn on the rose.
    wind(10, 200, AnemometerData::TrueWind);
    // A NaN heading leaves the true sensor's 200 in place, but the drawing angle and nordAngle
    // fall back to 361.
    ship(kNaN, 0);
    ASSERT_EQ(m_model.windInfo().size(), 5);
    EXPECT_EQ(m_model.windInfo()[1].toDouble(), 200.0);
    EXPECT_EQ(m_model.windInfo()[2].toDouble(), 361.0);
    EXPECT_EQ(m_model.nordAngle(), 361.0);
}

TEST_F(WindTest, BeaufortNumbers)
{
    struct Case {
        double knots;
        int force;
    };
    // Lower bounds of forces: 0.6 kn starts force 1, 3 kn starts 2, 64 kn starts 12. NaN gives -1.
    Case const cases[] = {{0.59, 0}, {0.6, 1}, {2.99, 1}, {3, 2}, {33.9, 7}, {63.9, 11}, {64, 12}, {kNaN, -1}};
    for (Case const& c : cases)
        EXPECT_EQ(m_model.getBeaufortScale(c.knots), c.force) << c.knots;
}

TEST_F(WindTest, AReferenceExpiresAtTheFirstTickAfterFiveSeconds)
{
    QSignalSpy available(&m_model, &WindQmlModel::availableWindTypesChanged);
    EXPECT_FALSE(m_model.windAvailable());
    wind(10, 90);
    EXPECT_TRUE(m_model.windAvailable());
    EXPECT_EQ(m_model.availableWindTypes(),
              (QSet<WindQmlModel::WindTypes>{WindQmlModel::WIND_TRUE, WindQmlModel::WIND_RELATIVE,
                                             WindQmlModel::WIND_THEORETICAL}));
    // A first true-wind datum adds the second emission; a repeated reference adds none.
    wind(10, 200, AnemometerData::TrueWind);
    EXPECT_EQ(available.count(), 2) << "a new reference only";
    wind(10, 210, AnemometerData::TrueWind);
    EXPECT_EQ(available.count(), 2);

    m_now += 3000;
    wind(10, 220, AnemometerData::TrueWind);
    // At 1,005,000 the relative datum is exactly 5000 ms old, which does not expire it.
    m_now += 2000;
    tick();
    EXPECT_EQ(available.count(), 2) << "exactly five seconds is not over";
    // One millisecond more expires the relative reference, leaving only true wind, which is 2001
    // ms old.
    m_now += 1;
    tick();
    EXPECT_EQ(m_model.availableWindTypes(), QSet<WindQmlModel::WindTypes>{WindQmlModel::WIND_TRUE});
    EXPECT_FALSE(m_model.isWindTypeAvailable(WindQmlModel::WIND_RELATIVE));
    EXPECT_TRUE(m_model.windAvailable()) << "the wind stays until its source is gone";

    // The true datum is now 8001 ms old and expires too.
    m_now += 6000;
    tick();
    EXPECT_TRUE(m_model.availableWindTypes().isEmpty());
    // The last datum is still shown when chosen.
    show(WindQmlModel::WIND_TRUE);
    EXPECT_EQ(m_model.currentWindInfo().angle, 220.0);
}

TEST_F(WindTest, OnlyALostSourceEndsTheWind)
{
    wind(10, 90);
    // Switching to another anemometer keeps the wind available.
    emit m_sensors.sensorSwitched(SwitchSensor{velmora::sensors::Weather, velmora::sensors::Anemometer, "wind-1",
                                               "wind-2"});
    EXPECT_TRUE(m_model.windAvailable());
    // A switch of a position sensor does not touch the wind.
    emit m_sensors.sensorSwitched(SwitchSensor{velmora::sensors::Position, velmora::sensors::LatLon, "gnss-1", ""});
    EXPECT_TRUE(m_model.windAvailable());
    // Only an anemometer switch to an empty new id ends the wind.
    emit m_sensors.sensorSwitched(SwitchSensor{velmora::sensors::Weather, velmora::sensors::Anemometer, "wind-2",
                                               ""});
    EXPECT_FALSE(m_model.windAvailable());
}

TEST_F(WindTest, MagneticAndUnknownSelectNothing)
{
    ship(0, 0);
    wind(10, 90);
    show(WindQmlModel::WIND_RELATIVE);
    QSignalSpy changed(&m_model, &WindQmlModel::windInfoChanged);
    // Magnetic and unknown are not applied as choices; afterwards, even a new datum emits no
    // windInfoChanged, and the 10 kn relative datum stays current.
    show(WindQmlModel::WIND_MAGNETIC);
    show(WindQmlModel::WIND_UNKNOWN);
    wind(12, 80);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_model.currentWindInfo().speed, 10.0);
}

} // namespace
