#pragma once
// Small logbook tables for the tests: a track table over the store, and a gate that holds a
// refresh worker inside its select until the test opens it.

#include "logbook/LogbookBaseModel.h"
#include "logbook/LogbookTable.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// A table's busy reports, received on the test's thread as the views receive them. The workers
// report from their own threads, where a signal spy would record while the test reads it.
class BusyReports {
public:
    explicit BusyReports(velmora::ecs::gui::LogbookBaseModel* table)
    {
        QObject::connect(table, &velmora::ecs::gui::LogbookBaseModel::busyChanged, &m_receiver,
                         [this](bool busy) { m_reports.push_back(busy); });
    }
    std::size_t count() const { return m_reports.size(); }
    bool at(std::size_t index) const { return m_reports.at(index); }

private:
    QObject m_receiver;
    std::vector<bool> m_reports;
};

class WorkerGate {
public:
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void pass()
    {
        ++m_entered;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    int entered() const { return m_entered; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    std::atomic_int m_entered{0};
};

// One column: the record's UTC time.
class TrackTestTable : public velmora::ecs::gui::LogbookTable<LogRecordTrack> {
public:
    using Base = velmora::ecs::gui::LogbookTable<LogRecordTrack>;
    explicit TrackTestTable(Select select = storeSelect(&ILogBook::getTrack))
        : Base(QStringLiteral("TrackTest refresh"), std::move(select))
    {
    }
    int columnCount(QModelIndex const& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(QModelIndex const& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return utcTimeText(records()[std::size_t(index.row())].time);
    }
    void setObjectsVisibility(bool visible) override
    {
        m_objectsVisible = visible;
        ++visibilityCalls;
    }
    int visibilityCalls = 0;
};

// A select that waits at the gate and then answers one record per call, remembering the request.
inline TrackTestTable::Select gatedSelect(std::shared_ptr<WorkerGate> gate,
                                          std::shared_ptr<velmora::ecs::gui::LogbookRequest> seen)
{
    return [gate, seen](ILogBook&, velmora::ecs::gui::LogbookRequest const& request,
                        std::vector<LogRecordTrack>& out) {
        gate->pass();
        *seen = request;
        out.emplace_back();
        out.back().time = std::int64_t(request.from);
        return true;
    };
}
