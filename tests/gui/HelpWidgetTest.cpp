// The help view: one button per installed manual, the chosen manual shown with its history, the
// list again on reload, the icons of the palette; pages outside the help folder are not read.

#include "HarnessTest.h"

#include "gui/DocsModel.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

using velmora::ecs::gui::DocsModel;

// Each test writes manual files under a temporary root. The view is pointed at that root through
// ECS_SYSTEM_ROOT.
class HelpWidgetTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        // The variable is set before open() is called, so the view reads the manuals from the
        // temporary root.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        harness.engine()->rootContext()->setContextProperty("DocsModel", &m_docs);
    }
    void TearDown() override
    {
        delete m_view;
        // The variable is unset so that later tests do not see this test's root.
        qunsetenv("ECS_SYSTEM_ROOT");
        HarnessTest::TearDown();
    }
    QString helpPath(QString const& name) const
    {
        // Manuals are looked up under the help folder inside the temporary root.
        return m_root.path() + QStringLiteral("/opt/velmora/orvane/share/help/") + name;
    }
    void write(QString const& path, QByteArray const& content)
    {
        // The parent folders are created first, because QFile does not create them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void open()
    {
        m_view = harness.create(QStringLiteral("qrc:/common/qml/Help/HelpWidget.qml"), {{"width", 800}, {"height", 500}});
        ASSERT_NE(m_view, nullptr);
    }
    QObject* child(QString const& name) const
    {
        // Children are found by objectName anywhere below the view.
        QObject* object = m_view->findChild<QObject*>(name);
        EXPECT_NE(object, nullptr) << name.toStdString();
        return object;
    }
    QQuickItem* manualButton(int index) const
    {
        QQuickItem* item = nullptr;
        // Each button is fetched through the repeater's itemAt, which returns a QQuickItem*.
        QMetaObject::invokeMethod(child("manualButtons"), "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        EXPECT_NE(item, nullptr) << index;
        return item;
    }
    QString pageText() const { return child("manualText")->property("text").toString(); }
    void press(char const* name) { QMetaObject::invokeMethod(child(name), "clicked"); }

    testsupport::TempDir m_root;
    DocsModel m_docs{nullptr};
    QObject* m_view = nullptr;
};

TEST_F(HelpWidgetTest, NoManualsNoButtons)
{
    open();
    // An empty help folder gives no buttons.
    EXPECT_EQ(child("manualButtons")->property("count").toInt(), 0);
}

TEST_F(HelpWidgetTest, OpensAManualFollowsItsLinksAndGoesBackToTheList)
{
    write(helpPath("guide/meta.json"), R"({"name": "Operator guide"})");
    write(helpPath("guide/index.html"), R"(<p>Start page</p><a href="units.html">Units</a>)");
    write(helpPath("guide/units.html"), "<p>Units page</p>");
    write(helpPath("odd/meta.json"), R"({"name": "Name;with;semicolons"})");
    write(helpPath("odd/index.html"), "<p>odd</p>");
    // This page lies outside the help folder and is used for the link check below.
    write(m_root.filePath("secret.html"), "<p>outside</p>");
    open();
    // Each folder with a meta.json gives one button, including the one whose name is unusable.
    ASSERT_EQ(child("manualButtons")->property("count").toInt(), 2);
    EXPECT_EQ(manualButton(0)->property("text").toString(), "Operator guide");
    // A name with ";" gives a button without text that opens nothing.
    EXPECT_EQ(manualButton(1)->property("text").toString(), "");
    EXPECT_EQ(manualButton(1)->property("path").toString(), "");

    // Opening a manual hides the list and shows its index.html.
    QMetaObject::invokeMethod(manualButton(0), "clicked");
    EXPECT_FALSE(child("manualList")->property("visible").toBool());
    EXPECT_TRUE(child("manualPage")->property("visible").toBool());
    EXPECT_TRUE(pageText().contains("Start page"));

    // A relative link resolves inside the manual's own folder.
    QMetaObject::invokeMethod(child("manualText"), "linkActivated", Q_ARG(QString, "units.html"));
    EXPECT_TRUE(pageText().contains("Units page"));
    // Back and forward move through the pages visited.
    press("helpBack");
    EXPECT_TRUE(pageText().contains("Start page"));
    press("helpForward");
    EXPECT_TRUE(pageText().contains("Units page"));

    QMetaObject::invokeMethod(child("manualText"), "linkActivated", Q_ARG(QString, "file://" + m_root.filePath("secret.html")));
    // A file link outside the help folder leaves the text empty.
    EXPECT_EQ(pageText(), "");

    // Reload goes back to the list of manuals.
    press("helpReload");
    EXPECT_TRUE(child("manualList")->property("visible").toBool());
    EXPECT_FALSE(child("manualPage")->property("visible").toBool());
}

TEST_F(HelpWidgetTest, BackFromAManualsFirstPageGoesToTheChoiceAndForwardReturns)
{
    write(helpPath("guide/meta.json"), R"({"name": "Operator guide"})");
    write(helpPath("guide/index.html"), R"(<p>Start page</p><a href="units.html">Units</a>)");
    write(helpPath("guide/units.html"), "<p>Units page</p>");
    open();
    QMetaObject::invokeMethod(manualButton(0), "clicked");
    QMetaObject::invokeMethod(child("manualText"), "linkActivated", Q_ARG(QString, "units.html"));
    press("helpBack");
    EXPECT_TRUE(pageText().contains("Start page"));
    // Back from the first page of a manual returns to the list. A further back stays there.
    press("helpBack");
    EXPECT_TRUE(child("manualList")->property("visible").toBool());
    EXPECT_FALSE(child("manualPage")->property("visible").toBool());
    press("helpBack"); // nothing before the choice
    EXPECT_TRUE(child("manualList")->property("visible").toBool());

    // Forward reopens the manual at its first page, and the next forward goes to the units page.
    press("helpForward");
    EXPECT_TRUE(child("manualPage")->property("visible").toBool());
    EXPECT_TRUE(pageText().contains("Start page"));
    press("helpForward");
    EXPECT_TRUE(pageText().contains("Units page"));
}

TEST_F(HelpWidgetTest, IconsFollowThePalette)
{
    open();
    EXPECT_EQ(child("helpBack")->property("source").toString(), "qrc:/common/images/Help/DAY/Back.png");
    // Palette 2 switches the icons from the DAY image folder to the NIGHT folder.
    harness.setPalette(2);
    EXPECT_EQ(child("helpReload")->property("source").toString(), "qrc:/common/images/Help/NIGHT/Reload.png");
}

} // namespace
