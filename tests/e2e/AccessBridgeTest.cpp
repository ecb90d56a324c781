// Access lock and settings records on the simulated bridge: the module publishes its password
// controller over the host's folder, and the settings owner writes its start-up snapshot into
// the logbook stand-in.

#include "BridgeFixture.h"
#include "SimSiblings.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>

namespace {

using AccessBridgeTest = BridgeTest;

TEST_F(AccessBridgeTest, PasswordFileInTheHostsFolderAndTheStartUpRecord)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* passwords = contextObject("PasswordController");
    ASSERT_NE(passwords, nullptr);
    // Starts at -2 so that an invocation which never sets the return value cannot pass as the
    // answer 1.
    int answer = -2;
    QMetaObject::invokeMethod(passwords, "passwordCheck", Q_RETURN_ARG(int, answer),
                              Q_ARG(QString, ".settingsHash"), Q_ARG(QString, "Wendal=3"));
    EXPECT_EQ(answer, 1);
    // The hash file is looked up in the folder at index 3 of the bridge's application paths.
    QString const hashFile =
        QString::fromStdString(session().bridge().applicationSettings()->getApplicationPaths()[3]) + "/.settingsHash";
    // The salted hash, never the password.
    QFile stored(hashFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray const hash = stored.readAll();
    // The stored bytes are streamed into the failure message, so a wrong format shows what was
    // actually written.
    EXPECT_TRUE(hash.startsWith("pbkdf2-sha256$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains("Wendal=3"));

    auto const logBook = session().bridge().logbook()->logBook();
    // Polled for up to 60 s because the record need not exist yet when the scenes report ready.
    ASSERT_TRUE(testsupport::waitFor([&] { return !logBook->settingsRecords().empty(); },
                                     "the start-up settings record", 60000));
    EXPECT_EQ(logBook->settingsRecords().front().recordType, 4);
    EXPECT_FALSE(logged(velmora::logger::INFO, "Actual settings written").empty());
}

TEST_F(AccessBridgeTest, APaletteChangeSetsTheMonitorBrightnessThroughXrandr)
{
    // A stand-in `xrandr` first on PATH: it lists one primary output and records other calls.
    QString const bin = m_root.filePath("bin");
    QString const calls = m_root.filePath("xrandr-calls");
    QDir().mkpath(bin);
    QFile script(bin + "/xrandr");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nif [ $# -eq 0 ]; then echo 'DP-2 connected primary 1920x1200+0+0'; exit 0; fi\n"
                 "echo \"$*\" >> '" + calls.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The destructor restores the saved PATH, so later tests see the original even if an ASSERT
    // leaves this test early.
    struct PathGuard {
        QByteArray const saved = qgetenv("PATH");
        ~PathGuard() { qputenv("PATH", saved); }
    } const path;
    qputenv("PATH", bin.toUtf8() + ":" + path.saved);

    start();
    ASSERT_TRUE(waitForScenesReady());
    QQmlContext* context = QQmlEngine::contextForObject(session().mainWindow());
    ASSERT_NE(context, nullptr);
    QQmlExpression setNightPalette(context, nullptr,
                                   "Settings.ECS.setSetting(21, 0.3, false); Settings.ECS.setSetting(15, 2, false)");
    setNightPalette.evaluate();
    EXPECT_FALSE(setNightPalette.hasError()) << setNightPalette.error().toString().toStdString();
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            QFile file(calls);
            // The script appends each call's arguments as one line, so only a final line with
            // exactly these arguments passes.
            return file.open(QIODevice::ReadOnly) && file.readAll().endsWith("--output DP-2 --brightness 0.300000\n");
        },
        "the brightness command of the night palette"));
}

} // namespace
