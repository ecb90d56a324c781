/*
 * Turns each settings record into 43 display values through a fixed table of rows, each row
 * pairing a translatable title, a formatter over the record and the tooltip abbreviations of that
 * row. The base swaps in a new record list and calls refreshShown, which recomputes the page count
 * and shows page 0. showPage copies up to 20 records into m_page inside a model reset and emits
 * resetTable so the view rebuilds its role columns. data takes the row from the index and the
 * record from the role: kTitleRole gives the titles and each role above it one record of the page,
 * so the index's column is never read.
 */
#include "LogbookSettingsModel.h"
#include "charts/DisplayGroupNames.h"
#include "settings/TooltipController.h"
#include "settings/EcsSettings.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>

namespace velmora::ecs::gui {

namespace {

using Record = LogRecordSettingsAll;
using Tip = TooltipController::Abbreviation;

// Translates in the same context string that the QT_TRANSLATE_NOOP marks of this file use, so
// texts marked for extraction are found again at run time.
QString tr(char const* text)
{
    return QCoreApplication::translate("velmora::ecs::gui::LogbookSettingsModel", text);
}

// A value the record does not hold reads as every missing value of the window does.
QString absent()
{
    return tr(QT_TRANSLATE_NOOP("velmora::ecs::gui::LogbookSettingsModel", "N/D"));
}

// Both branches are wrapped in QVariant, so a formatter may return a string while a missing value
// still yields the translated "N/D".
template <typename T, typename Format>
QVariant present(std::optional<T> const& value, Format format)
{
    return value ? QVariant(format(*value)) : QVariant(absent());
}

// One decimal and the translated unit, e.g. 7.26 with "m" gives "7.3 m"; the unit is passed
// untranslated and translated here.
QVariant measure(std::optional<double> const& value, char const* unit)
{
    return present(value, [unit](double v) { return QString::number(v, 'f', 1) + QLatin1Char(' ') + tr(unit); });
}

QVariant meters(std::optional<double> const& value)
{
    return measure(value, QT_TRANSLATE_NOOP("velmora::ecs::gui::LogbookSettingsModel", "m"));
}

// The record keeps these distances in kilometres; the bridge reads them in nautical miles, as the
// grounding check and target pages set them.
QVariant nauticalMiles(std::optional<double> const& kilometres)
{
    // Two decimals after the conversion, e.g. 3.704 km / 1.852 gives "2.00 NM".
    constexpr double kKmPerNm = 1.852;
    return present(kilometres, [](double km) {
        return QString::number(km / kKmPerNm, 'f', 2) + QLatin1Char(' ')
            + tr(QT_TRANSLATE_NOOP("velmora::ecs::gui::LogbookSettingsModel", "NM"));
    });
}

QVariant onOff(std::optional<bool> const& value)
{
    return present(value, [](bool on) { return on ? tr("On") : tr("Off"); });
}

// A name out of a list by the recorded number; "N/D" for a number beyond it.
QVariant named(std::optional<std::uint16_t> const& value, std::initializer_list<char const*> names)
{
    // A missing number, or one at or past the list's size, gives "N/D"; e.g. palette 3 against
    // {Day, Dusk, Night} reads "N/D". The names are marked in this file's context, so tr finds
    // their translations.
    if (!value || *value >= names.size())
        return absent();
    return tr(names.begin()[*value]);
}

// The records keep the groups' keys; the officer reads the names the chart objects page gives them.
QVariant groups(std::optional<std::vector<std::string>> const& keys)
{
    // A missing list reads "N/D", while a present but empty list yields an empty QStringList, not
    // "N/D".
    if (!keys)
        return absent();
    QStringList list;
    for (std::string const& key : *keys)
        list.append(displayGroupName(QString::fromStdString(key)));
    return list;
}

// One row of the transposed table: value is evaluated against a record each time the view asks for
// it, and tooltip lists the abbreviations that getTooltip joins.
struct Row {
    char const* title;
    std::function<QVariant(Record const&)> value;
    std::vector<Tip> tooltip;
};

// Built on the first call and kept for the process. The entry order is the row order, and it must
// hold exactly kRows entries, because rowTitle and valueText index it by any row below kRows
// without checking its size.
std::vector<Row> const& rows()
{
// T only marks texts for extraction; titles stay untranslated char pointers until rowTitle passes
// them through tr.
#define T(text) QT_TRANSLATE_NOOP("velmora::ecs::gui::LogbookSettingsModel", text)
    static std::vector<Row> const table{
        {T("Reason for recording"),
         [](Record const& r) -> QVariant {
             // Records of type SettingsActual are the startup snapshot; a record of any other type
             // reads as "Changed".
             return r.recordType == toInt(LogRecordType::SettingsActual) ? tr("At startup") : tr("Changed");
         }, {}},
        {T("Current draught"), [](Record const& r) { return meters(r.currentDraught); }, {}},
        {T("Draught by CWL"), [](Record const& r) { return meters(r.draughtByCwl); }, {}},
        {T("Under keel allowance"), [](Record const& r) { return meters(r.underKeelAllowance); }, {}},
        {T("Water level correction"), [](Record const& r) { return meters(r.waterLevelCorrection); }, {}},
        {T("Safety contour"), [](Record const& r) { return meters(r.safetyContour); }, {}},
        {T("Safety depth"), [](Record const& r) { return meters(r.safetyDepth); }, {}},
        {T("Permissible distance to prohibited areas"),
         [](Record const& r) { return meters(r.permissibleDistanceToProhibitedAreas); }, {}},
        {T("Hazard Detection Distance"), [](Record const& r) { return nauticalMiles(r.hazardDetectionDistance); }, {}},
        {T("Hazard Detection Time"),
         [](Record const& r) {
             // Seconds shown as minutes with up to six significant digits, e.g. 90 gives "1.5 min"
             // and 600 gives "10 min".
             return present(r.hazardDetectionTime, [](std::int32_t seconds) {
                 return QString::number(seconds / 60.0, 'g', 6) + QLatin1Char(' ') + tr("min");
             });
         }, {}},
        {T("RADAR and/or AIS target activation distance"),
         [](Record const& r) { return nauticalMiles(r.targetActivationDistance); }, {Tip::RADAR, Tip::AIS}},
        {T("List of object display groups excluded from the \"Standard\" category"),
         [](Record const& r) { return groups(r.groupsExcludedFromStandard); }, {}},
        {T("List of object display groups added to the \"Standard\" category"),
         [](Record const& r) { return groups(r.groupsAddedToStandard); }, {}},
        {T("Scale"), [](Record const& r) { return present(r.scale, [](std::uint32_t s) { return QString::number(s); }); }, {}},
        {T("Orientation"),
         [](Record const& r) { return named(r.orientation, {T("North"), T("CRSstb"), T("Course"), T("Route")}); }, {}},
        {T("Motion mode"),
         [](Record const& r) { return present(r.trueMotion, [](bool t) { return t ? tr("True") : tr("Relative"); }); }, {}},
        {T("Activated route"),
         [](Record const& r) { return present(r.activatedRoute, [](std::string const& s) { return QString::fromStdString(s); }); }, {}},
        {T("Palette"), [](Record const& r) { return named(r.palette, {T("Day"), T("Dusk"), T("Night")}); }, {}},
        {T("Sound"), [](Record const& r) { return onOff(r.sound); }, {}},
        {T("Radar image"), [](Record const& r) { return onOff(r.radarImage); }, {Tip::RADAR_INFO}},
        {T("AIS"), [](Record const& r) { return onOff(r.ais); }, {Tip::AIS}},
        {T("Conditional time"),
         [](Record const& r) {
             // Every stored value that is not 'm' (for the input modes) or not true (here) falls
             // to the second text.
             return present(r.conditionalTime, [](bool c) { return c ? tr("Conditional") : tr("System"); });
         }, {}},
        {T("River mode"),
         [](Record const& r) { return present(r.waterArea, [](std::uint16_t a) { return a == 0 ? tr("River") : tr("Sea"); }); }, {}},
        {T("Chart generalization using SCAMIN"), [](Record const& r) { return onOff(r.scamin); }, {Tip::SCAMIN}},
        {T("Distance from the CCRP to the bow"), [](Record const& r) { return meters(r.ccrpToBow); }, {}},
        {T("Distance from the CCRP to the stern"), [](Record const& r) { return meters(r.ccrpToStern); }, {}},
        {T("Distance from the CCRP to port"), [](Record const& r) { return meters(r.ccrpToPort); }, {}},
        {T("Distance from the CCRP to STB"), [](Record const& r) { return meters(r.ccrpToStarboard); }, {}},
        {T("Dist. CCRP to GPS1 along Center plane"), [](Record const& r) { return meters(r.gps1Along); }, {Tip::GNSS}},
        {T("Dist. CCRP to GPS1 across Center plane"), [](Record const& r) { return meters(r.gps1Across); }, {Tip::GNSS}},
        {T("Dist. CCRP to GPS2 along Center plane"), [](Record const& r) { return meters(r.gps2Along); }, {Tip::GNSS}},
        {T("Dist. CCRP to GPS2 across Center plane"), [](Record const& r) { return meters(r.gps2Across); }, {Tip::GNSS}},
        {T("Dist. CCRP to RADAR1 along Center plane"), [](Record const& r) { return meters(r.radar1Along); }, {Tip::RADAR}},
        {T("Dist. CCRP to RADAR1 across Center plane"), [](Record const& r) { return meters(r.radar1Across); }, {Tip::RADAR}},
        {T("Dist. CCRP to RADAR2 along Center plane"), [](Record const& r) { return meters(r.radar2Along); }, {Tip::RADAR}},
        {T("Dist. CCRP to RADAR2 across Center plane"), [](Record const& r) { return meters(r.radar2Across); }, {Tip::RADAR}},
        {T("Dist. CCRP to transducer along Center plane"), [](Record const& r) { return meters(r.transducerAlong); }, {}},
        {T("Dist. CCRP to transducer across Center plane"), [](Record const& r) { return meters(r.transducerAcross); }, {}},
        {T("Offset of the transducer relative to the CWL"), [](Record const& r) { return meters(r.transducerOffsetCwl); }, {}},
        {T("Vertical dimension relative to the CWL"), [](Record const& r) { return meters(r.verticalDimensionCwl); }, {}},
        {T("RMS Input mode"),
         [](Record const& r) { return present(r.rmsInputMode, [](char m) { return m == 'm' ? tr("Manual") : tr("Auto"); }); },
         {Tip::RMS}},
        {T("CATZOC Input Mode"),
         [](Record const& r) {
             return present(r.catzocInputMode, [](char m) { return m == 'm' ? tr("Manual Input") : tr("Auto"); });
         }, {Tip::CATZOC}},
        {T("CATZOC"),
         [](Record const& r) { return r.catzocInputMode ? meters(r.catzocValue) : QVariant(absent()); },
         {Tip::RMS, Tip::CATZOC}},
    };
#undef T
    return table;
}

} // namespace

// The base's worker runs getSettings through storeSelect with the base's range and interval.
// Because the tooltip controller is held as a QPointer, getTooltip sees null, and returns nothing,
// once that controller is destroyed.
LogbookSettingsModel::LogbookSettingsModel(TooltipController const* tooltips, QObject* parent)
    : LogbookTable(QStringLiteral("LogbookSetsM refresh"), storeSelect(&ILogBook::getSettings), parent),
      m_tooltips(tooltips)
{
}

int LogbookSettingsModel::rowCount(QModelIndex const& parent) const
{
    // Always 43 rows whatever the record count, overriding the base's one row per record.
    return parent.isValid() ? 0 : kRows;
}

int LogbookSettingsModel::columnCount(QModelIndex const& parent) const
{
    // One column for the titles plus one for each record of the current page.
    return parent.isValid() ? 0 : int(m_page.size()) + 1;
}

QVariant LogbookSettingsModel::data(QModelIndex const& index, int role) const
{
    // Standard Qt roles fall below kTitleRole and give nothing.
    if (!index.isValid() || role < kTitleRole || index.row() >= kRows)
        return {};
    if (role == kTitleRole)
        return rowTitle(index.row());
    // E.g. role 258 selects record 1, the second record of the page.
    std::size_t const record = std::size_t(role - kTitleRole - 1);
    if (record >= m_page.size())
        return {};
    return valueText(m_page[record], index.row());
}

QHash<int, QByteArray> LogbookSettingsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    // Names value0 to valueN for a page of N records; the set changes with each page, which is why
    // the view is told to rebuild.
    for (int k = 0; k <= int(m_page.size()); ++k)
        names.insert(kTitleRole + k, "value" + QByteArray::number(k));
    return names;
}

QString LogbookSettingsModel::rowTitle(int row)
{
    return row >= 0 && row < kRows ? tr(rows()[std::size_t(row)].title) : QString();
}

QVariant LogbookSettingsModel::valueText(LogRecordSettingsAll const& record, int row)
{
    return row >= 0 && row < kRows ? rows()[std::size_t(row)].value(record) : QVariant();
}

QString LogbookSettingsModel::getColumnTitle(int index)
{
    if (index == 0)
        return tr("Defined settings");
    if (index < 1 || index > int(m_page.size()))
        return {};
    // The record time is in milliseconds since the epoch; the heading shows the local date in the
    // operator's pattern and, on a second line, the time.
    return QDateTime::fromMSecsSinceEpoch(m_page[std::size_t(index - 1)].time)
        .toLocalTime()
        .toString(settings::EcsSettings::operatorDatePattern() + QStringLiteral("\r\nhh:mm:ss"));
}

QString LogbookSettingsModel::getTooltip(int index)
{
    // Empty for a row out of range or when no controller is set.
    if (index < 0 || index >= kRows || !m_tooltips)
        return {};
    QStringList texts;
    for (Tip const tip : rows()[std::size_t(index)].tooltip)
        texts.append(m_tooltips->getAbbrevStr(tip));
    // E.g. a row with RADAR and AIS tooltips gives the two abbreviation texts joined by " | ".
    return texts.join(QStringLiteral(" | "));
}

void LogbookSettingsModel::setTotalPages(int totalPages)
{
    // Notifies only on a real change, so repeated writes of the same count emit nothing.
    if (totalPages == m_totalPages)
        return;
    m_totalPages = totalPages;
    emit totalPagesChanged(totalPages);
}

void LogbookSettingsModel::setCurrPageNumb(int currPageNumb)
{
    // Out-of-range pages are ignored; with zero pages, every request is ignored.
    if (currPageNumb < 0 || currPageNumb >= m_totalPages)
        return;
    showPage(currPageNumb);
}

void LogbookSettingsModel::showPage(int page)
{
    m_currPage = page;
    // The page number is announced before the reset, so the view already has the new number when
    // it rebuilds.
    emit currPageNumbChanged(page);
    beginResetModel();
    auto const& all = records();
    // E.g. 45 records on page 2 give first 40 and last 45, so 5 records; the min clamps a page
    // past the end to an empty page instead of running past the list.
    std::size_t const first = std::min(all.size(), std::size_t(page) * kRecordsPerPage);
    std::size_t const last = std::min(all.size(), first + kRecordsPerPage);
    m_page.assign(all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(last));
    endResetModel();
    emit resetTable();
}

void LogbookSettingsModel::refreshShown()
{
    std::size_t const count = records().size();
    // Ceiling division: 45 records give (45 + 19) / 20 = 3 pages, 0 records give 0 pages.
    setTotalPages(int((count + kRecordsPerPage - 1) / kRecordsPerPage));
    // Each refresh returns to the first page, so the page shown before is not kept.
    showPage(0); // with no records an empty page 0
}

} // namespace velmora::ecs::gui
