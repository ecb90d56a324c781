// The AIS page of the side panel: the overlay without an AIS target, the page by kind of station,
// the fields in the operator's units with "N/D" for what the target does not tell, the AtoN status
// page lines, the "RDS" button and the way to the targets table. The model, the selection and the
// table are stand-ins.

#include "TargetViewFixture.h"

#include <QGeoCoordinate>

namespace {

// Fixture for the AIS page; every test opens AISTargetWidget.qml and drives it through m_model,
// whose properties the tests set and whose counters they read back.
class AisTargetViewTest : public guitest::TargetViewFixture {
protected:
    // Each test gets a fresh model, so counters such as detailed and centred start at 0.
    void SetUp() override
    {
        TargetViewFixture::SetUp();
        // The inline object answers each call from a property the test can set:
        // getSelectedTargetType returns type, getSelectedTargetData returns selected and
        // getRendezvousInfo returns rendezvous. openTargetDetailedInfoPage and centerToRendezvous
        // only count their calls. isAisAtonByMmsi always answers false. The rendezvousInfoReceived
        // signal is raised by the tests with invokeMethod.
        m_model = useModel("AisModel",
                           "QtObject { property var selected: ({}); property int type: -1; property int detailed: 0\n"
                           "property var rendezvous: ({}); property int centred: 0\n"
                           "function getRendezvousInfo() { return rendezvous }\n"
                           "function centerToRendezvous() { ++centred; return true }\n"
                           "signal rendezvousInfoReceived(bool founded)\n"
                           "function getSelectedTargetType() { return type }\n"
                           "function getSelectedTargetData() { return selected }\n"
                           "function openTargetDetailedInfoPage() { ++detailed }\n"
                           "function isAisAtonByMmsi(mmsi) { return false } }");
    }
    void open() { TargetViewFixture::open(QStringLiteral("AISTargetWidget.qml"), 400); }
    // Selects an AIS target of that kind with these data.
    void showTarget(int kind, QVariantMap const& data)
    {
        // type and selected are set before select(0), so whatever the selection makes the view
        // read already holds the new kind and data.
        m_model->setProperty("type", kind);
        m_model->setProperty("selected", data);
        select(0);
    }
    bool shown(char const* page) const { return visible(page); }

    QObject* m_model = nullptr;
};

// The overlay shows on an empty selection, hides for the AIS target at index 0, and comes back
// when index 1 is selected instead.
TEST_F(AisTargetViewTest, WithoutAnAisTargetSelectedItSaysSo)
{
    open();
    EXPECT_TRUE(visible("aisNoTarget"));
    EXPECT_EQ(text("aisNoTarget"), "No target selected");
    showTarget(2, {});
    EXPECT_FALSE(visible("aisNoTarget"));
    select(1);
    EXPECT_TRUE(visible("aisNoTarget"));
}

TEST_F(AisTargetViewTest, ThePageFollowsTheKindOfStation)
{
    open();
    // Each case pairs a kind with the one page that must be visible for it. Kinds 6, 12 and -1 all
    // land on the vessel page, as kind 2 does.
    struct Case {
        int kind;
        char const* page;
    } const cases[] = {{2, "aisVesselInfo"}, {6, "aisVesselInfo"}, {4, "aisBaseStationInfo"}, {5, "aisSarInfo"},
                       {7, "aisAtonInfo"},   {8, "aisAtonInfo"},   {12, "aisVesselInfo"},     {-1, "aisVesselInfo"}};
    for (Case const& c : cases) {
        showTarget(c.kind, {});
        // All four pages are checked for each kind, so a case fails when a second page shows as
        // well as when the expected one is hidden.
        for (char const* page : {"aisVesselInfo", "aisBaseStationInfo", "aisSarInfo", "aisAtonInfo"})
            EXPECT_EQ(shown(page), QString(page) == c.page) << c.kind << " " << page;
    }
}

TEST_F(AisTargetViewTest, AVesselShowsItsDataInTheOperatorsUnits)
{
    open();
    // No heading and no call sign are given here, so those two fields must read "N/D". cog is
    // given but not checked.
    showTarget(2, {{"name", "NORDIC STAR"}, {"cpa", 1.5}, {"tcpa", "12min 30sec"}, {"brg", 7.5}, {"dist", 2.5},
                   {"cog", 275.25}, {"sog", 10.0}, {"rot", -3.0}, {"mmsi", 273000001}, {"acc", true},
                   {"raim", false}, {"coords", QVariant::fromValue(QGeoCoordinate(59.5, 24.25))},
                   {"stsnam", "Nav.status"}, {"sts", "Moored"}});
    // The view may fill its fields after showTarget returns, so the name is awaited before the
    // other fields are read.
    EXPECT_TRUE(testsupport::waitFor([&] { return text("aisVesselName") == "NORDIC STAR"; }, "the view reads the target"));
    EXPECT_EQ(text("aisVesselCpa"), "1.50 NM");
    EXPECT_EQ(text("aisVesselTcpa"), "12min 30sec");
    // A bearing of 7.5 is padded to three whole digits with one decimal: "007.5°". cpa 1.5 and
    // dist 2.5 take two decimals plus " NM", sog 10.0 takes one decimal plus " kn".
    EXPECT_EQ(text("aisVesselBrg"), "007.5°");
    EXPECT_EQ(text("aisVesselDist"), "2.50 NM");
    EXPECT_EQ(text("aisVesselSog"), "10.0 kn");
    EXPECT_EQ(text("aisVesselRot"), "-3.0 °/min");
    EXPECT_EQ(text("aisVesselMmsi"), "273000001");
    // acc true reads as "≤10 m", and raim false reads as "not in use".
    EXPECT_EQ(text("aisVesselAcc"), "≤10 m");
    EXPECT_EQ(text("aisVesselRaim"), "not in use");
    // The latitude is compared with the page's own Methods.latString, so the test does not fix the
    // coordinate format.
    EXPECT_EQ(text("aisVesselLat"), harness.evaluate("Methods.latString(59.5)").toString());
    EXPECT_EQ(text("aisVesselStatus"), "Moored");
    for (char const* field : {"aisVesselHdg", "aisVesselCallSign"})
        EXPECT_EQ(text(field), "N/D") << field;

    // A target that vanished gives an empty map: every field reads "N/D".
    m_model->setProperty("selected", QVariantMap());
    // No select() follows the empty map; the view has to pick it up on a later refresh of its own,
    // hence the wait.
    EXPECT_TRUE(testsupport::waitFor([&] { return text("aisVesselName") == "N/D"; }, "the next refresh"));
    EXPECT_EQ(text("aisVesselLat"), "N/D");
}

TEST_F(AisTargetViewTest, AnAtonShowsTheLinesOfItsStatusPage)
{
    open();
    struct Case {
        // page holds the AtoN status page value, or an invalid QVariant when the data carry no
        // "page" key. movement and lights say which group of lines must be visible.
        QVariant page;
        char const* pageText;
        bool movement;
        bool lights;
    } const cases[] = {{5, "Mobile AtoN, Movement", true, false},
                       {7, "Light, Racon, Health", false, true},
                       {6, "Reserved", false, false},
                       {QVariant(), "N/D", false, false}};
    for (Case const& c : cases) {
        // Nature, direction, monitoring and racon are the same in every case; only the page value
        // changes, so only the page line and the groups it shows differ.
        QVariantMap data{{"name", "BUOY"}, {"virt", true}, {"dir", "South"}, {"mon", "Monitored"}, {"racon", "RACON operational"}};
        if (c.page.isValid())
            data.insert("page", c.page);
        showTarget(7, data);
        // Each case waits until its own page text is shown, so the visibility checks below never
        // read the previous case's state.
        ASSERT_TRUE(testsupport::waitFor([&] { return text("aisAtonPage") == c.pageText; }, c.pageText));
        EXPECT_EQ(text("aisAtonNature"), "Virtual");
        EXPECT_EQ(visible("aisAtonDirection"), c.movement);
        EXPECT_EQ(visible("aisAtonStatus"), c.movement);
        EXPECT_EQ(visible("aisAtonRacon"), c.lights);
        EXPECT_EQ(visible("aisAtonHealth"), c.lights);
    }
    // After the loop the last case, with no page, is still shown: the racon line keeps its text
    // while hidden, and health, which the data never give, reads "N/D".
    EXPECT_EQ(text("aisAtonRacon"), "RACON operational");
    EXPECT_EQ(text("aisAtonHealth"), "N/D");
}

TEST_F(AisTargetViewTest, TheSarPageTellsAltitudeAndItsSource)
{
    open();
    // An altitude of 152.25 is shown with one decimal as "152.3 m". An altSrc of 1 reads "GNSS"
    // and 0 reads "Barometric source".
    showTarget(5, {{"alt", 152.25}, {"altSrc", 1}});
    ASSERT_TRUE(testsupport::waitFor([&] { return text("aisSarAlt") == "152.3 m"; }, "the altitude"));
    EXPECT_EQ(text("aisSarSrc"), "GNSS");
    // The new map has no "alt", so the altitude falls back to "N/D" once the source has changed.
    m_model->setProperty("selected", QVariantMap{{"altSrc", 0}});
    EXPECT_TRUE(testsupport::waitFor([&] { return text("aisSarSrc") == "Barometric source"; }, "barometric"));
    EXPECT_EQ(text("aisSarAlt"), "N/D");
}

TEST_F(AisTargetViewTest, TheRdsButtonFollowsTheRendezvousSolution)
{
    open();
    showTarget(2, {});
    EXPECT_FALSE(visible("aisRdsButton"));
    // The button follows the founded flag of rendezvousInfoReceived: true shows it, false hides it
    // again.
    QMetaObject::invokeMethod(m_model, "rendezvousInfoReceived", Q_ARG(bool, true));
    EXPECT_TRUE(visible("aisRdsButton"));
    // The rendezvous page replaces the vessel page, and its back button restores it.
    emitSignal(child("aisRdsButton"), "clicked");
    EXPECT_TRUE(visible("aisRendezvousInfo"));
    EXPECT_FALSE(visible("aisVesselInfo"));
    emitSignal(child("aisRendezvousBack"), "clicked");
    EXPECT_TRUE(visible("aisVesselInfo"));
    QMetaObject::invokeMethod(m_model, "rendezvousInfoReceived", Q_ARG(bool, false));
    EXPECT_FALSE(visible("aisRdsButton"));
}

TEST_F(AisTargetViewTest, TheButtonsOpenTheTargetsTable)
{
    open();
    showTarget(2, {{"msg", true}, {"mmsi", 273000001}});
    // The data carry msg true, but the messages button stays hidden until the table's
    // aisMessagesLogicEnabled is also true.
    EXPECT_FALSE(visible("aisVesselInfoMessagesButton"));
    m_table->setProperty("aisMessagesLogicEnabled", true);
    EXPECT_TRUE(visible("aisVesselInfoMessagesButton"));
    // The table button puts the table in mode 0. The more button calls openTargetDetailedInfoPage
    // once.
    emitSignal(child("aisVesselInfoTableButton"), "clicked");
    EXPECT_EQ(m_table->property("modeSet").toInt(), 0);
    emitSignal(child("aisVesselInfoMoreButton"), "clicked");
    EXPECT_EQ(m_model->property("detailed").toInt(), 1);
    QObject* basement = harness.root()->property("basement").value<QObject*>();
    ASSERT_NE(basement, nullptr);
    // Both clicks bring up the targets table, so the basement lists it twice, once per click.
    EXPECT_EQ(basement->property("shown").toStringList(), (QStringList{"TargetsTableWidget", "TargetsTableWidget"}));
}

TEST_F(AisTargetViewTest, TheRendezvousPageShowsTheAnnouncedSolution)
{
    open();
    showTarget(2, {});
    // The view reads these keys through getRendezvousInfo once the signal says a solution was
    // found. CPA 2.5 becomes "2.50 NM", SHIP_NAME goes into the title, and HAS_WARNING true shows
    // the warning.
    m_model->setProperty("rendezvous", QVariantMap{{"CPA", 2.5}, {"TCPA", "10m 0sec"}, {"DateTime", "07:30 05/11/2026"},
                                                   {"LAT", 59.75}, {"LON", 24.5}, {"HAS_WARNING", true},
                                                   {"SHIP_NAME", "NORDIC STAR"}});
    QMetaObject::invokeMethod(m_model, "rendezvousInfoReceived", Q_ARG(bool, true));
    emitSignal(child("aisRdsButton"), "clicked");
    EXPECT_TRUE(visible("aisRendezvousInfo"));
    EXPECT_EQ(text("aisRendezvousTitle"), "Target rendezvous point: NORDIC STAR");
    EXPECT_EQ(text("aisRendezvousDistance"), "2.50 NM");
    EXPECT_EQ(text("aisRendezvousTimeToGo"), "10m 0sec");
    EXPECT_EQ(text("aisRendezvousTime"), "07:30 05/11/2026");
    EXPECT_EQ(text("aisRendezvousLat"), harness.evaluate("Methods.latString(59.75)").toString());
    EXPECT_TRUE(visible("aisRendezvousWarning"));
    // Locate calls centerToRendezvous, whose counter goes from 0 to 1.
    emitSignal(child("aisRendezvousLocate"), "clicked");
    EXPECT_EQ(m_model->property("centred").toInt(), 1);

    // What the solution does not tell reads as every missing value of the window does.
    m_model->setProperty("rendezvous", QVariantMap{{"CPA", 2.5}, {"LAT", 59.75}, {"LON", 24.5}});
    // The signal is raised again so that the view reads the smaller map. The missing SHIP_NAME and
    // DateTime read "N/D".
    QMetaObject::invokeMethod(m_model, "rendezvousInfoReceived", Q_ARG(bool, true));
    EXPECT_EQ(text("aisRendezvousTitle"), "Target rendezvous point: N/D");
    EXPECT_EQ(text("aisRendezvousTime"), "N/D");

    // A solution no longer found returns the panel to the target's page.
    QMetaObject::invokeMethod(m_model, "rendezvousInfoReceived", Q_ARG(bool, false));
    EXPECT_TRUE(visible("aisVesselInfo"));
    EXPECT_FALSE(visible("aisRendezvousInfo"));
}

} // namespace

#include <TextLayout.h>

namespace {

// The page as the side column holds it: in a box of the column's width.
class AisTargetLayoutTest : public AisTargetViewTest {
protected:
    // Creates a box of the given width and 760 pixels high under sdkView and moves the page into
    // it, so the page lays out in the column's width rather than its own.
    QQuickItem* openIn(int width)
    {
        open();
        m_box = qobject_cast<QQuickItem*>(harness.evaluate(
            QStringLiteral("Qt.createQmlObject('import QtQuick 2.15; Item { width: %1; height: 760 }', sdkView)").arg(width))
                                              .value<QObject*>());
        auto* page = qobject_cast<QQuickItem*>(m_page);
        page->setParentItem(m_box);
        return page;
    }
    // The box is deleted after the fixture's own teardown. It is null when a test used open()
    // alone or has deleted it already.
    void TearDown() override
    {
        AisTargetViewTest::TearDown();
        delete m_box;
    }
    void showVessel(QString const& name, QString const& callSign)
    {
        // A longitude of -124.6 gives a three-digit longitude; the tests wait for its text to
        // start with "124°".
        showTarget(2, {{"name", name}, {"callsign", callSign}, {"cpa", 1.5}, {"tcpa", "12min 30sec"}, {"brg", 7.5},
                       {"dist", 2.5}, {"cog", 275.25}, {"sog", 10.0}, {"rot", -3.0}, {"mmsi", 273000001},
                       {"acc", true}, {"raim", false}, {"coords", QVariant::fromValue(QGeoCoordinate(59.5, -124.6))},
                       {"stsnam", "Nav.status"}, {"sts", "Moored"}});
    }
    QQuickItem* m_box = nullptr;
};

// A target's name and call sign come from its own reports: tags in them are shown as they stand.
TEST_F(AisTargetLayoutTest, ANameAndCallSignWithMarkupAreShownAsPlainText)
{
    open();
    // The name carries a bold tag and the call sign an image tag; both must come out as the
    // literal characters.
    showVessel("<b>NORDIC</b>", "<IMG SRC=\"/tmp/x.png\">LA1");
    EXPECT_TRUE(testsupport::waitFor([&] { return text("aisVesselName") == "<b>NORDIC</b>"; }, "the view reads the target"));
    // showsMarkup must be false for both fields, so neither text is read as rich text.
    for (char const* field : {"aisVesselName", "aisVesselCallSign"})
        EXPECT_FALSE(testsupport::showsMarkup(qobject_cast<QQuickItem*>(child(field)))) << field;
    EXPECT_EQ(text("aisVesselCallSign"), "<IMG SRC=\"/tmp/x.png\">LA1");
}

// In each palette every text of the page reads on what it is drawn on (the bottom panel's
// background lies under the page), and at the side column's narrowest and at 350 pixels each
// field shows whole within the column.
TEST_F(AisTargetLayoutTest, EveryTextReadsInEachPaletteAndEachFieldFitsTheColumn)
{
    // Each width gets a fresh page and box. The page and box are deleted at the end of each pass,
    // so the next openIn starts clean.
    for (int width : {150, 350}) {
        QQuickItem* page = openIn(width);
        showVessel("NORDIC STAR", "LA1234");
        // The longitude is the last field awaited, and only after it has its text is the layout
        // measured.
        ASSERT_TRUE(testsupport::waitFor([&] { return text("aisVesselLon").startsWith(QString::fromUtf8("124°")); }, "lon"));
        // The column is taken in scene coordinates because the painted rects of shownTexts are
        // compared in the same space.
        QRectF const column = m_box->mapRectToScene(QRectF(0, 0, m_box->width(), m_box->height()));
        for (int palette : {0, 1, 2}) {
            harness.setPalette(palette);
            // The bottom panel's background in the current palette is passed as what the texts are
            // drawn on.
            QColor const under = harness.evaluate("styles.bottomWidget.colorBackground").value<QColor>();
            for (testsupport::ShownText const& shown : testsupport::shownTexts(page, under)) {
                SCOPED_TRACE(testing::Message() << width << " px, palette " << palette << ": " << shown.text.toStdString());
                EXPECT_TRUE(testsupport::readable(shown));
                // Half a pixel of slack on each side allows for rounding of the painted edges.
                EXPECT_GE(shown.painted.left(), column.left() - 0.5);
                EXPECT_LE(shown.painted.right(), column.right() + 0.5);
            }
        }
        // These fields hold the longest values of the page, so none of them may be truncated at
        // either width.
        for (char const* field : {"aisVesselLat", "aisVesselLon", "aisVesselCog", "aisVesselCpa", "aisVesselMmsi"})
            EXPECT_FALSE(child(field)->property("truncated").toBool()) << width << " " << field;
        // The palette is put back to 0 before the next width so that each pass starts in the same
        // palette.
        harness.setPalette(0);
        // The pointers are nulled after delete so that TearDown does not delete them a second
        // time.
        delete m_page;
        m_page = nullptr;
        delete m_box;
        m_box = nullptr;
    }
}

// The side column is shorter than a vessel's page (at 1280x800 it holds five fields): the page
// scrolls, so that its last field and its buttons can be brought into the column.
TEST_F(AisTargetLayoutTest, AShortColumnScrollsToTheLastFieldAndTheButtons)
{
    openIn(150);
    // A height of 230 pixels is shorter than the vessel page, so the page has to scroll.
    m_box->setHeight(230);
    showVessel("NORDIC STAR", "LA1234");
    ASSERT_TRUE(testsupport::waitFor([&] { return text("aisVesselStatus") == "Moored"; }, "the view reads the target"));
    // The scroll starts from the name field; the status field and both buttons are the items that
    // must be brought into the box.
    EXPECT_TRUE(scrollsToItsEnd(m_box->size(), "aisVesselName",
                                {"aisVesselStatus", "aisVesselInfoTableButton", "aisVesselInfoMoreButton"}));
}

} // namespace
