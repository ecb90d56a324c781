#pragma once
// What the tests of the logbook window's pages share: the day their records fall on, opening a
// page, the window's refresh request and reading a table's columns.

#include "QmlHarness.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace logbookpages {

constexpr std::int64_t kDay = 1'709'596'800'000; // 5 March 2024 00:00 UTC

// Opens the page "qrc:/common/qml/LogbookWidget/Pages/<file>" at the window's size.
inline QObject* openPage(guitest::QmlHarness& harness, QString const& file)
{
    return harness.create("qrc:/common/qml/LogbookWidget/Pages/" + file, {{"width", 1200}, {"height", 400}});
}

// What the window asks of a page: the range from kDay over that many days in seconds, and the
// interval.
inline void refresh(QObject* page, std::int64_t days)
{
    QMetaObject::invokeMethod(page, "refresh", Q_ARG(QVariant, double(kDay / 1000)),
                              Q_ARG(QVariant, double(kDay / 1000 + days * 86400)), Q_ARG(QVariant, 0));
}

// The table's column declarations, in order.
inline QList<QObject*> columns(QObject* table)
{
    QList<QObject*> found;
    int const count = table->property("columnCount").toInt();
    for (int i = 0; i < count; ++i) {
        QVariant column;
        QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, i));
        found << column.value<QObject*>();
    }
    return found;
}

} // namespace logbookpages
