// The remote-assistance model against a stand-in tunnel service on a private bus: the connection
// messages, the status texts, what the toggles call, the privileges they need, the values the
// setters accept, the message list's length, and what the external devices model hears.

#include "sensors/ExternalDevices.h"
#include "sensors/VncModel.h"

#include <CapturingLogger.h>
#include "SimRemoteAssistance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>

#include <memory>

namespace {

using sim::SimRemoteAssistance;
using testsupport::waitFor;
using velmora::ecs::devices::ExternalDevices;
using velmora::ecs::gui::VncModel;
using velmora::logger::WARNING;

class VncModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "the private message bus did not start";
    }
    // Builds the model with a default installation and links that capture the fixture, so each
    // call reads the current privileged flag and hands out the same devices object. A test can
    // therefore revoke privileges after construction. The spy on changed is made right after the
    // model, so it counts every change from the first refresh on.
    void makeModel()
    {
        model = std::make_unique<VncModel>(
            nullptr, VncModel::Installation{},
            VncModel::Links{[this] { return privileged; }, [this] { return &devices; }}, bus.address());
        changed = std::make_unique<QSignalSpy>(model.get(), &VncModel::changed);
    }
    // The model connected to the service as it is set up, its first refresh done.
    void connect()
    {
        makeModel();
        // The message alone could appear before any properties arrive, so the wait also needs at
        // least one change signal.
        ASSERT_TRUE(waitFor([&] { return model->getMessages().contains("Connected to the service") && changed->count() > 0; },
                            "the model to connect"));
    }
    // Changes the service's state, has it announce the change and waits until the model has
    // settled: the refreshes of earlier announcements (the stand-in announces what its methods did)
    // come back first, so the last one shows the new state.
    void setService(QVariantMap const& values)
    {
        // Only the given keys are overwritten and the rest keep their earlier values. An empty map
        // therefore re-announces the unchanged state, which the tests use as a round trip that
        // flushes calls still in flight.
        for (auto it = values.begin(); it != values.end(); ++it)
            service.properties[it.key()] = it.value();
        int const before = changed->count();
        service.announceChanged();
        ASSERT_TRUE(waitFor([&] { return changed->count() > before; }, "the refresh after the change"));
        // Pumps events in 500 ms windows until one whole window passes with no new change signal.
        // For example, a change arriving 300 ms into a window starts another full window, so each
        // call takes at least 500 ms.
        for (int seen = -1; seen != changed->count();) {
            seen = changed->count();
            QDeadlineTimer const quiet(500);
            while (!quiet.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Waits until the service has recorded that many calls.
    ::testing::AssertionResult serviceGot(int count)
    {
        // At least, not exactly: extra calls pass here, and the tests catch them by comparing the
        // whole call list afterwards.
        return waitFor([&] { return service.calls.size() >= count; }, "the service's calls");
    }

    // Members are built in declaration order: the directory before the bus that lives in it, the
    // bus before the service, and the devices before the spies on them.
    testsupport::TempDir dir;
    sim::SimSystemBus bus{dir.path()};
    SimRemoteAssistance service{bus, false};
    ExternalDevices devices{nullptr};
    QSignalSpy opened{&devices, &ExternalDevices::externalNetworkConnectionOpened};
    QSignalSpy closed{&devices, &ExternalDevices::externalNetworkConnectionClosed};
    // Starts true so that connecting and the service's own refreshes are never refused.
    bool privileged = true;
    std::unique_ptr<VncModel> model;
    std::unique_ptr<QSignalSpy> changed;
};

TEST_F(VncModelTest, WithoutTheServiceTheDefaultsShowAndItsArrivalConnects)
{
    // The service is not registered yet, so these are the model's built-in defaults.
    makeModel();
    EXPECT_EQ(model->getMessages(), QStringList{"Connecting to the service..."});
    EXPECT_EQ(model->getVcnTunnelStatus(), "Closed");
    EXPECT_EQ(model->getSshTunnelStatus(), "Closed");
    EXPECT_EQ(model->getFwStatus(), "Unknown");
    EXPECT_EQ(model->getHost(), "192.0.2.10");
    EXPECT_EQ(model->getPort(), 22);
    EXPECT_EQ(model->getSshPort(), 2222);
    EXPECT_EQ(model->getLogin(), "assistant");
    model->refresh();
    QCoreApplication::processEvents();
    // A refresh with no service on the bus emits nothing, so the count stays at zero.
    EXPECT_EQ(changed->count(), 0) << "no refresh without the service";

    // Set before registration so that the first refresh after the service appears already reads
    // them.
    service.properties["vnc_tunnel_status"] = 2;
    service.properties["host"] = "198.51.100.7";
    service.registerService();
    ASSERT_TRUE(waitFor([&] { return model->getHost() == "198.51.100.7"; }, "the refresh on registration"));
    // The earlier connecting message stays and the new one is appended after it.
    EXPECT_EQ(model->getMessages(), (QStringList{"Connecting to the service...", "Connected to the service"}));
    EXPECT_EQ(model->getVcnTunnelStatus(), "Open");
}

TEST_F(VncModelTest, StatusTextsByCode)
{
    service.registerService();
    connect();
    struct Case { int code; char const* tunnel; char const* firewall; };
    // Each code goes to all three statuses at once. Tunnels and firewall map the same code to
    // different texts, and a code outside a table gives an empty text: 4, 5 and -1 for the
    // tunnels, 5 and -1 for the firewall.
    Case const cases[] = {{0, "Closed", "Enable"}, {1, "Broken", "Broken"}, {2, "Open", "Disable"},
                          {3, "Not installed", "Unknown"}, {4, "", "Not installed"}, {5, "", ""}, {-1, "", ""}};
    for (Case const& c : cases) {
        setService({{"vnc_tunnel_status", c.code}, {"ssh_tunnel_status", c.code}, {"fw_status", c.code}});
        EXPECT_EQ(model->getVcnTunnelStatus(), c.tunnel) << c.code;
        EXPECT_EQ(model->getSshTunnelStatus(), c.tunnel) << c.code;
        EXPECT_EQ(model->getFwStatus(), c.firewall) << c.code;
    }
}

TEST_F(VncModelTest, ATunnelThatIsNotClosedIsClosedByItsToggleAndReportedOpen)
{
    service.registerService();
    connect();
    // Broken (1) and not installed (3) both count as not closed, so toggleVnc asks to close the
    // VNC tunnel. The SSH status is 0, closed, so toggleSsh asks to open that tunnel.
    for (int code : {1, 3}) {
        SCOPED_TRACE(code);
        service.calls.clear();
        setService({{"vnc_tunnel_status", code}, {"ssh_tunnel_status", 0}});
        EXPECT_FALSE(model->getVncCloseState());
        model->toggleVnc();
        model->toggleSsh();
        ASSERT_TRUE(serviceGot(2));
        EXPECT_EQ(service.calls, (QStringList{"closeVncTunnel", "openSshTunnel"}));
    }
    // The devices are told of a VNC opening even though the status text was never "Open".
    ASSERT_GE(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "VNC");
}

TEST_F(VncModelTest, OnlyAnEnabledFirewallCountsAsProtecting)
{
    service.registerService();
    connect();
    struct Case { int code; bool enabled; char const* call; };
    // Only code 0, shown as "Enable", counts as enabled and toggles to disabling. Every other code
    // toggles to enabling, including 2, whose text is "Disable".
    for (Case const& c : {Case{0, true, "disableUfw"}, Case{1, false, "enableUfw"}, Case{2, false, "enableUfw"},
                          Case{3, false, "enableUfw"}, Case{4, false, "enableUfw"}}) {
        SCOPED_TRACE(c.code);
        service.calls.clear();
        setService({{"fw_status", c.code}});
        EXPECT_EQ(model->getFwEnableState(), c.enabled);
        model->toggleFw();
        ASSERT_TRUE(serviceGot(1));
        EXPECT_EQ(service.calls, QStringList{c.call});
    }
}

TEST_F(VncModelTest, TheExternalDevicesHearTheTunnelsAndAnUnprotectedConsole)
{
    service.registerService();
    connect();
    // Both tunnels are closed (0) and the firewall is enabled (0) right after connecting.
    EXPECT_EQ(opened.count(), 0) << "closed tunnels behind an enabled firewall";
    // Dropped so that the counts below cover only the changes made in this test.
    closed.clear();

    setService({{"vnc_tunnel_status", 2}});
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "VNC");
    // Firewall code 2 does not count as protecting, so the devices hear an FW opening.
    setService({{"fw_status", 2}});
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), "FW");
    setService({{"vnc_tunnel_status", 0}, {"fw_status", 0}});
    // Exactly one closing is expected, and it names the firewall.
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "FW");
}

TEST_F(VncModelTest, WithoutServicePrivilegesEverySwitchIsRefusedAndLogged)
{
    service.registerService();
    connect();
    // Revoked after connecting, so the nine calls below are checked against the flag at call time.
    privileged = false;
    model->toggleVnc();
    model->toggleSsh();
    model->toggleFw();
    model->appendExcludeFw();
    model->restartFw();
    model->setHost("198.51.100.7");
    model->setPort(2200);
    model->setSshPort(2300);
    model->setLogin("engineer");
    // A call that went out would be answered within this round trip.
    setService({});
    EXPECT_TRUE(service.calls.isEmpty()) << service.calls.join(", ").toStdString();
    // Each refused operation logs a warning with its own subject.
    for (char const* what : {"the VNC tunnel", "the SSH tunnel", "the firewall", "the firewall exclusion",
                             "the firewall restart", "the assistance server's address", "the assistance server's port",
                             "the SSH tunnel's local port", "the assistance login"})
        EXPECT_TRUE(m_log->contains(WARNING, std::string(what) + " refused without service privileges")) << what;

    // Restoring the flag lets calls through again on the same model, without rebuilding it.
    privileged = true;
    model->appendExcludeFw();
    model->restartFw();
    ASSERT_TRUE(serviceGot(2));
    EXPECT_EQ(service.calls, (QStringList{"appendUfwExclude", "restartUfw"}));
}

TEST_F(VncModelTest, OnlyAcceptableValuesAreWritten)
{
    service.registerService();
    connect();
    // Refused hosts: three parts, an octet over 255, a trailing blank, letters, empty, and five
    // parts.
    for (char const* host : {"198.51.100", "198.51.100.256", "198.51.100.7 ", "a.b.c.d", "", "1.2.3.4.5"})
        model->setHost(host);
    // Both ports refuse 0, 65535 and negatives. The accepted calls below show that 1 and 65534
    // pass.
    for (int port : {0, 65535, -22})
        model->setPort(port), model->setSshPort(port);
    // Refused logins: empty, a leading dash, blanks, and a semicolon. The accepted value below
    // shows that dots and hyphens inside a name pass.
    for (char const* login : {"", "-o ProxyCommand=x", "name with blanks", "a;b"})
        model->setLogin(login);
    setService({});
    EXPECT_TRUE(service.calls.isEmpty()) << service.calls.join(", ").toStdString();

    model->setHost("198.51.100.7");
    model->setPort(65534);
    model->setSshPort(1);
    model->setLogin("svc.engineer-2");
    ASSERT_TRUE(serviceGot(4));
    // Property writes are recorded as key=value, in the order the setters were called.
    EXPECT_EQ(service.calls, (QStringList{"host=198.51.100.7", "port=65534", "ssh_tunnel_port=1", "login=svc.engineer-2"}));
    // The setters only call the service. The cached value is still the one the service held
    // before, which differs from the model's default.
    EXPECT_EQ(model->getHost(), "192.0.2.20") << "the cache changes at the next refresh";
    setService({});
    EXPECT_EQ(model->getHost(), "198.51.100.7");
    EXPECT_EQ(model->getPort(), 65534);
}

TEST_F(VncModelTest, TheMessageListKeepsTheLatest127)
{
    service.registerService();
    connect();
    int const before = changed->count();
    // Two from the model, then 126 from the service: the 128th drops the first.
    for (int i = 1; i <= 126; ++i)
        service.sendMessage(QStringLiteral("message %1").arg(i));
    ASSERT_TRUE(waitFor([&] { return changed->count() == before + 126; }, "the service's messages"));
    QStringList const messages = model->getMessages();
    ASSERT_EQ(messages.size(), 127);
    EXPECT_EQ(messages.first(), "Connected to the service");
    EXPECT_EQ(messages.last(), "message 126");
}

TEST_F(VncModelTest, TheServiceLeavingRestoresTheDefaultsAndTellsTheExternalDevices)
{
    service.properties["vnc_tunnel_status"] = 2;
    // A non-default port, to show that it returns to 22 when the service leaves.
    service.properties["port"] = 2022;
    service.registerService();
    connect();
    // Set up so that the departure has an open VNC tunnel to report closed.
    ASSERT_EQ(opened.count(), 1);

    int const before = changed->count();
    service.unregisterService();
    ASSERT_TRUE(waitFor([&] { return changed->count() > before; }, "the model to notice"));
    // Appended after the earlier messages rather than clearing them.
    EXPECT_EQ(model->getMessages().last(), "Disconnected from service");
    EXPECT_EQ(model->getVcnTunnelStatus(), "Closed");
    EXPECT_EQ(model->getFwStatus(), "Unknown");
    EXPECT_EQ(model->getPort(), 22);
    EXPECT_EQ(model->getHost(), "192.0.2.10");
    // The tunnel went with the service; an unknown firewall counts as not protecting.
    ASSERT_GE(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "VNC");
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), "FW");
}

TEST(VncModelInstallation, TheServerAndLoginComeFromTheInstallationWhenAcceptable)
{
    testsupport::TempDir dir;
    // A directory without the file and an empty path both give the built-in values.
    EXPECT_EQ(VncModel::Installation::read(dir.path()).host, "192.0.2.10");
    EXPECT_EQ(VncModel::Installation::read(QString()).login, "assistant");

    QFile file(dir.filePath("remote_assistance.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Acceptable values in the file override both defaults.
    file.write(R"({"host": "203.0.113.5", "login": "ship42"})");
    file.close();
    VncModel::Installation const read = VncModel::Installation::read(dir.path());
    EXPECT_EQ(read.host, "203.0.113.5");
    EXPECT_EQ(read.login, "ship42");

    auto log = std::make_shared<CapturingLogger>();
    // Reading logs through the global logger, so the test installs a capturing one here and resets
    // it at the end.
    velmora::logger::LOG::m_logger = log;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Neither value passes the same checks the setters apply, so each falls back to its default on
    // its own.
    file.write(R"({"host": "203.0.113", "login": "-x"})");
    file.close();
    VncModel::Installation const refused = VncModel::Installation::read(dir.path());
    EXPECT_EQ(refused.host, "192.0.2.10");
    EXPECT_EQ(refused.login, "assistant");
    EXPECT_TRUE(log->contains(WARNING, "is not an IPv4 address"));
    velmora::logger::LOG::m_logger.reset();
}

} // namespace
