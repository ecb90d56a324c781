// The voyage data recorder outputs: slots, file names, write options, the "VDRI/1.0" header, the
// chart list, the write statuses and "Lost VDR".

#include "DataServerFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <any>

namespace {

using namespace datatest;
using velmora::sensors::WriteOption;

// Reads a text option of a recorded file; std::any_cast throws std::bad_any_cast if the option
// holds another type, and at() throws std::out_of_range if the key is absent, so a wrong or
// missing option fails the test loudly.
std::string optionText(sim::SimSensorManager::Written const& file, WriteOption key)
{
    return std::any_cast<std::string>(file.options.at(key));
}
// Same as optionText for options that hold a list of strings, such as the destination list and the
// headers.
std::vector<std::string> optionList(sim::SimSensorManager::Written const& file, WriteOption key)
{
    return std::any_cast<std::vector<std::string>>(file.options.at(key));
}

TEST_F(DataServerTest, WithTheDefaultsAScreenshotGoesAtSeconds8_23_38And53)
{
    // Ticks each second of one minute and notes which seconds produced a PNG. A file counts only
    // if it was added by that tick, found by comparing the file count before and after.
    std::vector<int> shotSeconds;
    for (int second = 1; second <= 60; ++second) {
        std::size_t const before = files().size();
        tickAt(kMinuteStart + second);
        for (std::size_t i = before; i < files().size(); ++i) {
            if (optionText(files()[i], WriteOption::MimeType) == "image/png")
                shotSeconds.push_back(second);
        }
    }
    // Four slots 15 s apart starting at second 8, so the default start shift is 8 and the default
    // interval is 15.
    EXPECT_EQ(shotSeconds, (std::vector<int>{8, 23, 38, 53}));

    auto const first = shots().front();
    EXPECT_EQ(first.sensorId, "vdr-1");
    // The name's first two fields come from the slot time, ending in 08 for second 8, and the
    // third is the milliseconds passed to tickAt, 000 here.
    EXPECT_EQ(fileName(first.content), "261209,125608,000.png");
    // No write status has arrived yet, so the screenshot file must still be on disk.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(first.content))) << "kept until its write status";
    EXPECT_EQ(QFileInfo(QString::fromStdString(first.content)).absolutePath(),
              QDir(m_dir.filePath("root/opt/velmora/orvane/var/screenshots")).absolutePath());
    EXPECT_TRUE(std::any_cast<bool>(first.options.at(WriteOption::Binary)));
    EXPECT_EQ(optionList(first, WriteOption::DestinationSfis), std::vector<std::string>{"VR0001"});
    // Four options in all: MimeType, Binary and DestinationSfis are checked here, and Headers is
    // read from shots in HeaderByteForByte.
    EXPECT_EQ(first.options.size(), 4u);
    EXPECT_FALSE(first.copy.empty());
    // The sent copy holds the PNG bytes and decodes to a 16 by 8 image.
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(first.copy), "PNG").size(), QSize(16, 8));
}

TEST_F(DataServerTest, ImageFormatGivesExtensionAndMimeType)
{
    struct Case {
        int format;
        char const* extension;
        char const* mimeType;
        char const* reader;
    };
    // Format 7 is outside 0..3 and is expected to fall back to the same JPG output as format 0.
    // Formats 0 and 3 share the JPG reader but differ in extension and MIME type.
    Case const cases[] = {{0, ".jpg", "image/jpg", "JPG"},
                          {1, ".png", "image/png", "PNG"},
                          {2, ".bmp", "image/x-ms-bmp", "BMP"},
                          {3, ".jpeg", "image/jpeg", "JPG"},
                          {7, ".jpg", "image/jpg", "JPG"}};
    // Each case uses the next default slot (8, 23, 38, 53, 68), so every tick produces a
    // screenshot.
    std::int64_t slot = kMinuteStart + 8;
    for (Case const& c : cases) {
        sensorSettings().setSetting(SensorSettings::VDR_IMAGE_FORMAT, c.format, false);
        std::size_t const before = files().size();
        tickAt(slot);
        ASSERT_GT(files().size(), before) << c.format;
        auto const shot = files().back();
        // The first 17 characters of the name are the time fields and their commas, so substr(17)
        // is the extension with its dot.
        EXPECT_EQ(fileName(shot.content).substr(17), c.extension) << c.format;
        EXPECT_EQ(optionText(shot, WriteOption::MimeType), c.mimeType) << c.format;
        EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(shot.copy), c.reader).isNull()) << c.format;
        slot += 15;
    }
}

TEST_F(DataServerTest, HeaderByteForByte)
{
    struct Case {
        char const* name;
        bool master;
        bool withHandler;
        QString deviceName;
        QString location;
        std::string header;
    };
    // The header lines are separated by CRLF and the last line has no trailing CRLF. The time text
    // is a placeholder that the loop replaces with the real slot time.
    std::string const time = "VDRI/1.0\r\nTime: Wed, 9 Dec 2026 12:56:35\r\nTime-ms: 123\r\n";
    Case const cases[] = {
        {"master", true, true, "ECDIS.1", "BRIDGE", time + "Source: ECDIS.1\r\nLocation: BRIDGE\r\nActive: yes"},
        {"backup", false, true, "ECDIS.1", "BRIDGE", time + "Source: ECDIS.1\r\nLocation: BRIDGE\r\nActive: no"},
        {"no handler", false, false, "ECDIS.1", "BRIDGE", time + "Source: ECDIS.1\r\nLocation: BRIDGE\r\nActive: yes"},
        {"no source", true, true, "", "BRIDGE", time + "Location: BRIDGE\r\nActive: yes"},
        {"no location", true, true, "ECDIS.1", "", time + "Source: ECDIS.1\r\nActive: yes"},
        {"control characters", true, true, "ECDIS\r\nActive: no.1", "BRI\tDGE\n",
         time + "Source: ECDISActive: no.1\r\nLocation: BRIDGE\r\nActive: yes"},
    };
    // A start shift of 5 with the default 15 s interval makes second 35 a slot (5 + 2 × 15), and
    // each later case adds 15.
    std::int64_t slot = kMinuteStart + 35;
    for (Case const& c : cases) {
        sensorSettings().setSetting(SensorSettings::DEVICE_NAME, c.deviceName, false);
        sensorSettings().setSetting(SensorSettings::LOCATION, c.location, false);
        sensorSettings().setSetting(SensorSettings::VDR_START_SHIFT, 5, false);
        m_masterSlave.setIsMaster(c.master);
        m_withMasterSlave = c.withHandler;
        std::size_t const before = shots().size();
        // The millisecond argument 123 becomes the "Time-ms: 123" line.
        tickAt(slot, 123);
        ASSERT_GT(shots().size(), before) << c.name;
        std::string expected = c.header;
        // Puts the slot's actual UTC hh:mm:ss in place of the placeholder time. The expected text
        // uses the first new shot, shots()[before].
        expected.replace(expected.find("12:56:35"), 8,
                         QDateTime::fromSecsSinceEpoch(slot, Qt::UTC).toString("hh:mm:ss").toStdString());
        EXPECT_EQ(optionList(shots()[before], WriteOption::Headers), std::vector<std::string>{expected}) << c.name;
        slot += 15;
    }
}

TEST_F(DataServerTest, ChartListOfTheSlotWithItsCellsAndNoActiveLine)
{
    // Three cells test the numbers. An edition of -1 is printed as 4294967295, its 32-bit unsigned
    // value. A non-numeric update "x" becomes 0. The third cell is built directly with only a
    // key-6 entry and gives edition 2, update 0.
    m_scene.sim().cells = {cell("NO4C1234", 3, 7), cell("NO5D0001", -1, QVariant(QStringLiteral("x"))),
                           std::make_shared<FixtureCell>("NO5D0002", std::map<int, QVariant>{{6, 2.0}})};
    tickAt(kMinuteStart + 8, 250);
    // At a slot with charts, exactly two files go out: the screenshot and the chart list, and both
    // carry the same time name.
    ASSERT_EQ(files().size(), 2u);
    auto const list = lists().at(0);
    EXPECT_EQ(fileName(list.content), "261209,125608,250.txt");
    EXPECT_EQ(fileName(shots().at(0).content), "261209,125608,250.png");
    EXPECT_EQ(optionText(list, WriteOption::MimeType), "text/plain");
    // The chart list is numbered from chart1 in cell order, each entry with its edition and
    // update, and every line ends in CRLF.
    EXPECT_EQ(list.copy, "identifier=VDRI\r\nidentifier.version=1.0\r\n"
                         "chart.chart1=NO4C1234\r\nchart.chart1.edition=3\r\nchart.chart1.update=7\r\n"
                         "chart.chart2=NO5D0001\r\nchart.chart2.edition=4294967295\r\nchart.chart2.update=0\r\n"
                         "chart.chart3=NO5D0002\r\nchart.chart3.edition=2\r\nchart.chart3.update=0\r\n");
    std::string const header = optionList(list, WriteOption::Headers).front();
    // The list's header has no "Active:" line, so it ends with the Location line; "Location:
    // BRIDGE" is 16 characters.
    EXPECT_EQ(header.find("Active: "), std::string::npos);
    EXPECT_EQ(header.substr(header.size() - 16), "Location: BRIDGE");
}

TEST_F(DataServerTest, ChartListGoesWhenChangedOrAfterTenMinutes)
{
    auto listNames = [this] {
        std::vector<std::string> names;
        for (auto const& file : files()) {
            // The first 13 characters of the name are the two time fields, without the
            // milliseconds.
            if (optionText(file, WriteOption::MimeType) == "text/plain")
                names.push_back(fileName(file.content).substr(0, 13));
        }
        return names;
    };
    tickAt(kMinuteStart + 8);
    // The list does not change between seconds 8 and 23, so no list is sent at 23.
    tickAt(kMinuteStart + 23);
    EXPECT_EQ(listNames(), std::vector<std::string>{"261209,125608"}) << "unchanged";
    m_scene.sim().cells.push_back(cell("NO4C9999", 1, 0));
    tickAt(kMinuteStart + 38);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"261209,125608", "261209,125638"})) << "changed";
    // 600 s after the list at 38 is still a slot but not more than 600 s; the next slot, at 615 s
    // after it, resends the unchanged list.
    tickAt(kMinuteStart + 38 + 600);
    EXPECT_EQ(listNames().size(), 2u) << "600 s unchanged is not yet more than 600 s";
    tickAt(kMinuteStart + 38 + 615);
    EXPECT_EQ(listNames().size(), 3u);
}

TEST_F(DataServerTest, AChartListChangedWithinTwoSecondsWaits)
{
    m_grabFails = true; // keeps the slot due at every tick
    tickAt(kMinuteStart + 8);
    ASSERT_EQ(lists().size(), 1u);
    m_scene.sim().cells.push_back(cell("NO4C9999", 1, 0));
    // The list was sent at 8 and changed before 9. The changed list is held through ticks 9 and 10
    // and goes at 11, named after the tick that sent it.
    tickAt(kMinuteStart + 9);
    tickAt(kMinuteStart + 10);
    EXPECT_EQ(lists().size(), 1u);
    tickAt(kMinuteStart + 11);
    ASSERT_EQ(lists().size(), 2u);
    EXPECT_EQ(fileName(lists()[1].content), "261209,125611,000.txt");
    // Every grab failed, so only lists were sent.
    EXPECT_TRUE(shots().empty());
}

TEST_F(DataServerTest, AFailedScreenshotIsRetriedAtEveryTick)
{
    m_grabFails = true;
    tickAt(kMinuteStart + 8);
    tickAt(kMinuteStart + 9);
    // Counts PNG files among all files recorded so far.
    auto shots = [this] {
        auto const all = files();
        return std::count_if(all.begin(), all.end(), [](auto const& f) {
            return optionText(f, WriteOption::MimeType) == "image/png";
        });
    };
    EXPECT_EQ(shots(), 0);
    m_grabFails = false;
    tickAt(kMinuteStart + 10);
    // The failed slot at 8 is retried at 9 and then succeeds at 10. Once it succeeds, 11 is not a
    // slot again; the next shot is at 23.
    EXPECT_EQ(shots(), 1);
    tickAt(kMinuteStart + 11);
    EXPECT_EQ(shots(), 1);
    tickAt(kMinuteStart + 23);
    EXPECT_EQ(shots(), 2);
}

// Where the screen can be grabbed off the GUI thread, the pool grabs it (the GUI thread would wait
// for the display); the shot, its file and the retry after a failed grab are the same either way.
TEST_F(DataServerTest, TheScreenIsGrabbedOnThePoolWhereItCanBe)
{
    struct Case {
        char const* name;
        bool onPool;
    };
    Case const cases[] = {{"grab on the GUI thread only", false}, {"grab on any thread", true}};
    std::int64_t slot = kMinuteStart + 8;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // m_grabThread is reset so that only this case's grab can set it.
        m_grabOnPool = c.onPool;
        m_grabThread = nullptr;
        m_grabFails = true;
        std::size_t const before = shots().size();
        tickAt(slot);
        EXPECT_EQ(shots().size(), before) << "a failed grab sends nothing";
        m_grabFails = false;
        tickAt(slot + 1);
        ASSERT_EQ(shots().size(), before + 1) << "and is tried again at the next tick";
        auto const shot = shots().back();
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(shot.copy), "PNG").size(), QSize(16, 8));
        if (c.onPool) {
            // On the pool, the grab must have run on a thread other than the test's own.
            ASSERT_NE(m_grabThread.load(), nullptr);
            EXPECT_NE(m_grabThread.load(), QThread::currentThread());
        }
        // Cleanup removes this case's pending files before the next case ticks at a later slot.
        m_server->cleanup();
        slot += 15;
    }
}

TEST_F(DataServerTest, AnIntervalOfZeroCountsAsOneSecond)
{
    // With shift 0 and the interval treated as 1 s, seconds 1 and 2 are both slots, which gives
    // two screenshots.
    sensorSettings().setSetting(SensorSettings::VDR_START_SHIFT, 0, false);
    // The store keeps the interval within 1..15; a store that did not would still not stop slots.
    sensorSettings().setSetting(SensorSettings::VDR_ACTIVE_INTERVAL, 0, false);
    tickAt(kMinuteStart + 1);
    tickAt(kMinuteStart + 2);
    auto const all = files();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](auto const& f) { return f.content.find(".png") != std::string::npos; }),
              2);
}

TEST_F(DataServerTest, WriteStatusesDeleteTheFileAndSetLostVdr)
{
    tickAt(kMinuteStart + 8);
    ASSERT_EQ(files().size(), 2u);
    auto const shot = shots().at(0);
    auto const list = lists().at(0);
    m_alerts->clearCalls();

    // The status is addressed by the file number; 9999 matches no pending file.
    m_server->setSensorsWriteStatus({"vdr-1", "", 9999, false, {}});
    EXPECT_TRUE(alertCalls().empty()) << "a number not pending changes nothing";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(shot.content)));

    // A failed status deletes the file and raises alert 3002, titled "Lost VDR" and named
    // "lostVDR".
    m_server->setSensorsWriteStatus({"vdr-1", "", shot.number, false, {}});
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(shot.content)));
    EXPECT_EQ(alertCalls(), std::vector<std::string>{"raise 3002"});
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_alerts->standing()[0].title, L"Lost VDR");
    EXPECT_EQ(m_alerts->calls().back().name, L"lostVDR");

    // A successful status for the other pending file also deletes it and ends the alert.
    m_server->setSensorsWriteStatus({"vdr-1", "", list.number, true, {}});
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(list.content)));
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"raise 3002", "end 3002"}));
    EXPECT_TRUE(m_alerts->standing().empty());

    // Once a number has been handled it is no longer pending, so a second status for it is
    // ignored.
    m_server->setSensorsWriteStatus({"vdr-1", "", list.number, false, {}});
    EXPECT_EQ(alertCalls().size(), 2u) << "a status is followed once";
}

TEST_F(DataServerTest, ARefusedFileIsDeletedAndRaisesLostVdr)
{
    // With writes refused, nothing is recorded, the screenshot is removed from the folder, and the
    // Lost VDR alert stands.
    m_manager->setRefuseWrites(true);
    tickAt(kMinuteStart + 8);
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(QDir(DataServer::screenshotsFolder()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_alerts->standing()[0].id, 3002);
}

TEST_F(DataServerTest, WithoutAnEnabledVdrLostVdrIsRemovedAtTheNextDueSlot)
{
    tickAt(kMinuteStart + 8);
    // A failed status for the first file raises Lost VDR, so the loop has an alert to remove.
    m_server->setSensorsWriteStatus({"vdr-1", "", files()[0].number, false, {}});
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    m_alerts->clearCalls();

    // Three ways to have no usable recorder: a disabled one, one with an empty id, and none at
    // all.
    for (auto const& configs : {std::vector<SensorConfig>{config(SensorType::VDR, "vdr-1", false)},
                                std::vector<SensorConfig>{config(SensorType::VDR, "")},
                                std::vector<SensorConfig>{}}) {
        m_manager->setSensorConfigs(configs);
        m_alerts->clearCalls();
        // Each case ticks at the same times: 20 is not a slot and 23 is. "remove 3002" is expected
        // at 23 in every case.
        tickAt(kMinuteStart + 20);
        EXPECT_TRUE(alertCalls().empty()) << "no slot due";
        tickAt(kMinuteStart + 23);
        EXPECT_EQ(alertCalls(), std::vector<std::string>{"remove 3002"});
        EXPECT_TRUE(m_alerts->standing().empty());
    }
    EXPECT_EQ(files().size(), 2u) << "no file made without a recorder";
}

TEST_F(DataServerTest, AChartListThatCannotBeWrittenIsNotSent)
{
    // A folder where the list's file would go.
    QDir().mkpath(DataServer::screenshotsFolder() + "/261209,125608,000.txt");
    tickAt(kMinuteStart + 8);
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(fileName(files()[0].content), "261209,125608,000.png");
    tickAt(kMinuteStart + 23);
    // The list that could not be sent counts as not sent, so the next slot sends it under its own
    // time name.
    ASSERT_EQ(lists().size(), 1u) << "the list goes at the next slot";
    EXPECT_EQ(fileName(lists()[0].content), "261209,125623,000.txt");
}

TEST_F(DataServerTest, CleanupDeletesEveryPendingFile)
{
    tickAt(kMinuteStart + 8);
    tickAt(kMinuteStart + 23);
    // Three pending files: the shot and list from 8 plus the shot from 23. The list is unchanged
    // at 23, so none is sent then.
    ASSERT_EQ(QDir(DataServer::screenshotsFolder()).entryList(QDir::Files).size(), 3);
    m_server->cleanup();
    EXPECT_TRUE(QDir(DataServer::screenshotsFolder()).entryList(QDir::Files).isEmpty());
    m_alerts->clearCalls();
    // A status for a file that was pending before cleanup finds nothing, so no alert call is made.
    m_server->setSensorsWriteStatus({"vdr-1", "", files()[0].number, false, {}});
    EXPECT_TRUE(alertCalls().empty()) << "nothing is pending after cleanup";
}

TEST_F(DataServerTest, CleanupDeletesAScreenshotWrittenButNotYetHandedOn)
{
    setNow(kMinuteStart + 8);
    // Sends the timer event directly rather than calling tickAt, so the pool's notice stays queued
    // and undelivered.
    QTimerEvent event(m_server->timerId());
    QCoreApplication::sendEvent(m_server.get(), &event);
    ASSERT_TRUE(m_server->isShotPending());
    // The pool has written the file; its notice has not reached this thread.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(m_server->isShotPending());
    m_server->cleanup();
    EXPECT_FALSE(m_server->isShotPending());
    EXPECT_TRUE(QDir(DataServer::screenshotsFolder()).entryList({"*.png"}, QDir::Files).isEmpty());
    // Delivering the queued notice after cleanup must not send the deleted screenshot.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shots().empty()) << "a removed screenshot is not sent";
}

TEST_F(DataServerTest, AListOfNoChartsGoesOnlyWhenItDiffersFromTheLast)
{
    m_scene.sim().cells.clear();
    tickAt(kMinuteStart + 8);
    // An empty scene logs "info is nullptr" at level 4, and only the screenshot goes: an empty
    // list equals the state where no list has been sent yet.
    EXPECT_TRUE(m_log->contains(4, "info is nullptr"));
    ASSERT_EQ(files().size(), 1u) << "no list sent yet is the empty list";
    m_scene.sim().cells = {cell("NO4C1234", 3, 7)};
    tickAt(kMinuteStart + 23);
    // One chart makes the list differ from the empty one, so this slot adds both a shot and a
    // list, for 3 files.
    ASSERT_EQ(files().size(), 3u);
    m_scene.sim().cells.clear();
    tickAt(kMinuteStart + 38);
    ASSERT_EQ(lists().size(), 2u);
    // Going back to no charts differs from the last list sent, so an empty list goes with the
    // shot, for 5 files.
    EXPECT_EQ(lists()[1].copy, "");
    EXPECT_EQ(files().size(), 5u);
}

} // namespace
