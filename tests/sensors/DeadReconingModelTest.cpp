// The "DR/manual input" model: what it hands the sensor manager and reads back, the live values
// it re-emits for the page, and the drift timer's status-line messages.

#include "SimSensorManager.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "StandInScene.h"
#include "gui/MessagesModel.h"
#include "vessel/DeadReconingModel.h"

#include <CapturingLogger.h>
#include <TestSupport.h>

#include <QSignalSpy>

#include <memory>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::DeadReconingModel;
using namespace velmora::sensors;

using TestGui = testsupport::StandInGui;

// Builds a datum from "gnss-1" of the given type; the data defaults to null, which is enough to
// drive the model's per-datum checks.
SensorDataEvent datum(SensorDatatype type, std::shared_ptr<SensorData> data = nullptr)
{
    SensorDataEvent event;
    event.datatype = type;
    event.data = std::move(data);
    event.sensorId = "gnss-1";
    return event;
}

// Installs the fixture's sensor and alert managers in the App singleton for each test and clears
// them afterwards, so no later test sees them.
class DeadReconingModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The manager reads time from m_now, and tests move the drift timer by changing m_now.
        m_manager->setClock([this] { return m_now; });
        App::GetInstance()->setSensorManager(m_manager);
        App::GetInstance()->setAlertManager(m_alerts);
    }
    void TearDown() override
    {
        App::GetInstance()->setSensorManager({});
        App::GetInstance()->setAlertManager({});
        CapturedLogTest::TearDown();
    }
    QString elapsedMessage() const
    {
        // Reads the permanent status-line message under the model's elapsed key; it is empty when
        // none is set.
        return m_gui.permanentMessages().value(DeadReconingModel::kElapsedMessageKey);
    }
    bool hasElapsedMessage() const
    {
        return m_gui.permanentMessages().contains(DeadReconingModel::kElapsedMessageKey);
    }
    // An HDOP datum with no data, used only to make the model run its drift and mode checks.
    void receive() { m_model->onSensorDataReceived(datum(Hdop)); }
    // The keyed alert calls since the last look, as "operation name".
    std::vector<std::string> newAlertCalls()
    {
        std::vector<std::string> result;
        auto const calls = m_alerts->calls();
        for (std::size_t i = m_seenAlertCalls; i < calls.size(); ++i) {
            if (calls[i].operation == "createAlertKey")
                continue;
            EXPECT_EQ(calls[i].id, 3119);
            result.push_back(calls[i].operation + " " + QString::fromStdWString(calls[i].name).toStdString());
        }
        m_seenAlertCalls = calls.size();
        return result;
    }

    std::size_t m_seenAlertCalls = 0;

    std::chrono::steady_clock::time_point m_now{};
    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    std::shared_ptr<sim::SimAlertsManager> m_alerts = std::make_shared<sim::SimAlertsManager>();
    TestGui m_gui;
    // Members are initialised in declaration order, so m_gui exists before the model is
    // constructed with it.
    DeadReconingModel* m_model = new DeadReconingModel(&m_gui);
};

TEST_F(DeadReconingModelTest, ManualValuesGoToTheSensorManagerAndComeBack)
{
    QSignalSpy drift(m_model, &DeadReconingModel::driftParametersChanged);
    m_model->setManualPosition(54.25, 10.5, true);
    m_model->setManualHeading(123.4, true);
    m_model->setManualSTW(12.5, false);
    m_model->setDriftData(1.5, 45.0, 2.5, true);
    // Only setDriftData emits driftParametersChanged.
    EXPECT_EQ(drift.count(), 1);
    // The order is position flag, latitude, longitude, heading flag and value, STW flag and value,
    // and drift flag. The three drift values are read back in the order they were set: 1.5, 45.0,
    // 2.5.
    EXPECT_EQ(m_model->getManualParameters(),
              (QVariantList{true, 54.25, 10.5, true, 123.4, false, 12.5, true, 1.5, 45.0, 2.5}));

    m_model->setPositionCorrection(0.001, -0.002);
    m_model->setHDGCorrection(-1.5);
    m_model->setSpeedCorrection(0.3);
    EXPECT_EQ(m_model->getCorrections(), (QVariantList{0.001, -0.002, -1.5, 0.3}));
}

TEST_F(DeadReconingModelTest, WithoutASensorManagerEveryOperationLogsAndAnswersEmpty)
{
    // Only the sensor manager is removed; the alert manager installed in SetUp stays.
    App::GetInstance()->setSensorManager({});
    QSignalSpy drift(m_model, &DeadReconingModel::driftParametersChanged);
    m_model->setManualPosition(54.25, 10.5, true);
    m_model->setManualHeading(1, true);
    m_model->setManualSTW(1, true);
    m_model->setDriftData(1, 1, 1, true);
    m_model->setPositionCorrection(1, 1);
    m_model->setHDGCorrection(1);
    m_model->setSpeedCorrection(1);
    EXPECT_TRUE(m_model->getManualParameters().isEmpty());
    EXPECT_TRUE(m_model->getCorrections().isEmpty());
    EXPECT_EQ(drift.count(), 0);
    std::vector<std::string> const functions{"setManualPosition", "setManualHeading", "setManualSTW",
                                             "setDriftData",      "setPositionCorrection", "setHDGCorrection",
                                             "setSpeedCorrection", "getManualParameters", "getCorrections"};
    auto const lines = m_log->lines();
    // Nine operations give nine error lines, in call order, each naming the source file and its
    // function.
    ASSERT_EQ(lines.size(), functions.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto const& [severity, line] = lines[i];
        EXPECT_EQ(severity, velmora::logger::ERROR);
        EXPECT_NE(line.find("DeadReconingModel.cpp"), std::string::npos) << line;
        EXPECT_NE(line.find(" " + functions[i] + "()  sensor manager is nullptr"), std::string::npos) << line;
    }
}

TEST_F(DeadReconingModelTest, LiveHeadingSpeedAndPositionAreReEmitted)
{
    QSignalSpy course(m_model, &DeadReconingModel::courseReceived);
    QSignalSpy speed(m_model, &DeadReconingModel::speedRecetived);
    QSignalSpy position(m_model, &DeadReconingModel::positionReceived);
    auto heading = std::make_shared<CompassHeading>();
    heading->heading = 271.5;
    m_model->onSensorDataReceived(datum(Course, heading));
    auto stw = std::make_shared<SpeedTroughWater>();
    stw->speed = 11.2;
    m_model->onSensorDataReceived(datum(STW, stw));
    auto fix = std::make_shared<GnssLatLon>();
    fix->latitude = 54.1;
    fix->longitude = 10.9;
    m_model->onSensorDataReceived(datum(LatLon, fix));
    // Missing data, data of another class and other kinds emit nothing.
    m_model->onSensorDataReceived(datum(Course));
    // A Course datum carrying speed data has the wrong class, so nothing is emitted for it.
    m_model->onSensorDataReceived(datum(Course, stw));
    m_model->onSensorDataReceived(datum(CogSog, std::make_shared<GnssCogSog>()));
    ASSERT_EQ(course.count(), 1);
    EXPECT_EQ(course[0][0].toDouble(), 271.5);
    ASSERT_EQ(speed.count(), 1);
    EXPECT_EQ(speed[0][0].toDouble(), 11.2);
    ASSERT_EQ(position.count(), 1);
    EXPECT_EQ(position[0][0].toDouble(), 54.1);
    EXPECT_EQ(position[0][1].toDouble(), 10.9);
}

TEST_F(DeadReconingModelTest, TheDriftTimerMessageFollowsItsState)
{
    // The drift is enabled with a zero timer, which is reported as a disabled timer. 45.0 is the
    // direction, shown as 045.0°, and 1.5 is the speed in knots.
    m_manager->setDriftData({true, 45.0, 1.5, 0.0});
    receive();
    EXPECT_EQ(elapsedMessage(), "The drift timer (045.0°, 1.5 kn) is disabled");

    m_manager->setDriftData({true, 45.0, 1.5, 0.5}); // 1800 s
    receive();
    EXPECT_FALSE(hasElapsedMessage()) << "more than 300 s left";

    struct Case { int left; char const* text; };
    // The message appears only with 300 s or less left, in "mm: ss" form. For example, 125 s left
    // means m_now is 1675 s after the start and the text is "02: 05".
    for (Case const c : {Case{300, "05: 00"}, Case{125, "02: 05"}, Case{1, "00: 01"}}) {
        m_now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(1800 - c.left);
        receive();
        EXPECT_EQ(elapsedMessage(),
                  QString("The time of drift calculation (045.0°, 1.5 kn) expires after %1").arg(c.text));
    }
    // 301 s left is above the threshold, so the message is removed again.
    m_now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(1800 - 301);
    receive();
    EXPECT_FALSE(hasElapsedMessage());

    m_manager->setDriftData({false, 45.0, 1.5, 0.0});
    m_gui.addPermanentMessage(DeadReconingModel::kElapsedMessageKey, "left over");
    receive();
    EXPECT_FALSE(hasElapsedMessage()) << "drift off removes the message";
}

TEST_F(DeadReconingModelTest, ARunOutDriftTimerSwitchesTheDriftOff)
{
    QSignalSpy disabled(m_model, &DeadReconingModel::driftDisabled);
    QSignalSpy shown(m_gui.messagesModel, &velmora::ecs::gui::MessagesModel::showMessage);
    m_manager->setDriftData({true, 45.0, 1.5, 0.5});
    m_gui.addPermanentMessage(DeadReconingModel::kElapsedMessageKey, "expires soon");
    // The full 1800 s has passed, so nothing is left on the timer and the next datum switches the
    // drift off.
    m_now += std::chrono::seconds(1800);
    receive();
    EXPECT_EQ(disabled.count(), 1);
    EXPECT_FALSE(m_manager->getDriftData().enabled);
    EXPECT_EQ(m_manager->getDriftData().direction, 45.0) << "the rest of the drift stays";
    EXPECT_FALSE(hasElapsedMessage());
    ASSERT_GE(shown.count(), 1);
    EXPECT_EQ(shown.last()[0].toString(), "Drift calculating (045.0°, 1.5 kn) has been discontinued");
    // Each checkMessageTimeout call stands for one second: after 29 calls the notice is still
    // shown, and after 31 it has gone.
    for (int second = 0; second < 29; ++second)
        m_gui.messagesModel->checkMessageTimeout();
    EXPECT_EQ(m_gui.messagesModel->messageCount(), 1) << "shown for 30 seconds";
    for (int second = 0; second < 2; ++second)
        m_gui.messagesModel->checkMessageTimeout();
    EXPECT_EQ(m_gui.messagesModel->messageCount(), 0);

    receive();
    EXPECT_EQ(disabled.count(), 1) << "the drift is off now";
}

TEST_F(DeadReconingModelTest, ModeAlertsAreRaisedOnAChangeOfModeAndEndedWhenDrGoesOff)
{
    using Calls = std::vector<std::string>;
    // DR is on while the drift is off, so the dr alert is raised and ep is ended.
    m_manager->setDeadReckoningActive(true);
    receive();
    EXPECT_EQ(newAlertCalls(), (Calls{"raise dr", "end ep"}));
    receive();
    EXPECT_EQ(newAlertCalls(), Calls{}) << "raised once";

    // Turning the drift on switches the mode to ep, which raises ep and ends dr.
    m_manager->setDriftData({true, 45.0, 1.5, 0.0});
    receive();
    EXPECT_EQ(newAlertCalls(), (Calls{"raise ep", "end dr"}));
    receive();
    EXPECT_EQ(newAlertCalls(), Calls{});

    m_manager->setDeadReckoningActive(false);
    receive();
    // DR off ends only the alert that was standing, and does so once.
    EXPECT_EQ(newAlertCalls(), Calls{"end ep"}) << "the alert that stood";
    receive();
    EXPECT_EQ(newAlertCalls(), Calls{}) << "not again on every datum";
    EXPECT_TRUE(m_alerts->standing().empty());
    // With DR off the drift timer message is still set, because the drift itself is on.
    EXPECT_EQ(elapsedMessage(), "The drift timer (045.0°, 1.5 kn) is disabled") << "drift on, DR off";

    m_manager->setDeadReckoningActive(true);
    receive();
    EXPECT_EQ(newAlertCalls(), (Calls{"raise ep", "end dr"})) << "announced again after DR was off";

    auto const raised = m_alerts->calls();
    auto const ep = std::find_if(raised.begin(), raised.end(), [](sim::AlertCall const& call) {
        return call.operation == "raise" && call.name == L"ep";
    });
    ASSERT_NE(ep, raised.end());
    EXPECT_EQ(ep->priority, 0);
    EXPECT_EQ(ep->category, 1);
    EXPECT_EQ(ep->title, L"EP activated");
    EXPECT_EQ(ep->text, L"EP mode activated");
    EXPECT_EQ(ep->displayText, L"The DR mode with drift calculation is activated");
    auto const dr = std::find_if(raised.begin(), raised.end(), [](sim::AlertCall const& call) {
        return call.operation == "raise" && call.name == L"dr";
    });
    ASSERT_NE(dr, raised.end());
    EXPECT_EQ(dr->title, L"DR activated");
    EXPECT_EQ(dr->text, L"DR mode activated");
    EXPECT_EQ(dr->displayText, L"The DR mode without drift calculation is activated");
}

TEST_F(DeadReconingModelTest, AModeAlertStandingFromBeforeIsEndedAtTheFirstDatumOnly)
{
    using Calls = std::vector<std::string>;
    // Stands in for an alert left from before. The first datum queries both alerts and ends the
    // standing dr.
    m_alerts->raise("dr", 3119);
    receive();
    EXPECT_EQ(newAlertCalls(), (Calls{"query dr", "end dr", "query ep"}));
    EXPECT_TRUE(m_alerts->standing().empty());
    for (int datum = 0; datum < 3; ++datum)
        receive();
    // With nothing standing and DR off, later data make no alert calls at all.
    EXPECT_EQ(newAlertCalls(), Calls{}) << "nothing stands: the alert manager is not called per datum";
}

TEST_F(DeadReconingModelTest, WithoutTheAlertManagerADatumChangesNothing)
{
    // Without an alert manager the drift message is not set, and no log lines are written, yet the
    // course still reaches the page.
    App::GetInstance()->setAlertManager({});
    m_manager->setDriftData({true, 45.0, 1.5, 0.0});
    QSignalSpy course(m_model, &DeadReconingModel::courseReceived);
    auto heading = std::make_shared<CompassHeading>();
    m_model->onSensorDataReceived(datum(Course, heading));
    EXPECT_FALSE(hasElapsedMessage());
    EXPECT_EQ(course.count(), 1) << "the live values still reach the page";
    EXPECT_TRUE(m_log->lines().empty());
}

} // namespace
