// The echo sounder through the real host path: soundings sent on the dispatcher's thread reach
// the echogram model, which raises the clearance alarm at the alert manager; removing the echo
// sounder from the sensor configuration takes the depth alerts away.

#include "BridgeFixture.h"

#include "SimInstallation.h"
#include "SimShip.h"
#include "SimSiblings.h"

#include <velmora/event_dispatch/Events.h>
#include <velmora/sensors/SensorRecords.h>

#include <algorithm>
#include <cmath>

#include <QSignalSpy>

namespace {

using namespace velmora::sensors;

// A DPT sounding with no transducer offset, as the unconfigured sounder's parameters expect.
SensorDataEvent dpt(double metres)
{
    auto record = std::make_shared<EchoDepth>();
    record->kind = EchoDepth::DPT;
    record->depth = metres;
    record->offset = 0.0;
    record->range = 100.0;
    SensorDataEvent event;
    event.datatype = Depth;
    event.data = record;
    event.sensorId = "echo-1";
    return event;
}

class EchoSounderBridgeTest : public BridgeTest {
protected:
    void send(SensorDataEvent const& event)
    {
        velmora::event_dispatch::EventIdentity identity;
        identity.source = "sensors";
        session().bridge().dispatcher()->send(int(velmora::event_dispatch::SensorDataReceived), event, identity);
    }
    std::vector<std::string> echoAlerts()
    {
        std::vector<std::string> keys;
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.key.rfind("EchoSounder_", 0) == 0)
                keys.push_back(alert.key);
        }
        return keys;
    }
};

TEST_F(EchoSounderBridgeTest, ShallowWaterRaisesTheClearanceAlarmUntilTheEchoSounderIsRemoved)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // An echo sounder without parameters takes its depths from DPT. The vessel's default
    // clearance is 23 m: 30 m under the keel is enough, 12 m is not.
    send(dpt(30.0));
    send(dpt(12.0));
    ASSERT_TRUE(testsupport::waitFor([this] { return echoAlerts().size() == 2; }, "the clearance alerts"));
    EXPECT_EQ(echoAlerts(), (std::vector<std::string>{"EchoSounder_Minimal_clearance.3024",
                                                       "EchoSounder_Danger_clearance.3025"}));
    send(dpt(30.0));
    ASSERT_TRUE(testsupport::waitFor([this] { return echoAlerts().empty(); }, "the clearance alerts ended"));
    send(dpt(12.0));
    ASSERT_TRUE(testsupport::waitFor([this] { return echoAlerts().size() == 2; }, "the clearance alerts again"));

    ASSERT_TRUE(session().bridge().sensorManager()->removeSensor("echo-1"));
    EXPECT_TRUE(testsupport::waitFor([this] { return echoAlerts().empty(); }, "the depth alerts removed"));
    EXPECT_NE(session().mainWindow(), nullptr) << "the host is alive";
}

// A first start in ordinary water on the bridge as installed: the simulated ship sails and its
// sounder reports, no depth alert stands (neither clearance alarm nor the offset warning), and the
// depths from the surface, from the transducer and under the keel differ by the transducer's
// offsets.
TEST_F(EchoSounderBridgeTest, TheSailingShipRaisesNoDepthAlertAndItsDepthsDifferByTheTransducersOffsets)
{
    sim::installBridgeSettings(m_root.path());
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    QObject* echogram = contextObject("EchoSounderDiagramModel");
    ASSERT_NE(echogram, nullptr);
    QSignalSpy soundings(echogram, SIGNAL(depthFromSensorChanged(double)));
    // The depth of the selected sentence; NaN until that sentence was heard.
    auto const heard = [&soundings] {
        return std::count_if(soundings.begin(), soundings.end(),
                             [](QList<QVariant> const& sounding) { return !std::isnan(sounding.at(0).toDouble()); });
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return heard() >= 3; }, "three soundings", 60000));
    for (QList<QVariant> const& sounding : soundings) {
        if (!std::isnan(sounding.at(0).toDouble())) {
            EXPECT_GT(sounding.at(0).toDouble(), 23.0) << "the default keel clearance";
        }
    }
    session().bridge().dispatcher()->waitUntilIdle();
    QCoreApplication::processEvents();
    std::vector<int> ids;
    for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing())
        ids.push_back(alert.id);
    for (int id : {3024, 3025, 3005})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "alert " << id;

    QVariantList depths;
    ASSERT_TRUE(QMetaObject::invokeMethod(echogram, "getEchoData", Q_RETURN_ARG(QVariantList, depths)));
    ASSERT_EQ(depths.size(), 8);
    double const fromSurface = depths.at(4).toDouble();
    double const fromTransducer = depths.at(6).toDouble();
    double const underKeel = depths.at(7).toDouble();
    EXPECT_NEAR(fromSurface - fromTransducer, sim::SimShip::kTransducerDepth, 1e-9);
    EXPECT_NEAR(fromTransducer - underKeel, sim::SimShip::kTransducerAboveKeel, 1e-9);
}

} // namespace
