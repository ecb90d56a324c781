// The event marks: adding a mark from own ship with its screenshot, what the table shows of a
// mark, naming and describing marks, showing them on the chart, and the screenshot clean-up.

#include "LogbookSceneFixture.h"
#include "OperatorDateFormat.h"
#include "logbook/EventModel.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <mutex>

using logbooktest::LogbookSceneTest;
using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::EventModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

namespace eventModelTest {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The screenshot folder as the system names it.
constexpr char kSystemShots[] = "/opt/velmora/orvane/var/screenshots/";
// 5 March 2024 14:07:09 UTC
QDateTime const kPress(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);

class EventModelTest : public LogbookSceneTest {
protected:
    void SetUp() override
    {
        LogbookSceneTest::SetUp();
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        m_ship.position = QGeoCoordinate(60.1, 4.85);
        m_ship.cog = 45.0;
        m_ship.sog = 10.0;
        m_ship.hdop = 0.9;
        m_ship.hdg = 44.0;
        m_ship.gnssMode = 'D';
        m_ship.depth = 12.5;
        // The stores' shipped defaults.
        m_chart.setSetting(ChartSettings::EVENTS, true);
        m_ecs.setSetting(EcsSettings::EVENT_MARKS_SAVE_SCREENSHOT, true);
        m_model = std::make_unique<EventModel>(nullptr, services());
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get());
    }
    void TearDown() override
    {
        m_tester.reset();
        m_model.reset();
        qunsetenv("ECS_SYSTEM_ROOT");
        LogbookSceneTest::TearDown();
    }
    EventModel::Services services()
    {
        EventModel::Services s;
        s.readOwnShip = [this](EventModel::OwnShipReading& reading) {
            std::lock_guard lock(m_shipMutex);
            reading = m_ship;
            return true;
        };
        s.scenes = sceneAccess();
        s.chartSettings = [this] { return &m_chart; };
        s.ecsSettings = [this] { return &m_ecs; };
        s.message = [this](QString const& text, int seconds) { m_messages << QStringLiteral("%1|%2").arg(text).arg(seconds); };
        s.shootScreen = [this](QString const& file) {
            ++m_grabs;
            if (m_failGrab)
                return false;
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::blue);
            return image.save(file);
        };
        s.nowUtc = [] { return kPress; };
        return s;
    }
    QString folder() const { return m_model->screenshotFolder(); }
    std::vector<LogRecordOperationalMark> stored()
    {
        std::vector<LogRecordOperationalMark> marks;
        std::uint64_t count = 0;
        m_store->getOperationalMarks(0, std::numeric_limits<std::int64_t>::max(), marks, count);
        return marks;
    }
    // Presses the event button and waits for the message that ends the task.
    void addMark(int messages = 1)
    {
        m_model->addEventMark();
        ASSERT_TRUE(waitFor([&] { return m_messages.size() >= messages; }, "the operator message"));
    }
    static QString text(EventModel const& model, int row, int role)
    {
        return model.data(model.index(row, 0), role).toString();
    }

    testsupport::TempDir m_root;
    ChartSettings m_chart{m_root.path() + "/", m_root.path() + "/", nullptr};
    EcsSettings m_ecs{m_root.path() + "/", nullptr};
    std::mutex m_shipMutex;
    EventModel::OwnShipReading m_ship;
    QStringList m_messages;
    int m_grabs = 0;
    bool m_failGrab = false;
    std::unique_ptr<EventModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};


TEST_F(EventModelTest, AMarkRecordsOwnShipDrawsAtOnceAndKeepsAScreenshotNamedFromUtc)
{
    m_chart.setSetting(ChartSettings::EVENTS, false);
    ASSERT_FALSE(QFileInfo::exists(folder()));
    QGeoCoordinate viewed;
    ASSERT_TRUE(m_main.sim().getCenter(viewed));
    addMark();

    EXPECT_EQ(m_messages, QStringList{"Added event|15"});
    EXPECT_TRUE(m_chart.getSetting(ChartSettings::EVENTS).toBool());
    // Drawn with number 0 before the store numbered it.
    auto const added = marksLayer().journal().calls("addMark");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first.toInt(), 0);
    // The scene was centred on own ship for the grab, then given back the officer's view.
    auto const centres = m_main.sim().journal().calls("setCenter");
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(centres[0].first.value<QGeoCoordinate>(), QGeoCoordinate(60.1, 4.85));
    EXPECT_EQ(centres[1].first.value<QGeoCoordinate>(), viewed);
    QGeoCoordinate centre;
    ASSERT_TRUE(m_main.sim().getCenter(centre));
    EXPECT_EQ(centre, viewed);

    auto const marks = stored();
    ASSERT_EQ(marks.size(), 1u);
    LogRecordOperationalMark const& mark = marks[0];
    EXPECT_EQ(mark.time, kPress.toMSecsSinceEpoch());
    EXPECT_EQ(mark.timeZoneOffset, QTimeZone::systemTimeZone().standardTimeOffset(kPress) / 60);
    EXPECT_DOUBLE_EQ(mark.latitude, 60.1);
    EXPECT_DOUBLE_EQ(mark.longitude, 4.85);
    EXPECT_DOUBLE_EQ(mark.cog, 45.0);
    EXPECT_NEAR(mark.sog, 10.0 / 1.944, 1e-9);
    EXPECT_DOUBLE_EQ(mark.hdop, 0.9);
    EXPECT_EQ(mark.hdg, 44.0);
    EXPECT_EQ(mark.depth, 12.5);
    EXPECT_EQ(mark.gnssMode, 'D');
    // Named from the local time of the press, on the chart as in the logbook.
    std::string const name = "Event " + kPress.toLocalTime().toString("dd.MM.yyyy HH:mm:ss").toStdString();
    EXPECT_EQ(mark.name.value_or(""), name);
    EXPECT_EQ(marksLayer().marks().at(0).name.value_or(""), name);
    // The record names the screenshot from the root of the system, never by where this machine
    // keeps the system: the logbook's export shows it so.
    QString const file = folder() + "05_03_2024_14_07_09.png";
    EXPECT_EQ(mark.screenshotPath.value_or(""), std::string(kSystemShots) + "05_03_2024_14_07_09.png");
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(EventModelTest, WithoutAValidPositionNothingIsDrawnOrStored)
{
    m_chart.setSetting(ChartSettings::EVENTS, false);
    m_ship.position = QGeoCoordinate();
    addMark();
    EXPECT_EQ(m_messages, QStringList{"Event was not added.\nCoordinates missed|15"});
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "Coordinates invalid"));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(marksLayer().marks().empty());
    EXPECT_FALSE(m_chart.getSetting(ChartSettings::EVENTS).toBool());
    EXPECT_EQ(m_grabs, 0);
}

TEST_F(EventModelTest, WithoutScreenshotsNoCentringNoPauseNoFile)
{
    m_ecs.setSetting(EcsSettings::EVENT_MARKS_SAVE_SCREENSHOT, false);
    addMark();
    EXPECT_EQ(m_messages, QStringList{"Added event|15"});
    EXPECT_EQ(centrings(), 0u);
    EXPECT_EQ(m_grabs, 0);
    EXPECT_FALSE(QFileInfo::exists(folder()));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_FALSE(stored()[0].screenshotPath.has_value());
}

TEST_F(EventModelTest, AFailedGrabStoresTheMarkWithoutAPath)
{
    m_failGrab = true;
    addMark();
    EXPECT_EQ(m_messages, QStringList{"Added event|15"});
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to make screenshot"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_FALSE(stored()[0].screenshotPath.has_value());
}

TEST_F(EventModelTest, TwoMarksInOneSecondKeepTwoScreenshots)
{
    addMark(1);
    addMark(2);
    auto const marks = stored();
    ASSERT_EQ(marks.size(), 2u);
    QStringList paths;
    for (auto const& mark : marks)
        paths << QString::fromStdString(mark.screenshotPath.value_or(""));
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QString(kSystemShots) + "05_03_2024_14_07_09.png",
                                  QString(kSystemShots) + "05_03_2024_14_07_09_2.png"}));
    EXPECT_TRUE(QFileInfo::exists(folder() + "05_03_2024_14_07_09_2.png"));
}

TEST_F(EventModelTest, AFailedInsertTakesTheDrawnMarkOffAndSaysSo)
{
    m_store->setFailInserts(true);
    addMark();
    EXPECT_EQ(m_messages, QStringList{"Event was not added.|15"});
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "insert failed"));
    EXPECT_EQ(marksLayer().journal().calls("addMark").size(), 1u);
    EXPECT_TRUE(marksLayer().marks().empty());
    EXPECT_TRUE(stored().empty());
}

TEST_F(EventModelTest, StoredValuesAsTheTableShowsThem)
{
    struct Case {
        char const* name;
        std::function<void(EventModel::OwnShipReading&)> change;
        int role;
        QVariant shown;
    };
    Case const cases[] = {
        {"sogNaN", [](auto& s) { s.sog = kNaN; }, EventModel::SogRole, -1},
        {"sog", [](auto& s) { s.sog = 10.0; }, EventModel::SogRole, "10.0"},
        {"hdopMissing", [](auto& s) { s.hdop = 99999; }, EventModel::HdopRole, "N/D"},
        {"hdop", [](auto&) {}, EventModel::HdopRole, "0.9"},
        {"hdgNaN", [](auto& s) { s.hdg = kNaN; }, EventModel::HdtRole, "N/D"},
        {"hdg", [](auto& s) { s.hdg = 44.04; }, EventModel::HdtRole, "44.0"},
        {"depthNaN", [](auto& s) { s.depth = kNaN; }, EventModel::DepthRole, "N/D"},
        {"modeV", [](auto& s) { s.gnssMode = 'V'; }, EventModel::ModeIndicatorRole, "N/D"},
        {"modeX", [](auto& s) { s.gnssMode = 'X'; }, EventModel::ModeIndicatorRole, "N/D"},
        {"modeR", [](auto& s) { s.gnssMode = 'R'; }, EventModel::ModeIndicatorRole, "RTK"},
        {"noRevolutions", [](auto&) {}, EventModel::RotationRole, -1},
        {"noPitch", [](auto&) {}, EventModel::WingRotRole, "N/D"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EventModel::OwnShipReading ship = m_ship;
        c.change(ship);
        QVariant const shown = EventModel::cellText(EventModel::markOf(ship, kPress, "dd.MM.yyyy"), c.role);
        EXPECT_EQ(shown.toString(), c.shown.toString());
        EXPECT_EQ(shown.type() == QVariant::Int, c.shown.type() == QVariant::Int);
    }
    LogRecordOperationalMark missing = EventModel::markOf(m_ship, kPress, "dd.MM.yyyy");
    missing.latitude = 99999;
    missing.longitude = 99999;
    EXPECT_EQ(EventModel::cellText(missing, EventModel::LatRole).toString(), "N/D");
    EXPECT_EQ(EventModel::cellText(missing, EventModel::LonRole).toString(), "N/D");
    missing.rotation = 120;
    EXPECT_EQ(EventModel::cellText(missing, EventModel::RotationRole).toString(), "120.0");
    // The letter kept in the record: 'V' as it is, an unknown one as '0'.
    EventModel::OwnShipReading ship = m_ship;
    ship.gnssMode = 'V';
    EXPECT_EQ(EventModel::markOf(ship, kPress, "dd.MM.yyyy").gnssMode, 'V');
    ship.gnssMode = 'X';
    EXPECT_EQ(EventModel::markOf(ship, kPress, "dd.MM.yyyy").gnssMode, '0');
    ship.hdg = kNaN;
    ship.depth = kNaN;
    EXPECT_FALSE(EventModel::markOf(ship, kPress, "dd.MM.yyyy").hdg.has_value());
    EXPECT_FALSE(EventModel::markOf(ship, kPress, "dd.MM.yyyy").depth.has_value());
}

TEST_F(EventModelTest, TimeZoneOffsetsAndShortNames)
{
    LogRecordOperationalMark mark;
    for (auto [minutes, text] : {std::pair{0, "00:00"}, {180, "+03:00"}, {-300, "-05:00"}}) {
        mark.timeZoneOffset = minutes;
        EXPECT_EQ(EventModel::cellText(mark, EventModel::TimeZoneRole).toString(), text);
    }
    EXPECT_EQ(EventModel::shortName("Anchor1"), "Anchor1");
    EXPECT_EQ(EventModel::shortName("Anchor12"), "Anchor12...");
    EXPECT_EQ(EventModel::shortName("Anchorage 3"), "Anchorag...");
}

TEST_F(EventModelTest, RowsOutsideTheTableGiveNothingAndCallNoStore)
{
    App::GetInstance()->setLogBook({});
    for (int row : {-1, 0, 5}) {
        EXPECT_EQ(m_model->getScreenshotPath(row), "");
        EXPECT_EQ(m_model->getMarkDescription(row), "");
        EXPECT_EQ(m_model->getMarkShortName(row), "");
        EXPECT_FALSE(m_model->setMarkName(row, "x"));
        EXPECT_FALSE(m_model->setMarkDescription(row, "x"));
        m_model->centerByMark(row);
    }
    EXPECT_FALSE(m_log->contains(velmora::logger::ERROR, "update failed"));
    EXPECT_EQ(centrings(), 0u);
}

TEST_F(EventModelTest, ColumnChoiceIsKeptInMemoryOnly)
{
    QSignalSpy changed(m_model.get(), &EventModel::visibilityColumnsChanged);
    EXPECT_FALSE(m_model->visibilityColumns().value("cog").toBool());
    m_model->setColumnVisibility("cog", true);
    EXPECT_TRUE(m_model->visibilityColumns().value("cog").toBool());
    EXPECT_EQ(changed.count(), 1);
    EventModel restarted(nullptr, services());
    EXPECT_FALSE(restarted.visibilityColumns().value("cog").toBool());
    EXPECT_TRUE(restarted.visibilityColumns().value("dateTime").toBool());
}

TEST_F(EventModelTest, ShownMarksCarryTheStoresNumbersAndEditsReachStoreAndChart)
{
    m_ecs.setSetting(EcsSettings::EVENT_MARKS_SAVE_SCREENSHOT, false);
    addMark();
    ASSERT_EQ(marksLayer().marks().size(), 1u);
    EXPECT_EQ(marksLayer().marks()[0].number, 0);

    refreshed(*m_model);
    ASSERT_EQ(m_model->rowCount(), 1);
    std::int32_t const number = stored()[0].number;
    EXPECT_NE(number, 0);
    EXPECT_EQ(m_model->data(m_model->index(0, 0), EventModel::NumberRole).toUInt(), std::uint32_t(number));

    afterWorkers(*m_model, [&] {
        m_model->setObjectsVisibility(true);
        m_model->setObjectsVisibility(true);
    });
    EXPECT_EQ(marksLayer().journal().calls("setMarks").size(), 1u);
    ASSERT_EQ(marksLayer().marks().size(), 1u);
    EXPECT_EQ(marksLayer().marks()[0].number, number);

    EXPECT_TRUE(m_model->setMarkName(0, "Anchorage 3"));
    EXPECT_TRUE(m_model->setMarkDescription(0, "Pilot on board"));
    EXPECT_EQ(stored()[0].name.value_or(""), "Anchorage 3");
    EXPECT_EQ(stored()[0].description.value_or(""), "Pilot on board");
    EXPECT_EQ(m_model->getMarkShortName(0), "Anchorag...");
    EXPECT_EQ(marksLayer().marks()[0].name.value_or(""), "Anchorage 3");

    // The editor on the chart renames by number.
    EXPECT_TRUE(m_model->updateMark(number, "Pilot", "Boarded"));
    EXPECT_EQ(stored()[0].name.value_or(""), "Pilot");
    EXPECT_EQ(marksLayer().marks()[0].description.value_or(""), "Boarded");
    EXPECT_FALSE(m_model->updateMark(number + 100, "Nobody", ""));

    // A refresh while the marks are shown takes them off the chart.
    afterWorkers(*m_model, [&] { refreshed(*m_model); });
    EXPECT_FALSE(m_model->isObjectsVisible());
    EXPECT_TRUE(marksLayer().marks().empty());
}

TEST_F(EventModelTest, CleanUpDeletesOnlyOldScreenshotsOfThisFolder)
{
    QDir const dir(m_root.path());
    dir.mkpath("shots/sub");
    QString const shots = m_root.filePath("shots") + "/";
    QDate const today(2024, 6, 10);
    auto const make = [&](QString const& name, int daysOld) {
        QFile file(shots + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
        file.close();
        QDateTime const when(today.addDays(-daysOld), QTime(12, 0));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();
    };
    make("01_03_2024_10_00_00.png", 91);
    make("02_03_2024_10_00_00_2.png", 120);
    make("12_03_2024_10_00_00.png", 90);
    make("notes.txt", 200);
    make("01_01_2024_10_00_00.jpg", 200);
    QString const outside = m_root.filePath("outside.png");
    QFile(outside).open(QIODevice::WriteOnly);
    QFile::link(outside, shots + "03_03_2024_10_00_00.png");

    EventModel::deleteMarksOlderThan90Days(shots, today);

    QStringList left = QDir(shots).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, (QStringList{"01_01_2024_10_00_00.jpg", "03_03_2024_10_00_00.png", "12_03_2024_10_00_00.png",
                                 "notes.txt", "sub"}));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(EventModelTest, TheViewerLoadsOnlyScreenshotsOfTheFolder)
{
    addMark();
    QString const shot = QString::fromStdString(stored()[0].screenshotPath.value_or(""));
    EXPECT_EQ(m_model->screenshotUrl(shot), "file:" + folder() + "05_03_2024_14_07_09.png");
    // Paths as records name them, from the root of the system.
    QString const outside = m_root.filePath("elsewhere.png");
    QFile(outside).open(QIODevice::WriteOnly);
    EXPECT_EQ(m_model->screenshotUrl("/elsewhere.png"), "");
    EXPECT_EQ(m_model->screenshotUrl(QString(kSystemShots) + "../elsewhere.png"), "");
    QFile::link(outside, folder() + "01_01_2024_00_00_00.png");
    EXPECT_EQ(m_model->screenshotUrl(QString(kSystemShots) + "01_01_2024_00_00_00.png"), "");
    EXPECT_EQ(m_model->screenshotUrl(QString(kSystemShots) + "31_12_2023_00_00_00.png"), "");
}

// A mark pressed while the officer reads month.day.year is named so, on the chart and in the
// logbook, and its time cell reads so.
TEST_F(EventModelTest, MarkNamesAndTimesFollowTheOfficersDateFormat)
{
    testsupport::OperatorDateFormat const officer(2);
    addMark();
    auto const marks = stored();
    ASSERT_EQ(marks.size(), 1u);
    QString const time = kPress.toLocalTime().toString(" HH:mm:ss");
    EXPECT_EQ(QString::fromStdString(marks[0].name.value_or("")), "Event 03.05.2024" + time);
    EXPECT_EQ(QString::fromStdString(marksLayer().marks().at(0).name.value_or("")), "Event 03.05.2024" + time);
    EXPECT_EQ(EventModel::cellText(marks[0], EventModel::DateTimeRole).toString(), "03.05.2024" + time);
}

} // namespace eventModelTest
