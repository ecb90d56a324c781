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
    // The first line of the catalogue is a header, so it is read and dropped before the data rows.
    in.readLine();
    while (!in.atEnd()) {
        QStringList const fields = csvFields(in.readLine());
        bool ok = false;
        int const code = fields.value(0).toInt(&ok);
        // A row is kept only when its first field parses as an integer and its name is non-empty.
        // A later row with the same code replaces the earlier name.
        if (ok && fields.size() > 1 && !fields[1].isEmpty())
            m_names[code] = fields[1].toStdWString();
    }
}

bool SimS57Dictionary::getObjectName(IChartObject const& object, std::wstring& name) const
{
    int code = 0;
    // The object may give no class code, and then the lookup fails before the map is consulted.
    if (!object.getClassCode(code))
        return false;
    auto const found = m_names.find(code);
    if (found == m_names.end())
        return false;
    name = found->second;
    return true;
}

SimVesselDictionary::SimVesselDictionary() : SimVesselDictionary(QStringLiteral(SIM_VESSEL_DICTIONARY)) {}

SimVesselDictionary::SimVesselDictionary(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errors << QStringLiteral("%1: %2").arg(path, file.errorString());
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The counter is advanced for every line, blank and '#' lines included, so each "line N" in
    // errors points at the real line of the file.
    for (int number = 1; !in.atEnd(); ++number) {
        QString const line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList const fields = line.split(QLatin1Char('\t'));
        bool codeOk = false;
        bool numberOk = false;
        // A missing field yields an empty string, which fails to parse; that makes codeOk or
        // numberOk false and the line is reported as malformed. Field 2 is the presentation type
        // on an attribute line and the coded value on a text line.
        int const code = fields.value(1).toInt(&codeOk);
        int const second = fields.value(2).toInt(&numberOk);
        QString const text = fields.value(3).trimmed();
        QString reason;
        // The checks run in order, the field count and parsing first, then the range check. For
        // example "attribute\t12\t7\tX" is rejected with "presentation type 7 outside -1 to 4",
        // and "text\t5\t2\tX" stores m_texts[{5, 2}]. A repeated key overwrites the earlier entry.
        if (fields.size() != 4 || !codeOk || !numberOk || text.isEmpty())
            reason = QStringLiteral("four fields expected: kind, code, number and text");
        else if (fields[0] == QLatin1String("attribute") && (second < -1 || second > 4))
            reason = QStringLiteral("presentation type %1 outside -1 to 4").arg(second);
        else if (fields[0] == QLatin1String("attribute"))
            m_attributes[code] = {second, text.toStdWString()};
        else if (fields[0] == QLatin1String("text"))
            m_texts[{code, second}] = text.toStdWString();
        else
            reason = QStringLiteral("unknown kind \"%1\"").arg(fields[0]);
        if (!reason.isEmpty())
            m_errors << QStringLiteral("line %1: %2").arg(number).arg(reason);
    }
}

bool SimVesselDictionary::describeAttribute(int attributeCode, VesselAttributeDescription& description) const
{
    auto const found = m_attributes.find(attributeCode);
    if (found == m_attributes.end())
        return false;
    description.code = attributeCode;
    // Only the code and presentation type come from the table; the value is reset to an empty
    // QVariant and the name is left to getAttributeName.
    description.value = QVariant();
    description.presentationType = found->second.presentationType;
    return true;
}

bool SimVesselDictionary::getAttributeName(int attributeCode, std::wstring& name) const
{
    auto const found = m_attributes.find(attributeCode);
    if (found == m_attributes.end())
        return false;
    name = found->second.name;
    return true;
}

bool SimVesselDictionary::getValueText(int attributeCode, int value, std::wstring& text) const
{
    auto const found = m_texts.find({attributeCode, value});
    if (found == m_texts.end())
        return false;
    text = found->second;
    return true;
}

} // namespace sim
