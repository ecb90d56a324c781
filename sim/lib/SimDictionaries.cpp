#include "SimDictionaries.h"
#include "SimS57Catalogue.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <utility>

namespace sim {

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
