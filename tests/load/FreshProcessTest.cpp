// The module as the host's process meets it when nothing else has run yet: what its loading puts in
// place before the first view is built.

#include <QGeoCoordinate>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

class CoordinateSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(QGeoCoordinate position READ position CONSTANT)

public:
    QGeoCoordinate position() const { return QGeoCoordinate(60.1, 4.9); }
};

bool writeFile(QString const& path, QByteArray const& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Views built from files that use one another register a type per file for as long as they live.
void buildAndTearDownViews(QString const& folder)
{
    ASSERT_TRUE(writeFile(folder + "/Part.qml", "import QtQuick 2.15\nItem { property int value: 1 }\n"));
    ASSERT_TRUE(writeFile(folder + "/Whole.qml",
                          "import QtQuick 2.15\nItem { property Part first: Part {}\n property Part second }\n"));
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(folder + "/Whole.qml"));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
}

// Once the module is loaded, a coordinate handed to a view built after other views were torn down
// reads as a coordinate (Qt 5.15 hands a freed view type's id to the next type registered, with the
// lookup it cached for the old one).
TEST(FreshProcessTest, ACoordinateReadsInAViewBuiltAfterOtherViewsWereTornDown)
{
    void* module = dlopen(ECS_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    buildAndTearDownViews(folder.path());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nQtObject { property QtObject source\n"
                      "property real latitude: source ? source.position.latitude : -1 }\n",
                      QUrl());
    CoordinateSource source;
    std::unique_ptr<QObject> view(component.createWithInitialProperties({{"source", QVariant::fromValue<QObject*>(&source)}}));
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    EXPECT_NEAR(view->property("latitude").toDouble(), 60.1, 1e-9);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    // The module stays loaded, as in the host, until the process ends.
}

} // namespace

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(collectWarnings);
    return RUN_ALL_TESTS();
}

#include "FreshProcessTest.moc"
