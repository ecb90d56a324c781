// A manual position fix on the simulated bridge: bearings of the sample chart's two lights, picked
// on the chart and taken with a pelorus, give a fix near the ship, which is saved and listed in
// the logbook's manual observations.

#include "BridgeFixture.h"
#include "SimObservations.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QGeoCoordinate>
#include <QQuickWindow>
#include <QTest>

namespace {

struct Light {
    char const* name;
    QGeoCoordinate position;
};
Light const kLights[] = {{"Velmholm Fl(2) 10s", {60.122, 4.765}}, {"Orvik Oc 6s", {60.095, 4.985}}};
constexpr int kSensorRole = 260;
constexpr int kBearingRole = 261;
constexpr int kTimeRole = 263;

class ObservationBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        start({}, true);
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        m_main = session().mainWindow()->findChild<sim::SceneFBO*>("main");
        ASSERT_NE(m_main, nullptr);
        m_engine = session().bridge().chartEngine()->manager();
        ASSERT_NE(m_engine, nullptr);
        m_model = qobject_cast<QAbstractItemModel*>(contextObject("ObservationModel"));
        ASSERT_NE(m_model, nullptr);
    }

    QStringList call(char const* method)
    {
        QStringList result;
        EXPECT_TRUE(QMetaObject::invokeMethod(m_model, method, Q_RETURN_ARG(QStringList, result))) << method;
        return result;
    }
    // Picks the light on the chart as the reference of a new line.
    void pick(Light const& light)
    {
        m_model->setProperty("isObjectSelectingMode", true);
        m_main->setSceneScale(20000);
        m_main->setGeoCenter(light.position.latitude(), light.position.longitude());
        QPointF const local = m_main->simScene().view().toPixel(light.position);
        QTest::mouseClick(session().mainWindow(), Qt::LeftButton, Qt::NoModifier, m_main->mapToScene(local).toPoint());
        QStringList const objects = call("getObjectsUnderCursor");
        int const index = int(std::find_if(objects.begin(), objects.end(),
                                           [&](QString const& text) { return text.startsWith(light.name); })
                              - objects.begin());
        ASSERT_LT(index, objects.size()) << objects.join(" | ").toStdString();
        QMetaObject::invokeMethod(m_model, "chooseObjectUnderCursor", Q_ARG(int, index));
    }
    void set(int row, QVariant const& value, int role)
    {
        bool done = false;
        QMetaObject::invokeMethod(m_model, "setData", Q_RETURN_ARG(bool, done),
                                  Q_ARG(QModelIndex, m_model->index(row, 0)), Q_ARG(QVariant, value), Q_ARG(int, role));
        EXPECT_TRUE(done);
    }

    sim::SceneFBO* m_main = nullptr;
    std::shared_ptr<sim::SimSdkManager> m_engine;
    QAbstractItemModel* m_model = nullptr;
};

TEST_F(ObservationBridgeTest, TwoBearingsOnTheSampleLightsFixTheShipAndTheFixIsLogged)
{
    // A radar announced later would clear the lines' devices: both are there first.
    int pelorus = -1;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QStringList const devices = call("getAvalDevices");
            pelorus = int(devices.indexOf("Pelorus port wing"));
            return pelorus > 0 && devices.contains("X-band radar");
        },
        "the radar and the pelorus", 60000));
    QGeoCoordinate ship;
    double course = 0;
    double speed = 0;
    ASSERT_TRUE(m_engine->ownship().ownship(0)->motion(ship, course, speed));
    std::int64_t const now = QDateTime::currentSecsSinceEpoch();
    QMetaObject::invokeMethod(m_model, "setCalculationType", Q_ARG(int, 0));
    for (int row = 0; row < 2; ++row) {
        pick(kLights[row]);
        ASSERT_EQ(m_model->rowCount(), row + 1);
        double distance = 0, azimuth = 0, back = 0;
        ASSERT_TRUE(m_engine->inverseGeodesic(kLights[row].position, ship, distance, azimuth, back));
        set(row, pelorus, kSensorRole);
        set(row, azimuth, kBearingRole);
        set(row, qlonglong(now), kTimeRole);
    }
    int code = -10;
    QMetaObject::invokeMethod(m_model, "calculate", Q_RETURN_ARG(int, code));
    ASSERT_EQ(code, 0);
    QString coords;
    QMetaObject::invokeMethod(m_model, "getCalculatedCoords", Q_RETURN_ARG(QString, coords));
    EXPECT_FALSE(coords.contains("N/D")) << coords.toStdString();
    auto* layer = dynamic_cast<sim::SimObservationLayer*>(m_main->simScene().getLayer(13));
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->points().empty());
    EXPECT_LT(layer->points().back().fix.distanceTo(ship), 100.0) << "metres from the ship";
    // The chart says the fix is a manual one, from visual bearings.
    QString const label = m_main->simScene().layerDrawings().at(13).label;
    EXPECT_TRUE(label.startsWith("Visual fix ")) << label.toStdString();
    bool saved = false;
    QMetaObject::invokeMethod(m_model, "saveToLogbook", Q_RETURN_ARG(bool, saved), Q_ARG(bool, false));
    ASSERT_TRUE(saved);

    auto* observations = qobject_cast<QAbstractItemModel*>(contextObject("LogbookObservationsModel"));
    ASSERT_NE(observations, nullptr);
    EXPECT_TRUE(logged(4, "Failed create logbook observations model").empty());
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            QMetaObject::invokeMethod(observations, "refresh", Q_ARG(QString, QString::number(now - 3600)),
                                      Q_ARG(QString, QString::number(now + 3600)), Q_ARG(int, 0));
            return observations->rowCount() == 1;
        },
        "the observation in the list", 60000));
    QString const observedLat = observations->index(0, 0).data(269).toString();
    EXPECT_EQ(observedLat, coords.section(';', 0, 0));
    EXPECT_EQ(observations->index(0, 0).data(272).toString(), "Not accepted");

    // A charted landmark is a reference too, named as charted.
    pick({"Orvik church", {60.113, 4.962}});
    ASSERT_GE(m_model->rowCount(), 1);
    EXPECT_EQ(m_model->index(m_model->rowCount() - 1, 0).data(Qt::UserRole + 1).toString(), "Orvik church");
}

} // namespace
