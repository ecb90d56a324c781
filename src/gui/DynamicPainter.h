#pragma once
// The azimuth scale and range rings of radar mode, painted over the main chart scene around own
// ship: one tick per degree at the radius of the radar-mode range, labelled every ten degrees,
// and on request four dashed rings at fifths of the range with their distances.
//
// Threads: GUI thread (framebuffer-object render target painted by Qt on the GUI thread).

#include "settings/ChartSceneUpdater.h"

#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>

#include <functional>

class QPainter;

namespace velmora::ecs::vessel { class OwnShip; }

namespace velmora::ecs::gui {

// What one picture of the scale is drawn from, and the drawing itself (no QML, no lookups).
struct AzimuthPicture {
    QPointF ownShip;            // pixels in the scene item
    double pixelsPerNm = 0.0;
    double heading = 0.0;       // degrees
    int chartOrientation = 0;   // 0 north up
    double range = 0.0;         // NM
    bool rangeRings = false;
    double scaleFactor = 1.0;
    int smallDistanceUnit = 1;  // 0 cables, otherwise metres
    int distanceUnit = 0;       // 0 NM, otherwise km

    void paint(QPainter& painter) const;
    // The label of a ring of d NM in the range's unit: "1.00 cbl", "740.80 m", "2.40 NM", "4.44 km".
    QString ringLabel(double nm) const;

private:
    // One ring of `radius` pixels and its label, which stays inside the scale's `scaleRadius`.
    void paintRangeCircle(QPainter& painter, int cx, int cy, double radius, double nm, double scaleRadius) const;
};

class DynamicPainter : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(bool isRRVisible READ isRRVisible WRITE setIsRRVisible NOTIFY isRRVisibleChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
public:
    explicit DynamicPainter(QQuickItem* parent = nullptr);

    // How own ship and the main scene are found; App's by default.
    void setOwnShipAccess(std::function<vessel::OwnShip*()> ownShip) { m_findOwnShip = std::move(ownShip); }
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_access = std::move(access); }

    void paint(QPainter* painter) override;

    double range() const { return m_range; }
    bool isRRVisible() const { return m_rangeRingsVisible; }
    double scaleFactor() const { return m_scaleFactor; }
    void setRange(double range);
    void setIsRRVisible(bool visible);
    void setScaleFactor(double factor);

signals:
    void rangeChanged();
    void isRRVisibleChanged();
    void scaleFactorChanged();

private:
    bool findOwnShip();
    bool findScene();

    double m_range = 0.0;
    QPointer<vessel::OwnShip> m_ownShip;
    ISDKScene* m_scene = nullptr;
    bool m_rangeRingsVisible = false;
    double m_scaleFactor = 1.0;
    int m_chartOrientation = 0;
    int m_smallDistanceUnit = 1;
    int m_distanceUnit = 0;

    std::function<vessel::OwnShip*()> m_findOwnShip;
    settings::ChartSceneUpdater::SceneAccess m_access;
};

} // namespace velmora::ecs::gui
