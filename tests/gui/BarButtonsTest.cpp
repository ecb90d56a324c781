// The square buttons of the single-action bar and the main menu: the icon tinted in the content
// colour at 80 % of the smaller side, a text button's label, and the menu's wider variant.

#include "HarnessTest.h"

#include <QColor>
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
