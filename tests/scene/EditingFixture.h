#pragma once
// The scene fixture with the window's custom layers on both scenes (0 to 17 on the main scene,
// the markers layer on the overview), as the window creates them before its state machine, and
// helpers for the editing states.

#include "SceneFixture.h"
#include "SimEditLayers.h"

#include "gui/VLMWindow.h"

#include <QSignalSpy>

namespace scenetest {

class EditingFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        for (int id = 0; id < 18; ++id)
            mainScene().createCustomLayer(id);
        m_overview->simScene().createCustomLayer(1);
    }

    // The geographic position of an item point of the main scene.
    QGeoCoordinate geo(QPointF pixel) const { return mainScene().view().toGeo(pixel); }
    QPointF pixel(QGeoCoordinate const& position) const { return mainScene().view().toPixel(position); }

    static void expectNear(QGeoCoordinate const& actual, QGeoCoordinate const& expected)
    {
        EXPECT_NEAR(actual.latitude(), expected.latitude(), 1e-9);
        EXPECT_NEAR(actual.longitude(), expected.longitude(), 1e-9);
    }

    // A right click at pos; answers the captions of the custom buttons it showed.
    QStringList rightClick(QPoint pos)
    {
        QSignalSpy shown(m_window.get(), &VLMWindow::showCustomButton);
        click(m_main, pos, Qt::RightButton);
        QStringList captions;
        for (auto const& arguments : shown)
            captions << arguments.at(1).toString();
        return captions;
    }
};

} // namespace scenetest
