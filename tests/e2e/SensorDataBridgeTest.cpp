// Sensor data through the real host path: events 14 sent on the dispatcher's thread reach the
// module, which moves the chart engine's own ship and raises the HDOP alert at the alert manager.

#include "BridgeFixture.h"

#include "SimChartEngine.h"
#include "SimSiblings.h"

#include <velmora/event_dispatch/Events.h>
#include <velmora/sensors/SensorRecords.h>

namespace {

using namespace velmora::sensors;

SensorDataEvent fix(double latitude, double longitude, GnssModeIndicator mode)
{
    auto record = std::make_shared<GnssLatLon>();
    record->latitude = latitude;
    record->longitude = longitude;
    record->modeIndicator = mode;
    SensorDataEvent event;
    event.datatype = LatLon;
    event.data = record;
    event.sensorId = "gnss-1";
    return event;
}

SensorDataEvent hdop(float value)
{
    auto record = std::make_shared<GnssHdop>();
    record->hdop = value;
    SensorDataEvent event;
    event.datatype = Hdop;
    event.data = record;
    event.sensorId = "gnss-1";
    return event;
}

class SensorDataBridgeTest : public BridgeTest {
protected:
    void send(SensorDataEvent const& event)
    {
        velmora::event_dispatch::EventIdentity identity;
        identity.source = "sensors";
        session().bridge().dispatcher()->send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
    }
    QGeoCoordinate shipPosition()
    {
        QGeoCoordinate position;
        session().bridge().chartEngine()->manager()->ownship().ownship(0)->getPosition(position);
        return position;
    }
    bool hdopAlertStands()
    {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.id == 3056)
                return true;
        }
        return false;
    }
};

TEST_F(SensorDataBridgeTest, PositionsMoveOwnShipOnlyWithAValidMode)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    send(fix(54.31, 10.15, NotValid));
    send(fix(54.32, 10.16, Autonomous));
    send(fix(54.33, 10.17, NotValid));
    EXPECT_TRUE(testsupport::waitFor(
        [this] { return std::abs(shipPosition().latitude() - 54.32) < 1e-9; }, "own ship at the valid fix"));
    session().bridge().dispatcher()->waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_NEAR(shipPosition().longitude(), 10.16, 1e-9);
    EXPECT_NEAR(shipPosition().latitude(), 54.32, 1e-9) << "the last fix was not valid";
}

TEST_F(SensorDataBridgeTest, HdopAboveFourRaisesTheAlertAndAGoodOneEndsIt)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    send(hdop(4.5f));
    EXPECT_TRUE(testsupport::waitFor([this] { return hdopAlertStands(); }, "the HDOP alert"));
    send(hdop(1.1f));
    EXPECT_TRUE(testsupport::waitFor([this] { return !hdopAlertStands(); }, "the HDOP alert ended"));
}

} // namespace
