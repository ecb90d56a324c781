#pragma once
// Radar mode of the application. While it is on, the main chart scene works as a radar display:
// the scale follows a fixed table of ranges instead of free zooming, the scene is centred on own
// ship when the mode starts, the chart drawing (scene layer 16) can be switched off, range rings
// are painted around own ship, the own-ship heading line is on and the main scene is held in the
// dusk palette. The officer's choices (chart, rings, range) are kept in the ECS settings and come
// back with the next activation and after a restart.
//
// Threads: GUI thread only.

#include "radar/IAppMode.h"
#include "settings/ChartSceneUpdater.h"
#include "settings/EcsSettings.h"

#include <QGeoCoordinate>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QQmlContext;

namespace velmora::ecs {

namespace settings { class Settings; }
namespace gui { class RadarSensorSettingsModel; }

class RadarModeManager : public QObject, public IAppMode {
    Q_OBJECT
    Q_PROPERTY(bool isRadarModeOn READ isRadarModeOn NOTIFY isRadarModeOnChanged)
    Q_PROPERTY(bool isChartVisible READ isChartVisible WRITE setIsChartVisible NOTIFY isChartVisibleChanged)
    Q_PROPERTY(bool isRRVisible READ isRRVisible WRITE setIsRRVisible NOTIFY isRRVisibleChanged)
    Q_PROPERTY(double range READ range WRITE setRangeFromQml NOTIFY rangeChanged)
    Q_PROPERTY(bool isTransmitEnabled READ isTransmitEnabled WRITE setIsTransmitEnabled NOTIFY
                   isTransmitEnabledChanged)
public:
    // (range in NM, reference scale denominator), ascending by range.
    using RangeTable = std::vector<std::pair<double, int>>;
    // The scene layer that is the chart drawing itself.
    static constexpr int kChartLayer = 16;
    static constexpr int kDuskPalette = 1;

    explicit RadarModeManager(QObject* parent);

    // Publishes this object as "RadarModeMng"; false for a null context.
    bool initialize(QQmlContext* context);
    // The settings owner whose ECS, chart and vessel settings the mode reads and writes.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    // How the GUI shell and the main scene are reached; App's by default.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_access = std::move(access); }
    // Own ship's position (invalid when unknown); without it the mode cannot start.
    void setOwnShipPosition(std::function<QGeoCoordinate()> position) { m_ownShipPosition = std::move(position); }

    AppModeManager::AppModeEnum type() const override;
    bool activate() override;
    bool deactivate() override;

    bool isRadarModeOn() const { return m_radarModeOn; }
    bool isChartVisible() const { return m_chartVisible; }
    bool isRRVisible() const { return m_rangeRingsVisible; }
    // Nautical miles; 0 until a range was applied.
    double range() const { return m_range; }
    bool isTransmitEnabled() const;

    void setIsChartVisible(bool visible);
    void setIsRRVisible(bool visible);
    void setIsTransmitEnabled(bool enabled);
    // Applies a range of the table to the main scene; save also stores it as the mode's range.
    void setRange(double nm, bool save);
    // One step along the range table: the next smaller range (true) or the next larger (false).
    Q_INVOKABLE void setRangeStep(bool next);
    Q_INVOKABLE int marginOffset() const { return m_scaleMargin; }

    // Equal within a relative 1e-12 of the smaller magnitude; only 0 equals 0.
    static bool sameRange(double a, double b);
    // The reference scale of a table range with its margin; 0 for a range outside the table.
    int getRefScale(double nm) const;
    // The scale at a latitude (degrees) for a reference scale.
    static int refScaleToScale(int refScale, double latitude);
    RangeTable ranges() const { return m_ranges; }
    // Puts the main scene into the dusk palette; the engine's answer.
    bool changeMainScenePalette();
    // Recomputes the reference scales so that a range's diameter fills the main scene's height
    // on this screen; false when the shell or the scene item is missing.
    bool calcRanges();
    bool saveEcsSetting(settings::EcsSettings::E_EcsSettings key, QVariant const& value);
    // A stored ECS range as a table range; 0 for a value that is no number or not in the table.
    double storedRange() const;

signals:
    void isRadarModeOnChanged();
    void isChartVisibleChanged();
    void isRRVisibleChanged();
    void rangeChanged(double range);
    void isTransmitEnabledChanged();
    // While the mode is on, the current radar went away: the mode switch leaves the mode.
    void currentRadarLost();

private:
    void setRangeFromQml(double nm) { setRange(nm, false); }
    gui::RadarSensorSettingsModel* radarModel() const;
    // The engine scene "main", logging the first missing link.
    ISDKScene* mainScene() const;
    settings::EcsSettings* ecs() const;
    // Keeps the current radar's selected range index in step with the mode's range.
    void selectRadarRangeIndex(gui::RadarSensorSettingsModel& model, double nm) const;
    void connectWhileOn(gui::RadarSensorSettingsModel& model);
    void setRadarModeOn(bool on);

    RangeTable m_ranges;
    int m_scaleMargin = 10;
    bool m_chartVisible = false;
    bool m_rangeRingsVisible = false;
    bool m_radarModeOn = false;
    double m_range = 0.0;
    // The main scene's scale when the mode started, given back when it ends; 0 for none.
    double m_scaleBefore = 0.0;
    // The radar overlay before the mode, which switches it on.
    bool m_overlayBefore = false;
    QList<QMetaObject::Connection> m_connections;

    QPointer<settings::Settings> m_settings;
    settings::ChartSceneUpdater::SceneAccess m_access;
    std::function<QGeoCoordinate()> m_ownShipPosition;
};

} // namespace velmora::ecs
