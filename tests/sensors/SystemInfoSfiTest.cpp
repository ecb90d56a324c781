// This station's SFI is one and the same in the data server's talker, the sensor manager, the node
// information sent to the bridge module, the workstation list, the node-450 logger identity and
// the SFI file; a talker or number that breaks the rule changes nothing anywhere.

#include "FileSizeLimit.h"
#include "WorkstationsFixture.h"

#include <velmora/logger/SystemLogger.h>

#include <QFile>
#include <QFileInfo>

namespace {

using namespace workstationstest;
using velmora::ecs::gui::SystemInfoModel;

// Each test starts from a sensor manager whose own SFI is "EC0001", with the nodes model and the
// system information model already initialized on top of it. The count of bridge events sent so
// far is stored so that later checks see only the node information sent by the test body.
class SystemInfoSfiTest : public WorkstationsTest {
protected:
    // The own SFI is set before both models are initialized, so the start-up test finds the file
    // and the logger identity already holding "EC0001" without any further call. The sent-event
    // count is taken last, which leaves out whatever initialization itself sent.
    void SetUp() override
    {
        WorkstationsTest::SetUp();
        m_manager->setOwnSfi("EC0001");
        ASSERT_TRUE(nodes()->initialize());
        systemInfo()->initialize();
        m_sentBefore = sentBridgeEvents().size();
    }

    // The SFI file lies under the fixture folder's "root" subfolder, at the model's own file path.
    QString sfiFilePath() const { return m_dir.filePath("root") + SystemInfoModel::kSfiFile; }
    QByteArray sfiFile() const
    {
        QFile file(sfiFilePath());
        // An unreadable or absent file yields "(missing)" instead of empty bytes, so it can never
        // match an expected value, not even the talker-only "EC".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static std::string loggerIdentity() { return system_logger::impl().identity(); }
    // The station itself is the last row of the nodes model; its SFI is read through the SfiRole
    // data role.
    QString selfRowSfi() const { return role(nodes()->rowCount() - 1, DeviceNodesSettings::SfiRole).toString(); }
    // The SFIs of the node information sent since the start of the test.
    std::vector<std::string> sentSfis() const
    {
        std::vector<std::string> sfis;
        std::vector<BridgeEvent> const events = sentBridgeEvents();
        // Events before the stored start index belong to the fixture's set-up and are skipped.
        for (std::size_t i = m_sentBefore; i < events.size(); ++i)
            sfis.push_back(events[i].node.sfi);
        return sfis;
    }
    // Every place the SFI is kept holds `sfi`.
    void expectSfiEverywhere(std::string const& sfi, std::string const& talker)
    {
        // Six holders are compared: the data server's talker, the sensor manager, the SFI file,
        // the logger identity ("450-" plus the SFI), the station's own node row and the system
        // information model.
        EXPECT_EQ(m_server.talker, talker);
        EXPECT_EQ(m_manager->getOwnSfi(), sfi);
        EXPECT_EQ(sfiFile(), QByteArray::fromStdString(sfi));
        EXPECT_EQ(loggerIdentity(), "450-" + sfi);
        EXPECT_EQ(selfRowSfi().toStdString(), sfi);
        EXPECT_EQ(systemInfo()->sfi().toStdString(), sfi);
    }

    std::size_t m_sentBefore = 0;
};

TEST_F(SystemInfoSfiTest, AtStartTheFileAndTheLoggerIdentityHoldTheSensorManagersSfi)
{
    EXPECT_EQ(sfiFile(), "EC0001") << "six bytes, no line end";
    EXPECT_EQ(loggerIdentity(), "450-EC0001");
    // The number is the SFI without its two-letter talker, here the last four characters of
    // "EC0001".
    EXPECT_EQ(systemInfo()->getSfiNumber(), "0001");
}

TEST_F(SystemInfoSfiTest, ANewTalkerRebuildsTheSfiWithTheNumberHeldEverywhere)
{
    QSignalSpy talkerChanged(systemInfo(), &SystemInfoModel::sfiTalkerChanged);
    // The talker is written through the Qt property system rather than the setter; setProperty
    // returns true only if a property of that name exists.
    ASSERT_TRUE(systemInfo()->setProperty("sfiTalker", "AI"));
    expectSfiEverywhere("AI0001", "AI");
    ASSERT_EQ(talkerChanged.count(), 1);
    EXPECT_EQ(talkerChanged.at(0).at(0).toString(), "AI");
    EXPECT_EQ(sentSfis(), std::vector<std::string>{"AI0001"});
    // Each entry of the names-and-SFIs list is ';'-separated, and the SFI is the last field of the
    // last entry.
    EXPECT_EQ(nodes()->getNodeNamesAndSfies(false).last().section(';', -1), "AI0001");
}

TEST_F(SystemInfoSfiTest, AWholeNumberBecomesTheSfiEverywhere)
{
    QSignalSpy changed(systemInfo(), &SystemInfoModel::sfiChanged);
    systemInfo()->setSfiNumber("0128");
    expectSfiEverywhere("EC0128", "EC");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sentSfis(), std::vector<std::string>{"EC0128"});
}

TEST_F(SystemInfoSfiTest, NumbersAndTalkersThatBreakTheRuleChangeNothingAnywhere)
{
    struct Case {
        char const* what;
        std::function<void(SystemInfoModel&)> write;
        char const* logged;
    };
    // Each expected log text is the refusal prefix followed by the value exactly as given. So the
    // empty number leaves the prefix alone, and " 0123" shows two blanks.
    Case const cases[] = {
        {"a half-typed number", [](SystemInfoModel& m) { m.setSfiNumber("012"); }, "SFI number refused: 012"},
        {"a fourth digit 9", [](SystemInfoModel& m) { m.setSfiNumber("0129"); }, "SFI number refused: 0129"},
        {"five digits", [](SystemInfoModel& m) { m.setSfiNumber("01234"); }, "SFI number refused: 01234"},
        {"letters", [](SystemInfoModel& m) { m.setSfiNumber("12a4"); }, "SFI number refused: 12a4"},
        {"an empty number", [](SystemInfoModel& m) { m.setSfiNumber(""); }, "SFI number refused: "},
        {"a number with a blank", [](SystemInfoModel& m) { m.setSfiNumber(" 0123"); }, "SFI number refused:  0123"},
        {"a talker opening with a digit", [](SystemInfoModel& m) { m.setSfiTalker("1A"); }, "Talker refused: 1A"},
        {"a lower-case talker", [](SystemInfoModel& m) { m.setSfiTalker("ai"); }, "Talker refused: ai"},
        {"a long talker", [](SystemInfoModel& m) { m.setSfiTalker("AIX"); }, "Talker refused: AIX"},
        {"a short talker", [](SystemInfoModel& m) { m.setSfiTalker("A"); }, "Talker refused: A"},
        {"a talker with a comma", [](SystemInfoModel& m) { m.setSfiTalker("A,"); }, "Talker refused: A,"},
    };
    QSignalSpy changed(systemInfo(), &SystemInfoModel::sfiChanged);
    QSignalSpy talkerChanged(systemInfo(), &SystemInfoModel::sfiTalkerChanged);
    // State is not reset between cases, so every case also checks that the refusals before it left
    // nothing behind. The refusals are logged at severity 3.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(*systemInfo());
        expectSfiEverywhere("EC0001", "EC");
        EXPECT_TRUE(m_log->contains(3, c.logged));
    }
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(talkerChanged.isEmpty());
    EXPECT_TRUE(sentSfis().empty());
}

TEST_F(SystemInfoSfiTest, WithoutASensorManagerTheFileHoldsTheTalkerAloneAndNoNumberIsTaken)
{
    // An empty sensor manager leaves the model no number to read, so it reports "" for the number.
    app()->setSensorManager({});
    EXPECT_EQ(systemInfo()->getSfiNumber(), "");
    systemInfo()->updateSfi();
    EXPECT_EQ(sfiFile(), "EC");
    systemInfo()->setSfiNumber("0002");
    EXPECT_EQ(sfiFile(), "EC");
    // The number written after the manager was removed never reaches the manager that was there
    // before.
    EXPECT_EQ(m_manager->getOwnSfi(), "EC0001");
    EXPECT_TRUE(sentSfis().empty());
}

TEST_F(SystemInfoSfiTest, ASensorManagerSfiShorterThanFourCharactersIsTheNumberAsItStands)
{
    // With fewer than four characters nothing is cut off: "E1" is returned whole as the number.
    m_manager->setOwnSfi("E1");
    EXPECT_EQ(systemInfo()->getSfiNumber(), "E1");
}

TEST_F(SystemInfoSfiTest, AFileThatCannotBeWrittenIsLoggedAndTheSfiStillChanges)
{
    ASSERT_TRUE(QFile::remove(sfiFilePath()));
    // A directory at the file's path makes the write fail; the failure is logged at severity 4,
    // and the other holders take the new SFI all the same.
    ASSERT_TRUE(QDir().mkpath(sfiFilePath())) << "a folder where the file belongs";
    systemInfo()->setSfiNumber("0042");
    EXPECT_TRUE(m_log->contains(4, "cant save sfi to file: "));
    EXPECT_EQ(m_manager->getOwnSfi(), "EC0042");
    EXPECT_EQ(selfRowSfi(), "EC0042");
    EXPECT_EQ(loggerIdentity(), "450-EC0042");
}

// On a full disk the file keeps the SFI of before whole, never a part of the new one.
TEST_F(SystemInfoSfiTest, OnAFullDiskTheFileKeepsTheOldSfi)
{
    ASSERT_EQ(sfiFile(), "EC0001");
    {
        // A size limit of 4 bytes is below the six bytes an SFI needs, so the write fails
        // part-way. It ends with the block, before the file is read again.
        testsupport::FileSizeLimit const full(4);
        ASSERT_TRUE(full.isSet());
        systemInfo()->setSfiNumber("0042");
    }
    EXPECT_EQ(sfiFile(), "EC0001");
    EXPECT_TRUE(m_log->contains(4, "cant save sfi to file: "));
    EXPECT_EQ(m_manager->getOwnSfi(), "EC0042");
    // Hidden files are listed as well, so a dot-named temporary file would also break the check.
    EXPECT_EQ(QDir(QFileInfo(sfiFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(sfiFilePath()).fileName()})
        << "no temporary file is left beside it";
}

} // namespace
