#pragma once
// The simulated bridge's NAVTEX module: the received messages, their read marks and the
// reception filter of each frequency, kept in an SQLite file so that they survive restarts.

#include <velmora/navtex/INavtex.h>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <set>

namespace sim {

// The NAVTEX message store. Called from any thread: every operation holds one lock, and each
// calling thread gets an SQLite connection of its own (Qt's connections belong to one thread).
class SimNavtexStore : public velmora::INavtex {
public:
    explicit SimNavtexStore(QString databaseFile);
    ~SimNavtexStore() override;

    bool getHeaders(std::vector<velmora::NavtexMessageHeader>& headers) override;
    bool getMessage(std::uint32_t index, velmora::NavtexMessage& message) override;
    bool markAsRead(std::uint32_t index) override;
    bool deleteMessage(std::uint32_t index) override;
    bool getFilter(int frequency, velmora::NavtexFilter& filter) override;
    bool setFilter(int frequency, velmora::NavtexFilter const& filter) override;
    bool parseCoordinates(std::string const& text, std::vector<QGeoCoordinate>& coordinates) override;

    // Stores a received message as unread, when its frequency's filter accepts its transmitter
    // and subject and the same message (code, frequency, time) is not stored yet; its index is
    // given by the store. True when it was stored.
    bool receive(velmora::NavtexMessage const& message);

    // The filter of a frequency that the operator has not set: every station, every subject.
    static velmora::NavtexFilter acceptAll();

    // Why the store found on the disk was kept aside and started anew (empty when it was not):
    // "<path> is a link, kept as <path>.damaged-<UTC time>".
    QString keptAside() const { return m_keptAside; }
    static bool accepts(velmora::NavtexFilter const& filter, std::string const& code);

private:
    // The calling thread's connection; invalid when the file cannot be opened.
    QSqlDatabase connection();
    QString connectionName() const;
    bool createTables(QSqlDatabase& db);

    QString const m_file;
    QString const m_connectionPrefix;
    std::mutex m_mutex;
    std::set<QString> m_connections;
    QString m_keptAside;
};

// The positions in a NAVTEX text: a latitude followed by a longitude, in degrees and decimal
// minutes, as warnings write them: "59-12.3N 018-45.6E", "5912.3N 01845.6E", "59 12.3N 018 45.6E",
// "59°12.3'N 018°45.6'E". Out-of-range values are skipped.
std::vector<QGeoCoordinate> findNavtexPositions(QString const& text);

class SimNavtex : public INavtexPlugin {
public:
    explicit SimNavtex(QString databaseFile);
    InterfaceInfo const& interfaceInfo() const override;
    std::weak_ptr<velmora::INavtex> getNavtex() override { return m_store; }
    std::shared_ptr<SimNavtexStore> store() const { return m_store; }

private:
    std::shared_ptr<SimNavtexStore> m_store;
};

} // namespace sim
