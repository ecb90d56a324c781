// The main window view in-process: scale stepping, the bottom panel and its stored page, the menu,
// the single-action buttons, the shut-down dialog and the operator messages.

#include "MainWindowFixture.h"

#include "alerts/NavigationWidgetModel.h"
#include "gui/MessagesModel.h"
#include "gui/SettingsNode.h"
#include "settings/CommonData.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <TextLayout.h>

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

using velmora::ecs::settings::CommonData;

namespace {

class MainWindowViewTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        closePanel();
    }
    void TearDown() override
    {
        closePanel();
        MainWindowTest::TearDown();
    }

    static QObject* basement() { return window().findChild<QObject*>("basementLayout"); }
    static QString shownPage() { return basement()->property("basementWidgetObjectName").toString(); }
    static bool panelVisible() { return item("basement")->isVisible(); }
    static QVariant stored(CommonData::E_CommonData key)
    {
        return app().GetSettings()->commonData()->getCommonData(key);
    }
    static void showPage(QString const& name, bool forceOpen = false)
    {
        QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, name), Q_ARG(QVariant, forceOpen));
    }
    static void closePanel() { QMetaObject::invokeMethod(basement(), "close"); }
    // Whether the window draws the box's top left corner, clear of its texts, in its background's
    // own colour rather than blended with the chart under it.
    static testing::AssertionResult drawnOpaque(QQuickItem* box, char const* background)
    {
        if (!nextFrame(10000))
            return testing::AssertionFailure() << "no frame";
        QImage const frame = box->window()->grabWindow();
        QPointF const corner = box->mapToScene(QPointF(2, 2)) * frame.devicePixelRatio();
        QColor const drawn = frame.pixelColor(corner.toPoint());
        QColor const own = findItem(box, background)->property("color").value<QColor>();
        int const apart = std::max({std::abs(drawn.red() - own.red()), std::abs(drawn.green() - own.green()),
                                    std::abs(drawn.blue() - own.blue())});
        if (apart <= 2)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "drawn " << drawn.name().toStdString() << " where the background is "
                                           << own.name().toStdString();
    }
};

// A window of its own: the menu has never been opened in it before the test.
using MainMenuTest = MainWindowTest;

TEST_F(MainMenuTest, TheMenuMakesItsButtonsWhenItFirstOpensAndKeepsThem)
{
    char const* const names[] = {"buttonSAR", "buttonAlerts", "buttonLogbook", "buttonRoutes", "buttonEncs",
                                 "buttonRadar", "buttonManualUpdate", "buttonMarkers", "buttonObservation",
                                 "buttonHelp", "buttonTargets", "buttonSettings", "buttonOff"};
    QQuickItem* menu = item("menuWidget");
    for (char const* name : names)
        EXPECT_EQ(findItem(menu, name), nullptr) << name;

    openMenu();
    QQuickItem* const routes = findItem(menu, "buttonRoutes");
    for (char const* name : names) {
        QQuickItem* button = findItem(menu, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    // The button of the page shown is down, whether the page opened before or after the menu.
    QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, "Logbook"), Q_ARG(QVariant, true));
    EXPECT_TRUE(findItem(menu, "buttonLogbook")->property("down").toBool());
    click(findItem(menu, "buttonOff"));
    EXPECT_TRUE(item("offDialog")->isVisible());
    EXPECT_TRUE(findItem(menu, "buttonOff")->property("down").toBool());
    QMetaObject::invokeMethod(item("offDialog"), "close");

    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    openMenu();
    EXPECT_EQ(findItem(menu, "buttonRoutes"), routes) << "the buttons were made again";
    QMetaObject::invokeMethod(menu, "close");
    QMetaObject::invokeMethod(window().findChild<QObject*>("basementLayout"), "close");
}

TEST_F(MainWindowViewTest, TheWindowIsTheEcsWindowWithBothScenesAndItsBars)
{
    EXPECT_EQ(window().objectName(), "EcsWindow");
    for (char const* name : {"main", "overview", "topIndication", "singleActWidget", "rightLayout",
                             "stackOverview", "cursorWidget"})
        EXPECT_NE(window().findChild<QObject*>(name), nullptr) << name;
    openMenu(); // its buttons are made when it first opens
    int buttons = 0;
    for (char const* name : {"buttonLookAhead", "buttonTracking", "buttonMotion", "buttonCourse", "buttonRadarMode",
                             "buttonShowInfoObjects", "buttonAnchorWatch", "buttonOperationalSettings", "buttonDR",
                             "buttonMOB", "buttonEvent", "buttonSTD", "buttonCatzoc", "buttonTargetsOff",
                             "buttonMenu", "buttonSAR", "buttonRoutes", "buttonSettings", "buttonOff"})
        buttons += findItem(window().contentItem(), name) != nullptr;
    EXPECT_EQ(buttons, 19);
}

TEST_F(MainWindowViewTest, ScaleSteppingWalksTheScaleList)
{
    struct Case {
        char const* scene;
        bool larger;
        double from;
        double to;
    };
    Case const cases[] = {
        {"main", true, 30000, 45000},         {"main", false, 30000, 25000},
        {"main", true, 25000000, 45000000}, {"main", false, 700, 500},
        {"main", false, 400, 500},            {"overview", true, 25000, 45000},
        {"overview", false, 350000, 180000},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " from " + std::to_string(c.from));
        scene(c.scene).setSceneScale(c.from);
        if (c.larger)
            emit window().increaseSceneScale(c.scene);
        else
            emit window().decreaseSceneScale(c.scene);
        EXPECT_DOUBLE_EQ(scene(c.scene).sceneScale(), c.to);
    }
}

TEST_F(MainWindowViewTest, OverviewPlusZoomsInAndMinusZoomsOut)
{
    scene("overview").setSceneScale(30000);
    click(item("overviewPlus"));
    EXPECT_DOUBLE_EQ(scene("overview").sceneScale(), 25000);
    scene("overview").setSceneScale(30000);
    click(item("overviewMinus"));
    EXPECT_DOUBLE_EQ(scene("overview").sceneScale(), 45000);
}

TEST_F(MainWindowViewTest, OverviewScaleButtonsStepThroughTheListFrom500Up)
{
    struct Case {
        char const* button;
        double from;
        double to;
    };
    Case const cases[] = {
        {"overviewPlus", 700, 500},      {"overviewPlus", 500, 500},      {"overviewPlus", 300, 500},
        {"overviewPlus", 12500, 12000}, {"overviewMinus", 60000, 90000}, {"overviewMinus", 100000000, 100000000},
        {"overviewMinus", 45000000, 100000000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.from));
        scene("overview").setSceneScale(c.from);
        ASSERT_DOUBLE_EQ(scene("overview").sceneScale(), c.from);
        click(item(c.button));
        EXPECT_DOUBLE_EQ(scene("overview").sceneScale(), c.to);
    }
}

TEST_F(MainWindowViewTest, TheOverviewScaleLabelGroupsTheDigitsInThrees)
{
    scene("overview").setSceneScale(12500);
    QQuickItem* label = item("labelOverviewScale");
    QQuickItem* text = findItem(label, "overviewScaleText");
    ASSERT_NE(text, nullptr);
    // The scene announces its scale through the event loop.
    EXPECT_TRUE(testsupport::waitFor([text] { return text->property("text").toString() == "1 : 12 500"; },
                                     "the label shows 1 : 12 500"))
        << text->property("text").toString().toStdString();
    EXPECT_DOUBLE_EQ(label->height(), 30 * shell()->scaleFactor());
}

TEST_F(MainWindowViewTest, OverviewZoomButtonsActOnReleaseWhereverItHappensAndShowTheirIcons)
{
    QQuickItem* plus = item("overviewPlus");
    QQuickItem* minus = item("overviewMinus");
    EXPECT_EQ(plus->property("source").toString(), "qrc:/common/icons/Plus.svg");
    EXPECT_EQ(minus->property("source").toString(), "qrc:/common/icons/Minus.svg");
    EXPECT_TRUE(minus->property("isMinus").toBool());

    scene("overview").setSceneScale(30000);
    QPoint const centre = plus->mapToScene(QPointF(plus->width() / 2, plus->height() / 2)).toPoint();
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(plus->property("down").toBool());
    EXPECT_DOUBLE_EQ(scene("overview").sceneScale(), 30000);
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, centre - QPoint(200, 200));
    EXPECT_DOUBLE_EQ(scene("overview").sceneScale(), 25000);
}

TEST_F(MainWindowViewTest, ThePanelTogglesItsPageAndStoresIt)
{
    showPage("Routes");
    EXPECT_TRUE(panelVisible());
    EXPECT_EQ(shownPage(), "Routes");
    EXPECT_EQ(stored(CommonData::OPENED_BASEMENT_WIDGET).toString(), "Routes");

    showPage("Routes"); // the second request hides the panel and keeps the page for the next start
    EXPECT_FALSE(panelVisible());
    EXPECT_EQ(stored(CommonData::OPENED_BASEMENT_WIDGET).toString(), "Routes");

    showPage("Logbook", true);
    showPage("Logbook", true);
    EXPECT_TRUE(panelVisible());
    EXPECT_EQ(shownPage(), "Logbook");

    showPage("ObjectInfo");
    showPage("ObjectInfo");
    EXPECT_TRUE(panelVisible());
    EXPECT_EQ(shownPage(), "ObjectInfo");

    QMetaObject::invokeMethod(basement(), "close");
    EXPECT_FALSE(panelVisible());
    EXPECT_EQ(stored(CommonData::OPENED_BASEMENT_WIDGET).toString(), "");
}

TEST_F(MainWindowViewTest, TheStoredPageOpensOnTheShellsRequestAndSarHasAPage)
{
    // At start the shell asks for the stored page through openWidget.
    app().GetSettings()->commonData()->setCommonData(CommonData::OPENED_BASEMENT_WIDGET, "Markers");
    emit shell()->openWidget(stored(CommonData::OPENED_BASEMENT_WIDGET).toString());
    EXPECT_TRUE(panelVisible());
    EXPECT_EQ(shownPage(), "Markers");

    showPage("SAR");
    EXPECT_EQ(shownPage(), "SAR");
    // The settings page loads its view when the module holds it, and shows its title quietly until then.
    showPage("Settings");
    EXPECT_EQ(shownPage(), "Settings");
}

TEST_F(MainWindowViewTest, ThePanelHeightIsStoredAndBounded)
{
    showPage("Routes");
    QMetaObject::invokeMethod(basement(), "minimize");
    double const minimum = item("basement")->height();
    item("basement")->setHeight(minimum + 40);
    EXPECT_DOUBLE_EQ(stored(CommonData::BASEMENT_WIDGET_HEIGHT).toDouble(), minimum + 40);
    // A maximised panel is not what the next page opens at: it would leave a sliver of chart.
    QMetaObject::invokeMethod(basement(), "maximize");
    double const maximum = window().height() * 0.75;
    EXPECT_DOUBLE_EQ(item("basement")->height(), maximum);
    EXPECT_DOUBLE_EQ(stored(CommonData::BASEMENT_WIDGET_HEIGHT).toDouble(), minimum + 40);
    closePanel();
    showPage("Help");
    EXPECT_DOUBLE_EQ(item("basement")->height(), minimum + 40);
    // A page that needs more to show what it is opened for opens at that height (the logbook: its
    // title row and eight records), never above the maximum.
    closePanel();
    showPage("Logbook");
    EXPECT_GT(item("basement")->height(), minimum + 40);
    EXPECT_LE(item("basement")->height(), maximum);
    QMetaObject::invokeMethod(basement(), "minimize");
    EXPECT_DOUBLE_EQ(item("basement")->height(), minimum) << "the officer may still make it low";
}

// The menu opens the next page while the panel stays shown: a maximised panel is not kept for it.
// Maximised, the panel's maximise button restores it.
TEST_F(MainWindowViewTest, APageOpenedOverAMaximisedOneTakesTheStoredHeight)
{
    showPage("alertsWidget");
    QMetaObject::invokeMethod(basement(), "minimize");
    double const set = item("basement")->height() + 60;
    item("basement")->setHeight(set);
    QMetaObject::invokeMethod(basement(), "maximize");
    double const maximum = window().height() * 0.75;
    ASSERT_DOUBLE_EQ(item("basement")->height(), maximum);
    EXPECT_TRUE(basement()->property("isMaximized").toBool());
    showPage("Logbook");
    EXPECT_EQ(shownPage(), "Logbook");
    // The height set before, or the Logbook's own opening height when that is more.
    double const logbookHeight = std::max(set, item("basement")->property("pageOpeningHeight").toDouble());
    EXPECT_LT(logbookHeight, maximum);
    EXPECT_DOUBLE_EQ(item("basement")->height(), logbookHeight);
    EXPECT_FALSE(basement()->property("isMaximized").toBool());
    QMetaObject::invokeMethod(basement(), "maximize");
    QMetaObject::invokeMethod(basement(), "restore");
    EXPECT_DOUBLE_EQ(item("basement")->height(), logbookHeight);
}

// Settings open at their root, wherever the officer left them; a page asked for opens after it.
TEST_F(MainWindowViewTest, SettingsReopenAtTheirRoot)
{
    auto* settingsModel = app().getEngine()->rootContext()->contextProperty("SettingsModel").value<QObject*>();
    ASSERT_NE(settingsModel, nullptr);
    auto currentNode = [settingsModel] {
        SettingsNode* node = nullptr;
        QMetaObject::invokeMethod(settingsModel, "getCurrentNode", Q_RETURN_ARG(SettingsNode*, node));
        return node;
    };
    SettingsNode* root = nullptr;
    QMetaObject::invokeMethod(settingsModel, "getRootNode", Q_RETURN_ARG(SettingsNode*, root));
    ASSERT_NE(root, nullptr);
    showPage("Settings");
    QMetaObject::invokeMethod(settingsModel, "changeNode", Q_ARG(QString, "Odometer"));
    ASSERT_NE(currentNode(), root);
    closePanel();
    showPage("Settings");
    EXPECT_EQ(currentNode(), root);
    closePanel();
    showPage("Settings", true);
    QMetaObject::invokeMethod(settingsModel, "changeNode", Q_ARG(QString, "Odometer"));
    ASSERT_NE(currentNode(), nullptr);
    EXPECT_EQ(currentNode()->id(), "Odometer");
}

TEST_F(MainWindowViewTest, TheRightPanelStaysWithinWhatTheInterfacePageAllows)
{
    using velmora::ecs::settings::EcsSettings;
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    QVariant const before = ecs->getSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH);
    int const half = static_cast<int>(window().width() / 2);
    ASSERT_GT(half, 400);
    struct Case {
        double set;
        double width;
    };
    // 3000 is within what the store keeps (half the widest display) but wider than half the window.
    Case const cases[] = {{400, 400}, {3000, double(half)}, {-5, 150}, {100000, double(half)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.set);
        ecs->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, c.set, false);
        EXPECT_DOUBLE_EQ(item("rightLayout")->width(), c.width);
    }
    ecs->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, before, false);
}

TEST_F(MainWindowViewTest, MenuButtonOpensItsPageAndClosesTheMenu)
{
    QQuickItem* menu = openMenu();
    click(item("buttonRoutes"));
    EXPECT_EQ(shownPage(), "Routes");
    EXPECT_TRUE(item("buttonRoutes")->property("down").toBool());
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
}

TEST_F(MainWindowViewTest, AShortPressActsAndALongPressCancels)
{
    QQuickItem* button = item("buttonOperationalSettings");
    QPoint const centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(testsupport::waitFor([button] { return button->property("hold").toBool(); }, "the button held"));
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_FALSE(panelVisible());
    EXPECT_FALSE(button->property("hold").toBool());

    click(button);
    EXPECT_EQ(shownPage(), "OperationalSettings");
}

TEST_F(MainWindowViewTest, ShutDownChoicesAskTheHostToEnd)
{
    QObject* offDialog = testsupport::madeItem(&window(), "offDialog");
    ASSERT_NE(offDialog, nullptr);
    for (auto const& [button, code] : {std::pair<char const*, int>{"rebootButton", 1}, {"turnOffButton", 2}}) {
        SCOPED_TRACE(button);
        emit shell()->openWidget("OffDialog");
        ASSERT_TRUE(offDialog->property("visible").toBool());
        std::size_t const sent = s_dispatcher->sentEvents().size();
        QQuickItem* target = item(button);
        // Shown once the dialog (made at its first opening, its buttons laid out with the next frame)
        // has grown and faded in.
        ASSERT_TRUE(testsupport::waitFor([target] { return testsupport::shownWhole(target); }, "dialog shown"));
        click(target);
        auto const events = s_dispatcher->sentEvents();
        ASSERT_EQ(events.size(), sent + 1);
        EXPECT_EQ(events.back().eventId, 43);
        EXPECT_EQ(std::any_cast<int>(events.back().payload), code);
        QMetaObject::invokeMethod(offDialog, "close");
        EXPECT_TRUE(testsupport::waitFor([offDialog] { return !offDialog->property("visible").toBool(); },
                                         "dialog hidden"));
    }
    emit shell()->openWidget("OffDialog");
    std::size_t const sent = s_dispatcher->sentEvents().size();
    ASSERT_TRUE(testsupport::waitFor([] { return item("cancelButton")->opacity() > 0.99; }, "dialog shown"));
    click(item("cancelButton"));
    EXPECT_TRUE(testsupport::waitFor([offDialog] { return !offDialog->property("visible").toBool(); },
                                     "dialog hidden"));
    EXPECT_EQ(s_dispatcher->sentEvents().size(), sent);
}

TEST_F(MainWindowViewTest, MessagesShowInTheMessageWidgets)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    // The status indications of the test bridge (layers off, settings never set) go first.
    for (QString const& key : gui->permanentMessages().keys())
        gui->removePermanentMessage(key);
    ASSERT_TRUE(testsupport::waitFor([] { return !item("permanentMessageWidget")->isVisible(); },
                                     "no permanent message"));
    gui->addMessage("Route saved", 15);
    // The message ages on the test's own ticks only: on a busy machine the model's one-second
    // timer would add ticks of its own while a frame comes late, and could end the message.
    QTimer* ticks = gui->messagesModel->findChild<QTimer*>();
    ASSERT_NE(ticks, nullptr);
    ticks->stop();
    QQuickItem* widget = item("messageWidget");
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(item("messageText")->property("text").toString(), "Route saved");
    gui->messagesModel->checkMessageTimeout();
    gui->messagesModel->checkMessageTimeout();
    EXPECT_EQ(item("messageTime")->property("text").toString(), "+ 02");
    // The timed message lies over the same labels: it comes in folded to one short line with its
    // age, at the chart's right edge, and opens at a click, saying how it folds again.
    ASSERT_TRUE(nextFrame(10000)); // the column places the widget when it lays out for a frame
    QQuickItem* chart = widget->parentItem()->parentItem();
    QRectF const foldedBox = widget->mapRectToItem(chart, QRectF(0, 0, widget->width(), widget->height()));
    EXPECT_TRUE(item("messageFolded")->isVisible());
    EXPECT_EQ(item("messageFolded")->property("text").toString(), "New message + 02");
    EXPECT_FALSE(item("messageText")->isVisible());
    EXPECT_LT(foldedBox.width(), 150 * gui->scaleFactor());
    EXPECT_LT(foldedBox.height(), 30 * gui->scaleFactor());
    EXPECT_NEAR(foldedBox.right(), chart->width() - 2, 1);
    click(widget);
    EXPECT_FALSE(item("messageFolded")->isVisible());
    EXPECT_TRUE(item("messageText")->isVisible());
    EXPECT_LT(foldedBox.height(), widget->height());
    // Open, the box hides what lies under it (target labels ran through its text).
    EXPECT_TRUE(drawnOpaque(widget, "messageBackground"));
    QQuickItem* hint = item("messageFoldHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "Click to fold");
    // The hint lies whole in the widget, clear of the age and of the hide button.
    auto const rectOf = [widget](QQuickItem* shown) {
        return shown->mapRectToItem(widget, QRectF(0, 0, shown->width(), shown->height()));
    };
    QRectF const hintRect = rectOf(hint);
    EXPECT_TRUE(QRectF(0, 0, widget->width(), widget->height()).contains(hintRect));
    EXPECT_FALSE(hintRect.intersects(rectOf(item("hideMessageButton"))));
    QQuickItem* age = item("messageTime");
    EXPECT_FALSE(hintRect.intersects(age->mapRectToItem(widget, QRectF(0, 0, age->property("contentWidth").toReal(),
                                                                         age->height()))));
    QTest::qWait(50);
    click(widget);
    EXPECT_TRUE(item("messageFolded")->isVisible());
    QTest::qWait(50);
    click(widget);
    click(item("hideMessageButton"));
    EXPECT_FALSE(item("messageWidget")->isVisible());

    gui->addPermanentMessage("fixScale", "Fixed scale 1:25000");
    QQuickItem* box = item("permanentMessageWidget");
    EXPECT_TRUE(box->isVisible());
    // The box lies over the chart's top right, where target labels are drawn: it shows only the
    // count of its messages until a click opens it, as wide as its message needs; a click folds
    // it again, as its last line says.
    ASSERT_TRUE(testsupport::waitFor([box] { return findItem(box, "permanentMessagesFolded") != nullptr; }, "the box"));
    ASSERT_TRUE(nextFrame(10000)); // the column places the box when it lays out for a frame
    EXPECT_TRUE(item("permanentMessagesFolded")->isVisible());
    EXPECT_EQ(item("permanentMessagesFolded")->property("text").toString(), "1 message");
    double const folded = box->height();
    click(box);
    EXPECT_FALSE(item("permanentMessagesFolded")->isVisible());
    EXPECT_LT(box->width(), 300 * gui->scaleFactor());
    EXPECT_TRUE(drawnOpaque(box, "permanentMessagesBackground"));
    EXPECT_TRUE(item("permanentMessagesFoldHint")->isVisible());
    EXPECT_EQ(item("permanentMessagesFoldHint")->property("text").toString(), "Click to fold");
    double const open = box->height();
    EXPECT_LT(folded, open);
    QTest::qWait(50);
    click(box);
    EXPECT_TRUE(item("permanentMessagesFolded")->isVisible());
    EXPECT_EQ(box->height(), folded);
    // A new message counts on the folded line and leaves the labels under the box in sight.
    gui->addPermanentMessage("anotherNotice", "Another notice");
    EXPECT_TRUE(testsupport::waitFor([] { return item("permanentMessagesFolded")->property("text").toString() == "2 messages"; },
                                     "the count"));
    EXPECT_TRUE(item("permanentMessagesFolded")->isVisible());
    gui->removePermanentMessage("anotherNotice");
    gui->removePermanentMessage("fixScale");
    EXPECT_FALSE(item("permanentMessageWidget")->isVisible());
}

} // namespace

#include "settings/TooltipController.h"
#include "settings/EcsSettings.h"

namespace {

using velmora::ecs::gui::TooltipController;
using velmora::ecs::settings::EcsSettings;

TEST_F(MainWindowViewTest, TooltipsFollowTheSettingAndEveryKeyHasItsText)
{
    TooltipController* tooltips = shell()->tooltipController;
    ASSERT_NE(tooltips, nullptr);
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    bool const before = ecs->getSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool();
    QSignalSpy changed(tooltips, &TooltipController::enabledChanged);
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, !before, false);
    EXPECT_EQ(tooltips->enabled(), !before);
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, !before, false);
    EXPECT_EQ(changed.count(), 1);
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, before, false);
    EXPECT_EQ(tooltips->enabled(), before);

    for (int key = 0; key < TooltipController::LAST_ITEM; ++key)
        EXPECT_FALSE(tooltips->getAbbrevStr(key).isEmpty()) << key;
    std::pair<int, char const*> const texts[] = {
        {TooltipController::ACK, "Acknowledge"},          {TooltipController::UKC, "Under keel clearance"},
        {TooltipController::TCPA_FILTER, "TCPA filter"},  {TooltipController::CPA_FILTER, "CPA filter"},
        {TooltipController::BTN_ONLY_MAP, "Only map"},    {TooltipController::BTN_DR_SETTINGS, "DR/Manual input settings"},
        {TooltipController::TIME_MARK, "Vector time mark step"}, {TooltipController::VECTOR_LENGTH, "Vector length"},
    };
    for (auto const& [key, text] : texts)
        EXPECT_EQ(tooltips->getAbbrevStr(key), text);
    for (int key : {int(TooltipController::LAST_ITEM), -1, 200})
        EXPECT_TRUE(tooltips->getAbbrevStr(key).isEmpty()) << key;
}

TEST_F(MainWindowViewTest, AButtonTooltipShowsOnlyWhileTooltipsAreOn)
{
    TooltipController* tooltips = shell()->tooltipController;
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    bool const before = ecs->getSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool();
    QQuickItem* button = item("buttonMenu");
    QObject* tip = tooltipOf(button);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("tooltipText").toString(), "Application main menu");
    auto const shown = [tip] { return tooltipShown(tip); };
    QPoint const centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseMove(&window(), centre);
    for (bool on : {true, false}) {
        ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, on, false);
        EXPECT_EQ(tooltips->enabled(), on);
        EXPECT_TRUE(testsupport::waitFor([&shown, on] { return shown() == on; }, "tooltip follows the switch"));
    }
    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
    ecs->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, before, false);
}

// Tooltips switched on for a test, and back as they were at its end.
class TooltipsOn {
public:
    TooltipsOn() : m_before(ecs()->getSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS).toBool())
    {
        ecs()->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, true, false);
    }
    ~TooltipsOn() { ecs()->setSetting(EcsSettings::SYSTEM_DISPLAY_TOOLTIPS, m_before, false); }
    TooltipsOn(TooltipsOn const&) = delete;
    TooltipsOn& operator=(TooltipsOn const&) = delete;

private:
    static EcsSettings* ecs() { return velmora::ecs::App::GetInstance()->GetSettings()->ecsSettings(); }
    bool const m_before;
};

// A button's tooltip lies over the button above it. A click at the place of the shown tooltip, the
// pointer not moved first (as when the menu slid in under a resting pointer), reaches that button;
// moving up onto that button and clicking it acts on the button: the tooltip goes with the pointer
// and takes no click.
TEST_F(MainWindowViewTest, ATooltipOverTheNextButtonNeitherStaysNorTakesItsClick)
{
    TooltipsOn const tooltips;
    QQuickItem* menu = openMenu();
    QQuickItem* charts = item("buttonEncs");
    QQuickItem* routes = item("buttonRoutes");
    QObject* tip = tooltipOf(charts);
    ASSERT_NE(tip, nullptr);
    auto const tipShown = [tip] { return tooltipShown(tip); };
    auto const centre = [](QQuickItem* button) {
        return button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    };
    QTest::mouseMove(&window(), centre(charts));
    ASSERT_TRUE(testsupport::waitFor(tipShown, "the tooltip of the charts button"));
    // The tooltip's box: the popup's background fills it.
    auto* toolTip = tip->property("popup").value<QObject*>()->property("toolTip").value<QObject*>();
    auto* box = toolTip->property("background").value<QQuickItem*>();
    ASSERT_NE(box, nullptr);
    QRectF const over = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())) &
                        routes->mapRectToScene(QRectF(0, 0, routes->width(), routes->height()));
    ASSERT_FALSE(over.isEmpty()) << "the tooltip lies over the routes button";
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, over.center().toPoint());
    EXPECT_EQ(shownPage(), "Routes") << "the click through the tooltip";
    closePanel();

    // The click closed the menu: it slides away, and on a loaded machine it is gone before the
    // next click. Opened again, the charts button shows its tooltip once more.
    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
    openMenu();
    QTest::mouseMove(&window(), centre(charts));
    ASSERT_TRUE(testsupport::waitFor(tipShown, "the tooltip of the charts button again"));
    QTest::mouseMove(&window(), centre(routes));
    EXPECT_TRUE(testsupport::waitFor([&] { return !tipShown(); }, "the tooltip gone with the pointer"));
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, centre(routes));
    EXPECT_EQ(shownPage(), "Routes");

    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
    QMetaObject::invokeMethod(menu, "close");
    closePanel();
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
}

// Where a page's status line opens, at both screen sizes: no control of the page moves while it
// shows, and none lies under it, so that the officer's next click lands where he aimed.
TEST_F(MainWindowViewTest, AStatusLineNeitherMovesNorCoversAButtonOfItsPage)
{
    auto* menu = app().getEngine()->rootContext()->contextProperty("SettingsModel").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    SettingsNode* backup = nullptr;
    std::function<void(SettingsNode*)> find = [&](SettingsNode* node) {
        if (node->source().endsWith(QLatin1String("/Backup.qml")))
            backup = node;
        for (SettingsNode* child : node->childNodes())
            find(child);
    };
    SettingsNode* root = nullptr;
    QMetaObject::invokeMethod(menu, "getRootNode", Q_RETURN_ARG(SettingsNode*, root));
    ASSERT_NE(root, nullptr);
    find(root);
    ASSERT_NE(backup, nullptr);
    struct Case {
        char const* page;
        char const* line;
        SettingsNode* node;
    };
    Case const cases[] = {
        {"Settings", "settingsInfo", backup},      {"ManualUpdateRoot", "manualUpdatesInfo", nullptr},
        {"SencWidget", "sencInfo", nullptr},       {"Routes", "routesInfo", nullptr},
        {"ObservationWidget", "observationInfo", nullptr},
    };
    QQuickItem* panel = item("basement");
    auto const sceneRect = [](QQuickItem const* at) { return at->mapRectToScene(QRectF(0, 0, at->width(), at->height())); };
    // The controls the officer can press: shown, and not part of the status line.
    auto const controls = [&](QQuickItem* line) {
        std::map<QQuickItem*, QRectF> found;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
            if (!testsupport::shown(at) || at == line)
                return;
            if (at->inherits("QQuickAbstractButton") || at->inherits("QQuickComboBox"))
                found[at] = sceneRect(at);
            for (QQuickItem* child : at->childItems())
                visit(child);
        };
        visit(panel);
        return found;
    };
    for (QSize const size : {QSize(1920, 1080), QSize(1280, 800)}) {
        window().showNormal();
        window().resize(size);
        ASSERT_TRUE(testsupport::waitFor([size] { return window().size() == size; }, "the window at its size"));
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << c.line);
            closePanel();
            showPage(c.page, true);
            if (c.node)
                QMetaObject::invokeMethod(menu, "changeNode", Q_ARG(SettingsNode*, c.node));
            // The page at rest: its controls in the same places a frame later (the observation page
            // opens its mode dialog, which grows into place).
            QQuickItem* line = nullptr;
            std::map<QQuickItem*, QRectF> closed;
            ASSERT_TRUE(testsupport::waitFor(
                [&] {
                    line = findItem(panel, c.line);
                    if (!line)
                        return false;
                    auto const before = controls(line);
                    if (!nextFrame())
                        return false;
                    closed = controls(line);
                    return !closed.empty() && closed == before;
                },
                "the page at rest"));
            QMetaObject::invokeMethod(line, "show", Q_ARG(QVariant, QStringLiteral("An error occurred while creating a backup")));
            // It opens in 200 ms; what it moved is laid out for the next frame.
            ASSERT_TRUE(testsupport::waitFor(
                [line] { return line->property("openHeight").toReal() >= line->height(); }, "the line open"));
            QQuickItem* banner = findItem(line, "infoBanner");
            QRectF const shown = sceneRect(banner ? banner : line);
            EXPECT_GT(shown.height(), 10.0);
            ASSERT_TRUE(nextFrame(10000));
            std::map<QQuickItem*, QRectF> const open = controls(line);
            EXPECT_EQ(open.size(), closed.size());
            for (auto const& [control, place] : open) {
                SCOPED_TRACE(testing::Message() << control->metaObject()->className() << " "
                                                << control->objectName().toStdString() << " \""
                                                << control->property("text").toString().toStdString() << "\"");
                auto const before = closed.find(control);
                ASSERT_NE(before, closed.end());
                EXPECT_EQ(place, before->second) << "moved while the line shows";
                EXPECT_FALSE(place.adjusted(1, 1, -1, -1).intersects(shown)) << "under the line";
            }
            QMetaObject::invokeMethod(line, "hide");
        }
    }
    window().showFullScreen();
}

// The menu slides in under a resting pointer: buttons pass under it on their way. Only the button
// the pointer rests on at last may show its tooltip, and a click there, the pointer not moved,
// acts on that button.
TEST_F(MainWindowViewTest, AMenuSlidingInUnderARestingPointerLeavesOnlyTheTooltipOfTheButtonUnderIt)
{
    TooltipsOn const tooltips;
    QQuickItem* menu = openMenu();
    QQuickItem* routes = item("buttonRoutes");
    QPoint const rest = routes->mapToScene(QPointF(routes->width() / 2, routes->height() / 2)).toPoint();
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    QTest::mouseMove(&window(), rest);
    emit shell()->openMenu();
    ASSERT_TRUE(testsupport::waitFor([menu] { return menu->property("state").toString() == "opened" && menu->opacity() == 1.0; },
                                     "menu opened"));
    // Longer than a tooltip's delay.
    QTest::qWait(1500);
    for (char const* name : {"buttonSAR", "buttonAlerts", "buttonLogbook", "buttonEncs", "buttonRadar",
                             "buttonManualUpdate", "buttonMarkers", "buttonObservation", "buttonHelp", "buttonTargets",
                             "buttonSettings", "buttonOff"}) {
        QObject* tip = tooltipOf(item(name));
        EXPECT_FALSE(tip && tooltipShown(tip)) << name << " shows its tooltip away from the pointer";
    }
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, rest);
    EXPECT_EQ(shownPage(), "Routes");

    QTest::mouseMove(&window(), QPoint(window().width() / 2, window().height() / 2));
    QMetaObject::invokeMethod(menu, "close");
    closePanel();
    EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
}

} // namespace

#include "settings/ChartSettings.h"
#include "settings/TargetsSettings.h"

namespace {

using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::TargetsSettings;

TEST_F(MainWindowViewTest, OnlyChartHidesTheSixLayersAndRestoresExactlyThoseThatWereOn)
{
    auto* settings = app().GetSettings();
    EcsSettings* ecs = settings->ecsSettings();
    ChartSettings* chart = settings->chartSettings();
    TargetsSettings* targets = settings->targetsSettings();
    ecs->setSetting(EcsSettings::USER_CHART_OBJECTS_VISIBLE, false, false);
    ecs->setSetting(EcsSettings::NAVMARINE_TARGETS_SHOW, false, false);
    chart->setSetting(ChartSettings::EVENTS, false, false);
    targets->setSetting(TargetsSettings::AIS_SHOW, true, false);
    targets->setSetting(TargetsSettings::ARPA_Show, true, false);

    QQuickItem* button = item("buttonTargetsOff");
    EXPECT_FALSE(button->property("down").toBool());
    click(button);
    EXPECT_FALSE(targets->getSetting(TargetsSettings::AIS_SHOW).toBool());
    EXPECT_FALSE(targets->getSetting(TargetsSettings::ARPA_Show).toBool());
    EXPECT_TRUE(button->property("down").toBool());

    click(button);
    EXPECT_TRUE(targets->getSetting(TargetsSettings::AIS_SHOW).toBool());
    EXPECT_TRUE(targets->getSetting(TargetsSettings::ARPA_Show).toBool());
    EXPECT_FALSE(ecs->getSetting(EcsSettings::USER_CHART_OBJECTS_VISIBLE).toBool());
    EXPECT_FALSE(chart->getSetting(ChartSettings::EVENTS).toBool());
    EXPECT_FALSE(ecs->getSetting(EcsSettings::NAVMARINE_TARGETS_SHOW).toBool());
    EXPECT_FALSE(button->property("down").toBool());
}

} // namespace

namespace {

TEST_F(MainWindowViewTest, ScaleBoxStepsTheMainSceneAndShowsGroupedDigits)
{
    struct Case {
        char const* button;
        double from;
        double to;
    };
    Case const cases[] = {{"scalePlus", 30000, 25000},  {"scaleMinus", 30000, 45000}, {"scalePlus", 25000, 12000},
                          {"scaleMinus", 25000, 45000}, {"scalePlus", 700, 500},      {"scalePlus", 500, 500},
                          {"scalePlus", 200, 500},      {"scaleMinus", 200, 500}};
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        scene("main").setSceneScale(c.from);
        click(item(c.button));
        EXPECT_DOUBLE_EQ(scene("main").sceneScale(), c.to);
    }
    scene("main").setSceneScale(1500000);
    EXPECT_TRUE(testsupport::waitFor([] { return item("scaleText")->property("text").toString() == "1 : 1 500 000"; },
                                     "scale text"));
    scene("overview").setSceneScale(1234567.8);
    EXPECT_TRUE(testsupport::waitFor(
        [] { return item("overviewScaleText")->property("text").toString() == "1 : 1 234 567"; }, "overview text"));
}

} // namespace

namespace {

TEST_F(MainWindowViewTest, TheRightStackGoesOnlyToEnabledPagesAndStoresItsPage)
{
    QObject* stack = window().findChild<QObject*>("stackOverview");
    ASSERT_NE(stack, nullptr);
    QMetaObject::invokeMethod(stack, "goTo", Q_ARG(QVariant, 1));
    EXPECT_EQ(stack->property("currentIndex").toInt(), 1);
    EXPECT_EQ(stored(CommonData::OPENED_OVERVIEW_WIDGET_INDEX).toInt(), 1);
    // No echo sounder, AIS, ARPA, voyage, radio station, radar mode or weather device on this bridge.
    for (int page = 2; page <= 8; ++page) {
        QMetaObject::invokeMethod(stack, "goTo", Q_ARG(QVariant, page));
        EXPECT_EQ(stack->property("currentIndex").toInt(), 1) << page;
    }
    // The arrows go round the enabled pages: past the last comes the first, and back.
    ASSERT_NE(item("overviewNextPage"), nullptr);
    ASSERT_NE(item("overviewPreviousPage"), nullptr);
    click(item("overviewNextPage"));
    EXPECT_EQ(stack->property("currentIndex").toInt(), 0) << "round from the last page";
    click(item("overviewPreviousPage"));
    EXPECT_EQ(stack->property("currentIndex").toInt(), 1) << "round back from the first";
    click(item("overviewPreviousPage"));
    EXPECT_EQ(stack->property("currentIndex").toInt(), 0);
    EXPECT_EQ(stored(CommonData::OPENED_OVERVIEW_WIDGET_INDEX).toInt(), 0);
    QQuickItem* pages = item("overviewPageStack");
    EXPECT_TRUE(testsupport::waitFor([pages] { return !pages->property("busy").toBool(); }, "the overview slid back"));
    EXPECT_EQ(pages->property("depth").toInt(), 1);
}

} // namespace

#include <QGeoCoordinate>

namespace {

TEST_F(MainWindowViewTest, CursorWidgetShowsThePointerAndGoToCentresTheChart)
{
    emit window().cursorGeoPositionChanged(QGeoCoordinate(59.5, 10.25), 5.25, 1.25);
    EXPECT_TRUE(item("cursorBearing")->property("text").toString().contains("005.3"));
    EXPECT_TRUE(item("cursorDistance")->property("text").toString().contains("1.3"));
    // Own ship's position lost: no bearing or distance from her, and no unit after the N/D.
    emit window().cursorGeoPositionChanged(QGeoCoordinate(59.5, 10.25), qQNaN(), qQNaN());
    EXPECT_TRUE(item("cursorBearing")->property("text").toString().endsWith("N/D"));
    EXPECT_TRUE(item("cursorDistance")->property("text").toString().endsWith("N/D"));
    emit window().cursorGeoPositionChanged(QGeoCoordinate(59.5, 10.25), 5.25, 1.25);
    EXPECT_FALSE(item("cursorLat")->property("text").toString().contains("00°00.000"));

    // The panel is made when the position is first clicked.
    QQuickItem* panel = findItem(window().contentItem(), "moveToCoordsWidget");
    EXPECT_FALSE(panel && panel->isVisible());
    click(item("cursorPosition"));
    panel = item("moveToCoordsWidget");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->height(), 0);
    item("moveToLatitude")->setProperty("latitude", QString("59°30.500'N"));
    item("moveToLongitude")->setProperty("longitude", QString("010°15.000'E"));
    QMetaObject::invokeMethod(item("moveToGo"), "clicked");
    QGeoCoordinate const centre = scene("main").center();
    EXPECT_NEAR(centre.latitude(), 59.508333, 1e-4);
    EXPECT_NEAR(centre.longitude(), 10.25, 1e-4);
    click(item("moveToCoordsClose"));
    EXPECT_FALSE(panel->isVisible());
    // Opened again, it is the same panel with the position typed before.
    click(item("cursorPosition"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(item("moveToCoordsWidget"), panel);
    EXPECT_EQ(item("moveToLatitude")->property("latitude").toString(), QString("59°30.500'N"));
    click(item("moveToCoordsClose"));
}

} // namespace

namespace {

TEST_F(MainWindowViewTest, ObjectSelectionMenuStaysInsideTheSceneAndReportsThePick)
{
    QQuickItem* menu = item("contextMenu");
    QQuickItem* main = &scene("main");
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QString("Buoy %1").arg(i);
    double const sf = shell()->scaleFactor();
    emit window().showObjectSelectionMenu(QPointF(main->width() - 100, 10), names);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_DOUBLE_EQ(menu->x(), main->width() - (280 + 10) * sf);
    EXPECT_DOUBLE_EQ(menu->height(), 200 * sf);

    QSignalSpy picked(&window(), &velmora::ecs::gui::VLMWindow::objectSelectionMenuSelected);
    QPointF const firstRow = menu->mapToScene(QPointF(140 * sf, 15 * sf));
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, firstRow.toPoint());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toUInt(), 0u);
    EXPECT_FALSE(menu->isVisible());

    emit window().showObjectSelectionMenu(QPointF(10, 10), names.mid(0, 2));
    EXPECT_DOUBLE_EQ(menu->x(), 10 + 20 * sf);
    emit window().closeObjectSelectionMenu();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MainWindowViewTest, TheObjectMenuScalesWithTheScreenAndKeepsItsMarginAtTheEdges)
{
    velmora::ecs::gui::GuiBase* gui = shell();
    double const before = gui->scaleFactor();
    QQuickItem* menu = item("contextMenu");
    QQuickItem* main = &scene("main");
    for (double sf : {1.0, 1.5}) {
        SCOPED_TRACE(sf);
        gui->setScaleFactor(sf);
        emit window().showObjectSelectionMenu(QPointF(main->width() - 5, main->height() - 5),
                                              {"AIS target 273345120", "ARPA target 7", "POI 5 "});
        ASSERT_TRUE(menu->isVisible());
        EXPECT_DOUBLE_EQ(menu->width(), 280 * sf);
        EXPECT_DOUBLE_EQ(menu->height(), 90 * sf);
        EXPECT_DOUBLE_EQ(main->width() - (menu->x() + menu->width()), 10 * sf);
        EXPECT_DOUBLE_EQ(main->height() - (menu->y() + menu->height()), 10 * sf);
        auto* row = menu->findChild<QQuickItem*>("contextMenuList")->property("contentItem").value<QQuickItem*>()
                        ->childItems().value(0);
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(row->height(), 30 * sf);
        EXPECT_DOUBLE_EQ(row->width(), 280 * sf);
        emit window().closeObjectSelectionMenu();
    }
    gui->setScaleFactor(before);
}

TEST_F(MainWindowViewTest, TheFloatingButtonReportsItsClickAndHides)
{
    emit window().showCustomButton(QPointF(100, 100), "Finish");
    QQuickItem* button = item("customButton");
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->property("text").toString(), "Finish");
    QSignalSpy clicked(&window(), &velmora::ecs::gui::VLMWindow::customButtonClicked);
    click(button);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->isVisible());
}

// Escape withdraws a floating offer (the user markers' "Delete", the route editor's round button):
// the button goes and the states hear the hide, so no later click acts on the old offer. Without
// a button showing, Escape is left to whatever has the focus.
TEST_F(MainWindowViewTest, EscapeWithdrawsTheFloatingButton)
{
    QQuickItem* text = item("customButton");
    QQuickItem* round = item("deleteWPButton");
    QSignalSpy hidden(&window(), &velmora::ecs::gui::VLMWindow::hideCustomButton);
    for (bool const roundButton : {false, true}) {
        if (roundButton)
            emit window().showDeleteWPButton(QPointF(120, 80));
        else
            emit window().showCustomButton(QPointF(100, 100), "Delete");
        hidden.clear();
        QTest::keyClick(&window(), Qt::Key_Escape);
        EXPECT_EQ(hidden.count(), 1) << roundButton;
        EXPECT_FALSE(text->isVisible());
        EXPECT_FALSE(round->isVisible());
    }
    hidden.clear();
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_EQ(hidden.count(), 0);
    // The key is the window's only while a button shows.
    QObject* escape = window().findChild<QObject*>("floatingButtonEscape");
    ASSERT_NE(escape, nullptr);
    EXPECT_FALSE(escape->property("enabled").toBool());
    emit window().showCustomButton(QPointF(100, 100), "Delete");
    EXPECT_TRUE(escape->property("enabled").toBool());
    emit window().hideCustomButton();
}

// The route editor's offer to delete a waypoint: the round button at the offered point, in the
// picture of the window's palette, pressed down while held; its click is the window's button click.
TEST_F(MainWindowViewTest, TheRouteEditorsDeleteOfferIsTheRoundDeleteButton)
{
    QQuickItem* round = item("deleteWPButton");
    QQuickItem* text = item("customButton");
    EXPECT_FALSE(round->isVisible());
    emit window().showCustomButton(QPointF(50, 50), "Delete");
    emit window().showDeleteWPButton(QPointF(120, 80));
    ASSERT_TRUE(round->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_DOUBLE_EQ(round->x(), 120);
    EXPECT_DOUBLE_EQ(round->y(), 80);
    double const sf = shell()->scaleFactor();
    EXPECT_DOUBLE_EQ(round->width(), 70 * sf);
    EXPECT_DOUBLE_EQ(round->height(), 70 * sf);

    auto* picture = round->findChild<QQuickItem*>("deleteWPButtonImage");
    ASSERT_NE(picture, nullptr);
    int const palette = window().property("palette").toInt();
    struct Shown {
        int palette;
        char const* folder;
    };
    for (Shown const shown : {Shown{0, "Day"}, Shown{1, "Dusk"}, Shown{2, "Night"}, Shown{5, "Night"}}) {
        window().setProperty("palette", shown.palette);
        EXPECT_EQ(picture->property("source").toUrl().toString(),
                  QStringLiteral("qrc:/common/images/Routes/%1/deleteWPButton.png").arg(shown.folder));
        EXPECT_EQ(picture->property("status").toInt(), 1) << shown.folder; // Image.Ready
    }
    window().setProperty("palette", palette);

    QPoint const centre = round->mapToScene(QPointF(round->width() / 2, round->height() / 2)).toPoint();
    QSignalSpy clicked(&window(), &velmora::ecs::gui::VLMWindow::customButtonClicked);
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(round->property("down").toBool());
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(round->isVisible());

    // Any hide of the floating button hides it too; the text button takes over again.
    emit window().showDeleteWPButton(QPointF(120, 80));
    emit window().hideCustomButton();
    EXPECT_FALSE(round->isVisible());
    emit window().showDeleteWPButton(QPointF(120, 80));
    emit window().showCustomButton(QPointF(50, 50), "Finish");
    EXPECT_FALSE(round->isVisible());
    EXPECT_TRUE(text->isVisible());
    emit window().hideCustomButton();
}

} // namespace

namespace {

TEST_F(MainWindowViewTest, OverviewTrackButtonTogglesItsSetting)
{
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    bool const before = ecs->getSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool();
    QQuickItem* button = item("overviewTrack");
    EXPECT_EQ(button->property("on").toBool(), before);
    auto const icon = [button] { return button->property("source").toString(); };
    auto const iconOf = [](bool on) {
        return QString("qrc:/common/icons/Menu/") + (on ? "centre-on.svg" : "centre-off.svg");
    };
    EXPECT_EQ(icon(), iconOf(before));
    click(button);
    EXPECT_EQ(ecs->getSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool(), !before);
    EXPECT_EQ(button->property("on").toBool(), !before);
    EXPECT_EQ(icon(), iconOf(!before));
    click(button);
    EXPECT_EQ(ecs->getSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool(), before);
}

TEST_F(MainWindowViewTest, TheModalLoaderShowsAComponentAndUnloadsItAfterClosing)
{
    QQmlComponent component(qmlEngine(&window()));
    component.setData("import QtQuick 2.15\nRectangle { width: 100; height: 50 }", QUrl());
    ASSERT_TRUE(component.isReady());
    QVariant created;
    QMetaObject::invokeMethod(&window(), "openComponentAsModal", Q_RETURN_ARG(QVariant, created),
                              Q_ARG(QVariant, QVariant::fromValue(&component)));
    QQuickItem* loader = item("itemCompLoader");
    EXPECT_TRUE(loader->isVisible());
    EXPECT_NE(created.value<QObject*>(), nullptr);
    QMetaObject::invokeMethod(&window(), "closeComponentAsModal");
    EXPECT_TRUE(testsupport::waitFor([loader] { return !loader->isVisible(); }, "loader hidden"));
    EXPECT_EQ(loader->property("item").value<QObject*>(), nullptr);
}

} // namespace

namespace {

class AnchorWatchButtonTest : public MainWindowTest {};

TEST_F(AnchorWatchButtonTest, TheButtonOpensTheDialogAndEndsARunningWatch)
{
    auto* button = item("buttonAnchorWatch");
    auto* dialog = testsupport::madeItem(&window(), "anchorWatchDialog");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(dialog, nullptr);
    velmora::ecs::vessel::OwnShip* ship = app().GetOwnShip();
    ship->setHdg(0, 0);
    ship->SetPosition(60.1, 4.85, 0, 0, 0, 0);

    EXPECT_FALSE(button->property("down").toBool());
    click(button);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(button->property("down").toBool());
    click(findItem(dialog, "buttonActivate"));
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(button->property("down").toBool());
    EXPECT_TRUE(scene("main").simScene().anchorCircle().has_value());

    click(button);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(button->property("down").toBool());
    EXPECT_FALSE(scene("main").simScene().anchorCircle().has_value());
    ship->setHdg(std::numeric_limits<double>::quiet_NaN(), 0);
}

} // namespace


#include <set>

namespace {

class RightColumnTest : public MainWindowViewTest {
protected:
    void SetUp() override
    {
        MainWindowViewTest::SetUp();
        m_before = ecs()->getSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH);
        // Own ship with the longest texts its cells can show.
        velmora::ecs::vessel::OwnShip* ship = app().GetOwnShip();
        ship->SetPosition(60.0678, -104.5999, 0, 0, 0, 0);
        ship->setCog(123.4);
        ship->setSog(12.3);
        ship->setHdg(123.4, 0.5);
        ship->setStw(12.3, 0.2);
        ship->setRot(-3.5);
        ship->setRMS(12.3);
        emit window().cursorGeoPositionChanged(QGeoCoordinate(60.0678, -104.5999), 123.4, 123.4);
        // The bridge's sensors by their names, and the position's mode.
        using Nav = velmora::ecs::gui::NavigationWidgetModel;
        Nav* navigation = shell()->navigationWidgetModel;
        ASSERT_NE(navigation, nullptr);
        for (auto const& [role, name] : {std::pair{Nav::COG_ROLE, "GNSS receiver"}, std::pair{Nav::HDG_ROLE, "Gyro compass"},
                                         std::pair{Nav::STW_ROLE, "Speed log"}, std::pair{Nav::DPT_ROLE, "Echo sounder"},
                                         std::pair{Nav::POS_ROLE, "GNSS receiver"}, std::pair{Nav::WIND_ROLE, "Anemometer"}})
            emit navigation->dataTypeSensorChanged(role, Nav::DataState_Normal, name);
        emit navigation->dataTypeDataChanged(Nav::POS_ROLE, Nav::DataState_Normal, "Autonom");
    }
    void TearDown() override
    {
        ecs()->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, m_before, false);
        QMetaObject::invokeMethod(stack(), "goTo", Q_ARG(QVariant, 0));
        MainWindowViewTest::TearDown();
    }
    using EcsSettings = velmora::ecs::settings::EcsSettings;
    static EcsSettings* ecs() { return app().GetSettings()->ecsSettings(); }
    static QObject* stack() { return window().findChild<QObject*>("stackOverview"); }
    static void showPage(int page)
    {
        QMetaObject::invokeMethod(stack(), "goTo", Q_ARG(QVariant, page));
        QQuickItem* pages = item("overviewPageStack");
        EXPECT_TRUE(testsupport::waitFor([pages] { return !pages->property("busy").toBool(); }, "the page slid in"));
        // Positioners lay out for the next frame.
        EXPECT_TRUE(nextFrame(10000));
    }

    QVariant m_before;
};

// These may end in an ellipsis where the column is narrow; every other text shows whole.
std::set<QString> const kElidable{"alertMessage", "navTimeZone"};

// At the narrowest width of the interface page's range and at the widest (half the window), on
// the overview and on the navigation data page: every text of the column stands whole inside it,
// inside its own box, under no other text and under no rectangle drawn over it. What a page holds
// beyond its height is scrolled out of view, not drawn over the tabs.
TEST_F(RightColumnTest, EveryTextReadsWholeWithoutOverlapAtTheNarrowestAndTheWidestWidth)
{
    QQuickItem* column = item("rightLayout");
    for (int width : {150, int(window().width() / 2)}) {
        ecs()->setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, width, false);
        ASSERT_DOUBLE_EQ(column->width(), width);
        for (int page : {0, 1}) {
            SCOPED_TRACE(testing::Message() << width << " px, page " << page);
            showPage(page);
            QRectF const bounds = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
            std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(column);
            EXPECT_GT(texts.size(), 20u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                testsupport::ShownText const& shown = texts[i];
                QQuickItem* text = shown.item;
                SCOPED_TRACE(testing::Message() << text->objectName().toStdString() << " \"" << shown.text.toStdString() << "\"");
                EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.unclipped));
                QRectF const box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
                EXPECT_LE(shown.painted.right(), box.right() + 1.0);
                EXPECT_GE(shown.painted.left(), box.left() - 1.0);
                if (!kElidable.count(text->objectName())) {
                    EXPECT_FALSE(text->property("truncated").toBool());
                }
                // A sensor's name is read at its own size, that of the texts beside it: not shrunk.
                if (text->objectName() == "cellSensor") {
                    EXPECT_LE(text->implicitWidth(), text->width() + 0.5);
                }
                EXPECT_TRUE(testsupport::coveringRectangles(column, text).empty());
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    EXPECT_FALSE(shown.unclipped.adjusted(1, 1, -1, -1).intersects(texts[j].unclipped.adjusted(1, 1, -1, -1)))
                        << "overlaps \"" << texts[j].text.toStdString() << "\"";
                }
            }
        }
    }
}

// The navigation data page shows the panel it is named for, even while the side column hides
// none of its cells.
TEST_F(RightColumnTest, TheNavigationDataPageShowsTheNavigationData)
{
    showPage(1);
    QQuickItem* page = item("navDataPage");
    ASSERT_TRUE(page->isVisible());
    for (char const* cell : {"navCell_COG", "navCell_POS", "navCell_DISTANCE"}) {
        QQuickItem* shown = findItem(page, cell);
        ASSERT_NE(shown, nullptr) << cell;
        EXPECT_TRUE(shown->isVisible()) << cell;
        EXPECT_GT(shown->height(), 0.0) << cell;
    }
}

} // namespace
