#pragma once
// The lens: the viewing state with its own cursor that keeps the overview's scale, saved when it
// becomes the current state and put back when it ends.
//
// Threads: GUI thread only.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class LensState : public ViewingState {
    Q_OBJECT
public:
    explicit LensState(QObject* parent);

    bool activate() override;
    void deactivate() override;

private:

    double m_savedOverviewScale = 100.0;
    // Whether the last activation read the scale: a scale never read is not put back.
    bool m_scaleSaved = false;
};

} // namespace velmora::ecs::gui
