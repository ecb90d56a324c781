// The installation's small JSON files: a missing file is simply absent, a damaged one reads as
// empty too but leaves a line in the log.

#include "CapturingLogger.h"
#include "TestSupport.h"
#include "core/JsonFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using velmora::ecs::readJsonObjectFile;
namespace severity = velmora::logger;

// One content for the file and what reading it must give: whether the port value comes through,
// and whether the damaged-file warning is logged.
struct JsonFileCase {
    char const* name;
    QByteArray content;
    bool expectValues;
    bool expectWarning;
};

// Each case writes into its own temporary folder from m_dir and checks the log captured through
// CapturedLogTest.
class JsonFileTest : public CapturedLogTest, public ::testing::WithParamInterface<JsonFileCase> {
protected:
    testsupport::TempDir m_dir;
};

TEST_P(JsonFileTest, ReadsAnObjectAndLogsADamagedFile)
{
    JsonFileCase const& c = GetParam();
    QString const path = m_dir.filePath("options.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();

    QJsonObject const values = readJsonObjectFile(path);

    // A read that yields no object gives an empty QJsonObject, so the absent "port" key reads as
    // 0; only the object case gives 5000.
    EXPECT_EQ(values.value("port").toInt(), c.expectValues ? 5000 : 0);
    EXPECT_EQ(m_log->contains(severity::WARNING, path.toStdString() + " is damaged"), c.expectWarning);
}

// The last argument names each test after its case, e.g.
// Contents/JsonFileTest.ReadsAnObjectAndLogsADamagedFile/truncated.
INSTANTIATE_TEST_SUITE_P(
    Contents, JsonFileTest,
    ::testing::Values(JsonFileCase{"object", R"({"port": 5000})", true, false},
                      JsonFileCase{"empty", "", false, true},
                      JsonFileCase{"truncated", R"({"port": 50)", false, true},
                      JsonFileCase{"array", R"([{"port": 5000}])", false, true},
                      JsonFileCase{"binary", QByteArray("\x00\x01\x02", 3), false, true}),
    [](auto const& info) { return std::string(info.param.name); });

using JsonFileMissingTest = CapturedLogTest;

TEST_F(JsonFileMissingTest, AMissingFileReadsAsEmptyWithoutALogLine)
{
    testsupport::TempDir dir;
    // Unlike a damaged file, a missing one gives an empty object and no log line at all.
    EXPECT_TRUE(readJsonObjectFile(dir.filePath("absent.json")).isEmpty());
    EXPECT_TRUE(m_log->lines().empty());
}

} // namespace
