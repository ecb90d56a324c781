/*
 * Builds printable route documents away from the GUI thread and prints the current one.
 * prepareRouteListToPrint and prepareRouteToPrint take a request number, copy what they need on
 * the GUI thread, and run the build through runTask. The finished document comes back as a queued
 * call to publish, which drops it if a newer request has started since. onPrintClicked picks the
 * device: index 0 writes a PDF to a removable medium through pdfPrinter, and higher indexes are
 * system printers. It sets up an A4 page and hands the printer to m_jobs, and finishJob reports
 * the outcome through showInfo. cleanup returns the model to its idle state between uses of the
 * dialog.
 */
#include "RoutePrintModel.h"

#include "HTMLFormatter.h"
#include "RoutesEditModel.h"
#include "RoutesListModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/PdfPrinting.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "voyage/Routes.h"

#include <velmora/sdk/ISdk.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Time stamp in PDF file names: day, month, two-digit year, then the time with dashes instead of
// colons.
QString const kPdfTimeFormat = QStringLiteral("dd.MM.yy_hh-mm-ss");

// The default collaborators go through App on every call rather than once. For routes, gui,
// settings and sdk, a missing App or settings object yields nullptr instead of a dereference, and
// each caller checks for that.
RoutePrintModel::Access printAccess()
{
    RoutePrintModel::Access access;
    access.routes = [] { return App::GetInstance() ? App::GetInstance()->GetRoutes() : nullptr; };
    access.gui = [] { return App::GetInstance() ? App::GetInstance()->GetGui() : nullptr; };
    access.ecsSettings = []() -> settings::EcsSettings* {
        settings::Settings* const all = App::GetInstance() ? App::GetInstance()->GetSettings() : nullptr;
        return all ? all->ecsSettings() : nullptr;
    };
    access.sdk = []() -> std::shared_ptr<ISdkManager> {
        return App::GetInstance() ? App::GetInstance()->getSDKManager() : nullptr;
    };
    access.media = [] { return ecsUtils::getAvaliableFlashes(); };
    access.printers = [] { return QPrinterInfo::availablePrinters(); };
    // Printers made for system devices use screen resolution, the same as the PDF printer set up
    // in pdfPrinter.
    access.createPrinter = [](QPrinterInfo const& info) {
        return std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
    };
    access.now = [] { return QDateTime::currentDateTime(); };
    return access;
}

} // namespace

// The defaults are installed at construction, so the model works without setAccess ever being
// called.
RoutePrintModel::RoutePrintModel(QObject* parent) : QObject(parent), m_access(printAccess()) {}

RoutePrintModel::~RoutePrintModel()
{
    // Each build task ends by queuing publish on this object, so it must not outlive it; waiting
    // here keeps the tasks from touching a destroyed model.
    for (QFuture<void>& task : m_tasks)
        task.waitForFinished();
}

// Any field the caller leaves empty falls back to the application default. A caller can therefore
// replace only, say, printers and now and keep everything else.
void RoutePrintModel::setAccess(Access access)
{
    Access const defaults = printAccess();
    auto keep = [](auto& field, auto const& fallback) {
        if (!field)
            field = fallback;
    };
    keep(access.routes, defaults.routes);
    keep(access.gui, defaults.gui);
    keep(access.ecsSettings, defaults.ecsSettings);
    keep(access.sdk, defaults.sdk);
    keep(access.media, defaults.media);
    keep(access.printers, defaults.printers);
    keep(access.createPrinter, defaults.createPrinter);
    keep(access.now, defaults.now);
    m_access = std::move(access);
}

// Always reports success; the only work is filling the printer list, which also emits
// printerListChanged and a showInfo message.
bool RoutePrintModel::initialize()
{
    updatePrinterLists();
    return true;
}

// ---- properties

void RoutePrintModel::setDocument(QString const& document)
{
    // Like the other setters, this emits its change signal only on a real change, so QML bindings
    // that write the same value back do not re-notify.
    if (document == m_document)
        return;
    m_document = document;
    emit documentChanged();
}

void RoutePrintModel::setPrevMode(int prevMode)
{
    if (prevMode == m_prevMode)
        return;
    m_prevMode = prevMode;
    emit prevModeChanged();
}

void RoutePrintModel::setMediaIndex(int mediaIndex)
{
    if (mediaIndex == m_mediaIndex)
        return;
    m_mediaIndex = mediaIndex;
    emit mediaIndexChanged();
}

void RoutePrintModel::setIsPrinting(bool printing)
{
    if (printing == m_isPrinting)
        return;
    m_isPrinting = printing;
    emit isPrintingChanged();
}

bool RoutePrintModel::getColumnInclude(int index) const
{
    // An index outside the column range reads as not included instead of indexing past the array.
    return index >= 0 && index < kWaypointColumnCount && m_options.columnInclude[static_cast<std::size_t>(index)];
}

void RoutePrintModel::setColumnInclude(int index, bool flag)
{
    // An out-of-range index is ignored without any message.
    if (index >= 0 && index < kWaypointColumnCount)
        m_options.columnInclude[static_cast<std::size_t>(index)] = flag;
}

// Reads the four unit settings fresh on each call. It is nullopt when settings are unavailable,
// and the document builders then receive no units.
std::optional<PrintUnits> RoutePrintModel::units() const
{
    settings::EcsSettings* const ecs = m_access.ecsSettings();
    if (!ecs)
        return std::nullopt;
    using Key = settings::EcsSettings::E_EcsSettings;
    return PrintUnits{ecs->getSetting(Key::UNITS_DISTANCE).toInt(), ecs->getSetting(Key::UNITS_SMALL_DISTANCE).toInt(),
                      ecs->getSetting(Key::UNITS_VESSEL_SPEED).toInt(), ecs->getSetting(Key::UNITS_DATE_FORMAT).toInt()};
}

QStringList RoutePrintModel::getRouteColumnList() const
{
    // Without settings the titles use default-constructed units rather than failing.
    return waypointColumnTitles(units().value_or(PrintUnits{}));
}

void RoutePrintModel::cleanup()
{
    // These two go through their setters so QML hears about the reset; the other members are
    // written directly because they have no notify signal.
    setPrevMode(-1);
    setMediaIndex(-1);
    m_isRoutePrint = false;
    m_fileNamePrefix.clear();
    // Clearing this flag makes onPrintClicked refuse to print until a new route or route list has
    // been published.
    m_published = false;
    m_options = RouteDocumentOptions{};
    m_pageOrientation = QPageLayout::Portrait;
    // The empty Courier 12 document is what the preview shows until a build delivers, and it is
    // published as a normal document change.
    setDocument(HTMLFormatter(HTMLFormatter::Courier12).document());
}

// ---- documents

void RoutePrintModel::runTask(std::function<void()> task)
{
    // Finished futures are dropped first so the list does not grow over a long session; only
    // running builds remain for the destructor to wait on.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](QFuture<void> const& f) { return f.isFinished(); }),
                  m_tasks.end());
    m_tasks.push_back(QtConcurrent::run(std::move(task)));
}

void RoutePrintModel::publish(quint64 request, QString const& document, QString const& fileNamePrefix,
                              std::optional<int> orientation)
{
    // Example: the route list is requested (request 1), then a route (request 2). When build 1
    // finishes the counter is already 2, so its document is discarded and only the route appears.
    if (request != m_requestCounter)
        return;
    m_fileNamePrefix = fileNamePrefix;
    m_published = true;
    // The route list passes nullopt and keeps the current orientation (portrait after cleanup); a
    // single route passes landscape.
    if (orientation)
        m_pageOrientation = *orientation;
    setDocument(document);
}

void RoutePrintModel::prepareRouteListToPrint()
{
    // The counter is advanced before any early return, so a failed request still makes every older
    // build in flight stale.
    quint64 const request = ++m_requestCounter;
    Routes* const store = m_access.routes();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "routes is nullptr";
        return;
    }
    // The store's routes change on this thread only: the build gets copies.
    std::vector<Route> routes;
    // Null entries in the store are skipped; copying each Route here lets the pool thread read
    // them while the store keeps changing on this thread.
    for (std::shared_ptr<Route> const& route : *store->getRoutes()) {
        if (route)
            routes.push_back(*route);
    }
    // When no route survives, nothing is built and the preview keeps its previous document.
    if (routes.empty()) {
        ECS_LOG_ERROR(ERROR) << "collection is nullptr";
        return;
    }
    std::optional<PrintUnits> const printUnits = units();
    std::shared_ptr<ISdkManager> engine = m_access.sdk();
    // Translation is done here on the GUI thread, and the pool task only carries the resulting
    // string.
    QString const prefix = tr("Route_list_");
    // The task captures copies and a shared SDK handle, so only this pointer and the queued
    // publish touch model state, and publish runs back on the GUI thread.
    runTask([this, request, routes = std::move(routes), printUnits, engine = std::move(engine), prefix] {
        QString const document = routeListDocument(routes, printUnits, engine.get());
        QMetaObject::invokeMethod(
            this, [this, request, document, prefix] { publish(request, document, prefix, std::nullopt); },
            Qt::QueuedConnection);
    });
}

void RoutePrintModel::prepareRouteToPrint()
{
    quint64 const request = ++m_requestCounter;
    GuiShell* const shell = m_access.gui();
    if (!shell) {
        emit showInfo(tr("User interface not available"));
        ECS_LOG_ERROR(ERROR) << "GUI is nullptr";
        return;
    }
    // Each missing collaborator is both shown to the user and logged, and no build starts.
    RoutesEditModel* const editor = shell->routesEditModel;
    if (!editor) {
        emit showInfo(tr("Data model not available"));
        ECS_LOG_ERROR(ERROR) << "routesEditModel is nullptr";
        return;
    }
    std::shared_ptr<Route> const edited = editor->editableRoute();
    if (!edited) {
        emit showInfo(tr("Data model not available"));
        ECS_LOG_ERROR(ERROR) << "editableRoute is nullptr";
        return;
    }
    // Set as soon as the route build is requested, before its document arrives, and cleared only
    // by cleanup.
    m_isRoutePrint = true;
    std::optional<PrintUnits> const printUnits = units();
    std::shared_ptr<ISdkManager> engine = m_access.sdk();
    // Options, route and schedule are copied at request time, so changing a column checkbox
    // afterwards does not affect a build already running.
    runTask([this, request, route = *edited, schedule = editor->routeWaypointSchedule(), options = m_options,
             printUnits, engine = std::move(engine)] {
        QString const document = routeDocument(route, schedule, options, printUnits, engine.get());
        // The file-name prefix depends on the route, so it is made on the pool thread together
        // with the document.
        QString const prefix = routeFileNamePrefix(route);
        QMetaObject::invokeMethod(
            this,
            [this, request, document, prefix] { publish(request, document, prefix, int(QPageLayout::Landscape)); },
            Qt::QueuedConnection);
    });
}

// ---- devices and jobs

void RoutePrintModel::updatePrinterLists()
{
    // Device 0 is always "Save to PDF", and m_printerInfos[i] is device i + 1. onPrintClicked
    // relies on this offset.
    m_printerInfos = m_access.printers();
    m_printerList = QStringList{tr("Save to PDF")};
    for (QPrinterInfo const& info : m_printerInfos)
        m_printerList << info.printerName();
    // Both signals are emitted even when the printer set has not changed.
    emit printerListChanged();
    emit showInfo(tr("List of print devices has updated"));
}

std::unique_ptr<QPrinter> RoutePrintModel::pdfPrinter(QString& failure)
{
    GuiShell* const shell = m_access.gui();
    if (!shell) {
        failure = tr("user interface not available");
        ECS_LOG_ERROR(ERROR) << "GUI is nullptr";
        return nullptr;
    }
    if (!shell->routesListModel) {
        failure = tr("data model not available");
        ECS_LOG_ERROR(ERROR) << "routesListModel is nullptr";
        return nullptr;
    }
    // The medium index chosen in QML indexes this directory list, so it is checked against the
    // list read now.
    QStringList const mediaDirs = shell->routesListModel->mediaDirs();
    if (m_mediaIndex < 0 || m_mediaIndex >= mediaDirs.size()) {
        failure = tr("incorrect media index");
        ECS_LOG_ERROR(ERROR) << "bad index";
        return nullptr;
    }
    // The list was read when the dialog opened: the medium must still be mounted.
    return mediumPdfPrinter(mediaDirs[m_mediaIndex], m_access.media(),
                            m_fileNamePrefix + m_access.now().toString(kPdfTimeFormat) + QStringLiteral(".pdf"),
                            QPrinter::ScreenResolution,
                            failure);
}

void RoutePrintModel::onPrintClicked()
{
    // Device 0 is the PDF target; any other index names a system printer.
    bool const toPdf = m_currentPrinterIndex == 0;
    QString failure;
    std::unique_ptr<QPrinter> printer;
    // The preview shows a blank page until a route or the route list is built: nothing to print.
    if (!m_published) {
        failure = tr("nothing to print");
        ECS_LOG_ERROR(ERROR) << "no route or route list document to print";
    } else if (toPdf) {
        printer = pdfPrinter(failure);
    } else if (m_currentPrinterIndex < 0 || m_currentPrinterIndex > m_printerInfos.size()) {
        failure = tr("incorrect printer index");
        ECS_LOG_ERROR(ERROR) << "bad printer index " << m_currentPrinterIndex;
    } else {
        printer = m_access.createPrinter(m_printerInfos[m_currentPrinterIndex - 1]);
    }
    // Every refusal above leaves printer empty and carries its reason in failure, so there is a
    // single reporting path.
    if (!printer) {
        emit showInfo(tr("Print failure: ") + failure);
        return;
    }
    // The orientation is the one stored by publish: 0 portrait, 1 landscape.
    printer->setPageOrientation(static_cast<QPageLayout::Orientation>(m_pageOrientation));
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Margins are in millimetres: left 8, top 10, right 8, bottom 12.
    printer->setPageMargins(QMarginsF(8, 10, 8, 12), QPageLayout::Millimeter);
    startJob(std::move(printer), toPdf);
}

void RoutePrintModel::startJob(std::unique_ptr<QPrinter> printer, bool toPdf)
{
    // Set before the job starts so QML can disable printing while it runs.
    setIsPrinting(true);
    // The job receives its own copy of the current document, so a later publish does not change
    // what is being printed.
    m_jobs.start(this, QStringLiteral("RoutePrintM print"), std::move(printer), m_document, toPdf,
                 [this, toPdf](QString const& failure, QString const&) { finishJob(toPdf, failure); });
}

void RoutePrintModel::finishJob(bool toPdf, QString const& failure)
{
    // The flag follows m_jobs.running() rather than simply clearing, so it stays set while another
    // job is still reported as running.
    setIsPrinting(m_jobs.running());
    if (!failure.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "print failed: " << failure.toStdString();
        emit showInfo(tr("Print failure: ") + failure);
    } else {
        emit showInfo(toPdf ? tr("Document sent to media") : tr("Print job has formed"));
    }
}

} // namespace velmora::ecs::gui
