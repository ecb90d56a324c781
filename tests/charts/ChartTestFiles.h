#pragma once
// Reading and writing whole files in the chart tests, failing the test when a file cannot be.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace chartfiles {

inline QByteArray readAll(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void writeAll(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace chartfiles
