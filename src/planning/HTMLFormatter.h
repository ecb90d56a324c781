#pragma once
// Builds one HTML text from headings, line breaks and tables: the printed route documents (the
// print preview shows the text, the print job lays it out on paper or in a PDF file). Every text
// handed in is escaped, so a route name or an event description from another ship's route file
// shows as text and never becomes markup or script; only the builder's own pieces are markup.
//
// A builder is used by one thread at a time; it holds no lock.

#include <QMap>
#include <QString>
#include <QStringList>

// One table: an optional caption, a header row, optional row labels and the rows by key.
struct TableData {
    QString title;               // caption above the table; empty for none
    quint64 columnCount = 0;     // cells in the header row and in every data row
    quint64 rowCount = 0;        // the most data rows printed
    QStringList headers;         // column headers; empty for no header row
    QStringList rowHeaders;      // row labels by print position; not empty adds a label column
    QMap<quint64, QStringList> rows; // printed in ascending key order
};

class HTMLFormatter {
public:
    enum FormatterType {
        Courier12 = 0, // the printed documents: Courier, 12 pt
        Plain = 1,     // no style sheet
    };

    explicit HTMLFormatter(FormatterType type);

    // A bold, centred paragraph.
    void addHeader(QString const& text);
    void addParagraph(QString const& text);
    void addLineBreak();
    QString lineBreak() const { return kHtmlBreak; }
    void addTable(TableData const& table);
    // The whole document; may be asked any number of times.
    QString document() const;

private:
    QString headerCell(QString const& text) const;
    QString dataCell(QString const& text) const;
    QString headerRow(TableData const& table) const;
    QString dataRows(TableData const& table) const;

    QString documentTemplate; // the whole document with "%1" where the body goes
    QStringList bodyParts;

    QString const kHtmlBeg = QStringLiteral("<!DOCTYPE HTML><html>");
    QString const kHtmlEnd = QStringLiteral("</html>");
    QString const kHtmlHeadBeg = QStringLiteral("<head>");
    QString const kHtmlHeadEnd = QStringLiteral("</head>");
    QString const kHtmlBodyBeg = QStringLiteral("<body>");
    QString const kHtmlBodyEnd = QStringLiteral("</body>");
    QString const kHtmlPBeg = QStringLiteral("<p>");
    QString const kHtmlPBoldBeg = QStringLiteral("<p style=\"font-weight:600; text-align:center;\">");
    QString const kHtmlPEnd = QStringLiteral("</p>");
    QString const kHtmlTableBeg = QStringLiteral(
        "<table border=\"1\" style=\" border-color:#000000; border-style:solid; margin:0px; "
        "border-collapse:collapse;\" cellspacing=\"0\" cellpadding=\"0\">");
    QString const kHtmlTableEnd = QStringLiteral("</table>");
    QString const kHtmlTrBeg = QStringLiteral("<tr>");
    QString const kHtmlTrEnd = QStringLiteral("</tr>");
    QString const kHtmlTdBeg = QStringLiteral("<td>");
    QString const kHtmlTdEnd = QStringLiteral("</td>");
    QString const kHtmlBreak = QStringLiteral("</br>");
    QString const kHtmlEmptySpace = QStringLiteral("&nbsp;");
    QString const kHtmlEmptySpace3 = QStringLiteral("&nbsp;&nbsp;&nbsp;");
    QString const kFontFamilyMono = QStringLiteral("Courier");
    QString const kHtmlCssBeg = QStringLiteral("<style type=\"text/css\">");
    QString const kHtmlCssEnd = QStringLiteral("</style>");
    QString const kHtmlCss = QStringLiteral("body { font-family:'%1'; font-size:%2pt; font-weight:400; font-style:normal; }")
        + QString(52, QLatin1Char(' ')) + QStringLiteral("p { margin:0px 3px; text-indent:0px; font-size:%3pt; }")
        + QString(52, QLatin1Char(' '))
        + QStringLiteral("table, tr, td, { position: relative; page-break-inside: avoid !important; }");
};
