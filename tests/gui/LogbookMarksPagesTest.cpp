// The event, track and alarms pages of the logbook window and the event mark editor on the
// chart, over their real models and the stand-in store: the side panel and screenshot viewer,
// the speed columns in the operator's unit, the settings boxes, the distance dialog and where the
// editor opens.

#include "LogbookPages.h"
#include "SettingsPagesFixture.h"

#include "../logbook/LogbookSceneFixture.h"
#include "SimLogBook.h"
#include "logbook/EventModel.h"
#include "logbook/LogBookAlertModel.h"
#include "logbook/StandartPositionModel.h"
#include "settings/CommonData.h"

#include <QImage>

namespace logbookMarksPagesTest {

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::EventModel;
using velmora::ecs::gui::LogBookAlertModel;
using velmora::ecs::gui::StandartPositionModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

using logbookpages::kDay;

// Fixture that loads a chart without scenes and puts the store into App's singleton. It publishes
// the event, track and alerts models under the context names that the pages read.
class LogbookMarksPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        loadChartWithoutScenes();
        // TearDown sets an empty store again, so no test sees another test's records.
        App::GetInstance()->setLogBook(m_store);
        EventModel::Services services;
        // EventModel reaches the GUI and the scenes only through these callbacks. Only the name
        // "main" resolves, to this test's main scene; any other name gives null.
        services.scenes = {[this]() -> velmora::ecs::gui::GuiBase* { return m_gui.get(); },
                           [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }};
        // Made after the services are filled in. It is held by unique_ptr so that TearDown can
        // destroy it before the store is removed.
        m_events = std::make_unique<EventModel>(nullptr, services);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("LogbookEventsModel", m_events.get());
        context->setContextProperty("LogbookTrackModel", &m_track);
        context->setContextProperty("LogbookAlertsModel", &m_alerts);
    }
    void TearDown() override
    {
        // The page goes first. Flushing deferred deletes then removes items the page queued while
        // the models they bind to still exist. Only after that is the event model destroyed and
        // the store taken out of App.
        delete m_page;
        m_page = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_events.reset();
        App::GetInstance()->setLogBook({});
        SettingsPagesFixture::TearDown();
    }
    void openPage(QString const& file)
    {
        m_page = logbookpages::openPage(harness, file);
        ASSERT_NE(m_page, nullptr);
    }
    // One day from kDay, which covers every mark storeMark writes ten hours into that day.
    void refreshPage() { logbookpages::refresh(m_page, 1); }
    // Stores a mark of 5 March 2024 10:00 UTC with that screenshot path.
    void storeMark(std::optional<std::string> screenshot, double sog = 10.0 / 1.944)
    {
        LogRecordOperationalMark mark;
        // Times are in milliseconds: 10 × 3,600,000 is ten hours after kDay.
        mark.time = kDay + 10 * 3'600'000;
        mark.latitude = 60.1;
        mark.longitude = 4.85;
        mark.sog = sog;
        mark.name = "Pilot";
        mark.description = "Pilot on board";
        mark.screenshotPath = std::move(screenshot);
        ASSERT_TRUE(m_store->insertOperationalMark(mark));
    }
    void refreshEvents()
    {
        // The spy exists before the refresh starts, so a reset emitted at once is not missed. The
        // wait also needs the model to stop being busy, so the rows are final.
        QSignalSpy resets(m_events.get(), &QAbstractItemModel::modelReset);
        refreshPage();
        ASSERT_TRUE(waitFor([&] { return resets.count() >= 1 && !m_events->isBusy(); }, "the refresh"));
        // Lets the view apply the queued updates from the reset before items are read.
        QCoreApplication::processEvents();
    }
    QObject* table(char const* name) const { return child(name); }
    QString columnTitle(char const* tableName, char const* role) const
    {
        // Scans the columns in declared order for the role. No match returns an empty string,
        // which fails the comparison instead of crashing.
        for (QObject* column : logbookpages::columns(table(tableName))) {
            if (column->property("role").toString() == role)
                return column->property("title").toString();
        }
        return {};
    }
    void selectRow(int row)
    {
        // Processing events lets bindings on the selection, such as the side panel, update before
        // they are checked.
        table("LogbookEventsTable")->setProperty("currentRow", row);
        QCoreApplication::processEvents();
    }

    // Ticks a check box as its box would under the pointer.
    void tick(char const* name)
    {
        QObject* box = child(name);
        // The state flips unless the box sets ignoreClick. clicked is emitted in both cases, so
        // the page's handler always runs.
        if (!box->property("ignoreClick").toBool())
            box->setProperty("checked", !box->property("checked").toBool());
        QMetaObject::invokeMethod(box, "clicked");
    }

    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    std::unique_ptr<logbooktest::TestGui> m_gui = std::make_unique<logbooktest::TestGui>();
    logbooktest::MainScene m_main;
    std::unique_ptr<EventModel> m_events;
    // Built on the fixture's root folder, so its files land in that temporary path. m_track takes
    // its address, so it must be declared before m_track.
    velmora::ecs::settings::CommonData m_common{m_root.path() + "/", nullptr};
    StandartPositionModel m_track{&m_common};
    LogBookAlertModel m_alerts;
};


TEST_F(LogbookMarksPagesTest, TheSidePanelShowsTheMarkAndItsScreenshotButtonOnlyWithAPath)
{
    // No screenshot path, so the screenshot button stays hidden even with the mark selected.
    storeMark(std::nullopt);
    openPage("Event.qml");
    EXPECT_EQ(m_page->property("title").toString(), "Event log");
    EXPECT_FALSE(m_page->property("offsetEnabled").toBool());
    refreshEvents();
    // No row is selected after a refresh, so the panel starts hidden.
    EXPECT_FALSE(visible("eventSidePanel"));
    selectRow(0);
    EXPECT_TRUE(visible("eventSidePanel"));
    EXPECT_EQ(child("eventShortName")->property("text").toString(), "Pilot");
    EXPECT_EQ(child("eventDescription")->property("text").toString(), "Pilot on board");
    EXPECT_FALSE(visible("eventScreenshotButton"));

    // Refreshing clears the selection and hides the panel.
    refreshEvents();
    EXPECT_FALSE(visible("eventSidePanel"));
}

TEST_F(LogbookMarksPagesTest, TheViewerOpensTheScreenshotOfTheFolderOnly)
{
    // The folder must exist before the image is saved. The plain concatenation needs
    // screenshotFolder() to end in a separator.
    QDir().mkpath(m_events->screenshotFolder());
    QString const shot = m_events->screenshotFolder() + "05_03_2024_10_00_00.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(shot));
    // Records name their screenshots from the root of the system.
    QString const named = "/opt/velmora/orvane/var/screenshots/05_03_2024_10_00_00.png";
    // The stored path is not the real file's path. The viewer is expected to open the file of the
    // same name in the screenshot folder. The second mark's path lies outside that folder and gets
    // a failure text and no source.
    storeMark(named.toStdString());
    storeMark("/elsewhere.png");
    openPage("Event.qml");
    refreshEvents();
    ASSERT_EQ(m_events->rowCount(), 2);
    // Both marks share one time, so their row order is not fixed. The row holding the named path
    // is found first.
    int const inFolder = m_events->getScreenshotPath(0) == named ? 0 : 1;

    selectRow(inFolder);
    ASSERT_TRUE(visible("eventScreenshotButton"));
    click("eventScreenshotButton");
    EXPECT_TRUE(visible("eventScreenshotViewer"));
    EXPECT_EQ(child("eventScreenshotImage")->property("source").toUrl(), QUrl("file:" + shot));
    // Status 1 is Image.Ready in Qt Quick's Image status values. The image loads asynchronously,
    // hence the wait.
    EXPECT_TRUE(waitFor([&] { return child("eventScreenshotImage")->property("status").toInt() == 1; }, "the picture"));
    EXPECT_FALSE(visible("eventScreenshotFailure"));
    click("eventScreenshotClose");
    EXPECT_FALSE(visible("eventScreenshotViewer"));

    // 1 - inFolder picks the other of the two rows.
    selectRow(1 - inFolder);
    click("eventScreenshotButton");
    EXPECT_TRUE(visible("eventScreenshotFailure"));
    EXPECT_EQ(child("eventScreenshotFailure")->property("text").toString(),
              "File loading failed: file:/elsewhere.png");
    EXPECT_TRUE(child("eventScreenshotImage")->property("source").toUrl().isEmpty());
}

TEST_F(LogbookMarksPagesTest, SpeedFollowsTheVesselSpeedUnit)
{
    openPage("Event.qml");
    ecs()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 0);
    // Unit 0 converts knots to km/h: 10 × 1.852 = 18.52, shown with two decimals. Unit 1 keeps
    // knots, so the same input reads "10.00".
    EXPECT_EQ(call(m_page, "sogText", "10.0").toString(), "18.52");
    EXPECT_EQ(columnTitle("LogbookEventsTable", "sogRole"), "SOG (km/h)");
    ecs()->setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1);
    EXPECT_EQ(call(m_page, "sogText", "10.0").toString(), "10.00");
    EXPECT_EQ(columnTitle("LogbookEventsTable", "sogRole"), "SOG (kn)");
    // A negative speed shows "N/D" instead of a number.
    EXPECT_EQ(call(m_page, "sogText", -1).toString(), "N/D");
}

TEST_F(LogbookMarksPagesTest, CentreButtonsWaitForTheShownMarks)
{
    storeMark(std::nullopt);
    openPage("Event.qml");
    refreshEvents();
    QObject* centre = child("eventCenterButton");
    // Right after a refresh the centre button is disabled. It enables only once showObjects has
    // run and the model is no longer busy.
    EXPECT_FALSE(centre->property("enabled").toBool());
    QMetaObject::invokeMethod(m_page, "showObjects");
    ASSERT_TRUE(waitFor([&] { return !m_events->isBusy(); }, "the show"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(centre->property("enabled").toBool());
}

TEST_F(LogbookMarksPagesTest, TheSettingsBoxesFollowAndWriteTheSettings)
{
    // The layer is off before the page opens, so the box starts unchecked.
    chart()->setSetting(ChartSettings::EVENTS, false);
    openPage("Event.qml");
    QMetaObject::invokeMethod(m_page, "showSettings");
    QCoreApplication::processEvents();
    EXPECT_FALSE(child("eventShowLayer")->property("checked").toBool());
    // An added mark switches the layer on elsewhere.
    chart()->setSetting(ChartSettings::EVENTS, true);
    // A change made outside the page reaches the box through its binding.
    EXPECT_TRUE(child("eventShowLayer")->property("checked").toBool());
    tick("eventShowLayer");
    // The page writes the box's new state back to the chart setting, and the box still matches the
    // setting afterwards.
    EXPECT_FALSE(chart()->getSetting(ChartSettings::EVENTS).toBool());
    EXPECT_FALSE(child("eventShowLayer")->property("checked").toBool());

    // Screenshot saving starts on, so one tick turns the setting off.
    EXPECT_TRUE(child("eventSaveScreenshot")->property("checked").toBool());
    tick("eventSaveScreenshot");
    EXPECT_FALSE(ecs()->getSetting(EcsSettings::EVENT_MARKS_SAVE_SCREENSHOT).toBool());

    QSignalSpy columns(m_events.get(), &EventModel::visibilityColumnsChanged);
    tick("eventColumn_cog");
    // Exactly one change signal per tick, and the model then holds "cog" as visible.
    EXPECT_EQ(columns.count(), 1);
    EXPECT_TRUE(m_events->visibilityColumns().value("cog").toBool());
}

TEST_F(LogbookMarksPagesTest, TheEditorKeepsItsTextsForItsMarkAndOpensInsideTheChart)
{
    // The editor is created by itself from its resource. m_page holds it so that TearDown deletes
    // it.
    m_page = harness.create("qrc:/common/qml/SDKControlElements/OperationalMarkEdit.qml");
    ASSERT_NE(m_page, nullptr);
    auto* editor = qobject_cast<QQuickItem*>(m_page);
    // The parent's size is read once, to aim the third show just inside the bottom-right corner.
    double const parentWidth = editor->parentItem()->width();
    double const parentHeight = editor->parentItem()->height();
    auto const show = [&](double x, double y, int number, char const* name, char const* text) {
        QMetaObject::invokeMethod(m_page, "show", Q_ARG(QVariant, x), Q_ARG(QVariant, y), Q_ARG(QVariant, number),
                                  Q_ARG(QVariant, QString(name)), Q_ARG(QVariant, QString(text)));
    };
    show(20, 30, 4, "Pilot", "On board");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->x(), 20);
    EXPECT_EQ(editor->y(), 30);
    child("eventMarkName")->setProperty("text", "Pilot station");
    // Showing the same mark number again keeps the edited name and the first position, (20, 30),
    // and ignores the new point.
    show(100, 100, 4, "Pilot", "On board");
    EXPECT_EQ(child("eventMarkName")->property("text").toString(), "Pilot station");
    EXPECT_EQ(editor->x(), 20);

    // A point 10 pixels inside the corner would push the editor out, so it is moved left and up by
    // its own size. For example, a parent 800 wide and an editor 300 wide give x = 800 − 10 − 300
    // = 490.
    show(parentWidth - 10, parentHeight - 10, 5, "Buoy", "Light out");
    EXPECT_EQ(child("eventMarkName")->property("text").toString(), "Buoy");
    EXPECT_EQ(child("eventMarkDescription")->property("text").toString(), "Light out");
    EXPECT_EQ(editor->x(), parentWidth - 10 - editor->width());
    EXPECT_EQ(editor->y(), parentHeight - 10 - editor->height());

    // A refused save keeps it open; a saved mark closes it.
    click("eventMarkSave");
    // Mark 5 is not in the store at this point, and the editor stays open.
    EXPECT_TRUE(editor->isVisible());
    storeMark(std::nullopt);
    LogRecordOperationalMark stored;
    std::uint64_t count = 0;
    std::vector<LogRecordOperationalMark> marks;
    // Reads back the single stored mark, over two days from time zero, to learn the number the
    // store gave it.
    m_store->getOperationalMarks(0, kDay * 2, marks, count);
    ASSERT_EQ(marks.size(), 1u);
    // The editor opens on a mark drawn on the chart.
    dynamic_cast<sim::SimEventMarksLayer&>(*m_main.sim().getLayer(sim::SimSdkScene::kEventMarksLayer)).addMark(marks[0]);
    show(20, 30, marks[0].number, "Pilot", "");
    child("eventMarkDescription")->setProperty("text", "Boarded at 10:05");
    click("eventMarkSave");
    EXPECT_FALSE(editor->isVisible());
    // After a save, number goes back to -1, so the editor no longer refers to any mark.
    EXPECT_EQ(editor->property("number").toInt(), -1);
    ASSERT_TRUE(m_store->getOperationalMarkByNumber(marks[0].number, stored));
    // value_or turns a missing description into an empty string, so the comparison fails instead
    // of throwing.
    EXPECT_EQ(stored.description.value_or(""), "Boarded at 10:05");
}

TEST_F(LogbookMarksPagesTest, TheTrackPageShowsKnotsAndTheSailedDistance)
{
    openPage("StandartPosition.qml");
    EXPECT_EQ(m_page->property("title").toString(), "Track");
    // Track speeds stay in knots with two decimals: "9.7" becomes "9.70", and a negative speed
    // gives "N/D".
    EXPECT_EQ(call(m_page, "speedText", "9.7").toString(), "9.70");
    EXPECT_EQ(call(m_page, "speedText", -1).toString(), "N/D");
    EXPECT_EQ(columnTitle("LogbookTrackTable", "speedRole"), "SOG (kn)");
    // The model's signal is emitted directly in place of a real distance calculation. The dialog
    // title shows two decimals, 12.345 as "12.35".
    emit m_track.trackDistanceCalculated(12.345);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible("trackDistanceDialog"));
    EXPECT_EQ(child("trackDistanceDialog")->property("title").toString(), "Selected track distance: 12.35 NM");
}

// The depth columns of the track and the event marks follow the depth unit as the speed columns
// follow theirs, and name it; the rate of turn names its unit too.
TEST_F(LogbookMarksPagesTest, DepthColumnsFollowTheDepthUnit)
{
    // The depth cells of these pages need helpMethods in the context. It is cleared and deleted at
    // the end, once no page is left to use it.
    QObject* help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
    ASSERT_NE(help, nullptr);
    harness.engine()->rootContext()->setContextProperty("helpMethods", help);
    // Feet: 69.8 m / 0.3048 ≈ 229.0, the text expected in the first cell.
    ecs()->setSetting(EcsSettings::UNITS_DEPTH, 1);
    LogRecordTrack sample;
    sample.time = kDay + 10 * 3'600'000;
    sample.latitude = 60.1;
    sample.longitude = 4.85;
    sample.depth = 69.8;
    // A copy one minute older without a depth. Rows are newest first, so this one becomes row 1.
    LogRecordTrack unsounded = sample;
    unsounded.time -= 60'000; // the newest row comes first
    unsounded.depth.reset();
    ASSERT_TRUE(m_store->insertTrack({sample, unsounded}));
    LogRecordOperationalMark mark;
    mark.time = kDay + 10 * 3'600'000;
    mark.latitude = 60.1;
    mark.longitude = 4.85;
    mark.name = "Sounding";
    mark.depth = 69.8;
    ASSERT_TRUE(m_store->insertOperationalMark(mark));
    // The event table's depth and rate-of-turn columns are switched on so that their titles and
    // cells exist.
    m_events->setColumnVisibility(QStringLiteral("depth"), true);
    m_events->setColumnVisibility(QStringLiteral("circulation"), true);

    struct Case {
        char const* page;
        char const* table;
        char const* role;
        char const* feetTitle;
        char const* metresTitle;
        char const* rotRole;
    };
    for (Case const c : {Case{"StandartPosition.qml", "LogbookTrackTable", "dptRole", "DEPTH (ft)", "DEPTH (m)", "rotRole"},
                         Case{"Event.qml", "LogbookEventsTable", "depthRole", "DEPTH FROM TRANSDUCER (ft)",
                              "DEPTH FROM TRANSDUCER (m)", "circulationRole"}}) {
        SCOPED_TRACE(c.page);
        // Reset to feet on each pass, because the previous pass ended in metres.
        ecs()->setSetting(EcsSettings::UNITS_DEPTH, 1);
        openPage(c.page);
        refreshPage();
        // Cell object names are the role followed by the row index, so role + "0" names the first
        // row's cell.
        QString const firstCell = QString::fromLatin1(c.role) + "0";
        // Rows are made asynchronously; the cell must exist before its text is read.
        ASSERT_TRUE(waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), firstCell) != nullptr; },
                            "the first row drawn"));
        EXPECT_EQ(columnTitle(c.table, c.role), c.feetTitle);
        EXPECT_EQ(child(qPrintable(firstCell))->property("text").toString(), "229.0");
        // Changing the unit updates the open page's title and cell without another refresh.
        ecs()->setSetting(EcsSettings::UNITS_DEPTH, 0);
        EXPECT_EQ(columnTitle(c.table, c.role), c.metresTitle);
        EXPECT_EQ(child(qPrintable(firstCell))->property("text").toString(), "69.8");
        EXPECT_EQ(columnTitle(c.table, c.rotRole), QString::fromUtf8("ROT (°/min)"));
        // Deleted on each pass and set to null, so TearDown's delete does nothing.
        delete m_page;
        m_page = nullptr;
    }
    // A sample without a sounding says so in either unit.
    ecs()->setSetting(EcsSettings::UNITS_DEPTH, 1);
    openPage("StandartPosition.qml");
    refreshPage();
    // "dptRole1" is the older, unsounded sample.
    ASSERT_TRUE(waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QStringLiteral("dptRole1")) != nullptr; },
                        "the second row drawn"));
    EXPECT_EQ(child("dptRole1")->property("text").toString(), "N/D");
    // The context property is cleared before the object it names is deleted.
    harness.engine()->rootContext()->setContextProperty("helpMethods", nullptr);
    delete m_page;
    m_page = nullptr;
    delete help;
}

TEST_F(LogbookMarksPagesTest, TheAlertsPageShowsNothingOnTheChartWithoutAlarms)
{
    // No alerts are stored, so showObjects leaves nothing on the chart and no busy state, in both
    // the model and the page's flags.
    openPage("Alerts.qml");
    EXPECT_EQ(m_page->property("title").toString(), "Alerts log");
    QMetaObject::invokeMethod(m_page, "showObjects");
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_alerts.isObjectsVisible());
    EXPECT_FALSE(m_alerts.isBusy());
    EXPECT_FALSE(m_page->property("isQueryObjectsShowed").toBool());
    EXPECT_FALSE(m_page->property("busy").toBool());
}

TEST_F(LogbookMarksPagesTest, TheAlarmIconsOfTheLogbookCodes)
{
    struct Case {
        char const* code;
        char const* file;
    };
    // Codes of one or two digits plus the empty code, each with the icon file expected. The code
    // "4" expects no file at all.
    Case const cases[] = {{"25", "alarm_unackn_off.png"}, {"00", "caution_normal.png"}, {"04", "caution.png"},
                          {"11", "warning_transf_off.png"}, {"30", "emergency_on.png"}, {"35", "emergency_on.png"},
                          {"1", "warning_normal.png"},      {"3", "emergency_on.png"},  {"4", ""},
                          {"", "caution_normal.png"}};
    for (Case const& c : cases) {
        // Each delegate is owned by a unique_ptr and deleted before the next one is made. offImage
        // is false in every case.
        std::unique_ptr<QObject> icon(harness.create("qrc:/common/qml/AlertsManager/AlertIconDelegate.qml",
                                                     {{"code", c.code}, {"offImage", false}}));
        ASSERT_NE(icon, nullptr);
        // The code is streamed into the failure message to show which case failed.
        EXPECT_EQ(icon->property("fileName").toString(), c.file) << c.code;
    }
}

} // namespace logbookMarksPagesTest
