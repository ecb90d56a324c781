#pragma once
// The application initialised once per program on the simulated chart engine, logbook and
// dispatcher, with its main window shown and both chart scenes set up.

#include "QuickItems.h"
#include "TestSupport.h"

#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimLogger.h"
#include "SimSiblings.h"

#include "core/App.h"
#include "gui/GuiBase.h"
#include "gui/VLMWindow.h"

#include <QQuickItem>

#include <memory>

class MainWindowTest : public testsupport::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static velmora::ecs::App& app() { return *velmora::ecs::App::GetInstance(); }
    // The GUI shell the module created; App hands out its narrow interface.
    static velmora::ecs::gui::GuiBase* shell() { return static_cast<velmora::ecs::gui::GuiBase*>(app().GetGui()); }
    static velmora::ecs::gui::VLMWindow& window();
    static sim::SceneFBO& scene(char const* name);
    static sim::SimLogBook& logbook() { return *s_logbook->logBook(); }
    // Items of the view by object name, Repeater delegates among them (they have no QObject parent).
    static QQuickItem* findItem(QQuickItem* under, QString const& name) { return testsupport::findItem(under, name); }
    static QQuickItem* item(char const* name);
    static void click(QQuickItem* target);
    // Asks the window for a frame and waits for it (the layouts still pending are done before it
    // is drawn); false when none came in time.
    static bool nextFrame(int timeoutMs = 1000);
    // Opens the main menu (its buttons are made when it first opens) and waits until it is in place.
    static QQuickItem* openMenu();
    // The tooltip of a button: the child that carries its identifier and text.
    static QObject* tooltipOf(QQuickItem* button)
    {
        QObject* tip = nullptr;
        for (QObject* child : button->children())
            if (child->property("tooltipId").isValid() && child->property("tooltipText").isValid())
                tip = child;
        return tip;
    }
    // Whether the tooltip shows; its popup is made the first time it is to be shown.
    static bool tooltipShown(QObject* tip)
    {
        auto* popup = tip->property("popup").value<QObject*>();
        auto* toolTip = popup ? popup->property("toolTip").value<QObject*>() : nullptr;
        return toolTip && toolTip->property("visible").toBool();
    }
    // Lines logged since the test started, at that severity, containing the fragment.
    std::size_t loggedSince(int severity, std::string const& fragment) const;
    // Runs one scene-information collection and waits for its result.
    ::testing::AssertionResult collectSceneInfo();

    static testsupport::TempDir* s_root;
    static std::shared_ptr<sim::SimLogger> s_logger;
    static std::shared_ptr<sim::SimSdkWrapper> s_sdk;
    static std::shared_ptr<sim::SimLogbook> s_logbook;
    static std::shared_ptr<sim::SimEventDispatcher> s_dispatcher;
    std::size_t m_firstLine = 0;
};
