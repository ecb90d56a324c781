#pragma once
// Fixture of the settings view tests: the harness main window with a settings owner over a
// temporary configuration folder ("Settings"), the settings menu tree ("SettingsModel") and a spy
// on the notices of its information strip. System paths lie in the test's folder.

#include "HarnessTest.h"

#include <QuickItems.h>

#include "gui/SettingsModel.h"
#include "gui/SettingsNode.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace guitest {

class SettingsPagesFixture : public HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The application object registers the QML module "ApplicationType" that pages import.
        velmora::ecs::App::GetInstance();
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        m_paths[4] = (m_root.path() + "/config").toStdString();
        m_paths[5] = (m_root.path() + "/share").toStdString();
        QDir().mkpath(m_root.path() + "/config");
        QDir().mkpath(m_root.path() + "/share/presets");
        m_owner = std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        m_menu.initialize(velmora::ecs::App::Selka_ECS);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("Settings", m_owner.get());
        context->setContextProperty("SettingsModel", &m_menu);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        // Pages replaced by the settings view go with deleteLater: gone before the window, so
        // that the window frees their scene nodes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("Settings", nullptr);
        if (m_guiStandIn)
            context->setContextProperty("Gui", m_previousGui);
        qunsetenv("ECS_SYSTEM_ROOT");
        HarnessTest::TearDown();
    }

    // Creates a settings page by its path below "qrc:/common/qml/Settings/".
    QObject* createPage(QString const& path)
    {
        m_page = harness.create(QStringLiteral("qrc:/common/qml/Settings/") + path, {{"width", 900}, {"height", 600}});
        EXPECT_NE(m_page, nullptr) << path.toStdString();
        return m_page;
    }
    // An object of the page by name; items made by repeaters are found through the visual tree.
    QObject* child(char const* name) const
    {
        QObject* object = m_page ? m_page->findChild<QObject*>(name) : nullptr;
        if (!object)
            object = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QString::fromLatin1(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    bool visible(char const* name) const { return child(name)->property("visible").toBool(); }
    bool enabled(char const* name) const { return child(name)->property("enabled").toBool(); }
    void click(QObject* object)
    {
        auto* item = qobject_cast<QQuickItem*>(object);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void click(char const* name) { click(child(name)); }
    // A turn of the mouse wheel (`delta` in eighths of a degree, 120 a notch; away from the user
    // when positive) over the named item, `x` from its left edge and halfway down.
    void wheel(char const* name, int delta, double x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        auto* item = qobject_cast<QQuickItem*>(child(name));
        ASSERT_NE(item, nullptr);
        QPointF const scene = item->mapToScene(QPointF(x, item->height() / 2));
        QWheelEvent event(scene, harness.view()->mapToGlobal(scene.toPoint()), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(harness.view(), &event);
    }
    // Clicks into the named number box, empties it and types the text key by key; the box's own
    // checks decide what stands in it. Nothing is committed yet.
    void typeInto(char const* name, QString const& text)
    {
        click(name);
        QTest::keyClick(harness.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(harness.view(), Qt::Key_Delete);
        for (QChar const key : text)
            QTest::keyClick(harness.view(), key.toLatin1());
    }
    // The page around the named item that scrolls.
    QQuickItem* scrollingPageOf(char const* name) const
    {
        for (auto* item = qobject_cast<QQuickItem*>(child(name)); item; item = item->parentItem()) {
            if (item->inherits("QQuickFlickable"))
                return item;
        }
        ADD_FAILURE() << "no page scrolls " << name;
        return nullptr;
    }
    static void emitSignal(QObject* object, char const* signal)
    {
        EXPECT_TRUE(QMetaObject::invokeMethod(object, signal)) << signal;
    }
    QStringList notices() const
    {
        QStringList texts;
        for (auto const& arguments : m_info)
            texts << arguments.at(0).toString();
        return texts;
    }
    // A stand-in made of QML text ("import QtQml 2.15" is added), kept until the test ends.
    QObject* stand_in(QByteArray const& body)
    {
        QQmlComponent component(harness.engine());
        component.setData("import QtQml 2.15\n" + body, QUrl());
        m_standIns.emplace_back(component.create());
        EXPECT_NE(m_standIns.back(), nullptr) << component.errorString().toStdString();
        return m_standIns.back().get();
    }
    // Puts a stand-in "Gui" in place of the harness's, with the service privileges switch
    // ("isAdminPrivilegesEnabled") and the widgets it was asked to open ("opened"); TearDown puts
    // the harness's back.
    void installGuiStandIn()
    {
        QQmlContext* context = harness.engine()->rootContext();
        m_previousGui = context->contextProperty("Gui");
        m_guiStandIn = stand_in("QtObject {\n"
                         "  property bool isAdminPrivilegesEnabled: false\n"
                         "  property var opened: []\n"
                         "  signal openWidget(string name)\n"
                         "  function setIsAdminPrivilegesEnabled(on) { isAdminPrivilegesEnabled = on }\n"
                         "  function getApplicationType() { return 1 }\n"
                         "  onOpenWidget: opened = opened.concat([name])\n"
                         "}");
        context->setContextProperty("Gui", m_guiStandIn);
    }
    velmora::ecs::settings::EcsSettings* ecs() const { return m_owner->ecsSettings(); }
    velmora::ecs::settings::ChartSettings* chart() const { return m_owner->chartSettings(); }
    // Loads the chart store with no chart scenes to apply it to.
    void loadChartWithoutScenes()
    {
        chart()->setSceneAccess({[]() -> velmora::ecs::gui::GuiShell* { return nullptr; },
                                 [](QString const&) -> IScene* { return nullptr; }});
        ASSERT_TRUE(chart()->loadSettings());
    }

    testsupport::TempDir m_root;
    velmora::application_settings::ApplicationPaths m_paths;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
    velmora::ecs::gui::SettingsModel m_menu{nullptr};
    QSignalSpy m_info{&m_menu, &velmora::ecs::gui::SettingsModel::showInfo};
    QObject* m_page = nullptr;
    std::vector<std::unique_ptr<QObject>> m_standIns;
    QObject* m_guiStandIn = nullptr; // the stand-in "Gui" once installed
    QVariant m_previousGui;
};

} // namespace guitest
