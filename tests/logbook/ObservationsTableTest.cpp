// The observations log and the lines of position of one observation over the stand-in store: the
// cell values, the chart cell texts, the lines page and the observations drawn on the chart.

#include "LogbookStoreFixture.h"
#include "LogbookTestTables.h"
#include "SimChartEngine.h"
#include "SimObservations.h"
#include "logbook/LOPsModel.h"
#include "logbook/ObservationsModel.h"
#include "core/ecsUtils.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using testsupport::waitFor;
using velmora::ecs::gui::LOPsModel;
using velmora::ecs::gui::ObservationsModel;

namespace observationsTableTest {

constexpr std::int64_t kObservationDay = 1'709'596'800'000; // 5 March 2024 00:00 UTC
// NaN marks a missing logged position, a different marker from kNoObservationValue.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Every line shares the sensor, time and mark; only the type, bearing, distance and chart cell
// vary.
PositionLine line(char type, double bearing, double distance, std::string enc = {})
{
    PositionLine lop;
    lop.sensorName = "Pelorus port";
    lop.time = kObservationDay + 3'600'000;
    lop.lopType = type;
    lop.bearing = bearing;
    lop.distance = distance;
    lop.enc = std::move(enc);
    lop.mark = "Orvik church";
    lop.markLatitude = 60.113;
    lop.markLongitude = 4.962;
    return lop;
}

// All fields are filled; tests clear the ones they need missing.
LogRecordManualObservation observation(std::int64_t time, std::vector<PositionLine> lops)
{
    LogRecordManualObservation record;
    record.time = time;
    record.latitude = 60.1;
    record.longitude = 4.9;
    record.gnssMode = 'A';
    record.sog = 12.0;
    record.lops = std::move(lops);
    record.observedLatitude = 60.101;
    record.observedLongitude = 4.902;
    record.discrepancyBearing = 20.0;
    record.discrepancyDistance = 0.25;
    return record;
}

QVariant cell(QAbstractItemModel const& model, int row, int role)
{
    return model.data(model.index(row, 0), role);
}

// The observations layer of a scene, whose hiding (an empty list) waits at a gate: a hide that is
// still drawing when the next show is asked for.
class SlowHidingLayer : public IObservationLayer {
public:
    // Forwards every call to the layer that actually draws; only an empty setObservations blocks.
    explicit SlowHidingLayer(IObservationLayer& drawn) : m_drawn(drawn) {}
    bool setVisible(bool visible) override { return m_drawn.setVisible(visible); }
    void setLops(std::vector<LopPoint> const& lops) override { m_drawn.setLops(lops); }
    void addObservationPoint(ObservationPoint const& point) override { m_drawn.addObservationPoint(point); }
    bool removeObservationPoint(std::int64_t index) override { return m_drawn.removeObservationPoint(index); }
    bool getObservationPoint(std::int64_t index, ObservationPoint& point) const override
    {
        return m_drawn.getObservationPoint(index, point);
    }
    std::int64_t observationPointCount() const override { return m_drawn.observationPointCount(); }
    void setObservations(std::vector<Observation> const& observations) override
    {
        // An empty list is the hide; it waits at the gate, holding the worker mid-draw until the
        // test opens the gate.
        if (observations.empty())
            gate->pass();
        m_drawn.setObservations(observations);
    }
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();

private:
    IObservationLayer& m_drawn;
};

class SlowHidingScene : public sim::SimSdkScene {
public:
    SlowHidingScene()
    {
        // The sim layer is created first so the wrapper has a layer to forward to; the
        // dynamic_cast to a reference throws if that layer is not an IObservationLayer.
        createCustomLayer(ObservationsModel::kObservationLayer);
        m_layer = std::make_unique<SlowHidingLayer>(
            dynamic_cast<IObservationLayer&>(*SimSdkScene::getLayer(ObservationsModel::kObservationLayer)));
    }
    ILayer* getLayer(int layerId) override
    {
        // The model gets the wrapper; a call qualified with SimSdkScene:: still reaches the sim
        // layer.
        return layerId == ObservationsModel::kObservationLayer ? m_layer.get() : SimSdkScene::getLayer(layerId);
    }
    SlowHidingLayer& layer() { return *m_layer; }

private:
    std::unique_ptr<SlowHidingLayer> m_layer;
};

class ObservationsTableTest : public LogbookStoreTest {
protected:
    void SetUp() override
    {
        LogbookStoreTest::SetUp();
        // The layer must exist before the model draws into it.
        m_scene.createCustomLayer(ObservationsModel::kObservationLayer);
    }
    void refreshed()
    {
        QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
        m_model.refresh(QString::number(kObservationDay / 1000), QString::number(kObservationDay / 1000 + 86400), 0);
        ASSERT_TRUE(waitFor([&] { return resets.count() >= 1 && !m_model.isBusy(); }, "the refresh"));
    }
    sim::SimObservationLayer& layer()
    {
        return dynamic_cast<sim::SimObservationLayer&>(*m_scene.getLayer(ObservationsModel::kObservationLayer));
    }
    // Declared before m_model, so the scene is built before the lambda that returns it can be
    // used.
    sim::SimSdkScene m_scene;
    ObservationsModel m_model{nullptr, [this] { return &m_scene; }};
    // Warning mode logs contract violations instead of aborting; the second tester watches the
    // lines sub-model.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
    QAbstractItemModelTester m_lopsTester{m_model.getLOPsModel(), QAbstractItemModelTester::FailureReportingMode::Warning};
};


TEST(LOPsModelTest, ChartCellTextsAsTheOfficerReadsThem)
{
    // Issue dates are stored in milliseconds and shown in local time, so the expected texts are
    // built the same way and hold in any time zone.
    qint64 const issued = QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    QString const issue = QDateTime::fromMSecsSinceEpoch(issued).toLocalTime().toString("dd.MM.yyyy");
    QString const epoch = QDateTime::fromMSecsSinceEpoch(0).toLocalTime().toString("dd.MM.yyyy");
    struct Case {
        QString stored;
        QString shown;
    };
    // A zero update number drops the UPDN and UP DATE parts; a missing name leaves the text
    // starting at the comma; with 999 values only the name shows; "Name", a bare "bad" and "a:b:c"
    // are ignored.
    Case const cases[] = {
        {QString("name:CELL1;issue_date:%1;last_update_number:3;last_update_date:0").arg(issued),
         "CELL1,ISSUE:" + issue + ",UPDN:3,UP DATE:" + epoch},
        {QString("name:CELL1;issue_date:%1;last_update_number:0;last_update_date:0").arg(issued), "CELL1,ISSUE:" + issue},
        {QString("issue_date:%1;last_update_number:0").arg(issued), ",ISSUE:" + issue},
        {"name:CELL2;issue_date:999;last_update_number:999;last_update_date:999", "CELL2"},
        {"name:CELL3;Name:X;bad;a:b:c", "CELL3"},
        {"", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(LOPsModel::encText(c.stored), c.shown);
    }
}

TEST(LOPsModelTest, LinesShowTheObservedBearingAndNoValueAsMinusOne)
{
    LOPsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setLOPs({line('B', 225.0, kNoObservationValue), line('D', kNoObservationValue, 1.5),
                   line('A', 20.0, 0.8), line('0', kNoObservationValue, kNoObservationValue)});
    struct Row {
        char const* type;
        double bearing;
        double distance;
    };
    // The shown bearing is the stored one turned by 180 degrees (225 gives 45, 20 gives 200); a
    // missing value reads -1, and type '0' reads "N/D".
    Row const expected[] = {{"Bearing", 45.0, -1.0}, {"Distance", -1.0, 1.5}, {"Bearing and distance", 200.0, 0.8},
                            {"N/D", -1.0, -1.0}};
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(model, row, LOPsModel::TypeRole).toString(), expected[row].type);
        EXPECT_DOUBLE_EQ(cell(model, row, LOPsModel::BearingRole).toDouble(), expected[row].bearing);
        EXPECT_DOUBLE_EQ(cell(model, row, LOPsModel::DistanceRole).toDouble(), expected[row].distance);
    }
    EXPECT_EQ(cell(model, 0, LOPsModel::EncRole).toString(), "") << "a line on the clicked point";
    EXPECT_EQ(cell(model, 0, LOPsModel::MarkLonRole).toString(), velmora::ecs::ecsUtils::lonToStr(4.962));
    // A role past the known ones gets an invalid variant.
    EXPECT_FALSE(cell(model, 0, LOPsModel::MarkRole + 10).isValid());
}

TEST_F(ObservationsTableTest, CellValuesMarkWhatIsMissing)
{
    LogRecordManualObservation full = observation(kObservationDay + 1000, {line('B', 30, kNoObservationValue)});
    LogRecordManualObservation sparse = observation(kObservationDay + 2000, {});
    sparse.latitude = kNotANumber;
    sparse.longitude = kNotANumber;
    // 'Q' is not a known mode letter, so the mode cell is empty, while 'A' reads "Autonomous".
    sparse.gnssMode = 'Q';
    sparse.sog.reset();
    sparse.hdop.reset();
    sparse.discrepancyBearing = kNoObservationValue;
    sparse.discrepancyDistance = kNoObservationValue;
    sparse.observedLatitude = kNoObservationValue;
    using M = ObservationsModel;
    EXPECT_EQ(M::cellValue(full, M::ModeIndicatorRole).toString(), "Autonomous");
    EXPECT_EQ(M::cellValue(sparse, M::ModeIndicatorRole).toString(), "") << "an unknown mode letter";
    EXPECT_EQ(M::cellValue(full, M::SogRole).toDouble(), 12.0);
    // An empty SOG comes back as the number -1, not as text.
    EXPECT_EQ(M::cellValue(sparse, M::SogRole).toInt(), -1);
    EXPECT_EQ(M::cellValue(sparse, M::HdopRole).toString(), "N/D");
    full.hdop = double(0.9f); // as the GNSS receiver's float reaches the logbook
    // double(0.9f) is 0.89999997..., and it is expected to read "0.9".
    EXPECT_EQ(M::cellValue(full, M::HdopRole).toString(), "0.9");
    EXPECT_EQ(M::cellValue(sparse, M::LatRole).toString(), "N/D") << "no logged position at the fix time";
    EXPECT_EQ(M::cellValue(sparse, M::ObservedLatRole).toString(), "N/D");
    EXPECT_EQ(M::cellValue(full, M::DiscrepancyRole).toList(), (QVariantList{20.0, 0.25}));
    // Missing discrepancy values come back as -1 for both parts.
    EXPECT_EQ(M::cellValue(sparse, M::DiscrepancyRole).toList(), (QVariantList{-1, -1}));
    LogRecordManualObservation western = full;
    western.discrepancyBearing = -86.25; // as records of earlier versions hold a western misclosure
    // -86.25 + 360 = 273.75, so negative bearings are moved into 0 to 360.
    EXPECT_EQ(M::cellValue(western, M::DiscrepancyRole).toList(), (QVariantList{273.75, 0.25}));
    EXPECT_EQ(M::cellValue(full, M::ApplyStatusRole).toString(), "Not accepted");
    EXPECT_EQ(M::cellValue(full, M::EncRole).toString(), "N/D");
}

TEST_F(ObservationsTableTest, ADoubleClickedRowHandsItsLinesAndARefreshEmptiesThem)
{
    ASSERT_TRUE(m_store->insertManualObservation(observation(kObservationDay + 1000, {line('B', 30, 1), line('B', 150, 1)})));
    ASSERT_TRUE(m_store->insertManualObservation(observation(kObservationDay + 2000, {})));
    refreshed();
    ASSERT_EQ(m_model.rowCount(), 2);
    LOPsModel* lops = m_model.getLOPsModel();
    // The rows are searched rather than assumed, so the check does not depend on their order.
    int withLines = -1;
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(m_model.loadLOPs(row));
        if (lops->rowCount() == 2)
            withLines = row;
    }
    ASSERT_NE(withLines, -1);
    EXPECT_TRUE(m_model.loadLOPs(1 - withLines));
    EXPECT_EQ(lops->rowCount(), 0) << "a record without lines opens an empty page";
    // Rows 2 and -1 are out of range and load nothing.
    EXPECT_FALSE(m_model.loadLOPs(2));
    EXPECT_FALSE(m_model.loadLOPs(-1));

    ASSERT_TRUE(m_model.loadLOPs(withLines));
    // A refresh empties the lines page while the observation rows remain.
    refreshed();
    EXPECT_EQ(lops->rowCount(), 0);
    EXPECT_EQ(m_model.rowCount(), 2);
}

TEST_F(ObservationsTableTest, ShowingDrawsTheObservationsAndHidingClearsThem)
{
    ASSERT_TRUE(m_store->insertManualObservation(observation(kObservationDay + 1000, {line('B', 30, kNoObservationValue)})));
    refreshed();
    BusyReports busy(&m_model);
    m_model.setObjectsVisibility(true);
    // A show reports busy, then idle: two reports.
    ASSERT_TRUE(waitFor([&] { return busy.count() == 2 && !m_model.isBusy(); }, "the show worker"));
    Observation const drawn = layer().observations().front();
    ASSERT_EQ(drawn.lops.size(), 1u);
    EXPECT_FLOAT_EQ(drawn.lops[0].bearing, 30.0f);
    // The line's millisecond time is drawn in seconds.
    EXPECT_EQ(drawn.lops[0].time, (kObservationDay + 3'600'000) / 1000);
    EXPECT_DOUBLE_EQ(drawn.observedLatitude, 60.101);

    m_model.setObjectsVisibility(false);
    // The hide adds another busy/idle pair, reaching four.
    ASSERT_TRUE(waitFor([&] { return busy.count() == 4 && !m_model.isBusy(); }, "the hide"));
    EXPECT_TRUE(layer().observations().empty());
    auto const calls = m_scene.journal().calls("observationLayer.setObservations");
    ASSERT_EQ(calls.size(), 2u);
    // The journal holds the show's call and then the hide's, whose first value is the list size.
    EXPECT_EQ(calls.back().first.toULongLong(), 0u) << "an empty list";
}

// A show asked for while a hide still draws is drawn with its own observations.
TEST_F(ObservationsTableTest, AShowAskedWhileAHideDrawsIsDrawnWithItsObservations)
{
    ASSERT_TRUE(m_store->insertManualObservation(observation(kObservationDay + 1000, {line('B', 30, kNoObservationValue)})));
    SlowHidingScene scene;
    // This model draws into its own slow scene, not the fixture's.
    ObservationsModel model(nullptr, [&scene] { return &scene; });
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.refresh(QString::number(kObservationDay / 1000), QString::number(kObservationDay / 1000 + 86400), 0);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 1 && !model.isBusy(); }, "the refresh"));
    auto const drawn = [&scene] {
        // The qualified call skips the override and reads the sim layer directly.
        return dynamic_cast<sim::SimObservationLayer&>(*scene.SimSdkScene::getLayer(ObservationsModel::kObservationLayer))
            .observations();
    };
    model.setObjectsVisibility(true);
    ASSERT_TRUE(waitFor([&] { return !model.isBusy() && drawn().size() == 1; }, "the show"));

    model.setObjectsVisibility(false);
    // Waits until the hide is held inside the gate.
    ASSERT_TRUE(waitFor([&] { return scene.layer().gate->entered() == 1; }, "the hide to draw"));
    // The show is asked for while the hide is still blocked.
    model.setObjectsVisibility(true);
    // Releasing the hide; the model must end visible with the later show's single observation
    // drawn, not the hide's empty list.
    scene.layer().gate->open();
    ASSERT_TRUE(waitFor([&] { return !model.isBusy(); }, "the drawings to end"));
    EXPECT_TRUE(model.isObjectsVisible());
    EXPECT_EQ(drawn().size(), 1u) << "shown with its observations";
}

} // namespace observationsTableTest
