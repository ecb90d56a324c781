#include "NavigationWidgetModel.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace velmora::ecs::gui {

namespace {

using velmora::sensors::SensorTrouble;

bool sameTrouble(SensorTrouble const& a, SensorTrouble const& b)
{
    return a.sensorId == b.sensorId && a.kind == b.kind && a.datatype == b.datatype &&
           a.description == b.description;
}

QString translated(char const* text)
{
    return QCoreApplication::translate("QObject", text);
}

// The trouble texts by kind: whether %2 is the sentence (else the data type name).
struct TroubleText {
    char const* text;
    bool sentence;
};

TroubleText const kTroubleTexts[] = {
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 lost"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence invalid CRC"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence is invalid"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence is unreliable"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence navigational status is Unsafe"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 sentence navigational status is Caution"), true},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 is unreliable, INS integrity monitoring is doubtful"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 is unreliable, INS integrity monitoring has failed"), false},
    {QT_TRANSLATE_NOOP("QObject", "%1 sensor %2 plausibility check in INS fails"), true},
};
constexpr int kInternalError = 9;

QHash<int, char const*> const& datatypeNames()
{
    static QHash<int, char const*> const names{
        {0, QT_TRANSLATE_NOOP("QObject", "LAT/LON")},
        {1, QT_TRANSLATE_NOOP("QObject", "Date/Time")},
        {2, QT_TRANSLATE_NOOP("QObject", "DATUM")},
        {3, QT_TRANSLATE_NOOP("QObject", "COG/SOG")},
        {4, QT_TRANSLATE_NOOP("QObject", "HDOP")},
        {5, QT_TRANSLATE_NOOP("QObject", "Deviation")},
        {6, QT_TRANSLATE_NOOP("QObject", "Magnetic variation")},
        {7, QT_TRANSLATE_NOOP("QObject", "Course")},
        {8, QT_TRANSLATE_NOOP("QObject", "Ownship data")},
        {9, QT_TRANSLATE_NOOP("QObject", "AIS targets data")},
        {10, QT_TRANSLATE_NOOP("QObject", "Depth")},
        {12, QT_TRANSLATE_NOOP("QObject", "Water temperature")},
        {13, QT_TRANSLATE_NOOP("QObject", "Radar parameters")},
        {14, QT_TRANSLATE_NOOP("QObject", "Radar targets message")},
        {15, QT_TRANSLATE_NOOP("QObject", "Radar targets data")},
        {16, QT_TRANSLATE_NOOP("QObject", "Radar target info")},
        {17, QT_TRANSLATE_NOOP("QObject", "Radar target position")},
        {18, QT_TRANSLATE_NOOP("QObject", "BAM heartbeat")},
        {19, QT_TRANSLATE_NOOP("QObject", "BAM acknowledge")},
        {20, QT_TRANSLATE_NOOP("QObject", "STW")},
        {21, QT_TRANSLATE_NOOP("QObject", "ROT")},
        {22, QT_TRANSLATE_NOOP("QObject", "RRT")},
        {23, QT_TRANSLATE_NOOP("QObject", "Distress info")},
        {24, QT_TRANSLATE_NOOP("QObject", "Distress additional info")},
        {25, QT_TRANSLATE_NOOP("QObject", "USW radio target info")},
        {26, QT_TRANSLATE_NOOP("QObject", "BNWAS")},
        {27, QT_TRANSLATE_NOOP("QObject", "AIS text message")},
        {28, QT_TRANSLATE_NOOP("QObject", "AIS text message ACK")},
        {29, QT_TRANSLATE_NOOP("QObject", "NAVTEX message")},
        {30, QT_TRANSLATE_NOOP("QObject", "Anemometer")},
        {31, QT_TRANSLATE_NOOP("QObject", "NSR")},
        {33, QT_TRANSLATE_NOOP("QObject", "Unknown type")},
    };
    return names;
}

} // namespace

NavigationWidgetModel::NavigationWidgetModel(QObject* parent) : QObject(parent) {}

void NavigationWidgetModel::sensorStatusAdded(SensorTrouble const& trouble)
{
    bool const listed = std::any_of(m_troubles.begin(), m_troubles.end(),
                                    [&](SensorTrouble const& entry) { return sameTrouble(entry, trouble); });
    if (listed)
        return;
    m_troubles.push_back(trouble);
    emit sensorsStatusChanged();
}

void NavigationWidgetModel::sensorStatusRemoved(SensorTrouble const& trouble)
{
    auto const found = std::find_if(m_troubles.begin(), m_troubles.end(),
                                    [&](SensorTrouble const& entry) { return sameTrouble(entry, trouble); });
    if (found == m_troubles.end())
        return;
    m_troubles.erase(found);
    emit sensorsStatusChanged();
}

QStringList NavigationWidgetModel::sensorsStatusList() const
{
    QStringList texts;
    for (SensorTrouble const& trouble : m_troubles) {
        QString const sensor = QString::fromStdString(trouble.sensorId);
        if (trouble.kind == kInternalError) {
            texts << translated(QT_TRANSLATE_NOOP("QObject", "%1 sensor internal error")).arg(sensor);
            continue;
        }
        if (trouble.kind < 0 || trouble.kind >= kInternalError)
            continue;
        TroubleText const& text = kTroubleTexts[trouble.kind];
        QString const second =
            text.sentence ? QString::fromStdString(trouble.description) : translateSensorDatatype(trouble.datatype);
        texts << translated(text.text).arg(sensor, second);
    }
    return texts;
}

QString NavigationWidgetModel::translateSensorDatatype(velmora::sensors::SensorDatatype const& type) const
{
    char const* name = datatypeNames().value(static_cast<int>(type), nullptr);
    return translated(name ? name : QT_TRANSLATE_NOOP("QObject", "Unknown type"));
}

} // namespace velmora::ecs::gui
