// The logbook window: the first page refreshed with today and "As is" on opening, the interval
// box, each page's own range, the controls disabled while a refresh runs, the export state, and
// its own texts readable in every palette.

#include "HarnessTest.h"

#include "../logbook/LogbookTestTables.h"
#include "SimLogBook.h"
#include "TextLayout.h"
#include "logbook/ENCModel.h"
#include "logbook/LogbookModel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

namespace logbookWidgetTest {

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogbookModel;

class LogbookWidgetTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The window takes its log book from the App singleton, so the store is set before open()
        // creates it; TearDown resets it to an empty pointer so the next test starts without this
        // store.
        App::GetInstance()->setLogBook(m_store);
        QQmlContext* context = harness.engine()->rootContext();
        // The QML binds these names when it is created, so all three context properties are set
        // here, before open() loads the window.
        context->setContextProperty("LogbookModel", &m_facade);
        context->setContextProperty("LogbookTrackModel", &m_track);
        context->setContextProperty("LogbookENCModel", &m_enc);
    }
    void TearDown() override
    {
        // Opens the gate first, so that a select still held there can return before the window and
        // the models it reports to are destroyed.
        m_gate->open();
        // Deleting a null pointer does nothing, so this also covers tests that never reached
        // open().
        delete m_window;
        App::GetInstance()->setLogBook({});
        HarnessTest::TearDown();
    }
    void open()
    {
        // Each test gets a fresh window at 1200 by 400 from the resource file; the creation starts
        // the first refresh of the track page.
        m_window = harness.create("qrc:/common/qml/LogbookWidget/LogbookWidget.qml",
                                  {{"width", 1200}, {"height", 400}});
        ASSERT_NE(m_window, nullptr);
    }
    QQuickItem* item(char const* name) const
    {
        // findChild searches the whole object tree under the window by objectName.
        auto* found = m_window->findChild<QQuickItem*>(name);
        // EXPECT rather than ASSERT, so the failure names the missing object and the helper still
        // returns, with null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void activate(char const* box, int index)
    {
        // Setting currentIndex alone does not emit activated, which is the signal a ComboBox sends
        // only on a user's choice and the one the window reacts to. The index is therefore set
        // first and the signal is sent by hand.
        item(box)->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(item(box), "activated", Q_ARG(int, index));
    }

    // Members are built in declaration order. m_gate and m_seen come before m_track, which takes
    // them in gatedSelect. The test then reads m_gate->entered() to see how many selects have
    // started, and m_seen for the range and interval of the request.
    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    std::shared_ptr<WorkerGate> m_gate = std::make_shared<WorkerGate>();
    std::shared_ptr<velmora::ecs::gui::LogbookRequest> m_seen =
        std::make_shared<velmora::ecs::gui::LogbookRequest>();
    LogbookModel m_facade;
    TrackTestTable m_track{gatedSelect(m_gate, m_seen)};
    velmora::ecs::gui::ENCModel m_enc;
    // The spies are declared after the models they watch, so each model exists when its spy
    // connects, and the spies are destroyed before the models. Each modelReset counts as one
    // finished refresh.
    QSignalSpy m_trackResets{&m_track, &QAbstractItemModel::modelReset};
    QSignalSpy m_encResets{&m_enc, &QAbstractItemModel::modelReset};
    // Created by open() and owned by the fixture until TearDown deletes it.
    QObject* m_window = nullptr;
};

// Milliseconds since the epoch for the given local time today. todayAt(0, 0, 0) and todayAt(23,
// 59, 59) bound the whole day the window uses as its default range.
quint64 todayAt(int h, int m, int s)
{
    return quint64(QDateTime(QDate::currentDate(), QTime(h, m, s)).toMSecsSinceEpoch());
}


TEST_F(LogbookWidgetTest, OpeningRefreshesTheTrackPageWithTodayAsIs)
{
    // The gate is opened before the window exists, so the first select runs straight through.
    m_gate->open();
    open();
    // One reset means the refresh started on opening has ended.
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 1; }, "the first refresh"));
    EXPECT_EQ(m_seen->from, todayAt(0, 0, 0));
    EXPECT_EQ(m_seen->to, todayAt(23, 59, 59));
    // Interval 0 is the request the "As is" entry gives; 1 h gives 3'600'000 in the next test.
    EXPECT_EQ(m_seen->interval, 0);
    EXPECT_EQ(item("logbookIntervalBox")->property("currentText").toString(), "As is");
    EXPECT_EQ(item("logbookTitle")->property("text").toString(), "Track");

    // Waits for the refresh to end, so the hide and show below do not overlap it.
    ASSERT_TRUE(waitFor([&] { return !m_window->property("isUpdating").toBool(); }, "idle"));
    m_window->setProperty("visible", false);
    EXPECT_FALSE(m_facade.widgetVisible());
    m_window->setProperty("visible", true);
    EXPECT_TRUE(m_facade.widgetVisible());
    // Opening counted one select; showing the window again must start a second.
    ASSERT_TRUE(waitFor([&] { return m_gate->entered() == 2; }, "a refresh on showing"));
}

TEST_F(LogbookWidgetTest, EachPageKeepsItsOwnRangeAndInterval)
{
    m_gate->open();
    open();
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 1; }, "the first refresh"));
    activate("logbookIntervalBox", 1); // "1 h"
    // The track model holds the interval in seconds (3600), while the request carries it in
    // milliseconds (3600 × 1000 = 3'600'000).
    EXPECT_EQ(m_track.getOffset(), 3600);
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 2 && m_seen->interval == 3'600'000; }, "1 h"));

    activate("logbookPageSelector", 1); // ENC
    EXPECT_EQ(item("logbookTitle")->property("text").toString(), "ENC log");
    // Index 0 shows that the box was reloaded from the ENC page's own setting rather than keeping
    // the track page's index 1.
    EXPECT_EQ(item("logbookIntervalBox")->property("currentIndex").toInt(), 0) << "the ENC page's own interval";
    activate("logbookIntervalBox", 4); // "10 min"
    // Entry 4 gives 600 seconds on the ENC model alone; the track model keeps its 3600.
    EXPECT_EQ(m_enc.getOffset(), 600);
    EXPECT_EQ(m_track.getOffset(), 3600);

    ASSERT_TRUE(waitFor([&] { return m_encResets.count() >= 1; }, "the ENC refresh"));
    activate("logbookPageSelector", 0);
    EXPECT_EQ(item("logbookIntervalBox")->property("currentText").toString(), "1 h");
    EXPECT_EQ(m_track.getOffset(), 3600);
    // Switching back restores both the track page's interval text and the start of its range.
    EXPECT_EQ(m_track.getFromUInt(), todayAt(0, 0, 0));
}

TEST_F(LogbookWidgetTest, ControlsAreDisabledWhileARefreshRuns)
{
    // The gate stays closed here, so the first select blocks and the window stays in its updating
    // state until the test opens the gate.
    open();
    // Both are required: the select has entered the gate, and the model reports itself busy.
    ASSERT_TRUE(waitFor([&] { return m_gate->entered() == 1 && m_track.isBusy(); }, "the worker to run"));
    ASSERT_TRUE(waitFor([&] { return m_window->property("isUpdating").toBool(); }, "isUpdating"));
    for (char const* name : {"logbookPageSelector", "logbookShareControl", "logbookBottomBar"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_TRUE(item("logbookBusy")->property("running").toBool());
    m_gate->open();
    // Opening the gate lets the held select finish; the controls and the busy indicator must then
    // follow isUpdating back.
    ASSERT_TRUE(waitFor([&] { return !m_window->property("isUpdating").toBool(); }, "the refresh to end"));
    for (char const* name : {"logbookPageSelector", "logbookShareControl", "logbookBottomBar"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    EXPECT_FALSE(item("logbookBusy")->property("running").toBool());
}

TEST_F(LogbookWidgetTest, ExportStateReturnsToThePageShownBefore)
{
    m_gate->open();
    open();
    activate("logbookPageSelector", 1); // ENC
    // Sends the share control's USB export signal, as a tap on that entry would.
    QMetaObject::invokeMethod(item("logbookShareControl"), "usbExportClicked");
    EXPECT_EQ(m_window->property("state").toString(), "EXPORT");
    EXPECT_EQ(item("logbookTitle")->property("text").toString(), "Export");
    QQuickItem* settings = item("logbookSettingsButton");
    EXPECT_TRUE(settings->isVisible());
    // In the export state the settings button becomes the way back, so its text changes and it
    // becomes visible.
    EXPECT_EQ(settings->property("text").toString(), "Back to table");
    EXPECT_TRUE(item("logbookExportButton")->isVisible());
    EXPECT_FALSE(item("logbookPageSelector")->isVisible());
    EXPECT_FALSE(item("logbookRangeLabel")->isVisible());

    // Clicking it leaves EXPORT for NORMAL, and the title returns to the page shown before the
    // export, here ENC.
    QMetaObject::invokeMethod(settings, "clicked");
    EXPECT_EQ(m_window->property("state").toString(), "NORMAL");
    EXPECT_EQ(item("logbookTitle")->property("text").toString(), "ENC log");
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(item("logbookExportButton")->isVisible());
}

// The range label opens the picker as a modal of the main window, preset with the label's range;
// its range refreshes the table on accept, and a cancel changes nothing.
// The window's own texts around the page (its title, the date range, the buttons and boxes) keep
// their contrast on the window's background in the day, dusk and night palettes.
TEST_F(LogbookWidgetTest, TheTitleAndTheRangeReadInEveryPalette)
{
    m_gate->open();
    open();
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 1; }, "the first refresh"));
    auto* window = qobject_cast<QQuickItem*>(m_window);
    // Texts inside the page loader belong to the table and are skipped; only the window's own
    // texts are checked.
    QQuickItem const* page = item("logbookPageLoader");
    QQuickItem const* range = item("logbookRangeLabel");
    QString const today = QDate::currentDate().toString("dd.MM.yyyy");
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        // Lets the palette change reach the bindings before the colours are read.
        QCoreApplication::processEvents();
        QStringList seen;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(window)) {
            if (page->isAncestorOf(shown.item))
                continue;
            SCOPED_TRACE(testing::Message() << "palette " << palette << ": " << shown.text.toStdString());
            EXPECT_TRUE(testsupport::readable(shown));
            // Texts under the range label get the prefix "range ", so they cannot be confused with
            // an equal text elsewhere in the window.
            seen << (range->isAncestorOf(shown.item) ? "range " + shown.text : shown.text);
        }
        // The range label shows the date and the time in one text split by a newline, for example
        // today's date, then "\n00:00" for the start and "\n23:59" for the stop.
        for (QString const& expected : {QStringLiteral("Track"), "range " + today + "\n00:00", "range " + today + "\n23:59"})
            EXPECT_TRUE(seen.contains(expected)) << palette << ": " << expected.toStdString();
    }
    // Restores the first palette, so the harness does not keep a darker one after this test.
    harness.setPalette(0);
}

// The share control lies on the window's light top bar: its icon stands out there in every palette,
// where the dark bar's teal was faint on it.
TEST_F(LogbookWidgetTest, TheShareIconStandsOutOnTheTopBarInEveryPalette)
{
    m_gate->open();
    open();
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 1; }, "the first refresh"));
    auto* window = qobject_cast<QQuickItem*>(m_window);
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        QCoreApplication::processEvents();
        // Only the icons under the share control are collected; the other entries are folded, so
        // exactly one is shown.
        std::vector<testsupport::ShownIcon> const icons = testsupport::shownIcons(window, item("logbookShareControl"));
        ASSERT_EQ(icons.size(), 1u) << "the share icon, the others folded";
        // An invalid background would mean no colour was found under the icon, and the contrast
        // could not be measured.
        ASSERT_TRUE(icons.front().background.isValid());
        EXPECT_GE(testsupport::contrastRatio(icons.front().tint, icons.front().background), testsupport::kMinimumContrast)
            << "palette " << palette << ": " << icons.front().tint.name().toStdString() << " on "
            << icons.front().background.name().toStdString();
    }
    harness.setPalette(0);
}

TEST_F(LogbookWidgetTest, RangePickerRefreshesWithTheChosenRange)
{
    m_gate->open();
    open();
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 1; }, "the first refresh"));

    QVariant picked;
    // openRangePicker returns the picker it opened as a QVariant, which is read back as a QObject.
    QMetaObject::invokeMethod(m_window, "openRangePicker", Q_RETURN_ARG(QVariant, picked));
    auto* picker = picked.value<QObject*>();
    ASSERT_NE(picker, nullptr);
    QString const today = QDate::currentDate().toString("dd.MM.yyyy");
    EXPECT_EQ(picker->property("startDateString").toString(), today);
    EXPECT_EQ(picker->property("stopDateString").toString(), today);
    EXPECT_EQ(picker->property("startTimeString").toString(), "00:00");
    EXPECT_EQ(picker->property("stopTimeString").toString(), "23:59");
    // The preset range is the label's: today from 00:00 to 23:59, which the picker accepts as it
    // stands.
    EXPECT_TRUE(picker->property("isAcceptable").toBool());

    QQuickItem* const mainWindow = harness.root(); // the modals' owner
    EXPECT_EQ(mainWindow->property("modalItem").value<QObject*>(), picker);
    QMetaObject::invokeMethod(picker, "cancelClick");
    EXPECT_EQ(mainWindow->property("modalItem").value<QObject*>(), nullptr) << "closed";
    // Delivers any queued work, so that a refresh wrongly started by the cancel would already have
    // entered the gate.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_gate->entered(), 1) << "a cancel refreshes nothing";

    QMetaObject::invokeMethod(m_window, "openRangePicker", Q_RETURN_ARG(QVariant, picked));
    picker = picked.value<QObject*>();
    ASSERT_NE(picker, nullptr);
    QDate const yesterday = QDate::currentDate().addDays(-1);
    // Only the start date moves back a day; the stop date stays today.
    picker->setProperty("startDate", QDateTime(yesterday, QTime(0, 0)));
    picker->setProperty("startTimeString", "06:30");
    picker->setProperty("stopTimeString", "12:00");
    QMetaObject::invokeMethod(picker, "acceptClick");
    EXPECT_EQ(mainWindow->property("modalItem").value<QObject*>(), nullptr) << "closed";
    ASSERT_TRUE(waitFor([&] { return m_trackResets.count() == 2; }, "the refresh with the range"));
    EXPECT_EQ(m_seen->from, quint64(QDateTime(yesterday, QTime(6, 30)).toMSecsSinceEpoch()));
    // The stop time is given to the minute and includes the whole of it, so "12:00" becomes today
    // at 12:00:59.
    EXPECT_EQ(m_seen->to, todayAt(12, 0, 59));
    QQuickItem* label = item("logbookRangeLabel");
    EXPECT_EQ(label->property("startDate").toString(), yesterday.toString("dd.MM.yyyy"));
    EXPECT_EQ(label->property("stopTime").toString(), "12:00");
}

TEST_F(LogbookWidgetTest, ExportPageOffersTheMediaAndTicksEveryTable)
{
    testsupport::TempDir root;
    // Points the system root at the temporary folder, so the media are looked up under its media
    // folder; it is unset at the end.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/media/O'Brien"));
    m_gate->open();
    open();
    QMetaObject::invokeMethod(item("logbookShareControl"), "usbExportClicked");
    QObject* page = m_window->findChild<QObject*>("ExportPage");
    ASSERT_NE(page, nullptr);
    // By default every one of the seven tables is ticked, in this order.
    EXPECT_EQ(call(page, "tickedTables").toStringList(),
              (QStringList{"track", "enc", "alerts", "events", "settings", "observations", "sentences"}));
    // Unticking alerts removes only that name; the others keep their order.
    page->findChild<QObject*>("exportAlerts")->setProperty("checked", false);
    EXPECT_EQ(call(page, "tickedTables").toStringList(),
              (QStringList{"track", "enc", "events", "settings", "observations", "sentences"}));

    QMetaObject::invokeMethod(item("logbookExportButton"), "clicked");
    QObject* dialog = page->findChild<QObject*>("exportMediaDialog");
    ASSERT_NE(dialog, nullptr);
    // The media dialog may become visible after a delay, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return dialog->property("visible").toBool(); }, "the media dialog"));
    // The medium by its name: the officer never reads the machine's path.
    EXPECT_EQ(dialog->property("currentText").toString(), "O'Brien");
    // Cancels, so nothing is written to the folder made above.
    QMetaObject::invokeMethod(dialog, "cancel");
    qunsetenv("ECS_SYSTEM_ROOT");
}

} // namespace logbookWidgetTest
