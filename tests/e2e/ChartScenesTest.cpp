// The main window on the simulated bridge: scene set-up, chart engine managers, screen scaling,
// stored scene parameters and the common model, seen from outside the module.

#include "BridgeFixture.h"
#include "WidgetWatcher.h"

#include <QDir>
#include <QFile>
#include <QGeoCoordinate>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace chartScenesTest {

// Creates the parent folders first, so a file can be placed below the config folder before the
// module has ever run. A failed open stops only this helper.
void writeFile(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A missing or unreadable file, and content that is not a JSON object, both give an empty object,
// so lookups on it yield undefined values.
QJsonObject readJson(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class ChartScenesTest : public BridgeTest {
protected:
    sim::SceneFBO* scene(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        // Scenes are found by object name in the main window; without a window the result is null.
        return window ? window->findChild<sim::SceneFBO*>(name) : nullptr;
    }
    QObject* gui() { return contextObject("Gui"); }
    QString graphicFile() const { return m_root.filePath("opt/velmora/orvane/var/graphic.json"); }
};

TEST_F(ChartScenesTest, ScenesReadyOnceThenTheShellThenTheComponents)
{
    // Written before start() so the module reads the stored widget on its first launch.
    writeFile(configFolder() + "/common_data.json", R"({"OPENED_BASEMENT_WIDGET": "Routes"})");
    start();
    WidgetWatcher watcher(logger());
    ASSERT_TRUE(QObject::connect(gui(), SIGNAL(openWidget(QString)), &watcher,
                                 SLOT(onOpenWidget(QString))));
    int readyCount = 0;
    // Counts every scenesReady emission. The connection is made before the wait so the first
    // announcement is counted.
    QObject::connect(&session(), &sim::HostSession::scenesReady, [&readyCount] { ++readyCount; });
    ASSERT_TRUE(waitForScenesReady());
    // A later context or render pass must not announce the scenes again.
    ASSERT_TRUE(testsupport::waitFor([this] { return scene("main")->renderPasses() > 2; },
                                     "render passes"));
    EXPECT_EQ(readyCount, 1);
    // Only the stored widget was opened, and the watcher saw no components starting before it.
    EXPECT_EQ(watcher.widgets, QStringList{"Routes"});
    EXPECT_FALSE(watcher.componentsStartedFirst);
    EXPECT_EQ(logged(0, "AlertsManager in APP is OK").size(), 1u);
}

TEST_F(ChartScenesTest, TheRightStackOpensOnItsStoredPageOnceTheDevicesAreKnown)
{
    // Page 2 is the echo sounder's, enabled only once the devices have looked at the sensors,
    // which happens after the window completed.
    writeFile(configFolder() + "/common_data.json", R"({"OPENED_OVERVIEW_WIDGET_INDEX": 2})");
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* stack = session().mainWindow()->findChild<QObject*>("stackOverview");
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(testsupport::waitFor([stack] { return stack->property("currentIndex").toInt() == 2; },
                                     "the stored page"));
    // Pages passed on the way there at start are not the officer's choice and are not stored.
    QVariant stored;
    // Reads the stored value for key 11 through the window. A value of 2 shows that the pages
    // passed at start did not overwrite it.
    ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "commonValue", Q_RETURN_ARG(QVariant, stored),
                                          Q_ARG(QVariant, 11)));
    EXPECT_EQ(stored.toInt(), 2);
}

TEST_F(ChartScenesTest, ScenesGetTheirLayersContextAndDrawTheChart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    sim::SceneFBO* main = scene("main");
    sim::SceneFBO* overview = scene("overview");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(overview, nullptr);
    std::vector<int> mainLayers;
    // The main scene must carry layer ids 0 through 17 in order, 18 in all, while the overview
    // carries only 1 and 14.
    for (int id = 0; id <= 17; ++id)
        mainLayers.push_back(id);
    EXPECT_EQ(main->simScene().layerIds(), mainLayers);
    EXPECT_EQ(overview->simScene().layerIds(), (std::vector<int>{1, 14}));
    EXPECT_NE(main->glContext(), nullptr);
    // Both scenes render with one shared GL context.
    EXPECT_EQ(main->glContext(), overview->glContext());
    EXPECT_FALSE(main->simScene().journal().calls("update").empty());

    // Both scenes show land of the sample chart in the day palette.
    ASSERT_TRUE(testsupport::waitFor([main] { return main->renderPasses() > 1; }, "a frame"));
    QImage const picture = session().mainWindow()->grabWindow();
    // Samples every second pixel in each direction, so a count above 100 stands for roughly 400
    // pixels of the area.
    auto const landPixels = [&picture](QRect const& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                count += picture.pixelColor(x, y) == QColor(201, 185, 122);
        return count;
    };
    QRect const overviewArea = overview->mapRectToScene(overview->boundingRect()).toRect();
    // The strip left of the overview, at full height, is taken as the main chart.
    EXPECT_GT(landPixels(QRect(0, 0, overviewArea.left(), picture.height())), 100);
    // The narrow overview column need not hold land: it shows the area fills of the same chart.
    QRect const mainArea = main->mapRectToScene(main->boundingRect()).toRect();
    // A colour histogram of the main chart, sampled on the same two-pixel grid.
    QHash<QRgb, int> mainFills;
    for (int y = mainArea.top(); y <= mainArea.bottom(); y += 2)
        for (int x = mainArea.left(); x <= mainArea.right(); x += 2)
            ++mainFills[picture.pixel(x, y)];
    int chartPixels = 0;
    // Shrunk by one pixel on each side so the overview's border is not sampled.
    QRect const inner = overviewArea.adjusted(1, 1, -1, -1);
    for (int y = inner.top(); y <= inner.bottom(); y += 2)
        for (int x = inner.left(); x <= inner.right(); x += 2) {
            QRgb const pixel = picture.pixel(x, y);
            // A sample counts when it is not black and its colour occurs more than 200 times on
            // the main chart, that is, when it is one of the main chart's common fills.
            chartPixels += qGray(pixel) > 0 && mainFills.value(pixel) > 200;
        }
    EXPECT_GT(chartPixels, 100);
}

TEST_F(ChartScenesTest, ManagersGetTheirScenesInOrder)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    std::vector<std::pair<QString, int>> registered;
    // Each setScenes call the simulated manager journalled, reduced to its first value as a name
    // and its second as an int, in call order.
    for (auto const& call : session().bridge().chartEngine()->manager()->journal().calls("setScenes"))
        registered.emplace_back(call.first.toString(), call.second.toInt());
    // Both the order and the ints are checked: senc, manualUpdate and ownship come with 2, the
    // other four with 1.
    std::vector<std::pair<QString, int>> const expected{
        {"senc", 2}, {"manualUpdate", 2}, {"ownship", 2}, {"routes", 1},
        {"ais", 1},  {"arpa", 1},         {"radarOverlay", 1}};
    EXPECT_EQ(registered, expected);
    EXPECT_TRUE(logger().linesContaining("Manager is nullptr").empty());
}

TEST_F(ChartScenesTest, MissingManagersAreLoggedAndSkipped)
{
    // Leaves out three chart engine managers by their identifiers.
    start({"sdk:ais", "sdk:radarOverlay", "sdk:senc"});
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_EQ(logged(4, "aisManager is nullptr").size(), 1u);
    EXPECT_EQ(logged(4, "radarOverlayManager is nullptr").size(), 1u);
    // Once where the scenes are handed out, once by the chart data widget that finds no manager.
    EXPECT_EQ(logged(4, "sencManager is nullptr").size(), 2u);
    QStringList registered;
    for (auto const& call : session().bridge().chartEngine()->manager()->journal().calls("setScenes"))
        registered << call.first.toString();
    // The remaining four still register, in the same relative order as when all managers are
    // present.
    EXPECT_EQ(registered, (QStringList{"manualUpdate", "ownship", "routes", "arpa"}));
}

TEST_F(ChartScenesTest, WithoutSdkManagerScenesReadyStillComes)
{
    start({"sdk:manager"});
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_EQ(logged(4, "onOpenGLContextCreated()  sdk is nullptr").size(), 1u);
    // All 18 layers still exist without the sdk manager.
    EXPECT_EQ(scene("main")->simScene().layerIds().size(), 18u);
    EXPECT_TRUE(scene("main")->simScene().journal().calls("update").size() == 1u)
        << "only the scene parameters ask for a redraw";
    EXPECT_EQ(logged(0, "AlertsManager in APP is OK").size(), 1u);
}

TEST_F(ChartScenesTest, ScreenScalingFileGivesTheFactorAndIsWrittenBack)
{
    writeFile(graphicFile(), R"({"dpi": 96, "screenFactor": 1})");
    start();
    ASSERT_TRUE(waitForScenesReady());
    // The file's dpi is used instead of the screen's: 96 / 85 ≈ 1.1294 with factor 1.
    EXPECT_NEAR(gui()->property("scaleFactor").toDouble(), 96.0 / 85.0, 1e-9);
    EXPECT_EQ(gui()->property("scaleBarRightBorderPos").toInt(), 18);

    // Setting 0.9 rewrites the file with the dpi kept and rescales to 96 / 85 × 0.9 ≈ 1.0165.
    ASSERT_TRUE(QMetaObject::invokeMethod(gui(), "setScreenFactor", Q_ARG(double, 0.9)));
    QJsonObject const written = readJson(graphicFile());
    EXPECT_EQ(written.value("dpi").toDouble(), 96.0);
    EXPECT_EQ(written.value("screenFactor").toDouble(), 0.9);
    EXPECT_NEAR(gui()->property("scaleFactor").toDouble(), 96.0 / 85.0 * 0.9, 1e-9);
}

TEST_F(ChartScenesTest, WithoutScreenScalingFileTheScreenDpiAndDefaultFactorCount)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_EQ(logged(0, "graphic.json not found").size(), 1u);
    double const dpi = session().mainWindow()->screen()->logicalDotsPerInch();
    // On a 96 dpi screen this is 96 / 85 × 0.8 ≈ 0.9035.
    EXPECT_NEAR(gui()->property("scaleFactor").toDouble(), dpi / 85.0 * 0.8, 1e-9);
    // No file is created when none existed.
    EXPECT_FALSE(QFileInfo::exists(graphicFile()));
}

TEST_F(ChartScenesTest, StoredSceneScalesAndCentresComeBackAfterARestart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // Reports an overview scale and a main centre as the scenes would. The test then polls the
    // file until both have been saved.
    ASSERT_TRUE(QMetaObject::invokeMethod(gui(), "sceneScaleChanged", Q_ARG(QString, "overview"),
                                          Q_ARG(double, 250000.0)));
    ASSERT_TRUE(QMetaObject::invokeMethod(gui(), "scenePositionChanged", Q_ARG(QString, "main"),
                                          Q_ARG(QGeoCoordinate, QGeoCoordinate(60.08234, 4.90046))));
    QString const commonData = configFolder() + "/common_data.json";
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QJsonObject const stored = readJson(commonData);
            // Positions are stored as latitude;longitude with three decimals, so 60.08234, 4.90046
            // becomes "60.082;4.900".
            return stored.value("SCENES_POSITION").toObject().value("main").toString() ==
                       "60.082;4.900" &&
                   stored.value("SCENES_SCALES").toObject().value("overview").toDouble() == 250000;
        },
        "common data saved"));
    session().stop();

    // The second start reads the file the first one wrote, because m_root stays the same within
    // the test.
    start();
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_EQ(scene("overview")->sceneScale(), 250000.0);
    // The main scale was not reported, so it stays at 50000.
    EXPECT_EQ(scene("main")->sceneScale(), 50000.0);
    QGeoCoordinate const centre = scene("main")->center();
    // The centre comes back as the rounded stored value, not the precise one that was reported.
    EXPECT_DOUBLE_EQ(centre.latitude(), 60.082);
    EXPECT_DOUBLE_EQ(centre.longitude(), 4.9);
}

// The loupe moves the overview only for its own time: a module released while it is the state
// keeps the overview's view of before, as if the loupe had been left first.
TEST_F(ChartScenesTest, QuittingInTheLoupeKeepsTheOverviewsViewOfBefore)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    sim::SceneFBO* main = scene("main");
    sim::SceneFBO* overview = scene("overview");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(overview, nullptr);
    QGeoCoordinate const centreBefore = overview->center();
    double const scaleBefore = overview->sceneScale();
    ASSERT_TRUE(centreBefore.isValid());

    ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "activateState", Q_ARG(int, 7)));
    // A press on the main scene away from the overview's centre moves the loupe there.
    QPointF const corner(main->width() * 0.1, main->height() * 0.1);
    // Only a press is sent, with no release, so the state is still active when the module is
    // stopped.
    QTest::mousePress(session().mainWindow(), Qt::LeftButton, Qt::NoModifier, main->mapToScene(corner).toPoint());
    ASSERT_TRUE(testsupport::waitFor([&] { return overview->center().distanceTo(centreBefore) > 100.0; },
                                     "the loupe on the overview"));
    // The overview's changed view reaches the stored views before the module goes.
    QCoreApplication::processEvents();
    session().stop();

    QJsonObject const stored = readJson(configFolder() + "/common_data.json");
    // The expectation is built the way positions are stored: three decimals joined by a semicolon.
    EXPECT_EQ(stored.value("SCENES_POSITION").toObject().value("overview").toString().toStdString(),
              (QString::number(centreBefore.latitude(), 'f', 3) + ";" + QString::number(centreBefore.longitude(), 'f', 3))
                  .toStdString());
    EXPECT_EQ(stored.value("SCENES_SCALES").toObject().value("overview").toDouble(), scaleBefore);
}

TEST_F(ChartScenesTest, CommonModelClockExitAndNauticalMile)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* common = contextObject("CommonModel");
    ASSERT_NE(common, nullptr);

    // Time and date are filled on the clock's first tick, so the wait comes before they are read.
    ASSERT_TRUE(testsupport::waitFor([common] { return !common->property("time").toString().isEmpty(); },
                                     "the first clock tick"));
    QString pattern;
    QMetaObject::invokeMethod(common, "getDateFormat", Q_RETURN_ARG(QString, pattern));
    EXPECT_EQ(common->property("date").toString(), QDate::currentDate().toString(pattern));
    // The time must be exactly HH:MM:SS.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(common->property("time").toString()).hasMatch());

    double pixels = 0;
    QMetaObject::invokeMethod(common, "getOneNmInPixels", Q_RETURN_ARG(double, pixels),
                              Q_ARG(QString, "main"));
    // 1852 m at 1:50000 with 0.28 mm pixels.
    EXPECT_NEAR(pixels, 1852.0 / (50000 * 0.00028), 1.0);
    // An unknown scene name gives 0 and exactly one warning, whose text names the common model.
    QMetaObject::invokeMethod(common, "getOneNmInPixels", Q_RETURN_ARG(double, pixels),
                              Q_ARG(QString, "nowhere"));
    EXPECT_EQ(pixels, 0.0);
    auto const lines = logged(4, "scene is nullptr");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("commonmodel"), std::string::npos) << lines[0].text;

    auto dispatcher = session().bridge().dispatcher();
    // The count is taken before the call, so exactly one new event must come from exitApp.
    std::size_t const before = dispatcher->sentEvents().size();
    ASSERT_TRUE(QMetaObject::invokeMethod(common, "exitApp", Q_ARG(int, 2)));
    auto const sent = dispatcher->sentEvents();
    ASSERT_EQ(sent.size(), before + 1);
    // The event carries the argument 2 as an int payload, a positive timestamp and an empty
    // source.
    EXPECT_EQ(sent.back().eventId, 43);
    EXPECT_EQ(std::any_cast<int>(sent.back().payload), 2);
    EXPECT_GT(sent.back().identity.timestamp, 0);
    EXPECT_TRUE(sent.back().identity.source.empty());
}


TEST_F(ChartScenesTest, TheModeOfTheLastRunComesBackWithTheScenes)
{
    // Starts and stops twice, writing a different stored mode before each start on the same root.
    for (int const stored : {1, 0}) {
        SCOPED_TRACE(stored);
        writeFile(configFolder() + "/ecs.json",
                  QStringLiteral(R"({"APPLICATION_MODE": %1})").arg(stored).toUtf8());
        start();
        ASSERT_TRUE(waitForScenesReady());
        QObject* modes = contextObject("AppModeManager");
        ASSERT_NE(modes, nullptr);
        // mode() answers the module's own enumeration, which is an int underneath.
        QMetaMethod const modeMethod =
            modes->metaObject()->method(modes->metaObject()->indexOfMethod("mode()"));
        ASSERT_TRUE(modeMethod.isValid());
        int mode = -1;
        ASSERT_TRUE(modeMethod.invoke(modes, QGenericReturnArgument(modeMethod.typeName(), &mode)));
        EXPECT_EQ(mode, stored);
        // The log must announce the stored mode exactly once per run.
        EXPECT_EQ(logged(2, "mode:" + std::to_string(stored) + " activated").size(), 1u);
        session().stop();
        // Reset after stop so the next start builds a fresh session and TearDown finds none left
        // to stop.
        m_session.reset();
    }
}

} // namespace chartScenesTest
