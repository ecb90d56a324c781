#include "BridgeFixture.h"

#include <QFileInfo>

#include <any>

// On an empty root the module creates its settings files, pushes the target settings to the
// chart engine and tells the logbook that no echo sounder is in use.
TEST_F(BridgeTest, SettingsReachTheEngineAndTheLogbookAtStartUp)
{
    start();
    ASSERT_TRUE(waitForScenesReady());

    auto const manager = session().bridge().chartEngine()->manager();
    EXPECT_EQ(manager->ais().journal().calls().size(), 15u);
    EXPECT_EQ(manager->arpa().journal().calls().size(), 9u);
    ASSERT_FALSE(manager->journal().calls().empty());
    EXPECT_EQ(manager->journal().calls().front().first.toString(), "ru-RU");

    auto const dispatcher = session().bridge().dispatcher();
    dispatcher->waitUntilIdle();
    std::vector<int> depthSentences;
    for (auto const& event : dispatcher->sentEvents()) {
        if (event.eventId == 58)
            depthSentences.push_back(std::any_cast<int>(event.payload));
    }
    EXPECT_EQ(depthSentences, std::vector<int>{-1});
    EXPECT_TRUE(QFileInfo::exists(configFolder() + "/ecs.json"));
}
