// Person overboard on the simulated bridge: the MOB button marks own ship's position on both chart
// scenes, raises "POB" in the alert list and tells the other workstations; "Deactivate POB?" and
// "Yes" end it everywhere. (The alert list's views are not in this tree yet: the list is read
// through its model.)

#include "BridgeFixture.h"

#include "SimChartEngine.h"
#include "SimEventDispatcher.h"

#include <QuickItems.h>

#include <velmora/event_dispatch/Events.h>

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Starts the bridge past its licence and waits for own ship's position, without which there is no
// man-overboard mark; hands over the SAR model and the alert list.
class PobBridgeTest : public BridgeTest {
protected:
    void startSailing()
    {
        start({}, true);
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        m_sar = contextObject("SARModel");
        m_alerts = qobject_cast<QAbstractItemModel*>(contextObject("AlertModel"));
        ASSERT_NE(m_sar, nullptr);
        ASSERT_NE(m_alerts, nullptr);
        QObject* sar = m_sar;
        ASSERT_TRUE(testsupport::waitFor(
            [sar] {
                bool valid = false;
                QMetaObject::invokeMethod(sar, "isOwnShipPositionValid", Q_RETURN_ARG(bool, valid));
                return valid;
            },
            "own ship's position", 60000));
    }

    QObject* m_sar = nullptr;
    QAbstractItemModel* m_alerts = nullptr;
};

constexpr int kAlertTextRole = 259;

int rowOf(QAbstractItemModel* model, QString const& text)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->data(model->index(r, 0), kAlertTextRole).toString() == text)
            return r;
    }
    return -1;
}

std::vector<MobEvent> mobEvents(sim::SimEventDispatcher& dispatcher)
{
    dispatcher.waitUntilIdle();
    std::vector<MobEvent> events;
    for (sim::SentEvent const& event : dispatcher.sentEvents()) {
        if (event.eventId == 65)
            events.push_back(std::any_cast<MobEvent>(event.payload));
    }
    return events;
}

TEST_F(PobBridgeTest, TheMobButtonRaisesPobAndTheConfirmationEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(startSailing());
    QObject* sar = m_sar;
    QAbstractItemModel* alerts = m_alerts;

    QQuickItem* root = session().mainWindow()->contentItem();
    QQuickItem* button = testsupport::findItem(root, "buttonMOB");
    ASSERT_NE(button, nullptr);
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_TRUE(sar->property("isMOBActive").toBool());
    EXPECT_TRUE(button->property("down").toBool());
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(alerts, "Person over board") >= 0; }, "POB listed"));
    EXPECT_EQ(alerts->data(alerts->index(rowOf(alerts, "Person over board"), 0), 258).toString(), "3097");
    std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
    ASSERT_NE(engine, nullptr);
    QGeoCoordinate const mark = engine->ownship().mob();
    EXPECT_TRUE(mark.isValid());
    std::vector<MobEvent> events = mobEvents(*session().bridge().dispatcher());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].active);
    EXPECT_DOUBLE_EQ(events[0].latitude, mark.latitude());

    // A click while active asks first; "Yes" ends it.
    QMetaObject::invokeMethod(button, "clicked");
    QQuickItem* dialog = testsupport::findItem(root, "mobOffDlg");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "Deactivate POB?");
    EXPECT_EQ(dialog->property("applyText").toString(), "Yes");
    EXPECT_TRUE(sar->property("isMOBActive").toBool());
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_FALSE(sar->property("isMOBActive").toBool());
    EXPECT_FALSE(engine->ownship().mob().isValid());
    EXPECT_TRUE(testsupport::waitFor([&] { return rowOf(alerts, "Person over board") < 0; }, "POB rectified"));
    events = mobEvents(*session().bridge().dispatcher());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].active);
    EXPECT_EQ(events[1].latitude, 0.0);
    EXPECT_EQ(events[1].longitude, 0.0);
}

TEST_F(PobBridgeTest, ThePobKeyStartsTheSameManOverboardAsTheButton)
{
    ASSERT_NO_FATAL_FAILURE(startSailing());
    QObject* sar = m_sar;
    QAbstractItemModel* alerts = m_alerts;

    QTest::keyClick(session().mainWindow(), Qt::Key_F4);
    ASSERT_TRUE(testsupport::waitFor([&] { return sar->property("isMOBActive").toBool(); }, "POB active"));
    EXPECT_TRUE(testsupport::waitFor([&] { return rowOf(alerts, "Person over board") >= 0; }, "POB listed"));
    std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->ownship().mob().isValid());
    QQuickItem* button = testsupport::findItem(session().mainWindow()->contentItem(), "buttonMOB");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->property("down").toBool());
    std::vector<MobEvent> const events = mobEvents(*session().bridge().dispatcher());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].active);
}

} // namespace
