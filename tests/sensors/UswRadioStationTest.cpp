// The radio station's targets: distress calls and their alarms, radio-target reports, ageing, the
// targets file, the chart-engine targets and the targets layer of both scenes, over the stand-in
// chart engine and alert manager with the real target selection.

#include "FileSizeLimit.h"
#include "HostileMedium.h"
#include "OwnShipFixture.h"

#include "vessel/TargetsTableModel.h"
#include "sensors/UswRadioStationHandler.h"
#include "settings/ChartSettings.h"
#include "vessel/Targets.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimerEvent>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace velmora::sensors;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::vessel::Targets;
using vesseltest::kNaN;
using vesseltest::TestScene;

// The test clock's start in seconds. m_now begins here and the station reads it through setClock,
// so a target made now is saved with this time.
constexpr std::int64_t kStart = 1'700'000'000;
// Two nine-digit MMSIs. ReportsWithAnMmsiOutOfRangeAreIgnored shows that 999999999 is the largest
// the station takes.
constexpr std::uint64_t kVessel = 257112340;
constexpr std::uint64_t kOther = 257223450;

// Builds a call that passes the station's filters: format "12" with the flag set. With
// additionalInfo's fractions, the position becomes 59 + 30.5/60 = 59.5083333333 and 10 + 15.25/60
// = 10.2541666667, signed by the quadrant.
std::shared_ptr<DistressInfo> distressCall(std::uint64_t mmsi, int quadrant = 0, int nature = 5)
{
    auto call = std::make_shared<DistressInfo>();
    call->mmsi = mmsi;
    call->quadrant = quadrant;
    call->latitudeDegrees = 59;
    call->latitudeMinutes = 30;
    call->longitudeDegrees = 10;
    call->longitudeMinutes = 15;
    call->natureOfDistress = nature;
    call->formatSpecifier = "12";
    call->flag = true;
    return call;
}

// Completes a parked call of the same MMSI. The fractions act as ten-thousandths of a minute: 5000
// adds 0.5 and 2500 adds 0.25 minute, as the positions checked in the tests show.
std::shared_ptr<DistressAdditionalInfo> additionalInfo(std::uint64_t mmsi)
{
    auto more = std::make_shared<DistressAdditionalInfo>();
    more->mmsi = mmsi;
    more->latitudeMinuteFraction = 5000;
    more->longitudeMinuteFraction = 2500;
    return more;
}

// Every event carries the same sensor id, so only the datatype and data vary between events.
SensorDataEvent sensorEvent(SensorDatatype type, std::shared_ptr<SensorData> data)
{
    SensorDataEvent event;
    event.datatype = type;
    event.data = std::move(data);
    event.sensorId = "dsc-1";
    return event;
}

// A chart-engine target of another kind (AIS) with a number.
class OtherTarget : public ITarget {
public:
    explicit OtherTarget(unsigned long id) : m_id(id) {}
    // isEqual never matches and getId always succeeds. This gives a target with the number of a
    // radio target but of another kind, which the station must tell apart.
    bool isEqual(std::shared_ptr<ITarget> const&) const override { return false; }
    int getType() const override { return 0; }
    bool getId(unsigned long& id) const override { id = m_id; return true; }
    bool getPosition(QGeoCoordinate&) const override { return false; }
    bool getAttributeValue(int, QVariant&) const override { return false; }
    bool resetPastTrack() override { return false; }
    QString getSourceName() const override { return "AIS"; }

private:
    unsigned long m_id;
};

class UswRadioStationTest : public vesseltest::OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        // Targets is built before the station because makeStation hands the station this pointer.
        // The station is attached to it only afterwards.
        m_targets = std::make_unique<Targets>(nullptr);
        m_targets->setSettings(m_owner.get());
        m_targets->setOwnShip(m_ship.get());
        m_targets->setSceneAccess(sceneAccess());
        m_station = makeStation();
        m_targets->setRadioStationHandler(m_station.get());
    }
    void TearDown() override
    {
        // Targets goes first, so it never holds the station's pointer after the station is freed.
        m_targets.reset();
        m_station.reset();
        OwnShipFixture::TearDown();
    }

    velmora::ecs::settings::ChartSceneUpdater::SceneAccess sceneAccess()
    {
        // Scenes are looked up by name: "main" and "overview" give the two test scenes, and any
        // other name gives null.
        return {[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                [this](QString const& name) -> IScene* {
                    if (name == "main")
                        return &m_main;
                    return name == "overview" ? &m_overview : nullptr;
                }};
    }
    std::unique_ptr<UswRadioStationHandler> makeStation()
    {
        auto station = std::make_unique<UswRadioStationHandler>(nullptr);
        station->setSettings(m_owner.get());
        station->setOwnShip(m_ship.get());
        station->setTargets(m_targets.get());
        station->setSceneAccess(sceneAccess());
        // The station asks this lambda for the time, so tests move time by changing m_now. It
        // captures the fixture, which outlives every station made here.
        station->setClock([this] { return m_now; });
        return station;
    }
    // The station as the application starts it, with the start's log left behind.
    void initialize()
    {
        m_station->initialize();
        restartCapture();
    }
    void call(std::shared_ptr<DistressInfo> info)
    {
        // A call alone is parked until additional information with the same MMSI arrives through
        // complete.
        m_station->addDistressInfo(sensorEvent(DistressInfoData, std::move(info)));
    }
    void complete(std::uint64_t mmsi)
    {
        m_station->addDistressInfo(sensorEvent(DistressAdditionalInfoData, additionalInfo(mmsi)));
    }
    void distress(std::uint64_t mmsi, int nature = 5)
    {
        call(distressCall(mmsi, 0, nature));
        complete(mmsi);
    }
    void report(std::int64_t mmsi, double latitude, double longitude, double cog = 90.0, double sog = 10.0)
    {
        auto info = std::make_shared<UswRadioTargetInfo>();
        info->mmsi = mmsi;
        info->latitude = latitude;
        info->longitude = longitude;
        info->cog = cog;
        info->sog = sog;
        // Reports arrive through handlePnvasInfo, a path separate from distress calls.
        m_station->handlePnvasInfo(sensorEvent(UswRadioTargetInfoData, info));
    }
    void tick()
    {
        // The event is sent synchronously, so ageing and saving are done when tick returns, with
        // no real timer involved.
        QTimerEvent event(0);
        QCoreApplication::sendEvent(m_station.get(), &event);
    }
    std::shared_ptr<ITarget> target(unsigned long mmsi) const
    {
        std::shared_ptr<ITarget> found;
        // getTarget leaves found empty when no record has this MMSI.
        m_station->getTarget(mmsi, found);
        return found;
    }
    std::vector<unsigned long> targetIds() const
    {
        std::vector<std::shared_ptr<ITarget>> all;
        m_station->getAllTargets(all);
        std::vector<unsigned long> ids;
        for (auto const& one : all) {
            unsigned long id = 0;
            // The return of getId is not checked, so an id that cannot be read shows up as 0.
            one->getId(id);
            ids.push_back(id);
        }
        return ids;
    }
    QVariant attribute(unsigned long mmsi, int code) const
    {
        QVariant value;
        std::shared_ptr<ITarget> const found = target(mmsi);
        // Gives a null QVariant both when the target is missing and when it does not give this
        // attribute.
        return found && found->getAttributeValue(code, value) ? value : QVariant();
    }
    std::vector<sim::TargetMark> marks(TestScene& scene) const { return scene.sim().layerDrawings().at(14).targets; }
    std::optional<sim::StandingAlert> standingAlert(std::uint64_t mmsi) const
    {
        // The alarm key joins "USW", the MMSI and the alarm id 3097 that the station raises for a
        // distress.
        std::string const key = "USW" + std::to_string(mmsi) + ".3097";
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.key == key)
                return alert;
        }
        return std::nullopt;
    }
    QString filePath() const { return m_dir.filePath("config/usw_radiostation/uswTargets.json"); }
    QJsonArray savedTargets() const
    {
        QFile file(filePath());
        // A missing file reads as an empty list, the same as a saved empty one. Tests that must
        // tell these apart check QFile::exists.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).array();
    }
    void writeFile(QByteArray const& content) const
    {
        // The folder is made first, so a file can be written before the station has ever saved.
        QDir().mkpath(QFileInfo(filePath()).path());
        QFile file(filePath());
        // An ASSERT here ends only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    std::vector<sim::EngineCall> calls(TestScene& scene, std::string const& operation) const
    {
        return scene.sim().journal().calls(operation);
    }

    std::int64_t m_now = kStart;
    TestScene m_overview;
    std::unique_ptr<Targets> m_targets;
    std::unique_ptr<UswRadioStationHandler> m_station;
};

TEST_F(UswRadioStationTest, ACallWaitsForItsAdditionalInformation)
{
    initialize();
    // The call is parked: no target and no alarm exist until its additional information arrives.
    call(distressCall(kVessel, 0, 5));
    EXPECT_TRUE(targetIds().empty());
    EXPECT_TRUE(m_alerts->standing().empty());

    // A second call replaces the first: its nature is the one raised.
    call(distressCall(kVessel, 0, 2));
    complete(kVessel);
    // The attribute carries nature 2, from the second call, not 5 from the first.
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), 2);

    // Information without a parked call is ignored: the call was consumed.
    m_alerts->clearCalls();
    // Neither completion finds a parked call: kVessel's was consumed above and kOther never had
    // one.
    complete(kVessel);
    complete(kOther);
    EXPECT_TRUE(m_alerts->calls().empty());
    EXPECT_EQ(targetIds(), std::vector<unsigned long>{kVessel});
}

// On a full disk the targets file keeps the targets of before whole; the next save writes them all.
TEST_F(UswRadioStationTest, OnAFullDiskTheTargetsFileKeepsTheTargetsOfBefore)
{
    initialize();
    call(distressCall(kVessel));
    complete(kVessel);
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes with one target, kept to compare against after the failed save.
    QByteArray const before = file.readAll();
    file.close();
    ASSERT_EQ(savedTargets().size(), 1);
    {
        // While this limit holds, the list of two targets cannot be written whole.
        testsupport::FileSizeLimit const full(8);
        ASSERT_TRUE(full.isSet());
        call(distressCall(kOther));
        complete(kOther);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Nothing of the failed save reached the file.
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Hidden files are listed too, so this also shows no partial or temporary file is left beside
    // it.
    EXPECT_EQ(QDir(QFileInfo(filePath()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"uswTargets.json"});

    // A new call for kVessel changes the list. With the limit gone, this save writes both targets.
    call(distressCall(kVessel, 0, 2));
    complete(kVessel);
    EXPECT_EQ(savedTargets().size(), 2);
}

TEST_F(UswRadioStationTest, CallsThatAreNotDistressCallsAreIgnored)
{
    initialize();
    auto wrongFormat = distressCall(kVessel);
    // Only format "12" with the flag set counts as a distress call. These two are never parked, so
    // completing them makes no target.
    wrongFormat->formatSpecifier = "16";
    auto noFlag = distressCall(kOther);
    noFlag->flag = false;
    call(wrongFormat);
    call(noFlag);
    complete(kVessel);
    complete(kOther);
    // Data of another type sent as DistressInfoData makes no target.
    m_station->addDistressInfo(sensorEvent(DistressInfoData, std::make_shared<UswRadioTargetInfo>()));
    EXPECT_TRUE(targetIds().empty());
    // An unknown datatype is only logged; the line is matched as the station writes it.
    m_station->addDistressInfo(sensorEvent(Depth, std::make_shared<DistressInfo>()));
    EXPECT_TRUE(m_log->contains(0, "; Unknow info type"));
}

TEST_F(UswRadioStationTest, AnInvalidPositionConsumesTheCall)
{
    initialize();
    auto far = distressCall(kVessel);
    // Ninety-five degrees is past the pole, so the completed call makes no target.
    far->latitudeDegrees = 95;
    call(far);
    complete(kVessel);
    EXPECT_TRUE(targetIds().empty());
    // The call is gone: a valid position would need a new call.
    complete(kVessel);
    EXPECT_TRUE(targetIds().empty());
    EXPECT_TRUE(m_alerts->standing().empty());
}

TEST_F(UswRadioStationTest, TheQuadrantGivesTheSigns)
{
    initialize();
    double const latitude = 59.5083333333;
    double const longitude = 10.2541666667;
    struct Case { int quadrant; double latitude; double longitude; };
    // Quadrant 0 keeps both signs positive, 1 makes the longitude negative, 2 the latitude, and 3
    // both. 7, outside 0 to 3, keeps both positive.
    Case const cases[] = {{0, latitude, longitude}, {1, latitude, -longitude}, {2, -latitude, longitude},
                          {3, -latitude, -longitude}, {7, latitude, longitude}};
    // Each case gets a fresh MMSI, so no earlier target is moved.
    std::uint64_t mmsi = 200000000;
    for (Case const& c : cases) {
        ++mmsi;
        call(distressCall(mmsi, c.quadrant));
        complete(mmsi);
        QGeoCoordinate position;
        ASSERT_TRUE(target(mmsi) && target(mmsi)->getPosition(position)) << c.quadrant;
        EXPECT_NEAR(position.latitude(), c.latitude, 1e-9) << c.quadrant;
        EXPECT_NEAR(position.longitude(), c.longitude, 1e-9) << c.quadrant;
    }
}

TEST_F(UswRadioStationTest, ACompletedCallRaisesTheAlarmOfTheVessel)
{
    initialize();
    struct Case { int nature; std::wstring text; };
    std::wstring const vessel = L"Vessel " + std::to_wstring(kVessel);
    // Natures 12, 9 and 0 give their own texts. 11 gives only the vessel and a space, and 13 and
    // -5 give "SOS".
    Case const cases[] = {{12, vessel + L" EPIRB transmission (EPIRB)"},
                          {9, vessel + L" Pirate/Armed attack"},
                          {0, vessel + L" Fire, explosion"},
                          {11, vessel + L" "},
                          {13, vessel + L" SOS"},
                          {-5, vessel + L" SOS"}};
    for (Case const& c : cases) {
        distress(kVessel, c.nature);
        std::optional<sim::StandingAlert> const alert = standingAlert(kVessel);
        ASSERT_TRUE(alert) << c.nature;
        EXPECT_EQ(alert->id, 3097);
        EXPECT_EQ(alert->priority, 2);
        // The title stays "Vessel <mmsi> SOS" whatever the nature; only the text and displayText
        // change.
        EXPECT_EQ(alert->title, vessel + L" SOS");
        EXPECT_EQ(alert->text, c.text) << c.nature;
        EXPECT_EQ(alert->displayText, c.text);
    }
    // Each new call removed the alarm before raising a new one.
    std::vector<std::string> expected{"raise 3097"};
    // With six cases, the calls are one raise followed by five remove-and-raise pairs, eleven in
    // all.
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        expected.push_back("remove 3097");
        expected.push_back("raise 3097");
    }
    EXPECT_EQ(alertCalls(), expected);
    // Only one alarm stands at the end, the last call's.
    EXPECT_EQ(m_alerts->standing().size(), 1u);
}

TEST_F(UswRadioStationTest, ADistressTargetShowsInTheFlagTheFileAndBothScenes)
{
    initialize();
    // The spy counts flag changes; one distress must change the flag once, to true.
    QSignalSpy changed(m_station.get(), &UswRadioStationHandler::hasDistressTargetChanged);
    distress(kVessel, 12);
    EXPECT_TRUE(m_station->hasDistressTarget());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    ASSERT_EQ(savedTargets().size(), 1);
    // The saved "distCode" is the call's nature, 12 here.
    EXPECT_EQ(savedTargets().at(0).toObject().value("distCode").toInt(), 12);
    for (TestScene* scene : {&m_main, &m_overview}) {
        // Both scenes draw the target, marked as in distress.
        ASSERT_EQ(marks(*scene).size(), 1u);
        EXPECT_EQ(marks(*scene).front().mmsi, kVessel);
        EXPECT_TRUE(marks(*scene).front().distress);
    }
}

TEST_F(UswRadioStationTest, AReportMovesADistressTargetAndKeepsItsAlarm)
{
    initialize();
    distress(kVessel, 3);
    // Thirty seconds later, so the report's time differs from the call's.
    m_now += 30;
    report(kVessel, 60.1, 4.9, 45.0, 3.5);
    QGeoCoordinate position;
    ASSERT_TRUE(target(kVessel)->getPosition(position));
    EXPECT_EQ(position, QGeoCoordinate(60.1, 4.9));
    EXPECT_EQ(attribute(kVessel, 52002).toDouble(), 45.0);
    EXPECT_EQ(attribute(kVessel, 52006).toDouble(), 3.5);
    // The target's time becomes the report's.
    EXPECT_EQ(attribute(kVessel, 52041).toULongLong(), static_cast<qulonglong>(m_now));
    // The nature stays 3: a report moves a distress target but does not end the distress.
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), 3);
    EXPECT_TRUE(standingAlert(kVessel));
    // No new raise: the alarm from the call stands unchanged.
    EXPECT_EQ(alertCalls(), std::vector<std::string>{"raise 3097"});
    EXPECT_EQ(marks(m_overview).front().position, QGeoCoordinate(60.1, 4.9));
}

TEST_F(UswRadioStationTest, InvalidReportsAreIgnored)
{
    initialize();
    // A NaN speed makes the report invalid and writes a log line.
    report(kVessel, 60.0, 5.0, 90.0, kNaN);
    EXPECT_TRUE(m_log->contains(0, "; invalid target"));
    restartCapture();
    report(kOther, 95.0, 5.0);
    // Latitude 95 and MMSI -1 are both dropped. The capture restarted just before them, so only
    // their lines count below.
    report(-1, 60.0, 5.0);
    EXPECT_TRUE(targetIds().empty());
    std::vector<std::string> stationLines;
    // Only lines naming the station count, since other code may log meanwhile.
    for (auto const& [severity, line] : m_log->lines()) {
        if (line.find("UswRadioStationHandler") != std::string::npos)
            stationLines.push_back(line);
    }
    ASSERT_EQ(stationLines.size(), 1u) << "latitude 95 is ignored without a line";
    EXPECT_NE(stationLines.front().find("; invalid target"), std::string::npos);
}

TEST_F(UswRadioStationTest, ReportsWithAnMmsiOutOfRangeAreIgnored)
{
    initialize();
    // Negative MMSIs, 1000000000 and both int64 extremes are each rejected with a line. The
    // capture restarts per case, so each case needs its own line.
    for (std::int64_t const mmsi : {std::int64_t(-2), -std::int64_t(kVessel), std::numeric_limits<std::int64_t>::min(),
                                    std::int64_t(1'000'000'000), std::numeric_limits<std::int64_t>::max()}) {
        restartCapture();
        report(mmsi, 60.0, 5.0);
        EXPECT_TRUE(targetIds().empty()) << mmsi;
        EXPECT_TRUE(m_log->contains(0, "; invalid target")) << mmsi;
    }
    // 999999999 is the largest MMSI accepted.
    report(999'999'999, 60.0, 5.0);
    EXPECT_EQ(targetIds(), (std::vector<unsigned long>{999'999'999}));
}

TEST_F(UswRadioStationTest, ReportsMakeOrdinaryTargetsWithBearingAndDistance)
{
    // Own ship at 60 N, 5 E, so the targets get a bearing and a distance from it.
    m_ship->SetPosition(60.0, 5.0, 0, 0, 0, 0);
    initialize();
    report(kVessel, 60.1, 5.0);
    report(kOther, 60.0, 5.2, 180.0, 4.0);
    // Targets are listed in the order they were first reported.
    EXPECT_EQ(targetIds(), (std::vector<unsigned long>{kVessel, kOther}));
    // -1 marks an ordinary target, one not in distress.
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), -1);
    double distance = 0, azimuth = 0, back = 0;
    // The expected values come from m_sdk's geodesic inverse, taken from own ship to the target's
    // position.
    ASSERT_TRUE(m_sdk->inverseGeodesic(m_ship->position(), QGeoCoordinate(60.1, 5.0), distance, azimuth, back));
    EXPECT_NEAR(attribute(kVessel, 52046).toDouble(), distance, 1e-9);
    EXPECT_NEAR(attribute(kVessel, 52044).toDouble(), azimuth, 1e-9);
    EXPECT_FALSE(m_station->hasDistressTarget());
    for (sim::AlertCall const& call : m_alerts->calls())
        EXPECT_NE(call.id, 3097) << call.operation;
    // A report alone does not save: the next tick does.
    EXPECT_FALSE(QFile::exists(filePath()));
}

TEST_F(UswRadioStationTest, SilentTargetsNotInDistressAgeOut)
{
    initialize();
    report(kVessel, 60.1, 5.0);
    report(kOther, 60.2, 5.0);
    distress(kOther);
    // Sixty seconds of silence keep a target; one second more removes it. So a target ages out
    // once it has been silent for more than 60 seconds.
    m_now += 60;
    tick();
    EXPECT_EQ(targetIds(), (std::vector<unsigned long>{kVessel, kOther}));
    m_now += 1;
    tick();
    EXPECT_EQ(targetIds(), std::vector<unsigned long>{kOther});
    // Both scenes drop the aged target and keep the one in distress.
    for (TestScene* scene : {&m_main, &m_overview}) {
        ASSERT_EQ(marks(*scene).size(), 1u);
        EXPECT_EQ(marks(*scene).front().mmsi, kOther);
    }
    // In distress it never ages.
    m_now += 100000;
    tick();
    EXPECT_EQ(targetIds(), std::vector<unsigned long>{kOther});
    EXPECT_TRUE(m_station->hasDistressTarget());
}

TEST_F(UswRadioStationTest, AnEndedDistressLeavesAnOrdinaryTargetThatAgesOut)
{
    initialize();
    distress(kVessel);
    // The station ends the distress of the selected target, so the target is selected first.
    m_targets->selectTarget(target(kVessel));
    m_now += 500;
    // This happens 500 seconds after the call, so the target's time below marks the end of the
    // distress.
    m_station->stopSelectedTargetDistress();
    EXPECT_FALSE(standingAlert(kVessel));
    EXPECT_FALSE(m_station->hasDistressTarget());
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), -1);
    EXPECT_EQ(attribute(kVessel, 52041).toULongLong(), static_cast<qulonglong>(m_now));
    // The end is saved at once, with the nature written as -1.
    EXPECT_EQ(savedTargets().at(0).toObject().value("distCode").toInt(), -1);
    EXPECT_FALSE(marks(m_main).front().distress);

    // Ageing counts from the end of the distress, not from the call: 61 seconds later the target
    // goes like any ordinary one.
    m_now += 61;
    tick();
    EXPECT_TRUE(targetIds().empty());
    EXPECT_TRUE(savedTargets().isEmpty());
    // The file stays, now holding an empty list.
    EXPECT_TRUE(QFile::exists(filePath()));
}

TEST_F(UswRadioStationTest, EndingTheDistressOfAnotherKindOfTargetDoesNothing)
{
    initialize();
    distress(kVessel);
    // Same number, other kind: the station finds no radio target selected.
    m_targets->selectTarget(std::make_shared<OtherTarget>(kVessel));
    m_station->stopSelectedTargetDistress();
    EXPECT_TRUE(standingAlert(kVessel));
    EXPECT_TRUE(m_station->hasDistressTarget());
    // The selected target's data is empty for a target of another kind.
    EXPECT_TRUE(m_station->getSelectedTargetData().isEmpty());
}

TEST_F(UswRadioStationTest, TheFileKeepsTheTargetsAcrossARestart)
{
    initialize();
    report(kOther, 60.2, 5.1, 123.5, 7.25);
    distress(kVessel, 12);
    // The tick saves the report, which would not have been written on its own.
    tick();
    QJsonArray const saved = savedTargets();
    ASSERT_EQ(saved.size(), 2);
    QJsonObject const ordinary = saved.at(0).toObject();
    QJsonObject const inDistress = saved.at(1).toObject();
    // QJsonObject lists its keys sorted, and every target is saved with all seven.
    EXPECT_EQ(ordinary.keys(), (QStringList{"cog", "distCode", "lat", "lon", "mmsi", "sog", "time"}));
    EXPECT_EQ(ordinary.value("cog").toDouble(), 123.5);
    EXPECT_EQ(ordinary.value("sog").toDouble(), 7.25);
    // A distress target has no course or speed; both are saved as null.
    EXPECT_TRUE(inDistress.value("cog").isNull());
    EXPECT_TRUE(inDistress.value("sog").isNull());
    // The saved time is the call's, kStart.
    EXPECT_EQ(inDistress.value("time").toDouble(), double(kStart));

    // The application stops and starts again.
    m_targets->setRadioStationHandler(nullptr);
    m_station.reset();
    // Removed by hand, so the alarm seen next must come from the new station.
    m_alerts->removeAlert("USW" + std::to_string(kVessel) + ".3097");
    m_station = makeStation();
    m_targets->setRadioStationHandler(m_station.get());
    m_station->initialize();
    // The new start raises the alarm again from the file.
    EXPECT_TRUE(standingAlert(kVessel));
    // The flag stays false until the next tick sets it.
    EXPECT_FALSE(m_station->hasDistressTarget());
    // Targets are read back in file order.
    EXPECT_EQ(targetIds(), (std::vector<unsigned long>{kOther, kVessel}));
    // The null course and speed come back as NaN.
    EXPECT_TRUE(std::isnan(attribute(kVessel, 52002).toDouble()));
    EXPECT_TRUE(std::isnan(attribute(kVessel, 52006).toDouble()));
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), 12);
    EXPECT_EQ(attribute(kOther, 52002).toDouble(), 123.5);
    EXPECT_EQ(attribute(kVessel, 52041).toULongLong(), static_cast<qulonglong>(kStart));
    tick();
    EXPECT_TRUE(m_station->hasDistressTarget());
}

TEST_F(UswRadioStationTest, ReadingTheFileTakesWhatItCan)
{
    // A time beyond 32 bits, an MMSI as a string, an object without "lon", a NUL and rubbish after it.
    writeFile(QByteArray(R"([{"mmsi": "257112340", "lat": 60.1, "lon": 5.0, "time": 5000000000, "distCode": 4},
                            {"mmsi": 257223450, "lat": 60.2},
                            {"mmsi": 258334560, "lat": 60.3, "lon": 5.3, "cog": "north"}])")
              + QByteArray(1, '\0') + "not json");
    // The MMSI given as a string is taken, and the object without "lon" is skipped. "cog": "north"
    // becomes NaN, and nothing after the NUL is read.
    initialize();
    EXPECT_EQ(targetIds(), (std::vector<unsigned long>{kVessel, 258334560}));
    // A time of 5000000000 is kept in full, beyond 32 bits.
    EXPECT_EQ(attribute(kVessel, 52041).toULongLong(), 5000000000ull);
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), 4);
    EXPECT_EQ(attribute(258334560, 52446).toInt(), -1);
    EXPECT_TRUE(std::isnan(attribute(258334560, 52002).toDouble()));
    // A target with no "time" reads as 0.
    EXPECT_EQ(attribute(258334560, 52041).toULongLong(), 0u);
}

// A damaged file: the target whose MMSI or time is out of range is skipped with a line, the rest of
// the file is kept.
TEST_F(UswRadioStationTest, TargetsWithAnMmsiOrATimeOutOfRangeAreSkipped)
{
    struct Case {
        char const* mmsi;
        char const* time;
    };
    // MMSIs that are negative, too large, fractional, or quoted and out of range; times that are
    // negative, fractional, or past int64's largest, which 9.3e18 exceeds. The second object in
    // the file is valid in every case.
    Case const cases[] = {{"-5", "1700000000"},         {"1e300", "1700000000"}, {"-1e300", "1700000000"},
                          {"1000000000", "1700000000"}, {"257112340.5", "1700000000"},
                          {"\"-257112340\"", "1700000000"}, {"\"99999999999999999999\"", "1700000000"},
                          {"257112340", "-1"},          {"257112340", "1e300"},  {"257112340", "9.3e18"},
                          {"257112340", "1700000000.5"}};
    for (Case const& c : cases) {
        std::string const name = std::string(c.mmsi) + " " + c.time;
        writeFile(QByteArray("[{\"mmsi\": ") + c.mmsi + ", \"lat\": 60.1, \"lon\": 5.0, \"time\": " + c.time
                  + R"(, "distCode": -1}, {"mmsi": 257223450, "lat": 60.2, "lon": 5.2, "time": 1700000000}])");
        // Detached first, then replaced. The new station is made before the assignment frees the
        // old one.
        m_targets->setRadioStationHandler(nullptr);
        m_station = makeStation();
        m_targets->setRadioStationHandler(m_station.get());
        // Restarted before initialize, so each case checks only its own skip line.
        restartCapture();
        m_station->initialize();
        EXPECT_EQ(targetIds(), (std::vector<unsigned long>{kOther})) << name;
        // Index 0, because the damaged target is the first in the file.
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "uswTargets.json: target 0 skipped")) << name;
    }
    // 999999999 and 9e18, just below int64's largest of about 9.22e18, still pass.
    std::vector<std::shared_ptr<UswTargetInfo>> const largest = UswRadioStationHandler::parseTargets(
        R"([{"mmsi": 999999999, "lat": 60.1, "lon": 5.0, "time": 9e18}])");
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_EQ(largest.front()->mmsi, 999'999'999u);
    EXPECT_EQ(largest.front()->updateTime, std::int64_t(9e18));
}

// The module is released: no distress alarm of the station outlives it.
TEST_F(UswRadioStationTest, ReleaseRemovesTheStandingDistressAlarms)
{
    initialize();
    distress(kVessel, 5);
    distress(kOther, 2);
    report(258334560, 60.3, 5.3);
    ASSERT_TRUE(standingAlert(kVessel));
    ASSERT_TRUE(standingAlert(kOther));
    // release removes both standing alarms while the targets stay.
    m_station->release();
    EXPECT_FALSE(standingAlert(kVessel));
    EXPECT_FALSE(standingAlert(kOther));
    EXPECT_TRUE(m_alerts->standing().empty());
    EXPECT_EQ(targetIds().size(), 3u) << "the targets stay for the file";
}

TEST_F(UswRadioStationTest, AFirstStartWithoutAFileFollowsTheLayerSettings)
{
    initialize();
    // A missing file is not a load failure.
    EXPECT_FALSE(m_log->contains(4, "failed to load usw targets"));
    // The vector settings are applied once at the start.
    EXPECT_EQ(calls(m_main, "targetsVectorSettings").size(), 1u);
    tick();
    // The first tick writes the empty list, which creates the file.
    ASSERT_TRUE(QFile::exists(filePath()));
    EXPECT_TRUE(savedTargets().isEmpty());
}

// A folder or a pipe in the file's place is never opened (a pipe's open would hold the start until
// someone writes to it): it is named in the log and holds no targets, as a damaged file, and the
// start goes on.
TEST_F(UswRadioStationTest, AFileThatIsNoRegularFileIsNamedAndHoldsNoTargets)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(filePath()).path()));
    // A named pipe stands where the file should be.
    ASSERT_TRUE(testsupport::makeSpecialFile(filePath(), testsupport::SpecialFile::NamedPipe));
    m_station->initialize();
    // The file is named with its path at level 3.
    EXPECT_TRUE(m_log->contains(3, (filePath() + " is not a regular file, not read").toStdString()));
    EXPECT_FALSE(m_log->contains(4, "failed to load usw targets"));
    // The start still applies the settings.
    EXPECT_EQ(calls(m_main, "targetsVectorSettings").size(), 1u);
    EXPECT_TRUE(targetIds().empty());
}

TEST_F(UswRadioStationTest, SavingWritesOnlyAChangedListAndNothingBeforeTheStart)
{
    // Before initialize, the report is kept, but the tick saves nothing and does not even make the
    // folder.
    report(kVessel, 60.1, 5.0);
    tick();
    EXPECT_FALSE(QDir(m_dir.filePath("config/usw_radiostation")).exists());
    initialize();
    // The first tick after the start writes the one target.
    tick();
    ASSERT_EQ(savedTargets().size(), 1);
    // Someone else's copy of the same content stays until the list changes.
    writeFile("[]");
    // The list has not changed since the last save, so the other content is not overwritten.
    tick();
    EXPECT_TRUE(savedTargets().isEmpty());
    report(kOther, 60.2, 5.0);
    tick();
    // A changed list is saved again, in full.
    EXPECT_EQ(savedTargets().size(), 2);
}

TEST_F(UswRadioStationTest, ATargetAnswersAsARadioStationTarget)
{
    initialize();
    report(kVessel, 60.1, 5.0, 7.5, 11.0);
    std::shared_ptr<ITarget> const radio = target(kVessel);
    ASSERT_TRUE(radio);
    // This radio target answers as type 2 with source "DSC".
    EXPECT_EQ(radio->getType(), 2);
    EXPECT_EQ(radio->getSourceName(), "DSC");
    EXPECT_FALSE(radio->resetPastTrack());
    // This attribute reads back as the MMSI.
    EXPECT_EQ(attribute(kVessel, 52100).toULongLong(), kVessel);
    EXPECT_EQ(attribute(kVessel, 52446).toInt(), -1);
    QVariant value;
    // An attribute the target does not give returns false.
    EXPECT_FALSE(radio->getAttributeValue(52003, value));
    // This attribute follows the selection made through Targets.
    EXPECT_FALSE(attribute(kVessel, 52407).toBool());
    m_targets->selectTarget(target(kVessel));
    EXPECT_TRUE(attribute(kVessel, 52407).toBool());

    // Two handles of the same record are equal; a target of another kind or null is not.
    EXPECT_TRUE(radio->isEqual(target(kVessel)));
    EXPECT_FALSE(radio->isEqual(std::make_shared<OtherTarget>(kVessel)));
    EXPECT_FALSE(radio->isEqual(nullptr));

    std::shared_ptr<ITarget> unchanged = radio;
    // With no record, getTarget returns false and the given pointer keeps its old value.
    EXPECT_FALSE(m_station->getTarget(kOther, unchanged));
    EXPECT_EQ(unchanged, radio);
}

TEST_F(UswRadioStationTest, ATargetWhoseRecordAgedOutAnswersNothing)
{
    initialize();
    report(kVessel, 60.1, 5.0);
    std::shared_ptr<ITarget> const radio = target(kVessel);
    std::shared_ptr<ITarget> const again = target(kVessel);
    // Sixty-one seconds of silence age the record out. The handles remain but no longer answer.
    m_now += 61;
    tick();
    unsigned long id = 0;
    QGeoCoordinate position;
    QVariant value;
    EXPECT_FALSE(radio->getId(id));
    EXPECT_FALSE(radio->getPosition(position));
    EXPECT_FALSE(radio->getAttributeValue(52100, value));
    // Two handles of an aged record are no longer equal either.
    EXPECT_FALSE(radio->isEqual(again));
}

TEST_F(UswRadioStationTest, SelectionMarksTheTargetOnTheMainSceneOnly)
{
    initialize();
    report(kVessel, 60.1, 5.0);
    m_targets->selectTarget(target(kVessel));
    // Only the main scene receives the selection.
    ASSERT_EQ(calls(m_main, "selectTarget").size(), 1u);
    EXPECT_EQ(calls(m_main, "selectTarget").back().first.toULongLong(), kVessel);
    EXPECT_EQ(m_main.sim().layerDrawings().at(14).selectedTarget, kVessel);
    EXPECT_TRUE(calls(m_overview, "selectTarget").empty());

    m_station->setTargetSelection(target(kVessel), false);
    // Unselecting sends 0.
    EXPECT_EQ(calls(m_main, "selectTarget").back().first.toULongLong(), 0u);

    // A target whose record is gone clears the mark too.
    std::shared_ptr<ITarget> const gone = target(kVessel);
    m_now += 61;
    tick();
    // A handle whose record aged out clears the mark, even when asked to select.
    m_station->setTargetSelection(gone, true);
    EXPECT_EQ(calls(m_main, "selectTarget").back().first.toULongLong(), 0u);
}

TEST_F(UswRadioStationTest, VectorSettingsFollowTheirThreeChartSettings)
{
    initialize();
    ChartSettings& chart = *m_owner->chartSettings();
    auto const applied = [this] { return calls(m_main, "targetsVectorSettings"); };
    ASSERT_EQ(applied().size(), 1u);
    // Each of the three settings sends the list again, in the order over ground, length, time mark
    // step.
    chart.setSetting(ChartSettings::AIS_VELOCITY_VECTOR_LENGTH, 12, false);
    ASSERT_EQ(applied().size(), 2u);
    QVariantList const values = applied().back().first.toList();
    EXPECT_EQ(values, (QVariantList{chart.getSetting(ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND).toBool(), 12,
                                    chart.getSetting(ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP).toInt()}));
    // The relative vector setting is not one of the three, so nothing is sent.
    chart.setSetting(ChartSettings::AIS_RELATIVE_VECTOR, true, false);
    EXPECT_EQ(applied().size(), 2u);
    chart.setSetting(ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND, false, false);
    chart.setSetting(ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP, 3, false);
    EXPECT_EQ(applied().size(), 4u);
    EXPECT_EQ(applied().back().first.toList(), (QVariantList{false, 12, 3}));
    // The overview never receives vector settings.
    EXPECT_TRUE(calls(m_overview, "targetsVectorSettings").empty());
}

TEST_F(UswRadioStationTest, TheBannerCentresOnTheFirstTargetInDistress)
{
    initialize();
    // With no target in distress, the centre is not moved.
    m_station->centerOnFirstDistressTarget();
    EXPECT_TRUE(calls(m_main, "setCenter").empty());
    report(kOther, 60.2, 5.0);
    // Quadrant 1, so the centre's longitude below is negative. The ordinary kOther, reported
    // first, is passed over.
    call(distressCall(kVessel, 1));
    complete(kVessel);
    m_station->centerOnFirstDistressTarget();
    ASSERT_EQ(calls(m_main, "setCenter").size(), 1u);
    QGeoCoordinate const centre = calls(m_main, "setCenter").back().first.value<QGeoCoordinate>();
    EXPECT_NEAR(centre.latitude(), 59.5083333333, 1e-9);
    EXPECT_NEAR(centre.longitude(), -10.2541666667, 1e-9);
    EXPECT_TRUE(calls(m_overview, "setCenter").empty());
}

TEST_F(UswRadioStationTest, TheSelectedTargetsDataForTheView)
{
    m_ship->SetPosition(60.0, 5.0, 0, 0, 0, 0);
    initialize();
    EXPECT_TRUE(m_station->getSelectedTargetData().isEmpty());
    distress(kVessel, 9);
    m_targets->selectTarget(target(kVessel));
    QVariantMap const data = m_station->getSelectedTargetData();
    EXPECT_EQ(data.value("mmsi").toULongLong(), kVessel);
    EXPECT_EQ(data.value("distCode").toInt(), 9);
    EXPECT_EQ(data.value("time").toULongLong(), static_cast<qulonglong>(kStart));
    EXPECT_NEAR(data.value("lat").toDouble(), 59.5083333333, 1e-9);
    // A distress target has no course, so this reads as NaN.
    EXPECT_TRUE(std::isnan(data.value("cog").toDouble()));
    // The bearing matches the target's own bearing attribute.
    EXPECT_EQ(data.value("brg").toDouble(), attribute(kVessel, 52044).toDouble());
    EXPECT_GT(data.value("dist").toDouble(), 0.0);
    // Nine entries in all.
    EXPECT_EQ(data.size(), 9);
}

TEST_F(UswRadioStationTest, TheTargetsTableListsRadioTargetsAfterTheArpaTracks)
{
    using velmora::ecs::gui::TargetsTableModel;
    initialize();
    // One AIS and one ARPA target are placed on the engine.
    m_sdk->ais().targets().add(sim::SimTarget::Ais, 273000001)->setAttribute(52100, 273000001);
    m_sdk->arpa().targets().add(sim::SimTarget::Arpa, 4)->setAttribute(52070, 4);
    report(kOther, 60.2, 5.0, 7.5, 3.0);
    distress(kVessel, 12);
    TargetsTableModel table(nullptr);
    table.setTargets(m_targets.get());
    table.setRadioStationHandler(m_station.get());
    table.initialize(nullptr);
    // The tester checks the model's consistency while the test works on it.
    QAbstractItemModelTester tester(&table);
    ASSERT_TRUE(table.refresh());
    QStringList numbers;
    QStringList sources;
    for (int row = 0; row < table.rowCount(); ++row) {
        numbers << table.index(row, 0).data(TargetsTableModel::NumberRole).toString();
        sources << table.index(row, 0).data(TargetsTableModel::SourceRole).toString();
    }
    // The AIS and ARPA rows come first, then the radio targets in the station's order.
    EXPECT_EQ(numbers, (QStringList{"273000001", "4", QString::number(kOther), QString::number(kVessel)}));
    EXPECT_EQ(sources, (QStringList{"AIS", "ARPA", "DSC", "DSC"}));
    // Row 2 is kOther, with the course from its report.
    EXPECT_DOUBLE_EQ(table.index(2, 0).data(TargetsTableModel::CogRole).toDouble(), 7.5);
}

} // namespace
