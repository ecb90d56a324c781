// The markers widget on the simulated bridge: a second "Set" on a chart that was not moved is
// refused, and the refusal is told on the widget, not folded among the chart's messages.

#include "BridgeFixture.h"
#include "QuickItems.h"

#include <QAbstractItemModel>
#include <QQuickItem>

class MarkersBridgeTest : public BridgeTest {};

TEST_F(MarkersBridgeTest, ASecondMarkerOnTheSameSpotIsRefusedOnTheWidget)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    auto* markers = qobject_cast<QAbstractItemModel*>(contextObject("MarkersModel"));
    ASSERT_NE(markers, nullptr);
    QMetaObject::invokeMethod(contextObject("Gui"), "openWidget", Q_ARG(QString, "Markers"));
    QQuickItem* root = session().mainWindow()->contentItem();
    QQuickItem* widget = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            widget = testsupport::findItem(testsupport::findItem(root, "Markers"), "markersWidget");
            return widget && widget->isVisible();
        },
        "the markers widget"));
    QQuickItem* set = testsupport::findItem(widget, "buttonSet");
    QQuickItem* info = testsupport::findItem(widget, "markersInfo");
    QQuickItem* folded = testsupport::findItem(root, "messageText");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(folded, nullptr);

    int const before = markers->rowCount();
    QMetaObject::invokeMethod(set, "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return markers->rowCount() == before + 1; }, "the first marker set"));
    QMetaObject::invokeMethod(set, "clicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return !info->property("text").toString().isEmpty(); },
                                     "the refusal on the markers widget"));
    QString const told = info->property("text").toString();
    EXPECT_TRUE(told.startsWith("Marker ") && told.contains(" is already there: move the chart"))
        << told.toStdString();
    EXPECT_EQ(markers->rowCount(), before + 1);
    EXPECT_FALSE(folded->property("text").toString().contains("already there"))
        << folded->property("text").toString().toStdString();
}
