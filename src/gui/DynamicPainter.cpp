#include "DynamicPainter.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "radar/RadarModeManager.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using settings::EcsSettings;

// Geographic (longitude, latitude) to pixels of the scene item.
constexpr int kGeoToScenePixels = 5;

} // namespace

// --- Picture ---

QString AzimuthPicture::ringLabel(double nm) const
{
    // All rings speak the unit of the range, so that their figures compare at a glance.
    double value = nm;
    QString unit;
    if (range <= 1.0) {
        value = smallDistanceUnit == 0 ? nm * 10.0 : nm * 1852.0;
        unit = smallDistanceUnit == 0 ? QObject::tr("cbl") : QObject::tr("m");
    } else {
        value = distanceUnit == 0 ? nm : ecsUtils::convertNmToKm(nm);
        unit = distanceUnit == 0 ? QObject::tr("NM") : QObject::tr("km");
    }
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + unit;
}

void AzimuthPicture::paint(QPainter& painter) const
{
    QPen ringPen(QBrush(Qt::white), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(QPen(Qt::white));
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);

    double const rotation = chartOrientation != 0 ? heading : 0.0;
    int const cx = static_cast<int>(ownShip.x());
    int const cy = static_cast<int>(ownShip.y());
    double const radius = range * pixelsPerNm;
    double const labelRadius = radius + static_cast<int>(40 * scaleFactor);
    for (int i = 0; i < 360; ++i) {
        double const angle = ecsUtils::normalizeAngle(i - 90 - rotation) * M_PI / 180.0;
        double const c = std::cos(angle);
        double const s = std::sin(angle);
        int const tick = static_cast<int>((i % 10 == 0 ? 20 : i % 5 == 0 ? 15 : 10) * scaleFactor);
        if (i % 10 == 0) {
            QRect const box(static_cast<int>(cx + labelRadius * c - 20), static_cast<int>(cy + labelRadius * s - 10),
                            40, 20);
            painter.drawText(box, Qt::AlignCenter, QString::number(i));
        }
        painter.drawLine(QPointF(cx + radius * c, cy + radius * s),
                         QPointF(cx + (radius + tick) * c, cy + (radius + tick) * s));
    }

    if (!rangeRings)
        return;
    ringPen.setWidth(1);
    ringPen.setDashPattern({1, 15});
    painter.setPen(ringPen);
    for (int j = 1; j <= 5; ++j) {
        double const ring = radius * j / 5;
        if (radius - ring < 0.1)
            break;
        paintRangeCircle(painter, cx, cy, ring, range * j / 5, radius);
    }
}

void AzimuthPicture::paintRangeCircle(QPainter& painter, int cx, int cy, double radius, double nm,
                                      double scaleRadius) const
{
    painter.drawEllipse(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius));
    // The label hangs just inside the ring, right of the north line, and only where it fits
    // inside the azimuth scale: the ticks and the degree figures stay clear.
    QString const label = ringLabel(nm);
    QFontMetricsF const metrics(painter.font());
    double const margin = 3 * scaleFactor;
    QRectF const box(cx + margin, cy - radius + margin, metrics.horizontalAdvance(label), metrics.height());
    if (std::hypot(box.right() - cx, box.top() - cy) >= scaleRadius)
        return;
    painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), label);
}

// --- Item ---

DynamicPainter::DynamicPainter(QQuickItem* parent)
    : QQuickPaintedItem(parent),
      m_findOwnShip([] { return App::GetInstance()->GetOwnShip(); }),
      m_access(settings::ChartSceneUpdater::appSceneAccess())
{
    setFlag(ItemHasContents, true);
    setRenderTarget(FramebufferObject);
    settings::Settings* owner = App::GetInstance()->GetSettings();
    EcsSettings* ecs = owner ? owner->ecsSettings() : nullptr;
    if (!ecs)
        return;
    m_chartOrientation = ecs->getSetting(EcsSettings::CHART_ORIENTATION).toInt();
    m_smallDistanceUnit = ecs->getSetting(EcsSettings::UNITS_SMALL_DISTANCE).toInt();
    m_distanceUnit = ecs->getSetting(EcsSettings::UNITS_DISTANCE).toInt();
    connect(ecs, &EcsSettings::settingChanged, this, [this](EcsSettings::E_EcsSettings key, QVariant const& value) {
        if (key == EcsSettings::CHART_ORIENTATION)
            m_chartOrientation = value.toInt();
        else if (key == EcsSettings::UNITS_SMALL_DISTANCE)
            m_smallDistanceUnit = value.toInt();
        else if (key == EcsSettings::UNITS_DISTANCE)
            m_distanceUnit = value.toInt();
    });
}

void DynamicPainter::setRange(double range)
{
    if (RadarModeManager::sameRange(range, m_range))
        return;
    m_range = range;
    emit rangeChanged();
    update();
}

void DynamicPainter::setIsRRVisible(bool visible)
{
    if (visible == m_rangeRingsVisible)
        return;
    m_rangeRingsVisible = visible;
    emit isRRVisibleChanged();
}

void DynamicPainter::setScaleFactor(double factor)
{
    if (RadarModeManager::sameRange(factor, m_scaleFactor))
        return;
    m_scaleFactor = factor;
    emit scaleFactorChanged();
}

bool DynamicPainter::findOwnShip()
{
    if (m_ownShip)
        return true;
    m_ownShip = m_findOwnShip ? m_findOwnShip() : nullptr;
    if (!m_ownShip) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    connect(m_ownShip, &vessel::OwnShip::positionChanged, this, [this] { update(); });
    return true;
}

bool DynamicPainter::findScene()
{
    if (m_scene)
        return true;
    GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return false;
    }
    IScene* item = m_access.sceneItem ? m_access.sceneItem(QStringLiteral("main")) : nullptr;
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return false;
    }
    m_scene = item->sdkScene();
    if (!m_scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return m_scene != nullptr;
}

void DynamicPainter::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!findOwnShip())
        return;
    double const heading = m_ownShip->hdg();
    if (std::isnan(heading) || !findScene())
        return;
    QGeoCoordinate const position = m_ownShip->position();
    QPointF pixel(position.longitude(), position.latitude());
    AzimuthPicture picture;
    if (!m_scene->convertPoint(kGeoToScenePixels, pixel) || !m_scene->pixelsPerNauticalMile(picture.pixelsPerNm))
        return;
    picture.ownShip = pixel;
    picture.heading = heading;
    picture.chartOrientation = m_chartOrientation;
    picture.range = m_range;
    picture.rangeRings = m_rangeRingsVisible;
    picture.scaleFactor = m_scaleFactor;
    picture.smallDistanceUnit = m_smallDistanceUnit;
    picture.distanceUnit = m_distanceUnit;
    picture.paint(*painter);
}

} // namespace velmora::ecs::gui
