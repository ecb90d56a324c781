#include "ManualUpdates.h"

#include "ManualUpdatesAttributesModel.h"
#include "ManualUpdatesDatasetTableModel.h"
#include "ManualUpdatesDictionaryModel.h"
#include "ManualUpdatesHistoryTreeModel.h"
#include "ManualUpdatesObjectEditorModel.h"
#include "ManualUpdatesSlavesEditorModel.h"
#include "ManualUpdateEngine.h"
#include "UserChartImportSearcher.h"

#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/ecsUtils.h"

#include <velmora/sdk/ISdk.h>

#include <QDir>
#include <QFutureWatcher>
#include <QQmlContext>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ManualUpdates::ManualUpdates(QObject* parent)
    : QObject(parent), m_datasetTable(new (std::nothrow) ManualUpdatesDatasetTableModel(this)),
      m_objectEditor(new (std::nothrow) ManualUpdatesObjectEditorModel(this)),
      m_historyTree(new (std::nothrow) ManualUpdatesHistoryTreeModel(this))
{
}

ManualUpdates::~ManualUpdates()
{
    if (m_searchThread) {
        emit stopImportSearch();
        m_searchThread->quit();
        m_searchThread->wait();
        delete m_searcher;
        delete m_searchThread;
    }
}

bool ManualUpdates::initialize()
{
    m_cleanupTimer = new QTimer(this);
    connect(m_cleanupTimer, &QTimer::timeout, this, &ManualUpdates::startCleanup);
    m_cleanupTimer->setInterval(kCleanupIntervalMs);
    m_cleanupTimer->setSingleShot(false);
    m_cleanupTimer->start();
    return true;
}

void ManualUpdates::startCleanup()
{
    ECS_LOG_ERROR(ERROR) << "starting to clear 3 month older mu";
    ManualUpdatesCleanup::Services const services = m_cleanupServices;
    QtConcurrent::run([services] { ManualUpdatesCleanup::run(services); });
}

// ---- User charts on removable media --------------------------------------------------------------

void ManualUpdates::setImportUserChartPathes(QStringList pathes)
{
    if (pathes == m_importUserChartPathes)
        return;
    m_importUserChartPathes = std::move(pathes);
    emit importUserChartPathesChanged(m_importUserChartPathes);
}

void ManualUpdates::setImportSearchInProcess(bool inProcess)
{
    if (inProcess == m_importSearchInProcess)
        return;
    m_importSearchInProcess = inProcess;
    emit importSearchInProcessChanged(m_importSearchInProcess);
}

void ManualUpdates::scanUserChartsImport()
{
    if (m_importSearchInProcess)
        return;
    auto* thread = new QThread;
    auto* searcher = new UserChartImportSearcher(m_importSearchRoot);
    m_searchThread = thread;
    m_searcher = searcher;
    setImportUserChartPathes({});
    setImportSearchInProcess(true);
    searcher->moveToThread(thread);
    connect(this, &ManualUpdates::startSearch, searcher, &UserChartImportSearcher::search);
    // The walk blocks the search thread's queue: the stop request must reach the flag directly.
    connect(this, &ManualUpdates::stopImportSearch, searcher, &UserChartImportSearcher::stopSearch, Qt::DirectConnection);
    connect(thread, &QThread::finished, this, [this, thread, searcher] {
        thread->deleteLater();
        searcher->deleteLater();
        if (thread == m_searchThread) {
            m_searchThread = nullptr;
            m_searcher = nullptr;
        }
        setImportSearchInProcess(false);
    });
    connect(searcher, &UserChartImportSearcher::resultFound, this, [this](QString const& path) {
        QStringList pathes = m_importUserChartPathes;
        pathes << path;
        setImportUserChartPathes(pathes);
    });
    connect(searcher, &UserChartImportSearcher::searchFinished, this, [thread] {
        thread->quit();
        thread->wait();
    });
    thread->start();
    emit startSearch();
    // Only this search's searcher answers the next start.
    disconnect(this, &ManualUpdates::startSearch, searcher, nullptr);
}

bool ManualUpdates::importUserChart(int index)
{
    if (index < 0 || index >= m_importUserChartPathes.size())
        return false;
    std::wstring const path = m_importUserChartPathes.at(index).toStdWString();
    std::shared_ptr<ISdkManager> const sdk = userChartEngine();
    if (!sdk)
        return false;
    runUserChartJob([sdk, path] { return sdk->manualUpdateManager() && sdk->manualUpdateManager()->importUserChart(path); },
                    tr("Import completed successfully"),
                    // The chart engine keeps its reason to itself: the operator reads what the
                    // file must be.
                    tr("The user chart was not imported: the file is no user chart of this system, or it is "
                       "damaged or too large. Choose a file written by a user chart export."));
    return true;
}

QStringList ManualUpdates::getExportMedia() const
{
    return ecsUtils::mediaNames();
}

QString ManualUpdates::shownPath(QString const& path) const
{
    return ecsUtils::shownMediaPath(path);
}

bool ManualUpdates::exportUserChart(QString media)
{
    // Only a medium the operator was offered: never a path typed or sent from elsewhere.
    QString const medium = ecsUtils::listedMedium(media);
    if (medium.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "no such medium: " << media.toStdString();
        emit showInfo(tr("An error occurred while exporting."));
        return false;
    }
    QString const name = QStringLiteral("razazaz_objects_") + m_clock().toString(QStringLiteral("ddMMyy_hhmmss"))
        + QStringLiteral(".db3");
    std::shared_ptr<ISdkManager> const sdk = userChartEngine();
    if (!sdk)
        return false;
    QString const failure = tr("An error occurred while exporting.");
    QString const success = tr("Export completed successfully.");
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        emit showInfo(watcher->result());
        watcher->deleteLater();
    });
    // The engine writes into a fresh folder of the medium; the file then gets a free name.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [sdk, medium, name, failure, success] {
        MediumWriter writer(medium);
        std::wstring const staged = QDir::toNativeSeparators(writer.stagingPath(name)).toStdWString();
        bool const written = writer.isReady() && sdk->manualUpdateManager() &&
                             sdk->manualUpdateManager()->exportUserCharts(staged) && !writer.place(name).isEmpty();
        if (written)
            return success + QLatin1Char(' ') + tr("File: %1").arg(writer.placedNames().join(QStringLiteral(", ")));
        QString const shown = writer.explained(failure, {name});
        ECS_LOG_ERROR(ERROR) << "user chart export failed: " << (writer.isReady() ? name : writer.failure()) << ": "
                             << shown;
        return shown;
    }));
    return true;
}

std::shared_ptr<ISdkManager> ManualUpdates::userChartEngine()
{
    std::shared_ptr<ISdkManager> sdk = sdkManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return nullptr;
    }
    if (!sdk->manualUpdateManager()) {
        ECS_LOG_ERROR(ERROR) << "user objects is nullptr";
        return nullptr;
    }
    return sdk;
}

void ManualUpdates::runUserChartJob(std::function<bool()> job, QString success, QString failure)
{
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, success, failure] {
        emit showInfo(watcher->result() ? success : failure);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), std::move(job)));
}

namespace {

void publish(QQmlContext& context, char const* name, QObject* object)
{
    if (object)
        context.setContextProperty(QString::fromLatin1(name), object);
    else
        ECS_LOG_ERROR(ERROR) << "Failed create " << name;
}

} // namespace

void ManualUpdates::setQmlContext(QQmlContext* context)
{
    if (!context)
        return;
    context->setContextProperty(QStringLiteral("ManualUpdates"), this);
    publish(*context, "ManualUpdatesDatasetTableModel", m_datasetTable);
    if (m_objectEditor) {
        context->setContextProperty(QStringLiteral("ManualUpdatesObjectEditorModel"), m_objectEditor);
        publish(*context, "ManualUpdatesDictionaryModel", m_objectEditor->dictionaryModel());
        publish(*context, "ManualUpdatesObjectAttributesModel", m_objectEditor->objectAttributesModel());
        if (ManualUpdatesSlavesEditorModel* slaves = m_objectEditor->slavesEditorModel()) {
            context->setContextProperty(QStringLiteral("ManualUpdatesSlavesEditorModel"), slaves);
            publish(*context, "ManualUpdatesSlaveAttributesModel", slaves->getSlaveAttributesModel());
        } else {
            ECS_LOG_ERROR(ERROR) << "Failed create ManualUpdatesSlavesEditorModel";
        }
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed create ManualUpdatesObjectEditorModel";
    }
    publish(*context, "ManualUpdatesHistoryModel", m_historyTree);
}

} // namespace velmora::ecs::gui
