// "Send data to AIS device" on the simulated bridge: the module's data server writes VSD and SSD
// from the vessel settings to the AIS transponder, which reports own ship back with them, so the
// own-ship AIS data show what the officer registered; a refused write is logged.

#include "BridgeFixture.h"

#include "SimChartEngine.h"
#include "SimSensorManager.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

namespace {

class AisOwnShipBridgeTest : public BridgeTest {
protected:
    QVariantMap ownShipData()
    {
        QVariantMap data;
        EXPECT_TRUE(QMetaObject::invokeMethod(contextObject("AisModel"), "getAisOwnshipData",
                                              Q_RETURN_ARG(QVariantMap, data)));
        return data;
    }
    void send() { EXPECT_TRUE(QMetaObject::invokeMethod(contextObject("AisModel"), "sendDataToAisDevices")); }
    // The sentences written to the transponder with that formatter.
    std::vector<std::string> written(char const* formatter)
    {
        std::vector<std::string> sentences;
        for (auto const& write : session().bridge().sensorManager()->writtenSentences()) {
            if (write.sensorId == "ais-1" && write.content.substr(3, 3) == formatter)
                sentences.push_back(write.content);
        }
        return sentences;
    }
};

TEST_F(AisOwnShipBridgeTest, TheTransponderReportsBackWhatTheOfficerRegistered)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQmlContext* context = QQmlEngine::contextForObject(session().mainWindow());
    ASSERT_NE(context, nullptr);
    // Call sign, name, draught, ship type and navigational status of the vessel settings.
    QQmlExpression registration(context, nullptr,
                                "Settings.Vessel.setSetting(23, 'LAXQ5'); Settings.Vessel.setSetting(24, 'VELMORA STAR');"
                                "Settings.Vessel.setSetting(12, 7.4); Settings.Vessel.setSetting(29, 70);"
                                "Settings.Vessel.setSetting(28, 5)");
    registration.evaluate();
    ASSERT_FALSE(registration.hasError()) << registration.error().toString().toStdString();
    std::size_t const vsdBefore = written("VSD").size();

    send();
    ASSERT_EQ(written("VSD").size(), vsdBefore + 1);
    EXPECT_NE(written("SSD").back().find("SSD,LAXQ5,VELMORA STAR,"), std::string::npos) << written("SSD").back();
    // The transponder takes each sentence on the application thread after the write.
    ASSERT_TRUE(testsupport::waitFor([this] { return ownShipData().value("callsign") == "LAXQ5"; },
                                     "the transponder's report"));
    QVariantMap const data = ownShipData();
    EXPECT_EQ(data.value("name"), "VELMORA STAR");
    EXPECT_EQ(data.value("shipType").toUInt(), 70u);
    EXPECT_EQ(data.value("navStatus").toUInt(), 5u);
    EXPECT_DOUBLE_EQ(data.value("draught").toDouble(), 7.4);
    EXPECT_EQ(data.value("mmsi").toUInt(), 257999000u);
    EXPECT_EQ(data.value("src"), "GPS");
    EXPECT_FALSE(data.contains("timeArrival")); // no voyage, no ETA

    // A transponder that takes nothing: the model says so and the last report stays.
    session().bridge().sensorManager()->setRefuseWrites(true);
    send();
    EXPECT_TRUE(testsupport::waitFor([this] { return !logger().linesContaining("failed to send data to AIS").empty(); },
                                     "the refused send logged"));
    EXPECT_EQ(ownShipData().value("callsign"), "LAXQ5");
}

} // namespace
