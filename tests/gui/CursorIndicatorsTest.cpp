// The cursor bar's Wi-Fi and battery indicators over the external devices model, fed by a stand-in
// power service: the battery picture by its rules, the tooltips, and a view without the model.

#include "HarnessTest.h"

#include "sensors/ExternalDevices.h"

#include "SimPowerService.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

#include <cmath>

namespace {

QString const kBattery = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0");

// Members are initialised in declaration order. The bus needs dir's path, and power and devices
// need the bus, so the order of these fields must not change.
class CursorIndicatorsTest : public guitest::HarnessTest {
protected:
    testsupport::TempDir dir;
    sim::SimSystemBus bus{dir.path()};
    sim::SimPowerService power{bus};
    velmora::ecs::devices::ExternalDevices devices{nullptr, bus.address()};
    QObject* indicators = nullptr;

    // The indicators are deleted before ExternalDevices is cleared, so they never see the context
    // property become null.
    void TearDown() override
    {
        delete indicators;
        harness.engine()->rootContext()->setContextProperty("ExternalDevices", nullptr);
        HarnessTest::TearDown();
    }
    // With withModel false, ExternalDevices stays unset and the indicators show their fallback
    // state.
    void createIndicators(bool withModel = true)
    {
        if (withModel)
            harness.engine()->rootContext()->setContextProperty("ExternalDevices", &devices);
        indicators = harness.create("qrc:/common/qml/CursorWidget/CursorIndicators.qml", {{"width", 50}, {"height", 40}});
        ASSERT_TRUE(indicators);
    }
    QString picture(char const* name) const
    {
        QObject* image = indicators->findChild<QObject*>(name);
        EXPECT_TRUE(image) << name;
        QString const url = image ? image->property("source").toUrl().toString() : QString();
        // url.mid(3) drops "qrc" and leaves a ":/" resource path that QFile can check. An empty
        // source passes.
        EXPECT_TRUE(url.isEmpty() || QFile::exists(url.mid(3))) << url.toStdString();
        // Only the file name is returned, for example Battery_60.png.
        return url.section('/', -1);
    }
    // The client reads the stand-in service in the background: polls as the timer would until the
    // model shows the battery.
    void setBattery(bool onBattery, int state, double percentage)
    {
        power.onBattery = onBattery;
        // After startPowerControl, the poll below waits until the model reports the same values.
        // The percentage is compared after std::lround, so 85.0 matches 85.
        power.setDevice(kBattery, 2, state, percentage, 3600);
        devices.startPowerControl();
        ASSERT_TRUE(pollUntil([&] {
            QVariantMap const info = devices.getBatteryInfoQML();
            return info.value("isBatteryExist").toBool() && info.value("onBattery").toBool() == onBattery
                && info.value("state").toInt() == state && info.value("percentage").toInt() == std::lround(percentage);
        }));
    }
    ::testing::AssertionResult pollUntil(std::function<bool()> const& condition)
    {
        return testsupport::waitFor(
            [&] {
                // Each check calls updateBatteryInfo first, so the model is read again before the
                // condition is tested.
                devices.updateBatteryInfo();
                return condition();
            },
            "the battery to show");
    }
};

TEST_F(CursorIndicatorsTest, BatteryPictureIsTheFirstMatchingRuleAndKeepsItsLastMatch)
{
    createIndicators();
    // Before any poll the model has no battery, so the unavailable picture shows.
    EXPECT_EQ(picture("batteryIndicator"), "Battery_unavailable.png") << "before the first poll";

    struct Case { bool onBattery; int state; double percentage; char const* image; };
    // The rows run in order, and one that matches no rule keeps the picture left by the row before
    // it. On battery in state 2, the cases give full above 80, 60 above 30, 30 above 10, 10 above
    // 7, and 7 at 7 or below. State 1, or being off battery, gives the charge picture.
    Case const cases[] = {
        {true, 2, 85, "Battery_full.png"},
        {true, 2, 81, "Battery_full.png"},
        {true, 2, 80, "Battery_60.png"},
        {true, 2, 31, "Battery_60.png"},
        {true, 2, 30, "Battery_30.png"},
        {true, 2, 11, "Battery_30.png"},
        {true, 2, 10, "Battery_10.png"},
        {true, 2, 8, "Battery_10.png"},
        {true, 2, 7, "Battery_7.png"},
        {true, 3, 20, "Battery_7.png"},
        {true, 1, 20, "Battery_charge.png"},
        {false, 2, 50, "Battery_charge.png"},
        {true, 4, 95, "Battery_full.png"},
        {true, 2, 60, "Battery_60.png"},
        // Fully charged yet on battery at 60 %: no rule matches, the last picture stays.
        {true, 4, 60, "Battery_60.png"},
        {true, 0, 60, "Battery_unavailable.png"},
    };
    for (Case const& c : cases) {
        setBattery(c.onBattery, c.state, c.percentage);
        EXPECT_EQ(picture("batteryIndicator"), c.image)
            << "on battery " << c.onBattery << ", state " << c.state << ", " << c.percentage << " %";
    }

    // Once the service is gone, serviceAvailable turns false, the picture returns to unavailable
    // and the tooltip names the missing service.
    power.unregisterService();
    ASSERT_TRUE(pollUntil([&] { return !devices.getBatteryInfoQML().value("serviceAvailable").toBool(); }));
    EXPECT_EQ(picture("batteryIndicator"), "Battery_unavailable.png");
    EXPECT_EQ(indicators->property("batteryInfo").toString(), "Service is not available");
}

TEST_F(CursorIndicatorsTest, BatteryTooltipIsTheBatteryText)
{
    createIndicators();
    setBattery(true, 2, 85);
    EXPECT_EQ(indicators->property("batteryInfo").toString(), "85, left: 01. 00.");
}

TEST_F(CursorIndicatorsTest, WifiPictureAndTooltipFollowTheModel)
{
    createIndicators();
    struct Case { bool exists; bool enabled; bool connected; char const* info; char const* image; char const* tooltip; };
    // The picture is wifi_on only when the device exists, is enabled and is connected. The tooltip
    // trims the info text, so " Not connected  " shows as "Not connected". A missing device or a
    // disabled one shows its own text, whatever the info says.
    Case const cases[] = {
        {false, false, false, "", "wifi_off.png", "Wi-Fi unavailable"},
        {false, true, true, "Harbour", "wifi_off.png", "Wi-Fi unavailable"},
        {true, false, false, "Harbour", "wifi_off.png", "Wi-Fi disabled"},
        {true, true, false, " Not connected  ", "wifi_off.png", "Not connected"},
        {true, true, true, "\tHarbour office ", "wifi_on.png", "Harbour office"},
        {true, false, true, "Harbour office", "wifi_off.png", "Wi-Fi disabled"},
    };
    for (Case const& c : cases) {
        devices.setIsWifiExist(c.exists);
        devices.setIsWifiEnabled(c.enabled);
        devices.setIsWifiConnected(c.connected);
        devices.setWifiInfo(c.info);
        EXPECT_EQ(picture("wifiIndicator"), c.image) << c.exists << c.enabled << c.connected;
        EXPECT_EQ(indicators->property("wifiTooltip").toString(), c.tooltip) << c.exists << c.enabled << c.connected;
    }
}

TEST_F(CursorIndicatorsTest, WithoutTheModelBothShowNotAvailable)
{
    createIndicators(false);
    EXPECT_EQ(picture("wifiIndicator"), "wifi_off.png");
    EXPECT_EQ(indicators->property("wifiTooltip").toString(), "Wi-Fi unavailable");
    // Without the model, neither indicator fails. Both fall back to their unavailable pictures.
    EXPECT_EQ(picture("batteryIndicator"), "Battery_unavailable.png");
}

TEST_F(CursorIndicatorsTest, PicturesComeFromThePalettesFolder)
{
    createIndicators();
    // Palettes 0, 1 and 2 take their pictures from the Day, Dusk and Night folders.
    for (auto const& [palette, folder] : {std::pair{0, "/Day/"}, {1, "/Dusk/"}, {2, "/Night/"}}) {
        harness.setPalette(palette);
        for (char const* name : {"wifiIndicator", "batteryIndicator"}) {
            QString const url = indicators->findChild<QObject*>(name)->property("source").toUrl().toString();
            EXPECT_TRUE(url.contains(folder)) << url.toStdString();
            EXPECT_TRUE(QFile::exists(url.mid(3))) << url.toStdString();
        }
    }
    // The palette is set back to 0, because the loop leaves it at 2.
    harness.setPalette(0);
}

} // namespace
