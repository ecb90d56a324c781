// Two workstations on the simulated bridge: the bridge module names the master at start, a
// backup takes the role with "Master request", and a synchronisation with the master ends.

#include "BridgeFixture.h"

#include <QSignalSpy>

#include <QAbstractItemModel>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariant>

namespace {

class WorkstationsBridgeTest : public BridgeTest {
protected:
    QObject* published(char const* name)
    {
        QQmlContext* context = qmlContext(session().mainWindow());
        return context ? context->contextProperty(name).value<QObject*>() : nullptr;
    }
    bool isMaster() { return published("MasterSlaveHandler")->property("isMaster").toBool(); }
    int rows() { return qobject_cast<QAbstractItemModel*>(published("DeviceNodeSettingsModel"))->rowCount(); }
};

TEST_F(WorkstationsBridgeTest, TheBridgeNamesThisStationMasterAtStart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_NE(published("MasterSlaveHandler"), nullptr);
    ASSERT_NE(published("SyncModel"), nullptr);
    EXPECT_TRUE(testsupport::waitFor([this] { return isMaster(); }, "the master role"));
    EXPECT_EQ(session().bridge().bridgeModule()->masterId(), "ecdis-1");
    EXPECT_EQ(rows(), 2) << "the second workstation and this one";
    EXPECT_EQ(session().bridge().bridgeModule()->selfNode().sfi, "EC0001");
}

TEST_F(WorkstationsBridgeTest, TheInformationPageKeepsOneSfiInEveryPlace)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* info = published("SystemInfoModel");
    ASSERT_NE(info, nullptr);
    auto const sfiFile = [this] {
        QFile file(m_root.filePath("opt/velmora/orvane/share/modules/node450/sfi"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(sfiFile(), "EC0001");
    ASSERT_TRUE(QMetaObject::invokeMethod(info, "setSfiNumber", Q_ARG(QString, "0007")));
    auto const bridge = session().bridge().bridgeModule();
    EXPECT_TRUE(testsupport::waitFor([&] { return bridge->selfNode().sfi == "EC0007"; }, "the node information"));
    EXPECT_EQ(sfiFile(), "EC0007");
    ASSERT_TRUE(info->setProperty("sfiTalker", "AI"));
    EXPECT_TRUE(testsupport::waitFor([&] { return bridge->selfNode().sfi == "AI0007"; }, "the new talker"));
    EXPECT_EQ(sfiFile(), "AI0007");
}

TEST_F(WorkstationsBridgeTest, ABackupSynchronisesAndTakesTheRoleOnRequest)
{
    start({}, false, true);
    ASSERT_TRUE(waitForScenesReady());
    auto const bridge = session().bridge().bridgeModule();
    ASSERT_TRUE(testsupport::waitFor([&] { return bridge->masterId() == "ecdis-2"; }, "the second station as master"));
    QObject* sync = published("SyncModel");
    auto offered = [sync] {
        bool all = false;
        QMetaObject::invokeMethod(sync, "masterSyncAvailable", Q_RETURN_ARG(bool, all), Q_ARG(int, 3));
        return all;
    };
    ASSERT_TRUE(testsupport::waitFor(offered, "the master's offer in the nodes list"));
    // Start and end are two deliveries that a stalled GUI thread may take in one go: they are
    // counted, not polled.
    QSignalSpy progress(sync, SIGNAL(syncInProgressChanged(bool)));
    bool answer = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(sync, "synchronize", Q_RETURN_ARG(bool, answer), Q_ARG(int, 3)));
    EXPECT_TRUE(answer);
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return progress.size() >= 2 && !progress.last().first().toBool(); }, "the synchronisation and its end"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.first().first().toBool()) << "in progress first";
    EXPECT_FALSE(sync->property("syncInProgress").toBool());
    EXPECT_TRUE(sync->property("syncSuccess").toBool());

    EXPECT_FALSE(isMaster());
    ASSERT_TRUE(QMetaObject::invokeMethod(published("MasterSlaveHandler"), "requestForMaster"));
    EXPECT_TRUE(testsupport::waitFor([this] { return isMaster(); }, "the master role"));
    EXPECT_EQ(bridge->masterId(), "ecdis-1");
}

TEST_F(WorkstationsBridgeTest, WithoutABridgeModuleTheWorkstationIsAloneAndMaster)
{
    start({"bridge"});
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_TRUE(testsupport::waitFor([this] { return isMaster(); }, "the master role"));
    EXPECT_EQ(rows(), 1) << "this workstation alone";
}

} // namespace
