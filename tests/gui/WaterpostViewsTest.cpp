// The water-level views over the real model and controller: the widget with its post list and
// diagram, and the connection settings page.

#include "HarnessTest.h"
#include "QuickItems.h"
#include "alerts/WaterpostController.h"
#include "alerts/WaterpostsModel.h"
#include "core/ChartDrawer.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using velmora::ecs::gui::WaterpostController;
using velmora::ecs::gui::WaterpostsModel;

namespace {

class WaterpostViewsTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        // The base harness goes up first, then the chart type is registered, so the widget's
        // diagram type exists before any QML is created.
        guitest::HarnessTest::SetUp();
        ChartDrawer::registerQmlTypes();
        // Both scene lookups answer null, so the model runs with no shell and no scene behind it.
        m_model.setSceneAccess({[]() -> velmora::ecs::gui::GuiShell* { return nullptr; },
                                [](QString const&) -> IScene* { return nullptr; }});
        // These values are what the settings page tests expect to find in the address, login and
        // password fields.
        m_model.setCredentials({"levels.example", "officer", "s3cret"});
        // The model and controller are exposed before any view is opened, so the QML finds them
        // when it is created.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("WaterpostsModel", &m_model);
        context->setContextProperty("WaterpostsController", &m_controller);
    }
    void TearDown() override
    {
        // The view is deleted before the context properties are cleared, so no live item is left
        // to see them turn null.
        delete m_view;
        m_view = nullptr;
        // Lets events queued by the deletion run while the model and controller are still exposed.
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("WaterpostsModel", nullptr);
        context->setContextProperty("WaterpostsController", nullptr);
        guitest::HarnessTest::TearDown();
    }
    QQuickItem* open(QString const& url)
    {
        // Each view opens at 900 by 400, wide enough for the post list and the diagram side by
        // side.
        m_view = harness.create(url, {{"width", 900}, {"height", 400}});
        // EXPECT_NE does not stop the test, and qobject_cast of a null pointer gives null, so
        // callers check the result with ASSERT_NE.
        EXPECT_NE(m_view, nullptr) << url.toStdString();
        return qobject_cast<QQuickItem*>(m_view);
    }
    QQuickItem* item(char const* name) const
    {
        // The search starts at the opened view's root item and goes by the given name.
        QQuickItem* found = testsupport::findItem(qobject_cast<QQuickItem*>(m_view), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(char const* name) const { return item(name)->property("text").toString(); }
    QPoint centreOf(QQuickItem* target) const
    {
        // Gives the centre in scene coordinates, the ones the mouse events sent to the harness
        // view use.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void givePosts()
    {
        // Index 0 is Pier and index 1 is Bridge; the tests select and activate posts by these
        // indices.
        m_model.setPosts({{L"P1", L"Pier", 60.1, 4.85, 0.0}, {L"P2", L"Bridge", 60.2, 4.9, 0.0}});
    }

    WaterpostsModel m_model;
    // Declared after m_model, so the model is built before the controller that points to it and is
    // destroyed after it.
    WaterpostController m_controller{&m_model, nullptr};
    QObject* m_view = nullptr;
};

TEST_F(WaterpostViewsTest, TheTitleNamesTheSelectedPost)
{
    ASSERT_NE(open("qrc:/common/qml/Waterposts/WaterpostWidget.qml"), nullptr);
    // With nothing selected, the title and value labels show their defaults.
    EXPECT_EQ(text("labelTitle"), "Gage house");
    EXPECT_EQ(text("labelCurrentValue"), "Current value: N/D");
    EXPECT_EQ(text("labelSelectedValue"), "Selected value: N/D");
    EXPECT_EQ(text("labelPosition"), "");
    givePosts();
    m_model.postSelected(1);
    EXPECT_EQ(text("labelTitle"), "Water-level measuring post graph Bridge");
    EXPECT_TRUE(text("labelPosition").startsWith("LAT: "));
    // Selecting -1 clears the selection, and the title falls back to the default.
    m_model.postSelected(-1);
    EXPECT_EQ(text("labelTitle"), "Gage house");
}

TEST_F(WaterpostViewsTest, ADoubleClickActivatesAPostAndMarksIt)
{
    ASSERT_NE(open("qrc:/common/qml/Waterposts/WaterpostWidget.qml"), nullptr);
    EXPECT_EQ(text("labelListTitle"), "ZIDER");
    givePosts();
    // Lets the list build delegates for the new posts before the row for index 1 is looked up.
    QCoreApplication::processEvents();
    QQuickItem* row = item("post1");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centreOf(row));
    EXPECT_EQ(m_model.selectedPostName(), "Bridge");
    // A single click only selects; activation needs the double click below.
    EXPECT_EQ(m_model.activatedIndex(), -1);
    QTest::mouseDClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centreOf(row));
    EXPECT_EQ(m_model.activatedIndex(), 1);
    EXPECT_EQ(m_model.activatedPostName(), "Bridge");
    QQuickItem* name = testsupport::findItem(row, "labelPostName");
    ASSERT_NE(name, nullptr);
    // The activated row marks its name with a bullet in front.
    EXPECT_EQ(name->property("text").toString(), QString::fromUtf8("\u2022 Bridge"));
}

TEST_F(WaterpostViewsTest, TheDiagramItemIsFoundByTheController)
{
    QQuickItem* widget = open("qrc:/common/qml/Waterposts/WaterpostWidget.qml");
    ASSERT_NE(widget, nullptr);
    // Without this lookup the controller has no root item to search for the chart.
    m_controller.setRootLookup([widget] { return widget; });
    ChartDrawer* chart = m_controller.getView();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->objectName(), "waterpostChart");
    // After a repaint the current value is read from the controller.
    givePosts();
    m_model.postSelected(0);
    // The clock stands at the time of the last sample, so "now" falls on the 1.75 reading, which
    // the label shows as 1.8 at one decimal.
    m_model.setClock([] { return qint64(1700000000); });
    m_model.setWaterMarks({L"P1", 1700000000, {{1699996400, 1.25}, {1700000000, 1.75}}});
    emit chart->dataChanged();
    EXPECT_EQ(text("labelCurrentValue"), "Current value: 1.8");
}

TEST_F(WaterpostViewsTest, TheConnectionPageFollowsTheConnectionState)
{
    ASSERT_NE(open("qrc:/common/qml/Settings/OrvaneSettingsPages/Waterposts.qml"), nullptr);
    QQuickItem* button = item("buttonConnect");
    EXPECT_EQ(text("fieldAddress"), "levels.example");
    EXPECT_EQ(text("fieldLogin"), "officer");
    EXPECT_TRUE(item("fieldLogin")->isEnabled());
    EXPECT_EQ(button->property("text").toString(), "Connect");
    // The button stays disabled until the model reports a network.
    EXPECT_FALSE(button->isEnabled()); // no network yet
    m_model.setIsNetworkAvailable(true);
    EXPECT_TRUE(button->isEnabled());

    m_model.setIsWaterPostConnectionRunning(true);
    EXPECT_EQ(button->property("text").toString(), "Connecting...");
    EXPECT_FALSE(button->isEnabled());
    // While a connection attempt runs, the button and the fields are all locked.
    EXPECT_FALSE(item("fieldAddress")->isEnabled());

    m_model.connectionStatusChanged(Status::Connected);
    EXPECT_EQ(button->property("text").toString(), "Disconnect");
    EXPECT_TRUE(button->isEnabled());
    // Once connected, the button allows a disconnect, but the credential fields stay locked.
    EXPECT_FALSE(item("fieldPassword")->isEnabled());

    m_model.connectionStatusChanged(Status::Broken);
    // A broken connection returns the page to its unconnected state.
    EXPECT_EQ(button->property("text").toString(), "Connect");
    EXPECT_TRUE(item("fieldPassword")->isEnabled());
}

TEST_F(WaterpostViewsTest, ThePasswordStaysHiddenUntilTheEyeIsToggled)
{
    ASSERT_NE(open("qrc:/common/qml/Settings/OrvaneSettingsPages/Waterposts.qml"), nullptr);
    QQuickItem* field = item("fieldPassword");
    EXPECT_EQ(field->property("echoMode").toInt(), 2); // TextInput.Password
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centreOf(item("buttonShowPassword")));
    EXPECT_EQ(field->property("echoMode").toInt(), 0); // TextInput.Normal
    EXPECT_EQ(field->property("text").toString(), "s3cret");
    // Hiding the eye button puts the field back to masked input.
    item("buttonShowPassword")->setVisible(false);
    EXPECT_EQ(field->property("echoMode").toInt(), 2);
}

TEST_F(WaterpostViewsTest, AnEditedFieldCommitsToTheModel)
{
    ASSERT_NE(open("qrc:/common/qml/Settings/OrvaneSettingsPages/Waterposts.qml"), nullptr);
    QQuickItem* field = item("fieldLogin");
    // Setting the text alone does not commit; the accepted signal is what writes it to the model.
    field->setProperty("text", "captain");
    QMetaObject::invokeMethod(field, "accepted");
    EXPECT_EQ(m_model.login(), "captain");
}

} // namespace
