/*
 * Assembles the HTML text in two parts: a template fixed by the constructor, with the Courier12
 * style sheet and a %1 slot for the body, and a list of body fragments that the add methods append
 * in call order. document() joins the fragments and puts them into the slot, so it can be called
 * at any time and again after more additions. Table text is escaped as it is taken from the lists,
 * before the cell helpers wrap it, so the builder's own filler markup goes through unescaped.
 */
#include "HTMLFormatter.h"

HTMLFormatter::HTMLFormatter(FormatterType type)
{
    // Plain gets no style element at all, so its head stays empty.
    QString const style = type == Courier12
        ? kHtmlCssBeg + kHtmlCss.arg(kFontFamilyMono, QStringLiteral("12"), QStringLiteral("12")) + kHtmlCssEnd
        : QString();
    documentTemplate = kHtmlBeg + kHtmlHeadBeg + style + kHtmlHeadEnd + kHtmlBodyBeg + QStringLiteral("%1")
        + kHtmlBodyEnd + kHtmlEnd;
}

void HTMLFormatter::addHeader(QString const& text)
{
    bodyParts << kHtmlPBoldBeg + text.toHtmlEscaped() + kHtmlPEnd;
}

void HTMLFormatter::addParagraph(QString const& text)
{
    bodyParts << kHtmlPBeg + text.toHtmlEscaped() + kHtmlPEnd;
}

void HTMLFormatter::addLineBreak()
{
    bodyParts << kHtmlBreak;
}

QString HTMLFormatter::headerCell(QString const& text) const
{
    return kHtmlTdBeg + kHtmlPBoldBeg + text + kHtmlPEnd + kHtmlTdEnd;
}

QString HTMLFormatter::dataCell(QString const& text) const
{
    return kHtmlTdBeg + kHtmlPBeg + text + kHtmlPEnd + kHtmlTdEnd;
}

// The text at `index`, escaped, or the blank filler when the list is shorter.
static QString entryOrFiller(QStringList const& list, quint64 index, QString const& filler)
{
    // Escaping here rather than in headerCell or dataCell keeps the &nbsp; filler as markup. An
    // index past the list, such as column 5 of a row with three entries, yields the filler.
    return index < static_cast<quint64>(list.size()) ? list[static_cast<int>(index)].toHtmlEscaped() : filler;
}

QString HTMLFormatter::headerRow(TableData const& table) const
{
    QString row = kHtmlTrBeg;
    // A blank corner cell keeps the headers above their columns when each row starts with a label
    // cell.
    if (!table.rowHeaders.isEmpty())
        row += kHtmlTdBeg + kHtmlPBeg + kHtmlEmptySpace + kHtmlPEnd + kHtmlTdEnd;
    for (quint64 column = 0; column < table.columnCount; ++column)
        row += headerCell(entryOrFiller(table.headers, column, kHtmlEmptySpace3));
    return row + kHtmlTrEnd;
}

QString HTMLFormatter::dataRows(TableData const& table) const
{
    QString rows;
    quint64 printed = 0;
    // Stops at rowCount or at the end of the map, whichever comes first. Row labels follow the
    // print position, not the map key, so keys 0, 4 and 9 take labels 0, 1 and 2.
    for (auto it = table.rows.cbegin(); it != table.rows.cend() && printed < table.rowCount; ++it, ++printed) {
        rows += kHtmlTrBeg;
        if (!table.rowHeaders.isEmpty())
            rows += headerCell(entryOrFiller(table.rowHeaders, printed, kHtmlEmptySpace3));
        // Short rows are padded with filler and entries past columnCount are dropped, so every row
        // has exactly columnCount cells.
        for (quint64 column = 0; column < table.columnCount; ++column)
            rows += dataCell(entryOrFiller(it.value(), column, kHtmlEmptySpace3));
        rows += kHtmlTrEnd;
    }
    return rows;
}

void HTMLFormatter::addTable(TableData const& table)
{
    QString fragment;
    if (!table.title.isEmpty())
        fragment += kHtmlPBoldBeg + table.title.toHtmlEscaped() + kHtmlPEnd;
    fragment += kHtmlTableBeg;
    // With no columns, only the empty table tags are written, after the caption if there is one.
    if (table.columnCount > 0) {
        if (!table.headers.isEmpty())
            fragment += headerRow(table);
        fragment += dataRows(table);
    }
    fragment += kHtmlTableEnd;
    bodyParts << fragment;
}

QString HTMLFormatter::document() const
{
    return documentTemplate.arg(bodyParts.join(QString()));
}
