#pragma once
// The list of alerts of the bridge alert management. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/bam/IAlertManager.h>

#include <QObject>

namespace velmora::ecs::gui {

class AlertModel : public QObject {
    Q_OBJECT
public:
    explicit AlertModel(QObject* parent = nullptr);

    // An alert of the alert manager changed (event 11).
    virtual void onAlertsChanged(velmora::bam::AlertEventInfo const& info);

    // Silences the audible signal of every alert through the alert manager.
    Q_INVOKABLE void muteAll();

public slots:
    // Removes the hazard highlight of the main scene. Nothing is highlighted until the hazard list
    // of the alerts page exists, so there is nothing to remove yet.
    void clearHighlightHazard() {}
};

} // namespace velmora::ecs::gui
