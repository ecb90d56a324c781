/*
 * Builds the maps that the selected-target card reads. getSelectedTargetData fetches the current
 * selection from the targets component on every call, copies the position and each attribute
 * listed in kFields after converting it to its kind, and takes CPA and TCPA from the targets
 * table's closest-approach reading. arpaTargetInfoToMap turns an engine ARPA record into a map
 * that always has the same keys, filling absent fields with fixed defaults. tcpaText turns a TCPA
 * in minutes into minutes-and-seconds text, spaced for the card or for a record. The only state
 * kept is the function that finds the targets component.
 */
#include "RadarTargetModel.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "vessel/Targets.h"
#include "vessel/TargetsTableModel.h"

#include <velmora/sdk/ISdk.h>

#include <cmath>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

enum class Kind { Text, Int, Double, UInt, Bool };

struct Field {
    char const* key;
    int code;
    Kind kind;
};

// Each entry gives the card key, the engine attribute code and the kind to convert to. An
// attribute the target does not report, or one whose conversion gives an invalid value, is left
// out of the map, so the card never receives an empty entry for it.
Field const kFields[] = {
    {"name", RadarTargetModel::kName, Kind::Text},
    {"number", RadarTargetModel::kNumber, Kind::Int},
    {"cog", RadarTargetModel::kCog, Kind::Double},
    {"sog", RadarTargetModel::kSog, Kind::Double},
    {"brgTrue", RadarTargetModel::kBearingTrue, Kind::Double},
    {"brgRel", RadarTargetModel::kBearingRelative, Kind::Double},
    {"dist", RadarTargetModel::kDistance, Kind::Double},
    {"Status", RadarTargetModel::kStatus, Kind::UInt},
    {"isRef", RadarTargetModel::kIsReference, Kind::Bool},
    {"refValue", RadarTargetModel::kReferenceValue, Kind::UInt},
};

// A value of its kind; invalid for a number that is none or not finite, so that the card shows
// its placeholder.
QVariant converted(QVariant const& value, Kind kind)
{
    // Text and Bool always give a valid value. Int and UInt give an invalid value when toInt or
    // toUInt fails. Double is also invalid for NaN or infinity, so a NaN course is dropped rather
    // than shown.
    bool ok = false;
    switch (kind) {
    case Kind::Text:
        return value.toString();
    case Kind::Int: {
        int const number = value.toInt(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case Kind::UInt: {
        uint const number = value.toUInt(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case Kind::Bool:
        return value.toBool();
    case Kind::Double: {
        double const number = value.toDouble(&ok);
        return ok && std::isfinite(number) ? QVariant(number) : QVariant();
    }
    }
    // Reached only for a Kind value outside the listed ones; it gives an invalid value, so the
    // field is skipped.
    return {};
}

struct TcpaPieces {
    QString minutes; // between the minutes and the seconds
    QString seconds; // after a seconds value that is not 0
};

} // namespace

// The default access fetches App's targets at call time, not at construction, so the component may
// be created after this model.
RadarTargetModel::RadarTargetModel(QObject* parent)
    : QObject(parent), m_targets([] { return App::GetInstance()->GetTargets(); })
{
}

// Example in card form: 2.3 gives whole 2 and fraction round(0.3*60) = 18, so "2 min 18 sec".
// Record form gives "2min 18sec", but only for values at or above zero. 2.995 rounds its fraction
// to 60 and carries over to "3 min 0 sec". A whole value such as 3 skips the rounding.
QString RadarTargetModel::tcpaText(double minutes, TcpaForm form)
{
    if (!std::isfinite(minutes))
        return {};
    QString const min = tr("min");
    QString const sec = tr("sec");
    bool const ahead = minutes >= 0;
    TcpaPieces const pieces = form == TcpaForm::Record && ahead ? TcpaPieces{min + " ", sec}
                                                                : TcpaPieces{" " + min + " ", " " + sec};
    QString const zeroSeconds = QStringLiteral("0 ") + sec;
    double const whole = std::floor(minutes);
    if (whole == minutes)
        return QString::number(minutes) + pieces.minutes + zeroSeconds;
    double const fraction = std::round(std::abs(minutes - whole) * 60);
    if (ahead) {
        int const full = static_cast<int>(whole);
        if (fraction == 60)
            return QString::number(full + 1) + pieces.minutes + zeroSeconds;
        return QString::number(full) + pieces.minutes + QString::number(fraction) + pieces.seconds;
    }
    // Behind: whole minutes towards zero and the seconds left of them; a passed approach keeps
    // its sign below one minute.
    int const full = static_cast<int>(whole + 1);
    int const seconds = 60 - static_cast<int>(fraction);
    QString const sign = full == 0 && seconds != 60 ? QStringLiteral("-") : QString();
    // A fraction that rounds to 0 leaves 60 seconds: -1.996 becomes "-2 min 0 sec", and -0.996
    // becomes "-1 min 0 sec".
    if (seconds == 60)
        return QString::number(full - 1) + pieces.minutes + zeroSeconds;
    return sign + QString::number(full) + pieces.minutes + QString::number(seconds) + pieces.seconds;
}

QVariantMap RadarTargetModel::getSelectedTargetData() const
{
    // An emptied access function and a null component are treated alike: an error is logged and an
    // empty map is returned.
    vessel::Targets* targets = m_targets ? m_targets() : nullptr;
    if (!targets) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return {};
    }
    std::shared_ptr<ITarget> const target = targets->getSelectedTarget();
    if (!target) {
        ECS_LOG_ERROR(ERROR) << "selected target is nullptr";
        return {};
    }
    QVariantMap data;
    QGeoCoordinate position;
    // Latitude and longitude are added only when the target reports a position and that coordinate
    // is valid.
    if (target->getPosition(position) && position.isValid()) {
        data.insert("lat", position.latitude());
        data.insert("lon", position.longitude());
    }
    for (Field const& field : kFields) {
        QVariant value;
        if (!target->getAttributeValue(field.code, value))
            continue;
        QVariant const typed = converted(value, field.kind);
        if (typed.isValid())
            data.insert(field.key, typed);
    }
    // CPA and TCPA read together, as the targets table and the AIS page read them: a closest point
    // already passed reads "---" for both, not the range of the moment beside a TCPA below zero.
    TargetsTableModel::ClosestApproach const approach = TargetsTableModel::closestApproach(*target);
    // The cpa key is added only when the reading shows a CPA. The tcpa key is always present,
    // reading "N/D" when the formatter returns empty text (a non-finite TCPA).
    if (approach.cpaShown())
        data.insert("cpa", TargetsTableModel::cpaValue(approach));
    QString const text = approach.passed() ? TargetsTableModel::tcpaText(approach.tcpa) : tcpaText(approach.tcpa);
    data.insert("tcpa", text.isEmpty() ? tr("N/D") : text);
    return data;
}

QVariantMap RadarTargetModel::arpaTargetInfoToMap(ARPATargetInfo const& info)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    QVariantMap map;
    // The name arrives as UCS-4 code points and is converted with its stored length.
    map.insert("name", info.name ? QString::fromUcs4(info.name->data(), static_cast<int>(info.name->size()))
                                 : QString());
    map.insert("number", info.number.value_or(4294967295u));
    map.insert("cpa", info.cpa.value_or(nan));
    map.insert("cog", info.cog.value_or(nan));
    map.insert("sog", info.sog.value_or(nan));
    map.insert("brgTrue", info.brgTrue.value_or(nan));
    map.insert("brgRel", info.brgRel.value_or(nan));
    map.insert("dist", info.dist.value_or(nan));
    // Both coordinate strings are filled only when both values are present and neither is NaN;
    // otherwise both stay empty.
    bool const located = info.lat && info.lon && !std::isnan(*info.lat) && !std::isnan(*info.lon);
    map.insert("lat", located ? ecsUtils::latToStr(*info.lat) : QString());
    map.insert("lon", located ? ecsUtils::lonToStr(*info.lon) : QString());
    map.insert("isLost", info.isLost.value_or(true));
    map.insert("isRef", info.isRef.value_or(false));
    map.insert("refValue", info.refValue.value_or(0u));
    // Uses the compact record spacing; an absent TCPA gives empty text, not "N/D".
    map.insert("tcpa", info.tcpa ? tcpaText(*info.tcpa, TcpaForm::Record) : QString());
    // This key is always present and holds empty text.
    map.insert("sostoyanie", QString());
    return map;
}

void RadarTargetModel::openTargetDetailedInfoPage()
{
    GuiShell* gui = App::GetInstance()->GetGui();
    // Does nothing when the GUI shell or its targets table model is missing.
    if (gui && gui->targetsTableModel)
        gui->targetsTableModel->openSelectedTargetDetailedInfo();
}

} // namespace velmora::ecs::gui
