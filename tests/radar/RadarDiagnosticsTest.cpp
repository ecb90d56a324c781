// The radar diagnostics: the reports of the editing radar as text, and the oscillogram drawing.

#include "RadarSettingsFixture.h"
#include "radar/RadarOscillogram.h"
#include "radar/RadarSensorSettingsModel.h"

#include <QImage>
#include <QPainter>

using velmora::ecs::gui::RadarOscillogram;
using Model = velmora::ecs::gui::RadarSensorSettingsModel;

namespace {

// Wraps name/value pairs, in the order given, as a MonitoringTable QVariant, the shape a report
// section carries its rows in. The third field is always 0.
QVariant table(std::initializer_list<std::pair<char const*, char const*>> rows)
{
    MonitoringTable records;
    for (auto const& row : rows)
        records.push_back({QString::fromLatin1(row.first), QString::fromLatin1(row.second), 0});
    return QVariant::fromValue(records);
}

// The HTML the full-report getters are compared against: a bold title per section or sub-section,
// and one "name = value" line per row.
QString heading(QString const& title) { return "<br><b>" + title + "</b></br>"; }
QString row(QString const& name, QString const& value) { return "<br>" + name + " = " + value + "</br>"; }

class RadarDiagnosticsTest : public RadarSettingsFixture {
protected:
    void SetUp() override
    {
        RadarSettingsFixture::SetUp();
        // Entry -1 holds the current-radar setting and entry 4 the edited radar. editRadar(4)
        // makes radar 4 the radar whose reports the getters read.
        m_model.setSettingsMap({{-1, {{"RadarCurrentId", -1}}}, {4, {{"RadarHandlerType", 3}}}});
        m_model.editRadar(4);
    }
    // Every report here is addressed to radar 4, the radar being edited.
    void report(int key, QVariantMap const& value) { m_model.setInfo({4, key, value}); }

    Model m_model;
};

TEST_F(RadarDiagnosticsTest, AVideoReportGivesItsHtmlInTitleOrderAndItsStationRowsInSectionOrder)
{
    // The Antenna section holds a nested map, so its title is followed by the sub-title "Rotation
    // speed" before the sub-section's rows.
    report(Model::VideoChannelDiagnosticReport,
           {{"Video", table({{"A", "1"}, {"B", "2"}})}, {"Antenna", QVariantMap{{"Rotation speed", table({{"C", "3"}})}}}});

    // Titles come out sorted, Antenna before Video, while getRlsInfo lists Video's rows A and B
    // before Antenna's C.
    EXPECT_EQ(m_model.getFullVideoInfo(),
              heading("Antenna") + heading("Rotation speed") + row("C", "3") + heading("Video") + row("A", "1") +
                  row("B", "2"));
    EXPECT_EQ(m_model.getRlsInfo(), "A = 1\nB = 2\nC = 3\n");
    // getVideoInfo reads the Connection section, which this report lacks, so it is empty.
    EXPECT_EQ(m_model.getVideoInfo(), "");
}

TEST_F(RadarDiagnosticsTest, TheBearingsSensorsOwnRowsAreLeftOutOfTheStationText)
{
    report(Model::VideoChannelDiagnosticReport,
           {{"Antenna", QVariantMap{{"Bearings sensor",
                                     table({{"radar", "ok"}, {"radar-processor", "ok"}, {"pulses", "4096"}})}}}});
    // Only the rows named radar and radar-processor are dropped; pulses from the same table stays.
    EXPECT_EQ(m_model.getRlsInfo(), "pulses = 4096\n");
}

TEST_F(RadarDiagnosticsTest, EachSectionOperationReadsItsOwnSection)
{
    report(Model::VideoChannelDiagnosticReport,
           {{"Connection", table({{"state", "receiving"}, {"packets", "720"}})},
            {"Connection.Oscillogram", table({{"state", "idle"}})}});
    report(Model::ControlChannelDiagnosticReport,
           {{"Connection", table({{"link", "up"}})},
            {"Connections", QVariantMap{{"Control", table({{"c", "1"}})},
                                        {"Status", table({{"s", "2"}})},
                                        {"Status Broadcast", table({{"b", "3"}})}}}});
    struct Case {
        // A pointer to a const getter, so one loop can call every section reader on the same
        // model.
        QString (Model::*operation)() const;
        char const* text;
    };
    Case const cases[] = {
        {&Model::getVideoInfo, "state = receiving\npackets = 720\n"},
        {&Model::getChannelInfo_ONWA_Video, "state = receiving\npackets = 720\n"},
        {&Model::getOscInfo, "state = idle\n"},
        {&Model::getChannelInfo, "link = up\n"},
        {&Model::getChannelInfo_ONWA_Control, "c = 1\n"},
        {&Model::getChannelInfo_ONWA_Status, "s = 2\n"},
        {&Model::getChannelInfo_ONWA_StatusBC, "b = 3\n"},
    };
    // Both video getters read the video report's Connection section. "Connection.Oscillogram" is
    // read as a whole title by getOscInfo, not as a sub-section of Connection.
    for (Case const& c : cases)
        EXPECT_EQ((m_model.*c.operation)(), QString::fromLatin1(c.text)) << c.text;
    // The nested Connections map turns into one sub-heading per inner table, in sorted order:
    // Control, Status, Status Broadcast.
    EXPECT_EQ(m_model.getFullChannelDiagInfo(), heading("Connection") + row("link", "up") + heading("Connections") +
                                                    heading("Control") + row("c", "1") + heading("Status") +
                                                    row("s", "2") + heading("Status Broadcast") + row("b", "3"));
}

TEST_F(RadarDiagnosticsTest, WithoutAReportEveryTextIsEmpty)
{
    // The model has been set up but has received no report, so every getter returns an empty
    // string.
    for (auto operation : {&Model::getFullVideoInfo, &Model::getFullChannelDiagInfo, &Model::getVideoInfo,
                           &Model::getOscInfo, &Model::getChannelInfo, &Model::getChannelInfo_ONWA_Control,
                           &Model::getChannelInfo_ONWA_Status, &Model::getChannelInfo_ONWA_StatusBC,
                           &Model::getRlsInfo})
        EXPECT_TRUE((m_model.*operation)().isEmpty());
}

TEST_F(RadarDiagnosticsTest, ASectionOfNoTableAddsOnlyItsTitleAndALogLine)
{
    // Sections whose values are not tables (42 and "up") keep their titles in the HTML but add no
    // rows. Each logs a warning naming the section.
    m_model.setInfo({4, Model::VideoChannelDiagnosticReport, QVariantMap{{"Video", 42}, {"Connection", "up"}}});
    EXPECT_EQ(m_model.getFullVideoInfo(), heading("Connection") + heading("Video"));
    EXPECT_EQ(m_model.getVideoInfo(), "");
    EXPECT_EQ(m_model.getRlsInfo(), "");
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "radar report section without rows: Video"));
    // A report that is a string instead of a map replaces the earlier one and leaves the full text
    // empty.
    m_model.setInfo({4, Model::VideoChannelDiagnosticReport, QString("not a report")});
    EXPECT_EQ(m_model.getFullVideoInfo(), "");
}

TEST_F(RadarDiagnosticsTest, ReportsOfAnotherRadarAreNotRead)
{
    // Radar 5 now exists, but radar 4 is still the one being edited, so a report addressed to 5
    // leaves radar 4's text empty.
    m_model.setSettingsMap({{-1, {}}, {4, {{"RadarHandlerType", 3}}}, {5, {{"RadarHandlerType", 3}}}});
    m_model.setInfo({5, Model::VideoChannelDiagnosticReport, QVariantMap{{"Video", table({{"A", "1"}})}}});
    EXPECT_EQ(m_model.getRlsInfo(), "");
}

// --- The oscillogram ---

class RadarOscillogramTest : public CapturedLogTest {};

// Builds four lines of length samples each, back to back. Every sample of line n is 32 + 64n, so
// the lines sit at the levels 32, 96, 160 and 224.
QVariant rpuLines(int length)
{
    QList<quint8> samples;
    for (int line = 0; line < 4; ++line) {
        for (int i = 0; i < length; ++i)
            samples << quint8(32 + 64 * line);
    }
    return QVariant::fromValue(samples);
}

TEST_F(RadarOscillogramTest, AnRpuOscillogramIsDrawnAsFourColouredLines)
{
    // linesOf splits the 1024 samples into the requested 4 lines of 256.
    auto const lines = RadarOscillogram::linesOf(rpuLines(256), 4);
    ASSERT_EQ(lines.size(), 4);
    for (auto const& line : lines)
        EXPECT_EQ(line.size(), 256);

    QImage image(512, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    RadarOscillogram::draw(painter, image.size(), lines);
    painter.end();
    QColor const expected[] = {Qt::green, Qt::yellow, Qt::red, Qt::white};
    for (int line = 0; line < 4; ++line) {
        int const y = 256 - (32 + 64 * line);
        EXPECT_EQ(image.pixelColor(200, y), expected[line]) << line;
    }
    // Row 10 lies between no lines, so it must keep the black background.
    EXPECT_EQ(image.pixelColor(200, 10), QColor(Qt::black));
}

TEST_F(RadarOscillogramTest, OneVideoLineIsYellow)
{
    QVariantList samples;
    for (int i = 0; i < 256; ++i)
        samples << 128;
    // A single line of 128 in a 256-high image is expected at y = 128.
    auto const lines = RadarOscillogram::linesOf(samples, 1);
    ASSERT_EQ(lines.size(), 1);
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    RadarOscillogram::draw(painter, image.size(), lines);
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 128), QColor(Qt::yellow));
}

TEST_F(RadarOscillogramTest, ABadOscillogramDrawsNothing)
{
    // Dropping the first sample leaves 1023 samples, which cannot be split into 4 equal lines.
    EXPECT_TRUE(RadarOscillogram::linesOf(QVariant::fromValue(rpuLines(256).value<QList<quint8>>().mid(1)), 4).isEmpty());
    EXPECT_TRUE(RadarOscillogram::linesOf(QString("noise"), 1).isEmpty());
    // A list holding a non-number, a string and an empty variant are all rejected, like the uneven
    // length.
    EXPECT_TRUE(RadarOscillogram::linesOf(QVariantList{1, "x"}, 1).isEmpty());
    EXPECT_TRUE(RadarOscillogram::linesOf(QVariant(), 1).isEmpty());
    // A rejected input logs the "bad oscillogram" warning.
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "bad oscillogram"));
}

} // namespace
