// The screen grab that any thread may run gives what Qt's grab on the GUI thread gives, for the
// whole screen and for a part of it, from another thread too; what it cannot read it answers with a
// null image.

#include "gui/ScreenGrab.h"

#include <TestSupport.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

#include <thread>

using velmora::ecs::gui::grabX11Screen;
using velmora::ecs::gui::primaryScreenGrabber;

namespace {

// A window in two colours, so that a grab shows where it begins and that its colours are right.
class TwoColourWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), QColor(200, 40, 10));
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), QColor(10, 90, 220));
    }
};

class ScreenGrabTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        m_window.setGeometry(100, 60, 300, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        QTest::qWait(50);
    }
    static QImage qtGrab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    TwoColourWindow m_window;
};

TEST_F(ScreenGrabTest, AGrabOnAnotherThreadIsTheGrabOfTheGuiThread)
{
    std::function<QImage()> const grabber = primaryScreenGrabber();
    ASSERT_TRUE(grabber) << "the tests run on an X server";
    QImage grabbed;
    std::thread other([&] { grabbed = grabber(); });
    other.join();
    QImage const expected = qtGrab();
    ASSERT_FALSE(grabbed.isNull());
    EXPECT_EQ(grabbed.size(), QGuiApplication::primaryScreen()->size());
    EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(grabbed.pixel(150, 100), QColor(200, 40, 10).rgb());
    EXPECT_EQ(grabbed.pixel(350, 100), QColor(10, 90, 220).rgb());
}

TEST_F(ScreenGrabTest, APartOfTheScreenIsThatPartOfTheWholeGrab)
{
    QRect const area(120, 70, 260, 150);
    QImage const part = grabX11Screen(area);
    ASSERT_EQ(part.size(), area.size());
    EXPECT_EQ(part, qtGrab().copy(area).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(part.pixel(0, 0), QColor(200, 40, 10).rgb());
    EXPECT_EQ(part.pixel(259, 149), QColor(10, 90, 220).rgb());
}

TEST_F(ScreenGrabTest, WhatCannotBeGrabbedGivesANullImage)
{
    QSize const screen = QGuiApplication::primaryScreen()->size();
    struct Case {
        char const* name;
        QRect area;
        std::string display;
    };
    Case const cases[] = {
        {"an empty area", QRect(10, 10, 0, 5), {}},
        {"an area beyond the screen", QRect(QPoint(screen.width() - 10, 0), QSize(20, 20)), {}},
        {"an area before the screen", QRect(-5, 0, 20, 20), {}},
        {"a display that is not there", QRect(0, 0, 20, 20), ":9999"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(grabX11Screen(c.area, c.display).isNull());
    }
}

} // namespace
