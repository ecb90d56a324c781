#pragma once
// The NAVTEX messages that the NAVTEX module keeps, as a table of headers, one message loaded
// for reading, the reception filters of the four frequencies, and the transfer of a message
// into the user chart object being edited. Published to QML as "NavtexModel".
//
// Threads: the model, its header list and the proxy belong to the GUI thread (event 70 reaches
// refreshHeaders there through the event processor). The position search runs on the worker
// "NavtexM parse msg", owned by the model and joined when it goes; it hands what it found back
// to the GUI thread by a queued call. m_mutex guards the current message and the edited text.

#include <velmora/navtex/INavtex.h>

#include <QAbstractTableModel>
#include <QGeoCoordinate>
#include <QMap>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velmora::ecs::gui {

class ManualUpdates;
class NavtexSortFilterProxyModel;
class QmlNavtexMessage;

class NavtexModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool parsingActive READ parsingActive WRITE setParsingActive NOTIFY parsingActiveChanged)
public:
    enum Roles {
        IndexRole = 257,
        TransmitterRole,
        SubjectRole,
        NumberRole,
        FrequencyRole,
        DateTimeRole,
        StatusRole,
        UnreadRole,
    };

    // How the model reaches the NAVTEX store and the manual updates; by default through App.
    // The store access is also called on the search worker.
    struct Access {
        std::function<std::shared_ptr<velmora::INavtex>()> navtex;
        std::function<ManualUpdates*()> manualUpdates;
    };
    static Access appAccess();

    explicit NavtexModel(QObject* parent = nullptr, Access access = appAccess());
    ~NavtexModel() override;

    bool initialize() { return true; }

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    Q_INVOKABLE QHash<int, QByteArray> roleNames() const override;

    bool parsingActive() const { return m_parsingActive; }
    void setParsingActive(bool active);

    // The subject text of a message code (its second character).
    QString subjectText(QString const& code) const;

public slots:
    // Reloads the header list from the store (also on event 70).
    virtual bool refreshHeaders();
    bool removeMessage(int row);
    bool loadMessage(int row);
    QObject* getReadMessage() const;
    QObject* getSortFilterProxyModel() const;
    void sortColumn(int column, QString const& role, Qt::SortOrder order);
    bool infoToUO();
    bool parseCoordsToUO();
    QStringList subjects() const { return m_subjects.values(); }
    QStringList frequencies() const { return m_frequencies.values(); }
    QStringList getFilters(int freq);
    bool setFilters(int freq, QString const& t_filter, QString const& s_filter);
    void deleteAll();
    void setEditedText(QString const& text);

signals:
    void messageLoaded();
    void parsingActiveChanged();
    void showInfo(QString text);

private:
    QmlNavtexMessage* currentMessage() const;
    // The edited text when there is one, else the current message's body; empty without a message.
    std::string transferText() const;
    // The end of a position search, on the GUI thread.
    void endParsing(std::vector<QGeoCoordinate> const& found, bool searched);
    void startSearchWorker();
    // The store's index of the message shown in a row; none (logged) for a row outside the table.
    std::optional<std::uint32_t> sourceIndexOfProxyRow(int row) const;

    Access m_access;
    NavtexSortFilterProxyModel* m_proxy = nullptr;
    std::vector<velmora::NavtexMessageHeader> m_headers;
    QMap<velmora::NavtexMessageFrequency, QString> m_frequencies;
    QMap<QChar, QString> m_subjects;
    bool m_parsingActive = false;
    std::unique_ptr<QThread> m_searchWorker;

    mutable std::mutex m_mutex;
    QPointer<QmlNavtexMessage> m_current;
    QString m_editedText;
};

} // namespace velmora::ecs::gui
