#pragma once
// Fixture of the connection profile tests: the program's stand-in NetworkManager with the Ethernet
// ports eth1 and eth2, emptied of profiles before each test, and a profiles model over it whose log
// lines are captured.

#include "service/NetworkConnectionsModel.h"

#include <CapturingLogger.h>
#include <NetworkManagerStandIn.h>
#include <TestSupport.h>

#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/Settings>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <utility>
#include <vector>

namespace networktest {

using Model = velmora::ecs::gui::NetworkConnectionsModel;
using Kind = sim::SimNetworkManager::Profile;
using testsupport::waitFor;

// Made when the program's tests are made: up before NetworkManagerQt is first used.
inline testsupport::NetworkManagerStandIn& standIn = testsupport::networkManagerStandIn();

// The ports eth1 and eth2 (added once), Wi-Fi switched on and no profiles, as NetworkManagerQt sees it.
inline ::testing::AssertionResult resetNetworkManager()
{
    sim::SimNetworkManager& manager = *standIn.manager;
    static bool const portsAdded = [&manager] {
        manager.addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("eth1"));
        manager.addEthernetDevice(QStringLiteral("eth2"), QStringLiteral("eth2"));
        return bool(waitFor([] { return NetworkManager::networkInterfaces().size() >= 2; }, "the Ethernet ports"));
    }();
    if (!portsAdded)
        return ::testing::AssertionFailure() << "no Ethernet ports";
    manager.setSwitch(QStringLiteral("WirelessEnabled"), true);
    for (QString const& path : manager.profiles().keys())
        manager.removeProfile(path);
    return waitFor([] { return NetworkManager::isWirelessEnabled() && NetworkManager::listConnections().isEmpty(); },
                   "Wi-Fi on and no profiles");
}

class NetworkProfilesFixture : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        ASSERT_TRUE(resetNetworkManager());
    }
    void TearDown() override
    {
        m_tester.reset();
        m_model.reset();
        CapturedLogTest::TearDown();
    }

    static sim::SimNetworkManager& manager() { return *standIn.manager; }
    // Adds a profile and waits until NetworkManagerQt knows it; its path.
    static QString add(Kind kind, QString const& name, QString const& argument = {}, QString const& interfaceName = {},
                       QString const& master = {})
    {
        QString const path = manager().addProfile(kind, name, argument, interfaceName, master);
        EXPECT_TRUE(manager().lastError().isEmpty()) << manager().lastError().toStdString();
        EXPECT_TRUE(waitFor([&] { return NetworkManager::findConnection(path) != nullptr; }, "the new profile"));
        return path;
    }
    static QJsonObject const stored(QString const& path) { return manager().profiles().value(path).toObject(); }
    static QString uuidOf(QString const& path)
    {
        return stored(path).value("connection").toObject().value("uuid").toString();
    }
    // The stored profile named name; empty when there is none.
    static QJsonObject const storedByName(QString const& name)
    {
        QJsonObject const all = manager().profiles();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it.value().toObject().value("connection").toObject().value("id").toString() == name)
                return it.value().toObject();
        }
        return {};
    }
    static QStringList storedNames()
    {
        QStringList names;
        for (QJsonValue const& profile : manager().profiles())
            names << profile.toObject().value("connection").toObject().value("id").toString();
        names.sort();
        return names;
    }

    Model& model()
    {
        if (!m_model) {
            m_model = std::make_unique<Model>(nullptr);
            m_model->initialize();
            m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get());
        }
        return *m_model;
    }
    // "type name" of every row, in order.
    QStringList rows()
    {
        QStringList texts;
        for (int row = 0; row < model().rowCount(); ++row) {
            QModelIndex const index = model().index(row);
            texts << index.data(Model::TypeRole).toString() + ' ' + index.data(Model::NameRole).toString();
        }
        return texts;
    }
    ::testing::AssertionResult rowsBecome(QStringList const& expected)
    {
        auto result = waitFor([&] { return rows() == expected; }, "the rows");
        if (!result)
            result << "\nrows: " << rows().join(" | ").toStdString();
        return result;
    }
    int rowOf(QString const& name)
    {
        for (int row = 0; row < model().rowCount(); ++row) {
            if (model().index(row).data(Model::NameRole).toString() == name)
                return row;
        }
        return -1;
    }
    // The log lines that contain fragment, in order.
    std::vector<std::string> logLines(std::string const& fragment) const
    {
        std::vector<std::string> found;
        for (auto const& [severity, line] : m_log->lines()) {
            if (line.find(fragment) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
    bool logMentions(std::string const& fragment) const { return !logLines(fragment).empty(); }

    std::unique_ptr<Model> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace networktest
