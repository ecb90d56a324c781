#pragma once
// The installation journal of the chart data widget: every line that chart installations,
// deletions and update rejections wrote into the logbook for a chosen time range, one row per
// line with its record's time, and the export of those records to a removable medium.
//
// Threads: the rows belong to the GUI thread. A refresh and an export each run on a worker
// thread of their own ("JournalTable refresh" names the refresh's); a worker hands its result
// back by a queued call, a refresh older than the newest is dropped, and the model waits for
// every worker before it goes.

#include <velmora/logbook/LogRecords.h>

#include <QAbstractListModel>
#include <QPointer>
#include <QThread>

#include <functional>
#include <utility>
#include <vector>

namespace velmora::ecs::gui {

class JournalTable : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy WRITE setIsBusy NOTIFY isBusyChanged FINAL)
public:
    enum Roles { dateRole = Qt::UserRole + 1, resultRole };
    using Rows = std::vector<std::pair<unsigned long, QString>>;
    using HeaderSource = std::function<bool(ExportHeader&)>;

    explicit JournalTable(QObject* parent = nullptr);
    ~JournalTable() override;

    int rowCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Loads the rows of the records between the two limits, seconds since the epoch in decimal
    // (a text that is no number counts as 0).
    Q_INVOKABLE void refresh(QString from_int, QString to_int);
    // Exports the records of the shown time span to a medium the media function lists.
    Q_INVOKABLE void exportInstallResults(QString dir);
    Q_INVOKABLE bool isJournalEmpty() const { return m_rows.empty(); }

    bool isBusy() const { return m_isBusy; }
    void setIsBusy(bool busy);

    // The logbook's export header, as the logbook's own export fills it (set by the GUI shell).
    void setExportHeaderSource(HeaderSource source) { m_headerSource = std::move(source); }
    bool getExportHeader(ExportHeader& header) const;

    // The lines of one journal record's text; none for a text that is no JSON object with
    // "results".
    static QStringList linesOf(std::string const& text);

signals:
    void loadFinished();
    // The names of the files written onto the medium (only files written whole are there); for a
    // failure whose reason is known, what the officer reads of it, else empty.
    void exportFinished(bool result, QStringList files, QString refusal);
    void isBusyChanged();

private:
    // Starts a worker thread that this model waits for before it goes.
    void startWorker(QString const& name, std::function<void()> work);
    void finishExport(bool result, QStringList const& files, QString const& refusal = {});

    Rows m_rows;
    bool m_isBusy = false;
    unsigned m_generation = 0;
    HeaderSource m_headerSource;
    std::vector<QPointer<QThread>> m_workers;
};

} // namespace velmora::ecs::gui
