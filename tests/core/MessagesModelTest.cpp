// Operator messages: ageing on the one-second tick, the newest timed message shown, permanent
// messages in key order, and the hand-over from other threads through the GUI shell.

#include "TestSupport.h"
#include "gui/MessagesModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using velmora::ecs::gui::MessagesModel;

namespace {

class MessagesModelTest : public testsupport::Test {
protected:
    // Each call runs one ageing step synchronously, without waiting for the model's timer; the
    // first test shows that one call raises a message's age by one.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_model.checkMessageTimeout();
    }
    // Returns the text of every showMessage emission in order, so an empty string in the list
    // marks the point where the strip was cleared.
    QStringList shown() const
    {
        QStringList texts;
        for (auto const& args : m_shown)
            texts << args.at(0).toString();
        return texts;
    }
    QList<int> ages() const
    {
        QList<int> values;
        for (auto const& args : m_ages)
            values << args.at(0).toInt();
        return values;
    }

    // Declared before the two spies, so it is constructed first and the spies connect to a live
    // model.
    MessagesModel m_model;
    QSignalSpy m_shown{&m_model, &MessagesModel::showMessage};
    QSignalSpy m_ages{&m_model, &MessagesModel::messageTimeChanged};
};

// The expectations fix the default lifetime at 15 ticks: ticks 1 to 14 report ages 1 to 14 and
// show nothing new, and the fifteenth shows an empty string instead of reporting age 15.
TEST_F(MessagesModelTest, AMessageAgesOnEveryTickAndExpiresAtItsLifetime)
{
    m_model.addMessage("Route saved");
    EXPECT_EQ(shown(), QStringList{"Route saved"});
    // Adding a message shows it at once but reports no age until the first tick.
    EXPECT_TRUE(m_ages.isEmpty());
    EXPECT_TRUE(m_model.isTimerActive());

    ticks(14);
    QList<int> expected;
    for (int i = 1; i <= 14; ++i)
        expected << i;
    EXPECT_EQ(ages(), expected);
    EXPECT_EQ(shown().size(), 1);

    ticks(1);
    EXPECT_EQ(shown(), (QStringList{"Route saved", ""}));
    EXPECT_EQ(ages().size(), 14);
    EXPECT_FALSE(m_model.isTimerActive());
    // On expiry of the last message the tick counter resets to 0 along with stopping the timer.
    EXPECT_EQ(m_model.tick(), 0u);
}

TEST_F(MessagesModelTest, WhenTheNewerMessageExpiresTheOlderIsShownWithItsAge)
{
    m_model.addMessage("Chart updated", 60);
    ticks(5);
    m_model.addMessage("Anchor watch on", 15);
    // Cleared so that the last recorded age comes from ticks after the second message was added.
    m_ages.clear();
    ticks(15);
    EXPECT_EQ(shown(), (QStringList{"Chart updated", "Anchor watch on", "Chart updated"}));
    // 20 = 5 ticks before the second message + 15 ticks until it expired, so the hidden older
    // message kept ageing the whole time.
    EXPECT_EQ(ages().last(), 20);
    EXPECT_EQ(m_model.messageCount(), 1);
}

// After 15 ticks "First" expires while "Second" is still on show, and showMessage fires again with
// "Second" even though the strip already displayed it.
TEST_F(MessagesModelTest, TheExpiryOfAnOlderMessageRepeatsTheNewestText)
{
    m_model.addMessage("First", 15);
    m_model.addMessage("Second", 60);
    ticks(15);
    EXPECT_EQ(shown(), (QStringList{"First", "Second", "Second"}));
    EXPECT_EQ(ages().last(), 15);
}

// With lifetime 0 the first tick removes the message before any age is reported.
TEST_F(MessagesModelTest, ALifetimeOfZeroEndsOnTheNextTick)
{
    m_model.addMessage("Blink", 0);
    ticks(1);
    EXPECT_EQ(shown(), (QStringList{"Blink", ""}));
    EXPECT_TRUE(m_ages.isEmpty());
}

TEST_F(MessagesModelTest, RemoveNewestShowsTheOlderThenEmptiesAndStops)
{
    m_model.removeNewestMessage(); // nothing to remove: no signal
    EXPECT_TRUE(m_shown.isEmpty());

    m_model.addMessage("Older");
    m_model.addMessage("Newer");
    ticks(3);
    // After three ticks the older message is still alive, so the timer keeps running once the
    // newer one is gone.
    m_model.removeNewestMessage();
    EXPECT_EQ(shown().last(), "Older");
    EXPECT_TRUE(m_model.isTimerActive());
    m_model.removeNewestMessage();
    EXPECT_EQ(shown().last(), "");
    EXPECT_FALSE(m_model.isTimerActive());
    EXPECT_EQ(m_model.tick(), 0u);
    // The count is taken here so that removing from an empty model can be shown to emit nothing.
    int const shownBefore = m_shown.size();
    m_model.removeNewestMessage();
    EXPECT_EQ(m_shown.size(), shownBefore);
}

TEST_F(MessagesModelTest, MessagesArrivingFasterThanOnceASecondStillAge)
{
    // A message every 300 ms for 2.4 s: the running timer keeps ticking.
    for (int i = 0; i < 8; ++i) {
        m_model.addMessage(QString("Message %1").arg(i), 60);
        QTest::qWait(300);
    }
    // A tick of at least 1 and at least one recorded age show that the real timer reached
    // checkMessageTimeout while new messages kept arriving.
    EXPECT_TRUE(testsupport::waitFor([&] { return m_model.tick() >= 1; }, "a tick"));
    EXPECT_FALSE(m_ages.isEmpty());
}

TEST_F(MessagesModelTest, PermanentMessagesAreListedInKeyOrderAndRemovedByKey)
{
    QSignalSpy changed(&m_model, &MessagesModel::permanentMessagesListChanged);
    m_model.addPermanentMessage("fixScale", "Fixed scale 1:25000");
    m_model.addPermanentMessage("Service privileges", "Service privileges: 59 min");
    // Key order puts "Service privileges" first: its uppercase 'S' (code 0x53) sorts before the
    // lowercase 'f' (0x66) of "fixScale".
    EXPECT_EQ(m_model.permanentMessagesList(),
              (QStringList{"Service privileges: 59 min", "Fixed scale 1:25000"}));
    EXPECT_EQ(changed.count(), 2);

    m_model.addPermanentMessage("fixScale", "Fixed scale 1:25000"); // same text: no change
    EXPECT_EQ(changed.count(), 2);
    // Replacing the text under an existing key emits once and keeps the entry at its key's
    // position.
    m_model.addPermanentMessage("Service privileges", "Service privileges: 58 min");
    EXPECT_EQ(m_model.permanentMessagesList().first(), "Service privileges: 58 min");
    EXPECT_EQ(changed.count(), 3);

    m_model.removePermanentMessage("unknown");
    EXPECT_EQ(changed.count(), 3);
    m_model.removePermanentMessage("Service privileges");
    EXPECT_EQ(m_model.permanentMessagesList(), QStringList{"Fixed scale 1:25000"});
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(MessagesModelTest, TheMetaObjectOffersTheOperationsToQml)
{
    QMetaObject const* meta = m_model.metaObject();
    for (char const* signature :
         {"showMessage(QString)", "messageTimeChanged(int)", "permanentMessagesListChanged()",
          "addMessage(QString,int)", "addMessage(QString)", "removeNewestMessage()",
          "addPermanentMessage(QString,QString)", "removePermanentMessage(QString)"})
        EXPECT_GE(meta->indexOfMethod(signature), 0) << signature;
}

} // namespace
