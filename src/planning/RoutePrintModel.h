#pragma once
// Route printing, behind the print preview and document settings pages (published to QML as
// "PrintController"): builds the route list or the document of the route under edit, offers the
// print devices ("Save to PDF" first, then the system printers) and prints the current document on
// A4 to a printer or as a PDF file on a removable medium.
//
// Threads: the model and its state belong to the GUI thread. Documents are built on the global
// thread pool from copies taken on the GUI thread; each request gets a number, and a document is
// published on the GUI thread only when no newer request came since. A print job runs on its own
// thread ("RoutePrintM print") with its printer and a copy of the document, and reports back by a
// queued call. The destructor waits for running builds and jobs.

#include "RoutePrintDocuments.h"
#include "core/PdfPrinting.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ISdkManager;

namespace velmora::ecs {
class Routes;
namespace settings { class EcsSettings; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;

class RoutePrintModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString document READ document NOTIFY documentChanged)
    Q_PROPERTY(int prevMode READ prevMode WRITE setPrevMode NOTIFY prevModeChanged)
    Q_PROPERTY(int mediaIndex READ mediaIndex WRITE setMediaIndex NOTIFY mediaIndexChanged)
    Q_PROPERTY(bool isPrinting READ isPrinting WRITE setIsPrinting NOTIFY isPrintingChanged)
public:
    // Where the model finds its collaborators; each left empty is the application's. `media` is
    // the current list of removable media, `printers` the system printers, `createPrinter` makes
    // the printer of one of them, `now` the local time that names a PDF file.
    struct Access {
        std::function<Routes*()> routes;
        std::function<GuiShell*()> gui;
        std::function<settings::EcsSettings*()> ecsSettings;
        std::function<std::shared_ptr<ISdkManager>()> sdk;
        std::function<QStringList()> media;
        std::function<QList<QPrinterInfo>()> printers;
        std::function<std::unique_ptr<QPrinter>(QPrinterInfo const&)> createPrinter;
        std::function<QDateTime()> now;
    };

    explicit RoutePrintModel(QObject* parent = nullptr);
    // Waits for the document builds and print jobs still running.
    ~RoutePrintModel() override;
    void setAccess(Access access);

    // Reads the printer list; called once the chart scenes exist.
    bool initialize();

    QString document() const { return m_document; }
    void setDocument(QString const& document);
    int prevMode() const { return m_prevMode; }
    void setPrevMode(int prevMode);
    int mediaIndex() const { return m_mediaIndex; }
    void setMediaIndex(int mediaIndex);
    bool isPrinting() const { return m_isPrinting; }
    void setIsPrinting(bool printing);
    // 0 portrait, 1 landscape (QPageLayout::Orientation): how the next print lies on the page.
    int pageOrientation() const { return m_pageOrientation; }

public slots:
    QStringList getPrinterList() const { return m_printerList; }
    // The 14 waypoint column titles with their units, in column order.
    QStringList getRouteColumnList() const;
    void updatePrinterLists();
    // Back to idle: no return page, no medium, all columns, no filter, portrait, an empty document.
    void cleanup();
    void onPrinterChanged(int index) { m_currentPrinterIndex = index; }
    // Prints the current document to the chosen device; the outcome comes as showInfo.
    void onPrintClicked();
    void prepareRouteListToPrint();
    void prepareRouteToPrint();
    bool getColumnInclude(int index) const;
    void setColumnInclude(int index, bool flag);
    bool getIsOnlyNamed() const { return m_options.isOnlyNamed; }
    void setIsOnlyNamed(bool flag) { m_options.isOnlyNamed = flag; }
    bool getIsRoutePrint() const { return m_isRoutePrint; }

signals:
    void showInfo(QString info);
    void printerListChanged();
    void documentChanged();
    void prevModeChanged();
    void mediaIndexChanged();
    void isPrintingChanged();

private:
    std::optional<PrintUnits> units() const;
    // Runs the build on the global thread pool; the destructor waits for it.
    void runTask(std::function<void()> task);
    void publish(quint64 request, QString const& document, QString const& fileNamePrefix,
                 std::optional<int> orientation);
    // The PDF printer on the chosen medium; nothing (and the reason in `failure`) when there is
    // no medium to write to.
    std::unique_ptr<QPrinter> pdfPrinter(QString& failure);
    void startJob(std::unique_ptr<QPrinter> printer, bool toPdf);
    void finishJob(bool toPdf, QString const& failure);

    Access m_access;
    quint64 m_requestCounter = 0; // compared on the GUI thread when a build delivers
    int m_currentPrinterIndex = 0;
    QList<QPrinterInfo> m_printerInfos;
    QString m_fileNamePrefix;
    bool m_published = false; // a route or route list document since the last cleanup
    QStringList m_printerList;
    int m_pageOrientation = 0;
    bool m_isRoutePrint = false;
    RouteDocumentOptions m_options;
    QString m_document;
    int m_prevMode = -1;
    int m_mediaIndex = -1;
    bool m_isPrinting = false;
    std::vector<QFuture<void>> m_tasks;
    PrintJobs m_jobs;   // the last member: its destructor waits for the jobs
};

} // namespace velmora::ecs::gui
