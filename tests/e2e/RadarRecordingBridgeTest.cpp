// Radar diagnostics and recordings on the simulated bridge: the radar module's reports reach the
// settings pages' texts, and a recording asked for by the module is made, confirmed, listed and
// stopped.

#include "BridgeFixture.h"

#include <QFileInfo>

namespace {

// Fixture whose SetUp starts the bridge with its radar, agrees to the licence and finds the radar
// settings and recording models. Every test body runs only after the radar module has made radar 1
// current.
class RadarRecordingBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        // gtest does not run the test body after a fatal failure in SetUp, so the assertions below
        // guard every test.
        BridgeTest::SetUp();
        start({}, true);
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        m_settings = contextObject("RadarSensorSettingsModel");
        m_records = contextObject("RadarRecordModel");
        ASSERT_NE(m_settings, nullptr);
        ASSERT_NE(m_records, nullptr);
        m_radar = session().bridge().radar();
        // currentRadarIndex stays at another value until the radar module's radars reach the
        // model. The QVariant is compared with 1 directly.
        ASSERT_TRUE(testsupport::waitFor([&] { return m_settings->property("currentRadarIndex") == 1; },
                                         "the radar module's current radar", 30000));
    }
    // Calls a QString-returning invokable of the settings model by its name. If the call fails,
    // the result stays empty.
    QString text(char const* operation)
    {
        QString result;
        QMetaObject::invokeMethod(m_settings, operation, Q_RETURN_ARG(QString, result));
        return result;
    }
    QString firstRecord()
    {
        QAbstractItemModel* list = qobject_cast<QAbstractItemModel*>(m_records);
        // Gives an empty string when m_records is not a QAbstractItemModel or has no rows.
        // Otherwise it reads role Qt::UserRole + 1 of row 0.
        return list && list->rowCount() > 0 ? list->index(0, 0).data(Qt::UserRole + 1).toString() : QString();
    }

    QObject* m_settings = nullptr;
    QObject* m_records = nullptr;
    // The simulated radar, read for the file it is recording to.
    std::shared_ptr<sim::SimRadar> m_radar;
};

TEST_F(RadarRecordingBridgeTest, TheReportsOfTheEditedRadarBecomeText)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(m_settings, "editRadar", Q_ARG(int, 0)));
    // The reports arrive after editRadar, so the test waits for a non-empty video report before
    // checking any text.
    ASSERT_TRUE(testsupport::waitFor([&] { return !text("getFullVideoInfo").isEmpty(); }, "the video report", 30000));
    EXPECT_TRUE(text("getFullVideoInfo").contains("<br><b>Antenna</b></br>"));
    EXPECT_TRUE(text("getRlsInfo").contains("pulses per revolution = 4096\n"));
    // The RLS report must contain the pulse count line but not the text "radar-processor".
    EXPECT_FALSE(text("getRlsInfo").contains("radar-processor"));
    EXPECT_TRUE(text("getChannelInfo_ONWA_StatusBC").startsWith("state = "));
}

TEST_F(RadarRecordingBridgeTest, ARecordingIsMadeListedAndStopped)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(m_records, "startRecord", Q_ARG(bool, false)));
    // startRecord only asks. isRecording turns true when the radar module confirms the recording.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_records->property("isRecording").toBool(); },
                                     "the recording confirmed", 10000));
    QString const file = m_radar->recordingFile();
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("X-band_radar_"));
    // The list holds the bare file name, not its folder, and the newest recording comes first.
    EXPECT_EQ(firstRecord(), QFileInfo(file).fileName());
    EXPECT_TRUE(QFileInfo(file).path().endsWith("/RadarRecords"));

    ASSERT_TRUE(QMetaObject::invokeMethod(m_records, "stopRecord"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_records->property("isRecording").toBool(); },
                                     "the recording stopped", 10000));
    // After stopping, the radar reports no file, but the recorded file stays with data in it.
    EXPECT_TRUE(m_radar->recordingFile().isEmpty());
    EXPECT_GT(QFileInfo(file).size(), 0);
}

} // namespace
