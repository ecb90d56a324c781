/*
 * Serves NAVTEX message headers to QML as a table, through a sort/filter proxy that this model
 * owns and sorts newest first by default. refreshHeaders reloads every header from the INavtex
 * store, and proxy rows are mapped back to store indices before a message is loaded or deleted.
 * loadMessage makes the chosen message current. That message's text, or the operator's edited
 * text, can then be copied into a user object's Information attribute, or searched on a worker
 * thread for coordinates that are added to the object editor. The mutex guards the current message
 * and the edited text, and the parsing flag gates a single search at a time.
 */
#include "NavtexModel.h"

#include "NavtexSortFilterProxyModel.h"
#include "QmlNavtexMessage.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <QDateTime>
#include <QQmlEngine>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kColumnCount = 7;
QString const kNavtexInformationAttribute = QStringLiteral("Information");

// Returns null when no accessor is set, no manual updates object exists or it has no editor;
// callers then give up quietly.
ManualUpdatesObjectEditorModel* objectEditor(NavtexModel::Access const& access)
{
    ManualUpdates* manualUpdates = access.manualUpdates ? access.manualUpdates() : nullptr;
    return manualUpdates ? manualUpdates->getManualUpdatesObjectEditorModel() : nullptr;
}

} // namespace

NavtexModel::Access NavtexModel::appAccess()
{
    // The default accessors look up App on each call, so a GUI shell created later is still found.
    return {[] { return App::GetInstance()->getNavtex(); },
            []() -> ManualUpdates* {
                GuiShell* gui = App::GetInstance()->GetGui();
                return gui ? gui->manualUpdates : nullptr;
            }};
}

NavtexModel::NavtexModel(QObject* parent, Access access)
    : QAbstractTableModel(parent), m_access(std::move(access))
{
    m_frequencies = {{velmora::NotOverAir, tr("Not over air")},
                     {velmora::Frequency490kHz, tr("490 kHz")},
                     {velmora::Frequency518kHz, tr("518 kHz")},
                     {velmora::Frequency4209_5kHz, tr("4209.5 kHz")}};
    // Keyed by the subject letter, the second character of a message code; subjectText handles the
    // letters after L before consulting this map.
    m_subjects = {{'A', tr("Navigational warnings")},
                  {'B', tr("Meteorological warnings")},
                  {'C', tr("Ice reports")},
                  {'D', tr("Search and rescue information, etc")},
                  {'E', tr("Meteorological forecasts")},
                  {'F', tr("Pilot and VTS service messages")},
                  {'G', tr("AIS service messages")},
                  {'H', tr("LORAN messages")},
                  {'I', tr("Not used")},
                  {'J', tr("GNSS messages regarding PRN status")},
                  {'K', tr("Other aid messages")},
                  {'L', tr("Other navigational warnings")}};
    m_proxy = new NavtexSortFilterProxyModel(this);
    m_proxy->setSourceModel(this);
    // Handed to QML by invokables; the model keeps them.
    QQmlEngine::setObjectOwnership(m_proxy, QQmlEngine::CppOwnership);
    // The initial sort is column 1 by DateTimeRole, newest first.
    sortColumn(1, QStringLiteral("DateTimeRole"), Qt::DescendingOrder);
}

NavtexModel::~NavtexModel()
{
    // The worker's lambda captures this, so the destructor must join it before the members go
    // away.
    if (m_searchWorker)
        m_searchWorker->wait();
}

int NavtexModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

int NavtexModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QHash<int, QByteArray> NavtexModel::roleNames() const
{
    return {{IndexRole, "IndexRole"},         {TransmitterRole, "TransmitterRole"},
            {SubjectRole, "SubjectRole"},     {NumberRole, "NumberRole"},
            {FrequencyRole, "FrequencyRole"}, {DateTimeRole, "DateTimeRole"},
            {StatusRole, "StatusRole"},       {UnreadRole, "UnreadRole"}};
}

QString NavtexModel::subjectText(QString const& code) const
{
    // Example: code "AB12" has subject 'B'. Letters M to U give "Not used", V to Y an empty text,
    // Z "No message", and a letter not in the map an empty QString.
    QChar const subject = code.size() >= 2 ? code.at(1) : QChar();
    if (subject >= 'M' && subject <= 'U')
        return tr("Not used");
    if (subject >= 'V' && subject <= 'Y')
        return tr("");
    if (subject == 'Z')
        return tr("No message");
    return m_subjects.value(subject);
}

QVariant NavtexModel::data(QModelIndex const& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    velmora::NavtexMessageHeader const& header = m_headers[std::size_t(index.row())];
    QString const code = QString::fromStdString(header.code);
    switch (role) {
    case IndexRole:
        return header.index;
    case TransmitterRole:
        // Transmitter is the first character of the code; NumberRole below takes characters 2 and
        // 3, "12" for "AB12".
        return code.isEmpty() ? QChar() : code.at(0);
    case SubjectRole:
        return subjectText(code);
    case NumberRole:
        return code.mid(2, 2);
    case FrequencyRole:
        // A frequency value not in m_frequencies shows as an empty string.
        return m_frequencies.value(velmora::NavtexMessageFrequency(header.frequency));
    case DateTimeRole:
        // NAVTEX times are UTC, and the table says so.
        return QDateTime::fromSecsSinceEpoch(header.dateTime, Qt::UTC);
    case StatusRole:
        return header.valid;
    case UnreadRole:
        return header.unread;
    default:
        return {};
    }
}

bool NavtexModel::refreshHeaders()
{
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return false;
    }
    // The reset brackets let attached views and the proxy drop every old row. If getHeaders fails,
    // the table is left empty but the method still returns true.
    beginResetModel();
    m_headers.clear();
    if (!navtex->getHeaders(m_headers))
        ECS_LOG_ERROR(ERROR) << "failed to get navtex message headers";
    endResetModel();
    return true;
}

std::optional<std::uint32_t> NavtexModel::sourceIndexOfProxyRow(int row) const
{
    // Maps a row as QML sees it (sorted and filtered) back to the source row, whose header holds
    // the store's message index.
    QModelIndex const source = m_proxy->mapToSource(m_proxy->index(row, 0));
    if (!source.isValid() || std::size_t(source.row()) >= m_headers.size()) {
        // A row the table does not show names no message: never fall back on the store's first.
        ECS_LOG_ERROR(ERROR) << "no NAVTEX message at row " << row;
        return std::nullopt;
    }
    return m_headers[std::size_t(source.row())].index;
}

bool NavtexModel::removeMessage(int row)
{
    if (!m_proxy) {
        ECS_LOG_ERROR(ERROR) << "sort model is nullptr";
        return false;
    }
    std::optional<std::uint32_t> const index = sourceIndexOfProxyRow(row);
    if (!index)
        return false;
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return false;
    }
    if (!navtex->deleteMessage(*index)) {
        ECS_LOG_ERROR(ERROR) << "failed to delete message";
        return false;
    }
    refreshHeaders();
    return true;
}

bool NavtexModel::loadMessage(int row)
{
    if (!m_proxy) {
        ECS_LOG_ERROR(ERROR) << "is nullptr";
        return false;
    }
    std::optional<std::uint32_t> const index = sourceIndexOfProxyRow(row);
    if (!index)
        return false;
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return false;
    }
    {
        // The new message object replaces the old one under the lock; the old one is released with
        // deleteLater, since QML may still hold a pointer to it.
        std::lock_guard lock(m_mutex);
        if (m_current)
            m_current->deleteLater();
        m_current = new QmlNavtexMessage(this);
        QQmlEngine::setObjectOwnership(m_current, QQmlEngine::CppOwnership);
        if (!navtex->getMessage(*index, *m_current)) {
            ECS_LOG_ERROR(ERROR) << "failed to get navtex message";
            return false;
        }
    }
    // Marking the message as read is best effort, and its failure does not stop the load.
    if (!navtex->markAsRead(*index))
        ECS_LOG_ERROR(ERROR) << "failed to mark message as read";
    {
        std::lock_guard lock(m_mutex);
        // Clearing the edited text makes transferText fall back to the new message's body.
        m_editedText.clear();
    }
    emit messageLoaded();
    return true;
}

QObject* NavtexModel::getReadMessage() const
{
    return currentMessage();
}

QmlNavtexMessage* NavtexModel::currentMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_current.data();
}

QObject* NavtexModel::getSortFilterProxyModel() const
{
    return m_proxy;
}

void NavtexModel::sortColumn(int column, QString const& role, Qt::SortOrder order)
{
    if (!m_proxy)
        return;
    QByteArray const name = role.toUtf8();
    QHash<int, QByteArray> const roles = roleNames();
    // An unknown role name falls back to role 0.
    m_proxy->setSortRole(roles.key(name, 0));
    m_proxy->sort(column, order);
}

std::string NavtexModel::transferText() const
{
    std::lock_guard lock(m_mutex);
    // Edited text wins over the message body, and with neither the result is an empty string.
    if (!m_editedText.isEmpty())
        return m_editedText.toStdString();
    return m_current ? m_current->body : std::string();
}

bool NavtexModel::infoToUO()
{
    ManualUpdatesObjectEditorModel* editor = objectEditor(m_access);
    if (!editor)
        return false;
    if (!currentMessage())
        return false;
    ManualUpdatesAttributesModel* attributes = editor->objectAttributesModel();
    // The attribute must be offered for the edited object type; otherwise the operator gets a
    // notice and nothing is changed.
    if (!attributes->availableAttributes().contains(kNavtexInformationAttribute)) {
        emit showInfo(tr("The user object has no information attribute"));
        return false;
    }
    attributes->addNewAttributes({kNavtexInformationAttribute});
    // The value goes into the first entry of the attribute that addNewAttributes has just created.
    attributes->setNewValue(kNavtexInformationAttribute, 0, QString::fromStdString(transferText()));
    return true;
}

void NavtexModel::setParsingActive(bool active)
{
    if (active == m_parsingActive)
        return;
    if (active) {
        m_parsingActive = true;
        emit parsingActiveChanged();
        return;
    }
    // Ending a search by hand goes through endParsing with whatever coordinates the current
    // message holds, as if the search had finished.
    QmlNavtexMessage const* current = currentMessage();
    endParsing(current ? current->coordinates() : std::vector<QGeoCoordinate>{}, true);
}

void NavtexModel::endParsing(std::vector<QGeoCoordinate> const& found, bool searched)
{
    // Runs at most once per search: a worker result that arrives after a manual stop finds the
    // flag already cleared and is ignored.
    if (!m_parsingActive)
        return;
    m_parsingActive = false;
    emit parsingActiveChanged();
    if (!searched)
        return;
    if (found.empty()) {
        emit showInfo(tr("There are no recognized coordinates"));
        return;
    }
    if (ManualUpdatesObjectEditorModel* editor = objectEditor(m_access))
        editor->addCoords(found);
}

bool NavtexModel::parseCoordsToUO()
{
    // Refused while a search is running or when no message is loaded, so only one worker result is
    // pending at a time.
    if (m_parsingActive || !currentMessage())
        return false;
    setParsingActive(true);
    startSearchWorker();
    return true;
}

void NavtexModel::startSearchWorker()
{
    QPointer<QmlNavtexMessage> const message = currentMessage();
    // The old coordinates are cleared first, so the message never shows the result of an earlier
    // search.
    message->setCoordinates({});
    std::string text = transferText();
    // The previous worker is joined before reset replaces it, because destroying a running QThread
    // is not allowed.
    if (m_searchWorker)
        m_searchWorker->wait();
    auto navtexAccess = m_access.navtex;
    // The worker reads only its copies. The model outlives it (the destructor joins it); the
    // queued result is dropped by Qt when the model goes before it runs.
    m_searchWorker.reset(QThread::create([this, message, navtexAccess, text = std::move(text)] {
        std::vector<QGeoCoordinate> found;
        bool searched = false;
        // Parsing runs off the GUI thread on a copy of the text; the result returns through a
        // queued call into the model's thread.
        if (std::shared_ptr<velmora::INavtex> navtex = navtexAccess()) {
            searched = navtex->parseCoordinates(text, found);
            if (!searched)
                ECS_LOG_ERROR(ERROR) << "failed to parse navtex message";
        } else {
            ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        }
        QMetaObject::invokeMethod(
            this,
            [this, message, found = std::move(found), searched] {
                // The QPointer turns null if a later loadMessage has deleted this message, so the
                // result is then stored nowhere but still ends the search.
                if (message)
                    message->setCoordinates(found);
                endParsing(found, searched);
            },
            Qt::QueuedConnection);
    }));
    m_searchWorker->setObjectName(QStringLiteral("NavtexM parse msg"));
    m_searchWorker->start();
}

QStringList NavtexModel::getFilters(int freq)
{
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return {};
    }
    velmora::NavtexFilter filter;
    if (!navtex->getFilter(freq, filter)) {
        ECS_LOG_ERROR(ERROR) << "failed to get filter";
        return {};
    }
    // The store keeps filters as lists of single letters; this joins them into two strings,
    // transmitters first and then subjects.
    auto const text = [](std::list<char> const& letters) {
        QString result;
        for (char letter : letters)
            result.append(QChar::fromLatin1(letter));
        return result;
    };
    return {text(filter.transmitters), text(filter.subjects)};
}

bool NavtexModel::setFilters(int freq, QString const& t_filter, QString const& s_filter)
{
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return false;
    }
    auto const bytes = [](QString const& text) {
        std::list<char> letters;
        for (QChar c : text)
            letters.push_back(c.unicode() < 0x100 ? char(c.unicode()) : char(0));
        return letters;
    };
    navtex->setFilter(freq, velmora::NavtexFilter{bytes(t_filter), bytes(s_filter)});
    return true;
}

void NavtexModel::deleteAll()
{
    if (!m_proxy) {
        ECS_LOG_ERROR(ERROR) << "sort model is nullptr";
        return;
    }
    std::shared_ptr<velmora::INavtex> navtex = m_access.navtex();
    if (!navtex) {
        ECS_LOG_ERROR(ERROR) << "navtex is nullptr";
        return;
    }
    // Deletes every loaded header, not just the rows the proxy shows; a failed delete is logged
    // and the loop goes on.
    for (velmora::NavtexMessageHeader const& header : m_headers) {
        if (!navtex->deleteMessage(header.index))
            ECS_LOG_ERROR(ERROR) << "failed to delete message " << header.index;
    }
    refreshHeaders();
}

void NavtexModel::setEditedText(QString const& text)
{
    std::lock_guard lock(m_mutex);
    // Stored under the lock, so transferText, which infoToUO and the search rely on, sees either
    // the old text or the new one.
    m_editedText = text;
}

} // namespace velmora::ecs::gui
