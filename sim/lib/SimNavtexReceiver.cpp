/*
 * Turns a text file of NAVTEX sample messages into message records and feeds them to the store one
 * by one on a timer, sending a dispatcher event for each one stored. load reads the file,
 * normalizes line endings and hands it to parse, which runs a three-state machine (header, ZCZC
 * line, body up to NNNN) and stops at the first malformed line, keeping the messages before it.
 * The receiver is built with the parsed messages; start schedules the first one, then a repeating
 * timer calls receiveNext until the list runs out.
 */
#include "SimNavtexReceiver.h"

#include "SimEventDispatcher.h"
#include "SimNavtex.h"

#include "GuardedPaths.h"

#include <velmora/event_dispatch/Events.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace sim {

namespace {

// Far more than a day of a station's messages takes.
constexpr qint64 kMaxSamplesBytes = 16 << 20;

struct Frequency {
    char const* text;
    velmora::NavtexMessageFrequency value;
};
Frequency const kFrequencies[] = {{"0", velmora::NotOverAir},
                                  {"490", velmora::Frequency490kHz},
                                  {"518", velmora::Frequency518kHz},
                                  {"4209.5", velmora::Frequency4209_5kHz}};

// Reads "MESSAGE frequency time status" into the header; an empty text when it holds, else why not.
QString readHeaderLine(QStringList const& fields, velmora::NavtexMessage& message)
{
    if (fields.size() != 4)
        return QStringLiteral("expected MESSAGE frequency time status");
    bool known = false;
    // Matches the frequency field exactly against the table's texts, so "4209.5" is accepted but
    // "4209.50" is not.
    for (Frequency const& frequency : kFrequencies) {
        if (fields[1] == QLatin1String(frequency.text)) {
            message.frequency = frequency.value;
            known = true;
        }
    }
    if (!known)
        return "unknown frequency " + fields[1];
    // The time must be ISO 8601; it is stored as seconds since the Unix epoch.
    QDateTime const time = QDateTime::fromString(fields[2], Qt::ISODate);
    if (!time.isValid())
        return "bad time " + fields[2];
    message.dateTime = time.toSecsSinceEpoch();
    if (fields[3] != QLatin1String("valid") && fields[3] != QLatin1String("invalid"))
        return "status must be valid or invalid, not " + fields[3];
    message.valid = fields[3] == QLatin1String("valid");
    return {};
}

} // namespace

NavtexSamples NavtexSamples::parse(QString const& text, QString const& fileName)
{
    NavtexSamples samples;
    // The states go Header, then Start (the ZCZC line), then Body, then back to Header after NNNN.
    enum class Expect { Header, Start, Body } expect = Expect::Header;
    velmora::NavtexMessage message;
    QStringList body;
    QStringList const lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString const line = lines[i].trimmed();
        // Errors read "file:line: reason", with line numbers counted from 1.
        auto const fail = [&](QString const& reason) {
            samples.errors << QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(reason);
        };
        // Body lines are taken before the blank-line and # checks, so blank lines and lines
        // starting with # inside a body stay in the text.
        if (expect == Expect::Body) {
            if (line == QLatin1String("NNNN")) {
                message.body = body.join('\n').toStdString();
                samples.messages.push_back(message);
                expect = Expect::Header;
            } else {
                body << lines[i].trimmed();
            }
            continue;
        }
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList const fields = line.split(' ', Qt::SkipEmptyParts);
        if (expect == Expect::Header) {
            message = velmora::NavtexMessage{};
            // fields is never empty here, because blank lines were skipped above.
            QString const error = fields.first() == QLatin1String("MESSAGE")
                                      ? readHeaderLine(fields, message)
                                      : QStringLiteral("expected MESSAGE");
            if (!error.isEmpty()) {
                fail(error);
                // Parsing stops at the first error; messages completed before it are kept in
                // samples.
                return samples;
            }
            expect = Expect::Start;
        } else {
            // A code is two capital letters and two digits, such as KA01.
            static QRegularExpression const code(QStringLiteral("^[A-Z][A-Z][0-9][0-9]$"));
            if (fields.size() != 2 || fields[0] != QLatin1String("ZCZC") || !code.match(fields[1]).hasMatch()) {
                fail(QStringLiteral("expected ZCZC and a code such as KA01"));
                return samples;
            }
            message.code = fields[1].toStdString();
            body.clear();
            expect = Expect::Body;
        }
    }
    // Text that ends inside a message adds one error and drops that message.
    if (expect != Expect::Header)
        samples.errors << fileName + ": the last message does not end with NNNN";
    return samples;
}

NavtexSamples NavtexSamples::load(QString const& fileName)
{
    // Read as the bridge reads its own files: a pipe given here would hold the start in its open.
    QByteArray bytes;
    if (velmora::ecs::ReadFailure const failure =
            velmora::ecs::readWholeFile(fileName, velmora::ecs::FileOrigin::Root, kMaxSamplesBytes, bytes);
        failure != velmora::ecs::ReadFailure::None) {
        NavtexSamples samples;
        // A read failure gives one error and no messages.
        samples.errors << fileName + ": " + velmora::ecs::readFailureText(failure);
        return samples;
    }
    // CRLF endings become LF before the text is split on '\n'.
    return parse(QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), fileName);
}

QString SimNavtexReceiver::sampleFile()
{
    // The path comes from the SIM_NAVTEX_SAMPLES macro.
    return QStringLiteral(SIM_NAVTEX_SAMPLES);
}

SimNavtexReceiver::SimNavtexReceiver(std::shared_ptr<SimNavtexStore> store,
                                     std::shared_ptr<SimEventDispatcher> dispatcher,
                                     std::vector<velmora::NavtexMessage> messages)
    : m_store(std::move(store)), m_dispatcher(std::move(dispatcher)), m_messages(std::move(messages))
{
    connect(&m_timer, &QTimer::timeout, this, &SimNavtexReceiver::receiveNext);
}

void SimNavtexReceiver::start(int firstMs, int intervalMs)
{
    // Restarts from the first message, so calling start again replays the whole list.
    m_next = 0;
    // The one-shot timer delivers the first message after firstMs; only then does the repeating
    // timer start, so the second message follows intervalMs later.
    QTimer::singleShot(firstMs, this, [this, intervalMs] {
        receiveNext();
        m_timer.start(intervalMs);
    });
}

void SimNavtexReceiver::receiveNext()
{
    // Once every message has been delivered the timer stops, and later timeouts do nothing.
    if (m_next >= m_messages.size()) {
        m_timer.stop();
        return;
    }
    // A message that the filter refuses, or that is already stored, sends no event, but the index
    // still moves past it.
    if (m_store->receive(m_messages[m_next]))
        m_dispatcher->send(int(velmora::event_dispatch::NavtexMessageReceived), std::any{},
                           {velmora::event_dispatch::EventIdentity::empty().timestamp, 0, "navtex"});
    ++m_next;
}

} // namespace sim
