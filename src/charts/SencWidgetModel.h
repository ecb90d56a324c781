#pragma once
// The view model of the chart data widget: it owns the installed dataset and cell tree, the
// installation journal and the update history of one cell, reloads the installed datasets from
// the chart engine's SENC manager, searches the removable media for chart sources, installs one
// into a named dataset and turns the engine's answer into the operator's lines, summary and
// journal record.
//
// Threads: the model lives on the GUI thread. The media scan and the installation run on the
// global thread pool; they read the go-on flag and the found list (guarded) and hand everything
// the views read back to the GUI thread. The destructor cancels the scan and waits for both.

#include <velmora/logbook/LogRecords.h>
#include <velmora/sdk/ISdk.h>

#include "core/PdfPrinting.h"

#include <QFuture>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace velmora::ecs::gui {

class SencTreeModel;
class JournalTable;
class SencUpdateListModel;

class SencWidgetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isReportLoading READ isReportLoading WRITE setIsReportLoading NOTIFY isReportLoadingChanged)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setIsSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool isInstalling READ isInstalling WRITE setIsInstalling NOTIFY isInstallingChanged)
public:
    enum SearchType { SearchCharts = 0 };
    // What a journal record is about.
    enum InstallActions { ChartInstallation = 0, ChartDeletion = 1, UpdateRejection = 7 };

    explicit SencWidgetModel(QObject* parent = nullptr);
    ~SencWidgetModel() override;

    // Loads the installed datasets once the chart engine is there.
    void initialize();
    SencTreeModel* GetSencTreeModel() const { return m_tree; }
    JournalTable* GetJournalTable() const { return m_journal; }
    SencUpdateListModel* GetSencUpdateListModel() const { return m_updates; }

    Q_INVOKABLE bool isReportLoading() const { return m_isReportLoading; }
    // Requests a full (true) or short (false) report unless one is being prepared.
    Q_INVOKABLE void btnReportClicked(bool full);
    // Whether the kept report is a full one.
    Q_INVOKABLE bool isReportFull() const { return m_report.type == 0; }
    // The kept report with the widget's scroll-bar style.
    Q_INVOKABLE QString getReportHtml() const;
    // The style head inserted right after the first "<html>" (exact case); else html unchanged.
    static QString addReportCss(QString const& html);
    // The PDF file name of a report: its local time and its type.
    static QString reportFileName(SencReport const& report);
    void setIsReportLoading(bool loading);
    bool isSearching() const { return m_isSearching; }
    void setIsSearching(bool searching);
    bool isInstalling() const { return m_isInstalling; }
    void setIsInstalling(bool installing);

    // Reloads the installed datasets into the tree; a failed query leaves the tree as it is.
    Q_INVOKABLE void loadDatasets();

    // Starts a scan of the removable media unless one runs.
    Q_INVOKABLE void btnScanEncsClicked();
    // Ends a running scan: the page is free at once, and what a check still running (a long
    // catalogue parse in the engine, which cannot be interrupted) finds later is dropped.
    // Harmless when none runs.
    Q_INVOKABLE void cancelSearch();
    // The search of the given type below the start folders, on the calling thread.
    void searchFile(SearchType type, QStringList const& folders);
    // How long the search of one medium (a folder directly below a start folder) may take, and
    // the clock it is measured with; set before a scan starts.
    using ScanClock = std::function<std::chrono::milliseconds()>;
    void setMediumScanBudget(std::chrono::milliseconds budget, ScanClock clock);
    // Installs a source the current scan reported into the named dataset. False, and nothing
    // done, while an installation runs or when the request is refused (a dataset name against
    // the page's rule or protected, a path no scan reported, a workstation that is not master).
    Q_INVOKABLE bool installCharts(QString path, QString dsName);

    // The operator's lines, summary and journal record of an installation or a deletion. An
    // installation the engine refused (`accepted` false) is an error whatever its result code says.
    void processChartInstallResult(QString const& ds, ChartInstallationResults const& results,
                                   InstallActions action, bool accepted = true);
    static void writeInstallationResultToLogbook(InstallActions action, QStringList const& lines);
    static bool isInstallationResultError(InstallationResult code);
    static QString getInstallationMessageText(bool warnings, bool errors);
    // The journal record's text: {"results":[lines]} in compact UTF-8 JSON.
    static QByteArray journalText(QStringList const& lines);
    // The kind and encryption texts of a recognised folder.
    static QString kindText(int kind);
    static QString encryptionText(int encryption);

    // The media root the scan walks (the removable media mount points).
    static QString mediaRoot();
    // A source's path as the officer reads it: from the medium's own folder on.
    Q_INVOKABLE static QString shownPath(QString const& path);

public slots:
    // Prints the kept report as a PDF file onto the mounted removable medium `path`; the outcome
    // comes as showInfo. Nothing while an export runs.
    void exportReport(QString path);
    // Hands the cell of a tree row to the update history; a dataset row changes nothing.
    void prepareDatasetUpdateHistory(QModelIndex const& index);

signals:
    // A chart source of the media scan: its path, kind and encryption texts, each as it is (a
    // path may hold any character).
    void fileFounded(int type, QString path, QString kind, QString encryption);
    // What the scan left out and why: a medium whose search ran out of its time, an archive that
    // is no regular file.
    void searchSkipped(QString line);
    void reportReceived(bool isValidReport);
    void showInfo(QString info);
    // The lines of an installation that ended, for the installation page (on the GUI thread).
    void installationResults(QStringList lines);
    void isReportLoadingChanged();
    void isSearchingChanged();
    void isInstallingChanged();

private:
    void finishReport(bool valid, SencReport const& report);
    // One reload with the SENC manager already looked up.
    void loadDatasetsFrom(ISencManager& senc);
    // The walk of the scan numbered `scan`; it ends as soon as that scan is no longer the current.
    void searchCharts(QStringList const& folders, unsigned scan);
    // One medium within its time; false ends the search.
    bool searchMedium(ISencManager& senc, QString const& medium, unsigned scan);
    bool isCurrentScan(unsigned scan) const { return m_scanNumber == scan; }
    // One folder or file of the walk; false ends the search.
    bool inspectEntry(ISencManager& senc, QString const& path, bool isFolder, unsigned scan);
    void reportHit(QString const& path, QString const& kind, QString const& encryption, unsigned scan);
    // Logs the line and hands it to the page: what the scan left out and why.
    void skipEntry(QString const& line, unsigned scan);
    bool refuseInstallation(QString const& path, QString const& dsName) const;
    void runInstallation(QString const& path, QString const& dsName);
    void finishInstallation(bool sendEvent);
    void sendInstallationEvent(bool finished);
    QStringList installationLines(QString const& ds, ChartInstallationResults const& results, bool accepted,
                                  bool& warnings, bool& errors) const;
    QString cellLine(QString const& ds, CellInstallationResult const& cell, bool& warnings, bool& errors) const;
    QString resultText(InstallationResult code, QString const& name) const;
    // Shows the operator a message from any thread.
    void notify(QString const& message);

    SencTreeModel* m_tree = nullptr;
    JournalTable* m_journal = nullptr;
    SencUpdateListModel* m_updates = nullptr;
    bool m_isReportLoading = false;
    bool m_isSearching = false;
    bool m_isInstalling = false;
    std::unordered_map<int, QString> m_resultTexts;
    SencReport m_report;   // the last report the engine delivered; GUI thread

    // The number of the current scan; a cancel or a new scan moves it on, and a walk whose number
    // is no longer the current reports nothing more.
    std::atomic<unsigned> m_scanNumber{0};
    mutable std::mutex m_foundMutex;
    QStringList m_found;   // paths reported in the current scan (guarded)
    QList<QFuture<void>> m_scans;   // every walk not known to have ended (GUI thread)
    std::chrono::milliseconds m_mediumScanBudget;
    ScanClock m_scanClock;
    QFuture<void> m_installation;
    QFuture<void> m_reportTask;
    PrintJobs m_exports;
};

} // namespace velmora::ecs::gui
