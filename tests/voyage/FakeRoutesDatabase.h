/*
 * Each interface override takes the mutex, appends its own name to the call log and only then
 * tests its refusal flag, so a refused call is still logged. store() and stored() let a test seed
 * and inspect routes without logging anything or taking the mutex. FakeRoutesDatabaseManager
 * shares one FakeRoutesDatabase through db: importRoute() puts the route in with store(), so the
 * import itself never appears in calls(). The manager's other operations always fail.
 */
#pragma once
// An in-memory routes module for the route store's tests: keeps routes by key, notes each call,
// and refuses the operations a test names.

#include <velmora/routes/IRoutes.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FakeRoutesDatabase : public IRoutesDatabase {
public:
    // Keys in the order they were first stored.
    bool getRouteIds(std::vector<std::wstring>& ids) override
    {
        std::lock_guard lock(m_mutex);
        note("getRouteIds");
        // A refused listing leaves ids as the caller passed it.
        if (refuseIds)
            return false;
        ids = m_order;
        return true;
    }
    bool writeRoute(Route const& route) override
    {
        std::lock_guard lock(m_mutex);
        note("writeRoute");
        if (refuseWrite)
            return false;
        // Only the first write of a key appends it to m_order. A rewrite replaces the route but
        // keeps its place: writing A, B, A gives order A, B.
        if (!m_stored.count(route.uid))
            m_order.push_back(route.uid);
        m_stored[route.uid] = route;
        return true;
    }
    bool loadRoute(std::wstring const& uid, Route& route) override
    {
        std::lock_guard lock(m_mutex);
        note("loadRoute");
        auto const found = m_stored.find(uid);
        // Keys in refuseLoad fail while their route stays stored, so a test can make one route
        // unreadable and leave the rest loadable.
        if (found == m_stored.end() || refuseLoad.count(uid))
            return false;
        route = found->second;
        return true;
    }
    bool deleteRoute(std::wstring const& uid) override
    {
        std::lock_guard lock(m_mutex);
        note("deleteRoute");
        if (refuseDelete)
            return false;
        m_stored.erase(uid);
        // Every copy of uid leaves m_order. Deleting an unknown key still returns true.
        m_order.erase(std::remove(m_order.begin(), m_order.end(), uid), m_order.end());
        return true;
    }
    // No flag refuses this call. It fails only for an unknown uid and otherwise changes the stored
    // route in place.
    bool writeCheckStatus(std::wstring const& uid, std::int32_t status) override
    {
        std::lock_guard lock(m_mutex);
        note("writeCheckStatus");
        auto const found = m_stored.find(uid);
        if (found == m_stored.end())
            return false;
        found->second.checkStatus = status;
        return true;
    }
    bool resetCheckStatus() override
    {
        std::lock_guard lock(m_mutex);
        note("resetCheckStatus");
        if (refuseReset)
            return false;
        // This clears checkStatus on every stored route, whether or not it was ever written.
        for (auto& [uid, route] : m_stored)
            route.checkStatus = 0;
        return true;
    }

    // This keeps the same ordering rule as writeRoute.
    void store(Route const& route)
    {
        if (!m_stored.count(route.uid))
            m_order.push_back(route.uid);
        m_stored[route.uid] = route;
    }
    // The pointer refers into m_stored and shows later writes to that key.
    Route const* stored(std::wstring const& uid) const
    {
        auto const found = m_stored.find(uid);
        return found == m_stored.end() ? nullptr : &found->second;
    }
    // This returns a copy of the log taken under the mutex.
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void clearCalls()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

    bool refuseIds = false;
    bool refuseWrite = false;
    bool refuseDelete = false;
    bool refuseReset = false;
    // These are uids whose loadRoute fails (see loadRoute).
    std::set<std::wstring> refuseLoad;

private:
    void note(char const* call) { m_calls.emplace_back(call); }

    mutable std::mutex m_mutex;
    std::map<std::wstring, Route> m_stored;
    std::vector<std::wstring> m_order;
    std::vector<std::string> m_calls;
};

// Imports store a route named after the file under the proposed key.
class FakeRoutesDatabaseManager : public IRoutesDatabaseManager {
public:
    std::weak_ptr<IRoutesDatabase> database() override { return db; }
    bool exportRoute(QString const&, Route const&, int) override { return false; }
    // newUid is used unchanged as the key. An empty newName names the route after the file path.
    bool importRoute(QString const& path, std::wstring& newUid, bool, std::wstring const& newName) override
    {
        if (refuseImport)
            return false;
        Route route;
        route.uid = newUid;
        route.name = newName.empty() ? path.toStdWString() : newName;
        db->store(route);
        return true;
    }
    bool spoolRoute(Route const&, QString const&, bool) override { return false; }
    bool readRouteFile(QString const&, bool, std::int32_t&, std::int64_t&) override { return false; }

    std::shared_ptr<FakeRoutesDatabase> db = std::make_shared<FakeRoutesDatabase>();
    bool refuseImport = false;
};
