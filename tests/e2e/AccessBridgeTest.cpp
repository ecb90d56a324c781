// Access lock and settings records on the simulated bridge: the module publishes its password
// controller over the host's folder, and the settings owner writes its start-up snapshot into
// the logbook stand-in.

#include "BridgeFixture.h"
#include "SimSiblings.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

class AccessBridgeTest : public BridgeTest {
protected:
    QObject* contextObject(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
        return context ? context->contextProperty(name).value<QObject*>() : nullptr;
    }
};

TEST_F(AccessBridgeTest, PasswordFileInTheHostsFolderAndTheStartUpRecord)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* passwords = contextObject("PasswordController");
    ASSERT_NE(passwords, nullptr);
    int answer = -2;
    QMetaObject::invokeMethod(passwords, "passwordCheck", Q_RETURN_ARG(int, answer),
                              Q_ARG(QString, ".settingsHash"), Q_ARG(QString, "Wendal=3"));
    EXPECT_EQ(answer, 1);
    QString const hashFile =
        QString::fromStdString(session().bridge().applicationSettings()->getApplicationPaths()[3]) + "/.settingsHash";
    EXPECT_EQ(QFile(hashFile).size(), 32);

    auto const logBook = session().bridge().logbook()->logBook();
    ASSERT_TRUE(testsupport::waitFor([&] { return !logBook->settingsRecords().empty(); },
                                     "the start-up settings record", 20000));
    EXPECT_EQ(logBook->settingsRecords().front().recordType, 4);
    EXPECT_FALSE(logged(velmora::logger::INFO, "Actual settings writed").empty());
}

} // namespace
