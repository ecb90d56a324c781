#include "ViewingState.h"

#include "StateMachine.h"

#include "radar/AppModeManager.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"
#include "radar/RadarModeManager.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "vessel/Targets.h"

#include <velmora/sdk/ISdk.h>

#include <QApplication>
#include <QCursor>
#include <QLineF>
#include <QMouseEvent>
#include <QPixmap>
#include <QQuickFramebufferObject>
#include <QQuickItem>
#include <QTimer>
#include <QTransform>

#include <cmath>
#include <cstdlib>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kLongPressMs = 300;
constexpr int kCursorSize = 48;

// What picking knows of the chart engine's objects.
constexpr int kTargetClass = 52004;
constexpr int kLayerObjectKind = 1000;
constexpr int kFirstAlertClass = 100010;
constexpr int kLastAlertClass = 100046;
constexpr int kPoiClass = 100002;
constexpr int kFeatureKind = 1;
constexpr int kEventMarkClass = 8197;
constexpr int kTrackPointClass = 58006;
constexpr int kIndexAttribute = 56001;
constexpr int kPoiName = 1000010;
constexpr int kPoiNumber = 1000002;
constexpr int kEventNumber = 56102;
constexpr int kEventName = 116;
constexpr int kEventText = 158;
constexpr int kArpaNumber = 52070;

enum class PickedKind { Target, Alert, Poi, EventMark, TrackPoint, Other };

PickedKind pickedKind(int kind, int code)
{
    if (code == kTargetClass)
        return PickedKind::Target;
    if (kind == kLayerObjectKind && code >= kFirstAlertClass && code <= kLastAlertClass)
        return PickedKind::Alert;
    if (kind == kLayerObjectKind && code == kPoiClass)
        return PickedKind::Poi;
    if (kind == kFeatureKind && code == kEventMarkClass)
        return PickedKind::EventMark;
    if (kind == kFeatureKind && code == kTrackPointClass)
        return PickedKind::TrackPoint;
    return PickedKind::Other;
}

bool readKindAndCode(IChartObject const& object, int& kind, int& code)
{
    return object.getKind(kind) && object.getClassCode(code);
}

// The first element of a list attribute as an unsigned index; false when missing or empty.
bool readIndex(IChartObject const& object, unsigned long& index)
{
    QVariant value;
    if (!object.getAttributeValue(kIndexAttribute, value))
        return false;
    QVariantList const list = value.toList();
    if (list.isEmpty())
        return false;
    index = list.first().toULongLong();
    return true;
}

QString readText(IChartObject const& object, int code)
{
    QVariant value;
    return object.getAttributeValue(code, value) ? value.toString() : QString();
}

QString palettePath(int palette)
{
    switch (palette) {
    case 1: return QStringLiteral("Dusk/");
    case 2: return QStringLiteral("Night/");
    default: return QStringLiteral("Day/");
    }
}

} // namespace

ViewingState::ViewingState(QObject* parent) : IState(parent), m_longPressTimer(new QTimer(this))
{
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(kLongPressMs);
    connect(m_longPressTimer, &QTimer::timeout, this, &ViewingState::touchLongClick);
    if (StateMachine* owner = machine())
        m_window = owner->getWindow();
    else
        ECS_LOG_ERROR(ERROR) << "parent is nullptr";
}

StateMachine* ViewingState::machine() const
{
    return qobject_cast<StateMachine*>(parent());
}

GuiShell* ViewingState::gui() const
{
    StateMachine* owner = machine();
    return owner && owner->services().gui ? owner->services().gui() : nullptr;
}

IScene* ViewingState::windowScene(char const* name) const
{
    return m_window ? qobject_cast<IScene*>(m_window->findChild<QQuickFramebufferObject*>(QLatin1String(name)))
                    : nullptr;
}

ISDKScene* ViewingState::overviewSdkScene(char const* noScene, char const* noSdkScene) const
{
    if (!gui()) {
        if (noScene)
            ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return nullptr;
    }
    IScene* overview = windowScene("overview");
    if (!overview) {
        if (noScene)
            ECS_LOG_ERROR(ERROR) << noScene;
        return nullptr;
    }
    ISDKScene* sdk = overview->sdkScene();
    if (!sdk && noSdkScene)
        ECS_LOG_ERROR(ERROR) << noSdkScene;
    return sdk;
}

ILayer* ViewingState::mainSceneLayer(int id) const
{
    if (!gui()) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return nullptr;
    }
    IScene* main = windowScene("main");
    if (!main) {
        ECS_LOG_ERROR(ERROR) << "main scene nullptr";
        return nullptr;
    }
    ISDKScene* sdk = main->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdkScene nullptr";
        return nullptr;
    }
    ILayer* layer = sdk->getLayer(id);
    if (!layer)
        ECS_LOG_ERROR(ERROR) << "layer nullptr";
    return layer;
}

bool ViewingState::initialize()
{
    StateMachine* owner = machine();
    settings::Settings* store = owner && owner->services().settings ? owner->services().settings() : nullptr;
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings nullptr";
        return false;
    }
    settings::EcsSettings* ecs = store->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "ecs settings nullptr";
        return false;
    }
    using Key = settings::EcsSettings::E_EcsSettings;
    m_palette = ecs->getSetting(Key::SYSTEM_DISPLAY_PALETTE).toInt();
    connect(ecs, &settings::EcsSettings::settingChanged, this, [this](Key key, QVariant const& value) {
        if (key == Key::SYSTEM_DISPLAY_PALETTE)
            m_palette = value.toInt();
    });
    GuiShell* gui = owner->services().gui ? owner->services().gui() : nullptr;
    if (gui)
        m_pickHalfSize = static_cast<unsigned>(m_pickHalfSize * gui->scaleFactor());
    else
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
    return true;
}

bool ViewingState::activate()
{
    if (!m_window) {
        ECS_LOG_ERROR(ERROR) << "window nullptr";
        return false;
    }
    // The main scene of this state's own window.
    IScene* main = windowScene("main");
    if (!main) {
        ECS_LOG_ERROR(ERROR) << "mainScene nullptr";
        return true;
    }
    setCursor(main);
    return true;
}

void ViewingState::deactivate()
{
    QObject::disconnect(m_menuConnection);
    if (!m_window) {
        ECS_LOG_ERROR(ERROR) << "sceneControls nullptr";
        return;
    }
    emit m_window->closeObjectSelectionMenu();
}

void ViewingState::setCursor(IScene* scene)
{
    auto* item = dynamic_cast<QQuickItem*>(scene);
    if (!item)
        return;
    QPixmap const image(QStringLiteral(":/common/images/CursorIcons/") + palettePath(m_palette) + getCursorFileName());
    if (image.isNull())
        return;
    item->setCursor(QCursor(image.scaled(kCursorSize, kCursorSize, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                            kCursorSize / 2, kCursorSize / 2));
}

bool ViewingState::scenePosToGeoCoordinate(IScene* scene, QPointF const& pos, QGeoCoordinate& coordinate) const
{
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return false;
    }
    ISDKScene* sdk = scene->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return false;
    }
    QPointF point = pos;
    if (!sdk->convertPoint(4, point))
        return false;
    coordinate.setLatitude(point.y());
    coordinate.setLongitude(point.x());
    return true;
}

void ViewingState::closeObjectMenu()
{
    if (m_window)
        emit m_window->closeObjectSelectionMenu();
}

void ViewingState::closeOverlays()
{
    if (!m_window)
        return;
    emit m_window->closeObjectSelectionMenu();
    emit m_window->closeRadialMenu();
    emit m_window->hideCustomButton();
}

bool ViewingState::isRadarMode() const
{
    StateMachine* owner = machine();
    AppModeManager* modes = owner && owner->services().appModes ? owner->services().appModes() : nullptr;
    return modes && modes->mode() == AppModeManager::Radar;
}

void ViewingState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (!scene || !event)
        return;
    if (event->type() == QEvent::HoverEnter)
        setCursor(scene);
    QGeoCoordinate coordinate;
    if (scenePosToGeoCoordinate(scene, event->posF().toPoint(), coordinate) && m_window)
        m_window->setCursorGeoPosition(coordinate);
}

void ViewingState::onMouseEvent(IScene* scene, QMouseEvent* event)
{
    if (!event)
        return;
    closeOverlays();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        onMousePress(scene, event);
        break;
    case QEvent::MouseButtonRelease:
        onMouseRelease(scene, event);
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        onMouseMove(scene, event);
        break;
    default:
        break;
    }
}

void ViewingState::onMousePress(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    closeObjectMenu();
    m_pressPos = event->pos();
}

void ViewingState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    QPoint const pos = event->pos();
    int const moved = std::abs(pos.x() - qRound(m_pressPos.x())) + std::abs(pos.y() - qRound(m_pressPos.y()));
    if (moved < QApplication::startDragDistance())
        buttonClicked(scene, event->button(), pos);
    m_pressedButton = 0;
    m_lastDragPos = QPointF(0, 0);
}

void ViewingState::onMouseMove(IScene* scene, QMouseEvent* event)
{
    buttonDrag(scene, Qt::LeftButton, event->pos());
}

void ViewingState::buttonDrag(IScene* scene, Qt::MouseButton, QPointF const& pos)
{
    if (!scene)
        return;
    if (m_lastDragPos == QPointF(0, 0)) {
        m_lastDragPos = pos;
        return;
    }
    ISDKScene* sdk = scene->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    QGeoCoordinate coordinate;
    if (scenePosToGeoCoordinate(scene, pos, coordinate) && m_window)
        m_window->setCursorGeoPosition(coordinate);
    double const dx = pos.x() - m_lastDragPos.x();
    double const dy = pos.y() - m_lastDragPos.y();
    m_lastDragPos = pos;
    // The pixel plane's y axis points up.
    moveScene(sdk, dx, -dy);
}

void ViewingState::moveScene(ISDKScene* sdkScene, double dx, double dy)
{
    QGeoCoordinate centre;
    if (!sdkScene || !sdkScene->getCenter(centre))
        return;
    QPointF point(centre.longitude(), centre.latitude());
    if (!sdkScene->convertPoint(7, point)) {
        ECS_LOG(DEBUG) << "CoordinateTransfrom failure";
        return;
    }
    point -= QPointF(dx, dy);
    if (!sdkScene->convertPoint(6, point)) {
        ECS_LOG(DEBUG) << "CoordinateTransfrom failure";
        return;
    }
    sdkScene->setCenter(QGeoCoordinate(point.y(), point.x()));
}

void ViewingState::onWheelEvent(IScene* scene, QWheelEvent* event)
{
    if (!scene || !event)
        return;
    closeOverlays();
    ISDKScene* sdk = scene->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    StateMachine* owner = machine();
    AppModeManager* modes = owner && owner->services().appModes ? owner->services().appModes() : nullptr;
    if (!modes)
        return;
    auto* item = dynamic_cast<QQuickItem*>(scene);
    if (modes->mode() == AppModeManager::Radar && item && item->objectName() == QLatin1String("main")) {
        if (auto* radar = dynamic_cast<RadarModeManager*>(modes->getManager(AppModeManager::Radar))) {
            radar->setRangeStep(event->angleDelta().y() > 0);
            return;
        }
    }
    bool const enlarge = event->angleDelta().y() > 0 || event->angleDelta().x() > 0;
    sdk->zoomAt(enlarge ? 1.1 : 0.9, event->position().x(), event->position().y());
}

void ViewingState::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    if (!scene || !event)
        return;
    auto const& points = event->touchPoints();
    if (points.size() == 1) {
        QPointF const pos = points.first().pos();
        switch (event->type()) {
        case QEvent::TouchBegin:
            closeOverlays();
            m_longPressScene = scene;
            m_pressPos = pos;
            m_longPressTimer->start();
            break;
        case QEvent::TouchUpdate:
            m_longPressTimer->stop();
            buttonDrag(scene, Qt::LeftButton, pos);
            break;
        case QEvent::TouchEnd:
            m_pinchDistance = 0;
            if (m_longPressTimer->isActive()) {
                buttonClicked(scene, Qt::LeftButton, pos);
                m_longPressTimer->stop();
            }
            m_lastDragPos = QPointF(0, 0);
            break;
        default:
            break;
        }
    } else if (points.size() == 2 && !isRadarMode()) {
        m_longPressTimer->stop();
        m_lastDragPos = QPointF(0, 0);
        processTouchZoom(scene, event);
    }
}

void ViewingState::processTouchZoom(IScene* scene, QTouchEvent* event)
{
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return;
    }
    auto const& points = event->touchPoints();
    if (points.size() < 2)
        return;
    QPointF const p0 = points.at(0).pos();
    QPointF const p1 = points.at(1).pos();
    if (event->type() == QEvent::TouchBegin) {
        m_pinchDistance = QLineF(p0, p1).length();
    } else if (event->type() == QEvent::TouchUpdate) {
        ISDKScene* sdk = scene->sdkScene();
        if (!sdk) {
            ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
            return;
        }
        double const distance = QLineF(p0, p1).length();
        double const previous = m_pinchDistance;
        m_pinchDistance = distance;
        if (previous > 0) {
            QPointF const middle = (p0 + p1) / 2;
            sdk->zoomAt(distance / previous, middle.x(), middle.y());
        }
    }
}

void ViewingState::touchLongClick()
{
    buttonClicked(m_longPressScene, Qt::RightButton, m_pressPos);
}

void ViewingState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    auto* item = dynamic_cast<QQuickItem*>(scene);
    if (!item || item->objectName() != QLatin1String("main"))
        return;
    if (button == Qt::LeftButton) {
        std::list<std::shared_ptr<IChartObject>> objects;
        if (getObjectsFromScene(scene, pos, objects) && !objects.empty())
            onObjectsClicked(scene, objects, pos);
    } else if (button == Qt::RightButton && m_window) {
        emit m_window->openRadialMenu(pos);
    }
}

bool ViewingState::createRectangleGeometry(IScene* scene, QPointF const& pos, QGeoCoordinate& cornerA,
                                           QGeoCoordinate& cornerB)
{
    ISDKScene* sdk = scene ? scene->sdkScene() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return false;
    }
    double const angle = sdk->rotation();
    int const h = static_cast<int>(m_pickHalfSize);
    QPoint const lowerLeft(static_cast<int>(pos.x()) - h, static_cast<int>(pos.y()) + h);
    QPoint const upperRight(static_cast<int>(pos.x()) + h, static_cast<int>(pos.y()) - h);
    QTransform turn;
    turn.translate(pos.x(), pos.y()).rotate(angle).translate(-pos.x(), -pos.y());
    QPointF upper = turn.map(QPointF(upperRight)).toPoint();
    QPointF lower = turn.map(QPointF(lowerLeft)).toPoint();
    if (!sdk->convertPoint(4, upper) || !sdk->convertPoint(4, lower))
        return false;
    cornerA = QGeoCoordinate(upper.y(), upper.x());
    cornerB = QGeoCoordinate(lower.y(), lower.x());
    return true;
}

bool ViewingState::getObjectsFromScene(IScene* scene, QPointF const& pos,
                                       std::list<std::shared_ptr<IChartObject>>& out)
{
    ISDKScene* sdk = scene ? scene->sdkScene() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return false;
    }
    QGeoCoordinate cornerA;
    QGeoCoordinate cornerB;
    if (!createRectangleGeometry(scene, pos, cornerA, cornerB))
        return false;
    return sdk->objectsInRect(cornerA, cornerB, out);
}

void ViewingState::onObjectsClicked(IScene* scene, std::list<std::shared_ptr<IChartObject>> objects,
                                    QPointF const& pos)
{
    m_objects.clear();
    for (auto const& object : objects) {
        int kind = 0;
        int code = 0;
        if (!object || !readKindAndCode(*object, kind, code))
            return;
        PickedKind const picked = pickedKind(kind, code);
        unsigned long index = 0;
        bool const kept = picked == PickedKind::Target || picked == PickedKind::Alert || picked == PickedKind::Poi
                          || picked == PickedKind::EventMark
                          || (picked == PickedKind::TrackPoint && readIndex(*object, index));
        if (kept)
            m_objects.push_back(object);
    }
    if (m_objects.empty())
        return;
    m_menuPos = pos;
    if (m_objects.size() == 1) {
        m_menuScene = scene;
        onObjectSelected(0);
    } else {
        showObjectSelectMenu(scene, m_objects);
    }
}

namespace {

// The menu entry of a picked object; null when none can be built.
QString menuEntry(IChartObject const& object)
{
    int kind = 0;
    int code = 0;
    if (!readKindAndCode(object, kind, code))
        return ViewingState::tr("Unknown");
    QString const blank = QStringLiteral(" ");
    // A named point reads the name; an unnamed one the number and a trailing blank.
    auto const numberedName = [&](QString const& title, int nameCode, int numberCode) {
        QString entry = title;
        QString const name = readText(object, nameCode);
        QVariant number;
        if (name.isEmpty() && object.getAttributeValue(numberCode, number))
            entry += blank + number.toString();
        return entry + blank + name;
    };
    switch (pickedKind(kind, code)) {
    case PickedKind::Target: {
        std::shared_ptr<ITarget> target;
        if (!object.getTarget(target) || !target)
            return QString();
        unsigned long id = 0;
        switch (target->getType()) {
        case 0:
            return target->getId(id) ? ViewingState::tr("AIS target") + blank + QString::number(id)
                                     : ViewingState::tr("AIS target");
        case 1: {
            QVariant number;
            bool isNumber = false;
            int const value = target->getAttributeValue(kArpaNumber, number) ? number.toInt(&isNumber) : 0;
            return isNumber ? ViewingState::tr("ARPA target") + blank + QString::number(value)
                            : ViewingState::tr("ARPA target");
        }
        case 2:
            return target->getId(id) ? ViewingState::tr("USW target") + blank + QString::number(id)
                                     : ViewingState::tr("USW target");
        default:
            return QString();
        }
    }
    case PickedKind::Alert:
        return ViewingState::tr("Alert");
    case PickedKind::Poi:
        return numberedName(ViewingState::tr("POI"), kPoiName, kPoiNumber);
    case PickedKind::EventMark:
        return numberedName(ViewingState::tr("Event"), kEventName, kEventNumber);
    case PickedKind::TrackPoint: {
        unsigned long index = 0;
        return readIndex(object, index) ? ViewingState::tr("Track point") + blank + QString::number(index)
                                        : QString();
    }
    case PickedKind::Other:
        break;
    }
    return QString();
}

} // namespace

void ViewingState::showObjectSelectMenu(IScene* scene, std::list<std::shared_ptr<IChartObject>>& objects)
{
    if (!m_window) {
        ECS_LOG_ERROR(ERROR) << "sceneControls nullptr";
        return;
    }
    QStringList entries;
    std::list<std::shared_ptr<IChartObject>> offered;
    for (auto const& object : objects) {
        QString const entry = object ? menuEntry(*object) : QString();
        if (entry.isNull())
            continue;
        entries << entry;
        offered.push_back(object);
    }
    QObject::disconnect(m_menuConnection);
    m_menuConnection = connect(m_window, &ChartWindow::objectSelectionMenuSelected, this, &ViewingState::onObjectSelected);
    m_objects = offered;
    m_menuScene = scene;
    emit m_window->showObjectSelectionMenu(m_menuPos, entries);
}

void ViewingState::forgetChoice()
{
    QObject::disconnect(m_menuConnection);
    m_menuScene = nullptr;
    m_objects.clear();
    m_menuPos = QPointF(0, 0);
}

void ViewingState::onObjectSelected(unsigned int index)
{
    if (index >= m_objects.size()) {
        ECS_LOG_ERROR(ERROR) << "index invalid";
        return;
    }
    // A copy: the choice may be forgotten while it is acted on.
    std::shared_ptr<IChartObject> const object = *std::next(m_objects.begin(), index);
    int kind = 0;
    int code = 0;
    if (!object || !readKindAndCode(*object, kind, code))
        return;
    switch (pickedKind(kind, code)) {
    case PickedKind::Target: {
        std::shared_ptr<ITarget> target;
        if (!object->getTarget(target))
            return;
        StateMachine* owner = machine();
        vessel::Targets* targets = owner && owner->services().targets ? owner->services().targets() : nullptr;
        if (!targets) {
            ECS_LOG_ERROR(ERROR) << "targets nullptr";
            return;
        }
        targets->selectTarget(target);
        return;   // the offer stays for another choice
    }
    case PickedKind::Alert:
    case PickedKind::TrackPoint:
        highlightInLogbook(object, pickedKind(kind, code) == PickedKind::Alert);
        return;
    case PickedKind::Poi: {
        QVariant number;
        if (!object->getAttributeValue(kPoiNumber, number))
            return;
        if (m_window)
            emit m_window->showPoiEditWidget(m_menuPos, number.toInt());
        break;
    }
    case PickedKind::EventMark:
        onEventClicked(m_menuScene, object, m_menuPos);
        break;
    case PickedKind::Other:
        break;
    }
    forgetChoice();
}

void ViewingState::highlightInLogbook(std::shared_ptr<IChartObject> const& object, bool alert)
{
    unsigned long index = 0;
    if (!readIndex(*object, index))
        return;
    StateMachine* owner = machine();
    if (!owner || !owner->services().gui || !owner->services().gui()) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    LogbookAccess const& logbook = owner->services().logbook;
    if (!logbook.widgetVisible) {
        ECS_LOG_ERROR(ERROR) << "logbookModel nullptr";
        return;
    }
    if (!logbook.widgetVisible())
        return;
    auto const& highlight = alert ? logbook.highlightAlert : logbook.highlightTrackPoint;
    if (highlight)
        highlight(index);
    forgetChoice();
}

void ViewingState::onEventClicked(IScene*, std::shared_ptr<IChartObject> object, QPointF const& pos)
{
    if (!m_window) {
        ECS_LOG_ERROR(ERROR) << "sceneControls nullptr";
        return;
    }
    QVariant number;
    if (!object || !object->getAttributeValue(kEventNumber, number))
        return;
    emit m_window->showEventEditWidget(pos, static_cast<int>(number.toUInt()), readText(*object, kEventName),
                                       readText(*object, kEventText));
}

bool ViewingState::isMain(IScene* scene)
{
    auto* item = dynamic_cast<QQuickItem*>(scene);
    return item && item->objectName() == QLatin1String("main");
}

} // namespace velmora::ecs::gui
