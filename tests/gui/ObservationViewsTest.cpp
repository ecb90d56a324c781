// The observation widget over the real fix model, the stand-in chart engine and logbook: the
// bearing and distance editors, the limits of the objects and of "Calculate", the time editor,
// what a calculation does on the master and on another workstation, and that its texts read
// whole and apart in every palette.

#include "SettingsPagesFixture.h"

#include "TextLayout.h"

#include "SimChartEngine.h"
#include "SimLogBook.h"
#include "gui/CommonModel.h"
#include "logbook/ObservationModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"

#include <velmora/logbook/ILogbook.h>

#include <QDateTime>
#include <QQmlContext>
#include <QQuickItem>
#include <QtTest/QTest>

#include <cstdlib>
#include <ctime>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::ObservationModel;
using velmora::ecs::settings::EcsSettings;

// Used as the value written through SensorRole; 0 leaves a line with no device, as the tests that
// pass 0 to addLine rely on.
constexpr int kPelorus = 1; // the first device after the empty one
// Its name, "Pelorus starboard bridge wing", is the text TheLineCellsShowTheirTextsWhole expects
// the device box to show in full.
constexpr int kWingPelorus = 2; // the device with the longest name

// Whether a text item has the room to show its text whole: not elided, and neither wider nor
// taller than its box inside the paddings.
::testing::AssertionResult shownWhole(QQuickItem const* item)
{
    // The text is read once, only so that each failure message can quote it.
    QString const text = item->property("text").toString();
    // Elision is checked first because an elided text can still report content that fits its box.
    if (item->property("truncated").toBool())
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" is elided";
    // The room inside the paddings: for example, a 100-pixel-wide item with 4 pixels of padding on
    // each side leaves 92.
    double const width = item->width() - item->property("leftPadding").toDouble() - item->property("rightPadding").toDouble();
    double const height = item->height() - item->property("topPadding").toDouble() - item->property("bottomPadding").toDouble();
    double const contentWidth = item->property("contentWidth").toDouble();
    double const contentHeight = item->property("contentHeight").toDouble();
    // Half a pixel of tolerance absorbs fractional layout sizes: content 92.4 wide in 92 passes,
    // while 92.6 fails.
    if (contentWidth > width + 0.5 || contentHeight > height + 0.5)
        return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << contentWidth << "x"
                                             << contentHeight << " in " << width << "x" << height;
    return ::testing::AssertionSuccess();
}

// Published to QML as MasterSlaveHandler. Setting the field directly does not emit
// isMasterChanged, so a test changes it before open() creates the page, as the other-workstation
// test does.
class FakeMasterSlave : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMaster MEMBER isMaster NOTIFY isMasterChanged)
public:
    bool isMaster = true;
signals:
    void isMasterChanged();
};

// Each test gets the simulated chart engine and logbook installed in the App singleton, two
// pelorus devices in the sensors list, and the observation model, master flag and common model as
// QML context properties; the page itself is created only by open(), or directly by a test that
// needs a different height.
class ObservationViewsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The page's geodesics and saved observations go through these simulated objects; TearDown
        // puts empty pointers back.
        App::GetInstance()->setSdkManager(m_sdk);
        App::GetInstance()->setLogBook(m_store);
        velmora::sensors::SensorConfig pelorus;
        pelorus.type = velmora::sensors::Pelorus;
        pelorus.id = "pel-1";
        pelorus.name = "Pelorus port";
        pelorus.positionX = 5.0f;
        pelorus.positionY = -7.0f;
        pelorus.active = true;
        // A copy, so the two devices differ only in id and name and share the same position and
        // active flag.
        velmora::sensors::SensorConfig wing = pelorus;
        wing.id = "pel-2";
        wing.name = "Pelorus starboard bridge wing";
        m_sensors.setSensors({pelorus, wing});
        // The model reads its devices from m_sensors, which therefore has to be filled before this
        // call.
        m_model.initialize(nullptr, &m_sensors);
        QQmlContext* context = harness.engine()->rootContext();
        m_help = harness.create("qrc:/common/qml/Settings/Other/HelpMethods.qml");
        // A failed ASSERT returns from SetUp alone, and gtest then skips the test body.
        ASSERT_NE(m_help, nullptr);
        context->setContextProperty("helpMethods", m_help);
        // These context properties are set before any page is created, so the page's bindings find
        // them when it is built.
        context->setContextProperty("ObservationModel", &m_model);
        context->setContextProperty("MasterSlaveHandler", &m_masterSlave);
        context->setContextProperty("CommonModel", &m_common);
    }
    void TearDown() override
    {
        // The page goes first. Flushing DeferredDelete then destroys any objects queued with
        // deleteLater during its teardown, before helpMethods and the App pointers are dropped.
        delete m_page;
        m_page = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_help;
        // m_common is a fixture member, so the harness engine's context is cleared of it before
        // the fixture is destroyed.
        harness.engine()->rootContext()->setContextProperty("CommonModel", nullptr);
        // An empty pointer replaces each simulated object, so later tests do not see this
        // fixture's engine or logbook.
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        SettingsPagesFixture::TearDown();
    }
    void open()
    {
        m_page = harness.create("qrc:/common/qml/Observation/ObservationWidget.qml", {{"width", 1200}, {"height", 420}});
        ASSERT_NE(m_page, nullptr);
    }
    // The dialog's currentIndex is the calculation type. As the first test shows, type 2 allows
    // one object, while types 0 and 1 allow three and need two of them.
    void chooseMode(int type)
    {
        QObject* dialog = child("observationModeDialog");
        dialog->setProperty("currentIndex", type);
        QMetaObject::invokeMethod(dialog, "apply");
        ASSERT_EQ(m_model.calculationType(), type);
        // The dialog closes after apply rather than at once, so the helper waits for it. A fatal
        // failure here returns only from the helper.
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, "the closing"));
    }
    // Closes a dialog and waits until it is gone.
    void closeDialog(char const* name, char const* button)
    {
        QObject* dialog = child(name);
        QMetaObject::invokeMethod(dialog, button);
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, name));
    }
    // A line on a point `miles` from the ship, the ship in `azimuth` from it, added through the
    // objects under the cursor.
    void addLine(double azimuth, double miles, int device = kPelorus)
    {
        // The reference point lies `miles` from the ship on the reciprocal azimuth, so the ship
        // bears `azimuth` from it. For example, azimuth 30 and 2 miles put the point 2 NM from
        // kShip on 210.
        QGeoCoordinate reference;
        ASSERT_TRUE(m_sdk->directGeodesic(kShip, azimuth + 180.0, miles, reference));
        m_model.setObjectInfo(reference, {});
        // The row count before the click is the index of the row the click adds.
        int const row = m_model.rowCount();
        // Lets the page pick up the new object under the cursor before its choose button is
        // clicked.
        QCoreApplication::processEvents();
        clickButton("chooseObject0");
        ASSERT_EQ(m_model.rowCount(), row + 1);
        set(row, azimuth, ObservationModel::BearingRole);
        set(row, miles, ObservationModel::DistRole);
        set(row, qlonglong(m_now), ObservationModel::TimeRole);
        // Last: a new device rebuilds the rows, whose editors then show the values.
        set(row, device, ObservationModel::SensorRole);
        QCoreApplication::processEvents();
    }
    // Every role is written on column 0, the only column the tests use.
    void set(int row, QVariant const& value, int role) { m_model.setData(m_model.index(row, 0), value, role); }
    QVariant get(int row, int role) const { return m_model.data(m_model.index(row, 0), role); }
    void clickButton(char const* name)
    {
        QObject* button = child(name);
        ASSERT_TRUE(button->property("enabled").toBool()) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Asks for records over the whole time range from 0 and returns the length of the list filled,
    // not `count`.
    std::size_t savedCount()
    {
        std::vector<LogRecordManualObservation> records;
        std::uint64_t count = 0;
        m_store->getManualObservations(0, std::numeric_limits<std::int64_t>::max(), 0, 1, records, count);
        return records.size();
    }
    // Returns an invalid QVariant when the child is not found, which reads as false or an empty
    // string in the checks.
    QVariant prop(char const* name, char const* property)
    {
        QObject* object = child(name);
        return object ? object->property(property) : QVariant();
    }
    QString text(char const* name) { return child(name)->property("text").toString(); }
    QQuickItem* item(char const* name) { return qobject_cast<QQuickItem*>(child(name)); }
    // The texts shown inside the named part of the page.
    std::vector<testsupport::ShownText> textsIn(char const* part)
    {
        // If the part is not found, `under` is null and the result is empty. isAncestorOf leaves
        // out the part's own text.
        QQuickItem* under = item(part);
        std::vector<testsupport::ShownText> found;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(qobject_cast<QQuickItem*>(m_page))) {
            if (under && under->isAncestorOf(shown.item))
                found.push_back(shown);
        }
        return found;
    }

    // The ship's position, the origin of every line addLine builds.
    QGeoCoordinate const kShip{60.10, 4.90};
    // Taken once per test, so every line in a test carries the same time.
    std::int64_t const m_now = QDateTime::currentSecsSinceEpoch();
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    velmora::ecs::gui::SensorsListModel m_sensors;
    // Declared after m_sensors, so it is destroyed before the sensors list it was initialized
    // with.
    ObservationModel m_model{nullptr};
    FakeMasterSlave m_masterSlave;
    // The clock's date pattern without settings: day.month.year, as the bridge installs it.
    velmora::ecs::gui::CommonModel m_common{nullptr};
    QObject* m_help = nullptr;
};

TEST_F(ObservationViewsTest, TheModeIsAskedFirstAndLimitsTheObjectsAndTheCalculation)
{
    // The mode dialog comes first, and the work area stays disabled until a mode is applied.
    open();
    EXPECT_TRUE(visible("observationModeDialog"));
    EXPECT_FALSE(enabled("observationWorkArea"));
    struct Case {
        int type;
        int objects;  // rows the choose button allows
        int minimum;  // rows "Calculate" needs
    };
    // Trace for type 0: before row 0 and row 1, "Calculate" is disabled, since neither 0 nor 1 is
    // at least 2; before row 2 it is enabled. Lines go in at azimuths 30, 130 and 230.
    for (Case const& c : {Case{2, 1, 1}, Case{0, 3, 2}, Case{1, 3, 2}}) {
        SCOPED_TRACE(c.type);
        // Clears the previous case's rows, so each case starts counting from zero.
        m_model.reset();
        chooseMode(c.type);
        EXPECT_FALSE(visible("observationModeDialog"));
        for (int row = 0; row < c.objects; ++row) {
            EXPECT_EQ(enabled("buttonCalculate"), row >= c.minimum) << row;
            addLine(30.0 + 100.0 * row, 2.0);
        }
        EXPECT_TRUE(enabled("buttonCalculate"));
        // Another object is put under the cursor after the limit is reached; its choose button
        // must then stay disabled.
        m_model.setObjectInfo(kShip, {});
        QCoreApplication::processEvents();
        EXPECT_FALSE(enabled("chooseObject0")) << "no further object";
    }
}

TEST_F(ObservationViewsTest, BearingsAreEnteredObservedAndStoredReciprocal)
{
    open();
    chooseMode(2);
    addLine(0.0, 1.0);
    QObject* bearing = child("lopBearing0");
    ASSERT_NE(bearing, nullptr);
    EXPECT_TRUE(bearing->property("enabled").toBool());
    // The bearing typed is stored as its reciprocal: 45 becomes 225, and 200 becomes 200 + 180 −
    // 360 = 20.
    for (auto const& [entered, stored] : {std::pair{45.0, 225.0}, std::pair{200.0, 20.0}}) {
        // commitText takes the text as a QVariant string, just as typed into the editor.
        QMetaObject::invokeMethod(bearing, "commitText", Q_ARG(QVariant, QString::number(entered)));
        EXPECT_NEAR(get(0, ObservationModel::BearingRole).toDouble(), stored, 1e-4) << entered;
    }
}

TEST_F(ObservationViewsTest, DistancesFollowTheDistanceUnit)
{
    open();
    chooseMode(1);
    addLine(0.0, 1.0);
    addLine(90.0, 1.0);
    QCoreApplication::processEvents();
    // One nautical mile is shown with two decimals in the default unit.
    EXPECT_EQ(prop("lopDistance0", "displayValue").toString(), "1.00");
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1, false);
    QCoreApplication::processEvents();
    // After the unit setting changes to 1, the same 1 NM shows as 1.85, which is 1.852 km rounded.
    EXPECT_EQ(prop("lopDistance0", "displayValue").toString(), "1.85");
    EXPECT_NEAR(get(0, ObservationModel::DistRole).toDouble(), 1.0, 0.003) << "the stored value stays in NM";
}

TEST_F(ObservationViewsTest, ARowWithoutADeviceKeepsItsEditorsDisabled)
{
    open();
    chooseMode(2);
    addLine(0.0, 1.0, 0);
    EXPECT_FALSE(prop("lopBearing0", "enabled").toBool());
    EXPECT_FALSE(prop("lopDistance0", "enabled").toBool());
}

TEST_F(ObservationViewsTest, ALineWithoutADeviceAsksForOne)
{
    open();
    chooseMode(0);
    // The line is added by the choose button alone, so it never receives a device.
    m_model.setObjectInfo(kShip, {});
    QCoreApplication::processEvents();
    clickButton("chooseObject0");
    QCoreApplication::processEvents();
    QVariantList const devices = prop("lopSensor0", "model").toList();
    ASSERT_GE(devices.size(), 2);
    EXPECT_EQ(devices[0].toString(), "Choose the device");
    EXPECT_EQ(devices[1].toString(), "Pelorus port");
    EXPECT_FALSE(prop("lopBearing0", "enabled").toBool());
}

TEST_F(ObservationViewsTest, OnAnotherWorkstationAFixIsSavedAtOnceAsNotApplied)
{
    // Set before open(), since the flag does not notify when written directly.
    m_masterSlave.isMaster = false;
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    EXPECT_TRUE(m_model.isCalculated());
    EXPECT_FALSE(visible("observationAcceptDialog"));
    // Without an accept dialog, the fix is saved as soon as it is calculated.
    ASSERT_EQ(savedCount(), 1u);
    EXPECT_NE(text("resultLat"), "N/D");
    EXPECT_FALSE(enabled("buttonCalculate")) << "locked until a reset";
    EXPECT_FALSE(enabled("observationWorkArea"));
}

TEST_F(ObservationViewsTest, OnTheMasterTheOfficerDecidesAndCancellingAResetKeepsNoValues)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    // On the master, nothing is saved while the accept dialog is open.
    ASSERT_TRUE(visible("observationAcceptDialog"));
    EXPECT_TRUE(child("observationAcceptDialog")->property("title").toString().startsWith("Accept as DR origin?\nLAT: "));
    EXPECT_EQ(savedCount(), 0u);
    closeDialog("observationAcceptDialog", "cancel");
    // Cancelling the acceptance still saves one record. The model then returns to the mode dialog
    // with no calculation left.
    EXPECT_EQ(savedCount(), 1u);
    EXPECT_FALSE(m_model.isCalculated());
    EXPECT_TRUE(visible("observationModeDialog"));

    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    // Closing the dialog, unlike cancelling it, leaves the model calculated, which the final check
    // relies on.
    closeDialog("observationAcceptDialog", "close");
    clickButton("buttonReset");
    ASSERT_TRUE(visible("observationResetDialog"));
    // After the reset dialog is cancelled, the result labels read N/D while the model still
    // reports a calculated fix.
    closeDialog("observationResetDialog", "cancel");
    for (char const* label : {"resultLat", "resultLon", "resultBrg", "resultDist"})
        EXPECT_EQ(text(label), "N/D") << label;
    EXPECT_TRUE(m_model.isCalculated());
}

// Every text of the page, the lines' cells, the objects under the cursor and the calculated fix
// among them, keeps its contrast to what it stands on in the day, dusk and night palettes.
TEST_F(ObservationViewsTest, ThePageReadsInEveryPalette)
{
    open();
    chooseMode(0);
    // Device 0 makes the sensor cell show "Choose the device"; the ship's own position fills the
    // list of objects under the cursor.
    addLine(30.0, 2.0, 0);
    m_model.setObjectInfo(kShip, {});
    QCoreApplication::processEvents();
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        QCoreApplication::processEvents();
        QStringList seen;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(qobject_cast<QQuickItem*>(m_page))) {
            SCOPED_TRACE(testing::Message() << "palette " << palette << ": " << shown.text.toStdString());
            EXPECT_TRUE(testsupport::readable(shown));
            seen << shown.text;
        }
        // The expected texts prove that the readability loop actually visited these texts rather
        // than passing over a page that showed none.
        for (char const* expected :
             {"1", "SENSOR", "Choose the device", "Objects under cursor", "Cursor", "Calculations", "LAT", "N/D"})
            EXPECT_TRUE(seen.contains(expected)) << palette << ": " << expected;
    }
    // Puts palette 0 back so the next test starts from it.
    harness.setPalette(0);
}

// At the least height of the bottom panel (200 less its drag bar), with the information line
// shown, every text of the calculated fix stays whole, inside the page and uncovered.
TEST_F(ObservationViewsTest, TheCalculationsStayWholeAboveTheInformationLine)
{
    // Created here rather than through open(), with a height of 195.
    m_page = harness.create("qrc:/common/qml/Observation/ObservationWidget.qml", {{"width", 1200}, {"height", 195}});
    ASSERT_NE(m_page, nullptr);
    chooseMode(0);
    auto* strip = item("observationInfo");
    QMetaObject::invokeMethod(strip, "show", Q_ARG(QVariant, QStringLiteral("The LOP has no time selected")));
    std::vector<QQuickItem*> const line = testsupport::textItemsWith(strip, "The LOP has no time selected");
    ASSERT_EQ(line.size(), 1u);
    // The strip does not reach its height as soon as show is called, so the test waits until the
    // line fits before measuring.
    ASSERT_TRUE(testsupport::waitFor([&] { return strip->height() >= line[0]->implicitHeight(); }, "the line open"));
    auto* page = qobject_cast<QQuickItem*>(m_page);
    QRectF const bounds = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
    std::vector<testsupport::ShownText> const texts = textsIn("calculationsPanel");
    EXPECT_EQ(texts.size(), 9u) << "the title, four names and four values";
    for (testsupport::ShownText const& shown : texts) {
        SCOPED_TRACE(shown.text.toStdString());
        // A painted rectangle equal to the unclipped one means no ancestor cuts the text.
        EXPECT_EQ(shown.unclipped, shown.painted);
        EXPECT_TRUE(bounds.contains(shown.painted));
        EXPECT_TRUE(testsupport::coveringRectangles(page, shown.item).empty());
        EXPECT_TRUE(shownWhole(shown.item));
    }
}

// The cells of a line show their texts whole: the name and position centred in the row's
// height, the longest device name and the request for a device in full.
TEST_F(ObservationViewsTest, TheLineCellsShowTheirTextsWhole)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0, kWingPelorus);
    addLine(150.0, 2.0, 0);
    for (char const* name : {"lopName0", "lopLat0", "lopLon0"}) {
        QQuickItem const* cell = item(name);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->property("text").toString().isEmpty()) << name;
        EXPECT_TRUE(shownWhole(cell)) << name;
    }
    struct Case {
        char const* box;
        char const* shown;
    };
    for (Case const& c : {Case{"lopSensor0", "Pelorus starboard bridge wing"}, Case{"lopSensor1", "Choose the device"}}) {
        // The combo box's contentItem is the text actually drawn for the current choice.
        auto const* shown = child(c.box)->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(shown, nullptr) << c.box;
        EXPECT_EQ(shown->property("text").toString(), c.shown);
        EXPECT_TRUE(shownWhole(shown)) << c.box;
    }
}

// A bearing or distance box greyed while its line has no device says so when touched.
TEST_F(ObservationViewsTest, AGreyedValueBoxSaysItWaitsForItsDevice)
{
    open();
    chooseMode(2);
    addLine(0.0, 1.0, 0);
    QObject* strip = child("observationInfo");
    for (char const* name : {"lopBearing0", "lopDistance0"}) {
        // The strip is emptied before each click, so the message checked can only come from that
        // click.
        QMetaObject::invokeMethod(strip, "show", Q_ARG(QVariant, QString()));
        QQuickItem* box = item(name);
        ASSERT_FALSE(box->isEnabled()) << name;
        // The click lands at the box's centre, mapped into scene coordinates for the view.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        EXPECT_EQ(strip->property("text").toString(), "Choose the device of the line first") << name;
    }
}

// The time editor shows the date's year, its longest month whole beside the year box, and its
// dial's numbers apart.
TEST_F(ObservationViewsTest, TheTimeEditorShowsItsDateWholeAndItsHoursApart)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    QMetaObject::invokeMethod(m_page, "openTimeEditor", Q_ARG(QVariant, 0));
    auto* editor = harness.root()->property("modalItem").value<QQuickItem*>();
    ASSERT_NE(editor, nullptr);
    // The month argument counts from 0: 11 is December here, just as 2 is March in the time test.
    QMetaObject::invokeMethod(editor->findChild<QObject*>("observationCalendar"), "setDate", Q_ARG(QVariant, 5),
                              Q_ARG(QVariant, 11), Q_ARG(QVariant, 2024));
    // The layouts place the month on the next frame.
    QTest::qWait(60);
    std::vector<QQuickItem*> const month = testsupport::textItemsWith(editor, "December");
    ASSERT_EQ(month.size(), 1u);
    EXPECT_TRUE(shownWhole(month[0]));
    std::vector<testsupport::ShownText> const texts = testsupport::shownTexts(editor);
    QStringList shown;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        shown << texts[i].text;
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            // Nested items are skipped, since a parent always contains its child's rectangle.
            if (texts[i].item->isAncestorOf(texts[j].item) || texts[j].item->isAncestorOf(texts[i].item))
                continue;
            // Each rectangle shrinks by 1 pixel on every side, so texts that merely touch do not
            // count as overlapping.
            EXPECT_FALSE(texts[i].unclipped.adjusted(1, 1, -1, -1).intersects(texts[j].unclipped.adjusted(1, 1, -1, -1)))
                << '"' << texts[i].text.toStdString() << "\" overlaps \"" << texts[j].text.toStdString() << '"';
        }
    }
    for (char const* hour : {"00", "12", "13", "23"})
        EXPECT_TRUE(shown.contains(hour)) << hour;
    EXPECT_TRUE(shown.contains("2024")) << "the year of the date shown";
}

// A zone nine hours east of UTC for the whole suite: the JavaScript engine reads it when made.
class ObservationTimeTest : public ObservationViewsTest {
protected:
    static void SetUpTestSuite()
    {
        // "JST-9" is the POSIX form for nine hours ahead of UTC; tzset makes the C library apply
        // it at once.
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    static void TearDownTestSuite()
    {
        // TearDownTestSuite sets "UTC" for the suites that follow.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(ObservationTimeTest, ATimeEnteredInLocalTimeIsStoredAsItsUtcInstant)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    QMetaObject::invokeMethod(m_page, "openTimeEditor", Q_ARG(QVariant, 0));
    QObject* editor = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(editor, nullptr);
    auto* calendar = editor->findChild<QObject*>("observationCalendar");
    auto* clock = editor->findChild<QObject*>("observationClock");
    ASSERT_TRUE(calendar && clock);
    // Sets 5 March 2024, with month index 2, at 12:00:00 on the clock.
    QMetaObject::invokeMethod(calendar, "setDate", Q_ARG(QVariant, 5), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024));
    QMetaObject::invokeMethod(clock, "setStartTime", Q_ARG(QVariant, 12), Q_ARG(QVariant, 0), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(editor->findChild<QObject*>("timeApply"), "clicked");
    // 12:00 local time at UTC+9 is 03:00 UTC on the same day, which gives the instant expected.
    qint64 const utc = QDateTime(QDate(2024, 3, 5), QTime(3, 0), Qt::UTC).toSecsSinceEpoch();
    EXPECT_EQ(get(0, ObservationModel::TimeRole).toLongLong(), utc);
    // Applying the time closes the editor, so the root's modalItem is null again.
    EXPECT_EQ(harness.root()->property("modalItem").value<QObject*>(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("lopTime0"), "12:00:00 05.03.2024") << "local time, the date as the clock writes it";
}

} // namespace

#include "ObservationViewsTest.moc"
