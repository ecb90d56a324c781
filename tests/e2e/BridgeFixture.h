#pragma once
// Runs the module on the simulated bridge inside the test program: the real library loaded
// through its entry points, the stand-in modules behind their identifiers.

#include "HostSession.h"
#include "TestSupport.h"

#include <QQuickWindow>

#include <memory>
#include <string>

class BridgeTest : public testsupport::Test {
protected:
    static void SetUpTestSuite() { sim::SceneFBO::registerQmlType(); }

    void SetUp() override;
    void TearDown() override;

    // Starts the module with the named sibling modules left out; with `sail` the simulated ship
    // sails and its sensors (the radio among them) publish; with `backupStation` the bridge module
    // starts with the second workstation as master.
    sim::HostSession& start(QStringList const& without = {}, bool sail = false, bool backupStation = false);
    sim::HostSession& session() { return *m_session; }
    sim::SimLogger& logger() { return *m_session->bridge().logger(); }
    // Lines at this severity whose text contains the fragment.
    std::vector<sim::LoggedLine> logged(int severity, std::string const& fragment);
    ::testing::AssertionResult waitForScenesReady();
    // The bridge installs licence texts, so the agreement blocks the window at start: agree to it.
    ::testing::AssertionResult agreeToLicence();
    // Whether the window's shut-down dialog is shown.
    bool offDialogShown();
    // Opens the window's main menu, whose buttons are made when it first opens; null without a window.
    QQuickItem* openMainMenu();
    QString configFolder() const;
    // An object the module published to the main window's QML context, or null.
    QObject* contextObject(char const* name);
    // Replays an NMEA capture (written to that file below the root) at that many lines a second
    // instead of the sailing ship, and waits until the module was handed its last line.
    void replayCapture(QString const& fileName, std::string const& capture, double linesPerSecond);
    // Starts that replay and returns at once: the capture goes on while the test acts.
    void startCapture(QString const& fileName, std::string const& capture, double linesPerSecond);
    // Opens the settings panel on the page `page` of the group `group`, as the menu does; false
    // when the panel or the page is not there.
    bool openSettingsPage(QString const& group, QString const& page);

    testsupport::TempDir m_root;
    std::unique_ptr<sim::HostSession> m_session;
};
