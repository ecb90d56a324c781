// The page of the chart cells along a route over the stand-in engine's sample chart: it loads
// without a warning with and without cells, names the route, selects all rows and goes back to
// the route list, emptying the list.

#include "HarnessTest.h"
#include "QuickItems.h"
#include "SimChartEngine.h"
#include "planning/RoutesEncsModel.h"
#include "planning/RoutesListModel.h"

#include <velmora/routes/RouteRecords.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

using velmora::ecs::gui::RoutesEncsModel;
using velmora::ecs::gui::RoutesListModel;

class RouteEncPageTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        // The route has two waypoints 0.02° of latitude apart at 4.87° E. Its name must appear in
        // the page title, and the sample chart holds three cells along it.
        auto route = std::make_shared<Route>();
        route->name = L"Orvik approach";
        for (QGeoCoordinate const& position : {QGeoCoordinate(60.05, 4.87), QGeoCoordinate(60.07, 4.87)}) {
            Waypoint w;
            w.position = position;
            route->waypoints.push_back(w);
        }
        m_model.setRoute(route);
        m_list.setWidgetMode(4);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEncsModel", &m_model);
        context->setContextProperty("RoutesListModel", &m_list);
    }
    void TearDown() override
    {
        // As elsewhere, the page goes first and deferred deletions run before the models are
        // withdrawn from the context.
        delete m_page;
        m_page = nullptr;
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEncsModel", nullptr);
        context->setContextProperty("RoutesListModel", nullptr);
        guitest::HarnessTest::TearDown();
    }
    void findCells()
    {
        // findCharts takes the time as UTC seconds since the epoch. The search runs
        // asynchronously, so the helper waits for isBusy to turn false before counting rows.
        m_model.findCharts(static_cast<qulonglong>(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch()));
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_model.isBusy(); }, "the search ended"));
        ASSERT_EQ(m_model.rowCount(), 3);
    }
    QQuickItem* open()
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Routes/RouteEncPage.qml"), {{"width", 1400}, {"height", 400}});
        EXPECT_NE(m_page, nullptr);
        return qobject_cast<QQuickItem*>(m_page);
    }
    QQuickItem* child(char const* name) const
    {
        QQuickItem* item = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    void click(QQuickItem* item)
    {
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    RoutesEncsModel m_model{nullptr,
                            {[this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                             [] { return static_cast<velmora::ecs::gui::GuiShell*>(nullptr); },
                             [] { return QStringList{}; }, [] { return QDate(2024, 3, 5); }}};
    RoutesListModel m_list;
    QObject* m_page = nullptr;
};

TEST_F(RouteEncPageTest, LoadsWithoutWarningWithAndWithoutCells)
{
    // The page is loaded once with an empty cell list and once after the search has found three
    // cells.
    expectEachLoads({":/common/qml/Routes/RouteEncPage.qml"});
    findCells();
    expectEachLoads({":/common/qml/Routes/RouteEncPage.qml"});
}

TEST_F(RouteEncPageTest, NamesTheRouteSelectsAllRowsAndGoesBackToTheRouteList)
{
    findCells();
    QQuickItem* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(child("routeEncTitle")->property("text").toString(), "Charts by route: Orvik approach");
    QQuickItem* table = child("RouteChartTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->property("rowCount").toInt(), 3);
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::findItem(page, "cellBorder2") != nullptr; },
                                     "the table's rows"));
    // Rows start unselected, so row 0's border uses the "off" frame image.
    EXPECT_TRUE(child("cellBorder0")->property("source").toString().endsWith("Frame_off.svg"));

    QQuickItem* selectAll = child("routeEncSelectAll");
    EXPECT_EQ(selectAll->property("text").toString(), "Select All");
    // Each click toggles selection of all rows, and the button's text flips with it.
    click(selectAll);
    EXPECT_EQ(selectAll->property("text").toString(), "Deselect All");
    click(selectAll);
    EXPECT_EQ(selectAll->property("text").toString(), "Select All");

    // The find button opens the date dialog rather than searching at once.
    click(child("routeEncFind"));
    EXPECT_TRUE(child("routeDateDialog")->isVisible());

    // Back empties the cell list and returns to mode 0.
    click(child("routeEncBack"));
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_list.widgetMode(), 0);
}

} // namespace
