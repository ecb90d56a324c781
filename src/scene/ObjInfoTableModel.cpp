/*
 * Backs the object information view with a two-column name and value table plus a few display
 * properties. The table shows either a copied list of picked feature attributes or four fixed
 * facts read from a chart cell. Attribute values are converted to the chosen height or depth unit
 * and labelled with their unit. showAtt switches the view to text, picture or panel mode for the
 * chosen attribute. Text mode reads the attribute's file with the selected code page and rereads
 * it whenever the code page changes, and the property setters emit their signals only when a value
 * differs.
 */
#include "ObjInfoTableModel.h"

#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/EcsSettings.h"

#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include <array>

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {

// Far more than a chart object's text file holds.
constexpr qint64 kMaxTextFileBytes = 4 << 20;

// Cell attribute codes.
constexpr int kEditionNumber = 6;
constexpr int kUpdateNumber = 7;
constexpr int kCompilationScale = 33;
constexpr int kOfficial = 55;

// Attribute kinds and measure classes of a pick report.
constexpr int kTextFileKind = 1;
constexpr int kFirstPictureKind = 2;
constexpr int kLastPictureKind = 5;
constexpr int kPanelKind = 6;
constexpr int kHeightClass = 2;
constexpr int kDepthClass = 3;

// Unit codes the conversions know.
constexpr int kCentimetres = 2;
constexpr int kFathoms = 6;
constexpr int kFeet = 7;
constexpr int kKilometres = 15;

// The row count reported in cell mode, matching the four facts that setCell fills.
constexpr int kRowsOfCell = 4;
// The code-page value that lets the stream detect Unicode itself instead of using a named codec.
QString const kAutoCodePage = QStringLiteral("Auto");

// Labels of the unit codes 1 to 44.
constexpr std::array<char const*, 44> kUnitLabels = {
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " cbl"),     QT_TRANSLATE_NOOP("ObjInfoTableModel", " sm"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " 1/sec"),   QT_TRANSLATE_NOOP("ObjInfoTableModel", "°"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", "°"),        QT_TRANSLATE_NOOP("ObjInfoTableModel", " fm"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " ft"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " GHz"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " gPa"),     QT_TRANSLATE_NOOP("ObjInfoTableModel", " Hz"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " h"),       QT_TRANSLATE_NOOP("ObjInfoTableModel", " hh"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " inch"),    QT_TRANSLATE_NOOP("ObjInfoTableModel", " kHz"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " km"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " kPa"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " kn"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " MHz"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " m"),       QT_TRANSLATE_NOOP("ObjInfoTableModel", " min"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " nm"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " sec"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " M"),       QT_TRANSLATE_NOOP("ObjInfoTableModel", " m/sec"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " km/h"),    QT_TRANSLATE_NOOP("ObjInfoTableModel", " °C"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " °F"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " K"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " decibar"), QT_TRANSLATE_NOOP("ObjInfoTableModel", " S/m"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " kg"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " t"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " mg"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", "'"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " mm"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " mm/h"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " bit/sec"), QT_TRANSLATE_NOOP("ObjInfoTableModel", " sm/sec"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " Pa"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " h"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", " hh"),      QT_TRANSLATE_NOOP("ObjInfoTableModel", " bft"),
    QT_TRANSLATE_NOOP("ObjInfoTableModel", "%"),        QT_TRANSLATE_NOOP("ObjInfoTableModel", "‰"),
};

// Reads one cell attribute as a T; a getter that fails or throws gives T().
template <typename T>
T readCellValue(IChartCell const& cell, int code, QMetaType::Type type, char const* failure)
{
    QVariant value;
    bool read = false;
    // Exceptions from the cell getter are swallowed and treated as a failed read.
    try {
        read = cell.getAttributeValue(code, value);
    } catch (...) {
        read = false;
    }
    if (!read) {
        ECS_LOG_ERROR(WARNING) << failure;
        return T();
    }
    // A value of another type is converted in place; if that fails, the default T() is returned,
    // such as false or 0.
    if (static_cast<int>(value.type()) != type && !value.convert(type))
        return T();
    return value.value<T>();
}

} // namespace

// Each fact is read on its own, so one failed attribute gets its default while the others still
// show.
ChartCellFacts ChartCellFacts::read(IChartCell const& cell)
{
    ChartCellFacts facts;
    facts.official = readCellValue<bool>(cell, kOfficial, QMetaType::Bool, "failed to get oficial status");
    facts.updateNumber = readCellValue<int>(cell, kUpdateNumber, QMetaType::Int, "failed to get update number");
    facts.editionNumber = readCellValue<int>(cell, kEditionNumber, QMetaType::Int, "failed to get edition number");
    facts.compilationScale =
        readCellValue<unsigned>(cell, kCompilationScale, QMetaType::UInt, "failed to get compilation scale");
    return facts;
}

ObjInfoTableModel::ObjInfoTableModel(QObject* parent, EcsSettingsSource ecsSettings)
    : QAbstractTableModel(parent), m_ecsSettings(std::move(ecsSettings))
{
}

// Before any attributes or cell are set, the table still reports four rows, and data returns empty
// strings for them.
int ObjInfoTableModel::rowCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    return m_attributes ? static_cast<int>(m_attributes->size()) : kRowsOfCell;
}

int ObjInfoTableModel::columnCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ObjInfoTableModel::data(QModelIndex const& index, int role) const
{
    // Only the two custom roles answer. The row is checked against rowCount, and in cell mode a
    // row beyond m_cellRows is handled further down.
    if (!index.isValid() || index.row() >= rowCount() || (role != NameRole && role != ValueRole))
        return {};
    auto const row = static_cast<std::size_t>(index.row());
    if (m_attributes) {
        ObjectInspectorFeatureAttribute const& attribute = (*m_attributes)[row];
        if (role == NameRole)
            return QString::fromStdWString(attribute.name);
        QString value;
        QString unit;
        defineAndTranslateUnits(attribute, value, unit);
        value = shownValue(attribute, value);
        // An empty shown value hides the unit as well.
        return value.isEmpty() ? QString() : value + unit;
    }
    if (row >= m_cellRows.size())
        return QString();
    return role == NameRole ? m_cellRows[row].first : m_cellRows[row].second;
}

QHash<int, QByteArray> ObjInfoTableModel::roleNames() const
{
    return {{NameRole, "NameRole"}, {ValueRole, "ValueRole"}};
}

// The list is copied, so the caller's vector need not outlive the model. Null switches back to
// cell mode with no cell rows.
void ObjInfoTableModel::setAtt(std::vector<ObjectInspectorFeatureAttribute> const* list)
{
    beginResetModel();
    m_cellRows.clear();
    if (list)
        m_attributes = *list;
    else
        m_attributes.reset();
    endResetModel();
}

void ObjInfoTableModel::setCell(std::shared_ptr<IChartCell> const& cell)
{
    // A null cell leaves the current table untouched and does not reset the model.
    if (!cell)
        return;
    beginResetModel();
    m_cellRows.clear();
    m_attributes.reset();
    ChartCellFacts const facts = ChartCellFacts::read(*cell);
    m_cellRows = {{tr("Edition number"), QString::number(facts.editionNumber)},
                  {tr("Update number"), QString::number(facts.updateNumber)},
                  {tr("Compilation scale"), QString::number(facts.compilationScale)},
                  {tr("Official"), facts.official ? tr("Yes") : tr("No")}};
    endResetModel();
}

void ObjInfoTableModel::defineAndTranslateUnits(ObjectInspectorFeatureAttribute const& attribute, QString& value,
                                                QString& unit) const
{
    value = QString::fromStdWString(attribute.value);
    settings::EcsSettings* ecs = m_ecsSettings ? m_ecsSettings() : nullptr;
    if (!ecs)
        return;
    using Key = settings::EcsSettings::E_EcsSettings;
    unsigned const heightUnit = ecs->getSetting(Key::UNITS_HEIGHT).toUInt();
    unsigned const depthUnit = ecs->getSetting(Key::UNITS_DEPTH).toUInt();
    // A value that is not a number keeps its text; the unit is shown all the same.
    auto const convert = [&value](double (*conversion)(double)) {
        bool isNumber = false;
        double const number = value.toDouble(&isNumber);
        if (isNumber)
            value = QString::asprintf("%f", conversion(number));
    };
    // Height is converted only for unit setting 0 (metres) or 1 (feet). Any other setting gives
    // height attributes neither a conversion nor a unit.
    if (attribute.measureClass == kHeightClass && heightUnit <= 1) {
        bool const feet = heightUnit == 1;
        unit = feet ? tr(" ft") : tr(" m");
        switch (attribute.unitCode) {
        case kFeet:
            if (!feet)
                convert(&ecsUtils::convertFeetsToMeters);
            break;
        // For example, 2.5 kilometres with metres selected becomes 2500.000000 here and 2500.0 on
        // screen.
        case kKilometres:
            convert(feet ? +[](double x) { return ecsUtils::convertMetersToFt(x * 1000.0); }
                         : +[](double x) { return x * 1000.0; });
            break;
        case kCentimetres:
            convert(feet ? &ecsUtils::convertCentimetersToFeets : &ecsUtils::convertCentimetersToMeters);
            break;
        // Any other unit code is treated as metres.
        default:
            if (feet)
                convert(&ecsUtils::convertMetersToFt);
            break;
        }
    } else if (attribute.measureClass == kDepthClass && depthUnit <= 1) {
        bool const feet = depthUnit == 1;
        switch (attribute.unitCode) {
        case kFathoms:
            unit = feet ? tr("ft") : tr("m");
            convert(feet ? &ecsUtils::convertFathomToFeets : &ecsUtils::convertFathomToMeters);
            break;
        case kFeet:
            unit = feet ? tr("ft") : tr("m");
            if (!feet)
                convert(&ecsUtils::convertFeetsToMeters);
            break;
        // Any other unit code is treated as metres.
        default:
            unit = feet ? tr(" ft") : tr(" m");
            if (feet)
                convert(&ecsUtils::convertMetersToFt);
            break;
        }
    } else if (attribute.measureClass != kHeightClass && attribute.measureClass != kDepthClass
               && attribute.unitCode >= 1 && attribute.unitCode <= static_cast<int>(kUnitLabels.size())) {
        unit = tr(kUnitLabels[static_cast<std::size_t>(attribute.unitCode - 1)]);
    }
}

// A number written with a decimal point is shown with one decimal, so 3.14 becomes 3.1, while a
// whole number such as 12 keeps its text. Because that test comes first, a panel attribute shows
// an empty cell unless its value is such a number.
QString ObjInfoTableModel::shownValue(ObjectInspectorFeatureAttribute const& attribute, QString value)
{
    bool isNumber = false;
    double const number = value.toDouble(&isNumber);
    if (isNumber && value.contains(QLatin1Char('.')))
        return QString::number(number, 'f', 1);
    if (attribute.kind == kPanelKind)
        return QString();
    return value;
}

// Ignores out-of-range indices and calls made in cell mode.
void ObjInfoTableModel::showAtt(int index)
{
    if (!m_attributes || index < 0 || index >= static_cast<int>(m_attributes->size()))
        return;
    ObjectInspectorFeatureAttribute const& attribute = (*m_attributes)[static_cast<std::size_t>(index)];
    QString const path = QString::fromStdWString(attribute.filePath);
    if (attribute.kind == kTextFileKind) {
        // The new path is tried first, and the previous one is restored if the file cannot be
        // opened. A later code-page change therefore rereads the last file that did open.
        QString const previous = std::exchange(m_textFilePath, path);
        if (!showTextFile())
            m_textFilePath = previous;
    } else if (attribute.kind >= kFirstPictureKind && attribute.kind <= kLastPictureKind) {
        setPicSource(QUrl::fromLocalFile(path));
        setMode(PictureMode);
    } else if (attribute.kind == kPanelKind) {
        setPanelValues(QString::fromStdWString(attribute.value));
        setMode(PanelMode);
    }
}

// An empty path, or any open result other than ReadFailure::None, returns false before the mode
// changes. kMaxTextFileBytes (4 MiB) is passed to openForReading as the limit. The mode switches
// to text before the whole file is read at once.
bool ObjInfoTableModel::showTextFile()
{
    QFile file;
    if (m_textFilePath.isEmpty()
        || openForReading(m_textFilePath, file, FileOrigin::Root, kMaxTextFileBytes) != ReadFailure::None)
        return false;
    setMode(TextMode);
    QTextStream stream(&file);
    // A named code page turns off Unicode detection so that a byte-order mark cannot override the
    // chosen codec.
    if (m_currentCode != kAutoCodePage) {
        // An unknown code page keeps the stream's default.
        if (QTextCodec* codec = QTextCodec::codecForName(m_currentCode.toUtf8()))
            stream.setCodec(codec);
        stream.setAutoDetectUnicode(false);
    } else {
        stream.setAutoDetectUnicode(true);
    }
    setTextFile(stream.readAll());
    return true;
}

// Switching to attributes mode clears the text, which emits textFileChanged if there was text.
void ObjInfoTableModel::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged(m_mode);
    if (m_mode == AttributesMode)
        setTextFile(QString());
}

void ObjInfoTableModel::setTextFile(QString textFile)
{
    if (textFile == m_textFile)
        return;
    m_textFile = std::move(textFile);
    emit textFileChanged(m_textFile);
}

void ObjInfoTableModel::setPicSource(QUrl picSource)
{
    if (picSource == m_picSource)
        return;
    m_picSource = std::move(picSource);
    emit picSourceChanged(m_picSource);
}

// A new code page rereads the current text file at once, and if the file opens this also switches
// to text mode. With no stored path, only the code page is stored.
void ObjInfoTableModel::setCurrentCode(QString code)
{
    if (code == m_currentCode)
        return;
    m_currentCode = std::move(code);
    showTextFile();
}

void ObjInfoTableModel::setPanelValues(QString panelValues)
{
    if (panelValues == m_panelValues)
        return;
    m_panelValues = std::move(panelValues);
    emit panelValuesChanged(m_panelValues);
}

} // namespace velmora::ecs::gui
