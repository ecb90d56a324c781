// The workstation nodes model and the synchronisation with the master.

#include "WorkstationsFixture.h"

#include <velmora/sync/ISynchronizationPlugin.h>

namespace {

using namespace workstationstest;

TEST_F(WorkstationsTest, RowsShowNotDefinedForEmptyTextsAndTheAddressesInALine)
{
    nodes()->setNodes({Node{"ecdis-2", L"", L"", "", {}, false, 0, ""},
                       Node{"ecdis-3", L"ECDIS.3", L"Aft", "EC0003", {"192.0.2.13", "198.51.100.13"}, true, 0, ""}});
    EXPECT_EQ(role(0, DeviceNodesSettings::NameRole).toString(), "N/D");
    EXPECT_EQ(role(0, DeviceNodesSettings::PlacementRole).toString(), "N/D");
    EXPECT_EQ(role(0, DeviceNodesSettings::SfiRole).toString(), "N/D");
    EXPECT_EQ(role(0, DeviceNodesSettings::IpsRole).toString(), "");
    EXPECT_EQ(role(1, DeviceNodesSettings::IpsRole).toString(), "192.0.2.13, 198.51.100.13, ");
    EXPECT_TRUE(role(1, DeviceNodesSettings::MasterRole).toBool());
    EXPECT_EQ(role(1, DeviceNodesSettings::IdRole).toString(), "ecdis-3");
    EXPECT_FALSE(role(1, Qt::DisplayRole).isValid());
    EXPECT_FALSE(nodes()->index(7).data(DeviceNodesSettings::NameRole).isValid());
    EXPECT_EQ(nodes()->roleNames().value(257), "nameRole");
    EXPECT_EQ(nodes()->roleNames().value(262), "ipsRole");
}

TEST_F(WorkstationsTest, TheSelfNodeShowsThisWorkstation)
{
    withBridge();
    m_bridge->online = {peer("ecdis-3"), peer()};
    sensorSettings().setSetting(SensorSettings::DEVICE_NAME, "ECDIS.1", false);
    ASSERT_TRUE(nodes()->initialize());
    ASSERT_EQ(nodes()->rowCount(), 3);
    EXPECT_EQ(role(0, DeviceNodesSettings::IdRole).toString(), "ecdis-2") << "in key order";
    EXPECT_EQ(role(2, DeviceNodesSettings::IdRole).toString(), "");
    EXPECT_EQ(role(2, DeviceNodesSettings::SfiRole).toString(), "EC1234");
    EXPECT_EQ(role(2, DeviceNodesSettings::NameRole).toString(), "ECDIS.1");
    EXPECT_TRUE(m_log->contains(2, "online node:ecdis-3"));

    sensorSettings().setSetting(SensorSettings::DEVICE_NAME, "ECDIS Øst", false);
    EXPECT_EQ(role(2, DeviceNodesSettings::NameRole).toString(), "ECDIS Øst");
    QSignalSpy reset(nodes(), &QAbstractItemModel::modelReset);
    sensorSettings().setSetting(SensorSettings::VDR_SFI, "VR0002", false);
    EXPECT_EQ(reset.count(), 0) << "another sensor setting leaves the self node";
    m_handler.setIsMaster(true);
    EXPECT_TRUE(role(2, DeviceNodesSettings::MasterRole).toBool());
    systemInfo()->setSfiTalker("II");
    EXPECT_EQ(role(2, DeviceNodesSettings::SfiRole).toString(), "II1234");

    EXPECT_EQ(nodes()->getNodeNamesAndSfies(), (QStringList{"ECDIS.2;EC0002", "ECDIS.2;EC0002"}));
    EXPECT_EQ(nodes()->getNodeNamesAndSfies(false).last(), "ECDIS Øst;II1234");
}

TEST_F(WorkstationsTest, WithoutOnlineNodesTheListShowsThisWorkstation)
{
    nodes()->setMasterSlaveHandler(nullptr);
    EXPECT_FALSE(nodes()->initialize()) << "without the handler";
    nodes()->setMasterSlaveHandler(&m_handler);
    ASSERT_TRUE(nodes()->initialize());
    EXPECT_TRUE(m_log->contains(4, "failed to get online nodes"));
    EXPECT_EQ(nodes()->rowCount(), 1) << "this workstation alone";
    EXPECT_EQ(role(0, DeviceNodesSettings::SfiRole).toString(), "EC1234");
}

TEST_F(WorkstationsTest, MasterChangesAndNodeUpdates)
{
    nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, true, 0, ""},
                       Node{"ecdis-3", L"ECDIS.3", L"Aft", "EC0003", {}, false, 0, ""}});
    ASSERT_EQ(nodes()->rowCount(), 3);
    nodes()->setNewMaster("ecdis-3");
    EXPECT_FALSE(role(0, DeviceNodesSettings::MasterRole).toBool());
    EXPECT_TRUE(role(1, DeviceNodesSettings::MasterRole).toBool());
    nodes()->setNewMaster("");
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(role(row, DeviceNodesSettings::MasterRole).toBool()) << "row " << row << ": a backup";

    QSignalSpy changed(nodes(), &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(nodes()->setNodeInfo(Node{"ecdis-9", L"X", L"Y", "EC0009", {}, true, 0, ""}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(nodes()->setNodeInfo(Node{"ecdis-3", L"ECDIS.3", L"Fore", "EC0003", {}, false, 1, "hw"}));
    EXPECT_EQ(role(1, DeviceNodesSettings::PlacementRole).toString(), "Fore");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(WorkstationsTest, ProgressOfASynchronisation)
{
    QSignalSpy running(sync(), &SyncModel::syncInProgressChanged);
    QSignalSpy success(sync(), &SyncModel::syncSuccessChanged);
    velmora::sync::SyncProcessStatusStruct status;
    status.status = 1;
    sync()->onSyncStatusChanged(status);
    EXPECT_TRUE(sync()->syncInProgress());
    status.status = 2;
    sync()->onSyncStatusChanged(status);
    EXPECT_FALSE(sync()->syncInProgress());
    EXPECT_TRUE(sync()->syncSuccess());
    EXPECT_EQ(running.count(), 2);
    ASSERT_EQ(success.count(), 1);

    running.clear();
    sync()->onSyncStatusChanged(status);
    EXPECT_EQ(success.count(), 2) << "every end is announced";
    EXPECT_EQ(running.count(), 0);

    status.status = 1;
    sync()->onSyncStatusChanged(status);
    status.status = 3;
    sync()->onSyncStatusChanged(status);
    EXPECT_FALSE(sync()->syncSuccess());
    status.status = 3;
    success.clear();
    sync()->onSyncStatusChanged(status);
    ASSERT_EQ(success.count(), 1) << "also when it was false already";
    EXPECT_FALSE(success.at(0).at(0).toBool());

    running.clear();
    EXPECT_TRUE(sync()->setProperty("syncInProgress", false));
    EXPECT_EQ(running.count(), 0);
}

TEST_F(WorkstationsTest, WhatTheMasterOffers)
{
    EXPECT_FALSE(sync()->masterSyncAvailable(0));
    EXPECT_TRUE(m_log->contains(4, "cant get master node info"));
    EXPECT_FALSE(sync()->masterHwidMatch());

    struct Case {
        std::uint64_t flags;
        std::vector<bool> offered; // types 0 to 4
    };
    for (Case const& c : {Case{0, {false, false, false, false, false}}, Case{1, {true, false, true, false, false}},
                          Case{2, {false, true, true, false, false}}, Case{3, {true, true, true, true, false}}}) {
        nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, true, c.flags, "5f3a"}});
        for (int type = 0; type < 5; ++type)
            EXPECT_EQ(sync()->masterSyncAvailable(type), c.offered[std::size_t(type)])
                << "flags " << c.flags << ", type " << type;
    }
    EXPECT_FALSE(sync()->masterHwidMatch());
    systemInfo()->setHwid("5f3a");
    EXPECT_TRUE(sync()->masterHwidMatch());
}

TEST_F(WorkstationsTest, ASynchronisationIsRequestedOnlyWhenTheMasterOffersIt)
{
    nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, true, 1, ""}});
    EXPECT_FALSE(sync()->synchronize(3)) << "the master offers charts only";
    EXPECT_TRUE(sent(68).empty());
    EXPECT_TRUE(sync()->synchronize(0));
    auto const events = sent(68);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(events[0].payload), 0);
    EXPECT_EQ(events[0].identity.source, "");
    app()->setEventDispatcher({});
    EXPECT_FALSE(sync()->synchronize(0)) << "nothing sent without a dispatcher";
}

} // namespace
