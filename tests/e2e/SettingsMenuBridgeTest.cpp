// The settings menu models on the simulated bridge: the tree of the chart-system application
// once the scenes are ready, the installed licence texts and the sample manuals.

#include "BridgeFixture.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace {

class SettingsMenuBridgeTest : public BridgeTest {
protected:
    // A node of the tree through its invokable getter (the library's types stay unseen here).
    static QObject* node(QObject* menu, char const* method)
    {
        QObject* result = nullptr;
        EXPECT_TRUE(QMetaObject::invokeMethod(menu, method, QReturnArgument<QObject*>("SettingsNode*", result)))
            << method;
        return result;
    }
    static QStringList texts(QObject* object, char const* method)
    {
        QStringList result;
        EXPECT_TRUE(QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QStringList, result))) << method;
        return result;
    }
};

TEST_F(SettingsMenuBridgeTest, TreeLicencesAndManualsArePublished)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* menu = contextObject("SettingsModel");
    ASSERT_NE(menu, nullptr);
    QObject* root = node(menu, "getRootNode");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("name").toString(), "Settings");
    QMetaObject::invokeMethod(menu, "changeNode", Q_ARG(QString, "Wi-Fi"));
    EXPECT_EQ(node(menu, "getCurrentNode")->property("name").toString(), "Wi-Fi");
    EXPECT_TRUE(menu->property("btnBackIsVisible").toBool());

    QObject* licences = contextObject("LicensesModel");
    ASSERT_NE(licences, nullptr);
    QStringList const captions = texts(licences, "getLicensesNames");
    EXPECT_TRUE(captions.contains("End user license agreement")) << captions.join(", ").toStdString();
    EXPECT_TRUE(captions.contains("License Qt")) << captions.join(", ").toStdString();
    QString first;
    QMetaObject::invokeMethod(licences, "getFirstLicenseText", Q_RETURN_ARG(QString, first));
    EXPECT_TRUE(first.startsWith("End user license agreement")) << first.toStdString();

    QObject* docs = contextObject("DocsModel");
    ASSERT_NE(docs, nullptr);
    QStringList const manuals = texts(docs, "getManuals");
    ASSERT_EQ(manuals.size(), 2);
    EXPECT_TRUE(manuals.first().startsWith("Operator's manual;"));
    EXPECT_TRUE(logged(4, "Failed to load licenses").empty());
}

} // namespace
