#include "StandInSudo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr char kRootVariable[] = "ECS_SYSTEM_ROOT";

} // namespace

StandInSudo::StandInSudo(QByteArray const& ending) : m_path(qgetenv("PATH"))
{
    setEnding(ending);
    QDir().mkpath(root());
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ":" + m_path);
    qputenv(kRootVariable, QFile::encodeName(root()));
}

StandInSudo::~StandInSudo()
{
    qputenv("PATH", m_path);
    qunsetenv(kRootVariable);
}

void StandInSudo::setEnding(QByteArray const& ending)
{
    QFile script(m_dir.filePath(QStringLiteral("sudo")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(m_dir.filePath(QStringLiteral("calls"))) +
                 "'\n" + ending + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray StandInSudo::calls() const
{
    QFile file(m_dir.filePath(QStringLiteral("calls")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StandInSudo::hide()
{
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("nowhere"))));
}

} // namespace testsupport
