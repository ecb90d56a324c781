#pragma once
// What the voyage widget and the own-ship AIS page show of the active voyage: the destination
// (the last waypoint of the voyage's route) and the ETA there. Published as "VoyageModel".
//
// Threads: GUI thread only; it follows the voyage processor's signals, which come there.

#include <QObject>
#include <QPointer>
#include <QString>

namespace velmora::ecs::voyage {
class VoyageProcessor;
}

namespace velmora::ecs::gui {

class VoyageWidgetModel : public QObject {
    Q_OBJECT
public:
    explicit VoyageWidgetModel(QObject* parent);
    // The voyage to report on; its start, end and each tracking step announce
    // voyageParametersChanged.
    void setVoyageProcessor(voyage::VoyageProcessor* processor);

    // The name of the last waypoint of the active voyage's route; "Unknown" without a voyage or
    // a name.
    Q_INVOKABLE QString destination() const;
    // The voyage's ETA at its destination as "hh:mm" (UTC); "N/D" when there is none.
    Q_INVOKABLE QString etaTime() const;

signals:
    void voyageParametersChanged();

private:
    QPointer<voyage::VoyageProcessor> m_processor;
};

} // namespace velmora::ecs::gui
