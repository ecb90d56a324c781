#include "SimDictionaries.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <utility>

namespace sim {

namespace {

// The fields of one CSV line; a field in double quotes may hold commas.
QStringList csvFields(QString const& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (QChar const c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields << std::exchange(field, QString());
        else
            field += c;
    }
    fields << field;
    return fields;
}

} // namespace

SimS57Dictionary::SimS57Dictionary(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.readLine();
    while (!in.atEnd()) {
        QStringList const fields = csvFields(in.readLine());
        bool ok = false;
        int const code = fields.value(0).toInt(&ok);
        if (ok && fields.size() > 1 && !fields[1].isEmpty())
            m_names[code] = fields[1].toStdWString();
    }
}

bool SimS57Dictionary::getObjectName(IChartObject const& object, std::wstring& name) const
{
    int code = 0;
    if (!object.getClassCode(code))
        return false;
    auto const found = m_names.find(code);
    if (found == m_names.end())
        return false;
    name = found->second;
    return true;
}

} // namespace sim
