// What QML reaches of the settings owner and the tooltip type beyond the stores' keys: the
// application paths can be asked for, the logbook record slots are callable, and a tooltip
// controller can be created in a view.

#include "SettingsPagesFixture.h"

#include "settings/TooltipController.h"

#include <QQmlComponent>

namespace {

using QmlSurfaceTest = guitest::SettingsPagesFixture;

TEST_F(QmlSurfaceTest, TheSettingsOwnerOffersItsPathsAndRecordSlots)
{
    // The call succeeds (a failing expression fails the test); the folders are of no use to views.
    harness.evaluate("Settings.getAppPaths()");
    for (char const* slot : {"onSettingsChanged", "onPlannedSettingsLogging"})
        EXPECT_EQ(harness.evaluate(QString("typeof Settings.%1").arg(slot)).toString(), "function") << slot;
    EXPECT_TRUE(harness.evaluate("Settings.ECS === Settings.ECS").toBool());
}

TEST_F(QmlSurfaceTest, ATooltipControllerCanBeCreatedInAView)
{
    QQmlComponent component(harness.engine());
    component.setData("import QtQml 2.15\nimport Tooltips 1.0\nTooltipController {}", QUrl());
    std::unique_ptr<QObject> created(component.create());
    ASSERT_NE(created, nullptr) << component.errorString().toStdString();
    auto* controller = qobject_cast<velmora::ecs::gui::TooltipController*>(created.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->getAbbrevStr(velmora::ecs::gui::TooltipController::ENC_IN_USE).isEmpty());
}

} // namespace
