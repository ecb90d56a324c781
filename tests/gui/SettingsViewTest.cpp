// The settings view over the menu tree: title, menu tiles, page loading, back button, and every
// page of the tree loading without a warning.

#include "SettingsPagesFixture.h"

#include "core/LoggerModel.h"
#include "gui/DocsModel.h"
#include "gui/Licenses.h"
#include "gui/ShortcutHandlersBuilder.h"
#include "gui/ShortcutsManager.h"
#include "gui/ShortcutsModel.h"

#include <functional>

namespace {

using velmora::ecs::gui::SettingsModel;

// Builds on SettingsPagesFixture, from which m_menu, harness, child, visible, click and createPage
// come; every test here runs against one SettingsWidget.qml page created at the end of SetUp.
class SettingsViewTest : public guitest::SettingsPagesFixture {
protected:
    // The order matters: the base SetUp runs first, the shortcut model is initialized only after
    // its manager has handlers, and all three context properties are set before createPage, so the
    // page finds ShortcutsModel, LoggerModel and LicensesModel when it is first evaluated.
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        velmora::ecs::gui::ShortcutTourHandlersBuilder const builder;
        m_shortcuts.setHandlers(builder.construct(velmora::ecs::gui::defaultShortcutsConfig()));
        m_shortcutsModel.initialize(&m_shortcuts);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("ShortcutsModel", &m_shortcutsModel);
        context->setContextProperty("LoggerModel", &m_logger);
        context->setContextProperty("LicensesModel", &m_licenses);
        createPage(QStringLiteral("SettingsWidget.qml"));
    }

    QString title() const { return child("settingsTitle")->property("text").toString(); }
    QObject* loader() const { return child("settingsPageLoader"); }
    QString pageSource() const { return loader()->property("source").toString(); }
    // The menu page is whatever the loader currently holds, so it changes each time the node
    // changes and can be null between loads.
    QObject* menuPage() const { return loader()->property("item").value<QObject*>(); }
    // Returns -1 when no page is loaded, so a wait on a tile count keeps polling instead of
    // reading a property from a null object.
    int tileCount() const { return menuPage() ? menuPage()->property("tileCount").toInt() : -1; }
    // Asks the loaded menu page for a tile through its tileAt function; with no page the call is
    // skipped, the variant stays empty and the result is null, which fails the expectation and
    // names the index.
    QObject* tile(int index) const
    {
        QVariant item;
        if (menuPage())
            QMetaObject::invokeMethod(menuPage(), "tileAt", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, index));
        QObject* object = item.value<QObject*>();
        EXPECT_NE(object, nullptr) << index;
        return object;
    }

    // The manager gets no owner, its own file name "view.json" and a fresh builder, while SetUp
    // hands it the handlers built from the default configuration.
    velmora::ecs::gui::ShortcutsManager m_shortcuts{
        nullptr, "view.json", std::make_shared<velmora::ecs::gui::ShortcutTourHandlersBuilder>()};
    velmora::ecs::gui::ShortcutsModel m_shortcutsModel;
    velmora::ecs::gui::LoggerModel m_logger{nullptr};
    velmora::ecs::gui::Licenses m_licenses{nullptr};
};

// The root menu shows nine tiles with no back button; tile 8 is the last one, titled "System".
TEST_F(SettingsViewTest, ShowsTheRootMenuAndGoesIntoATile)
{
    EXPECT_EQ(title(), "Settings");
    EXPECT_EQ(pageSource(), "qrc:/common/qml/Settings/SettingsMenu.qml");
    ASSERT_EQ(tileCount(), 9);
    EXPECT_FALSE(visible("settingsBackButton"));
    EXPECT_EQ(tile(8)->property("title").toString(), "System");
    // The tiles are laid out on the next polish.
    ASSERT_TRUE(testsupport::waitFor([&] { return tile(8)->property("y").toReal() > 0; }, "the tile layout"));
    // Each tile's icon is plainly shown above its title, not a faint mark behind it.
    for (int index = 0; index < tileCount(); ++index) {
        // Each tile must be a QQuickItem so its child items and geometry can be read.
        auto* tileItem = qobject_cast<QQuickItem*>(tile(index));
        ASSERT_NE(tileItem, nullptr);
        QQuickItem* icon = testsupport::findItem(tileItem, "settingsTileIcon");
        ASSERT_NE(icon, nullptr) << index;
        EXPECT_DOUBLE_EQ(icon->opacity(), 1.0) << index;
        // The title label is found as the tile child whose text equals the tile's title; its top
        // must not rise above the icon's bottom edge.
        for (QQuickItem* label : tileItem->childItems()) {
            if (label->property("text").toString() == tileItem->property("title").toString()) {
                EXPECT_GE(label->y(), icon->y() + icon->height()) << index << ": the title under the icon";
            }
        }
    }

    // Tile 2 leads to the "Grounding Check" node; the change is awaited because it follows the
    // click asynchronously.
    click(tile(2));
    ASSERT_TRUE(testsupport::waitFor([&] { return title() == "Grounding Check"; }, "the Grounding Check menu"));
    // A new menu page for the same page address, with the new node's children.
    ASSERT_TRUE(testsupport::waitFor([&] { return tileCount() == 2; }, "two tiles"));
    ASSERT_NE(tile(1), nullptr);
    EXPECT_EQ(tile(1)->property("title").toString(), "Alert filter");
    EXPECT_TRUE(visible("settingsBackButton"));
    // The way back stands at the start of the title bar, not at the far bottom right.
    auto* back = qobject_cast<QQuickItem*>(child("settingsBackButton"));
    // The title bar is taken as the parent item of the title text, so the back button is checked
    // against that bar's height and its first quarter of width.
    QQuickItem* titleBar = qobject_cast<QQuickItem*>(child("settingsTitle"))->parentItem();
    ASSERT_NE(back, nullptr);
    EXPECT_LE(back->y() + back->height(), titleBar->height());
    EXPECT_LT(back->x(), titleBar->width() / 4);
}

// A change by node id takes effect at once, so title, source and button are checked without
// waiting.
TEST_F(SettingsViewTest, ChangeByIdShowsThePageAndBackReturns)
{
    m_menu.changeNode(QStringLiteral("GcFilter"));
    EXPECT_EQ(title(), "Alert filter");
    EXPECT_EQ(pageSource(), "qrc:/common/qml/Settings/OrvaneSettingsPages/Alarms/AlarmFilter.qml");
    EXPECT_TRUE(visible("settingsBackButton"));

    // A short press goes one level up.
    click("settingsBackButton");
    EXPECT_EQ(title(), "Grounding Check");

    // A press held for 200 ms shows the go-to-start icon and goes to the top on release.
    m_menu.changeNode(QStringLiteral("GcFilter"));
    auto* button = qobject_cast<QQuickItem*>(child("settingsBackButton"));
    // QTest mouse events take window coordinates, so the button's centre is mapped to the scene
    // first.
    QPoint const centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    // The button's toStart property turns true only once the press has been held; the test waits
    // for it before releasing.
    ASSERT_TRUE(testsupport::waitFor([&] { return button->property("toStart").toBool(); }, "the go-to-start mode"));
    QTest::mouseRelease(harness.view(), Qt::LeftButton, Qt::NoModifier, centre);
    // Releasing in go-to-start mode lands on the root, clears toStart and hides the back button
    // again.
    EXPECT_EQ(title(), "Settings");
    EXPECT_FALSE(button->property("toStart").toBool());
    EXPECT_FALSE(visible("settingsBackButton"));
}

TEST_F(SettingsViewTest, TitlesWithALineBreakShowOnOneLineInTheBar)
{
    // Changing to a null node id shows a node whose name holds a line break, and the title text
    // still lays out as a single line.
    m_menu.changeNode(QString());
    EXPECT_EQ(title(), "Chart\nobjects");
    EXPECT_EQ(child("settingsTitle")->property("lineCount").toInt(), 1);
}

TEST_F(SettingsViewTest, NoticesOfTheModelShowInTheStrip)
{
    // The notice is emitted straight from the menu model; the strip's text follows without
    // waiting.
    emit m_menu.showInfo(QStringLiteral("Settings saved"));
    EXPECT_EQ(child("settingsInfo")->property("text").toString(), "Settings saved");
}

TEST_F(SettingsViewTest, BackspaceGoesUpEvenWhenAPageHidesTheButton)
{
    // The page hides the back button itself, so Backspace has to work through the window's key
    // handling alone.
    m_menu.changeNode(QStringLiteral("AisFilter"));
    m_menu.setBtnBackIsVisible(false);
    // Key clicks reach the view only when its window is active, so activation is requested and
    // awaited for up to 30000 ms first.
    harness.view()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.view(), 30000));
    QTest::keyClick(harness.view(), Qt::Key_Backspace);
    EXPECT_EQ(title(), "AIS");
    // At the root, Backspace leaves the title at "Settings", since there is no level above.
    m_menu.goStart();
    QTest::keyClick(harness.view(), Qt::Key_Backspace);
    EXPECT_EQ(title(), "Settings");
}

TEST_F(SettingsViewTest, EveryPageOfTheTreeLoads)
{
    // The tree is rebuilt for each application type and every node of each tree is visited.
    for (auto type : {velmora::ecs::App::Selka_ECS, velmora::ecs::App::Selka_ECDIS}) {
        m_menu.initialize(type);
        // A std::function is used because the lambda calls itself; the walk is depth-first,
        // changing to each node before its children.
        std::function<void(SettingsNode*)> visit = [&](SettingsNode* node) {
            m_menu.changeNode(node);
            // The trace names the source of the node that fails, since titles can repeat.
            SCOPED_TRACE(node->source().toStdString());
            EXPECT_EQ(title(), node->name());
            // A loader status of 1 is the Ready state; anything else means the page for this node
            // failed to load.
            EXPECT_EQ(loader()->property("status").toInt(), 1) << "Loader.Ready";
            for (SettingsNode* child : node->childNodes())
                visit(child);
        };
        visit(m_menu.getRootNode());
    }
}

} // namespace
