// Every page of the bottom panel, opened at its opening height, every settings page and every
// page of the side column, with a voyage running, fits the window at the bridge's two screen
// sizes, 1920 × 1080 and 1280 × 800: its texts and controls stand inside the window, no text is
// drawn over another or partly under an opaque item, and none is elided or cut out of sight where
// no scroll bar shows that there is more.

#include "MainWindowFixture.h"

#include "SimLogBook.h"
#include "SimVoyage.h"

#include "gui/SettingsNode.h"
#include "planning/RoutesEditModel.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/routes/RouteRecords.h>

#include <TextLayout.h>

#include <QDateTime>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <functional>
#include <limits>
#include <map>

namespace {

class WindowFitTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        QMetaObject::invokeMethod(basement(), "close");
        window().showFullScreen();
        MainWindowTest::TearDown();
    }
    static QObject* basement() { return window().findChild<QObject*>("basementLayout"); }
    static void resizeTo(QSize const& size)
    {
        window().showNormal();
        window().resize(size);
        EXPECT_TRUE(testsupport::waitFor([size] { return window().size() == size; }, "the window at its size"));
        laidOut();
    }
    static void showPage(QString const& name)
    {
        QMetaObject::invokeMethod(&window(), "showBasementWidget", Q_ARG(QVariant, name), Q_ARG(QVariant, true));
        settle();
    }
    static void settle()
    {
        // A dialog the page opens at once grows into place in 200 ms.
        QTest::qWait(250);
        laidOut();
    }
    // Positioners and layouts settle on the next frames, which on a busy machine come late.
    static void laidOut()
    {
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_TRUE(nextFrame(10000));
    }
    // The page as the officer first sees it: the panel closed, no height stored yet (a fresh
    // bridge), then the page asked for.
    static void openAtOpeningHeight(QString const& name)
    {
        QMetaObject::invokeMethod(basement(), "close");
        app().GetSettings()->commonData()->setCommonData(velmora::ecs::settings::CommonData::BASEMENT_WIDGET_HEIGHT, 0);
        showPage(name);
    }
    static QObject* published(char const* name)
    {
        return app().getEngine()->rootContext()->contextProperty(name).value<QObject*>();
    }
    // A route along the sound by own ship, with waypoint names as long as the officers give them.
    static std::shared_ptr<Route> soundRoute()
    {
        auto route = std::make_shared<Route>();
        route->uid = L"1765000103";
        route->name = L"Sound south";
        route->checkStatus = 1;
        wchar_t const* const names[] = {L"Harbour entrance", L"Sound E", L"North bank", L"Pilot station west",
                                        L"Outer buoy"};
        QGeoCoordinate position(60.08, 25.15);
        for (wchar_t const* name : names) {
            Waypoint waypoint;
            waypoint.position = position;
            waypoint.name = name;
            waypoint.plannedSpeed = 12.5;
            waypoint.xtdPort = 0.1;
            waypoint.xtdStarboard = 0.1;
            route->waypoints.push_back(waypoint);
            position = position.atDistanceAndAzimuth(2500, 76.6);
        }
        return route;
    }
    static QRectF sceneRect(QQuickItem const* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Whether a flickable's content reaches beyond its view in that direction and a shown scroll bar
    // (one of Qt Quick Controls 2 attached to it or to its scroll view, or the bars of a Controls 1
    // scroll view around it) lets the operator bring it into view.
    static bool offersScrolling(QQuickItem const* clip, Qt::Orientation orientation)
    {
        bool const vertical = orientation == Qt::Vertical;
        QQuickItem const* scrollView = clip->parentItem();
        // A Controls 1 scroll view clips at its viewport, a Controls 2 one at itself.
        for (QQuickItem const* at = clip->parentItem(); at; at = at->parentItem()) {
            if (at->property("viewport").value<QQuickItem*>() == clip) {
                char const* const name = vertical ? "__verticalScrollBar" : "__horizontalScrollBar";
                auto const* bar = at->property(name).value<QQuickItem*>();
                return bar && bar->isVisible();
            }
        }
        if (clip->inherits("QQuickScrollView")) {
            scrollView = clip;
            clip = clip->property("contentItem").value<QQuickItem*>();
        }
        if (!clip || !clip->inherits("QQuickFlickable"))
            return false;
        double const content = clip->property(vertical ? "contentHeight" : "contentWidth").toDouble();
        if (content <= (vertical ? clip->height() : clip->width()) + 1)
            return false;
        for (QObject const* owner : {static_cast<QObject const*>(clip), static_cast<QObject const*>(scrollView)}) {
            if (!owner)
                continue;
            for (QObject const* attached : owner->children()) {
                if (!attached->inherits("QQuickScrollBarAttached"))
                    continue;
                auto const* bar = attached->property(vertical ? "vertical" : "horizontal").value<QQuickItem*>();
                // Only a bar shown before the view is touched (ScrollBar.AlwaysOn, 2) tells the
                // operator there is more; one shown as needed stays hidden until then. Its handle
                // must be seen: a bar narrower than the style's padding draws a hairline.
                if (bar && bar->isVisible() && bar->property("policy").toInt() == 2) {
                    auto const* handle = bar->property("contentItem").value<QQuickItem*>();
                    EXPECT_TRUE(handle && handle->isVisible() && handle->opacity() > 0.5
                                && (vertical ? handle->width() : handle->height()) >= 4)
                        << "the scroll bar " << bar->objectName().toStdString() << " draws a handle "
                        << (handle ? (vertical ? handle->width() : handle->height()) : 0.0) << " px across";
                    return true;
                }
            }
        }
        return false;
    }
    // No clipping item at or above `item` cuts away part of `box` (its glyphs or its frame), unless
    // it is a view that scrolls it into sight. A cell, a dialog or a list that cuts what it cannot
    // scroll hides it from the operator for good.
    static void expectNotCut(QQuickItem const* item, QRectF box)
    {
        for (QQuickItem const* at = item; at; at = at->parentItem()) {
            if (!at->clip())
                continue;
            QRectF const view = sceneRect(at);
            bool const acrossWidth = box.left() < view.left() - 1 || box.right() > view.right() + 1;
            bool const acrossHeight = box.top() < view.top() - 1 || box.bottom() > view.bottom() + 1;
            bool const scrollsAcross = acrossWidth && offersScrolling(at, Qt::Horizontal);
            bool const scrollsDown = acrossHeight && offersScrolling(at, Qt::Vertical);
            if ((acrossWidth && !scrollsAcross) || (acrossHeight && !scrollsDown)) {
                ADD_FAILURE() << "cut by " << at->metaObject()->className() << " " << at->objectName().toStdString()
                              << " at " << view.x() << "," << view.y() << " " << view.width() << "x" << view.height()
                              << ": it stands at " << box.x() << "," << box.y() << " " << box.width() << "x"
                              << box.height();
                return;
            }
            // What a view scrolls into sight needs only the view itself in sight of the clips above.
            if (scrollsAcross) {
                box.setLeft(view.left());
                box.setRight(view.right());
            }
            if (scrollsDown) {
                box.setTop(view.top());
                box.setBottom(view.bottom());
            }
        }
    }
    // The button whose label a text is: the text is the button's content item or lies in it.
    static QQuickItem const* buttonOf(QQuickItem const* text)
    {
        QQuickItem const* content = text;
        for (int depth = 0; depth < 2 && content; ++depth, content = content->parentItem()) {
            QQuickItem const* owner = content->parentItem();
            if (owner && owner->inherits("QQuickAbstractButton")
                && owner->property("contentItem").value<QQuickItem*>() == content)
                return owner;
        }
        return nullptr;
    }
    // The texts and controls of the panel stand inside the window; no two texts overlap; no text
    // is elided, and nothing is cut by a cell, a dialog or a view that does not scroll it into sight.
    static void expectFits(QQuickItem* panel)
    {
        // The panel's pages and dialogs stand on the panel, which stands inside the window.
        QRectF const bounds = QRectF(0, 0, window().width(), window().height()) & sceneRect(panel);
        // A text wholly under an opaque rectangle drawn after it (a dialog over the page) is not
        // read; one partly under it is cut for the reader; the rest must stand apart.
        std::vector<testsupport::ShownText> texts;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(panel)) {
            testsupport::Cover const cover = testsupport::coverOf(panel, shown);
            if (cover.hidden)
                continue;
            for (QQuickItem const* over : cover.partial) {
                QRectF const box = sceneRect(over);
                ADD_FAILURE() << "\"" << shown.text.toStdString() << "\" at " << shown.unclipped.x() << ","
                              << shown.unclipped.y() << " " << shown.unclipped.width() << "x" << shown.unclipped.height()
                              << " partly under " << over->metaObject()->className() << " "
                              << over->objectName().toStdString() << " at " << box.x() << "," << box.y() << " "
                              << box.width() << "x" << box.height();
            }
            texts.push_back(shown);
        }
        // The labels a diagram paints on its scale are read like the texts beside them.
        std::function<void(QQuickItem*)> diagrams = [&](QQuickItem* item) {
            if (!testsupport::shown(item))
                return;
            if (item->inherits("ChartDrawer")) {
                QVariantList labels;
                for (char const* axis : {"yLabelBoxes", "xLabelBoxes"}) {
                    QVariantList boxes;
                    QMetaObject::invokeMethod(item, axis, Q_RETURN_ARG(QVariantList, boxes));
                    labels += boxes;
                }
                for (QVariant const& label : labels) {
                    QVariantMap const entry = label.toMap();
                    QRectF const painted = item->mapRectToScene(entry.value("box").toRectF());
                    QRectF const unclipped = testsupport::clipped(item, painted);
                    if (unclipped.isEmpty())
                        continue;
                    // A label the item's edge or a view cuts reads as another one.
                    SCOPED_TRACE(testing::Message() << "the diagram's label \"" << entry.value("text").toString().toStdString()
                                                    << "\"");
                    EXPECT_TRUE(sceneRect(item).adjusted(-0.5, -0.5, 0.5, 0.5).contains(painted));
                    expectNotCut(item, painted);
                    texts.push_back({item, entry.value("text").toString(), painted, unclipped, QColor(), QColor()});
                }
            }
            for (QQuickItem* child : item->childItems())
                diagrams(child);
        };
        diagrams(panel);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            testsupport::ShownText const& shown = texts[i];
            SCOPED_TRACE(testing::Message() << shown.item->objectName().toStdString() << " \"" << shown.text.toStdString()
                                            << "\"");
            EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.unclipped))
                << "at " << shown.unclipped.x() << "," << shown.unclipped.y() << " " << shown.unclipped.width() << "x"
                << shown.unclipped.height();
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                bool const sameDiagram = shown.item == texts[j].item && shown.item->inherits("ChartDrawer");
                if (!sameDiagram && (shown.item->isAncestorOf(texts[j].item) || texts[j].item->isAncestorOf(shown.item)))
                    continue;
                EXPECT_FALSE(shown.unclipped.adjusted(1, 1, -1, -1).intersects(texts[j].unclipped.adjusted(1, 1, -1, -1)))
                    << "overlaps \"" << texts[j].text.toStdString() << "\"";
            }
        }
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!testsupport::shown(item))
                return;
            bool const isText = testsupport::isTextItem(item) && !item->property("text").toString().trimmed().isEmpty();
            if (isText || item->inherits("QQuickControl")) {
                SCOPED_TRACE(testing::Message() << item->metaObject()->className() << " "
                                                << item->objectName().toStdString() << " \""
                                                << item->property("text").toString().toStdString() << "\"");
                EXPECT_FALSE(isText && item->property("truncated").toBool()) << "elided or cut to its lines";
                // A field shows the part of its text that fits and scrolls the rest away unseen. (The
                // advance of the last glyph may reach a pixel or two past its ink.)
                if (isText && item->inherits("QQuickTextInput")) {
                    EXPECT_LE(item->property("contentWidth").toDouble(),
                              item->width() - item->property("leftPadding").toDouble()
                                  - item->property("rightPadding").toDouble() + 2)
                        << "its text runs beyond its field";
                }
                expectNotCut(item, isText ? testsupport::paintedRect(item) : sceneRect(item));
                // A button's text stands on the button: a text running past it runs to the panel's
                // edge or onto its neighbour, and its last letters take no click.
                if (QQuickItem const* button = buttonOf(item); isText && button) {
                    QRectF const glyphs = testsupport::clipped(item->parentItem(), testsupport::paintedRect(item));
                    QRectF const box = sceneRect(button);
                    EXPECT_TRUE(glyphs.isEmpty() || box.adjusted(-1, -1, 1, 1).contains(glyphs))
                        << "its text at " << glyphs.x() << "," << glyphs.y() << " " << glyphs.width() << "x"
                        << glyphs.height() << " runs past its button " << button->objectName().toStdString() << " at "
                        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
                }
            }
            // A dialog of the page stands whole on the panel, border and all.
            if (item->inherits("QQuickControl") || item->objectName().endsWith(QLatin1String("Dialog"))) {
                QRectF const box = testsupport::clipped(
                    item->parentItem(), item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
                if (!box.isEmpty()) {
                    EXPECT_TRUE(bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                        << item->metaObject()->className() << " " << item->objectName().toStdString() << " at "
                        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
                }
            }
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(panel);
    }
};

QSize const kSizes[] = {{1920, 1080}, {1280, 800}};

TEST_F(WindowFitTest, EveryPageOfTheBottomPanelFitsAtBothScreenSizes)
{
    // Targets with names as long as AIS reports them, more than a low panel shows, so that the
    // targets table has rows to fit and to scroll.
    for (int i = 0; i < 8; ++i) {
        std::shared_ptr<sim::SimTarget> target =
            s_sdk->manager()->ais().targets().add(sim::SimTarget::Ais, 273000101 + i);
        target->setAttribute(52043, QStringLiteral("NORTHERN EXPLORER %1").arg(i + 1));
        target->setAttribute(52046, 2.25 + i);
        target->setAttribute(52049, 0.5 + i);
        target->setAttribute(52050, 12.5 + i);
        target->setPosition(QGeoCoordinate(60.1 + i * 0.01, 25.2));
    }
    QQuickItem* panel = item("basement");
    QStringList pages;
    for (QQuickItem* page : qobject_cast<QQuickItem*>(basement())->childItems())
        pages << page->objectName();
    ASSERT_GT(pages.size(), 10);
    for (QSize const& size : kSizes) {
        resizeTo(size);
        for (QString const& page : pages) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << page.toStdString());
            openAtOpeningHeight(page);
            ASSERT_TRUE(panel->isVisible());
            EXPECT_LE(panel->height(), size.height() * 0.75 + 0.5);
            // The observations page asks for its mode when it opens without one; it is asked here at
            // each size, since the answer of the first visit stands.
            QQuickItem* modeDialog = findItem(panel, "observationModeDialog");
            if (modeDialog && page == "ObservationWidget") {
                QMetaObject::invokeMethod(modeDialog, "open");
                QTest::qWait(250);
            }
            expectFits(panel);
            // What a page is opened for is in sight at its opening height, not scrolled away: every
            // tile of the settings' root, a target's detail and locate buttons.
            QStringList wanted;
            if (page == "Settings") {
                for (int tile = 0; tile < 9; ++tile)
                    wanted << QStringLiteral("settingsTile%1").arg(tile);
            } else if (page == "TargetsTableWidget") {
                wanted << "detailButton0" << "centreButton0";
            }
            for (QString const& name : wanted) {
                QQuickItem* shown = findItem(panel, name);
                ASSERT_NE(shown, nullptr) << name.toStdString();
                QRectF const box = sceneRect(shown);
                QRectF const inSight = testsupport::clipped(shown->parentItem(), box) & sceneRect(panel);
                EXPECT_TRUE(inSight.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                    << name.toStdString() << " at " << box.x() << "," << box.y() << " " << box.width() << "x"
                    << box.height() << ", in sight " << inSight.width() << "x" << inSight.height();
            }
        }
    }
    for (int i = 0; i < 8; ++i)
        s_sdk->manager()->ais().targets().remove(273000101 + i);
}

// Each page of the logbook, at its opening height: the titles of its columns read whole, and so
// do the texts of its rows while the table has room beside its columns: an event mark's name as
// the bridge gives it, the longest kinds of data and a whole sentence.
TEST_F(WindowFitTest, EveryPageOfTheLogbookFitsAtBothScreenSizes)
{
    std::int64_t const now = QDateTime::currentMSecsSinceEpoch();
    LogRecordOperationalMark mark;
    mark.time = now;
    mark.latitude = 60.07;
    mark.longitude = 4.66;
    mark.name = "Event 15.12.2026 10:41:22";
    ASSERT_TRUE(logbook().insertOperationalMark(mark));
    for (auto const& [type, content] : {std::pair{12, "$SDMTW,11.5,C*01"},
                                        std::pair{24, "$GPZDA,104142.00,15,12,2026,00,00*6B"}}) {
        LogRecordRawSensorData sentence;
        sentence.time = now;
        sentence.sensorName = "GNSS receiver, standby";
        sentence.dataType = type;
        sentence.content = content;
        ASSERT_TRUE(logbook().insertRawSensorData(sentence));
    }
    QQuickItem* panel = item("basement");
    // The pages whose rows are stored read them when they load.
    auto const rowsShown = [panel] {
        for (char const* name : {"LogbookEventsTable", "LogbookSentencesTable"}) {
            QQuickItem* table = findItem(panel, name);
            if (table && testsupport::shown(table) && table->property("rowCount").toInt() == 0)
                return false;
        }
        return true;
    };
    for (QSize const& size : kSizes) {
        resizeTo(size);
        openAtOpeningHeight("Logbook");
        // The panel's page and its view carry the same name.
        QQuickItem* logbook = findItem(panel, "Logbook");
        ASSERT_NE(logbook, nullptr);
        if (auto* view = logbook->property("view").value<QQuickItem*>())
            logbook = view;
        int const pages = logbook->property("pages").toList().size();
        ASSERT_GT(pages, 5);
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " logbook page " << page);
            QMetaObject::invokeMethod(logbook, "loadPage", Q_ARG(QVariant, page));
            EXPECT_TRUE(testsupport::waitFor(rowsShown, "the stored rows"));
            settle();
            expectFits(panel);
        }
        QMetaObject::invokeMethod(logbook, "loadPage", Q_ARG(QVariant, 0));
    }
}

// Routes, a route, Edit: the editor opens on a fresh bridge with its first rows and every column
// title in sight.
TEST_F(WindowFitTest, TheRouteEditorFitsAtItsOpeningHeight)
{
    auto* editor = qobject_cast<velmora::ecs::gui::RoutesEditModel*>(published("RoutesEditModel"));
    QObject* routes = published("RoutesListModel");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(routes, nullptr);
    QQuickItem* panel = item("basement");
    for (QSize const& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        resizeTo(size);
        QMetaObject::invokeMethod(basement(), "close");
        editor->setEditedRoute(soundRoute());
        QMetaObject::invokeMethod(routes, "setWidgetMode", Q_ARG(int, 1));
        openAtOpeningHeight("Routes");
        QQuickItem* table = findItem(panel, "RoutePlaningTable");
        ASSERT_NE(table, nullptr);
        expectFits(panel);
        EXPECT_EQ(table->property("rowCount").toInt(), 5);
        // The first rows stand whole in the table's height, not scrolled away or half under its
        // edge (the name column may lie across, where the table scrolls).
        for (int row = 0; row < 3; ++row) {
            QQuickItem* name = findItem(table, QStringLiteral("wpName%1").arg(row));
            ASSERT_NE(name, nullptr) << row;
            QRectF const box = sceneRect(name);
            QRectF const shown = testsupport::clipped(name->parentItem(), box);
            EXPECT_TRUE(name->isVisible() && shown.top() <= box.top() + 0.5 && shown.bottom() >= box.bottom() - 0.5)
                << "row " << row << " at " << box.y() << "-" << box.bottom() << ", in sight " << shown.y() << "-"
                << shown.bottom();
        }
        editor->setEditedRoute(nullptr);
        QMetaObject::invokeMethod(routes, "setWidgetMode", Q_ARG(int, 0));
    }
}

TEST_F(WindowFitTest, EverySettingsPageFitsAtBothScreenSizes)
{
    auto* menu = app().getEngine()->rootContext()->contextProperty("SettingsModel").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    SettingsNode* root = nullptr;
    QMetaObject::invokeMethod(menu, "getRootNode", Q_RETURN_ARG(SettingsNode*, root));
    ASSERT_NE(root, nullptr);
    QQuickItem* panel = item("basement");
    for (QSize const& size : kSizes) {
        resizeTo(size);
        showPage("Settings");
        std::function<void(SettingsNode*)> visit = [&](SettingsNode* node) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " " << node->source().toStdString());
            QMetaObject::invokeMethod(menu, "changeNode", Q_ARG(SettingsNode*, node));
            QTest::qWait(60);
            expectFits(panel);
            for (SettingsNode* child : node->childNodes())
                visit(child);
        };
        visit(root);
    }
}

// The pages of the side column, each at both sizes, with a voyage running so that the route page
// is there and shows its values.
TEST_F(WindowFitTest, EveryPageOfTheSideColumnFitsDuringAVoyage)
{
    velmora::ecs::voyage::VoyageProcessor* voyage = app().GetVoyageProcessor();
    ASSERT_NE(voyage, nullptr);
    voyage->setVoyage(soundRoute());
    auto const parameters = std::make_shared<sim::SimVoyageParameters>(std::map<int, QVariant>{
        {0, 1}, {2, 0.02}, {3, 5.4}, {6, QVariant::fromValue<qulonglong>(1765781400000ULL)}, {7, 1.07},
        {11, 76.6}, {13, 305000}, {25, 1540000}, {29, 76.6}, {30, 1.35}});
    voyage->setLastVoyageParameters(parameters);
    emit voyage->voyageParametersChanged(parameters);
    // Every device is there, so that every page of the column is; the echo sounder reads a depth
    // beyond its range, which the echo page says over its echogram.
    QObject* devices = published("ExternalDevices");
    ASSERT_NE(devices, nullptr);
    char const* const available[] = {"isEchoAvailable", "isAisAvailable", "isArpaAvailable", "isUswStationAvailable",
                                     "isWeatherDeviceAvailable"};
    std::map<std::string, QVariant> before;
    for (char const* name : available) {
        before[name] = devices->property(name);
        devices->setProperty(name, true);
    }
    QObject* echo = published("EchoSounderDiagramModel");
    ASSERT_NE(echo, nullptr);
    echo->setProperty("currentDepth", 77.5);
    QObject* stack = window().findChild<QObject*>("stackOverview");
    int const pageCount = stack->property("titles").toStringList().size();
    QQuickItem* column = item("rightLayout");
    for (QSize const& size : kSizes) {
        resizeTo(size);
        int shown = 0;
        for (int page = 0; page < pageCount; ++page) {
            QVariant enabled;
            QMetaObject::invokeMethod(stack, "isEnabled", Q_RETURN_ARG(QVariant, enabled), Q_ARG(QVariant, page));
            if (!enabled.toBool())
                continue;
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " page " << page);
            QMetaObject::invokeMethod(stack, "goTo", Q_ARG(QVariant, page));
            // The stack slides the page in.
            QQuickItem* pages = item("overviewPageStack");
            QTest::qWait(100);
            EXPECT_TRUE(testsupport::waitFor([pages] { return !pages->property("busy").toBool(); }, "the page in place"));
            QTest::qWait(100);
            ++shown;
            expectFits(column);
        }
        EXPECT_GE(shown, 3) << "the overview, the navigation data and the route page at least";
    }
    QMetaObject::invokeMethod(stack, "goTo", Q_ARG(QVariant, 0));
    voyage->setVoyage(nullptr);
    echo->setProperty("currentDepth", std::numeric_limits<double>::quiet_NaN());
    for (auto const& [name, value] : before)
        devices->setProperty(name.c_str(), value);
}

// The bars of the window at both sizes: the single-action bar's actions stand clear of its menu
// button, the overview chart keeps its room under the navigation cells with its scale box clear of
// its zoom buttons, and the menu button shows no tooltip over the open menu.
TEST_F(WindowFitTest, TheBarsAndTheOverviewFitAtBothScreenSizes)
{
    QMetaObject::invokeMethod(window().findChild<QObject*>("stackOverview"), "goTo", Q_ARG(QVariant, 0));
    for (QSize const& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        resizeTo(size);
        QRectF const bounds(0, 0, size.width(), size.height());
        QRectF const menuButton = sceneRect(item("buttonMenu"));
        int shown = 0;
        ASSERT_NE(item("singleActions"), nullptr);
        for (QQuickItem* action : item("singleActions")->childItems()) {
            if (!action->isVisible())
                continue;
            ++shown;
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_LE(sceneRect(action).bottom(), menuButton.top());
            EXPECT_TRUE(bounds.contains(sceneRect(action)));
        }
        EXPECT_GT(shown, 10);

        QQuickItem* overview = item("overview");
        EXPECT_GE(overview->height(), 200.0) << "the overview chart keeps its room";
        QRectF const scaleBox = sceneRect(item("labelOverviewScale"));
        for (char const* button : {"overviewPlus", "overviewMinus"})
            EXPECT_FALSE(scaleBox.intersects(sceneRect(item(button)))) << button;
        EXPECT_TRUE(bounds.contains(sceneRect(item("rightLayout"))));
        // Navigation cells beyond their room scroll under a bar that shows, beside the cells.
        QQuickItem* cells = item("navigationScroll");
        QQuickItem* bar = item("navigationScrollBar");
        ASSERT_NE(bar, nullptr);
        if (cells->property("contentHeight").toReal() > cells->height() + 0.5) {
            EXPECT_TRUE(bar->isVisible() && bar->opacity() > 0.5) << "the side column's cells scroll out of sight unseen";
            EXPECT_LE(sceneRect(item("navigationWidget")).right(), sceneRect(bar).left() + 0.5);
        } else {
            EXPECT_FALSE(bar->isVisible() && bar->opacity() > 0.5);
        }

        QQuickItem* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(item("buttonMenu")->property("tooltipId").toInt(), -1) << "no tooltip over the open menu";
        emit shell()->openMenu(); // a second request closes it
        EXPECT_TRUE(testsupport::waitFor([menu] { return !menu->isVisible(); }, "menu closed"));
    }
}

// The overview following own ship draws her course up, a third of its height below its centre: there
// her symbol lies clear of the overview's scale box and buttons at both sizes.
TEST_F(WindowFitTest, OwnShipInTheFollowingOverviewLiesClearOfItsControls)
{
    using EcsSettings = velmora::ecs::settings::EcsSettings;
    EcsSettings* ecs = app().GetSettings()->ecsSettings();
    QVariant const trackingBefore = ecs->getSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED);
    QMetaObject::invokeMethod(window().findChild<QObject*>("stackOverview"), "goTo", Q_ARG(QVariant, 0));
    velmora::ecs::vessel::OwnShip* ship = app().GetOwnShip();
    ship->setCog(353.9);
    ship->setSog(14.0);
    QGeoCoordinate const position(60.05, 4.66);
    ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0);
    ecs->setSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED, true, false);
    QQuickItem* overview = item("overview");
    ASSERT_NE(overview, nullptr);
    for (QSize const& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        resizeTo(size);
        settle();
        // The next position places her after the overview's new height.
        ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0);
        settle();
        QPointF drawn(position.longitude(), position.latitude());
        ASSERT_TRUE(scene("overview").simScene().convertPoint(5, drawn));
        // The engine's own-ship symbol: two rings, the outer one 10 px across its centre.
        QRectF const symbol = overview->mapRectToScene(QRectF(drawn - QPointF(11, 11), QSizeF(22, 22)));
        EXPECT_TRUE(sceneRect(overview).contains(symbol))
            << "at " << symbol.x() << "," << symbol.y() << " in the overview at " << sceneRect(overview).y() << " "
            << overview->height() << " high";
        for (char const* control : {"labelOverviewScale", "overviewTrack", "overviewPlus", "overviewMinus"}) {
            QRectF const box = sceneRect(item(control));
            EXPECT_FALSE(box.intersects(symbol)) << "own ship at " << symbol.x() << "," << symbol.y() << " under "
                                                 << control << " at " << box.x() << "," << box.y() << " "
                                                 << box.width() << "x" << box.height();
        }
    }
    ecs->setSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED, trackingBefore, false);
    ship->setCog(std::numeric_limits<double>::quiet_NaN());
    ship->setSog(std::numeric_limits<double>::quiet_NaN());
}

} // namespace
