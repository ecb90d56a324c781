#pragma once
// Printing an HTML document: the A4 PDF printer that writes onto a mounted removable medium, the
// print of a document, and the job threads that print without holding up the GUI thread. The
// route printing and the chart data report print through these.
//
// Threads: `mediumPdfPrinter` and `PrintJobs` belong to the owner's (GUI) thread; `printHtml`
// runs on a job thread with a printer of its own.

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

namespace velmora::ecs {

// The A4 PDF printer for the file `fileName` in the folder `medium`. Nothing, with the reason in
// `failure`, when `medium` is not one of the mounted `media` (ecsUtils::listedMedium) or the file
// would land outside it (a name that climbs out of the folder). The printer writes a fresh
// temporary file of the medium; printHtml then gives it the name, numbered when a file, folder or
// link of that name is there (freeFilePath): an export neither replaces a file nor writes through a
// link placed on the medium.
std::unique_ptr<QPrinter> mediumPdfPrinter(QString const& medium, QStringList const& media, QString const& fileName,
                                           QPrinter::PrinterMode mode, QString& failure);

// Lays the HTML out on the printer's pages at the printer's resolution and prints it. Empty when
// the printer or the file took it (a PDF file must exist and hold something), else the reason; a
// PDF file's path as written in `written`.
QString printHtml(QPrinter& printer, QString const& html, bool toPdf, QString* written = nullptr);

// Print jobs, each on a thread of its own. A job's `done` runs on the thread of `context` with the
// failure text (empty on success) and the PDF file written after the job's thread has ended; when `context` goes first,
// `done` is dropped. The destructor waits for running jobs.
class PrintJobs {
public:
    using Done = std::function<void(QString const& failure, QString const& written)>;
    PrintJobs() = default;
    PrintJobs(PrintJobs const&) = delete;
    PrintJobs& operator=(PrintJobs const&) = delete;
    ~PrintJobs();

    void start(QObject* context, QString const& threadName, std::unique_ptr<QPrinter> printer, QString const& html,
               bool toPdf, Done done);
    bool running() const { return !m_jobs.empty(); }

private:
    void finish(QThread* job);
    std::vector<QThread*> m_jobs;
};

} // namespace velmora::ecs
