#pragma once
// A logbook table over one record kind: the refresh worker selects the kind from the logbook
// store into a private list, and the GUI thread swaps it in within the model reset. The select
// is a plain function fixed at construction, so the worker touches nothing of a derived table.

#include "LogbookBaseModel.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/logbook/ILogbook.h>

#include <functional>
#include <optional>
#include <vector>

namespace velmora::ecs::gui {

struct LogbookRequest {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::int64_t interval = 0; // milliseconds
};

template <typename Record>
class LogbookTable : public LogbookBaseModel {
public:
    using Select = std::function<bool(ILogBook&, LogbookRequest const&, std::vector<Record>&)>;

    // The usual select of a kind: range, interval, the constant 1, the list and the count.
    using StoreSelect = bool (ILogBook::*)(std::uint64_t, std::uint64_t, std::int64_t, int,
                                           std::vector<Record>&, std::uint64_t&);
    static Select storeSelect(StoreSelect member)
    {
        return [member](ILogBook& store, LogbookRequest const& request, std::vector<Record>& out) {
            std::uint64_t count = 0;
            return (store.*member)(request.from, request.to, request.interval, 1, out, count);
        };
    }

    LogbookTable(QString threadName, Select select, QObject* parent = nullptr)
        : LogbookBaseModel(parent), m_threadName(std::move(threadName)), m_select(std::move(select))
    {
    }
    ~LogbookTable() override { stopWorkers(); }

    int rowCount(QModelIndex const& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

protected:
    // The records shown, newest first; GUI thread only.
    std::vector<Record> const& records() const { return m_records; }
    // The same for a table that edits a shown record in place.
    std::vector<Record>& editableRecords() { return m_records; }

    void asyncRefresh() override
    {
        nameWorkerThread(m_threadName);
        emit busyChanged(true);
        fetch();
        refreshEnding();
        emit busyChanged(false);
    }

    void takeRefreshResult() override
    {
        std::lock_guard lock(m_mutex);
        if (m_incoming) {
            m_records.swap(*m_incoming);
            m_incoming.reset();
        }
    }

private:
    void fetch()
    {
        std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
        if (!store) {
            ECS_LOG_ERROR(velmora::logger::ERROR) << "External logbook is nullptr";
            return;
        }
        if (!store->isOpen()) {
            ECS_LOG_ERROR(velmora::logger::ERROR) << "Logbook database is not open";
            return;
        }
        LogbookRequest const request{getFromUInt(), getToUInt(), intervalMs()};
        std::vector<Record> found;
        if (!m_select(*store, request, found))
            ECS_LOG_ERROR(velmora::logger::ERROR) << m_threadName.toStdString() << ": select failed";
        std::lock_guard lock(m_mutex);
        m_incoming = std::move(found);
    }

    QString const m_threadName;
    Select const m_select;
    std::vector<Record> m_records;
    std::optional<std::vector<Record>> m_incoming; // guarded by m_mutex
};

} // namespace velmora::ecs::gui
