/*
 * Builds the QML targets table from the chart engine's AIS and ARPA managers and the radio-station
 * handler. Each refresh reads every target once into a Reading, merges a radio-station row into
 * the AIS row with the same number, and swaps the new rows in. Only the count change and the rows
 * whose readings differ are announced, so views keep their state. A proxy model sorts the rows, so
 * QML's sorted row numbers are mapped back to model rows before use. Refresh is also connected to
 * the Targets selection signal, which keeps the highlighted row in step, and shutdown leaves the
 * table empty for good.
 */
#include "TargetsTableModel.h"

#include "TargetsTableProxyModel.h"
#include "RadioStationTargets.h"
#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "Targets.h"

#include <velmora/sdk/ISdk.h>
#include <velmora/sdk/IVesselAttributeDescriptions.h>

#include <QQmlContext>

#include <algorithm>
#include <cmath>
#include <map>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
// The number of columns columnCount reports, and the width of each dataChanged range
// announceChangedRows emits.
constexpr int kColumns = 12;
// Bit 62 of a target id marks an ASM target, which the table leaves out.
constexpr unsigned long kAsmBit = 1UL << 62;

// Attribute codes of the chart engine's targets; ARPA targets have their own CPA, TCPA and number
// codes.
enum TargetAttribute {
    TargetCog = 52002,
    TargetHdg = 52004,
    TargetSog = 52006,
    TargetName = 52043,
    TargetBearing = 52044,
    TargetDistance = 52046,
    TargetArpaCpa = 52047,
    TargetArpaTcpa = 52048,
    TargetCpa = 52049,
    TargetTcpa = 52050,
    TargetArpaNumber = 52070,
    TargetMmsi = 52100,
    TargetCallSign = 52110,
    TargetUnreadMessage = 52413,
};

// Leaves out targets without an id and ASM targets.
class TargetsFilter : public ITargetsFilter {
public:
    // A target whose id cannot be read is left out as well as one with the ASM bit set.
    bool isAllowed(ITarget const& target) const override
    {
        unsigned long id = 0;
        return target.getId(id) && !(id & kAsmBit);
    }
};

// Answers a null QVariant when the attribute is missing or is not text-like, so a missing name
// compares and shows the same way every time.
QVariant text(ITarget const& target, int code)
{
    QVariant value;
    if (!target.getAttributeValue(code, value) || !value.canConvert<QString>())
        return {};
    return value.toString();
}

// A value that does not read as a number is unknown, never 0, which would be a target at the closest
// approach of all.
std::optional<double> number(ITarget const& target, int code)
{
    QVariant value;
    if (!target.getAttributeValue(code, value) || !value.canConvert<double>())
        return std::nullopt;
    // canConvert can accept a value that still fails to parse, for example a non-numeric string;
    // the ok flag turns that into unknown.
    bool ok = false;
    double const converted = value.toDouble(&ok);
    return ok ? std::optional<double>(converted) : std::nullopt;
}

// A missing CPA or TCPA becomes NaN, which tcpaText shows as N/D.
double numberOrNaN(ITarget const& target, int code)
{
    return number(target, code).value_or(std::nan(""));
}

// An unknown number becomes an empty QVariant, so the view shows nothing rather than 0.
QVariant variant(std::optional<double> const& value)
{
    return value ? QVariant(*value) : QVariant();
}

using Reading = TargetsTableModel::Reading;

// Takes every value the table shows in one pass, so data() never asks the engine and two refreshes
// can be compared field by field. Type 0 is AIS and 1 is ARPA.
Reading readingOf(ITarget const& target)
{
    Reading reading;
    reading.type = target.getType();
    bool const arpa = reading.type == 1;
    bool const ais = reading.type == 0;
    reading.name = text(target, TargetName);
    if (ais)
        reading.callSign = text(target, TargetCallSign);
    reading.distance = number(target, TargetDistance);
    reading.bearing = number(target, TargetBearing);
    TargetsTableModel::ClosestApproach const approach = TargetsTableModel::closestApproach(target);
    reading.cpa = approach.cpa;
    reading.tcpa = approach.tcpa;
    reading.course = number(target, TargetCog);
    reading.speed = number(target, TargetSog);
    reading.heading = number(target, TargetHdg);
    QGeoCoordinate position;
    // The coordinate is stored even when getPosition fails; positioned decides whether it is shown
    // or compared.
    reading.positioned = target.getPosition(position);
    reading.latitude = position.latitude();
    reading.longitude = position.longitude();
    reading.source = target.getSourceName();
    QVariant value;
    // ARPA rows show the tracker number, the others the MMSI; a value that is not an unsigned
    // number leaves numbered false.
    if (target.getAttributeValue(arpa ? TargetArpaNumber : TargetMmsi, value))
        reading.number = value.toUInt(&reading.numbered);
    QVariant unread;
    // Only AIS targets can report an unread message.
    reading.unread = ais && target.getAttributeValue(TargetUnreadMessage, unread) && unread.toBool();
    return reading;
}

// NaN never equals itself, so without this a NaN CPA would mark its row changed on every refresh.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Two readings of a text are the same: both missing, or the same text.
bool sameValue(QVariant const& a, QVariant const& b)
{
    // The types are compared first, so a missing text and a present one never count as the same.
    return a.userType() == b.userType() && a == b;
}

// Two readings of a number are the same: both missing, equal, or both unknown (NaN).
bool sameValue(std::optional<double> const& a, std::optional<double> const& b)
{
    return a.has_value() == b.has_value() && (!a || sameNumber(*a, *b));
}

// Decides whether a row that keeps its position is announced as changed. The source is compared,
// and it carries the merged radio-station names.
bool sameReading(Reading const& a, Reading const& b)
{
    return a.type == b.type && sameValue(a.name, b.name) && sameValue(a.callSign, b.callSign)
        && sameValue(a.distance, b.distance) && sameValue(a.bearing, b.bearing) && sameNumber(a.cpa, b.cpa)
        && sameNumber(a.tcpa, b.tcpa) && sameValue(a.course, b.course) && sameValue(a.speed, b.speed)
        && sameValue(a.heading, b.heading) && a.positioned == b.positioned
        && (!a.positioned || (sameNumber(a.latitude, b.latitude) && sameNumber(a.longitude, b.longitude)))
        && a.source == b.source && a.numbered == b.numbered && a.number == b.number && a.unread == b.unread;
}
} // namespace

// The proxy is allocated with nothrow; initialize, refresh and modelRow check it for null.
TargetsTableModel::TargetsTableModel(QObject* parent)
    : QAbstractTableModel(parent), m_proxy(new (std::nothrow) TargetsTableProxyModel(this))
{
}

void TargetsTableModel::initialize(QQmlContext* context)
{
    // Without the proxy QML gets no sorted model, and modelRow answers -1, so selecting from the
    // table and the highlighted row stay unavailable.
    if (m_proxy) {
        m_proxy->initialize(this);
        if (context)
            context->setContextProperty("TargetsTableProxyModel", m_proxy);
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed create TargetsTableProxyModel";
    }
    setAisMessagesLogicEnabled(false);
    // The slot takes none of the signal's arguments. Every selection change rebuilds the table and
    // recomputes the highlighted row.
    if (vessel::Targets* targets = targetsObject())
        connect(targets, &vessel::Targets::targetSelected, this, &TargetsTableModel::refresh);
}

void TargetsTableModel::shutdown()
{
    // Cleared first, so any later refresh yields no rows and needs no engine.
    m_fillingEnabled = false;
    // beginRemoveRows with last row -1 would be an invalid range, so an empty table returns here.
    if (m_rows.empty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

vessel::Targets* TargetsTableModel::targetsObject() const
{
    // An injected Targets object wins; otherwise the application's is used, which may be null.
    if (m_targetsObject)
        return m_targetsObject;
    App* app = App::GetInstance();
    return app ? app->GetTargets() : nullptr;
}

int TargetsTableModel::rowCount(QModelIndex const&) const
{
    return static_cast<int>(m_rows.size());
}

int TargetsTableModel::columnCount(QModelIndex const&) const
{
    return kColumns;
}

QHash<int, QByteArray> TargetsTableModel::roleNames() const
{
    return {{NameRole, "NameRole"},       {CallSignRole, "CallSignRole"},
            {DistRole, "DistRole"},       {BrgRole, "BrgRole"},
            {CpaRole, "CpaRole"},         {TcpaRole, "TcpaRole"},
            {TcpaDoubleRole, "TcpaDoubleRole"}, {CogRole, "CogRole"},
            {SogRole, "SogRole"},         {HdgRole, "HdgRole"},
            {LatRole, "LatRole"},         {LonRole, "LonRole"},
            {SourceRole, "SourceRole"},   {IndexRole, "IndexRole"},
            {HasDetailedInfoRole, "HasDetailedInfoRole"}, {NumberRole, "NumberRole"},
            {HasUnreadMessageRole, "HasUnreadMessageRole"}, {IsAisRole, "IsAisRole"}};
}

TargetsTableModel::ClosestApproach TargetsTableModel::closestApproach(ITarget const& target)
{
    // ARPA targets are read through their own CPA and TCPA codes, so every caller sees the same
    // pair.
    bool const arpa = target.getType() == 1;
    return {numberOrNaN(target, arpa ? TargetArpaCpa : TargetCpa), numberOrNaN(target, arpa ? TargetArpaTcpa : TargetTcpa)};
}

QVariant TargetsTableModel::cpaValue(ClosestApproach const& approach)
{
    return approach.passed() ? QVariant(QStringLiteral("---")) : QVariant(approach.cpa);
}

QString TargetsTableModel::tcpaText(double minutes)
{
    // NaN means the engine gave no TCPA: N/D. A negative TCPA is shown as ---.
    if (std::isnan(minutes))
        return tr("N/D");
    if (minutes < 0)
        return QStringLiteral("---");
    double const magnitude = std::abs(minutes);
    auto wholeMinutes = static_cast<long long>(std::floor(magnitude));
    // The fraction is rounded to seconds. For example, 1.5 gives 1 min 30 sec, and 2.999 gives 2
    // min with 59.94 s rounded to 60, which the next step carries into 3 min 0 sec.
    auto seconds = static_cast<long long>(std::llround((magnitude - static_cast<double>(wholeMinutes)) * 60.0));
    if (seconds > 59) {
        ++wholeMinutes;
        seconds = 0;
    }
    return QString::number(wholeMinutes) + tr("min") + QLatin1Char(' ') + QString::number(seconds) + tr("sec");
}

QVariant TargetsTableModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= rowCount())
        return {};
    Row const& row = m_rows[static_cast<std::size_t>(index.row())];
    // A row without a target shows nothing in any role.
    if (!row.target)
        return {};
    Reading const& reading = row.reading;
    switch (role) {
    case NameRole: return reading.name;
    case CallSignRole: return reading.callSign;
    case DistRole: return variant(reading.distance);
    case BrgRole: return variant(reading.bearing);
    // A negative TCPA shows CPA as -1. A NaN TCPA is not below 0, so the stored CPA is shown.
    case CpaRole: return reading.tcpa < 0 ? QVariant(-1) : QVariant(reading.cpa);
    case TcpaRole: return tcpaText(reading.tcpa);
    case TcpaDoubleRole: return reading.tcpa;
    case CogRole: return variant(reading.course);
    case SogRole: return variant(reading.speed);
    case HdgRole: return variant(reading.heading);
    case LatRole: return reading.positioned ? ecsUtils::latToStr(reading.latitude) : QVariant();
    case LonRole: return reading.positioned ? ecsUtils::lonToStr(reading.longitude) : QVariant();
    case SourceRole: return reading.source;
    // The model row, not the sorted one; centerOnTarget and openTargetDetailedInfoPageByIndex take
    // it back.
    case IndexRole: return index.row();
    // Only AIS and ARPA targets have a detail page.
    case HasDetailedInfoRole: return reading.type == 0 || reading.type == 1;
    case NumberRole: return reading.numbered ? QString::number(reading.number) : tr("N/D");
    case HasUnreadMessageRole: return reading.unread;
    // An AIS row that absorbed a radio-station row no longer counts as plain AIS.
    case IsAisRole: return reading.type == kAisType && !reading.folded;
    default: return {};
    }
}

// One vessel is one row: a radio-station row of a vessel that an AIS row already shows (the same
// MMSI) is left out, and the AIS row names both sources.
void TargetsTableModel::foldRadioStationRows(std::vector<Row>& rows)
{
    // Maps each numbered AIS row's number to its index. emplace keeps the first AIS row when two
    // share a number.
    std::map<uint, std::size_t> aisRows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row const& row = rows[i];
        if (row.target && row.reading.type == kAisType && row.reading.numbered)
            aisRows.emplace(row.reading.number, i);
    }
    auto const folded = [&aisRows](Row const& row) {
        return row.target && row.reading.type == kRadioStationType && row.reading.numbered
            && aisRows.count(row.reading.number) != 0;
    };
    // Every matching radio-station row appends its source. For example, AIS source A with radio
    // station B gives A, B.
    for (Row const& row : rows) {
        if (folded(row)) {
            Reading& ais = rows[aisRows.at(row.reading.number)].reading;
            ais.source += QStringLiteral(", ") + row.reading.source;
            ais.folded = true;
        }
    }
    // Removal comes after the merge, because erasing first would shift the indexes stored in
    // aisRows.
    rows.erase(std::remove_if(rows.begin(), rows.end(), folded), rows.end());
}

bool TargetsTableModel::refresh()
{
    App* app = App::GetInstance();
    // After shut-down the table stays empty and needs no chart engine: the selection cleared
    // while the module unloads lands here after the engine has gone.
    std::shared_ptr<ISdkManager> const sdk = app && m_fillingEnabled ? app->getSDKManager() : nullptr;
    // Without the engine the table is left as it was. The call still returns true, as every path
    // does.
    if (m_fillingEnabled && !sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
        return true;
    }
    std::vector<ITargetSP> fresh;
    if (m_fillingEnabled) {
        if (IAisManager* ais = sdk->getAisManager()) {
            TargetList aisTargets;
            if (ais->getTargets(aisTargets, std::make_shared<TargetsFilter>()))
                fresh.insert(fresh.end(), aisTargets.begin(), aisTargets.end());
        } else {
            ECS_LOG_ERROR(ERROR) << "sdk ais is nullptr";
        }
        if (IArpaManager* arpa = sdk->getArpaManager())
            arpa->getTargets(fresh, nullptr);
        else
            ECS_LOG_ERROR(ERROR) << "sdk arpa is nullptr";
        // app is non-null here, since sdk was obtained from it.
        vessel::RadioStationTargets* handler = m_radioStation ? m_radioStation : app->radioStationTargets();
        if (handler)
            handler->getAllTargets(fresh);
        else
            ECS_LOG_ERROR(ERROR) << "UswRadioStationHandler is nullptr";
    }

    // Null targets keep a row with a default reading, and data() answers nothing for it.
    std::vector<Row> rows;
    rows.reserve(fresh.size());
    for (ITargetSP& target : fresh) {
        Row row;
        row.target = std::move(target);
        if (row.target)
            row.reading = readingOf(*row.target);
        rows.push_back(std::move(row));
    }
    foldRadioStationRows(rows);

    // Rows are matched by position: the count change is announced around the swap, the rows that
    // stay are announced below where their values changed.
    int const oldCount = rowCount();
    int const newCount = static_cast<int>(rows.size());
    // Rows are matched by position. For example, going from 5 to 7 rows inserts rows 5 and 6, then
    // rows 0 to 4 are compared with their old readings.
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        m_rows.swap(rows);
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        m_rows.swap(rows);
        endRemoveRows();
    } else {
        m_rows.swap(rows);
    }
    // After the swap, rows holds the old rows, so only the positions both lists share are
    // compared.
    announceChangedRows(rows, std::min(oldCount, newCount));

    vessel::Targets* targets = targetsObject();
    if (targets && m_proxy) {
        // The selected target is found by isEqual and mapped to its sorted row. A target that is
        // not in the table gives -1.
        ITargetSP const selected = targets->getSelectedTarget();
        int row = -1;
        for (std::size_t i = 0; selected && i < m_rows.size(); ++i) {
            if (m_rows[i].target && m_rows[i].target->isEqual(selected)) {
                QModelIndex const sorted = m_proxy->mapFromSource(index(static_cast<int>(i), 0));
                row = sorted.isValid() ? sorted.row() : -1;
                break;
            }
        }
        setSelectedRow(row);
    }
    return true;
}

void TargetsTableModel::announceChangedRows(std::vector<Row> const& before, int count)
{
    // A row also counts as changed when its target appeared or vanished.
    auto const changed = [&](int row) {
        Row const& was = before[static_cast<std::size_t>(row)];
        Row const& now = m_rows[static_cast<std::size_t>(row)];
        return !was.target != !now.target || !sameReading(was.reading, now.reading);
    };
    // Consecutive changed rows form one signal. For example, changes at rows 1, 2 and 4 emit
    // ranges 1 to 2 and 4 to 4.
    for (int first = 0; first < count; ++first) {
        if (!changed(first))
            continue;
        int last = first;
        while (last + 1 < count && changed(last + 1))
            ++last;
        emit dataChanged(index(first, 0), index(last, kColumns - 1));
        first = last;
    }
}

// Maps a sorted row back to a model row. The answer is -1 without the proxy or for a row the proxy
// does not have.
int TargetsTableModel::modelRow(int sortedRow) const
{
    if (!m_proxy)
        return -1;
    QModelIndex const source = m_proxy->mapToSource(m_proxy->index(sortedRow, 0));
    return source.isValid() ? source.row() : -1;
}

void TargetsTableModel::selectTargetFromTable(uint row)
{
    // row is a sorted row from QML. Values past the row count are ignored.
    if (row >= static_cast<uint>(rowCount()))
        return;
    vessel::Targets* targets = targetsObject();
    if (!targets) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return;
    }
    int const source = modelRow(static_cast<int>(row));
    if (source < 0)
        return;
    targets->selectTarget(targetAt(source));
    // Rebuilds the table so the highlighted row follows the new selection.
    refresh();
}

void TargetsTableModel::centerOnTarget(int rowIndex)
{
    // rowIndex is a model row, used without proxy mapping.
    if (rowIndex < 0 || rowIndex >= rowCount())
        return;
    ITargetSP const& target = targetAt(rowIndex);
    QGeoCoordinate position;
    if (!target || !target->getPosition(position))
        return;
    App* app = App::GetInstance();
    GuiShell* gui = app ? app->GetGui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    // The main scene, view 0, is the one recentred.
    IScene* scene = qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0));
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    sdkScene->setCenter(position);
}

// A value of the detail page as the officer reads it elsewhere: yes or no, the TCPA as the table
// writes it, other numbers with two decimals.
QString TargetsTableModel::detailValueText(int code, QVariant const& value)
{
    // Booleans read Yes or No. TCPA doubles use the table's min/sec form, and other doubles get
    // two decimals, for example 3.14159 gives 3.14.
    if (value.type() == QVariant::Bool)
        return value.toBool() ? tr("Yes") : tr("No");
    bool const isDouble = value.type() == QVariant::Double || value.userType() == QMetaType::Float;
    if (isDouble && (code == TargetTcpa || code == TargetArpaTcpa))
        return tcpaText(value.toDouble());
    return isDouble ? QString::number(value.toDouble(), 'f', 2) : value.toString();
}

// Each line reads name;value;presentation type, or name;text; for a coded value. Every code in the
// range is tried, and one without a value, description or name is skipped.
QStringList TargetsTableModel::getTargetDetailedInfo(ITargetSP target)
{
    // The attribute codes the chart engine may know for a target.
    constexpr int kFirstAttribute = 52002;
    constexpr int kAttributesEnd = 52450;
    App* app = App::GetInstance();
    std::shared_ptr<ISdkManager> const sdk = app ? app->getSDKManager() : nullptr;
    std::shared_ptr<IDictionaries> const texts = sdk ? sdk->dictionaries() : nullptr;
    std::shared_ptr<IVesselDictionary> const dictionary = texts ? texts->vesselDictionary() : nullptr;
    // The descriptions interface is sought on the same dictionary object, and the page needs both.
    auto const* const descriptions = dynamic_cast<IVesselAttributeDescriptions const*>(dictionary.get());
    if (!dictionary || !descriptions) {
        ECS_LOG_ERROR(ERROR) << "Vessel dictionary is nullptr";
        return {};
    }
    QStringList lines;
    // A null target gives an empty page, but only after the dictionary check, which logs on its
    // own.
    if (!target)
        return lines;
    // Read once, as the table and the side panel read it.
    ClosestApproach const approach = closestApproach(*target);
    for (int code = kFirstAttribute; code < kAttributesEnd; ++code) {
        QVariant value;
        VesselAttributeDescription description;
        std::wstring name;
        if (!target->getAttributeValue(code, value) || !descriptions->describeAttribute(code, description)
            || !descriptions->getAttributeName(code, name))
            continue;
        QString const line = QString::fromStdWString(name) + QLatin1Char(';');
        bool isInteger = false;
        int const coded = value.toInt(&isInteger);
        std::wstring valueText;
        // An integer the dictionary can name is shown as that text, with no presentation type.
        if (isInteger && dictionary->getValueText(code, coded, valueText)) {
            lines << line + QString::fromStdWString(valueText) + QLatin1Char(';');
            continue;
        }
        // CPA and TCPA are replaced by the pair read once above, so the page agrees with the
        // table.
        if (code == TargetCpa || code == TargetArpaCpa)
            value = cpaValue(approach);
        else if (code == TargetTcpa || code == TargetArpaTcpa)
            value = approach.tcpa;
        lines << line + detailValueText(code, value) + QLatin1Char(';') + QString::number(description.presentationType);
    }
    return lines;
}

void TargetsTableModel::setMode(int mode)
{
    // Mode 1 is set by both detail-page openers; the signal is emitted only on change.
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged(mode);
}

void TargetsTableModel::setAisMessagesLogicEnabled(bool enabled)
{
    if (m_aisMessagesLogicEnabled == enabled)
        return;
    m_aisMessagesLogicEnabled = enabled;
    emit aisMessagesLogicEnabledChanged(enabled);
}

void TargetsTableModel::setSelectedRow(int row)
{
    // Emitted only on change, so refreshes that keep the highlight cost QML nothing.
    if (m_selectedRow == row)
        return;
    m_selectedRow = row;
    emit selectedRowChanged();
}

void TargetsTableModel::openTargetDetailedInfoPageByIndex(int index)
{
    // index is a model row; outside the table, nothing happens.
    if (index < 0 || index >= rowCount())
        return;
    setMode(1);
    emit targetDetailedInfoChanged(getTargetDetailedInfo(targetAt(index)));
}

void TargetsTableModel::openSelectedTargetDetailedInfo()
{
    // m_selectedRow is a sorted row. The mode switches even if mapping it back fails, and then no
    // page is sent.
    if (m_selectedRow == -1)
        return;
    setMode(1);
    int const source = modelRow(m_selectedRow);
    if (source >= 0)
        emit targetDetailedInfoChanged(getTargetDetailedInfo(targetAt(source)));
}

} // namespace velmora::ecs::gui
