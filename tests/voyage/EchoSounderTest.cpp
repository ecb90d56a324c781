// The echogram model: depths of a sample in the three references, the current depth, the three
// lines, the history window, the axes of the diagram and a rendered echogram; the five depth
// alerts over the stand-in alert and sensor managers.

#include "OwnShipFixture.h"

#include "core/ChartDrawer.h"
#include "settings/ChartSettings.h"
#include "settings/EchoSettings.h"
#include "voyage/EchoSounderDiagramModel.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <array>
#include <functional>

namespace vesseltest {
namespace {

using velmora::ecs::gui::EchoSounderDiagramModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EchoSettings;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Sentence indices are written as "sentIndex" in the sounder parameters and are also returned by
// calculateSentence(). 0 selects DPT samples and 1 selects DBT samples.
constexpr int kDpt = 0;
constexpr int kDbt = 1;

class EchoSounderTest : public OwnShipFixture {
protected:
    // The order matters here. Scene access is stubbed with null returns before loadSettings. The
    // sounder source offers one sounder, "echo-1", shown as SD1. Sensors are configured before the
    // manager is handed to the application. The current sounder is chosen before the model is
    // built and given the settings.
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        chart().setSceneAccess({[]() -> velmora::ecs::gui::GuiBase* { return nullptr; },
                                [](QString const&) -> IScene* { return nullptr; }});
        ASSERT_TRUE(chart().loadSettings());
        echo().setEchoSounderSource([] { return QList<EchoSettings::EchoSounder>{{"echo-1", "SD1", true}}; });
        configure({{SensorType::Echo, "echo-1", true}, {SensorType::Position, "gnss-1", true}});
        app()->setSensorManager(m_sensors);
        echo().setSetting(EchoSettings::CURRENT_ECHOSOUNDER, "echo-1");
        m_model = std::make_unique<EchoSounderDiagramModel>();
        m_model->setSettings(m_owner.get());
        // The model reads time only through this clock, so tests move time by adding milliseconds
        // to m_now.
        m_model->setClock([this] { return m_now; });
    }
    void TearDown() override
    {
        // The model is released first, so it never outlives the sensor manager or settings it
        // reads.
        m_model.reset();
        app()->setSensorManager({});
        OwnShipFixture::TearDown();
    }

    struct Sensor {
        SensorType type;
        std::string id;
        bool active;
    };
    // This replaces the whole configuration of the simulated manager. Tests call it again to drop
    // sensors or switch them off.
    void configure(std::vector<Sensor> const& sensors)
    {
        std::vector<SensorConfig> configs;
        for (Sensor const& sensor : sensors) {
            SensorConfig config;
            config.type = sensor.type;
            config.id = sensor.id;
            config.active = sensor.active;
            configs.push_back(config);
        }
        m_sensors->setSensorConfigs(configs);
    }
    // The sounder's offsets and selected sentence, and the sinkage, then the model started.
    void start(double ze, double zk, double zo, int sentence)
    {
        // Every offset except ze and zk is zeroed and both checks are off. Only ze, zk and the
        // sinkage therefore enter the depths.
        echo().modifyParameters("echo-1", {{"ze", ze}, {"zk", zk}, {"zt", 0}, {"zl", 0}, {"zv", 0},
                                           {"ztCheck", false}, {"zvCheck", false}, {"sentIndex", sentence}});
        vessel().setSetting(VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE, 5.0);
        // The sinkage is the current draught minus the designed waterline of 5.0. For example, zo
        // 0.5 gives a current draught of 5.5.
        vessel().setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 5.0 + zo);
        // restartCapture and clearCalls discard the log entries and alert calls made while
        // initializing. Each test then sees only what its own samples cause.
        m_model->initialize();
        restartCapture();
        m_alerts->clearCalls();
    }
    EchoSettings& echo() const { return *m_owner->echoSettings(); }
    ChartSettings& chart() const { return *m_owner->chartSettings(); }
    // The standing alerts as "key-name id priority".
    std::vector<std::string> standing() const
    {
        std::vector<std::string> alerts;
        for (sim::StandingAlert const& alert : m_alerts->standing())
            alerts.push_back(alert.key + " " + std::to_string(alert.priority));
        return alerts;
    }
    // A substring match on the key lets a test name an alert without knowing its id.
    bool stands(std::string const& name) const
    {
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.key.find(name) != std::string::npos)
                return true;
        }
        return false;
    }
    // The echogram curve is the first points list. value(0) gives an empty vector when the model
    // has no lists.
    QVector<ChartPoint> points() const { return m_model->getPointsLists().value(0); }

    // m_now is a fixed millisecond time; tests move it forward to age the history.
    std::int64_t m_now = 1'700'000'000'000;
    std::shared_ptr<sim::SimSensorManager> m_sensors = std::make_shared<sim::SimSensorManager>();
    std::unique_ptr<EchoSounderDiagramModel> m_model;
};

// The first non-NaN unit wins and is converted to metres. 10 feet × 0.3048 gives 3.048 m, and 2
// fathoms × 1.8288 gives 3.6576 m. When all three are NaN, the depth from the vibrator is NaN.
TEST_F(EchoSounderTest, DbtTakesMetresThenFeetThenFathoms)
{
    struct Case {
        char const* name;
        double meters, feet, fathoms;
        double expected;
    };
    Case const cases[] = {
        {"metres first", 7.0, 10.0, 2.0, 7.0},
        {"feet without metres", kNaN, 10.0, 2.0, 3.048},
        {"fathoms only", kNaN, kNaN, 2.0, 3.6576},
        {"no depth", kNaN, kNaN, kNaN, kNaN},
    };
    // With zero offsets, the depth from the vibrator equals the converted sounding.
    start(0, 0, 0, kDbt);
    for (Case const& c : cases) {
        m_model->addDbtPoint(c.meters, c.feet, c.fathoms);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(m_model->getDepthFromVibrator())) << c.name;
        else
            EXPECT_NEAR(m_model->getDepthFromVibrator(), c.expected, 1e-9) << c.name;
    }
}

TEST_F(EchoSounderTest, CurrentDepthFollowsTheReferenceAtTheNextSample)
{
    // With ze 1.0, zk 4.0 and zo 0.5, a raw 10.0 gives three depths. Below the waterline it is 10
    // + 1 + 0.5 = 11.5. From the vibrator it stays 10.0. Below the keel it is 10 − 4 = 6.0.
    start(1.0, 4.0, 0.5, kDbt);
    // depthFromSensorChanged fires once per sample with the unconverted depth, whatever the
    // reference.
    QSignalSpy raw(m_model.get(), &EchoSounderDiagramModel::depthFromSensorChanged);
    double const expected[] = {11.5, 10.0, 6.0};
    for (int type = 0; type < 3; ++type) {
        m_model->setDepthType(type);
        m_model->addDbtPoint(10.0, kNaN, kNaN);
        EXPECT_DOUBLE_EQ(m_model->currentDepth(), expected[type]) << "depthType " << type;
    }
    ASSERT_EQ(raw.count(), 3);
    EXPECT_DOUBLE_EQ(raw.last().at(0).toDouble(), 10.0);
    // getEchoData holds the depth in each reference: 11.5 at index 4, 10.0 at index 6 and 6.0 at
    // index 7. Index 5 is NaN in this setup.
    QVariantList const data = m_model->getEchoData();
    EXPECT_DOUBLE_EQ(data.at(4).toDouble(), 11.5);
    EXPECT_TRUE(std::isnan(data.at(5).toDouble()));
    EXPECT_DOUBLE_EQ(data.at(6).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(data.at(7).toDouble(), 6.0);

    // A new reference moves the lines at once, the current depth only with the next sample.
    m_model->setDepthType(0);
    // The value 6.0 is still the keel depth of the last sample. Only addDbtPoint recomputes the
    // current depth with the new type.
    EXPECT_DOUBLE_EQ(m_model->currentDepth(), 6.0);
    m_model->addDbtPoint(10.0, kNaN, kNaN);
    EXPECT_DOUBLE_EQ(m_model->currentDepth(), 11.5);
    // The change of depth type is written to the log at level 2.
    EXPECT_TRUE(m_log->contains(2, "depthType from echo: 0"));

    // Depth type 3 lies outside 0 to 2. All three lines become NaN, and the next sample leaves the
    // current depth at its last value, 11.5.
    m_model->setDepthType(3);
    EXPECT_TRUE(std::isnan(m_model->clearenceLineDepth()));
    EXPECT_TRUE(std::isnan(m_model->safetyContourLineDepth()));
    EXPECT_TRUE(std::isnan(m_model->controlLineDepth()));
    m_model->addDbtPoint(20.0, kNaN, kNaN);
    EXPECT_DOUBLE_EQ(m_model->currentDepth(), 11.5);
}

TEST_F(EchoSounderTest, SelectedSentenceFeedsTheCurrentDepthAndTheEchogram)
{
    start(0.0, 0.0, 0.0, kDbt);
    // The arguments are the content width of 4500 px, the height, the bottom indent, the depth
    // scale and the multiplier of 5 px per second.
    m_model->getInitData(4500, 200, 20, 50, 5);
    // While DBT is selected, a DPT sample changes neither the current depth nor the echogram.
    m_model->addDptPoint(8.0, 0.0, 100.0);
    EXPECT_TRUE(std::isnan(m_model->currentDepth()));
    EXPECT_TRUE(points().isEmpty()) << "DBT selected, only DPT arriving: the echogram stays empty";
    m_model->addDbtPoint(9.0, kNaN, kNaN);
    EXPECT_DOUBLE_EQ(m_model->currentDepth(), 9.0);
    echo().modifyParameters("echo-1", {{"ze", 0.0}, {"zk", 0.0}, {"sentIndex", kDpt}});
    // calculateSentence reads the sentIndex just written, so the next DPT sample is the one taken.
    EXPECT_EQ(m_model->calculateSentence(), kDpt);
    m_model->addDptPoint(8.0, 0.0, 100.0);
    EXPECT_DOUBLE_EQ(m_model->currentDepth(), 8.0);
    // The earlier DBT sample at 9.0 stays in the curve, and the new DPT sample at 8.0 comes first.
    // y is the depth negated.
    ASSERT_EQ(points().size(), 2);
    EXPECT_DOUBLE_EQ(points().at(0).y(), -8.0);
}

TEST_F(EchoSounderTest, LinesFollowTheReferenceAndTheSettings)
{
    struct Case {
        int depthType;
        double control, contour, clearance;
    };
    // ze 1.0, |zk| 4.0, zo 0.5, clearance 2.0, safety contour 10.0, control depth 5.0.
    Case const cases[] = {
        {0, 5.0, 10.0, 7.5},
        {1, 5.0, 8.5, 6.0},
        {2, 5.0, 4.5, 2.0},
    };
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 10.0);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5.0);
    start(1.0, -4.0, 0.5, kDbt);
    for (Case const& c : cases) {
        m_model->setDepthType(c.depthType);
        EXPECT_DOUBLE_EQ(m_model->controlLineDepth(), c.control) << c.depthType;
        EXPECT_DOUBLE_EQ(m_model->safetyContourLineDepth(), c.contour) << c.depthType;
        EXPECT_DOUBLE_EQ(m_model->clearenceLineDepth(), c.clearance) << c.depthType;
    }

    // Changes of the settings move the lines at once (waterline reference).
    m_model->setDepthType(0);
    QSignalSpy clearanceMoved(m_model.get(), &EchoSounderDiagramModel::clearenceLineDepthChanged);
    // Measured from the waterline, the new clearance gives 3 + 4 + 1 + 0.5 = 8.5. The signal fires
    // exactly once and carries the new value.
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 3.0);
    EXPECT_DOUBLE_EQ(m_model->clearenceLineDepth(), 8.5);
    ASSERT_EQ(clearanceMoved.count(), 1);
    EXPECT_DOUBLE_EQ(clearanceMoved.at(0).at(0).toDouble(), 8.5);
    // A draught of 6.0 makes zo = 6.0 − 5.0 = 1.0, so the clearance line is 3 + 4 + 1 + 1 = 9.0.
    vessel().setSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT, 6.0);
    EXPECT_DOUBLE_EQ(m_model->zo(), 1.0);
    EXPECT_DOUBLE_EQ(m_model->clearenceLineDepth(), 9.0);
    // The new ze of 2.0 gives 3 + 4 + 2 + 1 = 10.0. sentIndex is passed again so the sentence
    // stays DBT.
    echo().modifyParameters("echo-1", {{"ze", 2.0}, {"zk", 4.0}, {"sentIndex", kDbt}});
    EXPECT_DOUBLE_EQ(m_model->clearenceLineDepth(), 10.0);
    m_model->setDepthType(1);
    // From the vibrator, the contour is 12 − ze 2 − zo 1 = 9.0.
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 12.0);
    EXPECT_DOUBLE_EQ(m_model->safetyContourLineDepth(), 9.0);
    // The control line takes its setting directly, with no offset in any reference.
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 7.5);
    EXPECT_DOUBLE_EQ(m_model->controlLineDepth(), 7.5);
}

TEST_F(EchoSounderTest, SamplesOlderThanFifteenMinutesLeaveTheHistoryAtTheNextSampleOfTheirSentence)
{
    start(0.0, 0.0, 0.0, kDbt);
    m_model->getInitData(4500, 200, 20, 50, 5);
    m_model->addDbtPoint(10.0, kNaN, kNaN);
    // 900000 ms is fifteen minutes, so the first sample is now exactly at the window's edge.
    m_now += 900000;
    m_model->addDbtPoint(11.0, kNaN, kNaN);
    EXPECT_EQ(points().size(), 2) << "exactly 900000 ms old stays";
    // One more millisecond puts the first sample just outside the window. It is dropped only by
    // the next DBT sample, because trimming happens per sentence.
    m_now += 1;
    m_model->addDptPoint(12.0, 0.0, 100.0);
    EXPECT_EQ(points().size(), 2) << "a DPT sample does not trim the DBT history";
    m_model->addDbtPoint(12.0, kNaN, kNaN);
    ASSERT_EQ(points().size(), 2);
    // Newest first, x in pixels of the multiplier.
    EXPECT_DOUBLE_EQ(points().at(0).y(), -12.0);
    EXPECT_DOUBLE_EQ(points().at(1).y(), -11.0);
    // x is the sample time in seconds times the multiplier of 5 px per second.
    EXPECT_DOUBLE_EQ(points().at(0).x(), double(m_now) * 5 / 1000);
    EXPECT_TRUE(points().at(0).connected());
    // The curve is drawn as a connected black line with transparent point markers.
    EXPECT_EQ(points().at(0).pointColor().alpha(), 0);
    EXPECT_EQ(points().at(0).lineColor(), QColor(Qt::black));
}

TEST_F(EchoSounderTest, DepthsBeyondTheScaleAreNotDrawnAndADepthOnItIs)
{
    start(0.0, 0.0, 0.0, kDbt);
    m_model->getInitData(4500, 200, 20, 20, 5);
    // The depth scale is 20. 19.0 and 20.0 lie on the scale, 20.001 lies beyond it and is dropped,
    // and NaN is kept with a NaN y.
    for (double depth : {19.0, 20.0, 20.001, kNaN})
        m_model->addDbtPoint(depth, kNaN, kNaN);
    QVector<ChartPoint> const drawn = points();
    ASSERT_EQ(drawn.size(), 3);
    EXPECT_TRUE(std::isnan(drawn.at(0).y())) << "a sample without depth is passed on";
    EXPECT_DOUBLE_EQ(drawn.at(1).y(), -20.0);
    EXPECT_DOUBLE_EQ(drawn.at(2).y(), -19.0);
}

TEST_F(EchoSounderTest, AxesSpanTheScaleAndTheLastFifteenMinutes)
{
    start(0.0, 0.0, 0.0, kDbt);
    // 2040-01-01T00:00:30Z: seconds beyond 32 bits.
    m_now = 2'208'988'830'000;
    // The 200 px above the 20 px indent hold the 20 m scale, so the full 220 px cover 22 m and the
    // interval reaches −22.
    m_model->getInitData(4500, 220, 20, 20, 5);
    double min = 0, max = 0;
    m_model->getIntervalY(min, max);
    EXPECT_DOUBLE_EQ(max, 0.0);
    EXPECT_DOUBLE_EQ(min, -22.0);
    // The labels step 4 m downward from 20 m and leave out 0. The gradation starts at −20 with a
    // step of 4.
    EXPECT_EQ(m_model->getLabelsY(), QStringList({"20 m", "16 m", "12 m", "8 m", "4 m"}));
    double step = 0, origin = 0;
    bool align = false;
    m_model->getGradationY(step, origin, align);
    EXPECT_DOUBLE_EQ(step, 4.0);
    EXPECT_DOUBLE_EQ(origin, -20.0);
    EXPECT_TRUE(align);

    m_model->getIntervalX(min, max);
    // The time interval ends at the present time in seconds × 5. It spans 900 s × 5 = 4500 px, the
    // content width given to getInitData.
    EXPECT_DOUBLE_EQ(max, 2'208'988'830'000 * 5.0 / 1000);
    EXPECT_DOUBLE_EQ(max - min, 900 * 5.0);
    QStringList const labels = m_model->getLabelsX();
    // There are fifteen labels, one per minute, ending at the full minute before the present time.
    ASSERT_EQ(labels.size(), 15);
    EXPECT_EQ(labels.first(), "23:46:00");
    EXPECT_EQ(labels.last(), "00:00:00");
    m_model->getGradationX(step, origin, align);
    // A step of 300 is 60 s × 5 px per second. The origin lies 30 s after the present time, on the
    // next full minute.
    EXPECT_DOUBLE_EQ(step, 300.0);
    EXPECT_DOUBLE_EQ(origin, 2'208'988'860.0 * 5);
    EXPECT_TRUE(align);

    // The time axis a third into the bottom indent; the depth axis at the right edge shown.
    double yOfXAxis = 0, xOfYAxis = 0;
    m_model->getAxesPosition(yOfXAxis, xOfYAxis);
    // The indent of 20 px is 2 m at 10 px per metre. A third of it, about 0.667 m, puts the time
    // axis near −20.667.
    EXPECT_NEAR(yOfXAxis, -20.0 * (1.0 + 20.0 / 200 / 3), 1e-9);
    EXPECT_DOUBLE_EQ(xOfYAxis, max);
    // Scrolling to x 2250 of the 4500 px content moves the depth axis 2250 px back from the
    // present time.
    m_model->onContentXChanged(2250);
    m_model->getAxesPosition(yOfXAxis, xOfYAxis);
    EXPECT_DOUBLE_EQ(xOfYAxis, max - 450 * 5.0);
}

TEST_F(EchoSounderTest, AHeightNotAboveTheBottomIndentDrawsNoScale)
{
    start(0.0, 0.0, 0.0, kDbt);
    // A height of 20 equals the bottom indent and 10 is below it. In both cases the interval and
    // the axis position must stay finite, and no depth labels are made.
    for (double height : {20.0, 10.0}) {
        m_model->getInitData(4500, height, 20, 20, 5);
        double min = 0, max = 0, yOfXAxis = 0, xOfYAxis = 0;
        m_model->getIntervalY(min, max);
        m_model->getAxesPosition(yOfXAxis, xOfYAxis);
        EXPECT_TRUE(std::isfinite(min)) << height;
        EXPECT_TRUE(std::isfinite(yOfXAxis)) << height;
        EXPECT_TRUE(m_model->getLabelsY().isEmpty()) << height;
    }
}

TEST_F(EchoSounderTest, ViewCallsEmitTheDiagramSignals)
{
    using Call = std::function<void(EchoSounderDiagramModel&)>;
    struct Case {
        char const* name;
        Call call;
        // intervals, params, axes, data: -1 not emitted, else the redraw flag
        std::array<int, 4> expected;
    };
    // Each row lists the expected signals. For example, onBottomIndChanged emits intervalsChanged
    // with false and axesChanged with true, but neither paramsChanged nor dataChanged.
    Case const cases[] = {
        {"getInitData", [](EchoSounderDiagramModel& m) { m.getInitData(4500, 200, 20, 20, 5); }, {0, 0, 0, 1}},
        {"onDepthScaleChanged", [](EchoSounderDiagramModel& m) { m.onDepthScaleChanged(50); }, {0, 0, 0, 1}},
        {"onBottomIndChanged", [](EchoSounderDiagramModel& m) { m.onBottomIndChanged(30); }, {0, -1, 1, -1}},
        {"onMultiplierChanged", [](EchoSounderDiagramModel& m) { m.onMultiplierChanged(10); }, {-1, 0, 1, -1}},
        {"onContentXChanged", [](EchoSounderDiagramModel& m) { m.onContentXChanged(100); }, {0, -1, 1, -1}},
        {"onHeightChanged", [](EchoSounderDiagramModel& m) { m.onHeightChanged(300); }, {0, -1, 1, -1}},
        {"onDataUpdate", [](EchoSounderDiagramModel& m) { m.onDataUpdate(); }, {0, 0, 0, 1}},
    };
    start(0.0, 0.0, 0.0, kDbt);
    for (Case const& c : cases) {
        // The spies are made per case, so each count starts at zero and belongs to that one call.
        QSignalSpy intervals(m_model.get(), &IChartModel::intervalsChanged);
        QSignalSpy params(m_model.get(), &IChartModel::paramsChanged);
        QSignalSpy axes(m_model.get(), &IChartModel::axesChanged);
        QSignalSpy data(m_model.get(), &IChartModel::dataChanged);
        c.call(*m_model);
        QSignalSpy* spies[] = {&intervals, &params, &axes, &data};
        for (std::size_t i = 0; i < 4; ++i) {
            if (c.expected[i] < 0) {
                EXPECT_EQ(spies[i]->count(), 0) << c.name << " signal " << i;
            } else {
                ASSERT_EQ(spies[i]->count(), 1) << c.name << " signal " << i;
                EXPECT_EQ(spies[i]->at(0).at(0).toBool(), c.expected[i] == 1) << c.name << " signal " << i;
            }
        }
    }
    // The multiplier stretches the content: 4500 px at 5 px/s are 9000 px at 10 px/s.
    double yOfXAxis = 0, xOfYAxis = 0, min = 0, max = 0;
    // After onMultiplierChanged(10), the same 900 s span 9000 px. Scrolling to 9000 puts the depth
    // axis at the present time, as 4500 did at 5 px per second.
    m_model->onContentXChanged(9000);
    m_model->getAxesPosition(yOfXAxis, xOfYAxis);
    m_model->getIntervalX(min, max);
    EXPECT_DOUBLE_EQ(xOfYAxis, max);
}

TEST_F(EchoSounderTest, RenderedEchogramShowsTheBottomCurve)
{
    start(0.0, 0.0, 0.0, kDbt);
    // One sample a second for five minutes at 10 m, the last minute at 5 m.
    for (int s = 0; s < 300; ++s) {
        m_model->addDbtPoint(s < 240 ? 10.0 : 5.0, kNaN, kNaN);
        m_now += 1000;
    }
    // This undoes the last step so the clock matches the newest sample's time.
    m_now -= 1000;
    ChartDrawer drawer;
    drawer.setWidth(900);
    drawer.setHeight(220);
    drawer.setFillColor(Qt::white);
    drawer.setChartFillColor(QColor(0, 0, 255));
    drawer.axisX()->setPosition(ChartAxis::CUSTOM);
    drawer.axisY()->setPosition(ChartAxis::CUSTOM);
    drawer.axisX()->setVisible(false);
    drawer.axisY()->setVisible(false);
    drawer.grid()->setVisible(false);
    drawer.setModel(m_model.get());
    // getInitData follows setModel. With a width of 900 and a multiplier of 1, the 900 px show the
    // last 900 s, with the newest sample at the right edge.
    m_model->getInitData(900, 220, 20, 20, 1);
    QImage image(900, 220, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawer.paint(&painter);
    painter.end();
    // 20 m fill 200 px: 10 m lies 100 px down, 5 m 50 px down; the fill lies below the curve.
    int const old = 900 - 120; // two minutes before the newest sample
    int const recent = 900 - 20;
    EXPECT_NE(image.pixelColor(old, 130), QColor(Qt::white)) << "under the bottom at 10 m";
    EXPECT_EQ(image.pixelColor(old, 70), QColor(Qt::white)) << "water above the bottom at 10 m";
    EXPECT_NE(image.pixelColor(recent, 70), QColor(Qt::white)) << "under the bottom at 5 m";
    EXPECT_EQ(image.pixelColor(recent, 30), QColor(Qt::white)) << "water above the bottom at 5 m";
    // The 300 samples fill only the last 300 px, so x 100 (800 s back) has no curve and no fill.
    EXPECT_EQ(image.pixelColor(100, 130), QColor(Qt::white)) << "no soundings before the first sample";
}

// ---- depth alerts ----

TEST_F(EchoSounderTest, ClearanceAlertsFollowTheDepthBelowTheKeel)
{
    struct Case {
        double belowKeel;
        bool alarm, warning;
    };
    // Each sample is the depth below the keel plus zk 4. The alarm stands at or below the 2.0
    // clearance. The warning stands below clearance plus approach, 3.0. 3.00005 still counts as at
    // that limit while 3.0002 does not. NaN raises neither. The rows run in order, so each sample
    // also ends what the one before raised.
    Case const cases[] = {
        {2.0, true, true},
        {2.5, false, true},
        {3.0002, false, false},
        {3.00005, false, true},
        {kNaN, false, false},
    };
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH, 1.0);
    start(1.0, 4.0, 0.0, kDbt);
    for (Case const& c : cases) {
        m_model->addDbtPoint(c.belowKeel + 4.0, kNaN, kNaN);
        EXPECT_EQ(stands("EchoSounder_Minimal_clearance"), c.alarm) << c.belowKeel;
        EXPECT_EQ(stands("EchoSounder_Danger_clearance"), c.warning) << c.belowKeel;
    }
    // The texts of a raised pair.
    m_alerts->clearCalls();
    // A reading of 6.0 − 4 puts the depth at 2.0 below the keel, raising the alarm and then the
    // warning. Their texts begin with the sounder name SD1 taken from the source.
    m_model->addDbtPoint(6.0, kNaN, kNaN);
    std::vector<sim::AlertCall> raised;
    for (sim::AlertCall const& call : m_alerts->calls()) {
        if (call.operation == "raise")
            raised.push_back(call);
    }
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].name, L"EchoSounder_Minimal_clearance");
    EXPECT_EQ(raised[0].id, 3024);
    EXPECT_EQ(raised[0].priority, 2);
    EXPECT_EQ(raised[0].category, 0);
    EXPECT_EQ(raised[0].title, L"Min clearance");
    EXPECT_EQ(raised[0].text, L"SD1 minimal under keel clearance");
    EXPECT_EQ(raised[0].displayText, L"SD1 minimal under keel clearance");
    EXPECT_EQ(raised[1].name, L"EchoSounder_Danger_clearance");
    EXPECT_EQ(raised[1].id, 3025);
    EXPECT_EQ(raised[1].priority, 1);
    EXPECT_EQ(raised[1].title, L"Danger clearance");
    EXPECT_EQ(raised[1].text, L"SD1 Insufficient UKC");
}

TEST_F(EchoSounderTest, SwitchingAnAlertOffRemovesItAtTheNextEvaluation)
{
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    start(0.0, 0.0, 0.0, kDbt);
    m_model->addDbtPoint(1.0, kNaN, kNaN);
    ASSERT_TRUE(stands("EchoSounder_Minimal_clearance"));
    // Switching the alarm off does not touch the standing alert. Only the next evaluation removes
    // it, while the warning stays.
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE, false);
    EXPECT_TRUE(stands("EchoSounder_Minimal_clearance")) << "not at once";
    m_alerts->clearCalls();
    m_model->addDbtPoint(1.0, kNaN, kNaN);
    EXPECT_FALSE(stands("EchoSounder_Minimal_clearance"));
    EXPECT_TRUE(stands("EchoSounder_Danger_clearance"));
    bool removed = false;
    for (sim::AlertCall const& call : m_alerts->calls())
        removed |= call.operation == "remove" && call.name == L"EchoSounder_Minimal_clearance";
    EXPECT_TRUE(removed);
}

TEST_F(EchoSounderTest, SafetyContourAlarmWhileItsSwitchIsOn)
{
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 10.0);
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 0.0);
    start(1.0, 1.0, 0.0, kDbt);
    // Safety depth is off until switched on. Once on, it stands while the depth below the
    // waterline, 9.0 + ze 1 = 10.0, is at or under the contour. At 9.01 the depth is 10.01, which
    // ends it.
    m_model->addDbtPoint(9.0, kNaN, kNaN); // 10.0 below the waterline
    EXPECT_FALSE(stands("EchoSounder_Safety_depth")) << "switched off by default";
    echo().setSetting(EchoSettings::ALARMS_DEPTH_SAFETY_DEPTH, true);
    m_model->addDbtPoint(9.0, kNaN, kNaN);
    ASSERT_TRUE(stands("EchoSounder_Safety_depth"));
    EXPECT_EQ(m_alerts->standing().back().id, 3024);
    EXPECT_EQ(m_alerts->standing().back().text, L"SD1 depth less than Safety Contour");
    m_model->addDbtPoint(9.01, kNaN, kNaN);
    EXPECT_FALSE(stands("EchoSounder_Safety_depth"));
}

TEST_F(EchoSounderTest, ControlDepthWarningComparesTheCurrentDepth)
{
    echo().setSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH, true);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5.0);
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 0.0);
    // With both clearance alerts off, the control depth warning is the only alert left to stand.
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE, false);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE_APPROACH, false);
    start(1.0, 2.0, 0.0, kDbt);
    // In the keel reference with zk 2.0, each sample's current depth is the raw depth − 2.
    // Evaluation uses the current depth left by the previous sample, so 5.0 ≤ 5.0 raises the
    // warning.
    m_model->setDepthType(2);
    m_model->setCurrentDepth(5.0);
    m_model->addDbtPoint(7.0, kNaN, kNaN); // evaluated before the current depth moves to 5.0
    ASSERT_EQ(standing(), std::vector<std::string>{"EchoSounder_Control_depth.3005 1"});
    EXPECT_EQ(m_alerts->standing().front().text, L"SD1 control depth");
    m_model->addDbtPoint(8.0, kNaN, kNaN); // current depth 5.0 from the sample before
    EXPECT_TRUE(stands("EchoSounder_Control_depth"));
    m_model->addDbtPoint(kNaN, kNaN, kNaN); // current 6.0: ended
    EXPECT_FALSE(stands("EchoSounder_Control_depth"));
    // The first NaN sample leaves the current depth NaN, so the second sample is evaluated with
    // NaN and the warning ends.
    m_model->setCurrentDepth(1.0);
    m_model->addDbtPoint(kNaN, kNaN, kNaN);
    m_model->addDbtPoint(kNaN, kNaN, kNaN); // current depth NaN: ended
    EXPECT_FALSE(stands("EchoSounder_Control_depth"));
}

TEST_F(EchoSounderTest, OffsetDifferenceComparesTheReportedOffsetInMillimetres)
{
    struct Case {
        double ze, zk, offset;
        bool raised;
    };
    // The reported offset is compared in whole millimetres with ze or −zk. 1.2004 m lands on ze's
    // 1200 mm, but −3.4006 m does not land on −3400 mm. An offset of 0.0 matches only when ze and
    // zk are both zero, and a NaN offset always differs.
    Case const cases[] = {
        {1.2, 3.4, 1.2, false},  {1.2, 3.4, 1.2004, false}, {1.2, 3.4, 1.21, true},
        {1.2, 3.4, -3.4, false}, {1.2, 3.4, 0.0, true},     {1.2, 3.4, kNaN, true},
        {0.0, 0.0, 0.0, false},  {1.2, 3.4, -3.4006, true},
    };
    start(1.2, 3.4, 0.0, kDpt);
    for (Case const& c : cases) {
        // setZe and setZk change the model's own offsets without touching the settings.
        m_model->setZe(c.ze);
        m_model->setZk(c.zk);
        m_model->addDptPoint(20.0, c.offset, 100.0);
        EXPECT_EQ(stands("EchoSounder_Different_depth"), c.raised) << c.ze << " " << c.zk << " " << c.offset;
    }
    m_model->addDptPoint(20.0, 1.0, 100.0);
    ASSERT_TRUE(stands("EchoSounder_Different_depth"));
    EXPECT_EQ(m_alerts->standing().back().text, L"SD1 echo offset difference");
    // The sounder lost: its cleared sample is no difference, and ends the one that stood.
    m_model->addDptPoint(kNaN, kNaN, kNaN);
    EXPECT_FALSE(stands("EchoSounder_Different_depth"));
    m_alerts->clearCalls();
    // A second lost sample must not raise the difference again.
    m_model->addDptPoint(kNaN, kNaN, kNaN);
    for (sim::AlertCall const& call : m_alerts->calls())
        EXPECT_FALSE(call.operation == "raise" && call.name == L"EchoSounder_Different_depth");
    m_model->addDptPoint(20.0, 1.0, 100.0);
    // Once DBT is selected, DPT samples are not evaluated and the standing alert stays. The first
    // DBT sample removes it.
    echo().modifyParameters("echo-1", {{"ze", 1.2}, {"zk", 3.4}, {"sentIndex", kDbt}});
    m_model->addDptPoint(20.0, 1.0, 100.0);
    EXPECT_TRUE(stands("EchoSounder_Different_depth")) << "DPT samples are not evaluated with DBT selected";
    m_model->addDbtPoint(20.0, kNaN, kNaN);
    EXPECT_FALSE(stands("EchoSounder_Different_depth")) << "DBT selected removes it";
}

TEST_F(EchoSounderTest, OnlyTheSelectedSentenceEvaluates)
{
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    start(0.0, 0.0, 0.0, kDbt);
    // While DBT is selected, a DPT sample makes no alert call at all, not even a remove.
    m_model->addDptPoint(1.0, 0.0, 100.0);
    EXPECT_TRUE(m_alerts->calls().empty()) << "DBT selected, only DPT arriving";
    echo().modifyParameters("echo-1", {{"ze", 0.0}, {"zk", 0.0}, {"sentIndex", kDpt}});
    m_model->addDptPoint(1.0, 0.0, 100.0);
    EXPECT_TRUE(stands("EchoSounder_Minimal_clearance")) << "DPT selected, DPT evaluates";
    m_alerts->clearCalls();
    // The DBT sample is ignored once DPT is selected, so the standing clearance alarm is not
    // touched.
    m_model->addDbtPoint(10.0, kNaN, kNaN);
    EXPECT_TRUE(m_alerts->calls().empty());
}

TEST_F(EchoSounderTest, WithoutAConfiguredEchoSounderNothingIsEvaluated)
{
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    // Only a position sensor is configured, so neither the sample nor the sensor removal calls the
    // alert manager.
    configure({{SensorType::Position, "gnss-1", true}});
    start(0.0, 0.0, 0.0, kDbt);
    m_model->addDbtPoint(1.0, kNaN, kNaN);
    m_model->onSensorDeleted(SensorType::Echo);
    EXPECT_TRUE(m_alerts->calls().empty());
    // A switched-off echo sounder still counts as configured.
    configure({{SensorType::Echo, "echo-1", false}});
    m_model->addDbtPoint(1.0, kNaN, kNaN);
    EXPECT_TRUE(stands("EchoSounder_Minimal_clearance"));
}

TEST_F(EchoSounderTest, TheLastActiveEchoSounderGoneRemovesAllAlerts)
{
    vessel().setSetting(VesselSettings::VESSEL_CLEARENCE, 2.0);
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 10.0);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_SAFETY_DEPTH, true);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH, true);
    echo().setSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH, 5.0);
    start(0.0, 0.0, 0.0, kDbt);
    m_model->setCurrentDepth(1.0);
    m_model->addDbtPoint(1.0, kNaN, kNaN);
    // Four alerts stand: the two clearance alerts, the safety depth alarm and the control depth
    // warning. The offset difference is never evaluated while DBT is selected.
    ASSERT_EQ(m_alerts->standing().size(), 4u);

    configure({{SensorType::Echo, "echo-1", true}, {SensorType::Echo, "echo-2", false}});
    // A removed sensor clears the alerts only when it is an echo sounder and no active echo
    // sounder is left.
    m_model->onSensorDeleted(SensorType::Echo);
    EXPECT_EQ(m_alerts->standing().size(), 4u) << "an active echo sounder is left";
    configure({{SensorType::Echo, "echo-2", false}});
    m_model->onSensorDeleted(SensorType::Position);
    EXPECT_EQ(m_alerts->standing().size(), 4u) << "another sensor type changes nothing";
    m_alerts->clearCalls();
    m_model->onSensorDeleted(SensorType::Echo);
    EXPECT_TRUE(m_alerts->standing().empty());
    std::vector<std::wstring> removed;
    for (sim::AlertCall const& call : m_alerts->calls()) {
        if (call.operation == "remove")
            removed.push_back(call.name);
    }
    // Every key made so far, in the order of the table.
    EXPECT_EQ(removed, (std::vector<std::wstring>{L"EchoSounder_Minimal_clearance", L"EchoSounder_Danger_clearance",
                                                   L"EchoSounder_Safety_depth", L"EchoSounder_Control_depth",
                                                   L"EchoSounder_Different_depth"}));
}

} // namespace
} // namespace vesseltest
