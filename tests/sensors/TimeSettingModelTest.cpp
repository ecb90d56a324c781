// The time model: GNSS time as text, the clock set from it by hand and automatically (5 s and 60 s
// rules), and the time zone changed, both through the stand-in "sudo" and maintenance tool, which
// record what they were asked and change nothing on this machine. The clock the model reads is
// the test's; the local zone is this process's TZ.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "SimMaintenanceTool.h"
#include "StandInSudo.h"
#include "TestSupport.h"
#include "core/Launcher.h"
#include "core/Resources.h"
#include "service/TimeSettingModel.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>

#include <ctime>
#include <functional>
#include <limits>

namespace {

using velmora::ecs::gui::TimeSettingModel;
using velmora::sensors::GnssDatetime;
using Key = velmora::ecs::settings::EcsSettings::E_EcsSettings;

// clockCommands counts the captured log lines containing this text, one for each clock command the
// model issued.
constexpr char kClockLine[] = "setting the clock from gnss time";

// This process's local zone for the scope; the test runner's UTC afterwards.
class LocalZone {
public:
    // tzset is called after each change of TZ so that the C library's local-time functions take up
    // the new zone. The destructor sets "UTC", not whatever TZ held before.
    explicit LocalZone(char const* zone)
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
};

// The milliseconds are folded into fractional seconds; for example, 10:00:02.500 gives a seconds
// field of 2.5.
std::shared_ptr<GnssDatetime> datum(QDateTime const& utc)
{
    auto time = std::make_shared<GnssDatetime>();
    time->year = utc.date().year();
    time->month = utc.date().month();
    time->day = utc.date().day();
    time->hours = utc.time().hour();
    time->minutes = utc.time().minute();
    time->seconds = utc.time().second() + utc.time().msec() / 1000.;
    return time;
}

class TimeSettingModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        ASSERT_FALSE(sim::installMaintenanceTool(m_sudo.root()).isEmpty());
        m_owner = std::make_unique<velmora::ecs::settings::Settings>(
            testsupport::makeApplicationFolders(m_dir.path()), nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        m_model = makeModel();
    }
    void TearDown() override
    {
        // The model goes before the settings it reads through m_owner. The exit-code variable is
        // unset so that the next test's tool runs end normally.
        m_model.reset();
        m_owner.reset();
        qunsetenv(sim::kMaintenanceExitCodeVariable);
        CapturedLogTest::TearDown();
    }
    std::unique_ptr<TimeSettingModel> makeModel()
    {
        // The model gets the test's wall clock, the settings (null once m_owner is reset), the
        // date format, the earliest trusted time, a sink for operator messages and a monotonic
        // clock (m_now minus m_stepped). m_earliest is copied here, so a test that changes it must
        // make a new model.
        return std::make_unique<TimeSettingModel>(
            nullptr, TimeSettingModel::Access{[this] { return m_now; },
                                              [this] { return m_owner ? m_owner->ecsSettings() : nullptr; },
                                              [] { return QStringLiteral("dd.MM.yyyy"); }, m_earliest,
                                              [this](QString const& text) { m_told << text; },
                                              [this] { return m_now - m_stepped; }});
    }
    // The system clock is set: it jumps, the monotonic clock does not.
    void stepClock(qint64 ms)
    {
        // Both values move together, so the monotonic clock stays put. For example,
        // stepClock(-30000) takes 30 s off m_now and off m_stepped alike.
        m_now += ms;
        m_stepped += ms;
    }
    void setAutomatic(bool on) { m_owner->ecsSettings()->setSetting(Key::SYNC_TIME_IF_5_SEC_DIFF, on, false); }
    // Milliseconds since the epoch, `seconds` after 10:00:00 UTC on 15 January 2025.
    qint64 at(int seconds) const { return m_start.addSecs(seconds).toMSecsSinceEpoch(); }
    // One fix: GNSS time that was the clock plus the difference when it arrived `agoMs` before now.
    void receiveOne(qint64 differenceMs, qint64 agoMs = 0)
    {
        // The datum carries arrival plus the difference, and the arrival time is passed beside it.
        // With a difference of 5001 and agoMs 2000, it carries now + 3001 ms and arrived at now −
        // 2000 ms.
        qint64 const arrival = m_now - agoMs;
        m_model->setGnssTime(datum(QDateTime::fromMSecsSinceEpoch(arrival + differenceMs, Qt::UTC)), arrival);
    }
    // Three fixes a second apart that agree, the last arriving now.
    void receive(qint64 differenceMs)
    {
        // All three readings keep the same difference to the clock at their arrival, so they agree
        // with one another. Three such readings confirm a time; a single reading never sets the
        // clock.
        for (qint64 ago : {2000, 1000, 0})
            receiveOne(differenceMs, ago);
    }
    int clockCommands() const
    {
        int count = 0;
        // Every captured line since the last restartCapture is counted, whatever its severity.
        for (auto const& [severity, line] : m_log->lines())
            count += line.find(kClockLine) != std::string::npos ? 1 : 0;
        return count;
    }
    QList<QStringList> toolCalls() const { return sim::maintenanceToolCalls(m_sudo.root()); }
    bool waitForToolCalls(int count)
    {
        // The tool runs as a separate process, so its record appears some time after the command
        // was started.
        return testsupport::waitFor([&] { return toolCalls().size() >= count; }, "the maintenance tool's runs");
    }
    QString tool() const { return m_sudo.root() + "/opt/velmora/orvane/bin/vlm-maintenance"; }

    testsupport::TempDir m_dir;
    testsupport::StandInSudo m_sudo;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
    QDateTime const m_start{QDate(2025, 1, 15), QTime(10, 0), Qt::UTC};
    qint64 m_earliest = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    qint64 m_now = m_start.toMSecsSinceEpoch();
    qint64 m_stepped = 0; // how far the system clock was set since the start, which the monotonic clock ignores
    std::unique_ptr<TimeSettingModel> m_model;
    QStringList m_told; // operator messages
};

TEST_F(TimeSettingModelTest, WithoutGnssTimeThereIsNothingToShowOrSet)
{
    EXPECT_EQ(m_model->getGnssTime(), "N/D");
    EXPECT_FALSE(m_model->synchronizeGNSSTime());
    EXPECT_EQ(m_model->clockRefusal(), "No time from a sensor");
    EXPECT_TRUE(m_log->contains(4, "gnss time is nullptr"));
    m_model->setGnssTime(nullptr);
    EXPECT_EQ(m_model->getGnssTime(), "N/D");
}

TEST_F(TimeSettingModelTest, GnssTimeReadsInUtcWhateverTheLocalZone)
{
    auto const time = datum(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 9), Qt::UTC));
    for (char const* zone : {"UTC", "America/St_Johns", "Asia/Kathmandu", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        LocalZone const local(zone);
        m_model->setGnssTime(time);
        EXPECT_EQ(m_model->getGnssTime(), "14:05:09 31.12.2024 UTC");
    }
    TimeSettingModel withoutFormat(nullptr, {[this] { return m_now; }, {}, {}});
    withoutFormat.setGnssTime(time);
    EXPECT_EQ(withoutFormat.getGnssTime(), "14:05:09  UTC") << "the time alone without a date format";
}

TEST_F(TimeSettingModelTest, ADatumThatIsNoDateAndTimeChangesNothing)
{
    setAutomatic(true);
    m_model->setGnssTime(datum(QDateTime(QDate(2024, 12, 31), QTime(14, 5, 9), Qt::UTC)));
    int const commands = clockCommands();
    struct Case {
        char const* what;
        std::function<void(GnssDatetime&)> spoil;
    };
    for (Case const& c : {Case{"seconds not a number", [](GnssDatetime& t) { t.seconds = std::numeric_limits<double>::quiet_NaN(); }},
                          Case{"infinite seconds", [](GnssDatetime& t) { t.seconds = std::numeric_limits<double>::infinity(); }},
                          Case{"negative seconds", [](GnssDatetime& t) { t.seconds = -1; }},
                          Case{"month 13", [](GnssDatetime& t) { t.month = 13; }},
                          Case{"31 February", [](GnssDatetime& t) { t.month = 2; }},
                          Case{"hour 24", [](GnssDatetime& t) { t.hours = 24; }}}) {
        SCOPED_TRACE(c.what);
        auto time = datum(QDateTime(QDate(2025, 1, 31), QTime(1, 2, 3), Qt::UTC));
        c.spoil(*time);
        m_model->setGnssTime(time);
        EXPECT_EQ(m_model->getGnssTime(), "14:05:09 31.12.2024 UTC");
    }
    EXPECT_TRUE(m_log->contains(3, "gnss time refused"));
    EXPECT_EQ(clockCommands(), commands);
}

TEST_F(TimeSettingModelTest, AutomaticSynchronisationStartsOnlyBeyondFiveSeconds)
{
    setAutomatic(true);
    struct Case {
        qint64 differenceMs;
        int commands;
    };
    int expectedCalls = 0;
    // The bound is strict: exactly 5000 ms either way gives no command, while 5001 ms either way
    // gives one. Each case gets a fresh model and a fresh capture, so the once-a-minute rule left
    // by the case before cannot block it.
    for (Case const& c : {Case{5000, 0}, Case{-5000, 0}, Case{0, 0}, Case{5001, 1}, Case{-5001, 1}}) {
        SCOPED_TRACE(c.differenceMs);
        restartCapture();
        m_model = makeModel();
        receive(c.differenceMs);
        EXPECT_EQ(clockCommands(), c.commands);
        expectedCalls += c.commands;
        if (c.commands) {
            ASSERT_TRUE(waitForToolCalls(expectedCalls));
            // The tool is given the last reading's time, which arrived now, in the form
            // dd-MM-yyyy_hh.mm.ss, followed by the local offset "0" because TZ is UTC.
            QString const gnss = QDateTime::fromMSecsSinceEpoch(m_now + c.differenceMs, Qt::UTC)
                                     .toString("dd-MM-yyyy_hh.mm.ss");
            EXPECT_EQ(toolCalls().last(), (QStringList{tool(), "time_set", gnss, "0"}));
        }
    }
    EXPECT_EQ(m_sudo.calls().count("-n "), expectedCalls) << "sudo never waits for a password";
}

TEST_F(TimeSettingModelTest, AutomaticSynchronisationIsOffUnlessSet)
{
    setAutomatic(false);
    receive(60000);
    EXPECT_EQ(clockCommands(), 0);
    EXPECT_FALSE(m_model->isSyncGnssTime5secsDiff());
    m_model->setSyncGnssTime5secsDiff(true);
    EXPECT_TRUE(m_model->isSyncGnssTime5secsDiff());
    // A second Settings object reading the same folder sees the switch, which shows the setter
    // stored it.
    velmora::ecs::settings::Settings reread(testsupport::makeApplicationFolders(m_dir.path()), nullptr);
    ASSERT_TRUE(reread.loadSettings());
    EXPECT_TRUE(reread.ecsSettings()->getSetting(Key::SYNC_TIME_IF_5_SEC_DIFF).toBool()) << "saved";
}

TEST_F(TimeSettingModelTest, WithoutSettingsSynchronisationIsOffAndNothingIsStored)
{
    // Once the owner is gone, the model's settings getter yields null. The automatic switch then
    // reads false, and writing it is only logged at severity 4.
    m_owner.reset();
    EXPECT_FALSE(m_model->isSyncGnssTime5secsDiff());
    m_model->setSyncGnssTime5secsDiff(true);
    EXPECT_TRUE(m_log->contains(4, "settings is nullptr"));
    receive(60000);
    EXPECT_EQ(clockCommands(), 0);
}

TEST_F(TimeSettingModelTest, OneClockCommandAMinuteWhicheverPathAsks)
{
    // The first command comes at the start. Each later one needs at least 60 s of monotonic time
    // since the last: 10 s and 30 s are refused, while 60 s is accepted.
    setAutomatic(true);
    receive(10000);
    EXPECT_EQ(clockCommands(), 1);
    m_now = at(10);
    EXPECT_FALSE(m_model->synchronizeGNSSTime()) << "manual, 10 s after the automatic one";
    EXPECT_EQ(m_model->clockRefusal(), "The clock was set less than a minute ago");
    m_now = at(30);
    receive(10000);
    EXPECT_EQ(clockCommands(), 1) << "30 s after the first";
    m_now = at(60);
    receive(10000);
    EXPECT_EQ(clockCommands(), 2) << "60 s after the first";
    // A setting of the clock, either way, is no time elapsed.
    stepClock(-30000);
    EXPECT_FALSE(m_model->synchronizeGNSSTime()) << "the clock set back";
    stepClock(86400000);
    EXPECT_FALSE(m_model->synchronizeGNSSTime()) << "the clock set a day ahead";
    EXPECT_EQ(m_model->clockRefusal(), "The clock was set less than a minute ago");
    // Only m_now moves, so the monotonic clock advances 60 s past the command at the 60 s mark,
    // and the manual setting is accepted as the third tool run.
    m_now += 60000;
    EXPECT_TRUE(m_model->synchronizeGNSSTime()) << "a minute later";
    EXPECT_TRUE(waitForToolCalls(3));
}

// The zone and the clock command may run side by side: the stand-in tool records each run on a
// line of its own, so that a test counting the runs sees every one.
TEST_F(TimeSettingModelTest, ToolRunsStartedTogetherAreEachRecordedWhole)
{
    // Twenty-four runs, each with its own number, are started at once. The launchers are kept in
    // the vector so that none is destroyed while its run is still going.
    int const runs = 24;
    std::vector<std::unique_ptr<velmora::ecs::Launcher>> launchers;
    for (int run = 0; run < runs; ++run) {
        velmora::ecs::Launcher::Command command{tool(), {QStringLiteral("time_set"), QString::number(run), QStringLiteral("0")}};
        launchers.push_back(std::make_unique<velmora::ecs::Launcher>());
        ASSERT_TRUE(launchers.back()->start(command)) << run;
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return toolCalls().size() >= runs; }, "every run recorded"))
        << toolCalls().size() << " lines";
    QSet<QString> seen;
    for (QStringList const& call : toolCalls()) {
        // A line with other than four fields (tool, command, number, offset) would mean two runs'
        // records were mixed. The 24 distinct numbers show that no run was lost.
        ASSERT_EQ(call.size(), 4) << call.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(call.at(1), "time_set");
        seen.insert(call.at(2));
    }
    EXPECT_EQ(seen.size(), runs);
}

TEST_F(TimeSettingModelTest, TheClockCommandCarriesTheLocalOffsetInWholeMinutes)
{
    struct Case {
        char const* zone;
        char const* minutes;
    };
    setAutomatic(false);
    // Each case yields the zone's offset in minutes on these winter dates: −3:30 is −210, +5:45 is
    // 345 and +1:00 is 60.
    for (Case const& c : {Case{"America/St_Johns", "-210"}, Case{"Asia/Kathmandu", "345"}, Case{"Europe/Berlin", "60"}}) {
        SCOPED_TRACE(c.zone);
        LocalZone const local(c.zone);
        m_model = makeModel();
        // The reading at second s arrives (58 − s) seconds before now, so the three agree. They
        // lie more than 24 h from the clock, yet with automatic setting off, the manual setting
        // takes the latest, 23:59:58.
        for (int second : {56, 57, 58})
            m_model->setGnssTime(datum(QDateTime(QDate(2024, 12, 31), QTime(23, 59, second), Qt::UTC)),
                                 m_now - (58 - second) * 1000);
        int const before = toolCalls().size();
        ASSERT_TRUE(m_model->synchronizeGNSSTime());
        ASSERT_TRUE(waitForToolCalls(before + 1));
        EXPECT_EQ(toolCalls().last(), (QStringList{tool(), "time_set", "31-12-2024_23.59.58", c.minutes}));
    }
}

TEST_F(TimeSettingModelTest, OneSentenceFarAheadAmongGoodOnesNeverSetsTheClock)
{
    setAutomatic(true);
    receive(0);
    m_now += 1000;
    // A single reading in 2099 arrives between the agreeing ones and is shown as it came.
    m_model->setGnssTime(datum(QDateTime(QDate(2099, 12, 31), QTime(12, 0), Qt::UTC)), m_now);
    EXPECT_EQ(m_model->getGnssTime(), "12:00:00 31.12.2099 UTC") << "shown as it came";
    m_now += 1000;
    receiveOne(0);
    m_now += 1000;
    receiveOne(0);
    EXPECT_EQ(clockCommands(), 0);
    // This shows that two agreeing readings are not enough: the 2099 reading before them breaks
    // the run of three.
    EXPECT_FALSE(m_model->synchronizeGNSSTime()) << "the last two fixes agree, the one before does not";
    EXPECT_EQ(m_model->clockRefusal(), "The sensor's time is not yet confirmed by successive fixes");
    // The short wait gives any tool run that might have started the time to appear in the record.
    QTest::qWait(100);
    EXPECT_TRUE(toolCalls().isEmpty());
}

TEST_F(TimeSettingModelTest, ATimeBeforeTheBuildNeverSetsTheClock)
{
    setAutomatic(true);
    // Moving the earliest trusted time to the start needs a new model, since the model took a copy
    // when it was made.
    m_earliest = m_start.toMSecsSinceEpoch();
    m_model = makeModel();
    receive(-60000);
    EXPECT_EQ(clockCommands(), 0);
    // The logged time is that of the first of the three readings: 10:00:00 minus 2 s, minus the 60
    // s difference, gives 09:58:58.
    EXPECT_TRUE(m_log->contains(3, "gnss time before the software was built, not trusted: 2025-01-15T09:58:58Z"));
    EXPECT_FALSE(m_model->synchronizeGNSSTime());
    EXPECT_EQ(m_model->clockRefusal(), "The sensor's time lies before this software was built");
    receive(60000);
    EXPECT_EQ(clockCommands(), 1) << "a later time, confirmed, is taken";
    EXPECT_TRUE(waitForToolCalls(1));
}

TEST_F(TimeSettingModelTest, ASteadyTimeBeyondTheWindowWaitsForTheOfficer)
{
    setAutomatic(true);
    QSignalSpy asked(m_model.get(), &TimeSettingModel::clockQuestionChanged);
    QDateTime const far(QDate(2099, 12, 31), QTime(12, 0), Qt::UTC);
    // The readings come one a second and keep a constant difference from the clock, so from the
    // third reading on they are confirmed.
    for (int second = 0; second < 10; ++second) {
        m_now = at(second);
        m_model->setGnssTime(datum(far.addSecs(second)), m_now);
    }
    EXPECT_EQ(clockCommands(), 0);
    EXPECT_EQ(asked.count(), 1) << "asked once, not on every fix";
    // The question names the third reading, 12:00:02, the first one confirmed. Later readings
    // change neither the question nor its signal.
    EXPECT_EQ(m_model->clockQuestion(),
              "The sensor's time 12:00:02 31.12.2099 UTC is more than 24 h from the system clock 10:00:02 15.01.2025 UTC");
    EXPECT_TRUE(m_log->contains(3, "gnss time beyond the clock window, not set without the officer: gnss "
                                   "2099-12-31T12:00:02Z, system clock 2025-01-15T10:00:02Z, window 24 h"));
    QTest::qWait(100);
    EXPECT_TRUE(toolCalls().isEmpty()) << "the tool is not run without the officer's answer";

    // He sets the clock: the receiver's time now.
    EXPECT_TRUE(m_model->answerClockQuestion(true));
    EXPECT_EQ(m_model->clockQuestion(), "");
    ASSERT_TRUE(waitForToolCalls(1));
    // The time set is that of the last reading received, 12:00:09, not the one the question named.
    EXPECT_EQ(toolCalls().last(), (QStringList{tool(), "time_set", "31-12-2099_12.00.09", "0"}));
    EXPECT_FALSE(m_model->answerClockQuestion(true)) << "nothing left to answer";
}

TEST_F(TimeSettingModelTest, AKeptClockIsNotAskedAboutAgainForTheSameTime)
{
    setAutomatic(true);
    qint64 const year = 365LL * 86400000;
    receive(year);
    ASSERT_FALSE(m_model->clockQuestion().isEmpty());
    // Keeping the clock returns false, clears the question and logs the answer at severity 2.
    EXPECT_FALSE(m_model->answerClockQuestion(false));
    EXPECT_EQ(m_model->clockQuestion(), "");
    EXPECT_TRUE(m_log->contains(2, "the officer kept the system clock: The sensor's time"));
    // The same time goes on: no new question. Another one is asked about.
    for (int second = 1; second <= 5; ++second) {
        m_now = at(second);
        receiveOne(year);
    }
    EXPECT_EQ(m_model->clockQuestion(), "");
    m_now = at(10);
    receive(2 * year);
    // Two years of 365 days from 15 January 2025 is 15 January 2027, since neither 2025 nor 2026
    // has 29 February. The question names the last reading, taken at 10:00:10.
    EXPECT_TRUE(m_model->clockQuestion().contains("10:00:10 15.01.2027 UTC")) << m_model->clockQuestion().toStdString();
    EXPECT_EQ(clockCommands(), 0);
    // The receiver agrees with the clock again: the question goes.
    m_now = at(20);
    // Readings that agree with the clock again withdraw a pending question.
    receive(0);
    EXPECT_EQ(m_model->clockQuestion(), "");
}

TEST_F(TimeSettingModelTest, AJumpRestartsConfirmationAndBeyondTheWindowAsks)
{
    setAutomatic(true);
    struct Case {
        char const* what;
        qint64 jumpMs;
        int commands;  // clock commands after the jump
        bool asked;
    };
    // A year ahead and two days back both lie outside the 24 h window, so each raises a question.
    // An hour ahead lies inside the window and beyond the 5 s bound, so it is set.
    qint64 const hour = 3600000;
    for (Case const& c : {Case{"a year ahead", 365 * 24 * hour, 0, true}, Case{"an hour ahead", hour, 1, false},
                          Case{"two days back", -48 * hour, 0, true}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh capture and model, so commands and questions are counted per
        // case.
        restartCapture();
        m_model = makeModel();
        m_now = at(0);
        int second = 0;
        // A minute and more of good fixes, then the jump while the sentences keep coming.
        for (; second < 75; ++second) {
            m_now = at(second);
            receiveOne(0);
        }
        for (int after = 0; after < 3; ++after, ++second) {
            m_now = at(second);
            receiveOne(c.jumpMs);
            // The first two readings after the jump start a new run of agreement. Only the third
            // confirms the new time, and only then is a command or a question possible.
            EXPECT_EQ(clockCommands(), after < 2 ? 0 : c.commands) << "fix " << after << " after the jump";
        }
        EXPECT_EQ(!m_model->clockQuestion().isEmpty(), c.asked);
        // The next case's model replaces this one, and a command of a model that goes ends with it.
        if (c.commands > 0) {
            EXPECT_TRUE(waitForToolCalls(1)) << "the one command, for the hour";
        }
    }
    // Over all three cases, only the hour-ahead jump ran the tool.
    EXPECT_EQ(toolCalls().size(), 1);
}

// A receiver that steps just under a day ahead after each setting would walk the clock a day at a
// time: the window holds from the time last confirmed, which the automatic settings do not move,
// so one step is set and the next asks; once the officer has set the clock, the window holds
// from his time.
TEST_F(TimeSettingModelTest, AReceiverCannotWalkTheClockPastTheWindow)
{
    setAutomatic(true);
    // One step is 23 h 59 min (86 340 000 ms), just inside the 24 h window.
    qint64 const step = (23 * 60 + 59) * 60000LL;
    struct Case {
        char const* what;
        qint64 betweenMs; // monotonic time from a setting to the receiver's next step
    };
    // Steps 3 s apart fall inside the once-a-minute rule; steps 61 s apart do not. The second step
    // is refused with a question in both cases, so the window is what stops it, not the minute
    // rule.
    for (Case const& c : {Case{"steps a few seconds apart", 3000}, Case{"steps more than a minute apart", 61000}}) {
        SCOPED_TRACE(c.what);
        restartCapture();
        m_now = m_start.toMSecsSinceEpoch();
        m_stepped = 0;
        m_model = makeModel();
        int const before = toolCalls().size();
        // The first step is within the window and gets a command, and stepClock then plays the
        // tool's setting of the clock. The second step is one step from the new clock, but two
        // steps from the time last confirmed.
        for (int stepTaken = 0; stepTaken < 3; ++stepTaken) {
            receive(step);
            if (clockCommands() > stepTaken) {
                stepClock(step); // the tool set the clock
            }
            m_now += c.betweenMs;
        }
        EXPECT_EQ(clockCommands(), 1) << "at most one automatic setting";
        // Asked at the second step, with the clock a step ahead of the time last confirmed.
        qint64 const clock = at(0) + step + c.betweenMs;
        auto const utc = [](qint64 ms) {
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("hh:mm:ss dd.MM.yyyy") + " UTC";
        };
        EXPECT_EQ(m_model->clockQuestion(),
                  QString("The sensor's time %1 is more than 24 h from the time last confirmed %2 (system clock %3)")
                      .arg(utc(clock + step), utc(clock - step), utc(clock)));
        ASSERT_TRUE(waitForToolCalls(before + 1));
        QTest::qWait(100);
        // After waiting, the record still holds only the one run of the first step.
        EXPECT_EQ(toolCalls().size(), before + 1);
    }
}

TEST_F(TimeSettingModelTest, TheOfficersSettingIsTheTimeTheWindowHoldsFrom)
{
    setAutomatic(true);
    qint64 const step = (23 * 60 + 59) * 60000LL;
    receive(step);
    ASSERT_EQ(clockCommands(), 1);
    stepClock(step);
    // Each 61 s gap keeps the minute rule out of the way, so only the window decides.
    m_now += 61000;
    receive(step);
    ASSERT_FALSE(m_model->clockQuestion().isEmpty());
    m_now += 61000;
    // The officer's answer issues the second command at once.
    EXPECT_TRUE(m_model->answerClockQuestion(true));
    EXPECT_EQ(clockCommands(), 2);
    stepClock(step);
    // A day on from the officer's time is within the window again: set without a question.
    m_now += 61000;
    // This step is 23 h 59 min from the officer's setting, so it is set without a question as the
    // third command.
    receive(step);
    EXPECT_EQ(clockCommands(), 3);
    EXPECT_EQ(m_model->clockQuestion(), "");
    // A receiver back at the time the clock had at start is within the window of neither.
    stepClock(step);
    m_now += 61000;
    receive(-4 * step);
    EXPECT_EQ(clockCommands(), 3);
    // This refusal is worded against the system clock alone.
    EXPECT_TRUE(m_model->clockQuestion().contains("is more than 24 h from the system clock"))
        << m_model->clockQuestion().toStdString();
    EXPECT_TRUE(waitForToolCalls(3));
}

TEST_F(TimeSettingModelTest, TheWindowIsASetting)
{
    setAutomatic(true);
    qint64 const hour = 3600000;
    // The window is given in whole hours. The model reads it at each reading without being made
    // again: 2 h is asked about with a 1 h window and set with a 3 h window.
    m_owner->ecsSettings()->setSetting(Key::SYNC_TIME_WINDOW_HOURS, 1, false);
    receive(2 * hour);
    EXPECT_EQ(clockCommands(), 0);
    EXPECT_TRUE(m_model->clockQuestion().contains("more than 1 h")) << m_model->clockQuestion().toStdString();
    m_owner->ecsSettings()->setSetting(Key::SYNC_TIME_WINDOW_HOURS, 3, false);
    // The readings are taken 10 s later, at the 10 s mark.
    m_now = at(10);
    receive(2 * hour);
    EXPECT_EQ(clockCommands(), 1) << "within three hours: set automatically";
    EXPECT_EQ(m_model->clockQuestion(), "");
    EXPECT_TRUE(waitForToolCalls(1));
}

TEST_F(TimeSettingModelTest, WithoutAutomaticSynchronisationNothingIsAsked)
{
    setAutomatic(false);
    // A year off with automatic setting off raises no question, and the officer's own setting
    // bypasses the window.
    receive(365LL * 86400000);
    EXPECT_EQ(m_model->clockQuestion(), "");
    EXPECT_EQ(clockCommands(), 0);
    // The officer's own button still sets it.
    EXPECT_TRUE(m_model->synchronizeGNSSTime());
    EXPECT_TRUE(waitForToolCalls(1));
}

TEST_F(TimeSettingModelTest, ADatumHandledLateIsComparedWithTheClockWhenItArrived)
{
    setAutomatic(true);
    // The clock was right when the fixes arrived; they are handled 8 s later.
    m_now += 8000;
    // Judged at their arrival, these readings agree with the clock. Judged at handling time, they
    // would be 8 s behind, beyond the 5 s bound.
    for (qint64 ago : {10000, 9000, 8000})
        receiveOne(0, ago);
    EXPECT_EQ(clockCommands(), 0);
    // The clock is set to the receiver's time now, not to the time the datum carried.
    m_now = at(100);
    for (qint64 ago : {10000, 9000, 8000})
        receiveOne(20000, ago);
    EXPECT_EQ(clockCommands(), 1);
    ASSERT_TRUE(waitForToolCalls(1));
    // The last reading carried 10:01:52; the tool gets 10:02:00. That is the receiver's time
    // brought forward by the 8 s since arrival: now plus 20 s.
    EXPECT_EQ(toolCalls().last().at(2), QDateTime::fromMSecsSinceEpoch(m_now + 20000, Qt::UTC).toString("dd-MM-yyyy_hh.mm.ss"));
}

TEST_F(TimeSettingModelTest, TheZoneChangeRunsTheToolAndReportsItsOutcome)
{
    QSignalSpy changed(m_model.get(), &TimeSettingModel::timeZoneChangedSignal);
    // The call returns true once the command is started; the outcome arrives later as the signal's
    // boolean.
    EXPECT_TRUE(m_model->changeTimeZone("Europe/Berlin"));
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 1; }, "the end of the zone command"));
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    ASSERT_EQ(toolCalls().size(), 1);
    EXPECT_EQ(toolCalls().at(0), (QStringList{tool(), "timezone_set", "Europe/Berlin"}));
    // The sudo record holds exactly one line, so the tool ran once, with "-n", and with the zone
    // as its own argument.
    EXPECT_EQ(m_sudo.calls(), "-n " + tool().toLocal8Bit() + " timezone_set Europe/Berlin\n");

    qputenv(sim::kMaintenanceExitCodeVariable, "3");
    EXPECT_TRUE(m_model->changeTimeZone("Asia/Tokyo"));
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 2; }, "the failed zone command"));
    EXPECT_FALSE(changed.at(1).at(0).toBool());

    m_sudo.hide();
    // With sudo hidden, the call is still accepted; the failure to start comes back through the
    // signal and is logged at severity 4.
    EXPECT_TRUE(m_model->changeTimeZone("Asia/Tokyo"));
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 3; }, "the command that cannot start"));
    EXPECT_FALSE(changed.at(2).at(0).toBool());
    EXPECT_TRUE(m_log->contains(4, "time zone command not started"));
}

// A maintenance tool that never answers (as one waiting for a lock of the system) is ended at the
// time limit; the officer is told in words what did not happen, and the next command runs.
TEST_F(TimeSettingModelTest, ACommandThatDoesNotAnswerEndsAtItsLimitAndTheNextOneRuns)
{
    struct Case {
        char const* command;
        std::function<bool()> start;
        std::function<QString()> told;
        char const* expected;
    };
    QSignalSpy changed(m_model.get(), &TimeSettingModel::timeZoneChangedSignal);
    setAutomatic(true);
    // The zone case takes its message from zoneFailure, but only once a failing signal has come.
    // The clock case takes the first operator message.
    Case const cases[] = {
        {"timezone_set", [&] { return m_model->changeTimeZone("Europe/Berlin"); },
         [&] { return changed.isEmpty() || changed.last().at(0).toBool() ? QString() : m_model->zoneFailure(); },
         "Time zone not changed: the system tool did not answer"},
        {"time_set",
         [&] {
             m_now += 61000; // past the once-a-minute rule
             receive(20000);
             return clockCommands() > 0;
         },
         [&] { return m_told.value(0); }, "Clock not set: the system tool did not answer"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.command);
        m_told.clear();
        changed.clear();
        // A sudo that sleeps for ten minutes never answers, so the model's own time limit must end
        // it. The limit check allows 100 ms of slack, and the wait allows up to 30 s.
        m_sudo.setEnding("exec sleep 600");
        QElapsedTimer waited;
        waited.start();
        // Restarting the capture here makes clockCommands and the log checks see this case alone.
        restartCapture();
        ASSERT_TRUE(c.start());
        ASSERT_TRUE(testsupport::waitFor([&] { return !c.told().isEmpty(); }, "the officer told", 30000));
        EXPECT_GE(waited.elapsed(), TimeSettingModel::kToolTimeLimitMs - 100);
        EXPECT_EQ(c.told(), c.expected);
        EXPECT_TRUE(m_log->contains(4, "did not end in time"));

        // With the normal ending back, the next command of the same kind must start and be
        // recorded, so the ended run holds nothing up.
        m_sudo.setEnding(testsupport::StandInSudo::kRunArguments);
        int const before = toolCalls().size();
        ASSERT_TRUE(c.start()) << "the hung command no longer blocks the next";
        ASSERT_TRUE(waitForToolCalls(before + 1));
        EXPECT_EQ(toolCalls().last().value(1), c.command);
    }
    // The zone change that runs after the hung one ends successfully, and that success clears
    // zoneFailure.
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.size() == 1; }, "the second zone change's end"));
    EXPECT_TRUE(changed.last().at(0).toBool());
    EXPECT_TRUE(m_model->zoneFailure().isEmpty());
}

// A command that cannot start is told as such.
TEST_F(TimeSettingModelTest, ACommandThatCannotStartIsTold)
{
    m_sudo.hide();
    QSignalSpy changed(m_model.get(), &TimeSettingModel::timeZoneChangedSignal);
    // The call is accepted even though sudo cannot be found; the failure comes afterwards.
    ASSERT_TRUE(m_model->changeTimeZone("Europe/Berlin"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !changed.isEmpty(); }, "the zone command's failure"));
    EXPECT_EQ(m_model->zoneFailure(), "Time zone not changed: the system tool could not be started");

    setAutomatic(true);
    receive(20000);
    // The clock refusal and the operator message give the same text, and the message is sent only
    // once.
    EXPECT_EQ(m_model->clockRefusal(), "Clock not set: the system tool could not be started");
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_told.isEmpty(); }, "the officer told"));
    EXPECT_EQ(m_told, QStringList{"Clock not set: the system tool could not be started"});
    EXPECT_TRUE(m_log->contains(4, "clock command not started"));
}

TEST_F(TimeSettingModelTest, AZoneChangeWhileOneRunsIsRefused)
{
    // A one-second sleep before the run keeps the first zone command running while the second is
    // asked for.
    m_sudo.setEnding(QByteArray("sleep 1\n") + testsupport::StandInSudo::kRunArguments);
    QSignalSpy changed(m_model.get(), &TimeSettingModel::timeZoneChangedSignal);
    EXPECT_TRUE(m_model->changeTimeZone("Europe/Berlin"));
    // The second request is refused with false and logged at severity 3; the tool record shows the
    // first run only.
    EXPECT_FALSE(m_model->changeTimeZone("Europe/Oslo"));
    EXPECT_TRUE(m_log->contains(3, "time zone change already running"));
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 1; }, "the end of the zone command"));
    EXPECT_EQ(toolCalls().size(), 1);
    EXPECT_TRUE(m_model->changeTimeZone("Europe/Oslo")) << "once the first has ended";
    ASSERT_TRUE(testsupport::waitFor([&] { return changed.count() == 2; }, "the second zone command"));
}

TEST_F(TimeSettingModelTest, OnlyAListedZoneIdReachesTheTool)
{
    // These are refused: an empty id, one with a separator, two ids, a relative path, an unknown
    // zone, an option-like word and a wrong-case name. Each returns false and none reaches sudo,
    // which is checked after a 200 ms wait.
    for (QString const id : {"", "Europe/Berlin; reboot", "Europe/Berlin Europe/Oslo", "../../etc/shadow",
                             "Not/AZone", "-h", "europe/berlin"}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(m_model->changeTimeZone(id));
    }
    EXPECT_TRUE(m_log->contains(3, "time zone refused: Europe/Berlin; reboot"));
    QTest::qWait(200);
    EXPECT_TRUE(m_sudo.calls().isEmpty());
}

TEST_F(TimeSettingModelTest, ZoneListAndOffsetNames)
{
    QStringList const ids = m_model->timeZoneIds();
    EXPECT_TRUE(ids.contains("Europe/Berlin"));
    EXPECT_TRUE(ids.contains("America/Argentina/Buenos_Aires")) << "the full list; the picker filters";
    // The current zone comes from TZ, which is UTC here.
    EXPECT_EQ(m_model->getCurrentTimeZone(), "UTC");
    EXPECT_EQ(m_model->getTimeZoneDescription("Europe/Berlin"), "UTC+01:00") << "in January";
    m_now = QDateTime(QDate(2025, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    // The offset is taken at the test clock's time. With m_now moved to July, Berlin shows summer
    // time and St John's shows −02:30. Unknown and empty ids give "".
    EXPECT_EQ(m_model->getTimeZoneDescription("Europe/Berlin"), "UTC+02:00") << "in July";
    EXPECT_EQ(m_model->getTimeZoneDescription("America/St_Johns"), "UTC-02:30");
    EXPECT_EQ(m_model->getTimeZoneDescription("Not/AZone"), "");
    EXPECT_EQ(m_model->getTimeZoneDescription(""), "");
    EXPECT_EQ(m_model->getCurrentTimeZoneDescription(), "UTC+00:00");
}

} // namespace
