// The system information model reads and sets the data server's talker, and the sentences follow.

#include "DataServerFixture.h"

#include "app/Wiring.h"
#include "service/SystemInfoModel.h"
#include "vessel/AisModel.h"

namespace {

using namespace datatest;
using velmora::ecs::gui::SystemInfoModel;

// Without a data server the model reports "EI". Once followTalker wires it to the server, it reads
// the server's "EC". The spies are made after the wiring, so only the changes that follow are
// counted.
TEST_F(DataServerTest, TheSystemInformationModelSetsTheTalkerOfEverySentence)
{
    SystemInfoModel model(nullptr);
    EXPECT_EQ(model.sfiTalker(), "EI") << "without a data server";
    velmora::ecs::wiring::followTalker(model, m_server.get());
    QSignalSpy serverChanged(m_server.get(), &DataServer::talkerChanged);
    QSignalSpy modelChanged(&model, &SystemInfoModel::sfiTalkerChanged);
    EXPECT_EQ(model.sfiTalker(), "EC");

    model.setSfiTalker("II");
    EXPECT_EQ(m_server->talker, "II");
    EXPECT_EQ(serverChanged.count(), 1);
    EXPECT_EQ(modelChanged.count(), 1);

    // These are refused: empty, one letter, three letters, a lower-case letter with a digit, and a
    // comma. Neither the server's talker nor its signal count moves.
    for (QString const refused : {"", "I", "IIX", "i1", "I,"})
        model.setSfiTalker(refused);
    EXPECT_EQ(m_server->talker, "II");
    EXPECT_EQ(serverChanged.count(), 1);
    EXPECT_TRUE(m_log->contains(3, "Talker refused: I,"));

    m_manager->setSensorConfigs({config(SensorType::BNWAS, "bnwas-1")});
    setNow(kMinuteStart + 16);
    m_server->registerOperatorAction();
    ASSERT_EQ(m_manager->writtenSentences().size(), 1u);
    // The sentence's first six characters are "$", the talker, then "EVE". With "II" set, the
    // BNWAS operator action comes out as "$IIEVE".
    EXPECT_EQ(m_manager->writtenSentences()[0].content.substr(0, 6), "$IIEVE");
}

TEST_F(DataServerTest, TheAisModelAsksForAnImmediateSend)
{
    velmora::ecs::gui::AisModel model;
    model.sendDataToAisDevices();
    // No data server exists here, so the send request is logged at severity 4 instead of reaching
    // any device.
    EXPECT_TRUE(m_log->contains(4, "data server is nullptr")) << "the application has no data server here";
}

} // namespace
