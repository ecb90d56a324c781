// The alert list on the simulated bridge: an alert raised at the alert manager reaches the list
// and the most dangerous place through the alert event; acknowledging its row acknowledges it at
// the manager, which the list shows after the next alert event; the panel's title counts emergency
// alarms apart.

#include "BridgeFixture.h"

#include <QuickItems.h>

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

using AlertListBridgeTest = BridgeTest;

TEST_F(AlertListBridgeTest, ARaisedAlertIsListedAndItsRowAcknowledgesIt)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    auto* model = qobject_cast<QAbstractItemModel*>(contextObject("AlertModel"));
    ASSERT_NE(model, nullptr);
    auto const manager = session().bridge().alerts()->alertsManager();
    auto const key = manager->createAlertKey(L"", L"Voyage", 3100);
    ASSERT_TRUE(manager->raise(key, 1, 0, L"Voyage", L"XTD Limit error", L"XTD Limit error"));

    // Scans all rows on every call because the alert's row can move as the list changes; -1 means
    // the alert is not listed yet.
    auto const row = [model]() -> int {
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->data(model->index(r, 0), 259).toString() == "XTD Limit error")
                return r;
        }
        return -1;
    };
    // Polled because the list learns of the alert only through the alert event.
    ASSERT_TRUE(testsupport::waitFor([&] { return row() >= 0; }, "alert listed"));
    QStringList info;
    QMetaObject::invokeMethod(model, "getMostDangerousInfo", Q_RETURN_ARG(QStringList, info));
    // The size is asserted first so that the indexed entries below exist.
    ASSERT_EQ(info.size(), 7);
    EXPECT_EQ(info[1], "XTD Limit error");
    EXPECT_EQ(info[3], "1");
    EXPECT_EQ(info[4], "5");
    EXPECT_EQ(model->data(model->index(row(), 0), 257).toString(), "150");

    // The manager is checked right after the call, so acknowledging there happens synchronously.
    QMetaObject::invokeMethod(model, "acknoledge", Q_ARG(int, row()));
    EXPECT_TRUE(manager->query(key)->isAcknowledged());
    // The list's flag is polled because it changes only after the next alert event.
    EXPECT_TRUE(testsupport::waitFor([&] { return row() >= 0 && model->data(model->index(row(), 0), 261).toBool(); },
                                     "acknowledged shown"));
}

TEST_F(AlertListBridgeTest, ARaisedAlertReachesTheStripAndThePanelWhoseAckAcknowledgesIt)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    // Searches the whole window tree by object name on each call, so items created later are still
    // found.
    auto const item = [this](char const* name) {
        return testsupport::findItem(session().mainWindow()->contentItem(), QString::fromLatin1(name));
    };
    auto const manager = session().bridge().alerts()->alertsManager();
    auto const key = manager->createAlertKey(L"", L"Voyage", 3024);
    ASSERT_TRUE(manager->raise(key, 2, 0, L"Voyage", L"XTD Limit error", L"XTD Limit error"));

    QQuickItem* const strip = item("alertMostDangerous");
    ASSERT_NE(strip, nullptr);
    QQuickItem* const message = testsupport::findItem(strip, "alertMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(testsupport::waitFor([&] { return message->property("text").toString() == "XTD Limit error"; },
                                     "the strip shows the alert"));

    // The panel's items are created after this call, which is why the ACK button is looked up
    // inside the poll.
    QMetaObject::invokeMethod(item("basementLayout"), "showBasementWidget", Q_ARG(QVariant, "alertsWidget"),
                              Q_ARG(QVariant, true));
    QQuickItem* ack = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QQuickItem* const panel = item("alertsWidgetView");
            ack = panel ? testsupport::findItem(panel, "ackButton") : nullptr;
            // Requires visible and enabled, so the click matches one the officer could actually
            // make.
            return ack && ack->isVisible() && ack->isEnabled();
        },
        "the panel's ACK button"));
    // Invoking the button's clicked signal by name triggers its handler, as a real press would.
    QMetaObject::invokeMethod(ack, "clicked");
    EXPECT_TRUE(manager->query(key)->isAcknowledged());
    // The button turning disabled is how this row shows its alert acknowledged.
    EXPECT_TRUE(testsupport::waitFor([&] { return !ack->isEnabled(); }, "the row shows it acknowledged"));
}

// With Person overboard (an emergency alarm) and an XTD alarm standing, the panel's title names both
// kinds apart: the strip's counts leave emergency alarms out, and the title said one alarm stood.
TEST_F(AlertListBridgeTest, ThePanelTitleCountsAnEmergencyAlarmApart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    auto const manager = session().bridge().alerts()->alertsManager();
    // The emergency alarm is raised first and the XTD alarm second, so both stand when the panel
    // opens.
    ASSERT_TRUE(manager->raise(manager->createAlertKey(L"", L"POB", 3097), 3, 0, L"POB", L"Person overboard",
                               L"Person overboard"));
    ASSERT_TRUE(manager->raise(manager->createAlertKey(L"", L"Voyage", 3024), 2, 0, L"Voyage", L"XTD Limit error",
                               L"XTD Limit error"));
    QQuickItem* root = session().mainWindow()->contentItem();
    QMetaObject::invokeMethod(testsupport::findItem(root, "basementLayout"), "showBasementWidget",
                              Q_ARG(QVariant, "alertsWidget"), Q_ARG(QVariant, true));
    QString title;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QQuickItem* const text = testsupport::findItem(root, "alertsTitle");
            title = text ? text->property("text").toString() : QString();
            // The title is re-read on every poll, and the last value seen is streamed on failure
            // to show what the panel actually counted.
            return title.endsWith("alarms 1, emergency alarms 1");
        },
        "the title with one alarm and one emergency alarm"))
        << title.toStdString();
}

} // namespace
