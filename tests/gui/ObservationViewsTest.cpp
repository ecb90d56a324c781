// The observation widget over the real fix model, the stand-in chart engine and logbook: the
// bearing and distance editors, the limits of the objects and of "Calculate", the time editor,
// and what a calculation does on the master and on another workstation.

#include "SettingsPagesFixture.h"

#include "SimChartEngine.h"
#include "SimLogBook.h"
#include "gui/CommonModel.h"
#include "logbook/ObservationModel.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"

#include <velmora/logbook/ILogbook.h>

#include <QDateTime>
#include <QQmlContext>
#include <QQuickItem>

#include <cstdlib>
#include <ctime>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::ObservationModel;
using velmora::ecs::settings::EcsSettings;

constexpr int kPelorus = 1; // the first device after the empty one

class FakeMasterSlave : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMaster MEMBER isMaster NOTIFY isMasterChanged)
public:
    bool isMaster = true;
signals:
    void isMasterChanged();
};

class ObservationViewsTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        App::GetInstance()->setSdkManager(m_sdk);
        App::GetInstance()->setLogBook(m_store);
        velmora::sensors::SensorConfig pelorus;
        pelorus.type = velmora::sensors::Pelorus;
        pelorus.id = "pel-1";
        pelorus.name = "Pelorus port";
        pelorus.positionX = 5.0f;
        pelorus.positionY = -7.0f;
        pelorus.active = true;
        m_sensors.setSensors({pelorus});
        m_model.initialize(nullptr, &m_sensors);
        QQmlContext* context = harness.engine()->rootContext();
        m_help = harness.create("qrc:/common/qml/Settings/Other/HelpMethods.qml");
        ASSERT_NE(m_help, nullptr);
        context->setContextProperty("helpMethods", m_help);
        context->setContextProperty("ObservationModel", &m_model);
        context->setContextProperty("MasterSlaveHandler", &m_masterSlave);
        context->setContextProperty("CommonModel", &m_common);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_help;
        harness.engine()->rootContext()->setContextProperty("CommonModel", nullptr);
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        SettingsPagesFixture::TearDown();
    }
    void open()
    {
        m_page = harness.create("qrc:/common/qml/Observation/ObservationWidget.qml", {{"width", 1200}, {"height", 420}});
        ASSERT_NE(m_page, nullptr);
    }
    void chooseMode(int type)
    {
        QObject* dialog = child("observationModeDialog");
        dialog->setProperty("currentIndex", type);
        QMetaObject::invokeMethod(dialog, "apply");
        ASSERT_EQ(m_model.calculationType(), type);
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, "the closing"));
    }
    // Closes a dialog and waits until it is gone.
    void closeDialog(char const* name, char const* button)
    {
        QObject* dialog = child(name);
        QMetaObject::invokeMethod(dialog, button);
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); }, name));
    }
    // A line on a point `miles` from the ship, the ship in `azimuth` from it, added through the
    // objects under the cursor.
    void addLine(double azimuth, double miles, int device = kPelorus)
    {
        QGeoCoordinate reference;
        ASSERT_TRUE(m_sdk->directGeodesic(kShip, azimuth + 180.0, miles, reference));
        m_model.setObjectInfo(reference, {});
        int const row = m_model.rowCount();
        QCoreApplication::processEvents();
        clickButton("chooseObject0");
        ASSERT_EQ(m_model.rowCount(), row + 1);
        set(row, azimuth, ObservationModel::BearingRole);
        set(row, miles, ObservationModel::DistRole);
        set(row, qlonglong(m_now), ObservationModel::TimeRole);
        // Last: a new device rebuilds the rows, whose editors then show the values.
        set(row, device, ObservationModel::SensorRole);
        QCoreApplication::processEvents();
    }
    void set(int row, QVariant const& value, int role) { m_model.setData(m_model.index(row, 0), value, role); }
    QVariant get(int row, int role) const { return m_model.data(m_model.index(row, 0), role); }
    void clickButton(char const* name)
    {
        QObject* button = child(name);
        ASSERT_TRUE(button->property("enabled").toBool()) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
    std::size_t savedCount()
    {
        std::vector<LogRecordManualObservation> records;
        std::uint64_t count = 0;
        m_store->getManualObservations(0, std::numeric_limits<std::int64_t>::max(), 0, 1, records, count);
        return records.size();
    }
    QVariant prop(char const* name, char const* property)
    {
        QObject* object = child(name);
        return object ? object->property(property) : QVariant();
    }
    QString text(char const* name) { return child(name)->property("text").toString(); }

    QGeoCoordinate const kShip{60.10, 4.90};
    std::int64_t const m_now = QDateTime::currentSecsSinceEpoch();
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    velmora::ecs::gui::SensorsListModel m_sensors;
    ObservationModel m_model{nullptr};
    FakeMasterSlave m_masterSlave;
    // The clock's date pattern without settings: day.month.year, as the bridge installs it.
    velmora::ecs::gui::CommonModel m_common{nullptr};
    QObject* m_help = nullptr;
};

TEST_F(ObservationViewsTest, TheModeIsAskedFirstAndLimitsTheObjectsAndTheCalculation)
{
    open();
    EXPECT_TRUE(visible("observationModeDialog"));
    EXPECT_FALSE(enabled("observationWorkArea"));
    struct Case {
        int type;
        int objects;  // rows the choose button allows
        int minimum;  // rows "Calculate" needs
    };
    for (Case const& c : {Case{2, 1, 1}, Case{0, 3, 2}, Case{1, 3, 2}}) {
        SCOPED_TRACE(c.type);
        m_model.reset();
        chooseMode(c.type);
        EXPECT_FALSE(visible("observationModeDialog"));
        for (int row = 0; row < c.objects; ++row) {
            EXPECT_EQ(enabled("buttonCalculate"), row >= c.minimum) << row;
            addLine(30.0 + 100.0 * row, 2.0);
        }
        EXPECT_TRUE(enabled("buttonCalculate"));
        m_model.setObjectInfo(kShip, {});
        QCoreApplication::processEvents();
        EXPECT_FALSE(enabled("chooseObject0")) << "no further object";
    }
}

TEST_F(ObservationViewsTest, BearingsAreEnteredObservedAndStoredReciprocal)
{
    open();
    chooseMode(2);
    addLine(0.0, 1.0);
    QObject* bearing = child("lopBearing0");
    ASSERT_NE(bearing, nullptr);
    EXPECT_TRUE(bearing->property("enabled").toBool());
    for (auto const& [entered, stored] : {std::pair{45.0, 225.0}, std::pair{200.0, 20.0}}) {
        QMetaObject::invokeMethod(bearing, "commitText", Q_ARG(QVariant, QString::number(entered)));
        EXPECT_NEAR(get(0, ObservationModel::BearingRole).toDouble(), stored, 1e-4) << entered;
    }
}

TEST_F(ObservationViewsTest, DistancesFollowTheDistanceUnit)
{
    open();
    chooseMode(1);
    addLine(0.0, 1.0);
    addLine(90.0, 1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(prop("lopDistance0", "displayValue").toString(), "1.00");
    ecs()->setSetting(EcsSettings::UNITS_DISTANCE, 1, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(prop("lopDistance0", "displayValue").toString(), "1.85");
    EXPECT_NEAR(get(0, ObservationModel::DistRole).toDouble(), 1.0, 0.003) << "the stored value stays in NM";
}

TEST_F(ObservationViewsTest, ARowWithoutADeviceKeepsItsEditorsDisabled)
{
    open();
    chooseMode(2);
    addLine(0.0, 1.0, 0);
    EXPECT_FALSE(prop("lopBearing0", "enabled").toBool());
    EXPECT_FALSE(prop("lopDistance0", "enabled").toBool());
}

TEST_F(ObservationViewsTest, ALineWithoutADeviceAsksForOne)
{
    open();
    chooseMode(0);
    m_model.setObjectInfo(kShip, {});
    QCoreApplication::processEvents();
    clickButton("chooseObject0");
    QCoreApplication::processEvents();
    QVariantList const devices = prop("lopSensor0", "model").toList();
    ASSERT_GE(devices.size(), 2);
    EXPECT_EQ(devices[0].toString(), "Choose the device");
    EXPECT_EQ(devices[1].toString(), "Pelorus port");
    EXPECT_FALSE(prop("lopBearing0", "enabled").toBool());
}

TEST_F(ObservationViewsTest, OnAnotherWorkstationAFixIsSavedAtOnceAsNotApplied)
{
    m_masterSlave.isMaster = false;
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    EXPECT_TRUE(m_model.isCalculated());
    EXPECT_FALSE(visible("observationAcceptDialog"));
    ASSERT_EQ(savedCount(), 1u);
    EXPECT_NE(text("resultLat"), "N/D");
    EXPECT_FALSE(enabled("buttonCalculate")) << "locked until a reset";
    EXPECT_FALSE(enabled("observationWorkArea"));
}

TEST_F(ObservationViewsTest, OnTheMasterTheOfficerDecidesAndCancellingAResetKeepsNoValues)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    ASSERT_TRUE(visible("observationAcceptDialog"));
    EXPECT_TRUE(child("observationAcceptDialog")->property("title").toString().startsWith("Accept as DR origin?\nLAT: "));
    EXPECT_EQ(savedCount(), 0u);
    closeDialog("observationAcceptDialog", "cancel");
    EXPECT_EQ(savedCount(), 1u);
    EXPECT_FALSE(m_model.isCalculated());
    EXPECT_TRUE(visible("observationModeDialog"));

    chooseMode(0);
    addLine(30.0, 2.0);
    addLine(150.0, 2.0);
    clickButton("buttonCalculate");
    closeDialog("observationAcceptDialog", "close");
    clickButton("buttonReset");
    ASSERT_TRUE(visible("observationResetDialog"));
    closeDialog("observationResetDialog", "cancel");
    for (char const* label : {"resultLat", "resultLon", "resultBrg", "resultDist"})
        EXPECT_EQ(text(label), "N/D") << label;
    EXPECT_TRUE(m_model.isCalculated());
}

// A zone nine hours east of UTC for the whole suite: the JavaScript engine reads it when made.
class ObservationTimeTest : public ObservationViewsTest {
protected:
    static void SetUpTestSuite()
    {
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    static void TearDownTestSuite()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(ObservationTimeTest, ATimeEnteredInLocalTimeIsStoredAsItsUtcInstant)
{
    open();
    chooseMode(0);
    addLine(30.0, 2.0);
    QMetaObject::invokeMethod(m_page, "openTimeEditor", Q_ARG(QVariant, 0));
    QObject* editor = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(editor, nullptr);
    auto* calendar = editor->findChild<QObject*>("observationCalendar");
    auto* clock = editor->findChild<QObject*>("observationClock");
    ASSERT_TRUE(calendar && clock);
    QMetaObject::invokeMethod(calendar, "setDate", Q_ARG(QVariant, 5), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024));
    QMetaObject::invokeMethod(clock, "setStartTime", Q_ARG(QVariant, 12), Q_ARG(QVariant, 0), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(editor->findChild<QObject*>("timeApply"), "clicked");
    qint64 const utc = QDateTime(QDate(2024, 3, 5), QTime(3, 0), Qt::UTC).toSecsSinceEpoch();
    EXPECT_EQ(get(0, ObservationModel::TimeRole).toLongLong(), utc);
    EXPECT_EQ(harness.root()->property("modalItem").value<QObject*>(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("lopTime0"), "12:00:00 05.03.2024") << "local time, the date as the clock writes it";
}

} // namespace

#include "ObservationViewsTest.moc"
