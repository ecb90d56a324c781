/*
 * Builds a gtest fixture that constructs a DataServer whose clocks, ship, voyage, master/slave
 * handler, screen grab, GUI and scene lookup all come from lambdas reading the fixture's own
 * members. A test changes what the server sees by setting a member before calling into it. SetUp
 * installs a simulated sensor manager in the app, fixes both clocks at kMinuteStart and only then
 * constructs the server, so times in the tests count from construction. Tests drive the server's
 * timer through tick or tickAt, which move the clocks and deliver one timer event. They then read
 * back the files and sentences the simulated manager recorded.
 */
#pragma once
// The data server over the stand-in sensor manager and alert manager, with clocks the test sets,
// a screen grab the test controls and a main scene whose cells in view the test chooses.

#include "FakeChartCell.h"
#include "../vessel/OwnShipFixture.h"

#include "SimSensorManager.h"
#include "sensors/DataServer.h"
#include "sensors/MasterSlaveHandler.h"
#include "settings/SensorSettings.h"
#include "voyage/VoyageProcessor.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QTimerEvent>

#include <any>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datatest {

using velmora::ecs::DataServer;
using velmora::ecs::settings::SensorSettings;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;
using velmora::sensors::SensorWriteStatus;

// 2026-12-09 12:56:00 UTC.
constexpr std::int64_t kMinuteStart = 1796820960;

using FixtureCell = testsupport::FakeChartCell;

// The chart list the data server reads: list always succeeds, reports no positions and hands back
// a copy of the cells given at construction.
class FixtureChartsInView : public IChartsInView {
public:
    explicit FixtureChartsInView(ChartCells cells) : m_cells(std::move(cells)) {}
    bool list(std::vector<QGeoCoordinate>& positions, ChartCells& cells) const override
    {
        positions.clear();
        cells = m_cells;
        return true;
    }

private:
    ChartCells m_cells;
};

// A stand-in engine scene whose cells in view the test sets (none: no charts-in-view object).
class FixtureSdkScene : public sim::SimSdkScene {
public:
    std::shared_ptr<IChartsInView> chartsInView() const override
    {
        // Each call builds a new object holding a copy of cells, so cells changed later affect
        // only later calls.
        return cells.empty() ? nullptr : std::make_shared<FixtureChartsInView>(cells);
    }
    ChartCells cells;
};

using FixtureScene = testsupport::StandInScene<FixtureSdkScene>;

class DataServerTest : public vesseltest::OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        // ECS_SYSTEM_ROOT points into the test's own directory, and the var directory below it is
        // created before the server is built.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_dir.filePath("root")));
        QDir().mkpath(m_dir.filePath("root/opt/velmora/orvane/var"));
        // A single active VDR; tests that need other sensors replace the whole list with
        // setSensorConfigs.
        m_manager->setSensorConfigs({config(SensorType::VDR, "vdr-1")});
        app()->setSensorManager(m_manager);
        m_masterSlave.setIsMaster(true);
        m_scene.sim().cells = {cell("NO4C1234", 3, 7)};
        // The clocks are set before construction, so the server starts at kMinuteStart and a
        // test's offset from it is the time elapsed since construction.
        setNow(kMinuteStart);
        m_server = std::make_unique<DataServer>(
            nullptr, DataServer::Clocks{[this] { return m_systemNow; }, [this] { return m_steadyNow; }});
        m_server->setAccess({[this] { return m_owner.get(); }, [this] { return m_ship.get(); },
                             [this] { return &m_voyage; },
                             [this]() -> velmora::ecs::MasterSlaveHandler* {
                                 // Clearing m_withMasterSlave makes the server find no
                                 // master/slave handler.
                                 return m_withMasterSlave ? &m_masterSlave : nullptr;
                             },
                             [this] { return grab(); },
                             {[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                              [this](QString const& name) -> IScene* {
                                  // Only the name "main" resolves to a scene; any other name gets
                                  // nullptr.
                                  return name == "main" ? &m_scene : nullptr;
                              }},
                             [this] { return poolGrabber(); }});
    }
    void TearDown() override
    {
        // The server is destroyed first, while the sensor manager and ECS_SYSTEM_ROOT are still in
        // place.
        m_server.reset();
        app()->setSensorManager({});
        qunsetenv("ECS_SYSTEM_ROOT");
        OwnShipFixture::TearDown();
    }

    // Sets only type, id and active; active defaults to true, so an inactive sensor must be asked
    // for explicitly.
    static SensorConfig config(SensorType type, std::string id, bool active = true)
    {
        SensorConfig result;
        result.type = type;
        result.id = std::move(id);
        result.active = active;
        return result;
    }
    static std::shared_ptr<IChartCell> cell(QString name, QVariant edition, QVariant update)
    {
        return std::make_shared<FixtureCell>(std::move(name), std::map<int, QVariant>{{6, edition}, {7, update}});
    }
    // Both clocks at that instant (seconds since the epoch and milliseconds).
    void setNow(std::int64_t seconds, int milliseconds = 0)
    {
        // Both clocks get the same count since their epoch, so elapsed time agrees on both;
        // setNow(kMinuteStart + 20, 500) gives (kMinuteStart + 20) * 1000 + 500 ms.
        std::chrono::milliseconds const since(seconds * 1000 + milliseconds);
        m_systemNow = std::chrono::system_clock::time_point(since);
        m_steadyNow = std::chrono::steady_clock::time_point(since);
    }
    QImage grab() const
    {
        // With m_grabFails set the grab yields a null QImage.
        if (m_grabFails)
            return {};
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        return image;
    }
    // The grab as the pool runs it, when the test offers one: it notes the thread it ran on.
    std::function<QImage()> poolGrabber()
    {
        // An empty std::function means no pool grabber is offered.
        if (!m_grabOnPool)
            return {};
        return [this] {
            // The thread is stored in an atomic because the pool's grab may run on another thread
            // while the test reads m_grabThread from its own.
            m_grabThread = QThread::currentThread();
            return grab();
        };
    }
    // One tick of the data server's timer; waits until a screenshot it started is handed on.
    void tick()
    {
        // The event carries the server's own timer id, so it is handled as the server's timer
        // firing; sendEvent delivers it synchronously.
        QTimerEvent event(m_server->timerId());
        // The spy exists before the event is sent, so a screenshotDone emitted during the send is
        // still caught.
        QSignalSpy done(m_server.get(), &DataServer::screenshotDone);
        QCoreApplication::sendEvent(m_server.get(), &event);
        if (m_server->isShotPending())
            ASSERT_TRUE(testsupport::waitFor([&] { return !done.isEmpty(); }, "the screenshot written"));
        else
            QCoreApplication::processEvents();
    }
    void tickAt(std::int64_t seconds, int milliseconds = 0)
    {
        setNow(seconds, milliseconds);
        tick();
    }
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is returned;
    // "a/b/c.png" gives "c.png".
    static std::string fileName(std::string const& path) { return path.substr(path.rfind('/') + 1); }
    // Every file sent, and those of one MIME type (the chart list goes before the screenshot of
    // its slot, which is sent once written).
    std::vector<sim::SimSensorManager::Written> files() const { return m_manager->writtenFiles(); }
    std::vector<sim::SimSensorManager::Written> filesOf(std::string const& mimeType) const
    {
        std::vector<sim::SimSensorManager::Written> result;
        for (auto const& file : files()) {
            // at throws std::out_of_range when a file has no MimeType option, and any_cast throws
            // std::bad_any_cast if that option holds anything but std::string.
            if (std::any_cast<std::string>(file.options.at(velmora::sensors::WriteOption::MimeType)) == mimeType)
                result.push_back(file);
        }
        return result;
    }
    std::vector<sim::SimSensorManager::Written> shots() const { return filesOf("image/png"); }
    std::vector<sim::SimSensorManager::Written> lists() const { return filesOf("text/plain"); }
    SensorSettings& sensorSettings() const { return *m_owner->sensorSettings(); }

    // A fresh simulated manager for each test, installed into the app in SetUp.
    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    velmora::ecs::voyage::VoyageProcessor m_voyage{nullptr};
    velmora::ecs::MasterSlaveHandler m_masterSlave{nullptr};
    FixtureScene m_scene;
    bool m_withMasterSlave = true;
    bool m_grabFails = false;
    bool m_grabOnPool = false;
    std::atomic<QThread*> m_grabThread{nullptr};
    std::chrono::system_clock::time_point m_systemNow;
    std::chrono::steady_clock::time_point m_steadyNow;
    // Declared last, so even without TearDown the server is destroyed before the members its
    // lambdas read.
    std::unique_ptr<DataServer> m_server;
};

} // namespace datatest
