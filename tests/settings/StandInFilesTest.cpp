// The stand-ins' own files below the bridge's root are saved as the module saves its files: never
// through a link in a file's place, which would have the stand-in replace a file outside the root
// or a device's node with its own content.

#include "HostileMedium.h"
#include "RtzFile.h"
#include "SimApplicationSettings.h"
#include "SimEncStore.h"
#include "SimInstallation.h"
#include "SimMarkersDatabase.h"
#include "SimRouteEditor.h"
#include "SimSensorStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// The Qt messages written while the object lives, passed on to the handler before it.
class MessageCapture {
public:
    MessageCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
        s_previous = m_previous;
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    MessageCapture(MessageCapture const&) = delete;
    MessageCapture& operator=(MessageCapture const&) = delete;
    QString text() const { return s_messages.join('\n'); }

private:
    static void handle(QtMsgType type, QMessageLogContext const& context, QString const& message)
    {
        s_messages << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous = nullptr;
};

class StandInFilesTest : public testsupport::Test {};

// One save of each stand-in that keeps a file below the root: whether it reported the file written
// (nullopt: the save does not say) and what it said otherwise.
struct Save {
    char const* file; // below the root
    std::function<std::optional<bool>(QString const& root, QString const& path, QString& said)> run;
};

std::vector<Save> standInSaves()
{
    return {
        {"data/markers.json",
         [](QString const&, QString const& path, QString&) -> std::optional<bool> {
             sim::SimMarkersDatabase markers(path);
             Marker marker;
             marker.number = 1;
             marker.position = QGeoCoordinate(60.05, 4.70);
             // Kept in memory whether or not it was written.
             EXPECT_TRUE(markers.addMarker(marker));
             return std::nullopt;
         }},
        {"data/edited_route.json",
         [](QString const&, QString const& path, QString&) -> std::optional<bool> {
             sim::SimRouteEditor editor(path, {{60.0, 4.6}, {60.1, 4.7}}, {});
             return editor.save();
         }},
        {"logger.json",
         [](QString const&, QString const& path, QString&) -> std::optional<bool> {
             sim::SimLoggerSettings settings(path);
             settings.save();
             return std::nullopt;
         }},
        {"config/sensor_manager/sensors.json",
         [](QString const&, QString const& path, QString& said) -> std::optional<bool> {
             std::string error;
             bool const written = sim::SimSensorStore(path.toStdString()).save({}, error);
             said += QString::fromStdString(error);
             return written;
         }},
        {"usr/share/rivizi-sdk/geodatabase/enc_index.json",
         [](QString const& root, QString const&, QString& said) -> std::optional<bool> {
             QDir().mkpath(root + sim::SimEncStore::kStorageFolder);
             sim::SimEncStore store(root, [&said](QString const& line) { said += line + '\n'; });
             store.load();
             return std::nullopt;
         }},
        // The installation's files: a text it writes, a file it copies and a serial device's stand-in.
        {"media/SAMPLE_STICK/README.txt",
         [](QString const& root, QString const&, QString&) -> std::optional<bool> {
             sim::installSampleMedia(root);
             return std::nullopt;
         }},
        {"opt/velmora/orvane/share/help/operator/index.html",
         [](QString const& root, QString const&, QString&) -> std::optional<bool> {
             sim::installDocumentation(root, QStringLiteral("ecs-host"));
             return std::nullopt;
         }},
        {"dev/ttyS0",
         [](QString const& root, QString const&, QString&) -> std::optional<bool> {
             sim::installSerialDevices(root, {"/dev/ttyS0"});
             return std::nullopt;
         }},
        {"media/SAMPLE_STICK/routes/Velmholm_round.rtz",
          [](QString const&, QString const& path, QString& said) -> std::optional<bool> {
             Route route;
             route.name = L"Velmholm round";
             return sim::rtz::writeFile(path, route, false, &said);
         }},
    };
}

// Each save in a root of its own, first with nothing in the file's place (it is written), then with
// a link to a file, to a device or to a path that does not exist outside the root: the link stays as
// it was, what it points to is untouched (nothing is made where it leads), and the save says it was
// refused.
TEST_F(StandInFilesTest, NoStandInSavesThroughALinkInItsFilesPlace)
{
    for (Save const& save : standInSaves()) {
        SCOPED_TRACE(save.file);
        {
            testsupport::TempDir root;
            QString const path = root.filePath(save.file);
            QDir().mkpath(QFileInfo(path).path());
            QString said;
            EXPECT_NE(save.run(root.path(), path, said), std::optional<bool>(false)) << said.toStdString();
            EXPECT_TRUE(QFileInfo(path).isFile()) << "written where nothing was in its place";
        }
        for (auto const kind : {testsupport::HostileEntry::LinkToOutsideFile, testsupport::HostileEntry::LinkToDevice,
                                testsupport::HostileEntry::DanglingLink}) {
            SCOPED_TRACE(testsupport::nameOf(kind));
            testsupport::TempDir root;
            testsupport::TempDir outside;
            QString const path = root.filePath(save.file);
            ASSERT_TRUE(testsupport::plantHostileEntry(path, kind, outside.path()));
            std::map<QString, QString> const outsideBefore = testsupport::entriesBelow(outside.path());
            std::map<QString, QString> const rootBefore = testsupport::entriesBelow(root.path());
            // The stand-ins that read their file first find it empty or refused: named, as a damaged one.
            testsupport::expectWarning(QRegularExpression(QRegularExpression::escape(path)));
            QString said;
            std::optional<bool> written;
            {
                MessageCapture const messages;
                written = save.run(root.path(), path, said);
                said += messages.text();
            }
            EXPECT_NE(written, std::optional<bool>(true));
            EXPECT_EQ(testsupport::entriesBelow(outside.path()), outsideBefore);
            EXPECT_EQ(testsupport::entriesBelow(root.path()).at(save.file), rootBefore.at(save.file));
            EXPECT_TRUE(said.contains(path + " is a link; nothing is saved through it")) << said.toStdString();
        }
    }
}

} // namespace
