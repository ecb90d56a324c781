// The route widget on the simulated bridge: the main menu opens "Routes" with the sample routes
// listed; one is shown on the chart, checked against the sample chart and activated, and the
// voyage processor reports the voyage active. The sample stick offers its route files.

#include "BridgeFixture.h"

#include "SimChartEngine.h"
#include "SimRouteEditor.h"

#include <PostgresServer.h>

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QSignalSpy>

#include <QuickItems.h>

namespace {

// These roles read a row's name, show flag and uid from the route list.
constexpr int kNameRole = 257;
constexpr int kShowRole = 263;
constexpr int kUidRole = 262;

class RoutesWidgetBridgeTest : public BridgeTest {
protected:
    // Null when the context object is missing or is not an item model.
    QAbstractItemModel* routeList() { return qobject_cast<QAbstractItemModel*>(contextObject("RoutesListModel")); }
    // Gives the first row whose name matches, or -1 when none does or the list is missing.
    int rowNamed(QString const& name)
    {
        QAbstractItemModel* list = routeList();
        for (int row = 0; list && row < list->rowCount(); ++row) {
            if (list->data(list->index(row, 0), kNameRole).toString() == name)
                return row;
        }
        return -1;
    }
    // Finds the named item below the main window's content and invokes its "clicked". A failed
    // assertion here ends only this helper, not the calling test.
    void emitClicked(char const* name)
    {
        QQuickItem* button = testsupport::findItem(session().mainWindow()->contentItem(), name);
        ASSERT_NE(button, nullptr) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
};

TEST_F(RoutesWidgetBridgeTest, ASampleRouteIsShownCheckedAndActivatedFromTheRouteWidget)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QAbstractItemModel* list = routeList();
    ASSERT_NE(list, nullptr);
    // Waits up to 60 s, because the routes are loaded from the database after start.
    ASSERT_TRUE(testsupport::waitFor([&] { return rowNamed("Sound south") >= 0; }, "the sample routes listed", 60000));

    openMainMenu();
    emitClicked("buttonRoutes");
    QQuickItem* root = session().mainWindow()->contentItem();
    // The table counts as shown only when it is visible and its row count equals the model's, so
    // every listed route is in it.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QQuickItem* table = testsupport::findItem(root, "RoutesTable");
            return table && table->isVisible() && table->property("rowCount").toInt() == list->rowCount();
        },
        "the route table shown"));

    int const row = rowNamed("Sound south");
    // The uid is read here so it can be matched against the chart engine's shown routes, which are
    // kept as wide strings.
    QString const uid = list->data(list->index(row, 0), kUidRole).toString();
    QMetaObject::invokeMethod(list, "btnShowRouteClicked", Q_ARG(int, row));
    // The show flag is checked at once, with no wait: the call is expected to set it before
    // returning.
    EXPECT_TRUE(list->data(list->index(row, 0), kShowRole).toBool());
    std::vector<std::wstring> const shown = session().bridge().chartEngine()->manager()->routes().shownRoutes();
    EXPECT_NE(std::find(shown.begin(), shown.end(), uid.toStdWString()), shown.end());

    // The spy is made before the check starts, so the first message caught is the check's result.
    QSignalSpy infos(list, SIGNAL(showInfo(QString)));
    QMetaObject::invokeMethod(list, "btnCheckRouteClicked", Q_ARG(int, row));
    ASSERT_TRUE(testsupport::waitFor([&] { return !infos.isEmpty(); }, "the route check", 60000));
    EXPECT_EQ(infos.first().at(0).toString(), "Route \"Sound south\" checked.");

    bool activated = false;
    // The activation reports its outcome through the return value.
    QMetaObject::invokeMethod(list, "btnActivateRouteClicked", Q_RETURN_ARG(bool, activated), Q_ARG(int, row));
    EXPECT_TRUE(activated);
    QObject* voyage = contextObject("VoyageProcessor");
    ASSERT_NE(voyage, nullptr);
    // Voyage activation completes later, so it is polled for up to 60 s.
    EXPECT_TRUE(testsupport::waitFor([&] { return voyage->property("isVoyageActivated").toBool(); },
                                     "the voyage started", 60000));
    QQuickItem* activate = testsupport::findItem(root, "routesActivateButton");
    ASSERT_NE(activate, nullptr);
    // The button's text turning to "Deactivate" shows that the widget noticed the active route.
    EXPECT_TRUE(testsupport::waitFor([&] { return activate->property("text").toString() == "Deactivate"; },
                                     "the activation button turned"));
}

TEST_F(RoutesWidgetBridgeTest, TheSampleStickOffersItsRouteFiles)
{
    // No database check is needed here: only files on the stick are read.
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* list = contextObject("RoutesListModel");
    ASSERT_NE(list, nullptr);
    QString const media = m_root.filePath("media");
    QMetaObject::invokeMethod(list, "btnScanMedia");
    EXPECT_TRUE(list->property("mediaDirs").toStringList().contains(media + "/SAMPLE_STICK"));

    // The search reports its end through this signal, so the spy is set up before the search
    // begins.
    QSignalSpy ended(list, SIGNAL(stopImportRoutesSearching()));
    QMetaObject::invokeMethod(list, "btnScanRoutesClicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return !ended.isEmpty(); }, "the end of the search"));
    QStringList found = list->property("importRoutePathes").toStringList();
    // The test sorts the found paths, so the order of the search does not matter. Both the .rtzp
    // and the .rtz file must be offered.
    found.sort();
    EXPECT_EQ(found, (QStringList{media + "/SAMPLE_STICK/routes/Sound_south.rtzp",
                                  media + "/SAMPLE_STICK/routes/Velmholm_round.rtz"}));
    // The scan is cancelled once the paths have been read.
    QMetaObject::invokeMethod(list, "btnCancelScanRoutesClicked");
}

} // namespace
