#include "SimDisplayGroups.h"

#include <algorithm>
#include <map>

namespace sim {

namespace {

// The keys in compact form: "a to b" stands for every number from a to b.
char const kTextGroups[] =
    "3, 4, 10, 11, 20, 21, 23 to 31, 50 to 52, 55, 100 to 107, 110 to 117, 130 to 141, 150 to 154, "
    "160 to 162, 170, 171, 190, 200 to 202, 210 to 212, 220 to 222, 1000, 1100, 1131 to 1133, 2000, "
    "2100, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000, 3010, 4000, 10000";
char const kViewingGroups[] =
    "2 to 18, 31, 32, 311 to 316, 1011 to 1013, 11000, 11010, 11030, 11035, 11040, 11050, 11060, "
    "12000, 12010, 12200, 12210, 12400, 12410 to 12412, 12420, 13000, 13010, 13030 to 13032, 14000, "
    "14010, 14050, 15000, 15010, 15060, 17010, 17020, 17030, 21000, 21010, 21020, 21030, 21040, "
    "21060, 22000, 22010, 22200, 22210, 22220, 22240, 22410, 22420, 22430, 23000, 23010, 23030, "
    "24010, 24020, 24050, 25010, 25020, 25030, 25040, 25060, 26000, 26010, 26020, 26040, 26050, "
    "26150, 26200, 26210, 26220, 26240, 26250, 26260, 27000, 27010, 27011, 27020, 27025, 27030, "
    "27040, 27050, 27060, 27070, 27080, 27200, 27210, 27230, 28010, 28020, 31000, 31001, 31010, "
    "31011, 31020, 31030 to 31033, 31040, 31050, 31080, 32000, 32010, 32030, 32050, 32070, 32200, "
    "32220, 32240, 32250, 32270, 32400, 32410, 32440, 33000, 33010, 33020 to 33022, 33040, 33050, "
    "33060, 34000, 34010, 34020, 34030, 34040, 34050, 34051, 34070, 35000, 35010, 35020, 35030, "
    "35040, 35050, 36000, 36010, 36020, 36040, 36050 to 36052, 38000, 38010, 38030, 38200, 38210, "
    "40000, 41000, 41100, 41200, 41250, 41300, 41400, 41450, 41500, 41600, 41650, 41700, 42000, "
    "43000, 43005, 43010, 43020, 43030, 43040, 43050, 43060, 43070, 81010, 81020, 81030, 81050, "
    "81060, 81100, 81200, 82110, 82210, 82310, 82510, 82600, 83010, 83020, 83030, 84010, 84030, "
    "84050, 84060, 84100, 84150, 84160, 84180, 84200, 84300, 84600, 84700, 84750, 84780, 84800, "
    "84850, 85010, 85050, 85200, 85250, 85260, 85410, 85420, 85430, 85440, 85500, 85550, 85610, "
    "85630, 85650, 86010, 86050, 91100, 92310, 92320, 92410, 92420, 93100, 94500, 95100, 95300, "
    "95350, 96100, 96200, 96300, 100100, 100200, 101000, 101010, 101020, 101030, 101040, 102000, "
    "102100, 102200, 102300, 102400, 102500, 102550, 102600, 102660, 102670, 102700, 102710, 102720, "
    "102730, 102740, 102800, 102810, 102815, 102820, 102825 to 102827, 102830, 102835, 102840, "
    "102845 to 102847, 102850, 102855, 102860, 102865 to 102867, 103000, 103100, 103200, 103300, "
    "104000, 104100, 104200, 104300, 105000, 105100, 105200, 105300, 105310, 105320, 105330, 105400, "
    "105500, 105600, 105700, 106000, 106100, 106200, 106210, 106220, 106300, 106310, 106320, 106400, "
    "106410, 106420, 106500, 106510, 106520, 106600, 106610, 106620, 106700, 106710, 106720, 106800, "
    "106810, 106820, 106900, 106910, 106920, 107000, 107010, 107020, 107100, 107110, 107120, 108000, "
    "108100, 108200, 108300, 108400, 108600, 108700, 150000 to 150005, 150010, 150020, "
    "200000 to 200004, 200101, 250000, 250010, 250020, 250021, 250060 to 250064, 250070, "
    "250080 to 250085, 250100, 250110, 250120, 250160, 250200, 250210, 250220, 250250 to 250255, "
    "250300 to 250311, 260000, 260500, 260510, 260520 to 260523, 260530 to 260533, 1100000, 1105000, "
    "1201000, 1221000, 1241000, 1241001, 1241100, 1241200, 1242000, 1242001, 1300000, 1303100, "
    "1303200, 1401000, 2000000, 2100000, 2101000, 2102000, 2106000, 2110000, 2120000, 2200000, "
    "2201000, 2210000, 2220000, 2221000, 2222000, 2222010, 2222020, 2224000, 2230000, 2300000, "
    "2303000, 2330000, 2401000, 2501000, 2502000, 2503000, 2503061 to 2503064, 2503071 to 2503074, "
    "2504000, 2506000, 2601000, 2604000, 2605000, 2615000, 2621000, 2622000, 2624000, 2625000, "
    "2626000, 2701000, 2701100, 2702000, 2702500, 2703000, 2704000, 2705000, 2706000, 2707000, "
    "2708000, 2720000, 2721000, 2723000, 2801000, 2802000, 3100000, 3101010, 3101020, 3102000, "
    "3103300, 3104000, 3108000, 3201000, 3203000, 3205000, 3207000, 3220000, 3222000, 3224000, "
    "3225000, 3227000, 3240000, 3241000, 3244000, 3301000, 3302000, 3304000, 3305000, 3306000, "
    "3401000, 3402000, 3403000, 3405000, 3405100, 3407000, 3600000, 3601000, 3602000, 3604000, "
    "3605000, 3605010, 3800000, 3801000, 3803000, 3821000, 5725161, 5725162, 9000000, 9000010, "
    "9000011, 32000000, 57000000, 57100000, 57110000, 57120000, 57120002 to 57120010, 57120031, "
    "57120032, 57120311 to 57120316, 57121011 to 57121014, 57130000, 57130011 to 57130018, 57200000, "
    "57210000, 57211000, 57211100, 57220000, 57221000, 57221010, 57221020, 57222000, 57222010, "
    "57222020, 57222030, 57222040, 57222050, 57222060, 57223000, 57223010, 57223020, 57223030, "
    "57223040, 57223050, 57224000, 57225000, 57225010, 57225020, 57225030, 57225040, 57225050, "
    "57226000, 57226010, 57227000, 57227010, 57227020, 57228000, 57228010, 57228020, 57228030, "
    "57228040, 57228050, 57229000, 57229010, 57229020, 57229030, 57230000, 57231000, 57231010, "
    "57232000, 57233000, 57233010, 57233020, 57233030, 57233040, 57234000, 57234010, 57235000, "
    "57235010, 57235020, 57235030, 57236000, 57236010, 57237000, 57237010, 57237020";

// Parts are separated by ", ", and a part with " to " is an inclusive range, so "23 to 26" yields
// 23, 24, 25, 26. A part without " to " has equal first and last pieces and yields that one
// number. A range whose start exceeds its end yields nothing.
std::vector<qint64> expand(QString const& compact)
{
    std::vector<qint64> numbers;
    for (QString const& part : compact.split(QStringLiteral(", "))) {
        QStringList const range = part.split(QStringLiteral(" to "));
        for (qint64 n = range.first().toLongLong(); n <= range.last().toLongLong(); ++n)
            numbers.push_back(n);
    }
    return numbers;
}

std::wstring toWide(QString const& text)
{
    return text.toStdWString();
}

DisplayGroup makeGroup(QString const& key, QString const& label, bool visible)
{
    return {toWide(key), toWide(label), visible, {}};
}

// Appends the numbered groups not placed yet, each below the group of its thousand when the
// tree holds that one at the top level.
void appendGroups(std::vector<DisplayGroup>& groups, QString const& prefix, QString const& code,
                  std::vector<qint64> const& numbers, bool visible)
{
    // Maps n / 1000 to the index in groups of a top-level multiple of a thousand appended by this
    // call. Indices stay valid because groups is only appended to and children go into an
    // element's own vector. Groups already in the tree before the call are not recorded here.
    std::map<qint64, std::size_t> thousands;
    for (qint64 const n : numbers) {
        QString const key = prefix + QString::number(n);
        DisplayGroup group = makeGroup(key, code + QString::number(n), visible);
        auto const parent = thousands.find(n / 1000);
        // Only numbers from 10000 to 99999 take part in nesting. For example 101010 stays
        // top-level even though 101000 precedes it.
        bool const fiveDigits = n >= 10000 && n <= 99999;
        // Example: 21000 is appended and recorded under 21, so the 21010 that follows becomes its
        // child. 33020 has no 33000 in the standard pass, since 33000 goes to the other tree, so
        // it stays top-level.
        if (fiveDigits && n % 1000 != 0 && parent != thousands.end()) {
            groups[parent->second].children.push_back(std::move(group));
            continue;
        }
        if (fiveDigits && n % 1000 == 0)
            thousands[n / 1000] = groups.size();
        groups.push_back(std::move(group));
    }
}

} // namespace

QStringList displayGroupKeys()
{
    // Text keys come first, then viewing-group keys, each in list order with its "texts." or
    // "viewing_group." prefix.
    QStringList keys;
    for (qint64 const n : expand(QString::fromLatin1(kTextGroups)))
        keys.append(QStringLiteral("texts.") + QString::number(n));
    for (qint64 const n : expand(QString::fromLatin1(kViewingGroups)))
        keys.append(QStringLiteral("viewing_group.") + QString::number(n));
    return keys;
}

std::vector<DisplayGroupsTree> standInDisplayGroupsTrees()
{
    DisplayGroupsTree standard;
    standard.name = L"viewing_groups";
    // The hand-labelled groups come first in each tree, with their own visibility. The generic
    // groups appended later take the visibility given to appendGroups.
    standard.groups = {
        {L"viewing_group.10000", L"Display base", true, {}},
        {L"viewing_group.31010",
         L"Land features",
         true,
         {{L"viewing_group.31011", L"Buildings", true, {}}, {L"viewing_group.31012", L"Landmarks", false, {}}}},
        {L"viewing_group.33010", L"Soundings", false, {}},
    };
    DisplayGroupsTree other;
    other.name = L"other_groups";
    other.groups = {
        {L"viewing_group.27070", L"Data quality", true, {}},
        {L"viewing_group.27080", L"Chart boundaries", false, {}},
        {L"viewing_group.31030", L"Information objects", false, {}},
    };
    DisplayGroupsTree texts;
    texts.name = L"texts";
    texts.groups = {
        {L"texts.11", L"Important text", true, {}},
        {L"texts.23", L"Names", false, {}},
        {L"texts.50", L"Other text", false, {}},
    };
    // These numbers already appear above with labels, so they are skipped to keep each key in only
    // one tree.
    std::vector<qint64> const placed{10000, 31010, 31011, 31012, 33010, 27070, 27080, 31030};
    std::vector<qint64> standardNumbers;
    std::vector<qint64> otherNumbers;
    for (qint64 const n : expand(QString::fromLatin1(kViewingGroups))) {
        if (std::find(placed.begin(), placed.end(), n) != placed.end())
            continue;
        // Viewing groups from 10000 to 29999, and 33020 to 33022, go to the standard tree shown by
        // default. All the rest go to other_groups, hidden by default.
        bool const standardGroup = (n >= 10000 && n < 30000) || (n >= 33020 && n <= 33022);
        (standardGroup ? standardNumbers : otherNumbers).push_back(n);
    }
    appendGroups(standard.groups, QStringLiteral("viewing_group."), QStringLiteral("VG "), standardNumbers, true);
    appendGroups(other.groups, QStringLiteral("viewing_group."), QStringLiteral("VG "), otherNumbers, false);
    std::vector<qint64> textNumbers;
    // Text groups 11, 23 and 50 are already labelled above, and every other text group is appended
    // visible.
    for (qint64 const n : expand(QString::fromLatin1(kTextGroups))) {
        if (n != 11 && n != 23 && n != 50)
            textNumbers.push_back(n);
    }
    appendGroups(texts.groups, QStringLiteral("texts."), QStringLiteral("TX "), textNumbers, true);
    return {standard, other, texts};
}

} // namespace sim
