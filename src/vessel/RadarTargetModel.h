#pragma once
// The card of the selected ARPA (radar-tracked) target: every call reads the current selection
// of the targets component and turns the target's attributes into a map for the card view. The
// card's details button goes on to the targets table.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <velmora/sdk/ArpaTargetInfo.h>

#include <functional>

namespace velmora::ecs::vessel { class Targets; }

namespace velmora::ecs::gui {

class RadarTargetModel : public QObject {
    Q_OBJECT
public:
    // The engine's attribute codes of a target; CPA and TCPA are read as the targets table reads them.
    enum Attribute {
        kCog = 52002,
        kSog = 52006,
        kName = 52043,
        kBearingTrue = 52044,
        kBearingRelative = 52045,
        kDistance = 52046,
        kNumber = 52070,
        kIsReference = 52071,
        kReferenceValue = 52072,
        kStatus = 52083,
    };
    // How a TCPA reads: on the card ("2 min 18 sec"), or in an engine record's map ("2min 18sec").
    enum class TcpaForm { Card, Record };

    explicit RadarTargetModel(QObject* parent = nullptr);
    Q_INVOKABLE void initialize() {}
    // How the targets component is found; App's by default.
    void setTargetsAccess(std::function<vessel::Targets*()> targets) { m_targets = std::move(targets); }

    // The selected target's attributes; empty (and logged) without targets or a selection.
    Q_INVOKABLE QVariantMap getSelectedTargetData() const;
    // A TCPA in minutes as text; empty for NaN or infinity.
    static QString tcpaText(double minutes, TcpaForm form = TcpaForm::Card);
    // An engine ARPA record as a map with every key: absent fields read as empty text, NaN,
    // 4294967295 (number), true (isLost), false (isRef) or 0 (refValue).
    static QVariantMap arpaTargetInfoToMap(ARPATargetInfo const& info);

public slots:
    void openTargetDetailedInfoPage();

private:
    std::function<vessel::Targets*()> m_targets;
};

} // namespace velmora::ecs::gui
