/*
 * Checks AppModeManager, which switches the application between chart (ECS) mode and radar mode.
 * The fixture gives each test a manager with fresh Settings in a temporary directory and a
 * capturing logger. The tests then read back mode(), the APPLICATION_MODE value parsed from the
 * ECS settings file on disk, the appModeChanged signal and the info log. A StubMode registered
 * under Radar counts how often it is entered and left and can refuse to be entered. A refused
 * switch leaves the mode, file, signal and log untouched, and requesting the mode already stored
 * announces again without rewriting the file. The last two tests let initialize() build the real
 * radar mode and publish it to QML.
 */
#include "CapturingLogger.h"
#include "TestSupport.h"
#include "core/App.h"
#include "radar/AppModeManager.h"
#include "radar/IAppMode.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "radar/RadarModeManager.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using velmora::ecs::AppModeManager;

namespace {

// A special mode that answers as told and counts the calls.
class StubMode : public velmora::ecs::IAppMode {
public:
    // accepts is the answer every activate() call gives, so one class covers both the accepting
    // and the refusing radar mode.
    explicit StubMode(bool accepts) : m_accepts(accepts) {}
    // Reporting Radar is what lets activateMode(Radar) reach this stub once registerMode has been
    // called with it.
    AppModeManager::AppModeEnum type() const override { return AppModeManager::Radar; }
    bool activate() override
    {
        // Counted before answering, so a refused activation still shows up as one attempt.
        ++activations;
        return m_accepts;
    }
    bool deactivate() override
    {
        ++deactivations;
        // Leaving always succeeds here, so only the activation side of a switch can fail in these
        // tests.
        return true;
    }

    // Public so the tests can check, for example, that entering Radar twice gives 2 activations
    // and still 0 deactivations.
    int activations = 0;
    int deactivations = 0;

private:
    bool m_accepts;
};

// Builds a manager with real Settings loaded from a temporary directory. It also swaps in a
// capturing logger so log lines can be asserted.
class AppModeManagerTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        Test::SetUp();
        velmora::ecs::registerResources();
        m_log = std::make_shared<CapturingLogger>();
        // The logger is static and shared, so TearDown must reset it; otherwise later tests would
        // keep writing into this fixture's logger.
        velmora::logger::LOG::m_logger = m_log;
        velmora::application_settings::ApplicationPaths paths;
        // Only this entry of the paths points at the temporary directory, so the ECS settings file
        // the tests parse lives there and disappears with m_dir.
        paths[4] = m_dir.path().toStdString();
        m_settings = std::make_unique<velmora::ecs::settings::Settings>(paths, nullptr);
        // Every later check reads the ECS file this load prepares, so a failed load stops the test
        // here.
        ASSERT_TRUE(m_settings->loadSettings());
        // A manager without settings returns false from activateMode, as
        // WithoutSettingsTheSwitchIsNotStoredNorAnnounced shows, so every other test depends on
        // this call.
        m_manager.setSettings(m_settings.get());
    }
    void TearDown() override
    {
        velmora::logger::LOG::m_logger.reset();
        Test::TearDown();
    }

    QString ecsFile() const { return m_settings->ecsSettings()->filePath(); }
    QByteArray ecsFileBytes() const
    {
        QFile file(ecsFile());
        // An unopenable file yields empty bytes instead of an error, so before/after byte
        // comparisons still run.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Parses the file anew on each call, so it reports what reached disk rather than the in-memory
    // setting.
    QJsonValue storedMode() const { return QJsonDocument::fromJson(ecsFileBytes()).object()["APPLICATION_MODE"]; }
    bool logged(int mode) const
    {
        // The mode is logged as the enum's integer: 0 for ECS and 1 for Radar, matching the values
        // stored in the file.
        return m_log->contains(velmora::logger::INFO, "() mode:" + std::to_string(mode) + " activated");
    }
    // Writes a value that no switch would store, so that a store shows in the file.
    void markStoredMode() { m_settings->ecsSettings()->setSetting(velmora::ecs::settings::EcsSettings::APPLICATION_MODE, 7, true); }

    // Declared first, so it is destroyed last, after the Settings that write into it.
    testsupport::TempDir m_dir;
    std::shared_ptr<CapturingLogger> m_log;
    std::unique_ptr<velmora::ecs::settings::Settings> m_settings;
    // Declared last, so it is destroyed first and never outlives the Settings handed to it in
    // SetUp.
    AppModeManager m_manager{nullptr};
};

// No mode is registered, so both getManager calls give nullptr. ECS can still be activated, while
// Radar has nothing to activate.
TEST_F(AppModeManagerTest, FreshManagerIsInChartModeWithoutModes)
{
    EXPECT_EQ(m_manager.mode(), AppModeManager::ECS);
    EXPECT_EQ(m_manager.getManager(AppModeManager::ECS), nullptr);
    EXPECT_EQ(m_manager.getManager(AppModeManager::Radar), nullptr);
    // Before initialisation only chart mode can be activated.
    EXPECT_FALSE(m_manager.activateMode(AppModeManager::Radar));
    EXPECT_TRUE(m_manager.activateMode(AppModeManager::ECS));
}

TEST_F(AppModeManagerTest, ChartModeAgainLogsStoresAndAnnounces)
{
    // Without the marker the file might already hold 0, and the check below could not tell a write
    // from no write.
    markStoredMode();
    QSignalSpy changed(&m_manager, &AppModeManager::appModeChanged);
    EXPECT_TRUE(m_manager.activateMode(AppModeManager::ECS));
    EXPECT_TRUE(logged(0));
    EXPECT_EQ(storedMode(), QJsonValue(0));
    ASSERT_EQ(changed.size(), 1);
    // The signal's first argument carries the mode just entered.
    EXPECT_EQ(changed[0][0].value<AppModeManager::AppModeEnum>(), AppModeManager::ECS);
}

// When the requested mode equals the stored one, activation succeeds and signals once but leaves
// the file's modification time alone. This holds both for ECS and for the registered Radar stub.
TEST_F(AppModeManagerTest, TheStoredModeAgainLeavesTheFileUntouchedButIsAnnounced)
{
    StubMode radar(true);
    m_manager.registerMode(&radar);
    struct Case {
        AppModeManager::AppModeEnum stored;
        AppModeManager::AppModeEnum activated;
    };
    for (Case const c : {Case{AppModeManager::ECS, AppModeManager::ECS},
                         Case{AppModeManager::Radar, AppModeManager::Radar}}) {
        // The case's mode is written to the file first, so the activation below requests exactly
        // what is already stored.
        m_settings->ecsSettings()->setSetting(velmora::ecs::settings::EcsSettings::APPLICATION_MODE,
                                              static_cast<int>(c.stored), true);
        // An old time stamp shows any rewrite, also one with the same bytes.
        QDateTime const old = QDateTime::currentDateTimeUtc().addDays(-2);
        {
            // The inner scope closes the file before activation, so the back-dated time is on disk
            // while the manager runs.
            QFile file(ecsFile());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QSignalSpy changed(&m_manager, &AppModeManager::appModeChanged);
        EXPECT_TRUE(m_manager.activateMode(c.activated));
        // A write of identical bytes would still move the time stamp, so an unchanged time means
        // no write at all.
        EXPECT_EQ(QFileInfo(ecsFile()).lastModified().toUTC(), old) << "mode " << c.activated;
        EXPECT_EQ(storedMode(), QJsonValue(static_cast<int>(c.stored)));
        EXPECT_EQ(changed.size(), 1) << "mode " << c.activated;
    }
}

TEST_F(AppModeManagerTest, RadarAndBackSwitchesStoresAndAnnouncesEachTime)
{
    StubMode radar(true);
    m_manager.registerMode(&radar);
    QSignalSpy changed(&m_manager, &AppModeManager::appModeChanged);

    EXPECT_TRUE(m_manager.activateMode(AppModeManager::Radar));
    EXPECT_EQ(radar.activations, 1);
    EXPECT_EQ(radar.deactivations, 0);
    EXPECT_EQ(m_manager.mode(), AppModeManager::Radar);
    EXPECT_EQ(storedMode(), QJsonValue(1));
    EXPECT_TRUE(logged(1));

    // The same mode again is entered again without being left.
    markStoredMode();
    // The stub is activated a second time and 1 overwrites the marker 7. This shows a repeated
    // switch is stored again.
    EXPECT_TRUE(m_manager.activateMode(AppModeManager::Radar));
    EXPECT_EQ(radar.activations, 2);
    EXPECT_EQ(radar.deactivations, 0);
    EXPECT_EQ(storedMode(), QJsonValue(1));

    // Leaving Radar for ECS calls the stub's deactivate once and stores 0.
    EXPECT_TRUE(m_manager.activateMode(AppModeManager::ECS));
    EXPECT_EQ(radar.deactivations, 1);
    EXPECT_EQ(radar.activations, 2);
    EXPECT_EQ(m_manager.mode(), AppModeManager::ECS);
    EXPECT_EQ(storedMode(), QJsonValue(0));

    // Three signals for three calls: the repeated Radar switch is announced as well.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0][0].value<AppModeManager::AppModeEnum>(), AppModeManager::Radar);
    EXPECT_EQ(changed[1][0].value<AppModeManager::AppModeEnum>(), AppModeManager::Radar);
    EXPECT_EQ(changed[2][0].value<AppModeManager::AppModeEnum>(), AppModeManager::ECS);
}

TEST_F(AppModeManagerTest, RefusedActivationChangesNothing)
{
    StubMode radar(false);
    m_manager.registerMode(&radar);
    QByteArray const before = ecsFileBytes();
    QSignalSpy changed(&m_manager, &AppModeManager::appModeChanged);

    // The stub answers false, so the manager stays in ECS. The file bytes, the in-memory setting,
    // the signal and the log all stay as they were.
    EXPECT_FALSE(m_manager.activateMode(AppModeManager::Radar));
    EXPECT_EQ(radar.activations, 1);
    EXPECT_EQ(m_manager.mode(), AppModeManager::ECS);
    EXPECT_EQ(ecsFileBytes(), before);
    EXPECT_EQ(m_settings->ecsSettings()->getSetting(velmora::ecs::settings::EcsSettings::APPLICATION_MODE).toInt(), 0);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(logged(1));
}

TEST_F(AppModeManagerTest, WithoutSettingsTheSwitchIsNotStoredNorAnnounced)
{
    StubMode radar(true);
    // A separate manager that never gets setSettings, unlike the fixture's.
    AppModeManager manager(nullptr);
    manager.registerMode(&radar);
    QSignalSpy changed(&manager, &AppModeManager::appModeChanged);
    EXPECT_FALSE(manager.activateMode(AppModeManager::Radar));
    // activateMode reports false, yet mode() already reads Radar. The failed store only logs an
    // error and suppresses the signal.
    EXPECT_EQ(manager.mode(), AppModeManager::Radar);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ecsSettings is nullptr"));
}

TEST_F(AppModeManagerTest, InitializePublishesManagerAndRadarModeToQml)
{
    QQmlEngine engine;
    // initialize creates the radar mode as a child of the manager and publishes both objects to
    // the engine's root context. ECS gets no manager object.
    EXPECT_TRUE(m_manager.initialize(engine.rootContext()));
    auto* radar = dynamic_cast<velmora::ecs::RadarModeManager*>(m_manager.getManager(AppModeManager::Radar));
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->parent(), &m_manager);
    EXPECT_EQ(radar->type(), AppModeManager::Radar);
    EXPECT_EQ(m_manager.getManager(AppModeManager::ECS), nullptr);

    QQmlComponent component(&engine);
    // The QML reads the Radar enum value, the current mode through the published manager and the
    // published radar mode, so one component checks all three registrations.
    component.setData("import QtQml 2.15\nimport vlm.app 1.0\n"
                      "QtObject { property int radar: AppModes.Radar;"
                      " property int current: AppModeManager.mode();"
                      " property bool radarPublished: RadarModeMng !== null }",
                      QUrl());
    // The created object is owned here and destroyed before the engine declared above.
    std::unique_ptr<QObject> object(component.create());
    // On failure, the component's error text shows which import or name QML could not resolve.
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("radar").toInt(), 1);
    EXPECT_EQ(object->property("current").toInt(), 0);
    EXPECT_TRUE(object->property("radarPublished").toBool());
}

TEST_F(AppModeManagerTest, RadarModeWithoutTheChartScenesRefusesAndLeavesTheFileAlone)
{
    QQmlEngine engine;
    m_manager.initialize(engine.rootContext());
    QByteArray const before = ecsFileBytes();
    // The real radar mode finds no main scene, so it refuses. The manager stays in ECS and the
    // file keeps its bytes.
    EXPECT_FALSE(m_manager.activateMode(AppModeManager::Radar));
    EXPECT_EQ(m_manager.mode(), AppModeManager::ECS);
    EXPECT_EQ(ecsFileBytes(), before);
    auto* radar = dynamic_cast<velmora::ecs::RadarModeManager*>(m_manager.getManager(AppModeManager::Radar));
    ASSERT_NE(radar, nullptr);
    EXPECT_FALSE(radar->isRadarModeOn());
    // Releases the App instance, then runs pending deleteLater calls now, since no event loop runs
    // in this test to process them.
    velmora::ecs::App::GetInstance()->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
