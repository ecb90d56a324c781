#pragma once
// The interaction state of the electronic bearing line and variable range marker (EBL/VRM): a
// measuring line on the main scene, drawn by the engine's layer 2, from own ship (following it)
// or from where a left drag began, to the point under the cursor. A left click returns the origin
// to own ship. Everything else is the viewing state's.
//
// Threads: GUI thread only (scene input and own ship's signals).

#include "ViewingState.h"

#include <QGeoCoordinate>

class IErblLayer;

namespace velmora::ecs::vessel { class OwnShip; }

namespace velmora::ecs::gui {

class ERBLState : public ViewingState {
    Q_OBJECT
public:
    explicit ERBLState(QObject* parent);

    bool activate() override;
    void deactivate() override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    // Sets the end point when the coordinate is valid and the layer exists.
    void updateErbl(QGeoCoordinate const& point);

public slots:
    void onOwnshipParametersChanged();

private:
    vessel::OwnShip* ownShip() const;
    void originAtOwnShip(vessel::OwnShip const& ship);

    IErblLayer* m_erblLayer = nullptr;
    bool m_followOwnShip = true;
};

} // namespace velmora::ecs::gui
