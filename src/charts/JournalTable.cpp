#include "JournalTable.h"

#include "core/App.h"
#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "core/ecsUtils.h"

#include <velmora/logbook/ILogbook.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

std::shared_ptr<ILogBook> logBook()
{
    App* app = App::GetInstance();
    return app ? app->getLogBook() : nullptr;
}

unsigned long msecsOf(QString const& seconds)
{
    bool ok = false;
    qulonglong const value = seconds.toULongLong(&ok);
    return ok ? static_cast<unsigned long>(value * 1000) : 0UL;
}

} // namespace

JournalTable::JournalTable(QObject* parent) : QAbstractListModel(parent) {}

JournalTable::~JournalTable()
{
    for (QPointer<QThread> const& worker : m_workers) {
        if (worker)
            worker->wait();
    }
}

int JournalTable::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant JournalTable::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    auto const& [time, line] = m_rows[static_cast<std::size_t>(index.row())];
    if (role == dateRole) {
        QDateTime const local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(time)).toLocalTime();
        QString const zone = QTimeZone::systemTimeZone().displayName(QDateTime::currentDateTime(),
                                                                      QTimeZone::OffsetName, QLocale());
        return local.toString(settings::EcsSettings::operatorDatePattern() + QStringLiteral(" hh:mm:ss")) + " " + zone;
    }
    if (role == resultRole)
        return line;
    return {};
}

QHash<int, QByteArray> JournalTable::roleNames() const
{
    return {{dateRole, "dateRole"}, {resultRole, "resultRole"}};
}

void JournalTable::setIsBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

QStringList JournalTable::linesOf(std::string const& text)
{
    QJsonDocument const document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    QStringList lines;
    for (QJsonValue const& line : document.object().value(QStringLiteral("results")).toArray())
        lines << line.toString();
    return lines;
}

void JournalTable::startWorker(QString const& name, std::function<void()> work)
{
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(), [](QPointer<QThread> const& t) { return !t; }),
                    m_workers.end());
    QThread* worker = QThread::create(std::move(work));
    worker->setObjectName(name); // the system's thread name
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.emplace_back(worker);
    worker->start();
}

void JournalTable::refresh(QString from_int, QString to_int)
{
    setIsBusy(true);
    unsigned long const from = msecsOf(from_int);
    unsigned long const to = msecsOf(to_int);
    unsigned const generation = ++m_generation;
    startWorker(QStringLiteral("JournalTable refresh"), [this, from, to, generation] {
        Rows rows;
        if (std::shared_ptr<ILogBook> const logbook = logBook()) {
            std::vector<LogRecordEncInstall> records;
            std::uint64_t count = 0;
            if (logbook->getEncInstall(from, to, 1, 1, records, count)) {
                for (LogRecordEncInstall const& record : records) {
                    for (QString const& line : linesOf(record.text))
                        rows.emplace_back(static_cast<unsigned long>(record.time), line);
                }
            } else {
                ECS_LOG_ERROR(ERROR) << "select failed";
            }
        } else {
            ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        }
        QMetaObject::invokeMethod(
            this,
            [this, rows = std::move(rows), generation]() mutable {
                if (generation != m_generation)
                    return; // a newer refresh runs and publishes
                beginResetModel();
                m_rows = std::move(rows);
                endResetModel();
                setIsBusy(false);
                emit loadFinished();
            },
            Qt::QueuedConnection);
    });
}

bool JournalTable::getExportHeader(ExportHeader& header) const
{
    return App::GetInstance() && m_headerSource && m_headerSource(header);
}

void JournalTable::finishExport(bool result, QStringList const& files, QString const& refusal)
{
    setIsBusy(false);
    emit exportFinished(result, files, refusal);
}

void JournalTable::exportInstallResults(QString dir)
{
    setIsBusy(true);
    if (m_rows.empty()) {
        QString const refusal = tr("The installation journal is empty: nothing exported");
        QMetaObject::invokeMethod(this, [this, refusal] { finishExport(false, {}, refusal); }, Qt::QueuedConnection);
        return;
    }
    QString const medium = ecsUtils::listedMedium(dir);
    if (medium.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "export refused: not a listed removable medium: " << dir;
        QMetaObject::invokeMethod(this, [this] { finishExport(false, {}); }, Qt::QueuedConnection);
        return;
    }
    // The span of the shown rows, whichever order the logbook returned them in.
    auto const [earliest, latest] = std::minmax_element(m_rows.begin(), m_rows.end(),
                                                        [](auto const& a, auto const& b) { return a.first < b.first; });
    ExportCriteria criterion;
    criterion.type = static_cast<std::int32_t>(LogRecordType::EncInstall);
    criterion.from = earliest->first;
    criterion.to = latest->first;
    ExportHeader header;
    bool const haveHeader = getExportHeader(header);
    QString const failure = tr("An error occurred while exporting.");
    startWorker({}, [this, criterion, header, haveHeader, medium, failure] {
        bool result = false;
        QStringList files;
        QString refusal;
        std::shared_ptr<ILogBook> const logbook = logBook();
        if (!logbook) {
            ECS_LOG_ERROR(ERROR) << "logbook is nullptr";
        } else if (!haveHeader) {
            ECS_LOG_ERROR(ERROR) << "export header failed";
        } else {
            // The logbook writes into a fresh folder of the medium; the files get free names.
            MediumWriter writer(medium);
            std::int32_t status = 0;
            result = writer.isReady() &&
                     logbook->exportLogbook(header, {criterion}, {ExportFormat::Text, ExportFormat::Database},
                                            writer.stagingFolder().toStdString(), &status) &&
                     writer.placeAll();
            files = writer.placedNames();
            if (!result) {
                refusal = writer.explained(failure);
                ECS_LOG_ERROR(ERROR) << "export error" << (writer.isReady() ? QString() : ": " + writer.failure())
                                     << ": " << refusal;
            }
        }
        QMetaObject::invokeMethod(
            this, [this, result, files, refusal] { finishExport(result, files, refusal); }, Qt::QueuedConnection);
    });
}

} // namespace velmora::ecs::gui
