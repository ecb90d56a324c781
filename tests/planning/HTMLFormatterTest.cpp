// The HTML builder of the printed route documents: the template with its Courier 12 pt style
// sheet, tables with captions, header rows, row labels and rows in key order, and every text
// handed in escaped. Expected texts are written out here, not taken from the builder.

#include "TestSupport.h"
#include "planning/HTMLFormatter.h"

#include <QRegularExpression>

namespace {

// The builder separates the style rules with 52 spaces, so the expected sheet repeats them.
QString const kBlanks(52, QLatin1Char(' '));
// The Courier12 sheet: the body and paragraph rules set Courier at 12 pt, and the table rule keeps
// table parts from breaking across pages.
QString const kStyle = QStringLiteral("<style type=\"text/css\">body { font-family:'Courier'; font-size:12pt; "
                                      "font-weight:400; font-style:normal; }")
    + kBlanks + QStringLiteral("p { margin:0px 3px; text-indent:0px; font-size:12pt; }") + kBlanks
    + QStringLiteral("table, tr, td, { position: relative; page-break-inside: avoid !important; }</style>");
// The opening tag every table carries: a collapsed black solid border with no spacing or padding.
QString const kTable = QStringLiteral("<table border=\"1\" style=\" border-color:#000000; border-style:solid; "
                                      "margin:0px; border-collapse:collapse;\" cellspacing=\"0\" cellpadding=\"0\">");
// Document headers, table captions, header cells and row labels all share this centred bold
// paragraph.
QString const kBold = QStringLiteral("<p style=\"font-weight:600; text-align:center;\">");
// Fills a header or cell that the table data does not supply.
QString const kFiller = QStringLiteral("&nbsp;&nbsp;&nbsp;");

QString bold(QString const& text) { return kBold + text + "</p>"; }
QString headerCell(QString const& text) { return "<td>" + bold(text) + "</td>"; }
QString cell(QString const& text) { return "<td><p>" + text + "</p></td>"; }
// The top-left cell, printed only when a table has both a header row and row labels.
QString const kCorner = QStringLiteral("<td><p>&nbsp;</p></td>");

// The text between the body tags of a type-0 document.
QString body(HTMLFormatter const& builder)
{
    // Checks the fixed head and tail, then returns what lies between them.
    QString const document = builder.document();
    QString const head = "<!DOCTYPE HTML><html><head>" + kStyle + "</head><body>";
    EXPECT_TRUE(document.startsWith(head)) << document.toStdString();
    EXPECT_TRUE(document.endsWith("</body></html>")) << document.toStdString();
    // The length taken is the total minus the head and the closing tags.
    return document.mid(head.size(), document.size() - head.size() - QString("</body></html>").size());
}

QString tableBody(TableData const& table)
{
    // Each table is checked alone in a fresh Courier12 builder.
    HTMLFormatter builder(HTMLFormatter::Courier12);
    builder.addTable(table);
    return body(builder);
}

TEST(HTMLFormatterTest, EmptyBuilderGivesTheTemplate)
{
    HTMLFormatter const courier(HTMLFormatter::Courier12);
    EXPECT_EQ(courier.document(), "<!DOCTYPE HTML><html><head>" + kStyle + "</head><body></body></html>");
    // The three rules are 311 characters with their place markers; "Courier" and "12" fill them.
    EXPECT_EQ(kStyle.size() - QString("<style type=\"text/css\"></style>").size(), 311 - 6 + 7 + 2 + 2);

    // Plain leaves the head empty, but headers still use the bold paragraph.
    HTMLFormatter plain(HTMLFormatter::Plain);
    EXPECT_EQ(plain.document(), "<!DOCTYPE HTML><html><head></head><body></body></html>");
    plain.addHeader("Title");
    EXPECT_EQ(plain.document(), "<!DOCTYPE HTML><html><head></head><body>" + bold("Title") + "</body></html>");
}

TEST(HTMLFormatterTest, PartsFollowEachOtherAndTheDocumentCanBeAskedAgain)
{
    HTMLFormatter builder(HTMLFormatter::Courier12);
    builder.addHeader("ROUTE LIST");
    builder.addLineBreak();
    // Place markers in a paragraph are kept as they are, not filled.
    builder.addParagraph("text %1 %2");
    EXPECT_EQ(builder.lineBreak(), "</br>");
    QString const expected = bold("ROUTE LIST") + "</br><p>text %1 %2</p>";
    EXPECT_EQ(body(builder), expected);
    // Asking twice gives the same text, so document() does not consume the parts.
    EXPECT_EQ(body(builder), expected);
}

TEST(HTMLFormatterTest, TableWithoutTitleStartsWithTheTableTag)
{
    TableData table;
    table.columnCount = 1;
    table.rowCount = 1;
    table.headers = QStringList{"H"};
    table.rows.insert(0, {"v"});
    // Without a title, no caption paragraph precedes the table.
    EXPECT_EQ(tableBody(table), kTable + "<tr>" + headerCell("H") + "</tr><tr>" + cell("v") + "</tr></table>");
}

TEST(HTMLFormatterTest, NoColumnsGiveTheTableTagsAlone)
{
    TableData table;
    table.title = "Events";
    table.columnCount = 0;
    table.rowCount = 3;
    table.headers = QStringList{"A", "B"};
    table.rowHeaders = QStringList{"WP 1"};
    table.rows.insert(0, {"a", "b"});
    // A column count of zero prints neither headers nor rows, even with three rows asked for. The
    // caption still prints.
    EXPECT_EQ(tableBody(table), bold("Events") + kTable + "</table>");
}

TEST(HTMLFormatterTest, MissingHeadersAndCellsAreBlankFilled)
{
    TableData table;
    table.columnCount = 5;
    table.rowCount = 1;
    table.headers = QStringList{"A", "B", "C"};
    table.rows.insert(0, {"1", "2"});
    // Five columns with three headers and two cells: the header row and the data row are each
    // filled out to five.
    EXPECT_EQ(tableBody(table), kTable + "<tr>" + headerCell("A") + headerCell("B") + headerCell("C")
                                    + headerCell(kFiller) + headerCell(kFiller) + "</tr><tr>" + cell("1") + cell("2")
                                    + cell(kFiller) + cell(kFiller) + cell(kFiller) + "</tr></table>");
}

TEST(HTMLFormatterTest, HeadersAndCellsBeyondTheColumnCountAreLeftOut)
{
    TableData table;
    table.columnCount = 1;
    table.rowCount = 1;
    table.headers = QStringList{"A", "B"};
    table.rows.insert(0, {"1", "2"});
    // Only the first column's header and cell are printed.
    EXPECT_EQ(tableBody(table), kTable + "<tr>" + headerCell("A") + "</tr><tr>" + cell("1") + "</tr></table>");
}

TEST(HTMLFormatterTest, RowsPrintInKeyOrderUpToTheRowCount)
{
    struct Case {
        quint64 rowCount;
        QStringList printed;
    };
    // Keys are inserted as 7, 2, 9 and print as 2, 7, 9. The row count caps the rows printed, a
    // larger count prints what exists, and zero prints none.
    for (Case const& c : {Case{3, {"2", "7", "9"}}, Case{2, {"2", "7"}}, Case{5, {"2", "7", "9"}}, Case{0, {}}}) {
        TableData table;
        table.columnCount = 1;
        table.rowCount = c.rowCount;
        for (quint64 key : {7, 2, 9})
            table.rows.insert(key, {QString::number(key)});
        QString expected = kTable;
        for (QString const& value : c.printed)
            expected += "<tr>" + cell(value) + "</tr>";
        EXPECT_EQ(tableBody(table), expected + "</table>") << "rowCount " << c.rowCount;
    }
}

TEST(HTMLFormatterTest, RowLabelsGoByPrintPosition)
{
    TableData table;
    table.columnCount = 1;
    table.rowCount = 2;
    table.headers = QStringList{"Latitude"};
    table.rowHeaders = QStringList{"WP 1"};
    table.rows.insert(4, {"a"});
    table.rows.insert(8, {"b"});
    // Labels follow printed position, not key: key 4 prints first and gets "WP 1", and key 8 gets
    // the filler. The header row opens with the corner cell.
    EXPECT_EQ(tableBody(table), kTable + "<tr>" + kCorner + headerCell("Latitude") + "</tr><tr>" + headerCell("WP 1")
                                    + cell("a") + "</tr><tr>" + headerCell(kFiller) + cell("b") + "</tr></table>");
}

TEST(HTMLFormatterTest, EmptyHeadersGiveNoHeaderRowAndNoCorner)
{
    TableData table;
    table.columnCount = 1;
    table.rowCount = 1;
    table.rowHeaders = QStringList{"WP 1"};
    table.rows.insert(0, {"a"});
    // With no headers there is no header row and so no corner, but row labels still print.
    EXPECT_EQ(tableBody(table), kTable + "<tr>" + headerCell("WP 1") + cell("a") + "</tr></table>");
}

// Texts come from route files of other ships: markup in them shows as text.
TEST(HTMLFormatterTest, EveryTextIsEscaped)
{
    QString const hostile = QStringLiteral("<b>x</b> & <script>alert(\"1\")</script>");
    // Angle brackets, the ampersand and double quotes are all replaced by entities.
    QString const shown = QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; &lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt;");
    HTMLFormatter builder(HTMLFormatter::Courier12);
    builder.addHeader(hostile);
    builder.addParagraph(hostile);
    TableData table;
    table.title = hostile;
    table.columnCount = 1;
    table.rowCount = 1;
    table.headers = QStringList{hostile};
    table.rowHeaders = QStringList{hostile};
    table.rows.insert(0, {hostile});
    builder.addTable(table);
    EXPECT_EQ(body(builder), bold(shown) + "<p>" + shown + "</p>" + bold(shown) + kTable + "<tr>" + kCorner
                                 + headerCell(shown) + "</tr><tr>" + headerCell(shown) + cell(shown) + "</tr></table>");
    // Neither tag survives anywhere in the document.
    EXPECT_FALSE(builder.document().contains("<b>"));
    EXPECT_FALSE(builder.document().contains("<script"));
}

} // namespace
