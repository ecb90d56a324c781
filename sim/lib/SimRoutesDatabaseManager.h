#pragma once
// The routes module's manager: the PostgreSQL store and, through it, the route files.

#include "SimRoutesDatabase.h"

#include <velmora/routes/IRoutes.h>

#include <memory>
#include <mutex>

namespace sim {

class SimRoutesDatabaseManager : public IRoutesDatabaseManager {
public:
    // With a sample folder, an empty database is filled with the RTZ files found there, each under
    // its file stem as key.
    explicit SimRoutesDatabaseManager(RoutesDatabaseSettings settings, QString sampleFolder = {});

    // The store once its server answered and its schema is made; expired while the server does
    // not answer (asked again on the next call).
    std::weak_ptr<IRoutesDatabase> database() override;
    bool exportRoute(QString const& folder, Route const& route, int format) override;
    bool importRoute(QString const& path, std::wstring& newUid, bool zipped, std::wstring const& newName) override;
    bool spoolRoute(Route const& route, QString const& folder, bool zipped) override;
    bool readRouteFile(QString const& path, bool zipped, std::int32_t& version, std::int64_t& changeTime) override;

    // The store itself, opened or not, for the test hooks.
    std::shared_ptr<SimRoutesDatabase> store() const { return m_store; }

private:
    bool importFile(IRoutesDatabase& db, QString const& path, std::wstring& newUid, bool zipped,
                    std::wstring const& newName);
    void storeSamples();

    std::shared_ptr<SimRoutesDatabase> const m_store;
    QString const m_sampleFolder;
    std::mutex m_mutex;
    bool m_open = false; // guarded by m_mutex
};

} // namespace sim
