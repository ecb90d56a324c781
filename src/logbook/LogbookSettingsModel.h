#pragma once
// The settings history: the settings snapshots of the logbook (at start-up, daily, after changes)
// shown transposed, 43 fixed rows (the reason and 42 quantities) and one column per record,
// 20 records a page. The view's columns are roles: "value0" holds the row titles, "value1" and on
// the page's records, so the view rebuilds its table on resetTable.
//
// Threads: GUI thread; the refresh worker belongs to the base and fills a private list that is
// swapped in on the GUI thread, so paging and painting never wait for the store.

#include "LogbookTable.h"

#include <QPointer>

namespace velmora::ecs::gui {

class TooltipController;

class LogbookSettingsModel : public LogbookTable<LogRecordSettingsAll> {
    Q_OBJECT
    Q_PROPERTY(int currPageNumb READ currPageNumb WRITE setCurrPageNumb NOTIFY currPageNumbChanged)
    Q_PROPERTY(int totalPages READ totalPages WRITE setTotalPages NOTIFY totalPagesChanged)
public:
    static constexpr int kRows = 43;
    static constexpr int kRecordsPerPage = 20;
    static constexpr int kTitleRole = 256;

    // `tooltips` gives the texts of the title column's tooltips; without it they are empty.
    explicit LogbookSettingsModel(TooltipController const* tooltips, QObject* parent = nullptr);

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currPageNumb() const { return m_currPage; }
    int totalPages() const { return m_totalPages; }

    // The title of a row, and the value of that row in a record ("--" when absent).
    static QString rowTitle(int row);
    static QVariant valueText(LogRecordSettingsAll const& record, int row);

public slots:
    QString getColumnTitle(int index);
    QString getTooltip(int index);
    void setCurrPageNumb(int currPageNumb);
    void setTotalPages(int totalPages);

signals:
    void resetTable();
    void currPageNumbChanged(int currPageNumb);
    void totalPagesChanged(int totalPages);

protected:
    void refreshShown() override;

private:
    void showPage(int page);

    QPointer<TooltipController const> m_tooltips;
    std::vector<LogRecordSettingsAll> m_page; // copies of the current page's records
    int m_currPage = 0;
    int m_totalPages = 0;
};

} // namespace velmora::ecs::gui
