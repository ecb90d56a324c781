// The square buttons of the single-action bar and the main menu: the icon tinted in the content
// colour at 80 % of the smaller side, a text button's label, and the menu's wider variant.

#include "HarnessTest.h"

#include <QColor>
#include <QDateTime>
#include <QQmlComponent>
#include <QFont>
#include <QQuickItem>

namespace {

using BarButtonsTest = guitest::HarnessTest;

TEST_F(BarButtonsTest, AnIconButtonShowsItsIconTintedAndATextButtonItsLabel)
{
    struct Case { char const* file; double width; QColor content; };
    harness.setPalette(0);
    Case const cases[] = {
        {"qrc:/common/qml/SingleActionWidget/SingleActionButton.qml", 40, QColor(harness.evaluate(
            "styles.menuWidget.colorFirstLevelContent").value<QColor>())},
        {"qrc:/common/qml/Menu/MenuButton.qml", 60, QColor(harness.evaluate(
            "styles.menuWidget.colorSecondLevelContent").value<QColor>())},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        QObject* button = harness.create(c.file, {{"src", "qrc:/common/icons/Menu/Route.png"}, {"text", "RTE"}});
        ASSERT_TRUE(button);
        auto* icon = button->findChild<QQuickItem*>("buttonIcon");
        auto* label = button->findChild<QQuickItem*>("buttonLabel");
        ASSERT_TRUE(icon && label);
        EXPECT_DOUBLE_EQ(button->property("width").toDouble(), c.width);
        EXPECT_TRUE(icon->isVisible());
        EXPECT_FALSE(label->isVisible());
        EXPECT_DOUBLE_EQ(icon->height(), 40 * 0.8);
        EXPECT_DOUBLE_EQ(icon->width(), icon->height());
        EXPECT_EQ(icon->property("color").value<QColor>(), c.content);
        EXPECT_EQ(icon->property("status").toInt(), 1) << "the icon is loaded";

        button->setProperty("isTextButton", true);
        EXPECT_FALSE(icon->isVisible());
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->property("text").toString(), "RTE");
        EXPECT_EQ(label->property("color").value<QColor>(), c.content);
        delete button;
    }
}

// The shut-down dialog sets its choices' font larger than the dialogs' 14 pixels.
TEST_F(BarButtonsTest, ADialogButtonsLabelTakesTheButtonsFontSize)
{
    QObject* button = create("Dialogs/ButtonDialogSelka.qml", {{"text", "Reboot"}, {"source", "qrc:/common/icons/reset.png"}});
    ASSERT_TRUE(button);
    auto* label = button->findChild<QQuickItem*>("buttonLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 14);
    QFont font = button->property("font").value<QFont>();
    font.setPixelSize(20);
    button->setProperty("font", font);
    EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 20);
    delete button;
}

} // namespace

// Blinking bar buttons follow the one shared blink clock: a button that starts blinking later is in
// the same phase as one blinking already, so the window changes for both in one frame.
TEST_F(BarButtonsTest, BlinkingButtonsChangeInStepWhenTheyStartedApart)
{
    QVariantMap const icon{{"source", "qrc:/common/icons/Menu/Route.png"}};
    std::unique_ptr<QObject> first(harness.create("qrc:/common/qml/Components/BarButtonSelka.qml", icon));
    std::unique_ptr<QObject> second(harness.create("qrc:/common/qml/Components/BarButtonSelka.qml", icon));
    std::unique_ptr<QObject> quiet(harness.create("qrc:/common/qml/Components/BarButtonSelka.qml", icon));
    ASSERT_TRUE(first && second && quiet);
    first->setProperty("blinking", true);
    QTest::qWait(260);
    second->setProperty("blinking", true);
    int changes = 0;
    bool last = first->property("blinkPhase").toBool();
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(100);
        bool const phase = first->property("blinkPhase").toBool();
        EXPECT_EQ(second->property("blinkPhase").toBool(), phase) << "sample " << i;
        EXPECT_FALSE(quiet->property("blinkPhase").toBool());
        changes += phase != last;
        last = phase;
    }
    EXPECT_GE(changes, 2) << "the buttons blink";
    first->setProperty("blinking", false);
    EXPECT_FALSE(first->property("blinkPhase").toBool()) << "a button that stops blinking shows its plain colour";
}

// The blink clock changes phase just past the whole and half seconds of the time of day, as the
// clock shown changes just past the whole second, so that one of its two frames a second is the
// clock's own; a timer that fires a little early does not change the phase twice.
TEST_F(BarButtonsTest, TheBlinkClockChangesPhaseJustPastTheWholeAndHalfSeconds)
{
    QQmlComponent component(harness.engine());
    component.setData("import QtQuick 2.15\nimport \"qrc:/common/qml/Blink\"\n"
                      "QtObject { property bool on: BlinkClock.on\n"
                      "  function toNextPhase(now) { return BlinkClock.toNextPhase(now) } }",
                      QUrl("qrc:/test/BlinkClockProbe.qml"));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    struct Case {
        qint64 now;
        int wait;
    };
    constexpr qint64 kSecond = 1'700'000'000'000;
    Case const cases[] = {
        {kSecond + 5, 500},          // on the change: the next one
        {kSecond + 4, 501},          // a millisecond early: the change it fired for is too near
        {kSecond - 20, 525},         // fired early
        {kSecond + 105, 400},        // late
        {kSecond + 254, 251},        // the next change, the half second, is far enough
        {kSecond + 300, 705},        // started just before a change: the one after it
    };
    for (Case const& c : cases) {
        QVariant wait;
        ASSERT_TRUE(QMetaObject::invokeMethod(probe.get(), "toNextPhase", Q_RETURN_ARG(QVariant, wait),
                                              Q_ARG(QVariant, double(c.now))));
        EXPECT_EQ(wait.toInt(), c.wait) << c.now;
    }
    // The running clock: each change seen lies just past a half second (by more only when the
    // loop was held).
    bool last = probe->property("on").toBool();
    int changes = 0;
    for (int i = 0; i < 300 && changes < 2; ++i) {
        QTest::qWait(5);
        bool const on = probe->property("on").toBool();
        if (on == last)
            continue;
        last = on;
        ++changes;
        EXPECT_LT(QDateTime::currentMSecsSinceEpoch() % 500, 250) << "change " << changes;
    }
    EXPECT_EQ(changes, 2) << "the clock blinks";
}
