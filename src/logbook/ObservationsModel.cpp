/*
 * Serves the logbook's manual observation records as table rows, each role rendered as display
 * text or a number, and turns them into chart observations drawn on layer 13 of the main scene.
 * The base table reads the records in its refresh worker; once it takes the result, the lines
 * model is emptied. Showing objects builds the observation list here on the GUI thread, and a show
 * worker only passes that list, or an empty one, to the layer. Choosing a row loads that record's
 * lines of position into the lines model.
 */
#include "ObservationsModel.h"
#include "LOPsModel.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"

#include <velmora/sdk/ISdk.h>

#include <cmath>

namespace velmora::ecs::gui {

namespace {

// Views read cells by role; data() uses only the row of an index, never its column.
constexpr int kObservationsColumnCount = 17;
constexpr int kNotSet = -1;
constexpr float kDrawnDistanceWithout = 20.0f; // a bearing line without a distance, nautical miles

// A value counts as present only when it is finite and not the no-observation marker, so NaN,
// infinities and the marker all read as absent.
bool hasValue(double value)
{
    return std::isfinite(value) && value != kNoObservationValue;
}

// An empty optional becomes -1, so the view always receives a number.
QVariant optionalValue(std::optional<double> const& value)
{
    return value ? QVariant(*value) : QVariant(kNotSet);
}

} // namespace

// The default scene access looks up the main chart scene on every call rather than once here. The
// lines model is parented to this object, so Qt deletes it.
ObservationsModel::ObservationsModel(QObject* parent, SceneAccess mainScene)
    : LogbookTable(QStringLiteral("ObservationsM refresh"), storeSelect(&ILogBook::getManualObservations), parent),
      m_mainScene(mainScene ? std::move(mainScene)
                            : SceneAccess([] { return mainChartScene(App::GetInstance()->GetGui()); })),
      m_lops(new LOPsModel(this))
{
}

ObservationsModel::~ObservationsModel()
{
    // Stops the base's workers from the derived destructor, while this object is still whole.
    stopWorkers();
}

int ObservationsModel::columnCount(QModelIndex const& parent) const
{
    // Any valid parent has no children, so the table stays flat.
    return parent.isValid() ? 0 : kObservationsColumnCount;
}

QVariant ObservationsModel::data(QModelIndex const& index, int role) const
{
    // The index must be valid with no parent, so its row indexes records() safely.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return cellValue(records()[std::size_t(index.row())], role);
}

QString ObservationsModel::gnssModeText(std::int32_t mode)
{
    // Modes are character codes, so '0' is the digit character, not integer zero; for example 'D'
    // gives "Differential", and any unlisted value gives an empty string.
    switch (mode) {
    case '0': return tr("N/D");
    case 'A': return tr("Autonomous");
    case 'D': return tr("Differential");
    case 'E': return tr("Dead Reckoning");
    case 'F': return tr("Float RTK");
    case 'M': return tr("Manual");
    case 'N': return tr("Invalid");
    case 'P': return tr("Precision");
    case 'R': return tr("RTK");
    case 'S': return tr("Simulator");
    case 'V': return tr("Not valid");
    case 'e': return tr("Estimated mode");
    default: return {};
    }
}

QVariant ObservationsModel::cellValue(LogRecordManualObservation const& r, int role)
{
    // Formats with the given function only when the value is present; a NaN latitude shows "N/D".
    auto const position = [](double value, QString (*text)(double)) {
        return hasValue(value) ? text(value) : tr("N/D");
    };
    switch (role) {
    case DateRole: return utcDateText(r.time);
    case TimeRole: return utcTimeText(r.time);
    case TimeZoneRole: return timeZoneText(r.timeZoneOffset);
    case LatRole: return position(r.latitude, &ecsUtils::latToStr);
    case LonRole: return position(r.longitude, &ecsUtils::lonToStr);
    case ModeIndicatorRole: return r.gnssMode ? gnssModeText(*r.gnssMode) : tr("N/D");
    // One decimal, as the track and events pages show it: the sensor's float reads 0.8999999761581421 in full.
    case HdopRole: return r.hdop ? QString::number(*r.hdop, 'f', 1) : tr("N/D");
    case CogRole: return optionalValue(r.cog);
    case SogRole: return optionalValue(r.sog);
    case HdgRole: return optionalValue(r.hdg);
    case StwRole: return optionalValue(r.stw);
    case EncRole: return r.enc.empty() ? tr("N/D") : QString::fromStdString(r.enc);
    case ObservedLatRole: return position(r.observedLatitude, &ecsUtils::latToStr);
    case ObservedLonRole: return position(r.observedLongitude, &ecsUtils::lonToStr);
    case DiscrepancyRole:
        // Records written before the bearing was stored from 0 to 360 may hold a negative one.
        return QVariantList{hasValue(r.discrepancyBearing) ? QVariant(ecsUtils::normalizeAngle(r.discrepancyBearing))
                                                           : QVariant(kNotSet),
                            hasValue(r.discrepancyDistance) ? QVariant(r.discrepancyDistance) : QVariant(kNotSet)};
    case ApplyStatusRole: return r.applied ? tr("Accepted") : tr("Not accepted");
    default: return {};
    }
}

QHash<int, QByteArray> ObservationsModel::roleNames() const
{
    return {{DateRole, "dateRole"},
            {TimeRole, "timeRole"},
            {TimeZoneRole, "timeZoneRole"},
            {LatRole, "latRole"},
            {LonRole, "lonRole"},
            {ModeIndicatorRole, "modeIndicatorRole"},
            {HdopRole, "hdopRole"},
            {CogRole, "cogRole"},
            {SogRole, "sogRole"},
            {HdgRole, "hdgRole"},
            {StwRole, "stwRole"},
            {EncRole, "encRole"},
            {ObservedLatRole, "observedLatRole"},
            {ObservedLonRole, "observedLonRole"},
            {DiscrepancyRole, "discrepancyRole"},
            {ApplyStatusRole, "applyStatusRole"}};
}

Observation ObservationsModel::toObservation(LogRecordManualObservation const& record)
{
    Observation observation;
    for (PositionLine const& lop : record.lops) {
        LopPoint line;
        line.latitude = lop.markLatitude;
        line.longitude = lop.markLongitude;
        line.name = QString::fromStdString(lop.mark);
        line.bearing = float(lop.bearing);
        // The check runs after the cast to float, so a distance of 0 becomes 20 nautical miles
        // while 3.5 stays 3.5.
        line.distance = float(lop.distance) == 0.0f ? kDrawnDistanceWithout : float(lop.distance);
        // Integer division by 1000 drops the remainder: 12999 becomes 12.
        line.time = lop.time / 1000;
        observation.lops.push_back(line);
    }
    // The chart observation carries no own-ship position, only the observed fix.
    observation.latitude = 0.0;
    observation.longitude = 0.0;
    observation.observedLatitude = record.observedLatitude;
    observation.observedLongitude = record.observedLongitude;
    return observation;
}

// The list is built from the records on the GUI thread; the worker only hands it to the layer.
void ObservationsModel::setObjectsVisibility(bool visible)
{
    // Repeating the current visibility starts no worker.
    if (visible == m_objectsVisible)
        return;
    m_objectsVisible = visible;
    std::vector<Observation> observations;
    if (visible) {
        for (LogRecordManualObservation const& record : records())
            observations.push_back(toObservation(record));
    }
    ISDKScene* scene = m_mainScene();
    // The layer is looked up here on the GUI thread. It is null when there is no scene or when
    // layer 13 is not an observation layer; the worker then returns false.
    auto* layer = scene ? dynamic_cast<IObservationLayer*>(scene->getLayer(kObservationLayer)) : nullptr;
    startShowWorker(QStringLiteral("ObservationsM show"), [layer, observations = std::move(observations)](bool shown) {
        if (!layer)
            return false;
        layer->setObservations(shown ? observations : std::vector<Observation>{});
        return true;
    });
}

void ObservationsModel::takeRefreshResult()
{
    LogbookTable::takeRefreshResult();
    // After new records arrive, the lines shown may belong to a row that has moved or gone, so
    // they are cleared.
    m_lops->setLOPs({});
}

bool ObservationsModel::loadLOPs(int row)
{
    // An out-of-range row or a missing lines model returns false and leaves the lines as they
    // were.
    if (row < 0 || row >= rowCount() || !m_lops)
        return false;
    m_lops->setLOPs(records()[std::size_t(row)].lops);
    return true;
}

void ObservationsModel::clear()
{
    // The records go with the next refresh; the page that calls this is going away.
    m_lops->setLOPs({});
}

} // namespace velmora::ecs::gui
