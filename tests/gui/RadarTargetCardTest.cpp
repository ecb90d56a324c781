// The card of the selected ARPA target: the TCPA texts, the map of the selected target with bad
// values left out, the engine record's map, and the view: polling while an ARPA target is
// selected, the field formats and the reference-target caption.

#include "CapturingLogger.h"
#include "TargetViewFixture.h"
#include "vessel/RadarTargetModel.h"
#include "vessel/Targets.h"

#include <TextLayout.h>

#include <QJSValue>
#include <QQuickItem>
#include <QtTest/QTest>

#include <cmath>
#include <limits>

using velmora::ecs::gui::RadarTargetModel;

namespace {

// Serves as a missing value: a NaN TCPA gives an empty text, and a NaN longitude drops both
// coordinates from the record map.
double const kNaN = std::numeric_limits<double>::quiet_NaN();

// A target of the tracker that answers the attributes it was given.
class ArpaTarget : public ITarget {
public:
    // Attributes are looked up by code in getAttributeValue. A default position is invalid, so
    // getPosition then returns false and the model gets no coordinates.
    explicit ArpaTarget(std::map<int, QVariant> attributes, QGeoCoordinate position = {})
        : m_attributes(std::move(attributes)), m_position(position)
    {
    }
    // Equality is identity, so two ArpaTargets with the same attributes are still different
    // targets.
    bool isEqual(std::shared_ptr<ITarget> const& other) const override { return other.get() == this; }
    // Every instance reports type 1 and id 7, so the tests differ only in attributes and position.
    int getType() const override { return 1; }
    bool getId(unsigned long& id) const override
    {
        id = 7;
        return true;
    }
    bool getPosition(QGeoCoordinate& position) const override
    {
        position = m_position;
        return m_position.isValid();
    }
    // Returns false for a code that is not in the map, and the model treats that as the attribute
    // not being reported. A value that is present is handed out as stored, whatever its type, so a
    // string or NaN under a numeric code reaches the model unfiltered.
    bool getAttributeValue(int code, QVariant& value) const override
    {
        auto const found = m_attributes.find(code);
        if (found == m_attributes.end())
            return false;
        value = found->second;
        return true;
    }
    bool resetPastTrack() override { return true; }
    QString getSourceName() const override { return {}; }

private:
    std::map<int, QVariant> m_attributes;
    QGeoCoordinate m_position;
};

TEST(RadarTargetTcpa, MinutesAndSecondsOnTheCardAndInTheRecordForm)
{
    struct Case {
        double minutes;
        char const* card;
        char const* record;
    };
    // The record form differs from the card form only in spacing, and only for values not below
    // zero. Negative values read the same in both forms, and non-finite values give an empty
    // string in both.
    Case const cases[] = {
        {0.0, "0 min 0 sec", "0min 0 sec"},
        {2.3, "2 min 18 sec", "2min 18sec"},
        {5.0, "5 min 0 sec", "5min 0 sec"},
        {2.999, "3 min 0 sec", "3min 0 sec"},
        {-2.999, "-3 min 0 sec", "-3 min 0 sec"},
        {-2.001, "-2 min 0 sec", "-2 min 0 sec"},
        {-2.3, "-2 min 18 sec", "-2 min 18 sec"},
        {-3.0, "-3 min 0 sec", "-3 min 0 sec"},
        // A passed closest approach keeps its sign below a minute.
        {-0.5, "-0 min 30 sec", "-0 min 30 sec"},
        {-0.9999, "-1 min 0 sec", "-1 min 0 sec"},
        {kNaN, "", ""},
        {std::numeric_limits<double>::infinity(), "", ""},
    };
    for (Case const& c : cases) {
        // The input is streamed into the failure message so that a failing case names its value.
        EXPECT_EQ(RadarTargetModel::tcpaText(c.minutes), c.card) << c.minutes;
        EXPECT_EQ(RadarTargetModel::tcpaText(c.minutes, RadarTargetModel::TcpaForm::Record), c.record) << c.minutes;
    }
}

// A default ARPATargetInfo still yields every key, each with a placeholder: an empty name,
// 4294967295 (the largest 32-bit unsigned value) as the number, NaN for the numeric fields, and a
// target that counts as lost and is not a reference.
TEST(RadarTargetRecord, EveryKeyIsThereWithItsPlaceholder)
{
    QVariantMap const empty = RadarTargetModel::arpaTargetInfoToMap({});
    EXPECT_EQ(empty.value("name"), QString());
    EXPECT_EQ(empty.value("number").toUInt(), 4294967295u);
    for (char const* key : {"cpa", "cog", "sog", "brgTrue", "brgRel", "dist"})
        EXPECT_TRUE(std::isnan(empty.value(key).toDouble())) << key;
    EXPECT_EQ(empty.value("lat"), QString());
    EXPECT_EQ(empty.value("isLost"), true);
    EXPECT_EQ(empty.value("isRef"), false);
    EXPECT_EQ(empty.value("refValue").toUInt(), 0u);
    EXPECT_EQ(empty.value("tcpa"), QString());
    // Only the presence of "sostoyanie" is checked, not its value.
    EXPECT_TRUE(empty.contains("sostoyanie"));

    // Fields not set here keep their defaults. Only name, number, TCPA, the coordinates and isLost
    // are checked against the map.
    ARPATargetInfo info;
    // The UTF-32 name must reach the QString with its non-ASCII letter intact.
    info.name = U"TRACK Å";
    info.number = 12;
    info.tcpa = 2.3;
    info.lat = 59.5;
    info.lon = kNaN;
    info.isLost = false;
    QVariantMap const map = RadarTargetModel::arpaTargetInfoToMap(info);
    EXPECT_EQ(map.value("name"), QString::fromUtf8("TRACK Å"));
    EXPECT_EQ(map.value("number").toUInt(), 12u);
    // The record form is used here, so 2.3 minutes reads "2min 18sec" rather than the card's "2
    // min 18 sec".
    EXPECT_EQ(map.value("tcpa"), "2min 18sec");
    EXPECT_EQ(map.value("lat"), QString()) << "a NaN longitude leaves both out";
    EXPECT_EQ(map.value("isLost"), false);
}

// The model reaches the targets only through the access function. That function returns nullptr
// once a test clears m_hasTargets, so one test can cover a missing targets store without
// rebuilding the model.
class RadarTargetModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_model.setTargetsAccess([this] { return m_hasTargets ? &m_targets : nullptr; });
    }
    // Built with nullptr. The tests only select targets on it and read them back through the
    // model.
    velmora::ecs::vessel::Targets m_targets{nullptr};
    bool m_hasTargets = true;
    RadarTargetModel m_model;
};

// Only usable values become keys. The infinite value, the NaN and the string "far" give no key.
// Position, name, number, CPA, COG, status, the reference flag and its value pass through, and
// TCPA is formatted in the card form: 2.3 becomes "2 min 18 sec".
TEST_F(RadarTargetModelTest, TheSelectedTargetsAttributesWithBadNumbersLeftOut)
{
    m_targets.selectTargetInt(std::make_shared<ArpaTarget>(
        std::map<int, QVariant>{{52043, "ECHO 3"}, {52070, 3}, {52047, 0.75}, {52048, 2.3}, {52002, 5.2},
                                {52006, std::numeric_limits<double>::infinity()}, {52044, kNaN}, {52046, "far"},
                                {52083, 3u}, {52071, true}, {52072, 5u}},
        QGeoCoordinate(59.25, 10.5)));
    QVariantMap const data = m_model.getSelectedTargetData();
    QVariantMap const expected{{"lat", 59.25},   {"lon", 10.5},     {"name", "ECHO 3"}, {"number", 3},
                               {"cpa", 0.75},    {"cog", 5.2},      {"Status", 3u},     {"isRef", true},
                               {"refValue", 5u}, {"tcpa", "2 min 18 sec"}};
    EXPECT_EQ(data, expected);

    // A target with no attributes and an invalid position still gets a "tcpa" key reading "N/D",
    // and no other key.
    m_targets.selectTargetInt(std::make_shared<ArpaTarget>(std::map<int, QVariant>{}));
    EXPECT_EQ(m_model.getSelectedTargetData(), (QVariantMap{{"tcpa", "N/D"}}));
}

// The card reads CPA and TCPA as the targets table and the AIS page read them: a closest point
// already passed is "---" for both, not the range of the moment beside a TCPA below zero.
TEST_F(RadarTargetModelTest, APassedClosestApproachReadsAsTheTableReadsIt)
{
    struct Case {
        char const* what;
        QVariant cpa;
        QVariant tcpa;
        QVariant expectedCpa; // invalid: no "cpa" key
        char const* expectedTcpa;
    };
    // Any TCPA below zero, even -0.01 min, turns both fields into "---", whatever the CPA and even
    // with no CPA at all. A TCPA of exactly 0 still counts as closing. A missing TCPA reads "N/D",
    // and the CPA then passes through unchanged.
    Case const cases[] = {
        {"closing", 0.86, 2.3, 0.86, "2 min 18 sec"},
        {"passed ten minutes ago", 1.70, -9.93, "---", "---"},
        {"passed just now", 0.86, -0.01, "---", "---"},
        {"passed without a CPA", QVariant(), -3.0, "---", "---"},
        {"at the closest point", 0.86, 0.0, 0.86, "0 min 0 sec"},
        {"neither told", QVariant(), QVariant(), QVariant(), "N/D"},
        {"a CPA without TCPA", 0.86, QVariant(), 0.86, "N/D"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int, QVariant> attributes;
        // Only valid values become attributes, so an invalid QVariant in a case means the target
        // does not report that attribute at all.
        if (c.cpa.isValid())
            attributes[52047] = c.cpa;
        if (c.tcpa.isValid())
            attributes[52048] = c.tcpa;
        m_targets.selectTargetInt(std::make_shared<ArpaTarget>(attributes));
        QVariantMap const data = m_model.getSelectedTargetData();
        // value() returns an invalid QVariant for a missing key, which is how the "no cpa key"
        // cases compare equal.
        EXPECT_EQ(data.value("cpa"), c.expectedCpa) << data.value("cpa").toString().toStdString();
        EXPECT_EQ(data.value("tcpa").toString().toStdString(), c.expectedTcpa);
    }
}

// Each failure path logs its own error and returns an empty map. At first the store exists but
// nothing is selected, so the missing selected target is reported. After m_hasTargets is cleared,
// the access function yields nullptr and the missing store is reported.
TEST_F(RadarTargetModelTest, NoSelectionOrNoTargetsGiveAnEmptyMapAndSaySo)
{
    EXPECT_TRUE(m_model.getSelectedTargetData().isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "selected target is nullptr"));
    m_hasTargets = false;
    EXPECT_TRUE(m_model.getSelectedTargetData().isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "targets is nullptr"));
}

class RadarTargetViewTest : public guitest::TargetViewFixture {
protected:
    void SetUp() override
    {
        TargetViewFixture::SetUp();
        m_model = useModel("RadarTargetModel",
                           "QtObject { property var selected: ({}); property int reads: 0; property int detailed: 0\n"
                           "function getSelectedTargetData() { ++reads; return selected }\n"
                           "function openTargetDetailedInfoPage() { ++detailed } }");
    }
    void open() { TargetViewFixture::open(QStringLiteral("RadarTargetWidget.qml"), 500, "qrc:/common/qml/Radar/"); }
    int reads() const { return m_model->property("reads").toInt(); }

    QObject* m_model = nullptr;
};

// Before any selection the card shows its no-target item and reads nothing. select(1) starts
// reads, select(0) brings back the no-target item and stops them, and a second select(1) resumes
// them.
TEST_F(RadarTargetViewTest, OnlyAnArpaSelectionIsPolledAndAnotherShowsNoTarget)
{
    open();
    EXPECT_TRUE(visible("radarNoTarget"));
    EXPECT_EQ(reads(), 0);
    select(1);
    EXPECT_TRUE(testsupport::waitFor([&] { return reads() >= 1; }, "the first read"));
    EXPECT_FALSE(visible("radarNoTarget"));
    select(0);
    EXPECT_TRUE(visible("radarNoTarget"));
    // The count taken here is the baseline: any read counted during the 1.3 s wait would mean
    // polling went on after select(0).
    int const stopped = reads();
    QTest::qWait(1300);
    EXPECT_EQ(reads(), stopped);
    select(1);
    EXPECT_TRUE(testsupport::waitFor([&] { return reads() > stopped; }, "polling again"));
}

TEST_F(RadarTargetViewTest, NoTargetTextStaysInsideANarrowPanel)
{
    open();
    auto* card = qobject_cast<QQuickItem*>(m_page);
    ASSERT_NE(card, nullptr);
    // The card fills its panel; a panel narrower than the text in one line.
    QQuickItem panel(card->parentItem());
    // The card is moved into a 150 px wide panel, so the label must wrap into more than one line
    // within that width rather than run past it.
    panel.setSize({150, 500});
    card->setParentItem(&panel);
    QObject* label = child("radarNoTargetText");
    QCoreApplication::processEvents();
    EXPECT_LE(label->property("width").toReal(), 150);
    EXPECT_LE(label->property("contentWidth").toReal(), label->property("width").toReal());
    EXPECT_GT(label->property("lineCount").toInt(), 1);
    // The card is detached from the panel, which lives on the stack and is destroyed when the test
    // ends.
    card->setParentItem(nullptr);
}

// At 1280x800 the side column holds about half the card: the card scrolls to its status.
TEST_F(RadarTargetViewTest, AShortColumnScrollsToTheLastField)
{
    open();
    // Status 1 is shown as "Lost", and the wait below uses that to know the card has read this
    // map.
    m_model->setProperty("selected", QVariantMap{{"cog", 45.0}, {"Status", 1}, {"number", 4}});
    select(1);
    ASSERT_TRUE(testsupport::waitFor([&] { return text("radarTargetStatus") == "Lost"; }, "the card reads the target"));
    auto* card = qobject_cast<QQuickItem*>(m_page);
    QQuickItem panel(card->parentItem());
    panel.setSize({150, 230});
    card->setParentItem(&panel);
    // The card is sized explicitly to the 150×230 panel, so its table gets less height than it
    // needs and must scroll to bring radarTargetStatus, its last field, into view.
    card->setSize(panel.size());
    EXPECT_TRUE(scrollsToItsEnd(panel.size(), "radarTargetTable", {"radarTargetStatus"}));
    card->setParentItem(nullptr);
}

// At 1280x800 the side column is 150 px wide: a long value ("-13 min 46 sec") shows whole in its
// column, beside its caption; a value with room keeps the card's size.
TEST_F(RadarTargetViewTest, ALongValueShowsWholeInANarrowColumn)
{
    open();
    auto* card = qobject_cast<QQuickItem*>(m_page);
    QQuickItem panel(card->parentItem());
    panel.setSize({150, 600});
    card->setParentItem(&panel);
    card->setSize(panel.size());
    struct Case {
        char const* tcpa;
        // Says whether the value must be drawn at a smaller pixel size than its font asks for.
        bool shrinks;
    };
    for (Case const c : {Case{"-13 min 46 sec", true}, Case{"-1 min 6 sec", false}}) {
        m_model->setProperty("selected", QVariantMap{{"tcpa", c.tcpa}, {"number", 4}});
        select(1);
        ASSERT_TRUE(testsupport::waitFor([&] { return text("radarTargetTcpa") == c.tcpa; }, c.tcpa));
        auto* value = qobject_cast<QQuickItem*>(child("radarTargetTcpa"));
        auto* caption = qobject_cast<QQuickItem*>(child("radarTargetTcpaCaption"));
        QCoreApplication::processEvents();
        // What is drawn: the painted text from the label's left edge, in the card's coordinates.
        QRectF const drawn = value->mapRectToItem(
            card, QRectF(0, 0, value->property("contentWidth").toReal(), value->property("contentHeight").toReal()));
        QRectF const captionDrawn = caption->mapRectToItem(
            card, QRectF(0, 0, caption->property("contentWidth").toReal(), caption->property("contentHeight").toReal()));
        // Together these four checks say the value is whole: it ends inside the card, does not
        // overlap its caption's painted text, stays on one line and is not elided.
        EXPECT_LE(drawn.right(), card->width()) << c.tcpa << " ends at " << drawn.right();
        EXPECT_FALSE(drawn.intersects(captionDrawn)) << c.tcpa;
        EXPECT_EQ(value->property("lineCount").toInt(), 1) << c.tcpa;
        EXPECT_FALSE(value->property("truncated").toBool()) << c.tcpa;
        // The size the fitted text is drawn at.
        qreal const pixelSize = value->property("fontInfo").value<QJSValue>().property("pixelSize").toNumber();
        qreal const asked = value->property("font").value<QFont>().pixelSize();
        // Only the long value is fitted by shrinking. The short one must keep the requested size,
        // so text that already fits is not made smaller.
        if (c.shrinks)
            EXPECT_LT(pixelSize, asked) << c.tcpa;
        else
            EXPECT_EQ(pixelSize, asked) << c.tcpa;
    }
    card->setParentItem(nullptr);
}

// A track's name comes from the radar's sentences: tags in it are shown as they stand.
TEST_F(RadarTargetViewTest, ANameWithMarkupIsShownAsPlainText)
{
    open();
    m_model->setProperty("selected", QVariantMap{{"name", "<b>TRACK</b><img src=\"/tmp/x.png\">"}, {"number", 4}});
    select(1);
    ASSERT_TRUE(testsupport::waitFor([&] { return text("radarTargetName") == "<b>TRACK</b><img src=\"/tmp/x.png\">"; },
                                     "the card reads the target"));
    // showsMarkup false means the tags were drawn as characters, not applied as bold text or an
    // image.
    EXPECT_FALSE(testsupport::showsMarkup(qobject_cast<QQuickItem*>(child("radarTargetName"))));
}

TEST_F(RadarTargetViewTest, FieldsInTheOperatorsUnitsWithPlaceholders)
{
    open();
    struct Case {
        double cog;
        char const* text;
    };
    // Padded after rounding: 99.96 reads "100.0°", not "0100.0°".
    for (Case const c : {Case{5.2, "005.2°"}, Case{45.0, "045.0°"}, Case{123.44, "123.4°"}, Case{99.96, "100.0°"},
                         Case{9.96, "010.0°"}, Case{9.94, "009.9°"}}) {
        // Each pass sets a new map and selects again, then waits for the COG text, because the
        // card only takes the map on its next read. Worked examples: 9.96 rounds to 10.0 and is
        // padded to "010.0°", 9.94 gives "009.9°", and 123.44 gives "123.4°".
        m_model->setProperty("selected", QVariantMap{{"cog", c.cog}, {"cpa", 1.5}, {"sog", 12.25}, {"Status", 1},
                                                     {"tcpa", "2 min 18 sec"}, {"number", 4}});
        select(1);
        EXPECT_TRUE(testsupport::waitFor([&] { return text("radarTargetCog") == c.text; }, c.text));
    }
    // These fields come from the last map: CPA in NM with two decimals, SOG in knots with one
    // decimal (12.25 → "12.3 kn"), and status 1 as "Lost".
    EXPECT_EQ(text("radarTargetCpa"), "1.50 NM");
    EXPECT_EQ(text("radarTargetSog"), "12.3 kn");
    EXPECT_EQ(text("radarTargetTcpa"), "2 min 18 sec");
    EXPECT_EQ(text("radarTargetStatus"), "Lost");
    EXPECT_EQ(text("radarTargetNumberCaption"), "Number:");
    // Keys missing from the map show "N/D", here name, distance, true bearing and latitude.
    EXPECT_EQ(text("radarTargetName"), "N/D");
    for (char const* field : {"radarTargetDist", "radarTargetBrgTrue", "radarTargetLat"})
        EXPECT_EQ(text(field), "N/D") << field;

    // A closest point already passed.
    m_model->setProperty("selected", QVariantMap{{"cpa", "---"}, {"tcpa", "---"}, {"brgRel", 99.96}, {"number", 4}});
    // The "---" strings from the model are shown as they are. The relative bearing 99.96 is
    // formatted like COG, as "100.0°".
    EXPECT_TRUE(testsupport::waitFor([&] { return text("radarTargetCpa") == "---"; }, "the passed CPA"));
    EXPECT_EQ(text("radarTargetTcpa"), "---");
    EXPECT_EQ(text("radarTargetBrgRel"), "100.0°");

    // No select() is needed because polling picks up the new map. This map has no tcpa, so TCPA
    // falls back to "N/D".
    m_model->setProperty("selected", QVariantMap{{"isRef", true}, {"refValue", 5}});
    EXPECT_TRUE(testsupport::waitFor([&] { return text("radarTargetNumberCaption") == "Number:; (R):5"; },
                                     "the reference caption"));
    EXPECT_EQ(text("radarTargetTcpa"), "N/D");
    // refValue alone does not change the caption. "; (R):5" is appended only while isRef is true.
    m_model->setProperty("selected", QVariantMap{{"isRef", false}, {"refValue", 5}});
    EXPECT_TRUE(testsupport::waitFor([&] { return text("radarTargetNumberCaption") == "Number:"; },
                                     "the plain caption"));
}

} // namespace
