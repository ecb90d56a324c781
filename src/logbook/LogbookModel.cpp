/*
 * Coordinates the logbook window: creates one table model per record type through a factory,
 * publishes them to QML, and exports their current ranges to a removable medium. processExport
 * snapshots the header, the medium and each named table's range on the GUI thread, then starts one
 * worker in runExport. The worker has the store write into a MediumWriter's staging folder and
 * places the files. The status and the file list pass back under m_exportMutex, and the queued
 * onExportBusyChanged shows the result once the export has ended.
 */
#include "LogbookModel.h"
#include "LogbookBaseModel.h"
#include "LOPsModel.h"
#include "ObservationsModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/GuardedPaths.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"

#include <velmora/logbook/ILogbook.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>

#include <algorithm>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Pairs a table's QML name with the record type that selects its model and its export range.
struct ExportTable {
    char const* name;
    LogRecordType type;
};

// The tables the export page offers, by their QML names.
constexpr ExportTable kExportTables[] = {
    {"track", LogRecordType::Track},          {"enc", LogRecordType::Enc},
    {"alerts", LogRecordType::Alarm},         {"events", LogRecordType::OperationalMark},
    {"settings", LogRecordType::SettingsActual}, {"observations", LogRecordType::ManualObservation},
    {"sentences", LogRecordType::RawSensorData}};

// How long an export result stays among the chart's messages.
constexpr int kResultMessageSeconds = 15;
// Appended to the medium's path to give the folder the writer works in.
constexpr char kExportFolder[] = "/selka_export";

// The export folder on the medium and what lies in it, which the logbook writes over: a link
// among them would send the logbook anywhere.
} // namespace

// The factory is only kept here; no table exists until initialize.
LogbookModel::LogbookModel(QObject* parent, TableFactory tables)
    : QObject(parent), m_makeTable(std::move(tables))
{
}

LogbookModel::~LogbookModel()
{
    // The export worker uses this object, so it is waited for before the members go.
    if (m_exportWorker.joinable())
        m_exportWorker.join();
}

bool LogbookModel::initialize(QQmlContext* ctx)
{
    if (ctx)
        ctx->setContextProperty(QStringLiteral("LogbookModel"), this);
    // Without a factory every table is null, and publishing below only logs a failure for each.
    auto make = [this](LogRecordType type) { return m_makeTable ? m_makeTable(type, this) : nullptr; };
    m_track = make(LogRecordType::Track);
    m_enc = make(LogRecordType::Enc);
    m_alerts = make(LogRecordType::Alarm);
    m_settings = make(LogRecordType::SettingsActual);
    m_events = make(LogRecordType::OperationalMark);
    m_observations = make(LogRecordType::ManualObservation);
    m_sentences = make(LogRecordType::RawSensorData);

    // A missing table is logged and left unpublished; without a context the tables are made but
    // nothing is published.
    auto publish = [ctx](char const* property, LogbookBaseModel* model, char const* failure) {
        if (!model)
            ECS_LOG_ERROR(ERROR) << failure;
        else if (ctx)
            ctx->setContextProperty(QString::fromLatin1(property), model);
    };
    publish("LogbookTrackModel", m_track, "Failed create logbook standart position model");
    publish("LogbookSentencesModel", m_sentences, "Failed create logbook sentences model");
    publish("LogbookENCModel", m_enc, "Failed create logbook ENC model");
    publish("LogbookAlertsModel", m_alerts, "Failed create logbook Alert model");
    publish("LogbookSettingsModel", m_settings, "Failed create logbook settings model");
    publish("LogbookEventsModel", m_events, "Failed create logbook events model");
    publish("LogbookObservationsModel", m_observations, "Failed create logbook observations model");
    // The LOPs model is published only when the observations table really is an ObservationsModel.
    if (auto* observations = qobject_cast<ObservationsModel*>(m_observations); observations && ctx)
        ctx->setContextProperty(QStringLiteral("LogbookLOPsModel"), observations->getLOPsModel());

    // Queued, so that setIsBusy called on the export worker reaches onExportBusyChanged on this
    // object's thread.
    connect(this, &LogbookModel::isBusyChanged, this, &LogbookModel::onExportBusyChanged,
            Qt::QueuedConnection);
    return true;
}

void LogbookModel::onWidgetVisibilityChanged(bool visible)
{
    // showResult reads this to choose between the window's info signal and the chart's messages.
    m_widgetVisible = visible;
}

QStringList LogbookModel::getExportMedia()
{
    return ecsUtils::mediaNames();
}

void LogbookModel::setIsBusy(bool busy)
{
    // exchange makes the signal fire only on a real change, whichever thread calls.
    if (m_busy.exchange(busy) != busy)
        emit isBusyChanged();
}

bool LogbookModel::getExportHeader(ExportHeader& header) const
{
    // Without the application no header is made and the export is refused.
    App* app = App::GetInstance();
    if (!app)
        return false;
    settings::Settings* settings = app->GetSettings();
    // Without vessel settings the ship fields keep whatever the header held.
    if (settings::VesselSettings* vessel = settings ? settings->vesselSettings() : nullptr) {
        using Key = settings::VesselSettings;
        header.shipName = vessel->getSetting(Key::SHIP_NAME).toString().toStdString();
        header.callSign = vessel->getSetting(Key::CALL_SIGN).toString().toStdString();
        header.mmsi = vessel->getSetting(Key::MMSI).toUInt();
        header.imo = vessel->getSetting(Key::IMO).toUInt();
    }
    header.extraText.clear();
    header.extraNumber = 0;
    header.applicationName = QCoreApplication::applicationName().toStdString();
    header.applicationVersion = QCoreApplication::applicationVersion().toStdString();
    header.serialNumber = app->serialNumber().toStdString();
    return true;
}

LogbookBaseModel* LogbookModel::tableOf(LogRecordType type) const
{
    // Any other type gives null, so criteriaOf leaves that table's criterion invalid.
    switch (type) {
    case LogRecordType::Track: return m_track;
    case LogRecordType::Enc: return m_enc;
    case LogRecordType::Alarm: return m_alerts;
    case LogRecordType::SettingsActual: return m_settings;
    case LogRecordType::OperationalMark: return m_events;
    case LogRecordType::ManualObservation: return m_observations;
    case LogRecordType::RawSensorData: return m_sentences;
    default: return nullptr;
    }
}

// A snapshot on the GUI thread of each named table's range; names not listed are ignored.
std::vector<LogbookModel::Criterion> LogbookModel::criteriaOf(QStringList const& tables) const
{
    std::vector<Criterion> criteria;
    for (QString const& name : tables) {
        for (ExportTable const& table : kExportTables) {
            if (name != QLatin1String(table.name))
                continue;
            // A criterion starts invalid with an empty range; only an existing table supplies its
            // range, and the range's own check decides validity. A name given twice yields two
            // criteria.
            Criterion criterion{table.type, {toInt(table.type), 0, 0}, false};
            if (LogbookBaseModel* model = tableOf(table.type)) {
                criterion.range.from = model->getFromUInt();
                criterion.range.to = model->getToUInt();
                criterion.valid = criterion.range.isValid();
            }
            criteria.push_back(criterion);
        }
    }
    return criteria;
}

bool LogbookModel::processExport(QString path, QStringList tables, bool export_db, bool export_text,
                                 bool erase)
{
    ExportJob job;
    // The header is built first, so its failure is reported even while an export runs.
    if (!getExportHeader(job.header)) {
        ECS_LOG_ERROR(ERROR) << "Export header failed";
        return false;
    }
    // While an export runs or its result is not yet shown, a new request is absorbed and still
    // reports success.
    if (m_exportRegistered)
        return true;
    // Only a path that maps to a listed medium is accepted; a refusal is shown at once, on this
    // thread.
    job.medium = ecsUtils::listedMedium(path);
    if (job.medium.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "Export refused: not a listed removable medium: " << path.toStdString();
        showResult(ILogBook::ExportFolderUnusable, {});
        return false;
    }
    // The ranges are read here on the GUI thread, so the worker never touches the tables.
    job.criteria = criteriaOf(tables);
    if (export_db)
        job.formats.push_back(ExportFormat::Database);
    if (export_text)
        job.formats.push_back(ExportFormat::Text);
    job.erase = erase;
    // m_exportRegistered is cleared only after the worker set its ended flag, so the old thread
    // has at most its last busy report left and this join is short.
    if (m_exportWorker.joinable())
        m_exportWorker.join(); // the last export has reported idle already
    m_exportRegistered = true;
    m_exportEnded = false;
    m_exportWorker = std::thread(&LogbookModel::runExport, this, std::move(job));
    return true;
}

void LogbookModel::runExport(ExportJob job)
{
    LogbookBaseModel::nameWorkerThread(QStringLiteral("LogbookM export"));
    // Busy is reported before the status is reset, so the GUI sees the export as running from here
    // on.
    setIsBusy(true);
    {
        std::lock_guard lock(m_exportMutex);
        m_exportStatus = kExportStarted;
    }
    std::shared_ptr<ILogBook> const store = App::GetInstance()->getLogBook();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "External logbook is nullptr";
        m_exportEnded = true;
        setIsBusy(false);
        return;
    }
    std::vector<ExportCriteria> criteria;
    bool dropped = false;
    for (Criterion const& criterion : job.criteria) {
        // An invalid criterion is dropped and the valid ones are still exported.
        if (!criterion.valid) {
            ECS_LOG_ERROR(ERROR) << "invalid criterias";
            dropped = true;
            continue;
        }
        criteria.push_back(criterion.range);
    }
    if (dropped) {
        std::lock_guard lock(m_exportMutex);
        m_exportStatus = kInvalidCriteria;
    }
    // With every criterion dropped nothing is written and the status stays "invalid criteria".
    if (!criteria.empty()) {
        // The store writes into a fresh folder below the export folder; its files get free names.
        MediumWriter writer(job.medium, job.medium + QLatin1String(kExportFolder));
        // A medium that is full reads as no space, a read-only one as no permission, anything else
        // as an unusable folder.
        if (!writer.isReady()) {
            ECS_LOG_ERROR(ERROR) << "Export refused: " << writer.failure().toStdString();
            {
                std::lock_guard lock(m_exportMutex);
                m_exportStatus = writer.isFull()       ? ILogBook::ExportNoSpace
                                 : writer.isReadOnly() ? ILogBook::ExportNoPermission
                                                       : ILogBook::ExportFolderUnusable;
            }
            m_exportEnded = true;
            setIsBusy(false);
            return;
        }
        std::string const folder = writer.stagingFolder().toStdString();
        // The lock is held across the whole store export and the placing of files, so status and
        // file list change together.
        std::lock_guard lock(m_exportMutex);
        std::int32_t status = kExportStarted;
        // The store fills `status`; only after the store succeeds does the writer move the files,
        // and a failure there reads as no space or a file error.
        if (!store->exportLogbook(job.header, criteria, job.formats, folder, &status))
            ECS_LOG_ERROR(ERROR) << "export errors";
        else if (!writer.placeAll())
            status = writer.isFull() ? ILogBook::ExportNoSpace : ILogBook::ExportFileError;
        // The names placed are kept even after a failure, so the result lists what reached the
        // medium.
        m_exportFiles = writer.placedNames();
        // A dropped table keeps the result a failure even when the others were written.
        if (!dropped || status != ILogBook::ExportOk)
            m_exportStatus = status;
    }
    // Ended is set before the idle report, so the queued handler finds it when busy turns false.
    m_exportEnded = true;
    setIsBusy(false);
}

void LogbookModel::onExportBusyChanged()
{
    // Both busy changes of a quick export may arrive after it ended: show its result once, and
    // never for an export that has not ended.
    if (m_busy || !m_exportRegistered || !m_exportEnded.exchange(false))
        return;
    // Cleared only here, on the GUI thread, which lets the next processExport start.
    m_exportRegistered = false;
    std::int32_t status = 0;
    QStringList files;
    {
        std::lock_guard lock(m_exportMutex);
        status = m_exportStatus;
        // The swap leaves the shared list empty for the next export.
        files.swap(m_exportFiles);
    }
    showResult(status, files);
}

QString LogbookModel::exportResultText(std::int32_t status)
{
    if (status == ILogBook::ExportOk)
        return tr("Export completed successfully.");
    QString reason;
    switch (status) {
    case ILogBook::ExportFolderUnusable: reason = tr("The directory is not specified correctly."); break;
    case ILogBook::ExportNoPermission: reason = tr("Lack of permission to write data"); break;
    case ILogBook::ExportNoSpace: reason = tr("There is not enough free space."); break;
    case ILogBook::ExportQueryError: reason = tr("SQL Query Error"); break;
    case ILogBook::ExportFileError: reason = tr("Error in File System operations."); break;
    default: reason = tr("Unknown error."); break;
    }
    // Every failure shows the same first line, followed by its reason on a line of its own.
    return tr("Export failed.\n%1").arg(reason);
}

void LogbookModel::showResult(std::int32_t status, QStringList const& files)
{
    App* app = App::GetInstance();
    if (!app)
        return;
    QString text = exportResultText(status);
    // The placed file names are appended after the status text, separated by commas.
    if (!files.isEmpty())
        text += QLatin1Char('\n') + tr("File: %1").arg(files.join(QStringLiteral(", ")));
    // The officer who started the export reads its result on the logbook window; closed since,
    // the result comes among the chart's messages rather than be lost.
    if (m_widgetVisible || app->applicationType() == App::Selka_Tour) {
        emit showInfo(text);
        return;
    }
    // With the window closed the result goes to the chart's messages; without a GUI only the
    // missing GUI is logged.
    if (GuiShell* gui = app->GetGui())
        gui->addMessage(text, kResultMessageSeconds);
    else
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
}

} // namespace velmora::ecs::gui
