// The component library: every component loads cleanly, the style follows the palette, and the
// controls behave as their owners rely on.

#include "HarnessTest.h"

#include "core/App.h"

#include "settings/EcsSettings.h"

#include <QuickItems.h>
#include <TestSupport.h>

#include <QColor>
#include <QDirIterator>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <vector>

using guitest::QmlHarness;

namespace {

using ComponentsTest = guitest::HarnessTest;

// A settings store as the setting-bound controls see it.
class FakeStore : public QObject {
    Q_OBJECT
public:
    QVariantMap values;
    int writes = 0;
    Q_INVOKABLE QVariant getSetting(int key) const { return values.value(QString::number(key)); }
    Q_INVOKABLE void setSetting(int key, QVariant const& value)
    {
        ++writes;
        values[QString::number(key)] = value;
        emit settingChanged(key, value);
    }
signals:
    void settingChanged(int setting, QVariant value);
};

TEST_F(ComponentsTest, EveryComponentFileLoadsWithoutWarning)
{
    // A store registers the module "vlm.settings", which the licence notice imports; the
    // application object registers "ApplicationType", which the privileges button imports.
    velmora::ecs::App::GetInstance();
    testsupport::TempDir folder;
    velmora::ecs::settings::EcsSettings const store(folder.path(), nullptr);
    QStringList files;
    QDirIterator it(QStringLiteral(":/common/qml/Components"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // The table and tree styles need a view; the table tests load them on theirs.
    while (it.hasNext()) {
        QString const file = it.next();
        if (!file.contains("/ComponentStyle/"))
            files << file;
    }
    files.sort();
    ASSERT_GT(files.size(), 20);
    expectEachLoads(files);
}

// A dialog the window does not show at start is made the first time it is wanted, once, under its
// parent and with its name; it keeps what was set on it, and closing one never made makes nothing.
TEST_F(ComponentsTest, OnDemandMakesItsViewOnceWhenFirstWanted)
{
    QObject* holder = create("OnDemand.qml", {{"source", "qrc:/common/qml/Components/Dialogs/SimpleDialog.qml"},
                                              {"name", "askDialog"},
                                              {"parentItem", QVariant::fromValue<QObject*>(harness.root())}});
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(testsupport::findItem(harness.root(), "askDialog"), nullptr);
    EXPECT_FALSE(holder->property("visible").toBool());
    QMetaObject::invokeMethod(holder, "close");
    EXPECT_EQ(holder->property("item").value<QObject*>(), nullptr) << "closing made it";

    QMetaObject::invokeMethod(holder, "open");
    auto* dialog = holder->property("item").value<QQuickItem*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(testsupport::findItem(harness.root(), "askDialog"), dialog);
    EXPECT_EQ(dialog->parentItem(), harness.root());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(holder->property("visible").toBool());
    dialog->setProperty("title", "Stop the engine?");
    QMetaObject::invokeMethod(holder, "close");
    EXPECT_TRUE(testsupport::waitFor([holder] { return !holder->property("visible").toBool(); }, "closed"));
    EXPECT_EQ(call(holder, "get").value<QObject*>(), dialog) << "made a second time";
    EXPECT_EQ(dialog->property("title").toString(), "Stop the engine?");
    delete holder;
    delete dialog;

    // A file that cannot be made says so and makes nothing.
    testsupport::expectWarning(QRegularExpression("cannot make missingDialog"));
    QObject* missing = create("OnDemand.qml", {{"source", "qrc:/common/qml/Components/Dialogs/NoSuchDialog.qml"},
                                               {"name", "missingDialog"},
                                               {"parentItem", QVariant::fromValue<QObject*>(harness.root())}});
    ASSERT_NE(missing, nullptr);
    QMetaObject::invokeMethod(missing, "open");
    EXPECT_EQ(missing->property("item").value<QObject*>(), nullptr);
    EXPECT_FALSE(missing->property("visible").toBool());
    delete missing;
}

TEST_F(ComponentsTest, StyleRolesFollowThePaletteIndex)
{
    struct Case { int palette; char const* background; char const* name; };
    for (Case const& c : {Case{0, "#a0c7bd", "Day"}, Case{1, "#547f79", "Dusk"}, Case{2, "#486b64", "Night"},
                          Case{5, "#486b64", "Night"}, Case{-1, "#486b64", "Night"}}) {
        harness.setPalette(c.palette);
        EXPECT_EQ(harness.evaluate("styles.controls.colorBackground").value<QColor>(), QColor(c.background))
            << c.palette;
        EXPECT_EQ(harness.evaluate("styles.paletteString").toString(), c.name) << c.palette;
    }
    harness.setPalette(0);
    EXPECT_EQ(harness.evaluate("styles.bottomWidget.colorChartFill").value<QColor>(), QColor("#B090C0CC"));
    EXPECT_EQ(harness.evaluate("styles.sideWidget.colorTextRed").value<QColor>(), QColor("#FF4000"));
    EXPECT_EQ(harness.evaluate("styles.voyageWidget.colorSeparator").value<QColor>(),
              harness.evaluate("styles.voyageWidget.colorNameText").value<QColor>());
}

TEST_F(ComponentsTest, PaletteChangeRecoloursALiveComponent)
{
    QObject* button = create("ButtonSelka.qml", {{"text", "Apply"}});
    ASSERT_TRUE(button);
    auto background = [&] { return button->property("background").value<QObject*>()->property("color").value<QColor>(); };
    EXPECT_EQ(background(), QColor("#00796E"));
    harness.setPalette(2);
    EXPECT_EQ(background(), QColor("#166457"));
    harness.setPalette(1);
    EXPECT_EQ(background(), QColor("#067C68"));
}

TEST_F(ComponentsTest, SharedScriptTexts)
{
    struct Case { char const* function; QVariant argument; QVariant expected; };
    for (Case const& c : {
             Case{"latString", 59.5, "59°30.000'N"},
             Case{"latString", -0.5, "00°30.000'S"},
             Case{"latString", 0, "00°00.000'N"},
             Case{"latString", -5.25, "05°15.000'S"},
             Case{"latString", 59.9999999, "60°00.000'N"},
             Case{"latString", "12.5", "12°30.000'N"},
             Case{"lonString", 5.25, "005°15.000'E"},
             Case{"lonString", -120.75, "120°45.000'W"},
             Case{"lonString", -0.25, "000°15.000'W"},
             Case{"lonString", 9.9999999, "010°00.000'E"},
             Case{"toCourseFormat", 5.25, "005.3°"},
             Case{"toCourseFormat", 45, "045.0°"},
             Case{"toCourseFormat", 123.44, "123.4°"},
             Case{"toCourseFormat", 9.96, "010.0°"},
             Case{"toCourseFormat", 359.96, "000.0°"},
             Case{"toCourseFormat", 359.95, "000.0°"},
             Case{"toCourseFormat", 359.94, "359.9°"},
             Case{"toCourseFormat", -0.04, "000.0°"},
             Case{"toCourseFormat", 720, "000.0°"},
         }) {
        QVariant result;
        QMetaObject::invokeMethod(harness.root(), "callMethod", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, c.function), Q_ARG(QVariant, c.argument));
        EXPECT_EQ(result.toString(), c.expected.toString()) << c.function << " " << c.argument.toString().toStdString();
    }
    struct Number { char const* function; QVariant argument; double expected; };
    for (Number const& c : {
             Number{"convertKnToKmH", 10, 18.52},
             Number{"convertMetersToMiles", 1852, 1},
             Number{"convertMilesToKab", "1.5", 15},
             Number{"convertMilesToMeters", 1, 1852},
             Number{"convertKmToNM", 1.852, 1},
             Number{"convertMeterToFoot", 1, 3.2808},
         }) {
        QVariant result;
        QMetaObject::invokeMethod(harness.root(), "callMethod", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, c.function), Q_ARG(QVariant, c.argument));
        EXPECT_NEAR(result.toDouble(), c.expected, 1e-9) << c.function;
    }
}

TEST_F(ComponentsTest, SpinBoxClampsCommitsAndDisablesItsButtons)
{
    QObject* spin = create("SpinBoxSelka.qml", {{"from", 0}, {"to", 999}, {"decimals", 1}});
    ASSERT_TRUE(spin);
    struct Case { char const* typed; char const* shown; double value; };
    for (Case const& c : {Case{"1000", "999.0", 999}, Case{"12.345", "12.3", 12.3}, Case{"-5", "0.0", 0}}) {
        spin->setProperty("displayValue", c.typed);
        call(spin, "commit");
        EXPECT_EQ(spin->property("displayValue").toString(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(spin->property("value").toDouble(), c.value) << c.typed;
    }
    auto enabled = [&](char const* name) { return spin->findChild<QObject*>(name)->property("enabled").toBool(); };
    spin->setProperty("displayValue", "999.0");
    EXPECT_FALSE(enabled("plusButton"));
    EXPECT_TRUE(enabled("minusButton"));
    spin->setProperty("displayValue", "0.0");
    EXPECT_FALSE(enabled("minusButton"));
    // A blank box steps too: up from the lower end, down from the upper end.
    spin->setProperty("displayValue", "-");
    EXPECT_TRUE(enabled("minusButton"));
    EXPECT_TRUE(enabled("plusButton"));
    call(spin, "stepBy", 0.1);
    EXPECT_EQ(spin->property("displayValue").toString(), "0.0");
    spin->setProperty("displayValue", "");
    call(spin, "stepBy", -0.1);
    EXPECT_EQ(spin->property("displayValue").toString(), "999.0");
}

using testsupport::nothingChangedSaid;
using testsupport::textInputOf;

// Types the text key by key into the entry's emptied input and presses Return.
void typeAndReturn(QQuickView* view, QQuickItem* entry, QString const& text)
{
    QQuickItem* input = textInputOf(entry);
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    input->setProperty("text", QString());
    for (QChar const key : text)
        QTest::keyClick(view, key.toLatin1());
    QTest::keyClick(view, Qt::Key_Return);
}

// Types the text key by key, or pastes it, over the whole text of the input, and presses Return.
void enterOverAll(QQuickView* view, QQuickItem* input, char const* text, bool pasted)
{
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    QMetaObject::invokeMethod(input, "selectAll");
    if (pasted) {
        testsupport::pasteText(view, QString::fromLatin1(text));
    } else {
        for (char const* key = text; *key; ++key)
            QTest::keyClick(view, *key);
        if (!*text)
            QTest::keyClick(view, Qt::Key_Backspace);
    }
    QTest::keyClick(view, Qt::Key_Return);
}

// A number typed past an end of a box's range commits that end and shows it: the box takes every
// digit instead of refusing the one that took the number past the end (1000 became 100, then 150).
TEST_F(ComponentsTest, ANumberTypedPastAnEndCommitsThatEnd)
{
    struct Case { double from; double to; int decimals; char const* typed; char const* shown; };
    for (Case const& c : {Case{150, 960, 0, "1000", "960"}, Case{1, 60, 0, "100", "60"},
                          Case{150, 960, 0, "99", "150"}, Case{-999.9, 999.9, 1, "-12345.67", "-999.9"},
                          Case{1024, 65535, 0, "65536", "65535"}, Case{0, 99, 1, "7.25", "7.3"}}) {
        SCOPED_TRACE(c.typed);
        auto* spin = qobject_cast<QQuickItem*>(
            create("SpinBoxSelka.qml", {{"from", c.from}, {"to", c.to}, {"decimals", c.decimals}}));
        ASSERT_TRUE(spin);
        typeAndReturn(harness.view(), spin, c.typed);
        EXPECT_EQ(spin->property("displayValue").toString(), c.shown);
        EXPECT_DOUBLE_EQ(spin->property("value").toDouble(), QString(c.shown).toDouble());
        delete spin;
    }
    // The slider's value field alike, also when the value stood at that end already.
    auto* slider = qobject_cast<QQuickItem*>(create("SliderSelka.qml", {{"from", 20}, {"to", 80}, {"value", 50}}));
    ASSERT_TRUE(slider);
    for (char const* typed : {"100", "150"}) {
        typeAndReturn(harness.view(), slider, typed);
        EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 80) << typed;
        EXPECT_EQ(textInputOf(slider)->property("text").toString(), "80") << typed;
    }
}

// A figure typed or pasted into a number box or the slider's field commits a finite number the box
// then shows, rounded to the box's decimals (150.5 in a whole-number box is 151), or keeps the value
// it had and says beside it that nothing was changed: a group separator, an exponent or a blank is
// no number, the whole entry refused. A typed comma or "e" was dropped and the digits around it
// joined ("1e3" committed 13, "150.5" 1505), an emptied box committed 0 or the bottom of its range,
// a pasted "1,000" 150 in a 150-960 box.
TEST_F(ComponentsTest, AFigureTypedOrPastedCommitsOnlyAFiniteNumber)
{
    char const* const kept = nullptr; // the box keeps its value
    struct Row {
        char const* text;
        char const* shown; // and committed
    };
    struct Box {
        double from;
        double to;
        int decimals;
        char const* start;
        std::vector<Row> rows;
    };
    for (Box const& box :
         {Box{150, 960, 0, "300",
              {{"1,000", kept}, {"1,000.5", kept}, {"12,345", kept}, {"1e3", kept}, {"3 00", kept}, {"-0", "150"},
               {"", kept}, {"150.5", "151"}, {"299.5", "300"}, {"412.49", "412"}}},
          Box{-999.9, 999.9, 1, "12.5",
              {{"1,000", kept}, {"1,000.5", kept}, {"12,345", kept}, {"1e3", kept}, {"-0", "0.0"}, {"", kept},
               {"0.25", "0.3"}, {"-0.25", "-0.3"}, {"1.2.3", kept}}}}) {
        for (Row const& r : box.rows) {
            for (bool const pasted : {false, true}) {
                if (pasted && !*r.text)
                    continue; // an empty clipboard pastes nothing
                SCOPED_TRACE(QStringLiteral("%1 to %2: %3 \"%4\"")
                                 .arg(box.from)
                                 .arg(box.to)
                                 .arg(pasted ? "pasted" : "typed", r.text)
                                 .toStdString());
                auto* spin = qobject_cast<QQuickItem*>(
                    create("SpinBoxSelka.qml", {{"from", box.from}, {"to", box.to}, {"decimals", box.decimals}}));
                ASSERT_TRUE(spin);
                spin->setProperty("displayValue", box.start);
                call(spin, "commit");
                enterOverAll(harness.view(), textInputOf(spin), r.text, pasted);
                char const* const shown = r.shown ? r.shown : box.start;
                EXPECT_EQ(spin->property("displayValue").toString(), shown);
                double const value = spin->property("value").toDouble();
                EXPECT_TRUE(std::isfinite(value));
                EXPECT_DOUBLE_EQ(value, QString::fromLatin1(shown).toDouble());
                EXPECT_EQ(nothingChangedSaid(spin), r.shown ? ""
                                                   : *r.text ? "Not a number: nothing was changed"
                                                             : "Empty entry: nothing was changed");
                delete spin;
            }
        }
    }
    // The slider's value field alike.
    auto* slider = qobject_cast<QQuickItem*>(create("SliderSelka.qml", {{"from", 20}, {"to", 80}, {"value", 50}}));
    ASSERT_TRUE(slider);
    QQuickItem* field = textInputOf(slider);
    for (Row const& r : {Row{"1,000", kept}, Row{"12,345", kept}, Row{"1e3", kept}, Row{"-0", "20"},
                         Row{"1,000.5", kept}, Row{"", kept}, Row{"20.5", "21"}, Row{"60.4", "60"}}) {
        for (bool const pasted : {false, true}) {
            if (pasted && !*r.text)
                continue;
            SCOPED_TRACE(std::string(pasted ? "pasted \"" : "typed \"") + r.text + "\"");
            slider->setProperty("value", 50);
            enterOverAll(harness.view(), field, r.text, pasted);
            char const* const shown = r.shown ? r.shown : "50";
            EXPECT_EQ(field->property("text").toString(), shown);
            EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), QString::fromLatin1(shown).toDouble());
            EXPECT_EQ(nothingChangedSaid(slider).isEmpty(), r.shown != kept);
        }
    }
}

// An entry that is no number shows as typed and marked while the officer types it, never as the
// digits the box could read out of it.
TEST_F(ComponentsTest, AnEntryThatIsNoNumberIsShownAsTypedAndMarked)
{
    auto* spin = qobject_cast<QQuickItem*>(create("SpinBoxSelka.qml", {{"from", 0}, {"to", 5000}, {"decimals", 0}}));
    ASSERT_TRUE(spin);
    spin->setProperty("displayValue", "300");
    QQuickItem* input = textInputOf(spin);
    QColor const plain = input->property("color").value<QColor>();
    for (char const* typed : {"1e3", "1,000.5", "15a"}) {
        SCOPED_TRACE(typed);
        input->forceActiveFocus();
        QMetaObject::invokeMethod(input, "selectAll");
        for (char const* key = typed; *key; ++key)
            QTest::keyClick(harness.view(), *key);
        EXPECT_EQ(input->property("text").toString(), typed);
        EXPECT_EQ(input->property("color").value<QColor>(), QColor("#C11C1C"));
        QTest::keyClick(harness.view(), Qt::Key_Escape);
        EXPECT_EQ(input->property("text").toString(), "300");
        EXPECT_EQ(input->property("color").value<QColor>(), plain);
    }
    // A figure and the start of one are not marked.
    input->forceActiveFocus();
    QMetaObject::invokeMethod(input, "selectAll");
    for (char const* typed : {"-", ".", "150.5"}) {
        QMetaObject::invokeMethod(input, "selectAll");
        for (char const* key = typed; *key; ++key)
            QTest::keyClick(harness.view(), *key);
        EXPECT_EQ(input->property("color").value<QColor>(), plain) << typed;
    }
}

// A box the officer empties and leaves (Ctrl+A, BackSpace, a click beside it) keeps its value and
// shows it again, and the line beside it says nothing was changed: an emptied 150-960 box committed
// 150, and an emptied TCPA limit 0, which raised no alarm for a collision course.
TEST_F(ComponentsTest, AnEmptiedBoxKeepsItsValue)
{
    struct Case { double from; double to; int decimals; double value; char const* shown; };
    for (Case const& c : {Case{150, 960, 0, 300, "300"}, Case{0, 180, 1, 2, "2.0"}, Case{-180, 180, 1, -12.5, "-12.5"}}) {
        SCOPED_TRACE(c.shown);
        auto* spin = qobject_cast<QQuickItem*>(
            create("SpinBoxSelka.qml", {{"from", c.from}, {"to", c.to}, {"decimals", c.decimals}}));
        ASSERT_TRUE(spin);
        spin->setProperty("value", c.value);
        QSignalSpy commits(spin, SIGNAL(valueChanged()));
        QQuickItem* input = textInputOf(spin);
        input->forceActiveFocus();
        QTest::keyClick(harness.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(harness.view(), Qt::Key_Backspace);
        EXPECT_EQ(spin->property("displayValue").toString(), "");
        harness.root()->forceActiveFocus();
        EXPECT_FALSE(input->hasActiveFocus());
        EXPECT_EQ(spin->property("displayValue").toString(), c.shown);
        EXPECT_DOUBLE_EQ(spin->property("value").toDouble(), c.value);
        EXPECT_TRUE(commits.isEmpty());
        EXPECT_EQ(nothingChangedSaid(spin), "Empty entry: nothing was changed");
        // The panel of the box closes: the line goes with it, not left over what lies beneath.
        spin->setVisible(false);
        EXPECT_TRUE(testsupport::waitFor([&] { return nothingChangedSaid(spin).isEmpty(); }, "the line's close", 2000));
        delete spin;
    }
    // Leaving a box without a change says nothing.
    auto* spin = qobject_cast<QQuickItem*>(create("SpinBoxSelka.qml", {{"from", 150}, {"to", 960}, {"decimals", 0}}));
    ASSERT_TRUE(spin);
    spin->setProperty("value", 300);
    QQuickItem* input = textInputOf(spin);
    input->forceActiveFocus();
    harness.root()->forceActiveFocus();
    EXPECT_EQ(spin->property("displayValue").toString(), "300");
    EXPECT_EQ(nothingChangedSaid(spin), "");
    // A step from an emptied box goes from the value the box keeps, not from the bottom of its range.
    for (int const sign : {1, -1}) {
        input->forceActiveFocus();
        QTest::keyClick(harness.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(harness.view(), Qt::Key_Backspace);
        double const before = spin->property("value").toDouble();
        call(spin, "stepBy", sign);
        EXPECT_DOUBLE_EQ(spin->property("value").toDouble(), before + sign);
    }
}

// A value given to the box from outside is shown at once, within the box's range; with none the
// box opens blank.
TEST_F(ComponentsTest, SpinBoxShowsTheValueItIsGiven)
{
    QObject* spin = create("SpinBoxSelka.qml", {{"from", 0.1}, {"to", 99}, {"decimals", 1}});
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->property("displayValue").toString(), "");
    spin->setProperty("value", 2.5);
    EXPECT_EQ(spin->property("displayValue").toString(), "2.5");
    spin->setProperty("value", 7.25);
    EXPECT_EQ(spin->property("displayValue").toString(), "7.3");
    spin->setProperty("value", 500);
    EXPECT_EQ(spin->property("displayValue").toString(), "99.0");
}

// The texts of the rows of an open drop-down list.
void collectTexts(QQuickItem* item, std::vector<QQuickItem*>& texts)
{
    if (item->inherits("QQuickText"))
        texts.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

TEST_F(ComponentsTest, EveryRowOfAnOpenDropDownListShowsItsText)
{
    QObject* box = create("ComboBoxSelka.qml", {{"model", QStringList{"Waterline", "Transducer", "Keel"}}});
    ASSERT_TRUE(box);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(list);
    std::vector<QQuickItem*> texts;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            texts.clear();
            collectTexts(list, texts);
            return texts.size() == 3;
        },
        "the list's rows"));
    for (QQuickItem* text : texts) {
        SCOPED_TRACE(text->property("text").toString().toStdString());
        EXPECT_FALSE(text->property("truncated").toBool());
        EXPECT_EQ(text->property("lineCount").toInt(), 1);
        EXPECT_GE(text->height(), text->property("contentHeight").toReal());
    }
}

TEST_F(ComponentsTest, SpinBoxShowsItsLongestValueWholeBetweenItsButtons)
{
    struct Case { double from; double to; int decimals; char const* shown; };
    for (Case const& c : {Case{20, 10000, 0, "1000"}, Case{20, 10000, 0, "10000"}, Case{0, 999, 1, "999.0"},
                          Case{-180, 180, 1, "-180.0"}, Case{0, 9, 0, "9"}}) {
        SCOPED_TRACE(c.shown);
        auto* spin = qobject_cast<QQuickItem*>(
            create("SpinBoxSelka.qml", {{"from", c.from}, {"to", c.to}, {"decimals", c.decimals}}));
        ASSERT_TRUE(spin);
        spin->setProperty("displayValue", c.shown);
        QQuickItem* input = nullptr;
        for (QQuickItem* child : spin->childItems()) {
            if (child->inherits("QQuickTextInput"))
                input = child;
        }
        ASSERT_TRUE(input);
        EXPECT_EQ(input->property("text").toString(), c.shown);
        EXPECT_LE(input->property("contentWidth").toDouble(), input->width());
    }
}

TEST_F(ComponentsTest, LoopSpinBoxWrapsAroundItsLimits)
{
    QObject* spin = create("SpinBoxLoopSelka.qml", {{"from", 0}, {"to", 359.9}, {"decimals", 1}});
    ASSERT_TRUE(spin);
    struct Case { char const* shown; double delta; char const* expected; };
    for (Case const& c : {Case{"359.9", 1, "0.9"}, Case{"359.9", 0.1, "0.0"}, Case{"0.0", -1, "359.0"},
                          Case{"10.0", 1, "11.0"}}) {
        spin->setProperty("displayValue", c.shown);
        call(spin, "stepBy", c.delta);
        EXPECT_EQ(spin->property("displayValue").toString(), c.expected) << c.shown << " + " << c.delta;
    }
}

// A course typed past the circle goes round it as often as it takes (999 is 279.0), every digit
// taken: a box that wrapped once committed 639.0, and one that refused the fourth digit 100.0.
TEST_F(ComponentsTest, ACourseTypedPastTheCircleWrapsWhole)
{
    auto* spin = qobject_cast<QQuickItem*>(
        create("SpinBoxLoopSelka.qml", {{"from", 0}, {"to", 359.9}, {"decimals", 1}}));
    ASSERT_TRUE(spin);
    struct Case { char const* typed; char const* shown; };
    for (Case const& c : {Case{"999", "279.0"}, Case{"1000", "280.0"}, Case{"720.5", "0.5"}, Case{"360", "0.0"},
                          Case{"360.9", "0.9"}, Case{"359.9", "359.9"}, Case{"3600", "0.0"}}) {
        SCOPED_TRACE(c.typed);
        typeAndReturn(harness.view(), spin, c.typed);
        EXPECT_EQ(spin->property("displayValue").toString(), c.shown);
        EXPECT_DOUBLE_EQ(spin->property("value").toDouble(), QString(c.shown).toDouble());
    }
}

TEST_F(ComponentsTest, CheckBoxWithIgnoreClickOnlyEmits)
{
    QObject* box = create("CheckBoxSelka.qml", {{"ignoreClick", true}, {"text", "Show"}});
    ASSERT_TRUE(box);
    QSignalSpy clicked(box, SIGNAL(clicked()));
    auto* item = qobject_cast<QQuickItem*>(box);
    QPointF centre = item->mapToScene(QPointF(10, item->height() / 2));
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(box->property("checked").toBool());
}

// The tooltip popups of a label, found below it.
QList<QObject*> toolTipsOf(QObject* owner)
{
    QList<QObject*> found;
    for (QObject* child : owner->findChildren<QObject*>())
        if (child->inherits("QQuickToolTip"))
            found << child;
    return found;
}

// A window holds many labels with tooltips, few of them ever hovered: the popup is made only when
// its text is first to be shown, and from then on shows and hides with the pointer as before.
TEST_F(ComponentsTest, LabelMakesItsTooltipOnlyWhenFirstShown)
{
    struct Case { int tooltipId; char const* text; };
    for (Case const c : {Case{7, "Tooltip seven"}, Case{-1, nullptr}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.tooltipId);
        QObject* label = create("LabelSelka.qml", {{"text", "SOG"}, {"width", 80}, {"tooltipId", c.tooltipId}});
        ASSERT_TRUE(label);
        EXPECT_TRUE(toolTipsOf(label).isEmpty());
        auto* item = qobject_cast<QQuickItem*>(label);
        QTest::mouseMove(harness.view(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        EXPECT_TRUE(testsupport::waitFor([&] { return label->property("hovered").toBool(); }, "label hovered"));
        if (!c.text) {
            QTest::qWait(50);
            EXPECT_TRUE(toolTipsOf(label).isEmpty());
        } else {
            ASSERT_EQ(toolTipsOf(label).size(), 1);
            QObject* tip = toolTipsOf(label).first();
            EXPECT_EQ(tip->property("text").toString(), c.text);
            EXPECT_TRUE(testsupport::waitFor([&] { return tip->property("visible").toBool(); }, "tooltip shown"));
            QTest::mouseMove(harness.view(), QPoint(item->mapToScene(QPointF(0, 0)).toPoint().x() + 300, 5));
            EXPECT_TRUE(testsupport::waitFor([&] { return !tip->property("visible").toBool(); }, "tooltip hidden"));
            EXPECT_EQ(toolTipsOf(label), QList<QObject*>{tip});
        }
        delete label;
    }
}

// A page hidden under the resting pointer (the logbook replaced by another page) takes its
// tooltips with it: its hover areas still count the pointer over them, as nothing moved it.
TEST_F(ComponentsTest, ATooltipGoesWithItsHiddenOwner)
{
    QObject* label = create("LabelSelka.qml", {{"text", "UTC"}, {"width", 80}, {"tooltipId", 7}});
    ASSERT_TRUE(label);
    auto* item = qobject_cast<QQuickItem*>(label);
    QTest::mouseMove(harness.view(), QPoint(item->mapToScene(QPointF(0, 0)).toPoint().x() + 300, 5));
    QTest::mouseMove(harness.view(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    ASSERT_TRUE(testsupport::waitFor([&] { return toolTipsOf(label).size() == 1 && toolTipsOf(label).first()->property("visible").toBool(); },
                                     "tooltip shown"));
    QObject* tip = toolTipsOf(label).first();
    item->setVisible(false);
    EXPECT_TRUE(testsupport::waitFor([&] { return !tip->property("visible").toBool(); }, "tooltip hidden with its owner"));
    item->setVisible(true);
    QTest::qWait(50);
    delete label;
}

// The banner opens within a line's room that it keeps, shown or not: what is anchored to it
// never moves.
TEST_F(ComponentsTest, InformationBannerKeepsItsTimerForTheSameText)
{
    QObject* banner = create("ShowInfoSelka.qml", {{"width", 400}});
    ASSERT_TRUE(banner);
    double const room = banner->property("height").toDouble();
    EXPECT_GT(room, 10);
    EXPECT_EQ(banner->property("openHeight").toDouble(), 0);
    call(banner, "show", "Route saved");
    EXPECT_TRUE(banner->property("timerRunning").toBool());
    EXPECT_TRUE(testsupport::waitFor([&] { return banner->property("openHeight").toDouble() >= room; }, "banner open"));
    call(banner, "show", "Route saved");
    EXPECT_EQ(banner->property("text").toString(), "Route saved");
    call(banner, "show", "Route deleted");
    EXPECT_EQ(banner->property("text").toString(), "Route deleted");
    EXPECT_EQ(banner->property("height").toDouble(), room);
    call(banner, "hide");
    EXPECT_FALSE(banner->property("timerRunning").toBool());
    EXPECT_EQ(banner->property("openHeight").toDouble(), 0);
    EXPECT_EQ(banner->property("height").toDouble(), room);
}

// A result too long for the line even at its smallest size (an export naming its eight files on
// the logbook window at 1280x800) wraps and opens upward as far as its lines need: centred on one
// line it was cut at both ends. A short text keeps to the line's room.
TEST_F(ComponentsTest, InformationBannerWrapsATextTooLongForItsLine)
{
    QObject* banner = create("ShowInfoSelka.qml", {{"width", 1090}, {"y", 300}});
    ASSERT_TRUE(banner);
    auto* line = qobject_cast<QQuickItem*>(banner);
    double const room = line->height();
    QStringList files;
    for (char const* table : {"alarms", "enc", "events", "observations", "sentences", "settings", "track"})
        files << QString::fromLatin1(table) + "_20261216_011526.txt";
    files.insert(3, "logbook_20261216_011526.sqlite");
    QString const result = "Export completed successfully.\nFile: " + files.join(", ");
    call(banner, "show", result);
    auto* text = testsupport::findItem(line, "infoText");
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return line->property("openHeight").toDouble() > room
                                                  && line->property("openHeight") == line->property("openedHeight"); },
                                     "banner open"));
    EXPECT_GE(text->property("lineCount").toInt(), 2);
    EXPECT_LE(text->property("contentWidth").toDouble(), line->width());
    QQuickItem* shown = testsupport::findItem(line, "infoBanner");
    QRectF const place = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
    EXPECT_GE(place.top(), 0.0);
    EXPECT_DOUBLE_EQ(place.bottom(), 300 + room) << "it opens upward from its line";
    EXPECT_GE(place.height(), text->property("contentHeight").toDouble());
    EXPECT_DOUBLE_EQ(line->height(), room) << "its room stays one line";

    call(banner, "show", "Route saved");
    ASSERT_TRUE(testsupport::waitFor([&] { return line->property("openHeight").toDouble() == room; }, "one line open"));
    EXPECT_EQ(text->property("lineCount").toInt(), 1);
    delete banner;
}

// A short text stands 3 s; a result that names the files it wrote stands long enough to read them,
// and no line holds the banner beyond 15 s.
TEST_F(ComponentsTest, InformationBannerStandsLongerForALongerLine)
{
    QObject* banner = create("ShowInfoSelka.qml", {{"width", 400}});
    ASSERT_TRUE(banner);
    call(banner, "show", "Route saved");
    EXPECT_EQ(banner->property("shownForMs").toInt(), 3000);
    call(banner, "show", "Export completed successfully.\nFile: logbook_2026_12_15_22_39_41.db, "
                         "logbook_2026_12_15_22_39_41.txt");
    EXPECT_EQ(banner->property("shownForMs").toInt(), 3000 + (100 - 20) * 100);
    EXPECT_TRUE(banner->property("timerRunning").toBool());
    call(banner, "show", QString(400, 'x'));
    EXPECT_EQ(banner->property("shownForMs").toInt(), 15000);
}

TEST_F(ComponentsTest, TextEntryDrivesTheOnScreenKeyboard)
{
    QObject* entry = create("TextEditSelka.qml");
    ASSERT_TRUE(entry);
    auto* item = qobject_cast<QQuickItem*>(entry);
    item->forceActiveFocus();
    EXPECT_TRUE(harness.keyboard().value("isKeyboardVisible").toBool());
    item->setVisible(false);
    EXPECT_FALSE(harness.keyboard().value("isKeyboardVisible").toBool());
    item->setVisible(true);
    item->forceActiveFocus();
    EXPECT_TRUE(harness.keyboard().value("isKeyboardVisible").toBool());
    delete entry;
    EXPECT_FALSE(harness.keyboard().value("isKeyboardVisible").toBool());
}

TEST_F(ComponentsTest, SettingBoundControlsReadWriteAndFollowTheStore)
{
    FakeStore store;
    store.values = {{"3", 12.5}, {"4", true}};
    QObject* spin = create("SettingSpinBox.qml", {{"source", QVariant::fromValue<QObject*>(&store)}, {"setting", 3},
                                                  {"from", 0}, {"to", 100}, {"decimals", 1}});
    QObject* box = create("SettingCheckBox.qml", {{"source", QVariant::fromValue<QObject*>(&store)}, {"setting", 4}});
    ASSERT_TRUE(spin && box);
    EXPECT_EQ(spin->property("displayValue").toString(), "12.5");
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_EQ(store.writes, 0);

    spin->setProperty("displayValue", "40");
    call(spin, "commit");
    EXPECT_DOUBLE_EQ(store.values["3"].toDouble(), 40);
    int const writes = store.writes;
    store.setSetting(3, 7);
    EXPECT_EQ(spin->property("displayValue").toString(), "7.0");
    EXPECT_EQ(store.writes, writes + 1);

    store.setSetting(4, false);
    EXPECT_FALSE(box->property("checked").toBool());
}

} // namespace

#include "ComponentsTest.moc"
