#pragma once
// The radar recordings. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QObject>

#include <string>

namespace velmora::ecs::gui {

class RadarRecordModel : public QObject {
    Q_OBJECT
public:
    explicit RadarRecordModel(QObject* parent = nullptr);

    // A radar recording started into that file (event 73).
    virtual void recordingStarted(std::string const& file);
    // The radar recording stopped (event 75).
    virtual void recordingStopped();
};

} // namespace velmora::ecs::gui
