// The markers widget, the search-and-rescue widget and the person-overboard confirmation over
// their real models: they load without a warning; the markers widget holds the chart in the
// user-marker state while shown, shows distances in the chosen units and sends edited positions;
// the SAR panel hands its values to the generator and turns the answer into its dialogs.

#include "SettingsPagesFixture.h"

#include "FakeRoutesDatabase.h"
#include "QuickItems.h"
#include "SimChartEngine.h"
#include "SimMarkersDatabase.h"
#include "SimRouteEditor.h"
#include "TextLayout.h"
#include "alerts/MarkersModel.h"
#include "alerts/SARModel.h"
#include "core/App.h"
#include "settings/EcsSettings.h"
#include "vessel/OwnShip.h"
#include "voyage/Routes.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QQmlContext>
#include <QQuickItem>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace {

using velmora::ecs::gui::MarkersModel;
using velmora::ecs::gui::SARModel;

// Fixture for the markers and SAR views. It seeds a simulated marker store with two markers and
// builds the markers, routes and SAR models over the simulated SDK and the fake routes database.
// It then publishes the two models on the QML root context, so any page created by a test finds
// them under the names MarkersModel and SARModel.
class MarkersSarViewsTest : public guitest::SettingsPagesFixture {
protected:
    // Runs the base SetUp first and then wires the models. The context properties come last, so
    // they are set before any test creates a page that binds to them.
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        // The App singleton gets the simulated SDK manager here and has it reset to an empty one
        // in TearDown, so the singleton never outlives the fixture's simulator.
        velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
        // Two markers are seeded, so the model starts with two rows: the icon test reads rows 0
        // and 1, and the Set test reaches four rows after two more are created.
        m_store->addMarker(Marker{1, QGeoCoordinate(60.5, 4.25), 0.5, 10, 190});
        m_store->addMarker(Marker{3, QGeoCoordinate(-12.5, -4.5), 2.0, 200, 20});
        // The factory hands the model a shared_ptr that shares ownership with m_store, so the
        // markers the test seeds and the markers the model reads are the same store.
        m_markers = std::make_unique<MarkersModel>(nullptr, [this] { return std::shared_ptr<IMarkersDatabase>(m_store); });
        // Of the three getters, only the third one, the SDK manager, yields an object; the other
        // two yield null.
        m_markers->setAccess({[] { return nullptr; }, [] { return nullptr; },
                              [this] { return std::shared_ptr<ISdkManager>(m_sdk); }});
        // The fourth getter is a fixed clock of 1765600000 seconds. The generate test formats that
        // same instant to build the expected route name.
        m_routes.setAccess({[this] { return std::shared_ptr<IRoutesDatabaseManager>(m_routesDb); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1765600000); }});
        // Own ship (the first getter) is null here. sarShip replaces this access with one that
        // returns a real ship, keeping the owner settings and the routes the same.
        m_sar.setAccess({[] { return nullptr; }, [this] { return m_owner.get(); }, [] { return nullptr; },
                         [this] { return &m_routes; }, [] { return nullptr; }});
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("MarkersModel", m_markers.get());
        context->setContextProperty("SARModel", &m_sar);
    }
    // Tears down in reverse order. The page is deleted and pending events are handled while both
    // models are still set. Only then are the context names cleared, the singleton's SDK manager
    // reset and the base fixture torn down.
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("MarkersModel", nullptr);
        context->setContextProperty("SARModel", nullptr);
        velmora::ecs::App::GetInstance()->setSdkManager({});
        guitest::SettingsPagesFixture::TearDown();
    }
    // Creates the page at 1000 by 400 and keeps it in m_page, so TearDown deletes it. EXPECT is
    // used because the helper returns a value; the callers ASSERT on the result.
    QObject* open(QString const& url)
    {
        m_page = harness.create(url, {{"width", 1000}, {"height", 400}});
        EXPECT_NE(m_page, nullptr) << url.toStdString();
        return m_page;
    }
    // The tests compare this list from the harness root whole. Hiding and reshowing the markers
    // widget appends entries to it, so it reads as the states set on the chart, in order.
    QVariantList states() { return harness.root()->property("chartStates").toList(); }
    // An own ship that the SAR model reads, and the model's clock.
    std::unique_ptr<velmora::ecs::vessel::OwnShip> sarShip(std::function<QDateTime()> clock)
    {
        // The ship reads the fixture's owner settings and is initialized before the SAR model sees
        // it.
        auto ship = std::make_unique<velmora::ecs::vessel::OwnShip>(nullptr);
        ship->setSettings(m_owner.get());
        ship->initialize();
        // The access lambda captures a raw pointer and does not own the ship. The caller must keep
        // the returned unique_ptr alive for as long as the model or a page may read it.
        velmora::ecs::vessel::OwnShip* read = ship.get();
        m_sar.setAccess({[read] { return read; }, [this] { return m_owner.get(); }, [] { return nullptr; },
                         [this] { return &m_routes; }, [] { return nullptr; }});
        // The tests pass a lambda that reads a local QDateTime by reference, so moving that
        // variable forward moves the model's time.
        m_sar.setClock(std::move(clock));
        return ship;
    }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimMarkersDatabase> m_store = std::make_shared<sim::SimMarkersDatabase>();
    std::unique_ptr<MarkersModel> m_markers;
    std::shared_ptr<FakeRoutesDatabaseManager> m_routesDb = std::make_shared<FakeRoutesDatabaseManager>();
    // The routes and the SAR model are plain members published by address. TearDown deletes the
    // page before these members are destroyed.
    velmora::ecs::Routes m_routes{nullptr};
    SARModel m_sar;
};

// Each QML resource is loaded through the fixture's expectEachLoads, which checks the test's claim
// that each one loads without a warning.
TEST_F(MarkersSarViewsTest, TheViewsLoadWithoutAWarning)
{
    expectEachLoads({":/common/qml/Markers/MarkersWidget.qml", ":/common/qml/Markers/MarkersLatEdit.qml",
                     ":/common/qml/Markers/MarkersLonEdit.qml", ":/common/qml/SAR/SARWidget.qml",
                     ":/common/qml/SAR/SARPanel.qml", ":/common/qml/SAR/MOBOffDialog.qml"});
}

TEST_F(MarkersSarViewsTest, TheMarkersWidgetHoldsTheUserMarkerStateWhileShown)
{
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    // Creating the widget sets state 8 once. Hiding it adds -1 and showing it again adds 8, which
    // gives the three entries expected below.
    EXPECT_EQ(states(), (QVariantList{8}));
    widget->setProperty("visible", false);
    widget->setProperty("visible", true);
    EXPECT_EQ(states(), (QVariantList{8, -1, 8}));
}

TEST_F(MarkersSarViewsTest, DistancesAreShownInTheChosenUnits)
{
    // Worked cases, with the input in nautical miles. With NM chosen, 1.0 shows as "1.00 NM" and
    // 0.54 as "0.54 NM". Below 0.54, the value shows in cables when cbl is set (0.5 becomes 5.00,
    // 0.5399 becomes 5.40) or in metres otherwise (0.5 × 1852 = 926.0 m). With NM off, 1.0 × 1.852
    // shows as "1.85 km" and 0.54 as "1.00 km".
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    struct Case {
        double miles;
        bool nm;
        bool cbl;
        char const* shown;
    } const cases[] = {
        {1.0, true, true, "1.00 NM"},   {1.0, false, true, "1.85 km"},  {0.5, true, true, "5.00 cbl"},
        {0.5, true, false, "926.0 m"},  {0.54, true, true, "0.54 NM"},  {0.54, false, false, "1.00 km"},
        {0.5399, true, true, "5.40 cbl"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.shown);
        // Both unit flags are set before each call, because distanceText reads them when it is
        // called.
        widget->setProperty("unitNm", c.nm);
        widget->setProperty("unitCbl", c.cbl);
        QVariant shown;
        // The QML function takes and returns var, hence the QVariant argument and return types.
        ASSERT_TRUE(QMetaObject::invokeMethod(widget, "distanceText", Q_RETURN_ARG(QVariant, shown),
                                              Q_ARG(QVariant, c.miles)));
        EXPECT_EQ(shown.toString(), QString::fromUtf8(c.shown));
    }
}

// The distance stands right-aligned in its column and the bearing left-aligned in the next: two
// characters' room between them, so that "0.91 NM" and "173.89°" do not read as one text.
TEST_F(MarkersSarViewsTest, TheDistanceAndTheBearingDoNotRunTogether)
{
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    // Handling events first lets the table's row delegates exist and be laid out before their
    // geometry is read.
    QCoreApplication::processEvents();
    auto* distance = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "markerDistance0");
    auto* bearing = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "markerBearing0");
    ASSERT_NE(distance, nullptr);
    ASSERT_NE(bearing, nullptr);
    // The distance text ends at the item's right edge minus its right padding. The bearing text
    // starts at its left edge plus its left padding. Both points are mapped to scene x so the two
    // columns compare in one space.
    double const distanceEnd = distance->mapToScene({distance->width() - distance->property("rightPadding").toDouble(), 0}).x();
    double const bearingStart = bearing->mapToScene({bearing->property("leftPadding").toDouble(), 0}).x();
    QFontMetricsF const metrics(bearing->property("font").value<QFont>());
    // The gap must be at least two average character widths of the bearing's font.
    EXPECT_GE(bearingStart - distanceEnd, 2 * metrics.averageCharWidth());
}

// The position cell reads as one text, "60°03.000'N" as everywhere else on the bridge: the
// minute sign of the hemisphere stands right after the last digit of the minutes, without a gap.
TEST_F(MarkersSarViewsTest, ThePositionCellsMinutesAndHemisphereReadAsOneText)
{
    struct Case {
        char const* source;
        char const* value;
        char const* hemisphere;
    };
    for (Case const& c : {Case{"qrc:/common/qml/Markers/MarkersLatEdit.qml", "60°03.000'N", "'N"},
                          Case{"qrc:/common/qml/Markers/MarkersLonEdit.qml", "004°51.120'W", "'W"}}) {
        SCOPED_TRACE(c.source);
        // Each edit is created standalone with a value, not through open, so it is deleted at the
        // end of each pass.
        QObject* edit = harness.create(c.source, {{"value", QString::fromUtf8(c.value)}});
        ASSERT_NE(edit, nullptr);
        auto* field = testsupport::findItem(qobject_cast<QQuickItem*>(edit), "coordinateField");
        auto* hemisphere = testsupport::findItem(qobject_cast<QQuickItem*>(edit), "hemisphereLabel");
        ASSERT_NE(field, nullptr);
        ASSERT_NE(hemisphere, nullptr);
        // The label carries the minute sign together with the hemisphere letter, so the field
        // itself ends with the minutes' last digit.
        EXPECT_EQ(hemisphere->property("text").toString(), QLatin1String(c.hemisphere));
        QFontMetricsF const metrics(field->property("font").value<QFont>());
        // The end of the minutes is the field's right edge less its right padding, in scene x.
        double const minutesEnd = field->mapToScene({field->width() - field->property("rightPadding").toDouble(), 0}).x();
        double const signStart = hemisphere->mapToScene({0, 0}).x();
        // The sign may start up to half a pixel before the minutes end, which allows for rounding,
        // but no more than half a space's advance after.
        EXPECT_GE(signStart, minutesEnd - 0.5);
        EXPECT_LE(signStart - minutesEnd, metrics.horizontalAdvance(QLatin1Char(' ')) / 2);
        delete edit;
    }
}

// The selected row keeps its texts readable on the highlight, in every palette.
TEST_F(MarkersSarViewsTest, TheSelectedRowReadsInEveryPalette)
{
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    auto* table = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "MarkersTable");
    ASSERT_NE(table, nullptr);
    // Row 0 is selected once; the checks below then run under each of the three palettes.
    QMetaObject::invokeMethod(widget, "selectRow", Q_ARG(QVariant, 0));
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        QCoreApplication::processEvents();
        int seen = 0;
        for (testsupport::ShownText const& shown : testsupport::shownTexts(qobject_cast<QQuickItem*>(widget))) {
            // The first row's cells (their names end in the row): distance, bearings and position.
            bool firstRow = false;
            // The loop walks from the text's item up to the table. The text counts as row 0 when
            // any item on that path has a name that starts with "marker" and ends in "0", such as
            // markerDistance0.
            for (QQuickItem* at = shown.item; at && at != table; at = at->parentItem())
                firstRow = firstRow || (at->objectName().startsWith("marker") && at->objectName().endsWith("0"));
            // Texts outside the first row and empty texts are skipped, so `seen` counts only shown
            // texts in the selected row.
            if (!firstRow || shown.text.isEmpty())
                continue;
            ++seen;
            SCOPED_TRACE(testing::Message() << "palette " << palette << ": " << shown.text.toStdString());
            EXPECT_TRUE(testsupport::readable(shown));
        }
        // At least three texts (distance, bearings, position) must be found, so the check cannot
        // pass on an empty row.
        EXPECT_GE(seen, 3) << palette;

        // The selected row's marker icon: its plate stands out from the highlight and its number
        // from the plate.
        auto* icon = testsupport::findItem(table, "markerIcon0");
        ASSERT_NE(icon, nullptr);
        QString const source = icon->property("source").toUrl().toString();
        // A selected row must use the highlighted icon file. The colours below are read from that
        // file, not from the rendered pixels.
        ASSERT_TRUE(source.contains("/Mark_hilight_1.svg")) << source.toStdString();
        QFile file(source.mid(3)); // "qrc:/..." as ":/..."
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
        QString const svg = QString::fromUtf8(file.readAll());
        // match() takes the first occurrence, so these are the fill of the first rect (the plate)
        // and the fill of the first text (the number).
        QRegularExpression const plateFill("<rect[^>]*fill=\"(#[0-9A-Fa-f]{6})\"");
        QRegularExpression const numberFill("<text[^>]*fill=\"(#[0-9A-Fa-f]{6})\"");
        QColor const plate(plateFill.match(svg).captured(1));
        QColor const number(numberFill.match(svg).captured(1));
        // A pattern that does not match captures an empty string, which gives an invalid QColor
        // and stops the pass here.
        ASSERT_TRUE(plate.isValid() && number.isValid()) << source.toStdString();
        // The highlight colour comes from the palette now in force, through the styles object that
        // the harness evaluates.
        QColor const row = harness.evaluate("styles.tableWidget.colorRowBackgroundHighlighted").value<QColor>();
        EXPECT_GE(testsupport::contrastRatio(plate, row), testsupport::kMinimumContrast)
            << palette << ": " << plate.name().toStdString() << " on " << row.name().toStdString();
        EXPECT_GE(testsupport::contrastRatio(number, plate), testsupport::kMinimumContrast)
            << palette << ": " << number.name().toStdString() << " on " << plate.name().toStdString();
    }
    // Resets the palette to 0 after the loop ends.
    harness.setPalette(0);
}

// The colours of a marker icon's outline and number, read from its file behind a "qrc:" address.
std::pair<QColor, QColor> iconColours(QString const& source)
{
    QFile file(source.mid(3));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString const svg = QString::fromUtf8(file.readAll());
    // The outline is the stroke of the first path and the number is the fill of the first text.
    // Either is invalid when its pattern does not match.
    QRegularExpression const outline("<path[^>]*stroke=\"(#[0-9A-Fa-f]{6})\"");
    QRegularExpression const number("<text[^>]*fill=\"(#[0-9A-Fa-f]{6})\"");
    return {QColor(outline.match(svg).captured(1)), QColor(number.match(svg).captured(1))};
}

// The colour of the opaque rectangle painted last beneath the middle of `item`.
QColor backgroundUnder(QQuickItem* root, QQuickItem* item)
{
    std::vector<QQuickItem*> order;
    testsupport::paintOrder(root, order);
    QPointF const middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    auto const at = std::find(order.begin(), order.end(), item);
    // make_reverse_iterator(at) refers to the element just before `item`, so the search starts
    // with what was painted right before it. If `item` is not in the list, `at` is end() and the
    // search starts from the last item painted.
    for (auto under = std::make_reverse_iterator(at); under != order.rend(); ++under) {
        if (testsupport::isOpaqueRectangle(*under)
            && (*under)->mapRectToScene(QRectF(0, 0, (*under)->width(), (*under)->height())).contains(middle))
            return (*under)->property("color").value<QColor>();
    }
    return {};
}

// The icons of the rows not selected stand out from both row colours, in every palette.
TEST_F(MarkersSarViewsTest, TheUnselectedRowsIconsStandOutInEveryPalette)
{
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    auto* root = qobject_cast<QQuickItem*>(widget);
    for (int palette : {0, 1, 2}) {
        harness.setPalette(palette);
        QCoreApplication::processEvents();
        // No row is selected, so rows 0 and 1 both show plain icons. Each row is checked against
        // what lies under its own icon, which covers the two row colours.
        for (int row : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "palette " << palette << ", row " << row);
            auto* icon = testsupport::findItem(root, QStringLiteral("markerIcon%1").arg(row));
            ASSERT_NE(icon, nullptr);
            QString const source = icon->property("source").toUrl().toString();
            ASSERT_TRUE(source.contains("/Mark_") && !source.contains("hilight")) << source.toStdString();
            auto const [outline, number] = iconColours(source);
            // The background is taken under the icon's centre, so it is the row colour actually
            // painted there and not a style value.
            QColor const background = backgroundUnder(root, icon);
            ASSERT_TRUE(outline.isValid() && number.isValid() && background.isValid()) << source.toStdString();
            EXPECT_GE(testsupport::contrastRatio(outline, background), testsupport::kMinimumContrast)
                << outline.name().toStdString() << " on " << background.name().toStdString();
            EXPECT_GE(testsupport::contrastRatio(number, background), testsupport::kMinimumContrast)
                << number.name().toStdString() << " on " << background.name().toStdString();
        }
    }
    // Resets the palette to 0 after the loop ends.
    harness.setPalette(0);
}

// While four markers are set, "Set" is greyed and the bar says why.
TEST_F(MarkersSarViewsTest, SetIsGreyedWithItsReasonWhileFourMarkersAreSet)
{
    QObject* widget = open("qrc:/common/qml/Markers/MarkersWidget.qml");
    ASSERT_NE(widget, nullptr);
    auto* root = qobject_cast<QQuickItem*>(widget);
    QQuickItem* set = testsupport::findItem(root, "buttonSet");
    QQuickItem* hint = testsupport::findItem(root, "markersHint");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(set->isEnabled());
    // The two seeded markers plus these two make four, as the row-count assert below checks.
    m_markers->createMarker(QGeoCoordinate(61, 5));
    m_markers->createMarker(QGeoCoordinate(62, 5));
    ASSERT_EQ(m_markers->rowCount(), 4);
    // Lets any queued updates reach the view before the button's enabled state and the hint are
    // read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(set->isEnabled());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "All four markers are set: delete one to set another");
}

TEST_F(MarkersSarViewsTest, AnEditedLatitudeIsSentWithItsHemisphereOncePerFocus)
{
    QObject* edit = harness.create("qrc:/common/qml/Markers/MarkersLatEdit.qml",
                                   {{"row", 1}, {"value", QString::fromUtf8("12°30.000'S")}});
    ASSERT_NE(edit, nullptr);
    QSignalSpy sent(edit, SIGNAL(submit(int, QString)));
    auto* field = testsupport::findItem(qobject_cast<QQuickItem*>(edit), "coordinateField");
    ASSERT_NE(field, nullptr);
    // The field shows only degrees and minutes; the hemisphere lives in the separate label.
    EXPECT_EQ(field->property("displayText").toString(), QString::fromUtf8("12°30.000"));
    // The field is focused first, so that dropping focus is a change that makes it send.
    field->forceActiveFocus();
    field->setProperty("text", QString::fromUtf8("55°30.123"));
    field->setFocus(false);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toInt(), 1);
    // The sent text is the typed degrees and minutes with the hemisphere of the original value
    // appended.
    EXPECT_EQ(sent.at(0).at(1).toString(), QString::fromUtf8("55°30.123'S"));
    // Dropping focus again while already unfocused sends nothing, so the count stays at one.
    field->setFocus(false);
    EXPECT_EQ(sent.count(), 1);
    delete edit;
}

TEST_F(MarkersSarViewsTest, GenerateHandsThePanelsValuesOnAndShowsTheAnswer)
{
    QObject* panel = open("qrc:/common/qml/SAR/SARPanel.qml");
    ASSERT_NE(panel, nullptr);
    QObject* created = testsupport::findItem(qobject_cast<QQuickItem*>(panel), "routeCreatedDialog");
    QObject* failed = testsupport::findItem(qobject_cast<QQuickItem*>(panel), "routeFailedDialog");
    ASSERT_NE(created, nullptr);
    ASSERT_NE(failed, nullptr);

    // A square from the commence point on the model: stored, and named in the dialog.
    m_sar.setCommencePoint(QGeoCoordinate(60.1, 4.9));
    QMetaObject::invokeMethod(panel, "generate");
    ASSERT_EQ(m_routes.getRoutes()->size(), 1u);
    EXPECT_TRUE(created->property("visible").toBool());
    // The name's time is the routes clock set in SetUp (1765600000 seconds), formatted in local
    // time as dd.MM.yyyy HH:mm:ss.
    EXPECT_EQ(created->property("title").toString(),
              "Route SAR Square " + QDateTime::fromSecsSinceEpoch(1765600000).toString("dd.MM.yyyy HH:mm:ss")
                  + " created successfully");
    // The simulated SDK keeps the last pattern parameters it received. The commence point must
    // match the model's point, and the search width must be the panel's width of 0.1.
    SARPatternParams const params = m_sdk->routes().lastSarParams();
    EXPECT_NEAR(params.commencePoint.latitude(), 60.1, 1e-5);
    EXPECT_NEAR(params.commencePoint.longitude(), 4.9, 1e-5);
    EXPECT_NEAR(params.searchWidth, 0.1, 1e-9);

    // A parallel track without an area; a refused store.
    QMetaObject::invokeMethod(created, "close");
    // With index 2 and no area chosen, generation fails before any route is stored, and the dialog
    // gives the area as the reason.
    testsupport::findItem(qobject_cast<QQuickItem*>(panel), "patternBox")->setProperty("currentIndex", 2);
    QMetaObject::invokeMethod(panel, "generate");
    EXPECT_EQ(failed->property("title").toString(),
              "Failed to generate route.\nChoose the search area on the chart first");
    testsupport::findItem(qobject_cast<QQuickItem*>(panel), "patternBox")->setProperty("currentIndex", 0);
    // The fake database now refuses writes, so a square fails with "Internal error" and the route
    // count stays at one.
    m_routesDb->db->refuseWrite = true;
    QMetaObject::invokeMethod(panel, "generate");
    EXPECT_EQ(failed->property("title").toString(), "Failed to generate route.\nInternal error");
    EXPECT_TRUE(failed->property("visible").toBool());
    EXPECT_EQ(m_routes.getRoutes()->size(), 1u);
}

// The commence point says where it came from and when. Reopened later, the page takes own ship's
// position of now, unless the operator chose a point for a pattern not made yet; once the pattern is
// made, the next opening starts from own ship again.
TEST_F(MarkersSarViewsTest, TheCommencePointSaysWhereItCameFromAndIsRefilledFromOwnShip)
{
    QDateTime now(QDate(2026, 12, 15), QTime(6, 2));
    // The SAR model's clock reads `now` by reference, so each addSecs below moves the time shown
    // in the source text.
    auto const ship = sarShip([&now] { return now; });
    ship->SetPosition(60.1, 4.9, 0, 0, 0, 0);

    QObject* widget = open("qrc:/common/qml/SAR/SARWidget.qml");
    ASSERT_NE(widget, nullptr);
    // The source text lives in "text" and the coordinate cells in "valueText". A missing or hidden
    // item reads "(not shown)".
    auto const shown = [widget](char const* name) {
        QQuickItem* item = testsupport::findItem(qobject_cast<QQuickItem*>(widget), name);
        return item && item->isVisible() ? item->property(name == std::string("commenceSource") ? "text" : "valueText").toString()
                                         : QString("(not shown)");
    };
    // Hiding and then showing the widget is what counts as a reopening, and that is when the point
    // is refilled.
    auto const reopen = [widget] {
        widget->setProperty("visible", false);
        widget->setProperty("visible", true);
    };
    EXPECT_EQ(shown("commenceSource"), QString("Own ship 06:02"));
    // 60.1° is 60° plus 0.1 × 60 = 6.000 minutes.
    EXPECT_EQ(shown("commenceLatitude"), QString("60°06.000'N"));

    // Ten minutes later, two miles on.
    now = now.addSecs(600);
    ship->SetPosition(60.1333, 4.9, 0, 0, 0, 0);
    reopen();
    EXPECT_EQ(shown("commenceSource"), QString("Own ship 06:12"));
    // 0.1333 × 60 = 7.998 minutes, at 06:02 + 600 s = 06:12.
    EXPECT_EQ(shown("commenceLatitude"), QString("60°07.998'N"));

    // The person overboard's position, chosen for a pattern: kept with its source at the next opening.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::MOB_LAT, 60.2);
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::MOB_LON, 4.8);
    m_sar.setIsMOBActive(true);
    now = now.addSecs(180);
    // Invoking the button's clicked signal emits it, which takes the position of the person
    // overboard at 06:12 + 180 s = 06:15.
    QMetaObject::invokeMethod(testsupport::findItem(qobject_cast<QQuickItem*>(widget), "fromPobButton"), "clicked");
    EXPECT_EQ(shown("commenceSource"), QString("POB 06:15"));
    now = now.addSecs(900);
    ship->SetPosition(60.15, 4.9, 0, 0, 0, 0);
    reopen();
    EXPECT_EQ(shown("commenceSource"), QString("POB 06:15"));
    // Own ship moved to 60.15 at 06:30, yet the point stays at the person overboard's 60.2°, which
    // is 12.000 minutes.
    EXPECT_EQ(shown("commenceLatitude"), QString("60°12.000'N"));

    // Its pattern made, the next opening takes own ship again.
    QQuickItem* panel = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "sarPanel");
    ASSERT_NE(panel, nullptr);
    // Generating the pattern marks the chosen point as used, so the next reopening goes back to
    // own ship.
    QMetaObject::invokeMethod(panel, "generate");
    ASSERT_EQ(m_routes.getRoutes()->size(), 1u);
    QMetaObject::invokeMethod(testsupport::findItem(panel, "routeCreatedDialog"), "close");
    now = now.addSecs(600);
    reopen();
    EXPECT_EQ(shown("commenceSource"), QString("Own ship 06:40"));
    // 06:30 + 600 s = 06:40, and own ship's 60.15° is 9.000 minutes.
    EXPECT_EQ(shown("commenceLatitude"), QString("60°09.000'N"));

    // A point taken on another day carries its date, in the operator's format.
    m_sar.setCommenceFromEntry(60.0, 5.0);
    // The entry was made at 06:40 on the 15th and the clock now reads the 16th. Because the day
    // differs, the source text includes the date in the operator's date pattern.
    now = QDateTime(QDate(2026, 12, 16), QTime(0, 10));
    reopen();
    EXPECT_EQ(shown("commenceSource"),
              "Entered " + QDate(2026, 12, 15).toString(velmora::ecs::settings::EcsSettings::operatorDatePattern()) + " 06:40");
    // Clears the active flag that this test set on the SAR model.
    m_sar.setIsMOBActive(false);
}

// Opened before own ship's first fix, as at a start with the page stored as open, the panel takes
// the point from that fix instead of leaving 0°N 0°E without a source.
TEST_F(MarkersSarViewsTest, ThePanelOpenedBeforeTheFirstFixTakesIt)
{
    auto const ship = sarShip([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 2)); });
    // The ship starts without a fix. It is published as OwnShip so the page can see the fix when
    // it arrives.
    ship->setNoPosition();
    QQmlContext* context = harness.engine()->rootContext();
    context->setContextProperty("OwnShip", ship.get());
    QObject* widget = open("qrc:/common/qml/SAR/SARWidget.qml");
    ASSERT_NE(widget, nullptr);
    QQuickItem* source = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "commenceSource");
    QQuickItem* latitude = testsupport::findItem(qobject_cast<QQuickItem*>(widget), "commenceLatitude");
    ASSERT_TRUE(source && latitude);
    // With no fix, the source line stays hidden rather than showing a point without a source.
    EXPECT_FALSE(source->isVisible());
    ship->SetPosition(60.1, 4.9, 0, 0, 0, 0);
    // The point is taken when the fix arrives, so the test waits for it instead of reading at
    // once.
    EXPECT_TRUE(testsupport::waitFor([&] { return source->isVisible(); }, "the point taken from the fix"));
    EXPECT_EQ(source->property("text").toString(), QString("Own ship 06:02"));
    EXPECT_EQ(latitude->property("valueText").toString(), QString("60°06.000'N"));
    // Chosen by the operator, the point no longer follows the fixes.
    m_sar.setCommenceFromEntry(60.5, 5.0);
    ship->SetPosition(60.2, 4.9, 0, 0, 0, 0);
    QCoreApplication::processEvents();
    // An entered point is no longer replaced: the later fix at 60.2° leaves it at 60.5°, which is
    // 30.000 minutes.
    EXPECT_EQ(latitude->property("valueText").toString(), QString("60°30.000'N"));
    // The ship is a local that is destroyed when the test returns, before TearDown runs. So the
    // page is deleted and OwnShip cleared here, while the ship still exists.
    delete m_page;
    m_page = nullptr;
    context->setContextProperty("OwnShip", nullptr);
}

// The pattern's number boxes open with the values the panel will use, and "+" steps each of them.
TEST_F(MarkersSarViewsTest, ThePanelsNumberBoxesOpenWithTheirValues)
{
    QObject* panel = open("qrc:/common/qml/SAR/SARPanel.qml");
    ASSERT_NE(panel, nullptr);
    auto* root = qobject_cast<QQuickItem*>(panel);
    // In knots and nautical miles, the panel's own units.
    panel->setProperty("unitNm", true);
    panel->setProperty("unitKn", true);
    struct Box {
        char const* name;
        char const* shown;
        char const* afterPlus;
    } const boxes[] = {{"radiusBox", "0.1", "0.2"}, {"widthBox", "0.1", "0.2"}, {"speedBox", "0.1", "0.2"},
                       {"bearingBox", "0.0", "0.1"}};
    for (Box const& box : boxes) {
        SCOPED_TRACE(box.name);
        QQuickItem* spin = testsupport::findItem(root, box.name);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->property("displayValue").toString(), box.shown);
        QQuickItem* plus = testsupport::findItem(spin, "plusButton");
        ASSERT_NE(plus, nullptr);
        EXPECT_TRUE(plus->isEnabled());
        // A step of 0.1 stands for pressing "+": it takes 0.1 to 0.2 and 0.0 to 0.1.
        QMetaObject::invokeMethod(spin, "stepBy", Q_ARG(QVariant, 0.1));
        EXPECT_EQ(spin->property("displayValue").toString(), box.afterPlus);
    }
    // The radius box's new value reaches the panel's radiusNm property.
    EXPECT_DOUBLE_EQ(panel->property("radiusNm").toDouble(), 0.2);
}

TEST_F(MarkersSarViewsTest, TheAreaDialogIsShownWhileTheAreaIsEdited)
{
    QObject* panel = open("qrc:/common/qml/SAR/SARPanel.qml");
    ASSERT_NE(panel, nullptr);
    QObject* area = testsupport::findItem(qobject_cast<QQuickItem*>(panel), "areaDialog");
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->property("visible").toBool());
    // Setting the model to state 2 shows the area dialog; setting it back to 0 hides the dialog
    // again.
    m_sar.setState(2);
    EXPECT_TRUE(area->property("visible").toBool());
    m_sar.setState(0);
    EXPECT_FALSE(area->property("visible").toBool());
}

} // namespace
