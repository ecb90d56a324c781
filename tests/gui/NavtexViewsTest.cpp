// The NAVTEX views over the real model and the simulated NAVTEX store: the widget with its list
// and reading pages, the floating message window and the reception filter page.

#include "HarnessTest.h"
#include "QuickItems.h"
#include "SimNavtex.h"
#include "TextLayout.h"
#include "UserChartTemplates.h"
#include "alerts/NavtexModel.h"
#include "alerts/NavtexSortFilterProxyModel.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/App.h"
#include "gui/CommonModel.h"

#include <QDateTime>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using velmora::ecs::gui::ManualUpdates;
using velmora::ecs::gui::ManualUpdatesObjectEditorModel;
using velmora::ecs::gui::NavtexModel;

namespace {

constexpr std::int64_t k0630Utc = 1797057000; // 2026-12-12 06:30 UTC

// Builds a message marked valid with the given code, frequency index, epoch seconds and body. In
// these tests frequency 2 is what the "518 kHz" filter keeps.
velmora::NavtexMessage message(std::string code, int frequency, std::int64_t time, std::string body)
{
    velmora::NavtexMessage m;
    m.code = std::move(code);
    m.frequency = frequency;
    m.dateTime = time;
    m.valid = true;
    m.body = std::move(body);
    return m;
}

class NavtexViewsTest : public guitest::HarnessTest {
protected:
    // The store's database lives in the per-test temporary directory, so each test starts with no
    // messages.
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        velmora::ecs::App::GetInstance()->setSdkManager(m_engine);
        m_store = std::make_shared<sim::SimNavtexStore>(m_dir.filePath("navtex.sqlite"));
        // The model reaches the store and the manual updates only through these lambdas capturing
        // this. m_model is declared after m_store and m_manualUpdates, so it is destroyed before
        // either.
        m_model = std::make_unique<NavtexModel>(
            nullptr, NavtexModel::Access{[this] { return m_store; }, [this] { return &m_manualUpdates; }});
        // These are registered under the names the QML files look up, and must be set before any
        // view is created.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("NavtexModel", m_model.get());
        context->setContextProperty("ManualUpdatesObjectEditorModel", editor());
        context->setContextProperty("CommonModel", &m_common);
    }
    // Views are deleted first, and pending events are processed, before the SDK manager is
    // detached. CommonModel is cleared from the harness's context because m_common dies with the
    // fixture.
    void TearDown() override
    {
        for (QObject* view : m_views)
            delete view;
        QCoreApplication::processEvents();
        velmora::ecs::App::GetInstance()->setSdkManager({});
        harness.engine()->rootContext()->setContextProperty("CommonModel", nullptr);
        guitest::HarnessTest::TearDown();
    }

    // A new user-chart line whose class offers these attributes.
    void editLine(QStringList const& offered)
    {
        // Offers the class for line geometry only, then loads its template, so the editor holds a
        // new line with just these attributes.
        testsupport::offerUserChartClass(*m_engine, {ManualUpdatesObjectEditorModel::Line}, offered);
        editor()->loadObjectTemplate(testsupport::kUserChartTheme, testsupport::kUserChartClass);
    }
    QQuickItem* open(QString const& url)
    {
        // The pointer is recorded even when creation fails, and deleting null in TearDown does
        // nothing. The cast yields null if the root is not a QQuickItem.
        QObject* view = harness.create(url);
        EXPECT_NE(view, nullptr) << url.toStdString();
        m_views.push_back(view);
        return qobject_cast<QQuickItem*>(view);
    }
    QQuickItem* openWidget()
    {
        // A fixed 1000 by 500 size gives the table a definite width to lay out its columns.
        // m_table is cached for listPage and tableRows.
        QQuickItem* widget = open("qrc:/common/qml/Navtex/NavtexWidget.qml");
        if (widget) {
            widget->setSize(QSizeF(1000, 500));
            m_table = testsupport::findItem(widget, "NavtexMessagesTable");
        }
        return widget;
    }
    // The table's parent is the list page, whose QML functions (timeText, headerClicked, openRow,
    // askDelete) the tests invoke directly.
    QQuickItem* listPage() const { return m_table ? m_table->parentItem() : nullptr; }
    // The rows the table shows: those of its model, the proxy.
    int tableRows() const
    {
        // Checks the table is bound to the proxy, so counting the proxy's rows counts what the
        // table shows.
        EXPECT_EQ(m_table->property("model").value<QObject*>(), proxy());
        return proxy()->rowCount();
    }
    // Chooses the entry with that text in the named bar combo box, as the operator would.
    void choose(QQuickItem* widget, char const* combo, QString const& text)
    {
        QQuickItem* box = testsupport::findItem(widget, combo);
        ASSERT_NE(box, nullptr) << combo;
        int index = -1;
        // find returns -1 when no entry has that text. The assertion then ends this helper without
        // changing the box.
        QMetaObject::invokeMethod(box, "find", Q_RETURN_ARG(int, index), Q_ARG(QString, text));
        ASSERT_GE(index, 0) << text.toStdString();
        // Setting currentIndex does not emit activated, so the signal is invoked as well, running
        // whatever reacts to a real choice.
        box->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
    }
    void click(QQuickItem* item) { clickAt(item, QPointF(item->width() / 2, item->height() / 2)); }
    void clickAt(QQuickItem* item, QPointF const& at)
    {
        // The click goes through the view at the item's scene position, so whatever item is
        // topmost there receives it.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    }
    void receiveSamples()
    {
        // The three messages are a minute apart. KA01 and KL03 share frequency 2, and only LB02
        // starts with L. LB02's body holds markup, to check that it shows as plain text.
        ASSERT_TRUE(m_store->receive(message("KA01", 2, k0630Utc, "WRECK 60-03.6N 004-52.2E")));
        ASSERT_TRUE(m_store->receive(message("LB02", 1, k0630Utc + 60, "GALE <b>WARNING</b>")));
        ASSERT_TRUE(m_store->receive(message("KL03", 2, k0630Utc + 120, "CABLE WORK")));
    }
    std::vector<std::string> storedCodes()
    {
        // Headers are read straight from the store, past the model and the proxy, so deletions are
        // checked where they land.
        std::vector<velmora::NavtexMessageHeader> headers;
        m_store->getHeaders(headers);
        std::vector<std::string> codes;
        for (auto const& header : headers)
            codes.push_back(header.code);
        return codes;
    }
    ManualUpdatesObjectEditorModel* editor() { return m_manualUpdates.getManualUpdatesObjectEditorModel(); }
    velmora::ecs::gui::NavtexSortFilterProxyModel* proxy() const
    {
        // The cast yields null if the model's proxy is of another type, and the callers would then
        // dereference it.
        return qobject_cast<velmora::ecs::gui::NavtexSortFilterProxyModel*>(m_model->getSortFilterProxyModel());
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<sim::SimNavtexStore> m_store;
    // The clock's date pattern without settings: day.month.year, as the bridge installs it.
    velmora::ecs::gui::CommonModel m_common{nullptr};
    // Created with the fixture, handed to App in SetUp and taken back in TearDown.
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdates m_manualUpdates;
    std::unique_ptr<NavtexModel> m_model;
    // Raw pointers owned by the fixture and deleted in TearDown.
    std::vector<QObject*> m_views;
    QQuickItem* m_table = nullptr;
};

TEST_F(NavtexViewsTest, EveryViewLoadsWithoutWarning)
{
    // Messages are received before loading, so each view is also loaded with rows to show.
    receiveSamples();
    expectEachLoads({":/common/qml/Navtex/NavtexWidget.qml", ":/common/qml/Navtex/NavtexMessages.qml",
                     ":/common/qml/Navtex/NavtexReadMessage.qml", ":/common/qml/Navtex/NavtexModalWindow.qml",
                     ":/common/qml/Settings/OrvaneSettingsPages/Navtex/NavtexFilterPage.qml",
                     ":/common/qml/Settings/OrvaneSettingsPages/Navtex/NavtexCheckbox.qml",
                     ":/common/qml/ManualUpdates/ManualUpdateRootWidget.qml"});
}

TEST_F(NavtexViewsTest, TheWidgetListsTheStoredMessagesNewestFirstInUtc)
{
    receiveSamples();
    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    EXPECT_EQ(tableRows(), 3);
    QVariant time;
    // Passes a UTC date-time. The expected text is hours:minutes, then the day.month.year pattern
    // CommonModel uses.
    QMetaObject::invokeMethod(listPage(), "timeText", Q_RETURN_ARG(QVariant, time),
                              Q_ARG(QVariant, QVariant(QDateTime::fromSecsSinceEpoch(k0630Utc, Qt::UTC))));
    EXPECT_EQ(time.toString(), "06:30 12.12.2026");
    // Times run KA01 +0, LB02 +60, KL03 +120 seconds, so newest first puts KL03 on top, and its
    // number reads "03".
    EXPECT_EQ(proxy()->index(0, 0).data(NavtexModel::NumberRole).toString(), "03");

    // 518 kHz keeps KA01 and KL03, and of those only KA01 has the navigational warning subject A.
    choose(widget, "frequencyFilter", "518 kHz");
    EXPECT_EQ(tableRows(), 2);
    choose(widget, "subjectFilter", "Navigational warnings");
    EXPECT_EQ(tableRows(), 1);
    choose(widget, "subjectFilter", "All");
    choose(widget, "frequencyFilter", "All");
    // With subject and frequency reset, station L keeps LB02 alone, since the station is the
    // code's first letter.
    choose(widget, "stationFilter", "L");
    EXPECT_EQ(tableRows(), 1);
    choose(widget, "stationFilter", "All");
    EXPECT_EQ(tableRows(), 3);
}

// The message type column takes the width the other columns leave, so that no width stands unused
// beside it; every title and cell, the longest type among them, shows whole.
TEST_F(NavtexViewsTest, TheTypeColumnTakesTheWidthLeftAndEveryTextShowsWhole)
{
    receiveSamples();
    // Subject D gives the longest type text among the rows, which the loop checks is not
    // truncated.
    ASSERT_TRUE(m_store->receive(message("KD04", 2, k0630Utc + 180, "MAYDAY RELAY")));
    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    // The columns' widths must sum to the viewport's width within a pixel, which only holds if the
    // type column absorbs what is left.
    auto* viewport = m_table->property("viewport").value<QQuickItem*>();
    ASSERT_NE(viewport, nullptr);
    // The bottom panel's width on the bridge's two screens.
    for (double width : {1090.0, 1730.0}) {
        SCOPED_TRACE(width);
        widget->setWidth(width);
        // Lets the table relayout its columns after the width change before they are measured.
        QTest::qWait(60);
        double columns = 0;
        int const count = m_table->property("columnCount").toInt();
        for (int i = 0; i < count; ++i) {
            QVariant found;
            QMetaObject::invokeMethod(m_table, "getColumn", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, i));
            auto const* column = found.value<QObject*>();
            ASSERT_NE(column, nullptr);
            columns += column->property("width").toDouble();
        }
        EXPECT_NEAR(columns, viewport->width(), 1.0);
        QStringList shown;
        for (QQuickItem* text : testsupport::textItemsWith(m_table, "")) {
            // Only visible texts with content count, and each must show whole.
            if (!text->isVisible() || text->property("text").toString().isEmpty())
                continue;
            shown << text->property("text").toString();
            EXPECT_FALSE(text->property("truncated").toBool()) << text->property("text").toString().toStdString();
        }
        EXPECT_TRUE(shown.contains("Message number"));
        EXPECT_TRUE(shown.contains("Search and rescue information, etc"));
    }
}

TEST_F(NavtexViewsTest, HeaderClicksSortColumnsOneToSixAndIgnoreAQuickSecondClick)
{
    receiveSamples();
    openWidget();
    QObject* page = listPage();
    ASSERT_NE(page, nullptr);
    // Calls the list page's handler directly, past the mouse, so only the handler's own rules are
    // tested.
    auto const headerClick = [page](int column) {
        QMetaObject::invokeMethod(page, "headerClicked", Q_ARG(QVariant, column));
    };
    // The first click on column 2 sorts by transmitter, descending, and moves the indicator there.
    headerClick(2);
    EXPECT_EQ(proxy()->sortRole(), int(NavtexModel::TransmitterRole));
    EXPECT_EQ(proxy()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(m_table->property("sortIndicatorColumn").toInt(), 2);
    // The second click within 100 ms of the first, however slow the machine is.
    page->setProperty("lastHeaderClick", double(QDateTime::currentMSecsSinceEpoch()));
    headerClick(2);
    EXPECT_EQ(proxy()->sortOrder(), Qt::DescendingOrder) << "a click within 100 ms is ignored";
    // After 120 ms the window has passed, so this click counts and flips the order to ascending.
    QTest::qWait(120);
    headerClick(2);
    EXPECT_EQ(proxy()->sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(m_table->property("sortIndicatorOrder").toInt(), int(Qt::AscendingOrder));

    // Columns 0 and 7 lie outside 1 to 6, so they change neither the sort role nor the indicator.
    for (int column : {0, 7}) {
        QTest::qWait(120);
        headerClick(column);
        EXPECT_EQ(proxy()->sortRole(), int(NavtexModel::TransmitterRole)) << column;
        EXPECT_EQ(m_table->property("sortIndicatorColumn").toInt(), 2) << column;
    }
    QTest::qWait(120);
    headerClick(6);
    EXPECT_EQ(proxy()->sortRole(), int(NavtexModel::StatusRole));

    // A click on the table's own header ("Message type", after 15 + 180 + 120 pixels).
    QTest::qWait(120);
    clickAt(m_table, QPointF(15 + 180 + 120 + 100, 16));
    EXPECT_EQ(proxy()->sortRole(), int(NavtexModel::SubjectRole));
    EXPECT_EQ(m_table->property("sortIndicatorColumn").toInt(), 3);
}

TEST_F(NavtexViewsTest, AClickedRowOpensItsMessageAsPlainTextAndBackRefreshes)
{
    receiveSamples();
    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    // Station L leaves only LB02, so proxy row 0 is that message.
    choose(widget, "stationFilter", "L");
    QMetaObject::invokeMethod(listPage(), "openRow", Q_ARG(QVariant, 0));
    QQuickItem* text = testsupport::findItem(widget, "navtexMessageText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "GALE <b>WARNING</b>");
    // Plain text format makes the <b> tags show literally instead of as markup.
    EXPECT_EQ(text->property("textFormat").toInt(), int(Qt::PlainText));
    // A later load replaces the message shown.
    ASSERT_TRUE(m_model->loadMessage(0));
    // Runs pending deferred deletions, so the check below sees the page after any items replaced
    // by the load are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(text->property("text").toString(), "GALE <b>WARNING</b>");
    QQuickItem* back = testsupport::findItem(widget, "backButton");
    ASSERT_TRUE(back && back->isVisible());
    // On the reading page only back is offered, and delete-all is hidden.
    EXPECT_FALSE(testsupport::findItem(widget, "deleteAllButton")->isVisible());

    click(back);
    // The table is found again after returning, because the list page may have been rebuilt.
    m_table = testsupport::findItem(widget, "NavtexMessagesTable");
    ASSERT_NE(m_table, nullptr);
    EXPECT_EQ(tableRows(), 1) << "the station filter still applies";
    // Reading the message cleared its unread mark.
    EXPECT_FALSE(proxy()->index(0, 0).data(NavtexModel::UnreadRole).toBool());
}

// A station's message whose text a right-to-left override would turn round ("GAL WARNING"): the
// window and the reading page show it in the order it came, the override as its code.
TEST_F(NavtexViewsTest, AnOverrideInAMessageIsShownAndReordersNothing)
{
    // The body holds a right-to-left override, a pop formatting mark, CRLF and a bell character.
    ASSERT_TRUE(m_store->receive(message("KA05", 2, k0630Utc, "\u202eGNINRAW LAG\u202c\r\nKEEP CLEAR\x07")));
    // Each control character shows as its code in brackets, and CRLF becomes a single newline.
    QString const shown = "[U+202E]GNINRAW LAG[U+202C]\nKEEP CLEAR[U+0007]";
    QQuickItem* window = open("qrc:/common/qml/Navtex/NavtexModalWindow.qml");
    ASSERT_NE(window, nullptr);
    window->setVisible(true);
    // Headers are refreshed so the model knows the message just stored. It is the only one, so it
    // is row 0.
    ASSERT_TRUE(m_model->refreshHeaders());
    ASSERT_TRUE(m_model->loadMessage(0));
    QQuickItem* text = testsupport::findItem(window, "navtexWindowText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), shown);

    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    QMetaObject::invokeMethod(listPage(), "openRow", Q_ARG(QVariant, 0));
    QQuickItem* page = testsupport::findItem(widget, "navtexMessageText");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("text").toString(), shown);
}

TEST_F(NavtexViewsTest, DeletingAsksFirstAndDisablesTheTableMeanwhile)
{
    receiveSamples();
    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    QQuickItem* dialog = testsupport::findItem(widget, "navtexDeleteDialog");
    ASSERT_NE(dialog, nullptr);

    // Asking to delete row 0 opens the dialog and disables the table until it closes.
    QMetaObject::invokeMethod(listPage(), "askDelete", Q_ARG(QVariant, 0));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "Delete message?");
    EXPECT_FALSE(m_table->isEnabled());
    QMetaObject::invokeMethod(dialog, "cancel");
    // Waits, because the dialog may not be hidden at once after cancel.
    ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->isVisible(); }, "dialog closed"));
    EXPECT_TRUE(m_table->isEnabled());
    EXPECT_EQ(storedCodes().size(), 3u);

    QMetaObject::invokeMethod(listPage(), "askDelete", Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(dialog, "apply");
    // Proxy row 0 is the newest, KL03, so KA01 and LB02 remain.
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"KA01", "LB02"})) << "the newest row was shown first";

    choose(widget, "frequencyFilter", "490 kHz");
    // Delete-all is used with the 490 kHz filter on, and the test expects every stored message
    // gone, KA01 at 518 kHz included.
    click(testsupport::findItem(widget, "deleteAllButton"));
    EXPECT_EQ(dialog->property("title").toString(), "Delete all messages?");
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_TRUE(storedCodes().empty());
    EXPECT_EQ(tableRows(), 0);
}

TEST_F(NavtexViewsTest, TheMessageWindowMovesTheEditedTextIntoTheUserObject)
{
    receiveSamples();
    QQuickItem* window = open("qrc:/common/qml/Navtex/NavtexModalWindow.qml");
    ASSERT_NE(window, nullptr);
    window->setVisible(true);
    // The window opens at 500 by 200 before any resize.
    EXPECT_EQ(window->width(), 500);
    EXPECT_EQ(window->height(), 200);
    ASSERT_TRUE(m_model->refreshHeaders());
    ASSERT_TRUE(m_model->loadMessage(2)); // the oldest: "WRECK 60-03.6N 004-52.2E"
    QQuickItem* text = testsupport::findItem(window, "navtexWindowText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "WRECK 60-03.6N 004-52.2E");

    // The user object's class offers one attribute, which receives the text later.
    editLine({"Information"});
    // The edited text is what gets parsed, not the stored body. 60-04.0N gives 60 + 4/60 =
    // 60.0666667 degrees.
    text->setProperty("text", "WRECK MOVED TO 60-04.0N 004-50.0E");
    QQuickItem* coords = testsupport::findItem(window, "coordsToUserObject");
    ASSERT_NE(coords, nullptr);
    // The search may end before this thread looks again: the button's changes are counted instead.
    QSignalSpy enabledChanges(coords, SIGNAL(enabledChanged()));
    click(coords);
    // At least two changes are needed: disabled when the search starts and enabled when it ends.
    ASSERT_TRUE(testsupport::waitFor([&] { return coords->isEnabled() && enabledChanges.count() >= 2; },
                                     "search ended"))
        << "the button is disabled while the search runs";
    ASSERT_EQ(editor()->geometryPoints().size(), 1u);
    EXPECT_NEAR(editor()->geometryPoints()[0].latitude(), 60.0666667, 1e-6);

    // Copies the edited window text into the object's single attribute.
    click(testsupport::findItem(window, "infoToUserObject"));
    auto* attributes = editor()->objectAttributesModel();
    ASSERT_EQ(attributes->rowCount(), 1);
    EXPECT_EQ(attributes->index(0).data(velmora::ecs::gui::ManualUpdatesAttributesModel::DataRole).toList().value(0).toString(),
              "WRECK MOVED TO 60-04.0N 004-50.0E");

    // A class with no attributes, so the info button can only report that it has none.
    editLine({});
    click(testsupport::findItem(window, "infoToUserObject"));
    QQuickItem* info = testsupport::findItem(window, "navtexWindowInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->property("text").toString(), "The user object has no information attribute");

    // The coordinate button follows the model's parsing state and is disabled while parsing is
    // active.
    m_model->setParsingActive(true);
    EXPECT_FALSE(coords->isEnabled());
    click(testsupport::findItem(window, "navtexWindowClose"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NavtexViewsTest, TheMessageWindowKeepsItsSizeBoundsAndStaysInsideTheMainWindow)
{
    QQuickItem* window = open("qrc:/common/qml/Navtex/NavtexModalWindow.qml");
    ASSERT_NE(window, nullptr);
    // Narrows the room on the right where the window may stand.
    window->setProperty("rightPanelWidth", 200);
    struct Case {
        double dx, dy, width, height;
    } const cases[] = {
        {100, 100, 600, 300},   // inside the bounds
        {199, 299, 799, 599},   // just inside
        {1, 1, 799, 599},       // would reach 800 by 600: ignored
        {-449, -399, 350 + 0.0 * 0, 200}, // would reach 350 by 200: ignored
        {-448, -398, 351, 201},
    };
    // Sizes before each case follow from the previous one.
    window->setSize(QSizeF(500, 200));
    double width = 500, height = 200;
    for (Case const& c : cases) {
        QMetaObject::invokeMethod(window, "resizeBy", Q_ARG(QVariant, c.dx), Q_ARG(QVariant, c.dy));
        // A step applies only if the new size lies strictly inside 350 to 800 wide or 200 to 600
        // high. Otherwise that axis keeps its size: 799 + 1 = 800 is refused, and the final 350 -
        // 1 + ... yields 351.
        double const expectedWidth = (width + c.dx > 350 && width + c.dx < 800) ? width + c.dx : width;
        double const expectedHeight = (height + c.dy > 200 && height + c.dy < 600) ? height + c.dy : height;
        EXPECT_EQ(window->width(), expectedWidth) << c.dx;
        EXPECT_EQ(window->height(), expectedHeight) << c.dy;
        width = expectedWidth;
        height = expectedHeight;
    }
    EXPECT_EQ(window->width(), 351);

    window->setSize(QSizeF(500, 200));
    struct Place {
        double x, y, keptX, keptY;
    } const places[] = {
        {-20, -5, 0, 0},
        {100, 100, 100, 100},
        {400, 100, 500, 100},   // right edge under the right-hand panel (1000 - 200)
        {100, 700, 100, 600},   // bottom edge below the main window (800)
    };
    for (Place const& p : places) {
        window->setPosition(QPointF(p.x, p.y));
        // keepInside moves a window that lies partly outside back in. Negative coordinates become
        // 0.
        QMetaObject::invokeMethod(window, "keepInside");
        EXPECT_EQ(window->x(), p.keptX) << p.x;
        EXPECT_EQ(window->y(), p.keptY) << p.y;
    }

    // A drag by the title bar ends inside.
    window->setVisible(true);
    window->setPosition(QPointF(100, 100));
    QQuickItem* title = testsupport::findItem(window, "navtexWindowTitle");
    ASSERT_NE(title, nullptr);
    QPoint const from = title->mapToScene(QPointF(50, 10)).toPoint();
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, from);
    // Ten steps of 30 drag the window 300 up and left from (100, 100), which would put it outside.
    // It stops at the corner.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(harness.view(), from + QPoint(-30 * step, -30 * step));
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, from + QPoint(-300, -300));
    EXPECT_EQ(window->x(), 0);
    EXPECT_EQ(window->y(), 0);
}

TEST_F(NavtexViewsTest, TheFilterPageSavesTicksInGridOrderAndLoadsPerFrequency)
{
    // Frequency 1 lets station B and subjects A and L through. Frequency 2 starts with nothing
    // ticked.
    ASSERT_TRUE(m_store->setFilter(1, velmora::NavtexFilter{{'B'}, {'A', 'L'}}));
    ASSERT_TRUE(m_store->setFilter(2, velmora::NavtexFilter{{}, {}}));
    QQuickItem* page = open("qrc:/common/qml/Settings/OrvaneSettingsPages/Navtex/NavtexFilterPage.qml");
    ASSERT_NE(page, nullptr);
    page->setSize(QSizeF(1000, 700));
    QQuickItem* frequency = testsupport::findItem(page, "navtexFrequency");
    ASSERT_NE(frequency, nullptr);
    // Index 2 shows frequency 2's filter, so every box starts unticked.
    frequency->setProperty("currentIndex", 2);
    QQuickItem* boxC = testsupport::findItem(page, "stationC");
    QQuickItem* boxA = testsupport::findItem(page, "stationA");
    ASSERT_TRUE(boxC && boxA);
    EXPECT_FALSE(boxA->property("checked").toBool());
    click(boxC);
    click(boxA);
    velmora::NavtexFilter stored;
    ASSERT_TRUE(m_store->getFilter(2, stored));
    // C was ticked before A, yet the store holds "AC": the page saves in grid order, not click
    // order.
    EXPECT_EQ(std::string(stored.transmitters.begin(), stored.transmitters.end()), "AC");
    EXPECT_TRUE(stored.subjects.empty());
    // Clicks the box at its left edge, not the text beside it.
    clickAt(testsupport::findItem(page, "subjectD"), QPointF(10, 10)); // the box, left of its text
    ASSERT_TRUE(m_store->getFilter(2, stored));
    EXPECT_EQ(std::string(stored.subjects.begin(), stored.subjects.end()), "D");

    // Switching to frequency 1 loads its own ticks: B and L set, and A and D clear.
    frequency->setProperty("currentIndex", 1);
    EXPECT_FALSE(boxA->property("checked").toBool());
    EXPECT_TRUE(testsupport::findItem(page, "stationB")->property("checked").toBool());
    EXPECT_TRUE(testsupport::findItem(page, "subjectL")->property("checked").toBool());
    EXPECT_FALSE(testsupport::findItem(page, "subjectD")->property("checked").toBool());
}

TEST_F(NavtexViewsTest, AddUserObjectOpensTheMessageWindowAndTheManualUpdates)
{
    receiveSamples();
    QQuickItem* widget = openWidget();
    ASSERT_NE(m_table, nullptr);
    QMetaObject::invokeMethod(listPage(), "openRow", Q_ARG(QVariant, 0));
    click(testsupport::findItem(widget, "addUserObjectButton"));
    // The harness root's basement records the panels shown, and the button must have asked for the
    // manual updates root alone.
    QObject* basement = harness.root()->property("basement").value<QObject*>();
    ASSERT_NE(basement, nullptr);
    EXPECT_EQ(basement->property("shown").toStringList(), QStringList{"ManualUpdateRoot"});
}

} // namespace
