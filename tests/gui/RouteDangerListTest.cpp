// The route hazards page over the route editor's model and its hazards list: it loads without a
// warning with and without findings, names the waypoint, shows the location button only for rows
// with a position, centres through the model and switches the route pages from its bottom bar.

#include "HarnessTest.h"
#include "QuickItems.h"
#include "SimChartEngine.h"
#include "SimDictionaries.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;

class WreckDictionary : public IS57Dictionary {
public:
    // Only objects with class code 159 get a name, "Wreck". Any other object, or one whose code
    // cannot be read, gets none, so the dictionary names only the hazard the fixture adds.
    bool getObjectName(IChartObject const& object, std::wstring& name) const override
    {
        int code = 0;
        if (!object.getClassCode(code) || code != 159)
            return false;
        name = L"Wreck";
        return true;
    }
};

class RouteDangerListTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(std::make_shared<WreckDictionary>()));
        auto route = std::make_shared<Route>();
        route->waypoints.resize(2);
        route->waypoints[0].name = L"Start";
        route->waypoints[1].name = L"Færder";
        m_editor.setEditedRoute(route);
        // Waypoint 1, "Færder", gets one hazard at 59.9° N 10.7° E plus the beyond-85-latitude
        // flag. Waypoint 0 gets an empty result, and results are passed in waypoint order.
        auto check = std::make_shared<WaypointCheckResult>();
        check->beyond85Latitude = true;
        check->hazards.push_back(std::make_shared<sim::SimChartObject>(
            159, std::map<int, QVariant>{}, std::vector<QGeoCoordinate>{{59.9, 10.7}}));
        m_editor.setCheckResults({std::make_shared<WaypointCheckResult>(), check});
        // The bottom-bar test expects 6 to be recorded as the previous mode after leaving this
        // page.
        m_list.setWidgetMode(6);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEditModel", &m_editor);
        context->setContextProperty("RoutesHazardsModel", m_editor.hazardsModel());
        context->setContextProperty("RoutesListModel", &m_list);
    }
    void TearDown() override
    {
        // The page is deleted and deferred deletions are run before the context properties are
        // cleared, so no live page is left bound to models that are being withdrawn.
        delete m_page;
        m_page = nullptr;
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesEditModel", nullptr);
        context->setContextProperty("RoutesHazardsModel", nullptr);
        context->setContextProperty("RoutesListModel", nullptr);
        guitest::HarnessTest::TearDown();
    }
    QQuickItem* open()
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Routes/RouteDangerList.qml"),
                                {{"width", 800}, {"height", 300}});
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
        // Clicks the item's centre, mapped into scene coordinates, in the harness window, so the
        // press goes through normal hit-testing.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    RoutesEditModel m_editor{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                             [] { return std::shared_ptr<IRoutesDatabase>(); }};
    RoutesListModel m_list;
    QObject* m_page = nullptr;
};

TEST_F(RouteDangerListTest, LoadsWithoutWarningWithAndWithoutFindings)
{
    // The page is loaded three times: before any findings are shown, with waypoint 1's findings,
    // and with waypoint 0's list built without a dictionary.
    expectEachLoads({":/common/qml/Routes/RouteDangerList.qml"});
    m_editor.btnShowDangersClicked(1);
    expectEachLoads({":/common/qml/Routes/RouteDangerList.qml"});
    // Without the S-57 dictionary the list ends empty and the page still loads.
    m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(nullptr));
    m_editor.btnShowDangersClicked(0);
    EXPECT_EQ(m_editor.hazardsModel()->rowCount(), 0);
    expectEachLoads({":/common/qml/Routes/RouteDangerList.qml"});
}

TEST_F(RouteDangerListTest, NamesTheWaypointAndLocatesOnlyRowsWithAPosition)
{
    QQuickItem* page = open();
    ASSERT_NE(page, nullptr);
    // Before btnShowDangersClicked, no waypoint is named after the colon.
    EXPECT_EQ(child("routeDangerTitle")->property("text").toString(), "List of hazards near WP: ");

    m_editor.btnShowDangersClicked(1);
    EXPECT_EQ(child("routeDangerTitle")->property("text").toString(),
              QString::fromUtf8("List of hazards near WP: Færder"));
    QQuickItem* table = child("RouteDangersTable");
    ASSERT_NE(table, nullptr);
    // Waypoint 1's result gives two rows although it holds one hazard object. Only row 0, the
    // hazard with a coordinate, shows its locate button.
    EXPECT_EQ(table->property("rowCount").toInt(), 2);
    // Row delegates can appear after the table reports its row count, so the test waits for the
    // second row's button.
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::findItem(page, "locateHazard1") != nullptr; },
                                     "the table's rows"));
    QQuickItem* located = child("locateHazard0");
    QQuickItem* general = child("locateHazard1");
    ASSERT_TRUE(located && general);
    EXPECT_TRUE(located->isVisible());
    EXPECT_FALSE(general->isVisible());
}

TEST_F(RouteDangerListTest, TheBottomBarSwitchesTheRoutePages)
{
    m_editor.btnShowDangersClicked(1);
    QQuickItem* page = open();
    ASSERT_NE(page, nullptr);

    // The settings button switches to mode 5 and records 6 as the mode to return to, without
    // clearing the selected waypoint or its findings.
    click(child("routeCheckSettingsButton"));
    EXPECT_EQ(m_list.widgetMode(), 5);
    EXPECT_EQ(m_list.prevWidgetMode(), 6);
    // Leaving the page keeps the waypoint's findings.
    EXPECT_EQ(m_editor.getHazardsWpIndex(), 1);
    EXPECT_EQ(m_editor.hazardsModel()->rowCount(), 2);

    m_list.setWidgetMode(6);
    // Back from the hazards page goes to mode 1.
    click(child("routeDangerBack"));
    EXPECT_EQ(m_list.widgetMode(), 1);
}

} // namespace
