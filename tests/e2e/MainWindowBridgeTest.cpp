// The main window frame on the simulated bridge, loaded from the real module: every bar and button
// is there, no QML warning is logged (the fixture fails on any), operator messages posted from
// the dispatcher's side reach the view, Help shows the installed manuals and the scale box shows
// the chart status.

#include "BridgeFixture.h"

#include "SimChartEngine.h"

#include <QuickItems.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using MainWindowBridgeTest = BridgeTest;

TEST_F(MainWindowBridgeTest, TheWholeFrameLoadsWithoutAWarning)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "EcsWindow");

    QQuickItem* bar = testsupport::findItem(window->contentItem(), "singleActWidget");
    QQuickItem* menu = openMainMenu();
    ASSERT_TRUE(bar && menu);
    auto const countButtons = [](QQuickItem* root) {
        int count = 0;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                count += child->property("isRemote").isValid() && child->property("hold").isValid();
                walk(child);
            }
        };
        walk(root);
        return count;
    };
    EXPECT_EQ(countButtons(bar), 16); // fifteen actions and the menu button
    EXPECT_EQ(countButtons(menu), 14);
    for (char const* name : {"main", "overview", "topIndication", "basement", "stackOverview", "cursorWidget",
                             "messageWidget", "permanentMessageWidget", "aisActivateButton", "virtualKeyboard", "groundCheckWidget", "sosBanner"})
        EXPECT_NE(testsupport::findItem(window->contentItem(), name), nullptr) << name;
    // The dialogs and floating windows are not made at start (the licence agreement is, to be
    // shown), nor the chart's radial menu, nor the navigation data page's panel, nor the voyage's
    // strip and route channel without a voyage: each is made the first time it is wanted.
    for (char const* name : {"offDialog", "infoDialog", "adminPassDialog", "mobOffDlg", "eventMarkEdit",
                             "anchorWatchDialog", "navtexWindow", "windowOsc", "radialMenu", "navDataPanel",
                             "voyageWidget", "routeChannelWidget"})
        EXPECT_EQ(testsupport::findItem(window->contentItem(), name), nullptr) << name;
    for (char const* name : {"offDialog", "infoDialog", "adminPassDialog", "mobOffDlg", "eventMarkEdit",
                             "anchorWatchDialog", "navtexWindow", "windowOsc", "radialMenu", "dialogLicense",
                             "voyageWidget", "routeChannelWidget"}) {
        QQuickItem* made = testsupport::madeItem(window, name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(testsupport::findItem(window->contentItem(), name), made) << name;
        EXPECT_FALSE(made->isVisible() && QString(name) != "dialogLicense") << name;
        EXPECT_EQ(testsupport::madeItem(window, name), made) << name << " is made once";
    }
    EXPECT_EQ(testsupport::madeItem(window, "main"), nullptr) << "made() makes only the views made on demand";
    // Nor the manual updates panel behind its closed page, nor the side column's RMS editor: each is
    // made when first shown.
    EXPECT_EQ(testsupport::findItem(window->contentItem(), "manualUpdateKind"), nullptr);
    EXPECT_EQ(window->findChild<QObject*>("rmsEditor"), nullptr);
    QQuickItem* basement = testsupport::findItem(window->contentItem(), "basementLayout");
    ASSERT_NE(basement, nullptr);
    QMetaObject::invokeMethod(basement, "showBasementWidget", Q_ARG(QVariant, "ManualUpdateRoot"), Q_ARG(QVariant, true));
    QQuickItem* kind = testsupport::findItem(window->contentItem(), "manualUpdateKind");
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isVisible());
}

TEST_F(MainWindowBridgeTest, TheLicenceAgreementBlocksTheWindowUntilAgreed)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    // Made when the licence texts are loaded, to be shown.
    QQuickItem* dialog = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return (dialog = testsupport::findItem(window->contentItem(), "dialogLicense")) && dialog->isVisible(); },
        "agreement shown at start"));
    ASSERT_NE(dialog, nullptr);
    for (char const* region : {"blur_main", "blur_rightLayout", "blur_topIndication", "blur_singleActWidget"})
        EXPECT_NE(testsupport::findItem(window->contentItem(), region), nullptr) << region;
    ASSERT_TRUE(agreeToLicence());
    EXPECT_EQ(testsupport::findItem(window->contentItem(), "blur_main"), nullptr);
}

TEST_F(MainWindowBridgeTest, AMessageFromAnotherThreadIsShown)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QQuickWindow* window = session().mainWindow();
    QQmlContext* context = QQmlEngine::contextForObject(window);
    QObject* gui = context->contextProperty("Gui").value<QObject*>();
    ASSERT_NE(gui, nullptr);
    // The start's own message ("Master" role assigned) comes first, so that it cannot turn up
    // after the one under test and take the strip.
    QObject* roles = context->contextProperty("MasterSlaveHandler").value<QObject*>();
    ASSERT_NE(roles, nullptr);
    ASSERT_TRUE(testsupport::waitFor([roles] { return roles->property("isMaster").toBool(); }, "the master role"));
    std::unique_ptr<QThread> worker(QThread::create([gui] {
        QMetaObject::invokeMethod(gui, "addMessage", Qt::DirectConnection, Q_ARG(QString, "Position source lost"),
                                  Q_ARG(int, 30));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    QQuickItem* widget = testsupport::findItem(window->contentItem(), "messageWidget");
    ASSERT_NE(widget, nullptr);
    QQuickItem* text = testsupport::findItem(window->contentItem(), "messageText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return widget->isVisible() && text->property("text").toString() == "Position source lost"; },
        "message shown"));
}

TEST_F(MainWindowBridgeTest, HelpOpensFromItsThreeRoutesWithTheManuals)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickWindow* window = session().mainWindow();
    QQuickItem* root = window->contentItem();
    QQuickItem* basement = testsupport::findItem(root, "basementLayout");
    QQuickItem* page = testsupport::findItem(root, "Help");
    ASSERT_TRUE(basement && page);
    auto const manualsShown = [page] {
        QQuickItem* buttons = testsupport::findItem(page, "manualButtons");
        return page->isVisible() && buttons && buttons->property("count").toInt() == 2;
    };
    auto const emitClicked = [root](char const* name) {
        QQuickItem* button = testsupport::findItem(root, name);
        ASSERT_NE(button, nullptr) << name;
        QMetaObject::invokeMethod(button, "clicked");
    };
    std::pair<char const*, std::function<void()>> const routes[] = {
        {"main menu", [&] {
             openMainMenu();
             emitClicked("buttonHelp");
         }},
        {"bar button", [&] { emitClicked("buttonHelpBar"); }},
        {"OpenHelp shortcut", [window] { QTest::keyClick(window, Qt::Key_F1); }},
    };
    for (auto const& [route, open] : routes) {
        SCOPED_TRACE(route);
        open();
        EXPECT_TRUE(testsupport::waitFor(manualsShown, "the manuals listed"));
        QMetaObject::invokeMethod(basement, "close");
        EXPECT_FALSE(page->isVisible());
    }

    // A manual's page shows.
    emitClicked("buttonHelpBar");
    ASSERT_TRUE(testsupport::waitFor(manualsShown, "the manuals listed"));
    QQuickItem* first = testsupport::findItem(page, "manualButton0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("text").toString(), "Operator's manual");
    QMetaObject::invokeMethod(first, "clicked");
    QQuickItem* text = testsupport::findItem(page, "manualText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(testsupport::waitFor([text] { return text->property("text").toString().contains("An operator's guide"); },
                                     "the manual's page"));
}

TEST_F(MainWindowBridgeTest, TheScaleBoxShowsTheChartStatusOfTheView)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickWindow* window = session().mainWindow();
    QQuickItem* root = window->contentItem();
    auto* main = window->findChild<sim::SceneFBO*>("main");
    ASSERT_NE(main, nullptr);
    QQuickItem* overscale = testsupport::findItem(root, "overscaleText");
    QQuickItem* larger = testsupport::findItem(root, "largerScaleText");
    QQuickItem* mapInfo = testsupport::findItem(root, "mapInfoText");
    ASSERT_TRUE(overscale && larger && mapInfo);
    auto const show = [main](double latitude, double longitude, double scale) {
        main->sdkScene()->setScale(scale);
        main->sdkScene()->setCenter(QGeoCoordinate(latitude, longitude));
    };
    // Pixels of a line's area that stand out from the box's background in a picture of the window.
    QQuickItem* box = testsupport::findItem(root, "scaleBox");
    ASSERT_NE(box, nullptr);
    auto const drawn = [window, box](QQuickItem* item) {
        QImage const picture = window->grabWindow();
        QColor const background = box->property("color").value<QColor>();
        QRect const area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                QColor const pixel = picture.valid(x, y) ? picture.pixelColor(x, y) : background;
                count += std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                             + std::abs(pixel.blue() - background.blue()) > 90;
            }
        return count;
    };
    auto const mapInfoIs = [mapInfo](QString const& text) {
        return [mapInfo, text] { return mapInfo->property("text").toString() == text; };
    };

    // The sound cell drawn over the harbour: a larger-scale chart is available.
    show(60.10, 4.95, 50000);
    ASSERT_TRUE(testsupport::waitFor(mapInfoIs("VM4VELM1"), "the sound cell in use"));
    EXPECT_TRUE(testsupport::waitFor([larger] { return larger->isVisible(); }, "larger scale available"));
    EXPECT_EQ(larger->property("text").toString(), "Larger scale avbl");
    EXPECT_FALSE(overscale->isVisible());
    EXPECT_GT(drawn(larger), 60);
    EXPECT_GT(drawn(mapInfo), 60);

    // Zoomed in beyond the harbour cell: overscaled, and the harbour cell is not official.
    show(60.10, 4.95, 5000);
    ASSERT_TRUE(testsupport::waitFor(mapInfoIs("VM5ORVK2 Unofficial ENC"), "the harbour cell in use"));
    EXPECT_TRUE(testsupport::waitFor([overscale] { return overscale->isVisible(); }, "overscale shown"));
    EXPECT_EQ(overscale->property("text").toString(), "X2.40");
    EXPECT_FALSE(larger->isVisible());
    EXPECT_GT(drawn(overscale), 30);

    // The unofficial skerry cell at its own scale, then off the chart.
    show(60.20, 4.68, 25000);
    EXPECT_TRUE(testsupport::waitFor(mapInfoIs("VM5SKJR1 Unofficial ENC"), "the skerry cell in use"));
    EXPECT_FALSE(overscale->isVisible());
    show(61.5, 3.0, 50000);
    EXPECT_TRUE(testsupport::waitFor(mapInfoIs("No ENC"), "no chart in use"));
    EXPECT_FALSE(larger->isVisible());
}

// A maximised bottom page is not kept for the next one: opened from the menu, the next page comes at
// the height set before; and the maximise button of a maximised page restores it. Through the real
// buttons, at both screen sizes.
TEST_F(MainWindowBridgeTest, AMaximisedPanelIsNotKeptForTheNextPageAndItsButtonRestoresIt)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QQuickWindow* window = session().mainWindow();
    QQuickItem* root = window->contentItem();
    QQuickItem* panel = testsupport::findItem(root, "basement");
    ASSERT_NE(panel, nullptr);
    auto const click = [window](QQuickItem* item) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    // The page's view as the menu button opened it.
    auto const openFromMenu = [&](char const* button, char const* view) -> QQuickItem* {
        QQuickItem* menu = openMainMenu();
        QQuickItem* target = nullptr;
        if (!menu || !testsupport::waitFor(
                         [&] {
                             target = testsupport::findItem(menu, button);
                             return target && target->isVisible() && menu->opacity() == 1.0;
                         },
                         "the menu open"))
            return nullptr;
        click(target);
        // The innermost item of that name: the Logbook's view stands in a page of the same name.
        QQuickItem* shown = nullptr;
        testsupport::waitFor(
            [&] {
                shown = testsupport::findItem(root, view);
                while (QQuickItem* inner = shown ? testsupport::findItem(shown, view) : nullptr)
                    shown = inner;
                return shown && shown->isVisible() && shown->width() > 0 && panel->isVisible();
            },
            "the page shown");
        return shown;
    };
    for (QSize const size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window->showNormal();
        window->resize(size);
        ASSERT_TRUE(testsupport::waitFor([&] { return window->size() == size; }, "the window at its size"));
        double const maximum = size.height() * 0.75;

        QQuickItem* alerts = openFromMenu("buttonAlerts", "alertsWidgetView");
        ASSERT_NE(alerts, nullptr);
        double const opened = panel->height();
        EXPECT_LT(opened, maximum);
        QQuickItem* maximize = testsupport::findItem(alerts, "maximizeButton");
        ASSERT_NE(maximize, nullptr);
        click(maximize);
        EXPECT_TRUE(testsupport::waitFor([&] { return qAbs(panel->height() - maximum) < 1; }, "Alerts maximised"));

        QQuickItem* logbook = openFromMenu("buttonLogbook", "Logbook");
        ASSERT_NE(logbook, nullptr);
        // The height set before, or the Logbook's own opening height when that is more.
        double const logbookHeight = std::max(opened, panel->property("pageOpeningHeight").toDouble());
        EXPECT_LT(logbookHeight, maximum);
        EXPECT_NEAR(panel->height(), logbookHeight, 1) << "the Logbook opens at the height set before, not maximised";

        maximize = testsupport::findItem(logbook, "maximizeButton");
        ASSERT_NE(maximize, nullptr);
        click(maximize);
        EXPECT_TRUE(testsupport::waitFor([&] { return qAbs(panel->height() - maximum) < 1; }, "the Logbook maximised"));
        click(maximize);
        EXPECT_TRUE(testsupport::waitFor([&] { return qAbs(panel->height() - logbookHeight) < 1; }, "the Logbook restored"));
        QMetaObject::invokeMethod(testsupport::findItem(root, "basementLayout"), "close");
    }
    window->showFullScreen();
}

} // namespace
