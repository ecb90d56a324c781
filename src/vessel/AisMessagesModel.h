#pragma once
// The AIS text and AtoN messages. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <QObject>

namespace velmora::ecs::gui {

class AisMessagesModel : public QObject {
    Q_OBJECT
public:
    explicit AisMessagesModel(QObject* parent = nullptr);

    // An AtoN message was read (event 38).
    virtual void atonsMessageRead(unsigned int id);
};

} // namespace velmora::ecs::gui
