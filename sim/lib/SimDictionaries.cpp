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

namespace {

enum VesselAttribute {
    NavigationalStatus = 52102,
    ShipType = 52111,
    AtonType = 52127,
    RaconStatus = 52132,
    LightStatus = 52133,
    Health = 52134,
    StatusPage = 52144,
    MovementDirection = 52146,
};

char const* const kNavigationalStatus[] = {
    "Under way using engine", "At anchor", "Not under command", "Restricted manoeuvrability",
    "Constrained by her draught", "Moored", "Aground", "Engaged in fishing", "Under way sailing",
    nullptr, nullptr, "Power-driven vessel towing astern", "Power-driven vessel pushing ahead",
    nullptr, "AIS-SART active", "Not defined"};

char const* const kAtonType[] = {
    "Not specified", "Reference point", "RACON", "Fixed structure off shore",
    "Emergency wreck marking buoy", "Light, without sectors", "Light, with sectors",
    "Leading light front", "Leading light rear", "Beacon, cardinal N", "Beacon, cardinal E",
    "Beacon, cardinal S", "Beacon, cardinal W", "Beacon, port hand", "Beacon, starboard hand",
    "Beacon, preferred channel port hand", "Beacon, preferred channel starboard hand",
    "Beacon, isolated danger", "Beacon, safe water", "Beacon, special mark", "Cardinal mark N",
    "Cardinal mark E", "Cardinal mark S", "Cardinal mark W", "Port hand mark", "Starboard hand mark",
    "Preferred channel port hand", "Preferred channel starboard hand", "Isolated danger", "Safe water",
    "Special mark", "Light vessel / LANBY / rigs"};

char const* const kRacon[] = {"No RACON installed", "RACON not monitored", "RACON operational", "RACON error"};
char const* const kLight[] = {"No light or no monitoring", "Light on", "Light off", "Light error"};
char const* const kHealth[] = {"Good", "Alarm"};
char const* const kPage[] = {"Reserved", "Reserved", "Reserved", "Reserved",
                             "Reserved", "Mobile AtoN, movement", "Reserved", "Light, racon, health"};
char const* const kDirection[] = {"North", "East", "South", "West"};

// The second digit of the ship types 20 to 99 that follow the cargo pattern.
char const* const kCargoCategory[] = {"all ships of this type", "hazardous category A",
                                      "hazardous category B", "hazardous category C",
                                      "hazardous category D"};

} // namespace

SimVesselDictionary::SimVesselDictionary()
{
    auto table = [this](int attribute, auto const& texts) {
        int value = 0;
        for (char const* text : texts) {
            if (text)
                m_texts[{attribute, value}] = QString::fromUtf8(text).toStdWString();
            ++value;
        }
    };
    table(NavigationalStatus, kNavigationalStatus);
    table(AtonType, kAtonType);
    table(RaconStatus, kRacon);
    table(LightStatus, kLight);
    table(Health, kHealth);
    table(StatusPage, kPage);
    table(MovementDirection, kDirection);

    auto shipType = [this](int code, QString const& text) { m_texts[{ShipType, code}] = text.toStdWString(); };
    shipType(0, QStringLiteral("Not available"));
    // Codes 1 to 19 are reserved and have no text.
    shipType(30, QStringLiteral("Fishing"));
    shipType(31, QStringLiteral("Towing"));
    shipType(32, QStringLiteral("Towing, length exceeds 200 m or breadth exceeds 25 m"));
    shipType(33, QStringLiteral("Dredging or underwater operations"));
    shipType(34, QStringLiteral("Diving operations"));
    shipType(35, QStringLiteral("Military operations"));
    shipType(36, QStringLiteral("Sailing"));
    shipType(37, QStringLiteral("Pleasure craft"));
    shipType(50, QStringLiteral("Pilot vessel"));
    shipType(51, QStringLiteral("Search and rescue vessel"));
    shipType(52, QStringLiteral("Tug"));
    shipType(53, QStringLiteral("Port tender"));
    shipType(54, QStringLiteral("Anti-pollution equipment"));
    shipType(55, QStringLiteral("Law enforcement"));
    shipType(58, QStringLiteral("Medical transport"));
    shipType(59, QStringLiteral("Noncombatant ship"));
    char const* const kinds[] = {"Wing in ground", "High speed craft", "Passenger", "Cargo", "Tanker", "Other type"};
    int const firstCodes[] = {20, 40, 60, 70, 80, 90};
    for (int kind = 0; kind < 6; ++kind) {
        for (int category = 0; category < 5; ++category)
            shipType(firstCodes[kind] + category,
                     QStringLiteral("%1, %2").arg(QLatin1String(kinds[kind]), QLatin1String(kCargoCategory[category])));
        shipType(firstCodes[kind] + 9, QStringLiteral("%1, no additional information").arg(QLatin1String(kinds[kind])));
    }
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
