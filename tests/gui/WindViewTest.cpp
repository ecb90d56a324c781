// The wind rose: its square in the item, the north lines only with a heading, the arrow image of
// the speed class, the direction and speed labels and the reference choice.

#include "SettingsPagesFixture.h"

#include "alerts/WindPaintedItem.h"
#include "alerts/WindQmlModel.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

using velmora::ecs::gui::WindPaintedItem;
using velmora::ecs::gui::WindQmlModel;

// The rose drawn into a transparent picture of the item's size.
QImage render(WindPaintedItem& rose)
{
    // Premultiplied ARGB filled with transparent makes any alpha above zero a pixel the rose
    // painted.
    QImage image(int(rose.width()), int(rose.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    rose.paint(&painter);
    return image;
}

TEST(WindRoseTest, ANonSquareItemDrawsInItsTopLeftSquare)
{
    WindPaintedItem rose;
    rose.setSize(QSizeF(300, 200));
    // The drawing square takes the smaller side, 200, at the top left. The paint area inside it is
    // inset by 40 on each side, leaving 120.
    EXPECT_EQ(rose.rect(), QRectF(0, 0, 200, 200));
    EXPECT_EQ(rose.paintRect(), QRectF(40, 40, 120, 120));
    QImage const image = render(rose);
    // x 250 lies right of the 200-pixel square.
    EXPECT_EQ(qAlpha(image.pixel(250, 100)), 0) << "nothing right of the square";
    // y 44 is 4 pixels below the paint area's top edge at 40, on the ring.
    EXPECT_GT(qAlpha(image.pixel(100, 44)), 0) << "the ring at the top of the square";
}

TEST(WindRoseTest, WithoutAHeadingNoCardinalLinesAreDrawn)
{
    WindPaintedItem rose;
    rose.setSize(QSizeF(200, 200));
    rose.setCircleBorderColor(Qt::red);
    // Between the ring and the hull on the north line, and on the east line.
    QPoint const north(100, 58);
    QPoint const east(142, 100);
    QImage const without = render(rose);
    // 361 is the value the rose holds when no heading has been set, and with it neither cardinal
    // line is drawn.
    EXPECT_EQ(rose.nordAngle(), 361.0);
    EXPECT_EQ(qAlpha(without.pixel(north)), 0);
    EXPECT_EQ(qAlpha(without.pixel(east)), 0);

    rose.setNordAngle(0);
    QImage const with = render(rose);
    EXPECT_GT(qAlpha(with.pixel(north)), 0);
    EXPECT_GT(qAlpha(with.pixel(east)), 0);
}

class WindViewTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Both QML types are registered before any page is created.
        WindQmlModel::registerQml();
        WindPaintedItem::registerQml();
        // The help object is created first, so it can be offered to the page as helpMethods.
        m_help = harness.create(QStringLiteral("qrc:/common/qml/Settings/Other/HelpMethods.qml"), {});
        ASSERT_NE(m_help, nullptr);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("windModel", &m_model);
    }
    void TearDown() override
    {
        // The page is deleted before the context properties and the help object go, so nothing on
        // it outlives what it is given.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("helpMethods", nullptr);
        context->setContextProperty("windModel", nullptr);
        delete m_help;
        SettingsPagesFixture::TearDown();
    }
    void open()
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Weather/WindWidget.qml"), {{"width", 400}, {"height", 400}});
        ASSERT_NE(m_page, nullptr);
    }
    void show(double speed, double angle, WindQmlModel::WindTypes type)
    {
        // The wind is marked available before the reading arrives, so the reading is shown rather
        // than held back.
        m_model.setWindAvailable(true);
        m_model.setWindInfo({speed, angle, type});
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }

    WindQmlModel m_model;
    QObject* m_help = nullptr;
};

TEST_F(WindViewTest, TheArrowFollowsTheSpeedClass)
{
    open();
    m_model.setNordAngle(0);
    struct Case {
        double knots;
        char const* image;
    };
    // 1.99 and 2.0 pin the boundary between the first two classes. 32 knots gives the highest
    // class tested, and 0.2 gives arrow0.
    for (Case const& c : {Case{1.99, "arrow1.png"}, Case{2.0, "arrow2.png"}, Case{32, "arrow14.png"},
                          Case{0.2, "arrow0.png"}}) {
        show(c.knots, 90, WindQmlModel::WIND_RELATIVE);
        EXPECT_TRUE(child("windArrowImage")->property("source").toString().endsWith(c.image)) << c.knots;
        EXPECT_TRUE(visible("windArrow"));
    }
    // With north at 0, the arrow's rotation equals the last case's angle of 90.
    EXPECT_EQ(child("windArrow")->property("rotation").toDouble(), 90.0);
}

TEST_F(WindViewTest, TheDirectionLabelShowsOnlyValidCourses)
{
    // Unit setting 0 is the one under which the speed below reads in knots.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_WIND_SPEED, 0);
    open();
    struct Case {
        double angle;
        char const* text;
    };
    // 361 and -5 fall outside the shown course range, while 360 still counts. Valid courses show
    // one decimal, so 45.25 reads 45.3.
    for (Case const& c : {Case{361, "N/D"}, Case{-5, "N/D"}, Case{360, "360.0°"}, Case{45.25, "45.3°"}}) {
        show(10, c.angle, WindQmlModel::WIND_RELATIVE);
        EXPECT_EQ(text("windDirection"), c.text) << c.angle;
    }
    EXPECT_EQ(text("windSpeed"), "10.0 kn");
    // 10 knots falls in Beaufort force 3.
    EXPECT_EQ(text("windBeaufort"), "Beaufort:3");
    // A default reading clears both speed labels and hides the arrow.
    m_model.setWindInfo({});
    EXPECT_EQ(text("windSpeed"), "N/D");
    EXPECT_EQ(text("windBeaufort"), "N/D");
    EXPECT_FALSE(visible("windArrow"));
}

// In the side column's narrowest width no text of the page stands over another.
TEST_F(WindViewTest, InTheNarrowColumnTheTextsStandApart)
{
    // 150 by 300 is the narrow side-column size whose layout this test checks.
    m_page = harness.create(QStringLiteral("qrc:/common/qml/Weather/WindWidget.qml"), {{"width", 150}, {"height", 300}});
    ASSERT_NE(m_page, nullptr);
    show(12, 240, WindQmlModel::WIND_TRUE);
    auto box = [this](char const* name) {
        auto* item = qobject_cast<QQuickItem*>(child(name));
        // A name that is not a visual item gives an empty box, which fails the check below.
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    };
    QRectF const page(0, 0, 150, 300);
    for (char const* name : {"windReference", "windBeaufort", "windSpeed", "windDirection"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(box(name).isEmpty());
        EXPECT_TRUE(page.contains(box(name)));
    }
    EXPECT_FALSE(box("windReference").intersects(box("windBeaufort")));
    EXPECT_FALSE(box("windSpeed").intersects(box("windDirection")));
}

TEST_F(WindViewTest, TheReferenceChoiceHoldsTheAvailableTypes)
{
    open();
    m_model.setWindAvailable(true);
    QObject* box = child("windReference");
    // Before any types are offered, the choice holds one N/D entry.
    EXPECT_EQ(box->property("count").toInt(), 1);
    QString first;
    QMetaObject::invokeMethod(box, "textAt", Q_RETURN_ARG(QString, first), Q_ARG(int, 0));
    EXPECT_EQ(first, "N/D");

    // The spy is attached before the types are set, so any emission from setting the list is
    // caught too; the test reads only the last one.
    QSignalSpy picked(&m_model, &WindQmlModel::displayWindTypeChanged);
    m_model.setAvailableWindTypes({WindQmlModel::WIND_TRUE, WindQmlModel::WIND_RELATIVE, WindQmlModel::WIND_THEORETICAL});
    EXPECT_EQ(box->property("count").toInt(), 3);
    box->setProperty("currentIndex", 2);
    ASSERT_FALSE(picked.isEmpty());
    // Index 2 maps to the third type given, so the choice follows the order of the list passed in.
    EXPECT_EQ(picked.last().at(0).toInt(), WindQmlModel::WIND_THEORETICAL);
}

} // namespace
