// A manual update on the simulated bridge: the officer opens the manual-update panel, picks a cell
// in view, the class Wreck, clicks its position on the chart and saves; the stand-in engine stores
// the wreck in that cell and draws it on the main scene.

#include "BridgeFixture.h"
#include "SimChartEngine.h"

#include <QuickItems.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

class ManualUpdateBridgeTest : public BridgeTest {
protected:
    QQuickItem* item(QString const& name) const
    {
        return testsupport::findItem(m_session->mainWindow()->contentItem(), name);
    }
    ::testing::AssertionResult shown(QString const& name, QQuickItem*& found)
    {
        return testsupport::waitFor(
            [&] {
                found = item(name);
                return found && found->isVisible() && found->width() > 0;
            },
            name.toStdString().c_str());
    }
    void click(QQuickItem* target, QPointF at = {-1, -1})
    {
        ASSERT_NE(target, nullptr);
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(m_session->mainWindow(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
    }
    sim::SimManualUpdateManager& engine() { return session().bridge().chartEngine()->manager()->manualUpdate(); }
};

TEST_F(ManualUpdateBridgeTest, AWreckClickedOnTheChartIsSavedInTheChosenCellAndDrawn)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QMetaObject::invokeMethod(item("basementLayout"), "showBasementWidget", Q_ARG(QVariant, "ManualUpdateRoot"),
                              Q_ARG(QVariant, true));

    // The cells in view; the first is chosen.
    QQuickItem* row = nullptr;
    ASSERT_TRUE(shown("dataset_0", row));
    click(row);
    QQuickItem* select = item("selectDataset");
    ASSERT_TRUE(testsupport::waitFor([select] { return select->isEnabled(); }, "Select enabled"));
    click(select);

    // The class button of the theme "Dangers" (the accordion's own opening is the dictionary's).
    QQuickItem* wreck = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] { return (wreck = item("class_Wreck")) != nullptr; }, "class_Wreck"));
    ASSERT_TRUE(QMetaObject::invokeMethod(wreck, "clicked"));

    // The object page: a click on the chart puts the wreck there.
    QQuickItem* save = nullptr;
    ASSERT_TRUE(shown("saveObject", save));
    EXPECT_FALSE(save->isEnabled());
    QQuickItem* scene = item("main");
    ASSERT_NE(scene, nullptr);
    QPointF const at(scene->width() / 2, scene->height() / 3);
    click(scene, at);
    ASSERT_TRUE(testsupport::waitFor([save] { return save->isEnabled(); }, "a point on the chart"));
    std::size_t const before = [this] {
        std::vector<MU::MasterObject> objects;
        engine().manualUpdateHistory(objects);
        return objects.size();
    }();
    click(save);

    std::vector<MU::MasterObject> objects;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            objects.clear();
            engine().manualUpdateHistory(objects);
            return objects.size() == before + 1;
        },
        "the wreck stored"));
    auto const stored = std::find_if(objects.begin(), objects.end(),
                                     [](MU::MasterObject const& o) { return o.name == L"Wreck" && o.state == 0; });
    ASSERT_NE(stored, objects.end());
    ASSERT_EQ(stored->geometry.points.size(), 1u);
    ASSERT_NE(stored->cell, nullptr);
    // Drawn on the main scene, and the page gone back to the dictionary.
    auto* sdkScene = dynamic_cast<sim::SimSdkScene*>(qobject_cast<IScene*>(scene)->sdkScene());
    ASSERT_NE(sdkScene, nullptr);
    // Drawn on a worker of the engine.
    EXPECT_TRUE(testsupport::waitFor(
        [sdkScene] {
            auto const drawings = sdkScene->layerDrawings();
            auto const drawn = drawings.find(sim::SimManualUpdateManager::kObjectsDrawing);
            return drawn != drawings.end() && !drawn->second.lines.empty();
        },
        "the wreck drawn"));
    EXPECT_TRUE(testsupport::waitFor([this] { return item("saveObject") == nullptr; }, "the object page closed"));
}

} // namespace
