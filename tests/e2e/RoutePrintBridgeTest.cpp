// Route printing on the simulated bridge: "PrintController" builds the route list of the stored
// sample routes and saves it as a PDF file on the sample stick; the file reads back as text and
// its first page renders as an A4 picture with print on it.

#include "BridgeFixture.h"

#include <PostgresServer.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>

namespace {

constexpr int kRouteNameRole = 257;

// Starts the program and waits up to 60 s. A timeout or a non-zero exit fails the test, with
// stderr attached, but is not fatal, so whatever stdout was read is still returned and the test
// goes on.
QString run(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class RoutePrintBridgeTest : public BridgeTest {
protected:
    // Scans every row of "RoutesListModel" for the name under the route name role. It gives false
    // when that context object is missing or is not an item model, because the qobject_cast then
    // yields null and the loop never runs.
    bool listed(QString const& name)
    {
        auto* list = qobject_cast<QAbstractItemModel*>(contextObject("RoutesListModel"));
        for (int row = 0; list && row < list->rowCount(); ++row) {
            if (list->data(list->index(row, 0), kRouteNameRole).toString() == name)
                return true;
        }
        return false;
    }
};

TEST_F(RoutePrintBridgeTest, TheRouteListIsSavedAsAPdfOnTheStick)
{
    // The sample routes come from the stored database, so without server binaries there is nothing
    // to print.
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    start();
    ASSERT_TRUE(waitForScenesReady());
    QObject* printer = contextObject("PrintController");
    QObject* list = contextObject("RoutesListModel");
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(list, nullptr);
    // Both names must be listed before the document is built, because its text is later checked
    // for each of them.
    ASSERT_TRUE(testsupport::waitFor([&] { return listed("Sound south") && listed("Velmholm round"); },
                                     "the sample routes listed", 60000));
    QStringList devices;
    QMetaObject::invokeMethod(printer, "getPrinterList", Q_RETURN_ARG(QStringList, devices));
    ASSERT_FALSE(devices.isEmpty());
    // The PDF device must come first in the list.
    EXPECT_EQ(devices.first(), "Save to PDF");

    // The spy exists before the call, so a signal emitted during the call is still caught.
    QSignalSpy published(printer, SIGNAL(documentChanged()));
    QMetaObject::invokeMethod(printer, "prepareRouteListToPrint");
    ASSERT_TRUE(testsupport::waitFor([&] { return !published.isEmpty(); }, "the route list document"));

    // The media scan fills "mediaDirs", and the stick's index in that list is what "mediaIndex"
    // takes.
    QMetaObject::invokeMethod(list, "btnScanMedia");
    QString const stick = m_root.filePath("media/SAMPLE_STICK");
    int const medium = list->property("mediaDirs").toStringList().indexOf(stick);
    ASSERT_GE(medium, 0);
    printer->setProperty("mediaIndex", medium);
    // The test waits for any info message, then checks the last one and that printing has stopped.
    QSignalSpy infos(printer, SIGNAL(showInfo(QString)));
    QMetaObject::invokeMethod(printer, "onPrintClicked");
    ASSERT_TRUE(testsupport::waitFor([&] { return !infos.isEmpty(); }, "the job's end", 30000));
    EXPECT_EQ(infos.last().first().toString(), "Document sent to media");
    EXPECT_FALSE(printer->property("isPrinting").toBool());

    QStringList const saved = QDir(stick).entryList({"Route_list_*"}, QDir::Files);
    // Exactly one matching file, so a leftover or a second saved list fails the test.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().endsWith(".pdf")) << saved.first().toStdString();
    QString const pdf = QDir(stick).filePath(saved.first());
    // With "-" as output, pdftotext writes to stdout, which run returns.
    QString const text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("ROUTE LIST")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sound south")) << text.toStdString();
    EXPECT_TRUE(text.contains("Velmholm round")) << text.toStdString();

    // The first page at 50 dpi: A4 portrait (413 × 585 pixels) with dark print on it.
    run("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, m_root.filePath("page")});
    QImage const page(m_root.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    // A4 at 50 dpi: 8.27 in × 50 ≈ 413 and 11.69 in × 50 ≈ 585. The tolerance of 2 absorbs
    // rounding.
    EXPECT_NEAR(page.width(), 413, 2);
    EXPECT_NEAR(page.height(), 585, 2);
    // Counts pixels with a grey value below 128. A blank white page gives 0.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 500);
}

} // namespace
