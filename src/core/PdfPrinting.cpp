#include "PdfPrinting.h"

#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/ecsUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QTextDocument>
#include <QThread>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs {

namespace {

QString printTr(char const* text)
{
    return QCoreApplication::translate("PdfPrinting", text);
}

// A PDF printer for a medium: it writes a temporary file created there for it alone, which gets
// its name once the print is whole.
class MediumPdfPrinter : public QPrinter {
public:
    MediumPdfPrinter(QPrinter::PrinterMode mode, QString folder, QString fileName)
        : QPrinter(mode), m_folder(std::move(folder)), m_fileName(std::move(fileName))
    {
    }
    ~MediumPdfPrinter() override
    {
        if (!m_named && !outputFileName().isEmpty())
            QFile::remove(outputFileName());
    }
    // The file's path under its name, or empty when it could not be placed.
    QString name()
    {
        QString const written = moveToFreeName(outputFileName(), m_folder, m_fileName);
        m_named = !written.isEmpty();
        return written;
    }

private:
    QString m_folder;
    QString m_fileName;
    bool m_named = false;
};

} // namespace

std::unique_ptr<QPrinter> mediumPdfPrinter(QString const& medium, QStringList const& media, QString const& fileName,
                                           QPrinter::PrinterMode mode, QString& failure)
{
    QString const listed = ecsUtils::listedMedium(medium, media);
    QString const mediumPath = listed.isEmpty() ? QString() : QFileInfo(listed).canonicalFilePath();
    if (mediumPath.isEmpty()) {
        failure = printTr("medium not available");
        ECS_LOG_ERROR(ERROR) << "medium not mounted: " << medium.toStdString();
        return nullptr;
    }
    QString const filePath = QDir(mediumPath).filePath(fileName);
    if (fileName.contains(QLatin1Char('/')) || QFileInfo(filePath).absolutePath() != mediumPath) {
        failure = printTr("medium not available");
        ECS_LOG_ERROR(ERROR) << "file outside the medium: " << filePath.toStdString();
        return nullptr;
    }
    // Created exclusively (never through a link), kept for the printer to fill.
    QTemporaryFile file(QDir(mediumPath).filePath(QStringLiteral(".print-XXXXXX.pdf")));
    if (!file.open()) {
        failure = printTr("file not written");
        ECS_LOG_ERROR(ERROR) << "cannot create a file on " << mediumPath.toStdString();
        return nullptr;
    }
    file.setAutoRemove(false);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    auto printer = std::make_unique<MediumPdfPrinter>(mode, mediumPath, fileName);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setOutputFileName(file.fileName());
    return printer;
}

QString printHtml(QPrinter& printer, QString const& html, bool toPdf, QString* written)
{
    QTextDocument document;
    // Laid out on the printer itself: a document laid out for the screen and then printed at a
    // higher resolution comes out as small as the resolutions differ.
    document.documentLayout()->setPaintDevice(&printer);
    QRect const paintArea = printer.pageLayout().paintRectPixels(printer.resolution());
    document.setPageSize(QSizeF(paintArea.width(), paintArea.height()));
    document.setHtml(html);
    document.print(&printer);
    QPrinter::PrinterState const state = printer.printerState();
    if (toPdf) {
        QFileInfo const file(printer.outputFileName());
        if (state == QPrinter::Error || state == QPrinter::Aborted || !file.isFile() || file.size() == 0)
            return printTr("file not written");
        if (auto* medium = dynamic_cast<MediumPdfPrinter*>(&printer)) {
            QString const named = medium->name();
            if (named.isEmpty())
                return printTr("file not written");
            if (written)
                *written = named;
        } else if (written) {
            *written = file.filePath();
        }
    } else if (state == QPrinter::Error) {
        return printTr("printer error");
    } else if (state == QPrinter::Aborted) {
        return printTr("print aborted");
    }
    return {};
}

PrintJobs::~PrintJobs()
{
    for (QThread* job : m_jobs) {
        job->wait();
        delete job;
    }
}

void PrintJobs::start(QObject* context, QString const& threadName, std::unique_ptr<QPrinter> printer,
                      QString const& html, bool toPdf, Done done)
{
    auto* job = QThread::create(
        [this, context, printer = std::shared_ptr<QPrinter>(std::move(printer)), html, toPdf, done = std::move(done)] {
            QString written;
            QString const failure = printHtml(*printer, html, toPdf, &written);
            QThread* const self = QThread::currentThread();
            QMetaObject::invokeMethod(
                context,
                [this, self, failure, written, done] {
                    finish(self);
                    done(failure, written);
                },
                Qt::QueuedConnection);
        });
    job->setObjectName(threadName);
    m_jobs.push_back(job);
    job->start();
}

void PrintJobs::finish(QThread* job)
{
    job->wait();
    m_jobs.erase(std::remove(m_jobs.begin(), m_jobs.end(), job), m_jobs.end());
    delete job;
}

} // namespace velmora::ecs
