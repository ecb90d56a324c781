// The tinted icon drawn on OpenGL, as the window draws it: the picture takes the tint where it is
// painted (fitted into the item, within its margins, or stretched) and leaves the rest alone.

#include "core/Resources.h"

#include "TestSupport.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdlib>
#include <memory>

namespace {

QColor const kBackground(0, 0, 255);
QColor const kTint(255, 0, 0);

class ImageColoredTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        velmora::ecs::registerResources();
        // A white picture twice as wide as high.
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(folder.filePath("wide.png")));
    }

    // Shows the icon, 80 x 80 (or `size`) at (10, 10) in a window of the background colour, and returns
    // the frame.
    QImage show(QString const& properties, QString const& source = {}, int size = 80)
    {
        QByteArray const qml = QStringLiteral(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport \"qrc:/common/qml/Components\"\n"
            "Window { width: 100; height: 100; visible: true; color: \"%1\"\n"
            "    ImageColored { objectName: \"icon\"; x: 10; y: 10; width: %5; height: %5; color: \"%2\"\n"
            "                   source: \"%3\"; %4 } }\n")
                                   .arg(kBackground.name(), kTint.name(),
                                        source.isEmpty() ? QUrl::fromLocalFile(folder.filePath("wide.png")).toString()
                                                         : source,
                                        properties, QString::number(size))
                                   .toUtf8();
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return {};
        }
        QQuickItem* icon = window->findChild<QQuickItem*>("icon");
        EXPECT_TRUE(testsupport::waitFor([icon] { return icon->property("status").toInt() == 1; }, "picture loaded"));
        EXPECT_TRUE(testsupport::waitFor([this] { return window->isExposed(); }, "window shown"));
        return window->grabWindow();
    }

    static bool near(QColor const& pixel, QColor const& expected)
    {
        return std::abs(pixel.red() - expected.red()) < 8 && std::abs(pixel.green() - expected.green()) < 8 &&
               std::abs(pixel.blue() - expected.blue()) < 8;
    }

    testsupport::TempDir folder;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ImageColoredTest, ThePictureTakesTheTintWhereItIsPainted)
{
    struct Case {
        char const* properties;
        int top;    // first row of the painted picture
        int bottom; // row below it
        int left;
        int right;
    };
    Case const cases[] = {
        {"", 30, 70, 10, 90},                                // fitted: 80 x 40 in the middle
        {"imageMargins: 8", 34, 66, 18, 82},                 // fitted within the margins: 64 x 32
        {"fillMode: Image.Stretch", 10, 90, 10, 90},         // the whole item
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.properties);
        QImage const frame = show(c.properties);
        ASSERT_FALSE(frame.isNull());
        int const middleX = (c.left + c.right) / 2;
        int const middleY = (c.top + c.bottom) / 2;
        EXPECT_TRUE(near(frame.pixelColor(middleX, middleY), kTint)) << "inside";
        EXPECT_TRUE(near(frame.pixelColor(c.left + 2, c.top + 2), kTint)) << "inside, top left";
        EXPECT_TRUE(near(frame.pixelColor(c.right - 3, c.bottom - 3), kTint)) << "inside, bottom right";
        if (c.top > 12) {
            EXPECT_TRUE(near(frame.pixelColor(middleX, c.top - 3), kBackground)) << "above";
            EXPECT_TRUE(near(frame.pixelColor(middleX, c.bottom + 2), kBackground)) << "below";
        }
        if (c.left > 12) {
            EXPECT_TRUE(near(frame.pixelColor(c.left - 3, middleY), kBackground)) << "left";
        }
        EXPECT_TRUE(near(frame.pixelColor(5, 5), kBackground)) << "outside the item";
    }
}

TEST_F(ImageColoredTest, ItsNaturalSizeIsThePictures)
{
    ASSERT_FALSE(show("").isNull());
    QQuickItem* icon = window->findChild<QQuickItem*>("icon");
    EXPECT_DOUBLE_EQ(icon->implicitWidth(), 40);
    EXPECT_DOUBLE_EQ(icon->implicitHeight(), 20);
}

// A check box's tick at the bridge's scale (a 16 px box, its mark 13 px inside the border) is seen
// at a glance: its strokes have a solid core in the full tint, where a hairline tick only tinted
// its pixels in part and the box read as empty or pale.
TEST_F(ImageColoredTest, TheCheckBoxTickIsBoldAtTheBridgesScale)
{
    QImage const frame = show("", "qrc:/common/icons/check.svg", 13);
    ASSERT_FALSE(frame.isNull());
    int solid = 0;
    for (int y = 10; y < 23; ++y)
        for (int x = 10; x < 23; ++x) {
            QColor const pixel = frame.pixelColor(x, y);
            if (pixel.red() > 220 && pixel.blue() < 35)
                ++solid;
        }
    // Two strokes two pixels wide keep some sixteen pixels in the full tint; a hairline four.
    EXPECT_GE(solid, 10) << "pixels of the tick in the full tint";
}

} // namespace
