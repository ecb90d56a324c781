// The remote-assistance page over the model and a stand-in tunnel service: the states it shows,
// controls that work only with service privileges, and the server entries written only when they
// hold an acceptable value and editing ends.

#include "SettingsPagesFixture.h"

#include "sensors/VncModel.h"

#include "SimRemoteAssistance.h"

#include <memory>

namespace {

using sim::SimRemoteAssistance;
using testsupport::waitFor;
using velmora::ecs::gui::VncModel;

class VncPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "the private message bus did not start";
        installGuiStandIn();
        // These two values set what the page shows first: the wait below looks for the firewall's
        // "Disable", and the first test reads the VNC tunnel as "Broken".
        service.properties["vnc_tunnel_status"] = 1;
        service.properties["fw_status"] = 2;
        // The lambda reads m_guiStandIn's isAdminPrivilegesEnabled on every call, so a test that
        // sets that property changes what the model allows without rebuilding it.
        model = std::make_unique<VncModel>(
            nullptr, VncModel::Installation{},
            VncModel::Links{[this] { return m_guiStandIn->property("isAdminPrivilegesEnabled").toBool(); }, {}}, bus.address());
        // The page is created only after this first refresh, so no test reads the texts the page
        // shows before any data has arrived.
        ASSERT_TRUE(waitFor([&] { return model->getFwStatus() == "Disable"; }, "the model's first refresh"));
        // VncModel must be in the context before createPage, because the page's bindings look it
        // up by that name while it loads.
        harness.engine()->rootContext()->setContextProperty("VncModel", model.get());
        createPage(QStringLiteral("OrvaneSettingsPages/VNC.qml"));
    }
    void TearDown() override
    {
        // The page is deleted before VncModel is set to null, so none of its bindings is left to
        // read the cleared property.
        delete m_page;
        m_page = nullptr;
        harness.engine()->rootContext()->setContextProperty("VncModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    // Sets the text first and then emits editingFinished. The page decides at that point whether
    // to write the value to the service.
    void finishEditing(char const* name, QString const& text)
    {
        QObject* field = child(name);
        field->setProperty("text", text);
        EXPECT_TRUE(QMetaObject::invokeMethod(field, "editingFinished"));
    }

    // Declaration order matters here. The bus lives in dir's path, the service talks over the bus,
    // and members are destroyed in reverse, so model goes first and dir goes last.
    testsupport::TempDir dir;
    sim::SimSystemBus bus{dir.path()};
    SimRemoteAssistance service{bus};
    std::unique_ptr<VncModel> model;
};

TEST_F(VncPageTest, ShowsTheServiceStateAndItsMessages)
{
    EXPECT_EQ(text("fwStatus"), "Disable");
    EXPECT_EQ(text("vncStatus"), "Broken");
    EXPECT_EQ(text("sshStatus"), "Closed");
    EXPECT_EQ(text("hostField"), "192.0.2.20");
    EXPECT_EQ(text("loginField"), "assistant");
    EXPECT_EQ(child("portBox")->property("value").toInt(), 22);
    EXPECT_EQ(child("sshPortBox")->property("value").toInt(), 2222);
    // The ports are shown, not only held.
    EXPECT_EQ(child("portBox")->property("displayValue").toString(), "22");
    EXPECT_EQ(child("sshPortBox")->property("displayValue").toString(), "2222");
    // A broken tunnel is not closed: its button closes it.
    EXPECT_EQ(text("vncButton"), "Close VNC tunnel");
    EXPECT_EQ(text("sshButton"), "Open SSH tunnel");
    EXPECT_EQ(child("messageList")->property("count").toInt(), 2);

    service.sendMessage("Tunnel watchdog started");
    ASSERT_TRUE(waitFor([&] { return child("messageList")->property("count").toInt() == 3; }, "the new message"));
    service.properties["vnc_tunnel_status"] = 0;
    service.announceChanged();
    ASSERT_TRUE(waitFor([&] { return text("vncButton") == "Open VNC tunnel"; }, "the page to refresh"));
}

TEST_F(VncPageTest, ControlsWorkOnlyWithServicePrivileges)
{
    EXPECT_FALSE(enabled("vncSettings"));
    // A button can be enabled itself while its parent is disabled. It counts as usable only when
    // both are enabled, so the check takes the pair.
    EXPECT_FALSE(child("vncButton")->property("enabled").toBool() && child("vncButton")->parent()->property("enabled").toBool());
    EXPECT_EQ(text("privilegesButton"), "Service privileges");

    m_guiStandIn->setProperty("isAdminPrivilegesEnabled", true);
    EXPECT_TRUE(enabled("vncSettings"));
    click("vncButton");
    click("restartButton");
    // Clicks reach the service asynchronously, so the test waits for both calls before it compares
    // their order.
    ASSERT_TRUE(waitFor([&] { return service.calls.size() == 2; }, "the service's calls"));
    EXPECT_EQ(service.calls, (QStringList{"closeVncTunnel", "restartUfw"}));
    EXPECT_EQ(text("privilegesButton"), "Cancel privileges");
}

TEST_F(VncPageTest, TheHostIsWrittenOnlyWhenCompleteAndEditingEnds)
{
    m_guiStandIn->setProperty("isAdminPrivilegesEnabled", true);
    // The first host is incomplete, the second holds an octet over 255, and "-x" is refused as a
    // login. None of these three may reach the service.
    finishEditing("hostField", "198.51.10");
    finishEditing("hostField", "198.51.100.300");
    finishEditing("loginField", "-x");
    finishEditing("hostField", "198.51.100.7");
    finishEditing("loginField", "engineer");
    // Waiting for two calls and then comparing the whole list proves that the rejected entries,
    // made earlier, added no call.
    ASSERT_TRUE(waitFor([&] { return service.calls.size() >= 2; }, "the writes"));
    EXPECT_EQ(service.calls, (QStringList{"host=198.51.100.7", "login=engineer"}));
}

} // namespace
