// The object information panel over the real tree and attribute table models.

#include "QuickItems.h"
#include "SettingsPagesFixture.h"
#include "scene/ObjInfoTableModel.h"
#include "scene/ObjInfoTreeModel.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QTest>

#include <functional>
#include <QQmlContext>
#include <QQuickItem>

using velmora::ecs::gui::ObjInfoTableModel;
using velmora::ecs::gui::ObjInfoTreeModel;
using Key = velmora::ecs::settings::EcsSettings::E_EcsSettings;

namespace {

// Builds an attribute from the name, value, file path and kind, as wide strings. The two remaining
// fields are zero.
ObjectInspectorFeatureAttribute attribute(QString const& name, QString const& value, int kind = 0,
                                          QString const& path = {})
{
    return {name.toStdWString(), value.toStdWString(), path.toStdWString(), kind, 0, 0};
}

// Has 29 comma-separated fields: three texts followed by 26 numbers, the only length the tidal
// panel accepts.
QString const kPanel = "VLM1,Velmholm Sound,HW Velmholm,200,0.4,205,0.8,210,1.2,215,1.5,220,1.3,225,0.9,"
                       "230,0.2,35,0.6,40,1.1,45,1.6,50,1.4,55,1.0,60,0.5";

class ObjectInfoViewsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The table model reads settings through this lambda, so it always sees the fixture's
        // current settings.
        m_table = std::make_unique<ObjInfoTableModel>(nullptr, [this] { return m_owner->ecsSettings(); });
        m_tree = std::make_unique<ObjInfoTreeModel>(nullptr);
        // The tree is given the table model and settings before either is exposed to QML.
        m_tree->initialize(m_table.get(), m_owner->ecsSettings());
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("ObjectTreeModel", m_tree.get());
        context->setContextProperty("ObjectTableModel", m_table.get());
    }
    void TearDown() override
    {
        // The widget is deleted and events processed before its context models are cleared. The
        // unique_ptr models are destroyed after TearDown.
        delete m_widget;
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("ObjectTreeModel", nullptr);
        context->setContextProperty("ObjectTableModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    QQuickItem* openWidget()
    {
        m_widget = harness.create("qrc:/common/qml/ObjectInfo/ObjectInfoWidget.qml", {{"width", 900}, {"height", 500}});
        return qobject_cast<QQuickItem*>(m_widget);
    }
    QString page(QQuickItem* widget, char const* loader) const
    {
        QQuickItem* found = testsupport::findItem(widget, loader);
        // Returns an empty string when the loader is missing, so endsWith checks fail rather than
        // crash.
        return found ? found->property("source").toUrl().toString() : QString();
    }
    bool shown(QQuickItem* widget, char const* name) const
    {
        QQuickItem* item = testsupport::findItem(widget, name);
        return item && item->isVisible();
    }
    void back(QQuickItem* widget)
    {
        QQuickItem* button = testsupport::findItem(widget, "backButton");
        ASSERT_NE(button, nullptr);
        // Emits the button's clicked signal directly, so nothing lying over the button can take
        // the click.
        QMetaObject::invokeMethod(button, "clicked");
    }

    std::unique_ptr<ObjInfoTableModel> m_table;
    std::unique_ptr<ObjInfoTreeModel> m_tree;
    QObject* m_widget = nullptr;
    testsupport::TempDir m_files;
};

TEST_F(ObjectInfoViewsTest, EveryPanelFileLoadsWithoutWarnings)
{
    ObjectInspectorInfo info;
    ObjectInspectorFeature feature;
    feature.name = L"Buoy, lateral";
    feature.alias = L"VS 1";
    feature.attributes = {attribute("Object name", "VS 1")};
    // The feature is copied into its own slave list under Light, giving the tree a nested node.
    // The copy itself has no slaves.
    feature.slaves[L"Light"].push_back(feature);
    info.features = {feature};
    m_tree->setObjectInfo(info);
    expectEachLoads({":/common/qml/ObjectInfo/ObjectInfoWidget.qml", ":/common/qml/ObjectInfo/TreePage.qml",
                     ":/common/qml/ObjectInfo/ExtendedInfoPage.qml", ":/common/qml/ObjectInfo/ObjectInfoAttributes.qml",
                     ":/common/qml/ObjectInfo/ObjectInfoText.qml", ":/common/qml/ObjectInfo/ObjectInfoPicture.qml",
                     ":/common/qml/ObjectInfo/ObjectInfoPanelValues.qml"});
}

TEST_F(ObjectInfoViewsTest, PressingARowsFrameButtonMakesThatRowCurrent)
{
    ObjectInspectorInfo info;
    for (wchar_t const* alias : {L"VS 1", L"VS 2"}) {
        ObjectInspectorFeature feature;
        feature.name = L"Buoy, lateral";
        feature.alias = alias;
        feature.attributes = {attribute("Object name", QString::fromWCharArray(alias))};
        info.features.push_back(feature);
    }
    m_tree->setObjectInfo(info);
    m_widget = harness.create("qrc:/common/qml/ObjectInfo/TreePage.qml", {{"width", 600}, {"height", 400}});
    auto* page = qobject_cast<QQuickItem*>(m_widget);
    ASSERT_NE(page, nullptr);
    QQuickItem* tree = testsupport::findItem(page, "objectTree");
    ASSERT_NE(tree, nullptr);
    // The second feature's index under the objects node, which the click must make current.
    QModelIndex const second = m_tree->index(1, 0, m_tree->getObjectsNodeIndex());
    // The frame button of the second feature: the lowest one shown.
    QQuickItem* button = nullptr;
    // Walks every descendant and keeps the visible frame button lying lowest in scene coordinates.
    std::function<void(QQuickItem*)> const lowest = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->objectName() == "frameButton" && child->isVisible()
                && (!button || child->mapToScene({0, 0}).y() > button->mapToScene({0, 0}).y()))
                button = child;
            lowest(child);
        }
    };
    // Each try resets the search. It waits up to 2000 ms for a button lying below y 40, since the
    // delegates may not be laid out at first.
    QTRY_VERIFY_WITH_TIMEOUT((button = nullptr, lowest(tree), button != nullptr
                              && button->mapToScene({0, 0}).y() > 40), 2000);
    QPointF const centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->property("currentIndex").toModelIndex(), second);
    auto* selection = tree->property("selection").value<QItemSelectionModel*>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isSelected(second));
    // Exactly one index is selected after the click: the second feature.
    EXPECT_EQ(selection->selectedIndexes().size(), 1);
}

TEST_F(ObjectInfoViewsTest, BackLeadsFromTheTextToTheListAndThenToTheTree)
{
    QString const path = m_files.filePath("note.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Pass north of the buoy.");
    file.close();
    ObjectInspectorInfo info;
    ObjectInspectorFeature feature;
    feature.name = L"Buoy, cardinal";
    feature.alias = L"Skjer N";
    // Kind 1 points to the text file by path. Kind 6 carries the tidal panel values.
    feature.attributes = {attribute("Textual description", "note.txt", 1, path), attribute("Panel", kPanel, 6)};
    info.features = {feature};
    m_tree->setObjectInfo(info);
    QQuickItem* widget = openWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(page(widget, "objectInfoPageLoader").endsWith("TreePage.qml"));

    // Opens the extended page for the only feature. The code page box stays hidden until a text is
    // shown.
    m_tree->extendedInfoClicked(m_tree->index(0, 0, m_tree->getObjectsNodeIndex()));
    EXPECT_TRUE(page(widget, "objectInfoPageLoader").endsWith("ExtendedInfoPage.qml"));
    EXPECT_TRUE(shown(widget, "backButton"));
    EXPECT_FALSE(shown(widget, "codePageBox"));
    // Shows the first attribute, the text file, whose contents the text item then displays.
    m_table->showAtt(0);
    EXPECT_TRUE(page(widget, "extendedInfoLoader").endsWith("ObjectInfoText.qml"));
    EXPECT_TRUE(shown(widget, "codePageBox"));
    QQuickItem* text = testsupport::findItem(widget, "objectInfoText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "Pass north of the buoy.");

    // The first back only leaves the text: the table returns to mode 0 and the tree stays in
    // extended mode 1.
    back(widget);
    EXPECT_EQ(m_table->mode(), 0);
    EXPECT_EQ(m_tree->widgetMode(), 1);
    EXPECT_FALSE(shown(widget, "codePageBox"));
    // The second back returns the tree to mode 0, clears the extended object's name and hides the
    // back button.
    back(widget);
    EXPECT_EQ(m_tree->widgetMode(), 0);
    EXPECT_EQ(m_tree->extendedInfoObjectName(), "");
    EXPECT_TRUE(page(widget, "objectInfoPageLoader").endsWith("TreePage.qml"));
    EXPECT_FALSE(shown(widget, "backButton"));
}

TEST_F(ObjectInfoViewsTest, TheTidalPanelShowsOnlyTwentyNineFields)
{
    QObject* view = harness.create("qrc:/common/qml/ObjectInfo/ObjectInfoPanelValues.qml", {{"width", 400}, {"height", 500}});
    auto* panel = qobject_cast<QQuickItem*>(view);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(shown(panel, "tidalPanel"));
    // section(',', 0, 27) keeps 28 fields and the appended ",7" gives 30. Neither is 29, so the
    // panel stays hidden.
    for (QString const& wrong : {kPanel.section(',', 0, 27), kPanel + ",7"}) {
        m_table->setPanelValues(wrong);
        EXPECT_FALSE(shown(panel, "tidalPanel"));
    }
    m_table->setPanelValues(kPanel);
    EXPECT_TRUE(shown(panel, "tidalPanel"));
    // Field 1 is the second of the 29, "Velmholm Sound".
    EXPECT_EQ(panel->property("fields").toStringList().value(1), "Velmholm Sound");
    // A later panel of the wrong length keeps the one shown.
    m_table->setPanelValues(kPanel.section(',', 0, 27));
    EXPECT_EQ(panel->property("fields").toStringList().value(1), "Velmholm Sound");
    // This view is not held in m_widget, so it is deleted here.
    delete view;
}

} // namespace
