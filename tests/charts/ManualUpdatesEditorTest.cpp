// The least object editor of manual updates: positions by geometry kind and the attributes of the
// object being made.

#include "TestSupport.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesObjectEditorModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using velmora::ecs::gui::ManualUpdates;
using velmora::ecs::gui::ManualUpdatesAttributesModel;
using velmora::ecs::gui::ManualUpdatesObjectEditorModel;

namespace {

using ManualUpdatesEditorTest = testsupport::Test;

TEST_F(ManualUpdatesEditorTest, PositionsAreAddedAsTheGeometryKindAllows)
{
    std::vector<QGeoCoordinate> const first{{60.1, 4.8}, {60.2, 4.9}};
    std::vector<QGeoCoordinate> const second{{60.3, 5.0}};
    struct Case {
        int kind;
        std::vector<QGeoCoordinate> expected;
        int pointSignals;
    } const cases[] = {
        {ManualUpdatesObjectEditorModel::NoGeometry, {}, 0},
        {ManualUpdatesObjectEditorModel::Point, {first[0]}, 1},
        {ManualUpdatesObjectEditorModel::Circle, {first[0]}, 1},
        {ManualUpdatesObjectEditorModel::Point3D, {first[0]}, 1},
        {ManualUpdatesObjectEditorModel::Line, {first[0], first[1], second[0]}, 2},
        {ManualUpdatesObjectEditorModel::Area, {first[0], first[1], second[0]}, 2},
        {7, {}, 0},
    };
    ManualUpdates manualUpdates;
    ManualUpdatesObjectEditorModel* editor = manualUpdates.getManualUpdatesObjectEditorModel();
    ASSERT_NE(editor, nullptr);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        editor->loadObject(c.kind, {});
        QSignalSpy changed(editor, &ManualUpdatesObjectEditorModel::pointsChanged);
        editor->addCoords({});
        editor->addCoords(first);
        editor->addCoords(second);
        EXPECT_EQ(editor->geometryPoints(), c.expected);
        EXPECT_EQ(changed.count(), c.pointSignals);
    }
    editor->clear();
    EXPECT_EQ(editor->getCurrGeometryType(), 0);
    EXPECT_TRUE(editor->geometryPoints().empty());
}

TEST_F(ManualUpdatesEditorTest, PointsReadAsDegreesAndMinutes)
{
    ManualUpdatesObjectEditorModel editor;
    editor.loadObject(ManualUpdatesObjectEditorModel::Line, {});
    editor.addCoords({{60.06, 4.87}, {-33.5, -151.25}});
    EXPECT_EQ(editor.getGeoPoints(),
              (QStringList{QString::fromUtf8("60°03.600'N 004°52.200'E"), QString::fromUtf8("33°30.000'S 151°15.000'W")}));
}

TEST_F(ManualUpdatesEditorTest, ANewObjectOffersItsClassAttributesAsTexts)
{
    ManualUpdatesObjectEditorModel editor;
    ManualUpdatesAttributesModel* model = editor.objectAttributesModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy available(model, &ManualUpdatesAttributesModel::availableAttributesChanged);
    editor.loadObject(ManualUpdatesObjectEditorModel::Point, {"OBJNAM", "Information"});
    EXPECT_EQ(model->availableAttributes(), (QStringList{"Information", "OBJNAM"}));
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(model->rowCount(), 0);

    model->addNewAttributes({"Information"});
    model->setNewValue("Information", 0, "WRECK");
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0).data(ManualUpdatesAttributesModel::TypeRole).toString(), "Text");
    EXPECT_EQ(model->index(0).data(ManualUpdatesAttributesModel::DataRole).toList(), QVariantList{"WRECK"});
    EXPECT_EQ(model->availableAttributes(), QStringList{"OBJNAM"});
}

} // namespace
