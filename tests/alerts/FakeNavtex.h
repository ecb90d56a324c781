/*
 * Stands in for the NAVTEX store in model tests. It holds headers and bodies in memory, records
 * each index handed to markAsRead and deleteMessage, and fails chosen calls through flags and
 * index sets. Tests fill it with add, set the failure switches, then read back deleted, markedRead
 * and filters. hold and release share a mutex and a condition variable with parseCoordinates, so a
 * test can keep a parse waiting on another thread and then check which thread ran it and on what
 * text.
 */
#pragma once
// An in-memory NAVTEX store for the model tests: records what it is handed and fails on demand.

#include "SimNavtex.h"

#include <QThread>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

class FakeNavtex : public velmora::INavtex {
public:
    // Kept in the order add was called; getHeaders copies all of them out.
    std::vector<velmora::NavtexMessageHeader> headers;
    std::map<std::uint32_t, std::string> bodies;
    std::set<std::uint32_t> missing;      // getMessage fails for these
    std::set<std::uint32_t> undeletable;  // deleteMessage fails for these
    bool failHeaders = false;
    bool failParse = false;
    bool failMark = false;
    std::vector<std::uint32_t> deleted;
    std::vector<std::uint32_t> markedRead;
    std::map<int, velmora::NavtexFilter> filters;

    void add(std::uint32_t index, std::string code, int frequency, std::int64_t time, std::string body = {})
    {
        // New headers start with both flags true; markAsRead later clears unread.
        headers.push_back({index, std::move(code), frequency, time, true, true});
        bodies[index] = std::move(body);
    }

    bool getHeaders(std::vector<velmora::NavtexMessageHeader>& out) override
    {
        if (failHeaders)
            return false;
        out = headers;
        return true;
    }
    bool getMessage(std::uint32_t index, velmora::NavtexMessage& message) override
    {
        auto const header = find(index);
        if (missing.count(index) || header == headers.end())
            return false;
        // Copies the header part into the message, then its body. bodies[] inserts an empty body
        // for an index that has none.
        static_cast<velmora::NavtexMessageHeader&>(message) = *header;
        message.body = bodies[index];
        return true;
    }
    bool markAsRead(std::uint32_t index) override
    {
        // The index is recorded before any check, so even a failing call shows up in markedRead.
        // failMark or an unknown index makes the call return false.
        markedRead.push_back(index);
        auto const header = find(index);
        if (failMark)
            return false;
        if (header != headers.end())
            header->unread = false;
        return header != headers.end();
    }
    bool deleteMessage(std::uint32_t index) override
    {
        // As with markAsRead, the index is recorded before the undeletable and unknown-index
        // checks can fail the call.
        deleted.push_back(index);
        auto const header = find(index);
        if (undeletable.count(index) || header == headers.end())
            return false;
        headers.erase(header);
        return true;
    }
    bool getFilter(int frequency, velmora::NavtexFilter& filter) override
    {
        auto const found = filters.find(frequency);
        if (found == filters.end())
            return false;
        filter = found->second;
        return true;
    }
    bool setFilter(int frequency, velmora::NavtexFilter const& filter) override
    {
        filters[frequency] = filter;
        return true;
    }
    bool parseCoordinates(std::string const& text, std::vector<QGeoCoordinate>& coordinates) override
    {
        std::unique_lock lock(m_parseMutex);
        parseThreadName = QThread::currentThread()->objectName();
        parsedText = text;
        // Blocks here while holdParse is set. The thread name and text are recorded first, so a
        // test can read them while the parse waits.
        m_parseHeld.wait(lock, [this] { return !holdParse; });
        std::vector<QGeoCoordinate> const found = sim::findNavtexPositions(QString::fromStdString(text));
        // Found positions are appended to whatever the caller passed in. With failParse set they
        // are still handed back, but the call returns false.
        coordinates.insert(coordinates.end(), found.begin(), found.end());
        return !failParse;
    }

    // Keeps the next searches waiting until released.
    void hold()
    {
        std::lock_guard lock(m_parseMutex);
        holdParse = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_parseMutex);
            holdParse = false;
        }
        // Notifies after the lock is released, so woken parses can take the lock at once.
        m_parseHeld.notify_all();
    }
    QString threadOfLastParse()
    {
        std::lock_guard lock(m_parseMutex);
        return parseThreadName;
    }
    std::string textOfLastParse()
    {
        std::lock_guard lock(m_parseMutex);
        return parsedText;
    }

private:
    std::vector<velmora::NavtexMessageHeader>::iterator find(std::uint32_t index)
    {
        return std::find_if(headers.begin(), headers.end(),
                            [index](velmora::NavtexMessageHeader const& h) { return h.index == index; });
    }

    std::mutex m_parseMutex;
    std::condition_variable m_parseHeld;
    bool holdParse = false;
    QString parseThreadName;
    std::string parsedText;
};
