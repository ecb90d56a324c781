// The logbook window on the simulated bridge: the sentences that the sailing ship's sensors send
// reach the sentences table after "Update".

#include "BridgeFixture.h"
#include "QuickItems.h"

#include <QAbstractItemModel>
#include <QQuickItem>

using LogbookBridgeTest = BridgeTest;

TEST_F(LogbookBridgeTest, SentencesOfTheSimulatedSensorsAppearAfterUpdate)
{
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    auto* sentences = qobject_cast<QAbstractItemModel*>(contextObject("LogbookSentencesModel"));
    ASSERT_NE(sentences, nullptr);
    EXPECT_NE(contextObject("LogbookENCModel"), nullptr);
    EXPECT_NE(contextObject("LogbookSettingsModel"), nullptr);
    EXPECT_TRUE(logged(4, "Failed create logbook sentences model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook ENC model").empty());
    EXPECT_TRUE(logged(4, "Failed create logbook settings model").empty());

    QObject* gui = contextObject("Gui");
    ASSERT_NE(gui, nullptr);
    QMetaObject::invokeMethod(gui, "openWidget", Q_ARG(QString, "Logbook"));
    QQuickItem* root = session().mainWindow()->contentItem();
    // The main window's page "Logbook" holds the logbook window of the same name.
    QQuickItem* logbook = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return (logbook = testsupport::findItem(testsupport::findItem(root, "Logbook"), "Logbook")) != nullptr; },
        "the logbook window"));
    QMetaObject::invokeMethod(logbook, "loadPage", Q_ARG(QVariant, 6));
    QQuickItem* update = testsupport::findItem(logbook, "logbookUpdateButton");
    ASSERT_NE(update, nullptr);
    auto const sentencesListed = [&] {
        QMetaObject::invokeMethod(update, "clicked");
        QModelIndex const first = sentences->index(0, 0);
        QString const sentence = first.data(266).toString();
        return sentences->rowCount() > 0 && (sentence.startsWith('$') || sentence.startsWith('!'))
            && !first.data(262).toString().isEmpty(); // with the sensor's name
    };
    EXPECT_TRUE(testsupport::waitFor(sentencesListed, "the sensors' sentences in the table", 20000));
}
