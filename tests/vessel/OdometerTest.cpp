// The odometer: distance counted from own ship's position every tick above the threshold, the
// two totals kept in their file, and the resets.

#include "FileSizeLimit.h"
#include "OwnShipFixture.h"

#include "settings/EcsSettings.h"
#include "vessel/Odometer.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace vesseltest {
namespace {

using velmora::ecs::settings::EcsSettings;
using velmora::ecs::vessel::Odometer;

class OdometerTest : public OwnShipFixture {
protected:
    Odometer& odometer() const { return *m_ship->odometer(); }
    // The data file sits in an "Odometer" subfolder of the folder at m_paths[6]; the tests read it
    // directly to check what the odometer saved.
    QString dataFile() const { return QString::fromStdString(m_paths[6]) + "/Odometer/Odometer"; }
    void writeDataFile(QByteArray const& content) const
    {
        // The folder is made first because a test may write the file before the odometer has ever
        // created it.
        QDir().mkpath(QString::fromStdString(m_paths[6]) + "/Odometer");
        QFile file(dataFile());
        // ASSERT_TRUE in a void helper only leaves this helper on a failed open, so the calling
        // test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QJsonObject savedDistances() const
    {
        QFile file(dataFile());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    double miles(QGeoCoordinate const& from, QGeoCoordinate const& to) const
    {
        double distance = 0, azimuthFrom = 0, azimuthTo = 0;
        EXPECT_TRUE(m_sdk->inverseGeodesic(from, to, distance, azimuthFrom, azimuthTo));
        return distance;
    }
    // All four trailing arguments are zero, so no offset shifts the fix and the odometer sees
    // exactly the given coordinate.
    void moveTo(QGeoCoordinate const& position) { m_ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0); }
    void setThreshold(double miles) { m_owner->ecsSettings()->setSetting(EcsSettings::ODOMETER_TRASHHOLD, miles); }

    // Shared first fix for every test; it only becomes the remembered point once calcDistance runs
    // at it.
    QGeoCoordinate const m_start{60.0, 25.0};
};

TEST_F(OdometerTest, StepsAreCountedFromTheRememberedPointOnceTheyReachTheThreshold)
{
    QGeoCoordinate const first(60.01, 25.0);
    QGeoCoordinate const second(60.0105, 25.0);
    double const step = miles(m_start, first);
    start();
    // The threshold equals the first step exactly, so the later checks pin the comparison as
    // inclusive.
    setThreshold(step);
    QSignalSpy distances(&odometer(), &Odometer::distanceChanged);
    moveTo(m_start);
    // The first fix only sets the remembered point: no signal, and no file is written yet.
    odometer().calcDistance();
    EXPECT_EQ(distances.count(), 0);
    EXPECT_FALSE(QFile::exists(dataFile()));

    // A step exactly at the threshold counts.
    moveTo(first);
    odometer().calcDistance();
    ASSERT_EQ(distances.count(), 1);
    // Trip and total are equal because no file existed at start, so both began at 0.
    EXPECT_DOUBLE_EQ(odometer().tripDistance(), step);
    EXPECT_DOUBLE_EQ(odometer().totalDistance(), step);

    // Shorter steps are measured again from the same point until they add up.
    moveTo(second);
    // Second is 0.0005° from first, about half a step, so nothing is counted and the remembered
    // point stays at first.
    odometer().calcDistance();
    EXPECT_EQ(distances.count(), 1);
    QGeoCoordinate const third(60.02, 25.0);
    moveTo(third);
    odometer().calcDistance();
    ASSERT_EQ(distances.count(), 2);
    // The expected trip adds first→third, not second→third, which shows the skipped short step did
    // not move the remembered point.
    EXPECT_NEAR(odometer().tripDistance(), step + miles(first, third), 1e-9);
    // Each counted step also rewrites the file, with the trip under "Trip" and the total under
    // "Full".
    EXPECT_NEAR(savedDistances().value("Trip").toDouble(), step + miles(first, third), 1e-9);
    EXPECT_NEAR(savedDistances().value("Full").toDouble(), step + miles(first, third), 1e-9);
}

TEST_F(OdometerTest, TheFileHoldsBothDistancesAsIndentedJsonAndIsReadAtStart)
{
    // A zero threshold makes every fix after the first count.
    setThreshold(0);
    start();
    moveTo(m_start);
    odometer().calcDistance();
    moveTo(QGeoCoordinate(60.1, 25.0));
    odometer().calcDistance();
    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const content = file.readAll();
    // "Full" comes before "Trip", and more than two newlines show the JSON is indented rather than
    // compact.
    EXPECT_LT(content.indexOf("\"Full\""), content.indexOf("\"Trip\""));
    EXPECT_GT(content.count('\n'), 2);

    // A second own ship over the same settings owner reads the saved file during initialize and
    // announces the distances once.
    OwnShip again(nullptr);
    again.setSettings(m_owner.get());
    QSignalSpy distances(again.odometer(), &Odometer::distanceChanged);
    again.initialize();
    ASSERT_EQ(distances.count(), 1);
    EXPECT_NEAR(again.odometer()->tripDistance(), miles(m_start, QGeoCoordinate(60.1, 25.0)), 1e-9);
}

TEST_F(OdometerTest, ADamagedFileGivesWhatItCanAndNeverStopsTheCount)
{
    struct Case {
        QByteArray content;
        double trip;
        double total;
    };
    // Each case gives (trip, total): a missing key reads 0, a non-number reads 0, unparseable text
    // gives both 0, and bytes after a NUL still leave both values.
    Case const cases[] = {
        {R"({"Trip": 12.5})", 12.5, 0},
        {"not json at all", 0, 0},
        {R"({"Trip": "far", "Full": 3})", 0, 3},
        {QByteArray(R"({"Trip": 1, "Full": 2})") + '\0' + "garbage", 1, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.content.constData());
        // Truncating on write makes each case replace the previous file completely.
        writeDataFile(c.content);
        OwnShip ship(nullptr);
        ship.setSettings(m_owner.get());
        QSignalSpy distances(ship.odometer(), &Odometer::distanceChanged);
        ship.initialize();
        ASSERT_EQ(distances.count(), 1);
        // distanceChanged carries the trip first, then the total.
        EXPECT_EQ(distances[0], (QVariantList{c.trip, c.total}));
        // A true reset shows the odometer started even though the file was damaged.
        EXPECT_TRUE(ship.resetTripDistance());
    }
}

TEST_F(OdometerTest, AResetFirstAddsThePendingStepThenZeroesItsDistance)
{
    writeDataFile(R"({"Trip": 5, "Full": 100})");
    start();
    moveTo(m_start);
    odometer().calcDistance();
    QGeoCoordinate const nearby(60.0001, 25.0);
    // No calcDistance follows this move, so the step from m_start to nearby is still pending when
    // the reset comes.
    moveTo(nearby);
    // The spy starts after the first calcDistance, so only the reset's signal is counted.
    QSignalSpy distances(&odometer(), &Odometer::distanceChanged);
    EXPECT_TRUE(m_ship->resetTripDistance());
    ASSERT_EQ(distances.count(), 1);
    EXPECT_EQ(odometer().tripDistance(), 0.0);
    // The reset added the pending step to the total from the file (100) before zeroing the trip.
    EXPECT_NEAR(odometer().totalDistance(), 100 + miles(m_start, nearby), 1e-9);
    EXPECT_EQ(savedDistances().value("Trip").toDouble(), 0.0);
}

TEST_F(OdometerTest, TheTotalIsResetOnlyWithServicePrivileges)
{
    writeDataFile(R"({"Trip": 5, "Full": 100})");
    start();
    bool privileged = false;
    // The lambda captures the flag by reference, so changing privileged later changes the answer
    // without installing a new check.
    odometer().setPrivilegeCheck([&privileged] { return privileged; });
    QSignalSpy distances(&odometer(), &Odometer::distanceChanged);
    // When refused, the total stays at its loaded 100, nothing is announced, and a line is logged.
    EXPECT_FALSE(m_ship->resetTotalDistance());
    EXPECT_EQ(odometer().totalDistance(), 100.0);
    EXPECT_EQ(distances.count(), 0);
    EXPECT_TRUE(m_log->contains(4, "without service privileges"));

    privileged = true;
    EXPECT_TRUE(m_ship->resetTotalDistance());
    EXPECT_EQ(odometer().totalDistance(), 0.0);
    // Only the total is cleared; the trip from the file stays 5.
    EXPECT_EQ(odometer().tripDistance(), 5.0);
    EXPECT_EQ(savedDistances().value("Full").toDouble(), 0.0);
}

TEST_F(OdometerTest, BeforeItsStartTheOdometerOnlySaysSo)
{
    // Without start() the reset is refused and calcDistance only logs, so no file appears.
    EXPECT_FALSE(m_ship->resetTripDistance());
    m_ship->odometer()->calcDistance();
    EXPECT_TRUE(m_log->contains(4, "odometer is uninitialized"));
    EXPECT_FALSE(QFile::exists(dataFile()));
}

// On a full disk the file keeps the distances of before whole; the next save writes the count.
TEST_F(OdometerTest, OnAFullDiskTheFileKeepsTheDistancesOfBefore)
{
    setThreshold(0);
    start();
    moveTo(m_start);
    odometer().calcDistance();
    moveTo(QGeoCoordinate(60.01, 25.0));
    odometer().calcDistance();
    QFile file(dataFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const before = file.readAll();
    file.close();
    ASSERT_FALSE(before.isEmpty());
    {
        // While full lives, writes beyond its limit fail; isSet confirms that the limit took
        // effect before the step is counted.
        testsupport::FileSizeLimit const full(8);
        ASSERT_TRUE(full.isSet());
        moveTo(QGeoCoordinate(60.02, 25.0));
        odometer().calcDistance();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed save left the earlier bytes exactly as they were.
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(m_log->contains(4, "failed to write data file: "));
    // Only the data file remains in its folder, hidden entries included, so the failed write left
    // nothing beside it.
    EXPECT_EQ(QDir(QFileInfo(dataFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(dataFile()).fileName()});

    moveTo(QGeoCoordinate(60.03, 25.0));
    odometer().calcDistance();
    // The trip spans m_start to 60.03, including the step whose save failed, so counting went on
    // in memory.
    EXPECT_NEAR(savedDistances().value("Trip").toDouble(), miles(m_start, QGeoCoordinate(60.03, 25.0)), 1e-9);
}

} // namespace
} // namespace vesseltest
