// Icons of the single-action bar, the main menu, the shut-down dialog and the cursor bar: every picture
// the views name is in the resources in every palette, the bar's icons follow their settings, and the
// Wi-Fi indicator opens its settings page.

#include "MainWindowFixture.h"

#include "gui/GuiBase.h"
#include "gui/SettingsNode.h"
#include "settings/TooltipController.h"
#include "sensors/ExternalDevices.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtTest/QTest>

using velmora::ecs::settings::EcsSettings;

namespace {

// Checks the pictures of the bars, the menu and the shut-down dialog against the application's
// resources, the bar icons against their settings, and the Wi-Fi indicator on the running main
// window.
class BarIconsTest : public MainWindowTest {
protected:
    // The pictures under an item: the buttons' "src" and the images' and dialog buttons' "source".
    static void collectPictures(QQuickItem* under, QStringList& urls)
    {
        // Buttons carry their picture in "src", while images and the dialog's buttons carry it in
        // "source".
        for (char const* property : {"src", "source"}) {
            QString const url = under->property(property).toUrl().toString();
            // Only resource URLs are kept; empty and file URLs are skipped.
            if (url.startsWith("qrc:"))
                urls << url;
        }
        for (QQuickItem* child : under->childItems())
            collectPictures(child, urls);
    }
    // Drops the first three characters, so "qrc:/icons/off.png" becomes ":/icons/off.png", the
    // resource path QFile understands.
    static bool exists(QString const& url) { return QFile::exists(url.mid(3)); }
    static QString src(char const* button) { return item(button)->property("src").toString(); }
    static EcsSettings& ecs() { return *app().GetSettings()->ecsSettings(); }
    static void setPalette(int palette) { window().setProperty("palette", palette); }
};

TEST_F(BarIconsTest, EveryPictureOfTheBarsMenuAndDialogsIsInTheResourcesInEachPalette)
{
    // The palette in force is saved so that it can be put back after the loop tries all three.
    int const palette = window().property("palette").toInt();
    openMenu(); // its buttons are made when it first opens
    for (int const shown : {0, 1, 2}) {
        setPalette(shown);
        QStringList urls;
        for (char const* view : {"singleActWidget", "menuWidget", "offDialog", "cursorWidget"})
            collectPictures(item(view), urls);
        // Pictures shared between views are counted once, so each count below is of distinct
        // files.
        urls.removeDuplicates();
        // Every button of the bar and the menu, and the shut-down dialog's three choices, were seen.
        EXPECT_EQ(urls.filter("/icons/Menu/").size(), 24) << shown;
        EXPECT_EQ(urls.filter(QRegularExpression("/icons/(reset|off|cancel)\\.png$")).size(), 3) << shown;
        EXPECT_EQ(urls.filter("/LeftButtons/").size(), 4) << shown;
        EXPECT_EQ(urls.filter("/Square/Navtex.png").size(), 1) << shown;
        EXPECT_EQ(urls.filter("/CursorWidget/").size(), 2) << shown;
        for (QString const& url : urls)
            EXPECT_TRUE(exists(url)) << url.toStdString();
    }
    setPalette(palette);
    // Restoring the palette brings back its folder: 1 uses Dusk, 2 uses Night and any other value
    // uses Day.
    EXPECT_TRUE(src("buttonLookAhead").contains(palette == 1 ? "/Dusk/" : (palette == 2 ? "/Night/" : "/Day/")));
}

TEST_F(BarIconsTest, TheBarsIconsFollowTrackingMotionModeAndOrientation)
{
    // The three settings are saved here and put back after the cases, so that other tests see them
    // unchanged.
    QVariant const tracking = ecs().getSetting(EcsSettings::OWNSHIP_TRACKING_ENABLED);
    QVariant const motion = ecs().getSetting(EcsSettings::MOTION_MODE);
    QVariant const orientation = ecs().getSetting(EcsSettings::CHART_ORIENTATION);

    struct Case { EcsSettings::E_EcsSettings key; QVariant value; char const* button; char const* icon; };
    Case const cases[] = {
        {EcsSettings::MOTION_MODE, 0, "buttonMotion", "/Off/TM.png"},
        {EcsSettings::MOTION_MODE, 1, "buttonMotion", "/Off/RM.png"},
        {EcsSettings::OWNSHIP_TRACKING_ENABLED, true, "buttonTracking", "/icons/Menu/centre-on.svg"},
        {EcsSettings::OWNSHIP_TRACKING_ENABLED, false, "buttonTracking", "/icons/Menu/centre-off.svg"},
        {EcsSettings::CHART_ORIENTATION, 0, "buttonCourse", "/Off/N.png"},
        {EcsSettings::CHART_ORIENTATION, 1, "buttonCourse", "/Off/Cup.png"},
        {EcsSettings::CHART_ORIENTATION, 2, "buttonCourse", "/Off/Course.png"},
        {EcsSettings::CHART_ORIENTATION, 3, "buttonCourse", "/Off/M.png"},
    };
    for (Case const& c : cases) {
        ecs().setSetting(c.key, c.value, false);
        QString const icon = src(c.button);
        // On a mismatch the message names the button, the value set and the icon actually shown.
        EXPECT_TRUE(icon.endsWith(c.icon)) << c.button << " " << c.value.toString().toStdString() << ": "
                                           << icon.toStdString();
        EXPECT_TRUE(exists(icon)) << icon.toStdString();
    }
    ecs().setSetting(EcsSettings::OWNSHIP_TRACKING_ENABLED, tracking, false);
    ecs().setSetting(EcsSettings::MOTION_MODE, motion, false);
    ecs().setSetting(EcsSettings::CHART_ORIENTATION, orientation, false);
}

TEST_F(BarIconsTest, WifiIndicatorFollowsTheDevicesAndOpensItsSettingsPage)
{
    velmora::ecs::devices::ExternalDevices& devices = *app().GetExternalDevices();
    QQuickItem* wifi = item("wifiIndicator");
    QQuickItem* cursor = item("cursorWidget");
    auto image = [wifi] { return wifi->property("source").toUrl().toString(); };
    // With no Wi-Fi device the indicator shows wifi_off.png.
    EXPECT_TRUE(image().endsWith("/wifi_off.png"));

    devices.setIsWifiExist(true);
    devices.setIsWifiEnabled(true);
    devices.setWifiInfo("  Harbour office ");
    // Present and enabled is not enough; wifi_on.png appears only once the device is connected.
    EXPECT_TRUE(image().endsWith("/wifi_off.png")) << "enabled but not connected";
    // The Wi-Fi text reaches the cursor bar exactly as given, with its surrounding spaces kept.
    EXPECT_EQ(cursor->property("wifiInfo").toString(), "  Harbour office ");
    devices.setIsWifiConnected(true);
    EXPECT_TRUE(image().endsWith("/wifi_on.png"));
    EXPECT_TRUE(exists(image()));

    // The click lands on the indicator's centre, mapped into the window's scene coordinates.
    QPoint const centre = wifi->mapToScene(QPointF(wifi->width() / 2, wifi->height() / 2)).toPoint();
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    QObject* basement = window().findChild<QObject*>("basementLayout");
    // The click opens the settings page in the basement, on the Wi-Fi node.
    EXPECT_EQ(basement->property("basementWidgetObjectName").toString(), "Settings");
    auto* settingsModel = app().getEngine()->rootContext()->contextProperty("SettingsModel").value<QObject*>();
    ASSERT_NE(settingsModel, nullptr);
    SettingsNode* node = nullptr;
    QMetaObject::invokeMethod(settingsModel, "getCurrentNode", Q_RETURN_ARG(SettingsNode*, node));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id(), "Wi-Fi");

    // The basement is closed and every Wi-Fi state is put back to absent, so later tests start
    // from no device.
    QMetaObject::invokeMethod(basement, "close");
    devices.setIsWifiConnected(false);
    devices.setIsWifiEnabled(false);
    devices.setIsWifiExist(false);
    devices.setWifiInfo(QString());
}

TEST_F(BarIconsTest, CursorBarBearingAndDistanceCarryTheirTooltips)
{
    using velmora::ecs::gui::TooltipController;
    TooltipController* tooltips = shell()->tooltipController;
    ASSERT_NE(tooltips, nullptr);
    for (auto const& [line, key] : {std::pair{"cursorBearing", TooltipController::BRG},
                                    std::pair{"cursorDistance", TooltipController::DIST}}) {
        QString tip;
        // Any child that has a tooltipText property sets the tip, and the last such child wins.
        for (QObject* child : item(line)->children())
            if (child->property("tooltipText").isValid())
                tip = child->property("tooltipText").toString();
        EXPECT_FALSE(tip.isEmpty()) << line;
        // Each line's tip must be the controller's abbreviation for its key.
        EXPECT_EQ(tip, tooltips->getAbbrevStr(key)) << line;
    }
}

} // namespace
