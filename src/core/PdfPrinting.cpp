#include "PdfPrinting.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

} // namespace

std::unique_ptr<QPrinter> mediumPdfPrinter(QString const& medium, QStringList const& media, QString const& fileName,
                                           QPrinter::PrinterMode mode, QString& failure)
{
    QString const mediumPath = QFileInfo(medium).canonicalFilePath();
    if (medium.isEmpty() || !media.contains(medium) || mediumPath.isEmpty()) {
        failure = printTr("medium not available");
        ECS_LOG_ERROR(ERROR) << "medium not mounted: " << medium.toStdString();
        return nullptr;
    }
    QString const filePath = QDir(medium).filePath(fileName);
    if (QFileInfo(QFileInfo(filePath).absolutePath()).canonicalFilePath() != mediumPath) {
        failure = printTr("medium not available");
        ECS_LOG_ERROR(ERROR) << "file outside the medium: " << filePath.toStdString();
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(mode);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setOutputFileName(filePath);
    return printer;
}

QString printHtml(QPrinter& printer, QString const& html, bool toPdf)
{
    QTextDocument document;
    QRect const paintArea = printer.pageLayout().paintRectPixels(printer.resolution());
    document.setPageSize(QSizeF(paintArea.width(), paintArea.height()));
    document.setHtml(html);
    document.print(&printer);
    QPrinter::PrinterState const state = printer.printerState();
    if (toPdf) {
        QFileInfo const file(printer.outputFileName());
        if (state == QPrinter::Error || state == QPrinter::Aborted || !file.isFile() || file.size() == 0)
            return printTr("file not written");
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
            QString const failure = printHtml(*printer, html, toPdf);
            QThread* const self = QThread::currentThread();
            QMetaObject::invokeMethod(
                context,
                [this, self, failure, done] {
                    finish(self);
                    done(failure);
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
