// The manual-update panel over the real facade and the stand-in engine: its pages, the object page
// with the geometry view, the radius in the operator's distance unit, and what the operator is
// told when a typed coordinate or a save goes wrong.

#include "SettingsPagesFixture.h"
#include "SimChartEngine.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/App.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdates;
using Ecs = velmora::ecs::settings::EcsSettings;

namespace {

QString const kPanelPages = QStringLiteral("qrc:/common/qml/ManualUpdates/ManualUpdates/");

class ManualUpdatePanelTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        App::GetInstance()->setSdkManager(m_engine);
        editor()->setGuiAccess([] { return nullptr; });
        m_facade.setQmlContext(harness.engine()->rootContext());
    }
    void TearDown() override
    {
        for (QObject* view : m_views)
            delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App::GetInstance()->setSdkManager({});
        SettingsPagesFixture::TearDown();
    }
    velmora::ecs::gui::ManualUpdatesObjectEditorModel* editor() const
    {
        return m_facade.getManualUpdatesObjectEditorModel();
    }
    QQuickItem* open(QString const& url)
    {
        QObject* view = harness.create(url, {{"width", 900}, {"height", 400}});
        EXPECT_NE(view, nullptr) << url.toStdString();
        m_views.push_back(view);
        return qobject_cast<QQuickItem*>(view);
    }
    static QQuickItem* find(QQuickItem* under, QString const& name)
    {
        QQuickItem* item = testsupport::findItem(under, name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    // A stored object the engine does not hold, with one point.
    void editUnknownObject()
    {
        MU::MasterObject object;
        object.id = 999;
        object.code = 159;
        sim::ChartCellData cell;
        cell.name = "VM4VELM1";
        cell.dataSetName = "VM4";
        object.cell = std::make_shared<sim::SimChartCell>(cell);
        object.geometry.type = MU::Point;
        object.geometry.points = {QGeoCoordinate(60.1, 4.8)};
        editor()->setEditingObject(object);
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdates m_facade;
    std::vector<QObject*> m_views;
};

TEST_F(ManualUpdatePanelTest, ThePanelAndItsNewPagesLoadWithoutAWarning)
{
    expectEachLoads({":/common/qml/ManualUpdates/ManualUpdateRootWidget.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/ManUpdEditPage.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/ManUpdGeometryEditor.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/DatasetsTable.qml"});
}

TEST_F(ManualUpdatePanelTest, ThePanelOpensOnManualUpdateAndSwitchesWithItsComboBox)
{
    QQuickItem* panel = open("qrc:/common/qml/ManualUpdates/ManualUpdateRootWidget.qml");
    ASSERT_NE(panel, nullptr);
    QQuickItem* loader = find(panel, "manualUpdatePage");
    QQuickItem* title = find(panel, "manualUpdatesTitle");
    ASSERT_TRUE(loader && title);
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "DatasetsTable.qml");
    EXPECT_EQ(title->property("text").toString(), "Manual update");

    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 1)));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");
    EXPECT_EQ(title->property("text").toString(), "User chart");

    // A page asks for the next page and goes back to the one before.
    QObject* page = loader->property("item").value<QObject*>();
    ASSERT_NE(page, nullptr);
    QMetaObject::invokeMethod(page, "buttonClicked", Q_ARG(QString, kPanelPages + "DatasetsTable.qml"));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "DatasetsTable.qml");
    page = loader->property("item").value<QObject*>();
    QMetaObject::invokeMethod(page, "buttonClicked", Q_ARG(QString, ""));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");

    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "loadEditorFromNavtex"));
    EXPECT_EQ(loader->property("source").toString(), kPanelPages + "ManUpdDictionary.qml");
    EXPECT_EQ(title->property("text").toString(), "User chart");
}

TEST_F(ManualUpdatePanelTest, TheRadiusFollowsTheDistanceUnitWithoutBeingSentBack)
{
    ecs()->setSetting(Ecs::UNITS_DISTANCE, 0, false);
    QQuickItem* view = open(kPanelPages + "ManUpdGeometryEditor.qml");
    ASSERT_NE(view, nullptr);
    QVariant const types = QVariantList{1, 18};
    QMetaObject::invokeMethod(view, "setAvailableGeometryTypes", Q_ARG(QVariant, types));
    QMetaObject::invokeMethod(view, "setCurrGeometryType", Q_ARG(QVariant, 18));
    QSignalSpy sent(view, SIGNAL(circleRadiusChanged(double)));
    QMetaObject::invokeMethod(view, "setCircleRadius", Q_ARG(QVariant, 0.5));
    QQuickItem* box = find(view, "radiusBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(find(view, "radiusPanel")->isVisible());
    EXPECT_DOUBLE_EQ(box->property("value").toDouble(), 0.5);

    ecs()->setSetting(Ecs::UNITS_DISTANCE, 1, false);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(box->property("value").toDouble(), 0.926);
    EXPECT_EQ(sent.count(), 0);

    // The operator's value goes back in nautical miles.
    box->setProperty("value", 1.852);
    ASSERT_EQ(sent.count(), 1);
    EXPECT_NEAR(sent.at(0).at(0).toDouble(), 1.0, 1e-12);
}

TEST_F(ManualUpdatePanelTest, AnUnreadableCoordinateLeavesThePointAndSaysSo)
{
    editUnknownObject();
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    QQuickItem* latitude = find(page, "latitude_0");
    ASSERT_NE(latitude, nullptr);
    QSignalSpy info(&m_facade, &ManualUpdates::showInfo);
    latitude->setProperty("latitude", "");
    QMetaObject::invokeMethod(latitude, "editingFinish");
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "The coordinate could not be read");
    EXPECT_EQ(editor()->geometryPoints(), std::vector{QGeoCoordinate(60.1, 4.8)});
}

TEST_F(ManualUpdatePanelTest, ARefusedSaveKeepsThePageOpenAndSaysSo)
{
    editUnknownObject();
    QQuickItem* page = open(kPanelPages + "ManUpdEditPage.qml");
    ASSERT_NE(page, nullptr);
    QSignalSpy info(&m_facade, &ManualUpdates::showInfo);
    QSignalSpy left(page, SIGNAL(buttonClicked(QString)));
    QQuickItem* save = find(page, "saveObject");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(save, "clicked"));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred while saving the object");
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(editor()->masterObject().id, 999);
}

} // namespace
