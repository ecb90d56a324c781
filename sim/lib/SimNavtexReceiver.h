#pragma once
// The simulated NAVTEX receiver: takes the messages of a text file one after another, stores
// each one that its frequency's filter accepts and announces it with event 70, as the NAVTEX
// module does on a bridge. The file, readable and writable by a person:
//
//   # comment
//   MESSAGE 518 2026-12-12T06:30Z valid
//   ZCZC KA01
//   ...the text...
//   NNNN
//
// The frequency is 490, 518, 4209.5 or 0 (not over the air), the time is UTC, the status "valid"
// or "invalid"; the code after ZCZC is transmitter, subject and a two-digit serial number.

#include <velmora/navtex/INavtex.h>

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace sim {

class SimEventDispatcher;
class SimNavtexStore;

struct NavtexSamples {
    std::vector<velmora::NavtexMessage> messages;
    QStringList errors; // "file:line: reason"

    static NavtexSamples parse(QString const& text, QString const& fileName);
    static NavtexSamples load(QString const& fileName);
};

// Lives on the thread of the Qt event loop.
class SimNavtexReceiver : public QObject {
public:
    // The sample messages that come with the simulated bridge.
    static QString sampleFile();

    SimNavtexReceiver(std::shared_ptr<SimNavtexStore> store, std::shared_ptr<SimEventDispatcher> dispatcher,
                      std::vector<velmora::NavtexMessage> messages);
    // Receives the first message after firstMs, the next ones every intervalMs.
    void start(int firstMs, int intervalMs);

private:
    void receiveNext();

    std::shared_ptr<SimNavtexStore> m_store;
    std::shared_ptr<SimEventDispatcher> m_dispatcher;
    std::vector<velmora::NavtexMessage> m_messages;
    std::size_t m_next = 0;
    QTimer m_timer;
};

} // namespace sim
