/*
 * A scripted route exchange model for the exchange views: a Qt table model holding two entry
 * lists, received and sent, and the isReceivedPage flag chooses which one the table shows. Rows
 * answer the roles 257 to 265 (Qt::UserRole + 1 onward) from the entry, with fixed texts and a
 * fixed version for the rest. Every slot the views call, except setReceiversNames, appends a text
 * of its call and arguments to calls. acceptRoute and rejectRoute also rewrite the row's status,
 * as the real exchange would. FakeDeviceNodes stands beside it as the list of workstation names.
 */
#pragma once
// The route exchange model as the exchange views see it: the table of the shown list with its
// roles, the three properties and the slots the views call. Calls are recorded as texts, for
// example "acceptRoute(1,R7,1)", "sendRouteToReceivers(0,[SFI2 SFI3],true)".

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace guitest {

class FakeRouteTransfer : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool isReceivedPage READ isReceivedPage WRITE setIsReceivedPage NOTIFY isReceivedPageChanged)
    Q_PROPERTY(QStringList receiversNames READ receiversNames WRITE setReceiversNames NOTIFY receiversNamesChanged)
    Q_PROPERTY(bool isWaitingReceivedRoute MEMBER m_waiting NOTIFY isWaitingReceivedRouteChanged)
public:
    // One exchange as a row shows it; status starts at -1 until setStatus, acceptRoute or
    // rejectRoute writes 1 or 2.
    struct Entry {
        QString name;
        int status = -1;
        QString peer;
        bool monitored = false;
    };

    // Public so a test can read and clear the recorded calls between steps; the texts keep the
    // order in which the slots ran.
    QStringList calls;
    // The answer of isRouteExistInSystem for every row.
    QString existingUid;
    // The value isActiveRouteSensor returns; a test sets it to false to take the route sensor
    // away.
    bool activeSensor = true;

    // May fill the hidden list as well as the shown one; the model is reset in both cases, so a
    // view rebuilds its rows whichever list changed.
    void setEntries(bool received, std::vector<Entry> entries)
    {
        beginResetModel();
        list(received) = std::move(entries);
        endResetModel();
    }
    // A new entry at the front of the shown list, as a new exchange arrives.
    void insertFront(Entry const& entry)
    {
        // Always inserts into the list of the current page at row 0, so rows already shown move
        // down by one.
        beginInsertRows({}, 0, 0);
        shown().insert(shown().begin(), entry);
        endInsertRows();
    }
    void setStatus(int row, int status)
    {
        // row must index the shown list, since the vector is indexed without a check; dataChanged
        // covers every column of the row so any delegate bound to it refreshes.
        shown()[std::size_t(row)].status = status;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    int rowCount(QModelIndex const& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(shown().size());
    }
    int columnCount(QModelIndex const& parent = {}) const override
    {
        // The received page has one column fewer, 7 against 8; the count switches together with
        // the shown list in setIsReceivedPage.
        return parent.isValid() ? 0 : (m_receivedPage ? 7 : 8);
    }
    QVariant data(QModelIndex const& index, int role) const override
    {
        // Rows outside the shown list answer an empty QVariant for every role.
        if (index.row() < 0 || index.row() >= rowCount())
            return {};
        Entry const& entry = shown()[std::size_t(index.row())];
        switch (role) {
        case 257: return entry.name;
        // Version and the three times are the same for every row; only name, peer, status and
        // monitored come from the entry.
        case 258: return 3;
        case 259: return QStringLiteral("12:00:00 01.06.2026");
        // The peer fills SenderNameRole on the received page and ReceiverNameRole on the sent
        // page, leaving the other role an empty string.
        case 260: return m_receivedPage ? entry.peer : QString();
        case 261: return m_receivedPage ? QString() : entry.peer;
        case 262: return entry.status;
        case 263: return QStringLiteral("12:01:00 01.06.2026");
        case 264: return QStringLiteral("12:02:00 01.06.2026");
        case 265: return entry.monitored;
        default: return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{257, "RouteNameRole"}, {258, "RouteVersionRole"}, {259, "RouteTimeChangedRole"},
                {260, "SenderNameRole"}, {261, "ReceiverNameRole"}, {262, "StatusRole"},
                {263, "TimeSentRole"}, {264, "TimeReceivedRole"}, {265, "IsMonitoredRole"}};
    }

    bool isReceivedPage() const { return m_receivedPage; }
    QStringList receiversNames() const { return m_receivers; }

public slots:
    void setIsReceivedPage(bool received)
    {
        // Recorded before the early return, so a call that repeats the current page still shows in
        // calls.
        calls << QStringLiteral("setIsReceivedPage(%1)").arg(received ? "true" : "false");
        if (received == m_receivedPage)
            return;
        // A reset, not a data change, because both the row list and the column count change with
        // the page.
        beginResetModel();
        m_receivedPage = received;
        endResetModel();
        emit isReceivedPageChanged(received);
    }
    void removeRoute(int index) { calls << QStringLiteral("removeRoute(%1)").arg(index); }
    void removeAllRoutes() { calls << QStringLiteral("removeAllRoutes()"); }
    // Not recorded in calls; it only emits the change signal when the list of names differs.
    void setReceiversNames(QStringList names)
    {
        if (names == m_receivers)
            return;
        m_receivers = names;
        emit receiversNamesChanged(m_receivers);
    }
    void sendRouteToReceivers(int routeIndex, QStringList receivers, bool isZip = false)
    {
        // Receivers are joined by single spaces inside brackets, so two receivers SFI2 and SFI3
        // with isZip true read "sendRouteToReceivers(0,[SFI2 SFI3],true)".
        calls << QStringLiteral("sendRouteToReceivers(%1,[%2],%3)")
                     .arg(routeIndex)
                     .arg(receivers.join(' '), isZip ? "true" : "false");
    }
    bool acceptRoute(int index, QString dublicateUid = QString(), int saveMode = 0)
    {
        // An empty uid prints as nothing, so acceptRoute(1) records "acceptRoute(1,,0)"; the
        // status of that row then becomes 1.
        calls << QStringLiteral("acceptRoute(%1,%2,%3)").arg(index).arg(dublicateUid).arg(saveMode);
        setStatus(index, 1);
        return true;
    }
    bool rejectRoute(int index)
    {
        calls << QStringLiteral("rejectRoute(%1)").arg(index);
        setStatus(index, 2);
        return true;
    }
    // Answers existingUid whatever the index, and records the question so a test can see the view
    // asked first.
    QString isRouteExistInSystem(int index)
    {
        calls << QStringLiteral("isRouteExistInSystem(%1)").arg(index);
        return existingUid;
    }
    bool isActiveRouteSensor() { return activeSensor; }
    void setIsWaitingReceivedRoute(bool waiting)
    {
        if (waiting == m_waiting)
            return;
        m_waiting = waiting;
        emit isWaitingReceivedRouteChanged(waiting);
    }
    bool isRouteMonitored(int row)
    {
        // False on the sent page and for any row outside the shown list, otherwise the entry's
        // monitored flag.
        return m_receivedPage && row >= 0 && row < rowCount() && shown()[std::size_t(row)].monitored;
    }

signals:
    void isReceivedPageChanged(bool isReceivedPage);
    void receiversNamesChanged(QStringList receiversNames);
    void isWaitingReceivedRouteChanged(bool isWaitingReceivedRoute);
    void showInfo(QString info);

private:
    std::vector<Entry>& list(bool received) { return received ? m_received : m_sent; }
    std::vector<Entry>& shown() { return list(m_receivedPage); }
    // The const form picks the list the same way as list(m_receivedPage), for use from rowCount
    // and data.
    std::vector<Entry> const& shown() const { return m_receivedPage ? m_received : m_sent; }

    std::vector<Entry> m_received;
    std::vector<Entry> m_sent;
    QStringList m_receivers;
    // The model starts on the received page, so an entry set with received true shows without a
    // page switch.
    bool m_receivedPage = true;
    bool m_waiting = false;
};

// The workstation list of the bridge network, as the route list page asks for it.
class FakeDeviceNodes : public QObject {
    Q_OBJECT
public:
    QStringList nodes;
public slots:
    // With the default argument the test's node list comes back; with false the answer is an empty
    // list.
    QStringList getNodeNamesAndSfies(bool isIgnoringThisSfi = true) { return isIgnoringThisSfi ? nodes : QStringList(); }
};

} // namespace guitest
