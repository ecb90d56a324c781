// The view of the selected radio-station target: the overlay without one, the numbers in the
// operator's units, the nature of distress with its tooltip, ending a distress and the way to the
// targets table. The station, the selection and the table are stand-ins.

#include "TargetViewFixture.h"

#include <cmath>
#include <limits>

namespace {

using velmora::ecs::settings::EcsSettings;

class UswStationTargetViewTest : public guitest::TargetViewFixture {
protected:
    void SetUp() override
    {
        TargetViewFixture::SetUp();
        // SetUp registers the UswStationModel object before any test opens the view, so the view
        // finds it when its QML is created. `selected` is what getSelectedTargetData returns, and
        // `ended` counts calls of stopSelectedTargetDistress, so a test can check that the view
        // asked to end the distress exactly once.
        m_station = useModel("UswStationModel",
                             "QtObject { property var selected: ({}); property int ended: 0\n"
                             "function getSelectedTargetData() { return selected }\n"
                             "function stopSelectedTargetDistress() { ++ended } }");
    }
    void open() { TargetViewFixture::open(QStringLiteral("UswStationTargetWidget.qml"), 300); }
    // Selects a radio-station target with these data and waits for the view to read them.
    void showTarget(QVariantMap const& data)
    {
        m_station->setProperty("selected", data);
        select(2);
        // The wait ends once the MMSI line leaves its N/D text. An empty map gives nothing to
        // read, so that case ends the wait at once. A target with the same MMSI as the one already
        // shown also passes at once, so tests that reuse an MMSI wait on the field they check.
        ASSERT_TRUE(testsupport::waitFor([&] { return text("uswMmsi") != "MMSI: N/D" || data.isEmpty(); },
                                         "the view reads the target"));
    }
    // Runs a QML expression in the harness and returns it as text, so a test can compare a field
    // with the page's own formatting functions.
    QString evaluate(QString const& expression) { return harness.evaluate(expression).toString(); }

    QObject* m_station = nullptr;
};

TEST_F(UswStationTargetViewTest, WithoutARadioTargetSelectedItSaysSo)
{
    open();
    EXPECT_TRUE(visible("uswNoTarget"));
    EXPECT_EQ(text("uswNoTarget"), "No target selected");
    EXPECT_FALSE(visible("uswMmsi"));
    // Type 0 and type -1 both leave the overlay up. Only type 2, the radio-station type that
    // showTarget selects, hides it, and the overlay comes back when the selection moves to -1.
    select(0);
    EXPECT_TRUE(visible("uswNoTarget"));
    select(2);
    EXPECT_FALSE(visible("uswNoTarget"));
    select(-1);
    EXPECT_TRUE(visible("uswNoTarget"));
}

TEST_F(UswStationTargetViewTest, ATargetSelectedBeforeTheViewOpensIsShown)
{
    // Both the selection and the target data are set before the view exists, so the view must read
    // them when it is created, not only when a change arrives.
    m_targets->setProperty("selectedType", 2);
    m_station->setProperty("selected", QVariantMap{{"mmsi", 257112340ull}});
    open();
    EXPECT_FALSE(visible("uswNoTarget"));
    EXPECT_TRUE(testsupport::waitFor([&] { return text("uswMmsi") == "MMSI: 257112340"; }, "the MMSI"));
}

TEST_F(UswStationTargetViewTest, NumbersShowInTheOperatorsUnits)
{
    open();
    showTarget({{"mmsi", 257112340ull}, {"cog", 7.5}, {"sog", 10.0}, {"brg", 7.5}, {"dist", 2.5},
                {"lat", 60.5}, {"lon", -4.25}, {"distCode", -1}, {"time", 1700000000ull}});
    EXPECT_EQ(text("uswMmsi"), "MMSI: 257112340");
    // Angles read as three whole digits and one decimal: 7.5 gives 007.5°.
    EXPECT_EQ(text("uswCog"), "007.5°");
    EXPECT_EQ(text("uswBrg"), "007.5°");
    // Speed keeps one decimal (10 gives 10.0 kn) and distance keeps two (2.5 gives 2.50 NM).
    EXPECT_EQ(text("uswSog"), "10.0 kn");
    EXPECT_EQ(text("uswDist"), "2.50 NM");
    // Coordinates are compared with the output of Methods.latString and Methods.lonString, so this
    // test does not fix the coordinate format.
    EXPECT_EQ(text("uswLat"), evaluate("Methods.latString(60.5)"));
    EXPECT_EQ(text("uswLon"), evaluate("Methods.lonString(-4.25)"));
    EXPECT_EQ(text("uswSource"), "DSC");
    // A distCode of -1 means no distress: the nature label and the end button both stay hidden.
    EXPECT_FALSE(visible("uswNatureLabel"));
    EXPECT_FALSE(visible("uswEndDistressButton"));

    // Changing the distance unit to 1 while the view is open must re-render the distance without
    // reopening it, so the test waits for the km suffix.
    m_owner->ecsSettings()->setSetting(EcsSettings::UNITS_DISTANCE, 1);
    EXPECT_TRUE(testsupport::waitFor([&] { return text("uswDist").endsWith(" km"); }, "kilometres"));
}

// At 1280x800 the side column is shorter than the page: the fields scroll above the source and the
// targets table button, which stay at the column's bottom.
TEST_F(UswStationTargetViewTest, AShortColumnScrollsTheFieldsAboveTheTableButton)
{
    open();
    showTarget({{"mmsi", 257112340ull}, {"cog", 7.5}, {"sog", 10.0}, {"brg", 7.5}, {"dist", 2.5},
                {"lat", 60.5}, {"lon", -4.25}, {"distCode", -1}, {"time", 1700000000ull}});
    auto* page = qobject_cast<QQuickItem*>(m_page);
    // A 150x230 panel stands in for the short side column. The page is moved into it and sized to
    // it.
    QQuickItem panel(page->parentItem());
    panel.setSize({150, 230});
    page->setParentItem(&panel);
    page->setSize(panel.size());
    auto* button = qobject_cast<QQuickItem*>(child("uswTargetsTableButton"));
    // The button's own rectangle, mapped into page coordinates, must fit inside the panel's
    // 150x230 area. The wait allows for layout to settle after the resize.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return QRectF(0, 0, 150, 230).contains(button->mapRectToItem(page, QRectF(0, 0, button->width(), button->height()))); },
        "the table button at the column's bottom"));
    // The top of the source row marks the bottom of the scrolling area. The check is that a 150 by
    // rowTop viewport over the fields, starting at uswMmsi, can scroll far enough to show uswLon.
    double const rowTop = qobject_cast<QQuickItem*>(child("uswSource"))->mapToItem(page, QPointF()).y();
    EXPECT_TRUE(scrollsToItsEnd(QSizeF(150, rowTop), "uswMmsi", {"uswLon"}));
    // The page is detached before the local panel is destroyed at the end of the test, so it does
    // not keep a destroyed visual parent.
    page->setParentItem(nullptr);
}

TEST_F(UswStationTargetViewTest, BearingsReadWithinATurn)
{
    open();
    struct Case { double brg; char const* text; };
    // Each bearing wraps into 0 to 360. For example -6.3 gives 360-6.3 = 353.7, and 367.5 gives
    // 7.5. 359.97 rounds to 360.0 at one decimal and must read 000.0, not 360.0. The course uses
    // the same rule.
    for (Case const c : {Case{-6.3, "353.7°"}, Case{-73.0, "287.0°"}, Case{359.97, "000.0°"}, Case{367.5, "007.5°"}}) {
        SCOPED_TRACE(c.brg);
        showTarget({{"mmsi", 257112340ull}, {"cog", c.brg}, {"brg", c.brg}, {"distCode", -1}});
        EXPECT_EQ(text("uswBrg"), QString::fromUtf8(c.text));
        EXPECT_EQ(text("uswCog"), QString::fromUtf8(c.text));
    }
}

TEST_F(UswStationTargetViewTest, MissingNumbersReadNotAvailable)
{
    open();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // NaN values and absent keys both read N/D. Course and speed are NaN here, while bearing,
    // distance and position are not sent at all.
    showTarget({{"mmsi", 257112340ull}, {"cog", nan}, {"sog", nan}, {"distCode", -1}});
    for (char const* field : {"uswCog", "uswSog", "uswBrg", "uswDist", "uswLat", "uswLon"})
        EXPECT_EQ(text(field), "N/D") << field;

    // The selection of another kind of target gives the view nothing to show.
    m_station->setProperty("selected", QVariantMap());
    // Selecting type 2 again makes the view reread the data, which is now an empty map. Every
    // line, the MMSI included, must fall back to N/D.
    select(2);
    EXPECT_TRUE(testsupport::waitFor([&] { return text("uswMmsi") == "MMSI: N/D"; }, "no data"));
    EXPECT_EQ(text("uswCog"), "N/D");
}

TEST_F(UswStationTargetViewTest, TheNatureOfDistressShowsByItsCode)
{
    open();
    struct Case { int code; char const* label; char const* tooltip; };
    // Code 9 shows a short label and a longer tooltip. Code 11 yields empty text in both, and with
    // it the label and the end button hide.
    Case const cases[] = {{0, "Fire, explosion", "Fire, explosion"},
                          {9, "Pirate/Armed attack", "Pirate Attack/Armed robbery"},
                          {12, "EPIRB transmission (EPIRB)", "Radiation of a distress beacon (EPIRB)"},
                          {11, "", ""}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        showTarget({{"mmsi", 257112340ull}, {"distCode", c.code}});
        // The MMSI is the same in every case, so showTarget returns at once. The test therefore
        // waits on the label itself.
        ASSERT_TRUE(testsupport::waitFor([&] { return text("uswNatureLabel") == c.label; }, "the label"));
        EXPECT_EQ(child("uswNatureTooltip")->property("text").toString(), c.tooltip);
        bool const shown = QString(c.label) != "";
        EXPECT_EQ(visible("uswNatureLabel"), shown);
        EXPECT_EQ(visible("uswEndDistressButton"), shown);
    }
}

TEST_F(UswStationTargetViewTest, TheLabelFlashesAndTheOfficerEndsTheDistress)
{
    open();
    showTarget({{"mmsi", 257112340ull}, {"distCode", 5}});
    QObject* label = child("uswNatureLabel");
    QVariant const first = label->property("color");
    // The first colour read serves as the reference. Any later different colour shows that the
    // label is flashing.
    EXPECT_TRUE(testsupport::waitFor([&] { return label->property("color") != first; }, "the label flashes"));

    QObject* dialog = child("uswEndDistressDialog");
    emitSignal(child("uswEndDistressButton"), "clicked");
    ASSERT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title").toString(), "End the distress?");
    EXPECT_EQ(dialog->property("applyText").toString(), "End");
    // Cancel must close the dialog without calling stopSelectedTargetDistress, so `ended` stays at
    // 0.
    emitSignal(dialog, "cancel");
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "cancel closes"));
    EXPECT_EQ(m_station->property("ended").toInt(), 0);

    emitSignal(child("uswEndDistressButton"), "clicked");
    // Apply must call stopSelectedTargetDistress exactly once (ended goes from 0 to 1) and then
    // close the dialog.
    emitSignal(dialog, "apply");
    EXPECT_EQ(m_station->property("ended").toInt(), 1);
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "end closes"));
}

TEST_F(UswStationTargetViewTest, TheFooterOpensTheTargetsTable)
{
    open();
    showTarget({{"mmsi", 257112340ull}});
    // modeSet is first set to 1, so the button's reset of it to 0 can be seen.
    m_table->setProperty("modeSet", 1);
    emitSignal(child("uswTargetsTableButton"), "clicked");
    EXPECT_EQ(m_table->property("modeSet").toInt(), 0);
    // The root's basement object records the names of the widgets it was asked to show. Exactly
    // one name is expected here.
    QObject* basement = harness.root()->property("basement").value<QObject*>();
    ASSERT_NE(basement, nullptr);
    EXPECT_EQ(basement->property("shown").toStringList(), QStringList{"TargetsTableWidget"});
}

} // namespace
