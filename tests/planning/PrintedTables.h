#pragma once
// Reads the tables back out of a printed route document: each table's caption and its rows, a row
// as the texts of its cells (label and header cells included), with the escaped characters
// restored.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace planningtest {

struct PrintedTable {
    QString title;
    std::vector<QStringList> rows;
};

inline QString unescaped(QString text)
{
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    return text.replace("&amp;", "&");
}

inline std::vector<PrintedTable> printedTables(QString const& html)
{
    static QRegularExpression const tableExpression(
        R"((?:<p style="[^"]*">((?:(?!</p>).)*)</p>)?<table[^>]*>((?:(?!</table>).)*)</table>)");
    static QRegularExpression const rowExpression(R"(<tr>((?:(?!</tr>).)*)</tr>)");
    static QRegularExpression const cellExpression(R"(<td><p[^>]*>((?:(?!</p>).)*)</p></td>)");
    std::vector<PrintedTable> tables;
    auto tableMatches = tableExpression.globalMatch(html);
    while (tableMatches.hasNext()) {
        QRegularExpressionMatch const table = tableMatches.next();
        PrintedTable printed{unescaped(table.captured(1)), {}};
        auto rowMatches = rowExpression.globalMatch(table.captured(2));
        while (rowMatches.hasNext()) {
            QStringList cells;
            auto cellMatches = cellExpression.globalMatch(rowMatches.next().captured(1));
            while (cellMatches.hasNext())
                cells << unescaped(cellMatches.next().captured(1));
            printed.rows.push_back(cells);
        }
        tables.push_back(printed);
    }
    return tables;
}

} // namespace planningtest
