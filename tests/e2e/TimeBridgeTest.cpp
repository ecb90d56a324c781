// The time zone and the clock on the simulated bridge: the sailing ship's receiver fills the GNSS
// time through the sensor path, and a zone change and a clock setting reach the maintenance
// tool's stand-in (which records them and changes nothing on this machine); the geodetic
// calculator's model answers from the bridge's chart engine.

#include "BridgeFixture.h"

#include "QuickItems.h"
#include "SimMaintenanceTool.h"
#include "SimShip.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QVector>

#include <string>

namespace {

class TimeBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        m_path = qgetenv("PATH");
        QString const bin = sim::installMaintenanceTool(m_root.path());
        ASSERT_FALSE(bin.isEmpty());
        qputenv("PATH", QFile::encodeName(bin) + ":" + m_path);
    }
    void TearDown() override
    {
        BridgeTest::TearDown();
        qputenv("PATH", m_path);
    }
    bool toolRanWith(QString const& command)
    {
        for (QStringList const& call : sim::maintenanceToolCalls(m_root.path())) {
            if (call.value(1) == command)
                return true;
        }
        return false;
    }

    // The receiver's RMC sentences at those times, two a second, instead of the sailing ship;
    // replayed to their end, or (`waitForEnd` false) going on while the test acts.
    void replayFixes(QList<QDateTime> const& times, bool waitForEnd = true)
    {
        std::string capture;
        for (QDateTime const& time : times) {
            QByteArray const clock = time.toString("hhmmss.zzz").left(9).toLatin1();
            QByteArray const date = time.toString("ddMMyy").toLatin1();
            capture += sim::SimShip::sentence("GPRMC," + clock.toStdString() + ",A,6002.000,N,00453.000,E,12.0,045.0," +
                                              date.toStdString() + ",,,A") + "\r\n";
        }
        if (waitForEnd)
            replayCapture("fixes.nmea", capture, 2);
        else
            startCapture("fixes.nmea", capture, 2);
    }
    static QList<QDateTime> halfSeconds(QDateTime const& first, int count)
    {
        QList<QDateTime> times;
        for (int i = 0; i < count; ++i)
            times << first.addMSecs(500LL * i);
        return times;
    }
    // The texts the main window shows that contain the fragment.
    QStringList shownTexts(QString const& fragment)
    {
        QStringList texts;
        QQuickWindow* window = session().mainWindow();
        QList<QQuickItem*> items{window ? window->contentItem() : nullptr};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeLast();
            if (!item || !item->isVisible())
                continue;
            if (QString const text = item->property("text").toString(); text.contains(fragment))
                texts << text;
            items << item->childItems();
        }
        return texts;
    }
    QString clockQuestion(QObject* time) { return time->property("clockQuestion").toString(); }
    // Opens the message box over the chart with a click, as the officer does: it starts folded to
    // its count.
    ::testing::AssertionResult openMessages()
    {
        QQuickWindow* window = session().mainWindow();
        QQuickItem* box = window ? testsupport::findItem(window->contentItem(), "permanentMessageWidget") : nullptr;
        if (!box)
            return ::testing::AssertionFailure() << "no message box";
        if (!testsupport::waitFor([box] { return box->isVisible(); }, "a message"))
            return ::testing::AssertionFailure() << "no message shown";
        if (auto const agreed = agreeToLicence(); !agreed)
            return agreed;
        if (box->property("folded").toBool())
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        return testsupport::waitFor([box] { return !box->property("folded").toBool(); }, "the box opened");
    }
    // A date as the officer reads it, in his chosen format.
    QString dateText(QDate const& date)
    {
        QString pattern;
        QMetaObject::invokeMethod(contextObject("CommonModel"), "getDateFormat", Q_RETURN_ARG(QString, pattern));
        return date.toString(pattern);
    }

    QByteArray m_path;
};

// A receiver that sends a steady time far in the future: the fixes agree with each other, and yet
// the clock is not set without the officer, who sees both times and answers while the receiver
// still speaks (its time lost, there is nothing to set the clock to).
TEST_F(TimeBridgeTest, ASteadyFarFutureTimeWaitsForTheOfficersAnswer)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* time = contextObject("TimeSettingModel");
    ASSERT_NE(time, nullptr);
    // A minute of fixes: the officer's answer comes long before their end, however slow the machine.
    ASSERT_NO_FATAL_FAILURE(replayFixes(halfSeconds(QDateTime(QDate(2099, 12, 31), QTime(12, 0), Qt::UTC), 120),
                                        false));
    QString const far = dateText(QDate(2099, 12, 31));
    ASSERT_TRUE(openMessages());
    ASSERT_TRUE(testsupport::waitFor([&] { return !shownTexts(far).isEmpty(); }, "the question on the message line"))
        << clockQuestion(time).toStdString();
    QTest::qWait(1000);
    EXPECT_FALSE(toolRanWith("time_set")) << "the clock tool is not run without the officer's answer";
    QString const shown = shownTexts(far).first();
    // The third of three fixes that arrived as far apart as their times confirms; a loaded machine
    // may deliver one late, and a later run of three confirms instead.
    QRegularExpressionMatch const asked =
        QRegularExpression("^The sensor's time (12:00:0[1-4]) " + QRegularExpression::escape(far) +
                           " UTC is more than 24 h from the system clock ")
            .match(shown);
    ASSERT_TRUE(asked.hasMatch()) << shown.toStdString();
    EXPECT_TRUE(shown.contains(dateText(QDate::currentDate()) + " UTC")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("set the clock to it or keep the clock on the Units page")) << shown.toStdString();
    QString const logLine = "gnss time beyond the clock window, not set without the officer: gnss 2099-12-31T" +
                            asked.captured(1);
    EXPECT_EQ(logged(3, logLine.toStdString()).size(), 1u);
    EXPECT_FALSE(toolRanWith("time_set"));

    bool started = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(time, "answerClockQuestion", Q_RETURN_ARG(bool, started), Q_ARG(bool, true)));
    EXPECT_TRUE(started);
    ASSERT_TRUE(testsupport::waitFor([&] { return toolRanWith("time_set"); }, "the clock command"));
    for (QStringList const& call : sim::maintenanceToolCalls(m_root.path())) {
        if (call.value(1) == "time_set") {
            EXPECT_TRUE(call.value(2).startsWith("31-12-2099_12.00.")) << call.join(' ').toStdString();
        }
    }
    EXPECT_TRUE(testsupport::waitFor([&] { return shownTexts(far).isEmpty(); }, "the question gone"));
}

// A receiver that keeps this machine's time and then jumps a year ahead while its sentences go on:
// the new time is confirmed afresh and, beyond the window, left to the officer.
TEST_F(TimeBridgeTest, AYearsJumpOfAConfirmedTimeIsNotApplied)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* time = contextObject("TimeSettingModel");
    ASSERT_NE(time, nullptr);
    QDateTime const now = QDateTime::currentDateTimeUtc().addMSecs(500);
    QList<QDateTime> times = halfSeconds(now, 6);
    for (QDateTime const& later : halfSeconds(now.addMSecs(3000), 6))
        times << later.addDays(365);
    ASSERT_NO_FATAL_FAILURE(replayFixes(times));
    QTest::qWait(1000);
    EXPECT_FALSE(toolRanWith("time_set")) << "neither the confirmed time nor the jump set the clock";
    QString const nextYear = dateText(now.addDays(365).date());
    ASSERT_TRUE(openMessages());
    EXPECT_TRUE(testsupport::waitFor([&] { return !shownTexts(nextYear + " UTC is more than 24 h").isEmpty(); },
                                     "the question on the message line"))
        << clockQuestion(time).toStdString();
    EXPECT_FALSE(toolRanWith("time_set"));
}

TEST_F(TimeBridgeTest, GnssTimeFillsAndTheToolGetsTheZoneAndTheClock)
{
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    QObject* time = contextObject("TimeSettingModel");
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QString text;
            QMetaObject::invokeMethod(time, "getGnssTime", Q_RETURN_ARG(QString, text));
            return text.endsWith(" UTC") && text != "N/D";
        },
        "GNSS time from the sailing ship"));

    QSignalSpy zoneChanged(time, SIGNAL(timeZoneChangedSignal(bool)));
    bool started = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(time, "changeTimeZone", Q_RETURN_ARG(bool, started),
                                          Q_ARG(QString, QStringLiteral("Europe/Berlin"))));
    EXPECT_TRUE(started);
    ASSERT_TRUE(testsupport::waitFor([&] { return zoneChanged.count() == 1; }, "the end of the zone command"));
    EXPECT_TRUE(zoneChanged.at(0).at(0).toBool());
    EXPECT_TRUE(toolRanWith("timezone_set"));
    // By hand, unless the automatic synchronisation has just set the clock: refused until the
    // receiver's successive fixes (one a second) confirm its time.
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QMetaObject::invokeMethod(time, "synchronizeGNSSTime", Q_RETURN_ARG(bool, started));
            return started || toolRanWith("time_set");
        },
        "a confirmed time"));
    EXPECT_TRUE(testsupport::waitFor([&] { return toolRanWith("time_set"); }, "the clock command"));
    for (QStringList const& call : sim::maintenanceToolCalls(m_root.path())) {
        EXPECT_EQ(call.value(0), m_root.path() + "/opt/velmora/orvane/bin/vlm-maintenance");
        if (call.value(1) == "timezone_set") {
            EXPECT_EQ(call, (QStringList{call.value(0), "timezone_set", "Europe/Berlin"}));
        }
        // The receiver's time at the command, confirmed by its successive fixes: the ship's
        // receiver keeps this machine's time.
        if (call.value(1) == "time_set") {
            QDateTime const set = QDateTime::fromString(call.value(2), "dd-MM-yyyy_hh.mm.ss");
            ASSERT_TRUE(set.isValid()) << call.join(' ').toStdString();
            EXPECT_LT(std::abs(QDateTime(set.date(), set.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())), 60)
                << call.join(' ').toStdString();
        }
    }

    QObject* tools = contextObject("ToolsModel");
    ASSERT_NE(tools, nullptr);
    QVector<double> inverse;
    ASSERT_TRUE(QMetaObject::invokeMethod(tools, "calcReverseGeoTask", Q_RETURN_ARG(QVector<double>, inverse),
                                          Q_ARG(double, 60.0), Q_ARG(double, 4.8), Q_ARG(double, 60.0),
                                          Q_ARG(double, 5.0), Q_ARG(bool, true)));
    ASSERT_EQ(inverse.size(), 3);
    EXPECT_NEAR(inverse[1], 90.0, 1e-6) << "due east along the parallel";
    EXPECT_NEAR(inverse[0], 6.0, 0.1) << "0.2 degrees of longitude at 60 N, about 6 NM";
}

} // namespace

namespace {

// Units, Time Zone, Change, Apply with a maintenance tool that never answers: the change ends at
// its time limit, the page says so in words, and once the tool answers again the next change
// goes through.
TEST_F(TimeBridgeTest, AZoneChangeTheToolNeverAnswersEndsAndTheNextOneWorks)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QString const tool = m_root.path() + "/opt/velmora/orvane/bin/vlm-maintenance";
    QFile hanging(tool);
    ASSERT_TRUE(hanging.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hanging.write("#!/bin/sh\nexec sleep 600\n");
    hanging.close();
    ASSERT_TRUE(openSettingsPage("System", "Units"));
    QQuickItem* root = session().mainWindow()->contentItem();
    auto const find = [root](char const* name) {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return (found = testsupport::findItem(root, name)) != nullptr; }, name));
        return found;
    };
    auto const click = [&find](char const* name) {
        QQuickItem* button = find(name);
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "clicked");
    };
    QQuickItem* info = find("settingsInfo");
    ASSERT_NE(info, nullptr);
    auto const infoShows = [info](QString const& text) {
        return testsupport::waitFor([&] { return info->property("text").toString() == text; }, "the page's info line",
                                    30000);
    };

    // The process's zone (UTC) is chosen when the chooser opens.
    click("buttonChangeTimezone");
    click("buttonApplyZone");
    EXPECT_TRUE(infoShows("Time zone not changed: the system tool did not answer"));

    ASSERT_FALSE(sim::installMaintenanceTool(m_root.path()).isEmpty());
    click("buttonChangeTimezone");
    click("buttonApplyZone");
    EXPECT_TRUE(infoShows("The time zone is now UTC"));
    EXPECT_TRUE(toolRanWith("timezone_set"));
}

} // namespace
