// Targets of the traffic scenario on the simulated bridge: the chart scene offers the AIS and ARPA
// targets under the pointer to picking, and a click on one selects it. The bridge's installation
// shows the AIS layer, as the module's own defaults do not.

#include "BridgeFixture.h"
#include "SimInstallation.h"
#include "SimSiblings.h"
#include "SimShip.h"
#include "SimTraffic.h"

#include <QAbstractItemModel>
#include <QGeoCoordinate>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QuickItems.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>

namespace {

constexpr unsigned long kMarianne = 258334560;   // class B vessel of the scenario at 60.08 N 4.95 E
constexpr unsigned long kTrack = 12;

class TargetPickingBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // Picking offers only what is drawn: the AIS targets are drawn with the AIS layer on.
        sim::installBridgeSettings(m_root.path());
        start();
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        m_main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
        ASSERT_NE(m_main, nullptr);
        m_engine = session().bridge().chartEngine()->manager();
        ASSERT_NE(m_engine, nullptr);
        ASSERT_NE(m_engine->ais().targets().target(kMarianne), nullptr) << "scenario target missing";
    }

    // Brings the position to the middle of the main scene at a harbour scale and clicks on it.
    void clickAt(QGeoCoordinate const& position)
    {
        m_main->setSceneScale(20000);
        m_main->setGeoCenter(position.latitude(), position.longitude());
        QPointF const local = m_main->simScene().view().toPixel(position);
        QTest::mouseClick(session().mainWindow(), Qt::LeftButton, Qt::NoModifier,
                          m_main->mapToScene(local).toPoint());
    }

    QGeoCoordinate marianne() const
    {
        QGeoCoordinate position;
        EXPECT_TRUE(m_engine->ais().targets().target(kMarianne)->getPosition(position));
        return position;
    }

    // The text of the window's item of that name; empty without one.
    QString shownText(char const* name)
    {
        QQuickItem* found = testsupport::findItem(session().mainWindow()->contentItem(), QString::fromLatin1(name));
        return found ? found->property("text").toString() : QString();
    }
    // Every text under an item, depth first.
    static void textsUnder(QQuickItem* under, QStringList& texts)
    {
        for (QQuickItem* item : under->childItems()) {
            texts << item->property("text").toString();
            textsUnder(item, texts);
        }
    }
    // Opens the targets table on its list and has it read the targets again.
    void openTable()
    {
        QObject* table = contextObject("TargetsTableModel");
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "showBasementWidget",
                                              Q_ARG(QVariant, "TargetsTableWidget"), Q_ARG(QVariant, true)));
        QMetaObject::invokeMethod(table, "setMode", Q_ARG(int, 0));
        QMetaObject::invokeMethod(table, "refresh");
    }
    // The texts of the table's row that shows the name.
    QStringList tableRow(QString const& name)
    {
        QQuickItem* list = testsupport::findItem(session().mainWindow()->contentItem(), QStringLiteral("TargetsTable"));
        auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        QStringList found;
        for (QQuickItem* row : rows ? rows->childItems() : QList<QQuickItem*>()) {
            QStringList texts;
            textsUnder(row, texts);
            if (texts.contains(name))
                found = texts;
        }
        return found;
    }
    // The value beside a parameter of the table's "Detailed information" page.
    QString detail(QString const& parameter)
    {
        QQuickItem* list = testsupport::findItem(session().mainWindow()->contentItem(), QStringLiteral("targetDetails"));
        auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        for (QQuickItem* row : rows ? rows->childItems() : QList<QQuickItem*>()) {
            QList<QQuickItem*> const cells = row->childItems();
            if (cells.size() == 2 && cells[0]->property("text").toString() == parameter)
                return cells[1]->property("text").toString();
        }
        return QString();
    }

    // The standing alert whose text that is, if any.
    std::optional<sim::StandingAlert> alarm(std::wstring const& text)
    {
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            if (alert.text == text)
                return alert;
        }
        return std::nullopt;
    }
    // The row of the module's alert list that reads the text; -1 without one.
    int alertListRow(QString const& text)
    {
        auto* model = qobject_cast<QAbstractItemModel*>(contextObject("AlertModel"));
        for (int row = 0; model && row < model->rowCount(); ++row) {
            if (model->data(model->index(row, 0), 259).toString() == text)
                return row;
        }
        return -1;
    }

    sim::SceneFBO* m_main = nullptr;
    std::shared_ptr<sim::SimSdkManager> m_engine;
};

TEST_F(TargetPickingBridgeTest, AClickOnATargetSelectsIt)
{
    // An ARPA track of its own, away from the scenario's AIS targets.
    QGeoCoordinate const trackPosition(60.06, 4.60);
    m_engine->arpa().targets().add(sim::SimTarget::Arpa, kTrack)->setPosition(trackPosition);

    struct Case {
        char const* what;
        QGeoCoordinate position;
        sim::SimTargetBook const& book;
        unsigned long id;
    };
    Case const cases[] = {
        {"AIS target of the scenario", marianne(), m_engine->ais().targets(), kMarianne},
        {"ARPA track", trackPosition, m_engine->arpa().targets(), kTrack},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        clickAt(c.position);
        sim::SimTargetBook const* book = &c.book;
        unsigned long const id = c.id;
        EXPECT_TRUE(testsupport::waitFor([book, id] { return book->selected() == std::set<unsigned long>{id}; },
                                         "target selected"));
    }
    // Selecting the track took the mark off the AIS target.
    EXPECT_TRUE(m_engine->ais().targets().selected().empty());
}

TEST_F(TargetPickingBridgeTest, AClickWhereATargetIsDrawnSelectsIt)
{
    m_main->setSceneScale(20000);
    m_main->setGeoCenter(marianne().latitude(), marianne().longitude());
    sim::SimSdkScene& scene = m_main->simScene();
    // The symbol alone: no label beside it (a sleeping target has no vector).
    scene.setProperty(static_cast<PortrayalParameterScene>(3014), false);
    scene.setProperty(static_cast<PortrayalParameterScene>(3015), false);
    sim::ChartView const view = scene.view();
    ASSERT_GT(view.size.width(), 100);
    // The main scene's picture with the scenario target and without it.
    sim::SceneOverlay overlay = scene.overlay();
    std::vector<sim::TargetSymbol> others;
    std::vector<sim::TargetSymbol> withMarianne;
    for (sim::TargetSymbol const& symbol : overlay.targets)
        (symbol.id == kMarianne ? withMarianne : others).push_back(symbol);
    ASSERT_EQ(withMarianne.size(), 1u) << "the scenario target is drawn";
    EXPECT_EQ(withMarianne[0].kind, sim::TargetSymbol::Kind::Vessel);
    ASSERT_TRUE(withMarianne[0].sleeping);
    auto const picture = [&](std::vector<sim::TargetSymbol> const& targets) {
        QImage image(view.size.toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        overlay.targets = targets;
        sim::paintChart(painter, view, *scene.chart(), scene.layerDrawings(), overlay);
        return image;
    };
    std::vector<sim::TargetSymbol> all = others;
    all.push_back(withMarianne[0]);
    QImage const with = picture(all);
    QImage const without = picture(others);
    // Where the picture changes is where the target is drawn.
    QPointF sum;
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                sum += QPointF(x, y);
                ++changed;
            }
        }
    }
    ASSERT_GT(changed, 20) << "nothing drawn for the target";
    QPointF const drawnAt = sum / changed;
    QTest::mouseClick(session().mainWindow(), Qt::LeftButton, Qt::NoModifier, m_main->mapToScene(drawnAt).toPoint());
    sim::SimTargetBook const* book = &m_engine->ais().targets();
    EXPECT_TRUE(testsupport::waitFor([book] { return book->selected() == std::set<unsigned long>{kMarianne}; },
                                     "target selected"));
    // The selection is drawn too.
    EXPECT_TRUE(testsupport::waitFor(
        [&scene] {
            for (sim::TargetSymbol const& symbol : scene.targetSymbols()) {
                if (symbol.id == kMarianne)
                    return symbol.selected;
            }
            return false;
        },
        "selection drawn"));
}

// One target at one moment in the three views of it: the targets table, its "Detailed
// information" page and the side column's AIS page read one CPA and one TCPA, and a closest point
// already passed reads "---" for both in each of them.
TEST_F(TargetPickingBridgeTest, TheTableItsDetailsAndTheAisPageReadOneCpaAndTcpa)
{
    // A target of its own that keeps its CPA and TCPA while they are read.
    constexpr unsigned long kHavstrand = 257990001;
    QGeoCoordinate const place(60.06, 4.60);
    std::shared_ptr<sim::SimTarget> const havstrand = m_engine->ais().targets().add(sim::SimTarget::Ais, kHavstrand);
    havstrand->setPosition(place);
    havstrand->setAttribute(sim::SimTarget::Mmsi, static_cast<int>(kHavstrand));
    havstrand->setAttribute(sim::SimTarget::StationKind, sim::SimTarget::ClassA);
    havstrand->setAttribute(52043, QStringLiteral("HAVSTRAND"));
    clickAt(place);
    sim::SimTargetBook const* book = &m_engine->ais().targets();
    ASSERT_TRUE(testsupport::waitFor([book] { return book->selected() == std::set<unsigned long>{kHavstrand}; },
                                     "HAVSTRAND selected"));
    QObject* table = contextObject("TargetsTableModel");
    ASSERT_NE(table, nullptr);
    // The distance a text starts with, NaN for none.
    auto const miles = [](QString const& shown) {
        QRegularExpressionMatch const match = QRegularExpression(QStringLiteral("^(\\d+\\.\\d+) NM$")).match(shown);
        return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
    };

    struct Case {
        char const* what;
        double cpa;  // NM
        double tcpa; // minutes
        char const* tcpaText;
        bool passed;
    };
    Case const cases[] = {
        {"closing", 1.69, 12.5, "12min 30sec", false},
        {"passed ten minutes ago", 2.57, -9.93, "---", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        havstrand->setAttribute(52049, c.cpa);
        havstrand->setAttribute(52050, c.tcpa);
        // The side column's AIS page, as it reads the selected target every second.
        ASSERT_TRUE(testsupport::waitFor([&] { return shownText("aisVesselTcpa") == c.tcpaText; }, "the AIS page's TCPA"));
        QString const aisCpa = shownText("aisVesselCpa");
        // The targets table.
        ASSERT_NO_FATAL_FAILURE(openTable());
        QStringList row;
        ASSERT_TRUE(testsupport::waitFor([&] { return (row = tableRow("HAVSTRAND")).contains(c.tcpaText); },
                                         "the table's row"))
            << tableRow("HAVSTRAND").join('|').toStdString();
        // Its "Detailed information" page.
        QMetaObject::invokeMethod(table, "openSelectedTargetDetailedInfo");
        ASSERT_TRUE(testsupport::waitFor([&] { return !detail("TCPA, min").isEmpty(); }, "the detail page"));
        EXPECT_EQ(detail("TCPA, min"), c.tcpaText);
        if (c.passed) {
            EXPECT_EQ(aisCpa, "---");
            EXPECT_EQ(detail("CPA"), "---");
            EXPECT_GE(row.count("---"), 2) << row.join('|').toStdString();
        } else {
            EXPECT_NEAR(miles(aisCpa), c.cpa, 0.005) << aisCpa.toStdString();
            EXPECT_NEAR(miles(detail("CPA")), c.cpa, 0.005) << detail("CPA").toStdString();
            // The table writes a tenth of a mile.
            EXPECT_TRUE(row.contains("1.7 NM")) << row.join('|').toStdString();
        }
        QMetaObject::invokeMethod(table, "setMode", Q_ARG(int, 0));
    }
}

// A radar track whose closest point passed ten minutes ago, in the three views of it: the side
// column's ARPA card, the targets table and its "Detailed information" page read one CPA and one
// TCPA, "---" for both, rather than the range of the moment beside a TCPA below zero. A bearing
// of 99.96° reads "100.0°" on the card as in the table and the details.
TEST_F(TargetPickingBridgeTest, TheArpaCardTheTableAndItsDetailsReadOnePassedCpa)
{
    // The radar comes up with its tracker on: the side column offers the ARPA card.
    std::shared_ptr<sim::SimRadar> const radar = session().bridge().radar();
    session().bridge().dispatcher()->listen(radar);
    radar->start(session().bridge().dispatcher(), std::chrono::milliseconds(0), std::chrono::seconds(1));
    QObject* radarSettings = contextObject("RadarSensorSettingsModel");
    ASSERT_NE(radarSettings, nullptr);
    ASSERT_TRUE(testsupport::waitFor([radarSettings] { return radarSettings->property("isArpaTrackerEnabled").toBool(); },
                                     "the tracker on"));

    QGeoCoordinate const place(60.06, 4.60);
    std::shared_ptr<sim::SimTarget> const track = m_engine->arpa().targets().add(sim::SimTarget::Arpa, kTrack);
    track->setPosition(place);
    track->setAttribute(52043, QStringLiteral("TT 12"));
    track->setAttribute(52070, static_cast<int>(kTrack));
    track->setAttribute(52044, 99.96); // true bearing
    track->setAttribute(52045, 99.96); // relative bearing
    track->setAttribute(52046, 1.70);  // range
    track->setAttribute(52047, 1.70);  // CPA
    track->setAttribute(52048, -9.93); // TCPA, minutes
    clickAt(place);
    sim::SimTargetBook const* book = &m_engine->arpa().targets();
    ASSERT_TRUE(testsupport::waitFor([book] { return book->selected() == std::set<unsigned long>{kTrack}; },
                                     "the track selected"));
    // The side column's ARPA card, as it reads the selected track every second.
    ASSERT_TRUE(testsupport::waitFor([this] { return shownText("radarTargetName") == "TT 12"; }, "the ARPA card"))
        << shownText("radarTargetName").toStdString();
    struct Field {
        char const* name;
        char const* text;
    };
    for (Field const field : {Field{"radarTargetCpa", "---"}, Field{"radarTargetTcpa", "---"},
                              Field{"radarTargetBrgTrue", "100.0°"}, Field{"radarTargetBrgRel", "100.0°"},
                              Field{"radarTargetDist", "1.70 NM"}})
        EXPECT_EQ(shownText(field.name).toStdString(), field.text) << field.name;

    ASSERT_NO_FATAL_FAILURE(openTable());
    QStringList row;
    ASSERT_TRUE(testsupport::waitFor([&] { return !(row = tableRow("TT 12")).isEmpty(); }, "the table's row"));
    EXPECT_EQ(row.count("---"), 2) << "CPA and TCPA: " << row.join('|').toStdString();
    EXPECT_TRUE(row.contains("100.0°")) << row.join('|').toStdString();

    QObject* table = contextObject("TargetsTableModel");
    QMetaObject::invokeMethod(table, "openSelectedTargetDetailedInfo");
    ASSERT_TRUE(testsupport::waitFor([&] { return !detail("TCPA (radar), min").isEmpty(); }, "the detail page"));
    EXPECT_EQ(detail("TCPA (radar), min").toStdString(), "---");
    EXPECT_EQ(detail("CPA (radar)").toStdString(), "---");
    EXPECT_EQ(detail("Bearing").toStdString(), "100.0°");
    QMetaObject::invokeMethod(table, "setMode", Q_ARG(int, 0));
}

TEST_F(TargetPickingBridgeTest, WithTheAisLayerOffTheTargetsAreNeitherDrawnNorPicked)
{
    QGeoCoordinate const position = marianne();
    m_engine->ais().setProperty(AisProperties(0), false);
    for (sim::TargetSymbol const& symbol : m_main->simScene().targetSymbols())
        EXPECT_NE(symbol.id, kMarianne) << "drawn with the layer off";
    clickAt(position);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_engine->ais().targets().selected().empty());
}

TEST_F(TargetPickingBridgeTest, AClickOnOpenWaterSelectsNoTarget)
{
    clickAt(QGeoCoordinate(59.95, 4.50));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_engine->ais().targets().selected().empty());
    EXPECT_TRUE(m_engine->arpa().targets().selected().empty());
}

TEST_F(TargetPickingBridgeTest, TheSceneOffersTheTargetsInTheBoxAfterTheChartAisBeforeArpaByNumber)
{
    QGeoCoordinate const middle = marianne();
    auto const near = [&middle](double north, double east) {
        return QGeoCoordinate(middle.latitude() + north, middle.longitude() + east);
    };
    sim::SimTargetBook& arpa = m_engine->arpa().targets();
    arpa.add(sim::SimTarget::Arpa, 7)->setPosition(near(0.001, 0.001));
    arpa.add(sim::SimTarget::Arpa, 3)->setPosition(near(-0.001, -0.001));
    arpa.add(sim::SimTarget::Arpa, 5)->setPosition(near(0.5, 0));   // outside the box
    arpa.add(sim::SimTarget::Arpa, 9);                              // no position

    std::list<std::shared_ptr<IChartObject>> objects;
    ASSERT_TRUE(m_main->simScene().objectsInRect(near(0.005, -0.005), near(-0.005, 0.005), objects));
    std::vector<std::pair<int, unsigned long>> targets;   // (type, id) of the target objects in order
    bool targetSeen = false;
    for (auto const& object : objects) {
        int code = 0;
        int kind = 0;
        ASSERT_TRUE(object->getClassCode(code) && object->getKind(kind));
        std::shared_ptr<ITarget> target;
        if (code != 52004) {
            EXPECT_FALSE(targetSeen) << "a chart feature after the targets";
            continue;
        }
        targetSeen = true;
        EXPECT_EQ(kind, 2);
        ASSERT_TRUE(object->getTarget(target) && target);
        unsigned long id = 0;
        ASSERT_TRUE(target->getId(id));
        targets.emplace_back(target->getType(), id);
    }
    std::vector<std::pair<int, unsigned long>> const expected = {
        {sim::SimTarget::Ais, kMarianne}, {sim::SimTarget::Arpa, 3}, {sim::SimTarget::Arpa, 7}};
    EXPECT_EQ(targets, expected);

    // The object carries the book's own target, so a selection reaches the target the engine keeps.
    std::shared_ptr<ITarget> carried;
    for (auto const& object : objects) {
        std::shared_ptr<ITarget> target;
        if (object->getTarget(target) && target->getType() == sim::SimTarget::Ais)
            carried = target;
    }
    EXPECT_EQ(carried, std::static_pointer_cast<ITarget>(m_engine->ais().targets().target(kMarianne)));
}

// What the module received for the AIS layer switch (manager property 0), in order.
std::vector<bool> aisLayerSwitches(sim::SimSdkManager& engine)
{
    std::vector<bool> values;
    for (auto const& call : engine.ais().journal().calls()) {
        if (call.operation == "setProperty" && call.first.toInt() == 0)
            values.push_back(call.second.toBool());
    }
    return values;
}

QJsonObject readJson(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

bool writeJson(QString const& path, QJsonObject const& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(content).toJson()) > 0;
}

// The bridge's installation sets the bridge up as a ship's before the module's first start, over
// the module's other settings as they are: the module restores nothing, greets no start with the
// uninitialised ship, and the host logs from INFO up. An operator's file is kept as it stands.
// The bridge's target settings sound the CPA/TCPA alarm at 1 NM and 2 minutes. Two vessels sail
// south at 12 knots from 0.3 NM north of a stopped own ship, one on her and one 3 NM to the east:
// the one on a collision course sounds the alarm, listed by the module, which stands acknowledged
// without sounding again and ends once she has passed; the one passing 3 NM abeam sounds none.
TEST_F(TargetPickingBridgeTest, ATargetOnACollisionCourseSoundsTheCpaTcpaAlarmUntilSheHasPassed)
{
    auto const seconds = std::make_shared<std::atomic<double>>(0.0);
    QGeoCoordinate const ownShip(60.06, 4.60);
    sim::TrafficMotion motion;
    motion.clock = [seconds] { return seconds->load(); };
    motion.ownShip = [ownShip](sim::TrafficMotion::OwnShip& state) {
        state.position = ownShip;
        state.course = 0.0;
        state.speed = 0.0;
        return true;
    };
    auto const vessel = [&](unsigned long mmsi, char const* name, QGeoCoordinate const& position) {
        auto target = std::make_shared<sim::SailingTarget>(mmsi, motion);
        target->setAttribute(sim::SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(sim::SimTarget::StationKind, sim::SimTarget::ClassA);
        target->setAttribute(52043, QString::fromLatin1(name));
        target->setAttribute(52002, 180.0); // course
        target->setAttribute(52006, 12.0);  // speed
        target->fix(position);
        m_engine->ais().targets().add(target);
    };
    QGeoCoordinate const ahead = ownShip.atDistanceAndAzimuth(0.3 * 1852.0, 0.0);
    vessel(257990021, "CLOSING", ahead);
    vessel(257990022, "ABEAM", ahead.atDistanceAndAzimuth(3.0 * 1852.0, 90.0));

    ASSERT_TRUE(testsupport::waitFor([&] { return alarm(L"CPA/TCPA: CLOSING").has_value(); }, "the CPA/TCPA alarm"));
    EXPECT_EQ(alarm(L"CPA/TCPA: CLOSING")->priority, 2);
    EXPECT_EQ(alarm(L"CPA/TCPA: CLOSING")->title, L"CPA/TCPA");
    ASSERT_TRUE(testsupport::waitFor([&] { return alertListRow("CPA/TCPA: CLOSING") >= 0; }, "the alarm listed"));
    QMetaObject::invokeMethod(contextObject("AlertModel"), "acknoledge", Q_ARG(int, alertListRow("CPA/TCPA: CLOSING")));
    // Two more checks while she closes: acknowledged it stands, raised once.
    QTest::qWait(2200);
    ASSERT_TRUE(alarm(L"CPA/TCPA: CLOSING").has_value());
    EXPECT_EQ(alarm(L"CPA/TCPA: CLOSING")->state, velmora::bam::Acknowledged);
    int raises = 0;
    for (sim::AlertCall const& call : session().bridge().alerts()->alertsManager()->calls())
        raises += call.operation == "raise" && call.text == L"CPA/TCPA: CLOSING";
    EXPECT_EQ(raises, 1);
    EXPECT_FALSE(alarm(L"CPA/TCPA: ABEAM").has_value());

    // Three minutes on she is 0.3 NM past own ship.
    seconds->store(180.0);
    EXPECT_TRUE(testsupport::waitFor([&] { return !alarm(L"CPA/TCPA: CLOSING").has_value(); }, "the alarm ended"));
    EXPECT_TRUE(testsupport::waitFor([&] { return alertListRow("CPA/TCPA: CLOSING") < 0; }, "the list without it"));
    EXPECT_FALSE(alarm(L"CPA/TCPA: ABEAM").has_value());
}

// With the shipped target settings (guard zone and lost-target zone of 5 NM, both alarms on), a
// vessel within the guard zone, a vessel lost within the lost-target zone and an active AIS-SART
// each sound their alarm naming the target, which ends with its condition: the vessel leaves the
// zone, the lost one leaves the AIS manager, the SART goes back to test mode.
TEST_F(TargetPickingBridgeTest, GuardZoneLostTargetAndActiveSartAlarmsSoundAndEnd)
{
    sim::SimTargetBook& book = m_engine->ais().targets();
    auto const station = [&](unsigned long mmsi, int kind, char const* name, double distance) {
        std::shared_ptr<sim::SimTarget> target = book.add(sim::SimTarget::Ais, mmsi);
        target->setPosition(QGeoCoordinate(60.06, 4.60));
        target->setAttribute(sim::SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(sim::SimTarget::StationKind, kind);
        target->setAttribute(sim::SimTarget::DistanceNm, distance);
        target->setAttribute(sim::SimTarget::Lost, false);
        if (*name)
            target->setAttribute(52043, QString::fromLatin1(name));
        return target;
    };
    constexpr int kNavigationalStatus = 52102;
    struct Case {
        char const* what;
        std::function<std::shared_ptr<sim::SimTarget>()> make;
        std::wstring text;
        int priority;
        std::function<void(sim::SimTarget&)> end;
    };
    Case const cases[] = {
        {"a vessel in the guard zone",
         [&] { return station(257990031, sim::SimTarget::ClassA, "GUARDED", 1.2); },
         L"Guard zone: GUARDED", 2,
         [](sim::SimTarget& target) { target.setAttribute(sim::SimTarget::DistanceNm, 5.5); }},
        {"a vessel lost in the lost-target zone",
         [&] {
             auto target = station(257990032, sim::SimTarget::ClassB, "", 1.5);
             target->setAttribute(sim::SimTarget::Lost, true);
             return target;
         },
         L"Lost target: 257990032", 1,
         [&book](sim::SimTarget& target) { book.remove(target.id()); }},
        {"an active AIS-SART",
         [&] {
             auto target = station(970123457, sim::SimTarget::SartDevice, "", 4.8);
             target->setAttribute(kNavigationalStatus, 14);
             return target;
         },
         L"AIS-SART active: 970123457", 2,
         [](sim::SimTarget& target) { target.setAttribute(kNavigationalStatus, 15); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<sim::SimTarget> const target = c.make();
        ASSERT_TRUE(testsupport::waitFor([&] { return alarm(c.text).has_value(); }, "the alarm"));
        EXPECT_EQ(alarm(c.text)->priority, c.priority);
        EXPECT_TRUE(testsupport::waitFor([&] { return alertListRow(QString::fromStdWString(c.text)) >= 0; },
                                         "the alarm listed"));
        c.end(*target);
        EXPECT_TRUE(testsupport::waitFor([&] { return !alarm(c.text).has_value(); }, "the alarm ended"));
    }
}

TEST_F(BridgeTest, TheBridgeInstallationSetsUpAShipsBridgeAndKeepsTheOperatorsChoice)
{
    struct Case {
        char const* file;
        char const* key;
        QJsonValue installed;
        char const* besideKey; // a module default left as it is
        QJsonValue beside;
    };
    Case const cases[] = {
        {"targets.json", "AIS_SHOW", true, "AIS_CPA", 1.0},
        {"targets.json", "AIS_CPA_TCPA_ALERT", true, "AIS_TCPA", 120.0},
        {"ecs.json", "UNITS_VESSEL_SPEED", 1, "UNITS_WIND_SPEED", 1},
        {"ecs.json", "UNITS_COURSE_SPEED", 1, "UNITS_SMALL_DISTANCE", 1},
        {"ecs.json", "UNITS_DISTANCE", 0, "UNITS_HEIGHT", 0},
        {"ecs.json", "UNITS_DATE_FORMAT", 0, "SYSTEM_DISPLAY_PALETTE", 0},
        {"ecs.json", "SYSTEM_LANGUAGE", "en-EN", "SHOW_LICENSE_ON_START", true},
        // The main chart follows own ship; the overview is the operator's to switch.
        {"ecs.json", "OWNSHIP_TRACKING_ENABLED", true, "OVERVIEW_OWNSHIP_TRACKING_ENABLED", false},
        {"vessel.json", "VESSEL_CCRP_A", 90, "VESSEL_DRAUGHT_CURRENT", 7},
        {"vessel.json", "VESSEL_CCRP_C", 10, "TURN_RADIUS", 0.0108},
        {"vessel.json", "VESSEL_IS_INITIALIZED", true, "RMS_FROM_SENSOR", true},
        {"chart.json", "OWNSHIP_HDG_LINE", true, "OWNSHIP_AUX_HDG_LINE", false},
        {"chart.json", "AIS_VELOCITY_VECTOR_OVER_GROUND", true, "AIS_RELATIVE_VECTOR", false},
        {"chart.json", "ARPA_VELOCITY_VECTOR_OVER_GROUND", true, "ARPA_RELATIVE_VECTOR", false},
        // The charts' first view where the ship starts, so that own ship is in it.
        {"common_data.json", "SCENES_POSITION", QJsonObject{{"main", "60.050;4.660"}, {"overview", "60.050;4.660"}},
         "ACTIVATED_ROUTE_ID", ""},
        // The echo sounder's transducer 6.2 m below the waterline and 0.8 m above the keel.
        {"echo.json", "ECHOSOUNDERS_PARAMS",
         QJsonObject{{"echo-1", QJsonObject{{"ze", 6.2}, {"zk", 0.8}, {"zt", 0}, {"zl", 0}, {"zv", 0},
                                            {"ztCheck", false}, {"zvCheck", false}, {"sentIndex", 0}}}},
         "ALARMS_DEPTH_CLEARENCE", true},
    };
    sim::installBridgeSettings(m_root.path());
    QMap<QString, QJsonObject> installed;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        installed[c.file] = readJson(configFolder() + "/" + c.file);
        EXPECT_EQ(installed[c.file].value(c.key), c.installed) << c.key;
        EXPECT_EQ(installed[c.file].value(c.besideKey), c.beside) << c.besideKey;
    }
    EXPECT_EQ(readJson(m_root.path() + "/logger.json").value("severity").toInt(), 2) << "INFO";
    // The transducer's offsets add up to the design draught, and the ship's sounder reports the
    // one up to the waterline in DPT.
    QJsonObject const sounder = installed["echo.json"].value("ECHOSOUNDERS_PARAMS").toObject().value("echo-1").toObject();
    EXPECT_DOUBLE_EQ(sounder.value("ze").toDouble() + sounder.value("zk").toDouble(),
                     readJson(configFolder() + "/vessel.json").value("VESSEL_DRAUGHT_DESIGNED_WATERLINE").toDouble());
    EXPECT_DOUBLE_EQ(sounder.value("ze").toDouble(), sim::SimShip::kTransducerDepth);

    start();
    ASSERT_TRUE(waitForScenesReady());
    std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
    ASSERT_NE(engine, nullptr);
    ASSERT_FALSE(aisLayerSwitches(*engine).empty());
    EXPECT_TRUE(aisLayerSwitches(*engine).back());
    // The module found nothing to restore: what the installation set stands.
    // (The charts' views are the operator's to move from the start on.)
    for (Case const& c : cases) {
        if (QLatin1String(c.file) != QLatin1String("common_data.json")) {
            EXPECT_EQ(readJson(configFolder() + "/" + c.file).value(c.key), c.installed) << c.file << " " << c.key;
        }
    }
    EXPECT_EQ(readJson(configFolder() + "/vessel.json"), installed["vessel.json"]);
    EXPECT_EQ(readJson(configFolder() + "/targets.json"), installed["targets.json"]);
    QStringList const messages = contextObject("MessagesModel")->property("permanentMessagesList").toStringList();
    EXPECT_FALSE(messages.join('\n').contains("Ownship is not initialized")) << messages.join('\n').toStdString();
    for (sim::LoggedLine const& line : logger().lines())
        EXPECT_GE(line.severity, 2) << line.text;
    // Own ship is in the main chart's view, which follows her wherever she is; the overview's
    // first view is where the ship starts.
    auto* main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
    auto* overview = session().mainWindow()->findChild<sim::SceneFBO*>("overview");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(overview, nullptr);
    QGeoCoordinate const ownShip = engine->ownship().ownship(0)->drawing().position;
    ASSERT_TRUE(ownShip.isValid());
    QPointF const ship = main->simScene().view().toPixel(ownShip);
    EXPECT_TRUE(QRectF(0, 0, main->width(), main->height()).contains(ship)) << ship.x() << "," << ship.y();
    QPointF const startPlace = overview->simScene().view().toPixel(sim::SimShip::stateAt(0).position);
    EXPECT_TRUE(QRectF(0, 0, overview->width(), overview->height()).contains(startPlace))
        << startPlace.x() << "," << startPlace.y();
    session().stop();
    m_session.reset();

    // The operator switched the layer off and the logger to TRACE: a later installation leaves
    // their files alone.
    QJsonObject switchedOff = installed["targets.json"];
    switchedOff.insert("AIS_SHOW", false);
    ASSERT_TRUE(writeJson(configFolder() + "/targets.json", switchedOff));
    ASSERT_TRUE(writeJson(m_root.path() + "/logger.json", {{"loggerType", "console"}, {"severity", 0}}));
    sim::installBridgeSettings(m_root.path());
    EXPECT_EQ(readJson(configFolder() + "/targets.json"), switchedOff);
    EXPECT_EQ(readJson(m_root.path() + "/logger.json").value("severity").toInt(), 0);
    start();
    ASSERT_TRUE(waitForScenesReady());
    std::shared_ptr<sim::SimSdkManager> const again = session().bridge().chartEngine()->manager();
    ASSERT_NE(again, nullptr);
    ASSERT_FALSE(aisLayerSwitches(*again).empty());
    EXPECT_FALSE(aisLayerSwitches(*again).back());
}

} // namespace
