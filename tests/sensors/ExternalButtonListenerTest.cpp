// The hardware button listener: datagrams sent over loopback arrive as texts of at most 20 bytes,
// from listed senders only and no more than a few a second.

#include "CapturingLogger.h"
#include "TestSupport.h"
#include "sensors/ExternalButtonListener.h"

#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>

#include <boost/system/system_error.hpp>

#include <memory>

namespace {

class ExternalButtonListenerTest : public CapturedLogTest {
protected:
    // Creates a listener with the given options, or the defaults when none are given, and appends
    // each text it emits to m_texts. Because the slot's context object is m_receiver, the texts
    // are only appended while the test's event loop runs. The caller owns the listener, so each
    // test decides when its socket and thread end.
    std::unique_ptr<ExternalButtonListener> listen(ExternalButtonListener::Options options = {})
    {
        auto listener = std::make_unique<ExternalButtonListener>(nullptr, options);
        QObject::connect(listener.get(), &ExternalButtonListener::receivedSignal, &m_receiver,
                         [this](QString const& text) { m_texts.append(text); });
        return listener;
    }
    void send(QByteArray const& datagram, int port, char const* from = "127.0.0.1")
    {
        QUdpSocket socket;
        ASSERT_TRUE(socket.bind(QHostAddress(QString::fromLatin1(from)), 0));
        ASSERT_EQ(socket.writeDatagram(datagram, QHostAddress::LocalHost, quint16(port)), datagram.size());
    }

    QObject m_receiver; // lives on the test's thread: texts arrive queued
    // Texts in arrival order. A test clears this list before each case whose text it waits for.
    QStringList m_texts;
};

TEST_F(ExternalButtonListenerTest, ADatagramArrivesAsTheTextOfItsFirstTwentyBytes)
{
    struct Case {
        QByteArray datagram;
        QString text;
    };
    // The 25 bytes are cut to their first 20. Embedded NUL bytes are kept, so that text is 11
    // characters long. An empty datagram still arrives as an empty text, and a short text passes
    // whole.
    Case const cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {QByteArray("BRIGHT_UP\0\0", 11), QString("BRIGHT_UP") + QChar(0) + QChar(0)},
        {QByteArray(), QString()},
        {"PWR_PRESSED", "PWR_PRESSED"},
    };
    auto const listener = listen();
    for (Case const& c : cases) {
        m_texts.clear();
        send(c.datagram, listener->port());
        // The first text after the clear is this case's text, since each case sends only one
        // datagram.
        ASSERT_TRUE(testsupport::waitFor([&] { return !m_texts.isEmpty(); }, "the datagram's text"));
        EXPECT_EQ(m_texts.first(), c.text);
        // Sizes are compared separately so that a text cut at its first NUL byte is caught. The
        // datagram is printed on failure.
        EXPECT_EQ(m_texts.first().size(), c.text.size()) << c.datagram.toStdString();
    }
}

TEST_F(ExternalButtonListenerTest, DatagramsOfUnlistedSendersAreDroppedAndLogged)
{
    auto const listener = listen();
    // The unlisted datagram is sent first. By the time the listed sender's text is seen, the
    // earlier datagram has been handled, so the list must hold BRIGHT_UP alone.
    send("PWR_PRESSED", listener->port(), "127.0.0.2");
    send("BRIGHT_UP", listener->port());
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_texts.isEmpty(); }, "the listed sender's text"));
    EXPECT_EQ(m_texts, QStringList{"BRIGHT_UP"});
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "unlisted sender 127.0.0.2 dropped"));
}

TEST_F(ExternalButtonListenerTest, AFloodIsCutToAFewTextsASecond)
{
    ExternalButtonListener::Options options;
    // With a limit of 3 a second, 30 back-to-back sends must produce a warning naming the limit
    // and fewer than 30 texts.
    options.maxPerSecond = 3;
    auto const listener = listen(options);
    for (int i = 0; i < 30; ++i)
        send("BRIGHT_UP", listener->port());
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return m_log->contains(velmora::logger::WARNING, "beyond 3 a second dropped"); },
        "the flood's log line"));
    ASSERT_TRUE(testsupport::waitFor([&] { return m_texts.size() >= 3; }, "the first texts"));
    // One more round of events lets any queued texts beyond the first three be appended before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_LT(m_texts.size(), 30);
}

TEST_F(ExternalButtonListenerTest, DestroyingTheListenerEndsItsThreadAndFreesThePort)
{
    int port = 0;
    {
        auto const listener = listen();
        // The first listener is destroyed at the end of this block. The second asks for the same
        // port explicitly, so it can only receive if the first released it.
        port = listener->port();
    }
    ExternalButtonListener::Options options;
    options.port = port;
    auto const again = listen(options);
    send("BRIGHT_DOWN", again->port());
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_texts.isEmpty(); }, "the text on the freed port"));
    EXPECT_EQ(m_texts, QStringList{"BRIGHT_DOWN"});
}

TEST_F(ExternalButtonListenerTest, AnAddressThatIsNotIPv4Throws)
{
    ExternalButtonListener::Options options;
    // A host name, not an IPv4 literal, so the constructor throws instead of resolving it.
    options.address = "bridge-console";
    EXPECT_THROW(ExternalButtonListener(nullptr, options), boost::system::system_error);
}

TEST_F(ExternalButtonListenerTest, TheInstallationFileNamesTheListener)
{
    struct Case {
        char const* content; // nullptr: no file
        bool listener;
        std::string address;
        int port;
        std::vector<std::string> senders;
    };
    Case const cases[] = {
        {nullptr, false, "", 0, {}},
        {R"({"port": 5050})", true, "127.0.0.1", 5050, {"127.0.0.1"}},
        {R"({"address": "10.0.0.2", "port": 5051, "senders": ["10.0.0.7", "10.0.0.8"]})", true, "10.0.0.2",
         5051, {"10.0.0.7", "10.0.0.8"}},
        {R"({"address": "10.0.0.2"})", false, "", 0, {}},
        {R"({"port": 70000})", false, "", 0, {}},
        {R"({"port": "5050"})", false, "", 0, {}},
        {R"({"port": 5050, "address": "console.local"})", false, "", 0, {}},
        {R"({"port": 5050, "senders": ["10.0.0.7", "any"]})", false, "", 0, {}},
        {"not json", false, "", 0, {}},
    };
    for (Case const& c : cases) {
        // Each case gets a fresh directory, so a file written in an earlier case cannot be found
        // in a case without a file.
        testsupport::TempDir dir;
        QString const path = dir.filePath(ExternalButtonListener::kInstallationFileName);
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        ExternalButtonListener::Options options;
        ASSERT_EQ(ExternalButtonListener::readOptions(path, options), c.listener) << (c.content ? c.content : "no file");
        // When readOptions returns false, the options are not checked.
        if (!c.listener)
            continue;
        EXPECT_EQ(options.address, c.address) << c.content;
        EXPECT_EQ(options.port, c.port) << c.content;
        EXPECT_EQ(options.senders, c.senders) << c.content;
    }
}

TEST_F(ExternalButtonListenerTest, OnlyTheThreeButtonTextsAreButtons)
{
    for (char const* text : {"PWR_PRESSED", "BRIGHT_UP", "BRIGHT_DOWN"})
        EXPECT_TRUE(ExternalButtonListener::isButtonText(text)) << text;
    // Lower case, a trailing space, an empty text and a trailing NUL all fail, so only the exact
    // texts count.
    for (QString const& text : {QString("bright_up"), QString("BRIGHT_UP "), QString(), QString("BRIGHT_UP") + QChar(0)})
        EXPECT_FALSE(ExternalButtonListener::isButtonText(text)) << text.toStdString();
}

} // namespace
