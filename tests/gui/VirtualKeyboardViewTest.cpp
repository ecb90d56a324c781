// The on-screen keyboard's QML: every page and key loads, the widget shows the page of the current
// layout, and a touched key reaches the focused entry.

#include "HarnessTest.h"

#include "gui/VirtualKeyboardModel.h"

#include <SimXkbKeyboard.h>

#include <QDirIterator>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using velmora::ecs::gui::VirtualKeyboardModel;

namespace {

class VirtualKeyboardViewTest : public guitest::HarnessTest {
protected:
    std::shared_ptr<sim::SimXkbKeyboard> xkb = std::make_shared<sim::SimXkbKeyboard>("pc+us+ru:2+inet(evdev)", 2);
    VirtualKeyboardModel model{nullptr, xkb};

    void SetUp() override
    {
        HarnessTest::SetUp();
        harness.engine()->rootContext()->setContextProperty("KeyboardModel", &model);
        model.setEnabled(true);
    }
    void TearDown() override
    {
        // The keyboard items go before the model they are bound to.
        qDeleteAll(harness.root()->childItems());
        HarnessTest::TearDown();
    }
};

TEST_F(VirtualKeyboardViewTest, EveryKeyboardFileLoadsWithoutWarning)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/common/qml/VirtKeyboard"), {QStringLiteral("*.qml")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    ASSERT_GT(files.size(), 12);
    expectEachLoads(files);
}

TEST_F(VirtualKeyboardViewTest, TouchedKeysReachTheFocusedEntry)
{
    QObject* field = create("TextEditSelka.qml");
    ASSERT_TRUE(field);
    QObject* widget = harness.create("qrc:/common/qml/VirtKeyboard/VirtualKbdWidget.qml", {{"y", 200}});
    ASSERT_TRUE(widget);
    model.poll();
    EXPECT_EQ(widget->property("width").toDouble(), 400);
    harness.view()->requestActivate();
    ASSERT_TRUE(testsupport::waitFor([&] { return QGuiApplication::focusWindow() == harness.view(); }, "focus window"));
    qobject_cast<QQuickItem*>(field)->forceActiveFocus();
    EXPECT_TRUE(model.isKeyboardVisible());
    // The first key of the English page, "q", lies 4 px inside the page.
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, QPoint(4 + 17, 200 + 4 + 17));
    EXPECT_TRUE(testsupport::waitFor([&] { return field->property("text").toString() == "q"; }, "typed q"));

    xkb->setCurrentGroup(1);
    model.poll();
    EXPECT_EQ(widget->property("width").toDouble(), 470);
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, QPoint(4 + 35 + 4 + 17, 200 + 4 + 17));
    EXPECT_TRUE(testsupport::waitFor([&] { return field->property("text").toString() == "qй"; }, "typed й"));
}

// The key page of the layout in use below the widget, if loaded.
QQuickItem* keyPageOf(QObject* widget)
{
    for (QQuickItem* item : widget->findChildren<QQuickItem*>())
        if (QString::fromLatin1(item->metaObject()->className()).startsWith("KbdEng"))
            return item;
    return nullptr;
}

// The window starts with the keyboard hidden: its key page is loaded when it first shows, and then
// stays, its keys working as before.
TEST_F(VirtualKeyboardViewTest, KeyPageIsLoadedWhenTheKeyboardFirstShows)
{
    QObject* field = create("TextEditSelka.qml");
    ASSERT_TRUE(field);
    QObject* widget = harness.create("qrc:/common/qml/VirtKeyboard/VirtualKbdWidget.qml", {{"y", 200}, {"visible", false}});
    ASSERT_TRUE(widget);
    model.poll();
    EXPECT_EQ(keyPageOf(widget), nullptr);
    widget->setProperty("visible", true);
    QQuickItem* page = keyPageOf(widget);
    ASSERT_NE(page, nullptr);
    widget->setProperty("visible", false);
    widget->setProperty("visible", true);
    EXPECT_EQ(keyPageOf(widget), page);

    harness.view()->requestActivate();
    ASSERT_TRUE(testsupport::waitFor([&] { return QGuiApplication::focusWindow() == harness.view(); }, "focus window"));
    qobject_cast<QQuickItem*>(field)->forceActiveFocus();
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, QPoint(4 + 17, 200 + 4 + 17));
    EXPECT_TRUE(testsupport::waitFor([&] { return field->property("text").toString() == "q"; }, "typed q"));
}

} // namespace
