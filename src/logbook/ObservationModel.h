#pragma once
// The manual position fix: the lines of position being entered (one row each), the devices they
// can be taken with (the selected radar and the pelorus sensors), the chart engine's fix from
// them, its comparison with own ship's logged position at the fix time, the fix as the origin
// of dead reckoning, and the observation written to the logbook. Fixes are drawn on layer 13 of
// the main scene and removed from it once older than the own-ship past track.
//
// Threads: GUI thread only.

#include <velmora/logbook/LogRecords.h>
#include <velmora/sdk/Observations.h>

#include <QAbstractTableModel>
#include <QGeoCoordinate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <functional>

class IChartCell;
class IChartObject;
class IObservationLayer;
class QTimer;

namespace velmora::ecs {
namespace settings { class Settings; }
namespace vessel { class OwnShip; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;
class RadarSensorSettingsModel;
class SensorsListModel;

// One candidate reference under the last click: the click itself ("Cursor", no cell) or a named
// chart object with its cell.
struct MapObject {
    QString name;
    QGeoCoordinate position;
    std::shared_ptr<IChartCell> cell;
};

// One device the lines can be taken with; entry 0 of the list is the empty device.
struct LopSensorData {
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    bool isRadar = false;
    QString name;
    QString id;
};

class ObservationModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(int calculationType READ calculationType WRITE setCalculationType NOTIFY calculationTypeChanged)
    Q_PROPERTY(bool isObjectSelectingMode READ isObjectSelectingMode WRITE setIsObjectSelectingMode NOTIFY
                   isObjectSelectingModeChanged)
    Q_PROPERTY(bool isCalculated READ isCalculated WRITE setIsCalculated NOTIFY isCalculatedChanged)
public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        LatRole,
        LonRole,
        SensorRole,
        BearingRole,
        DistRole,
        TimeRole,
    };
    // Results of calculate() beside the engine's 0 to 4.
    static constexpr int kNoDevice = -1;
    static constexpr int kNoTime = -2;
    static constexpr int kNoCalculator = -3;
    static constexpr int kObservationLayer = 13;
    static constexpr int kExpiryIntervalMs = 60000;

    // What the model reads beside the application's sibling modules; by default the
    // application's own. Tests hand in their own.
    struct Services {
        std::function<GuiShell*()> gui;
        std::function<vessel::OwnShip*()> ownShip;
        std::function<settings::Settings*()> settings;
    };

    explicit ObservationModel(QObject* parent, Services services = {});

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool setData(QModelIndex const& index, QVariant const& value, int role = Qt::EditRole) override;

    // Reads the devices and starts the expiry of drawn fixes; the device models are followed
    // from here on (either may be null).
    void initialize(RadarSensorSettingsModel* radars, SensorsListModel* sensors);

    int calculationType() const { return m_calculationType; }
    bool isObjectSelectingMode() const { return m_isObjectSelectingMode; }
    bool isCalculated() const { return m_isCalculated; }
    std::vector<MapObject> const& objectsUnderCursor() const { return m_objectsUnderCursor; }
    std::vector<LopSensorData> const& devices() const { return m_devices; }
    std::vector<LopPoint> const& lines() const { return m_lines; }
    // The fix, and own ship's logged position at its time (invalid when unknown).
    QGeoCoordinate fix() const { return {m_fixLat, m_fixLon}; }
    QGeoCoordinate shipAtFix() const { return {m_shipLat, m_shipLon}; }
    std::int64_t fixTime() const { return m_fixTime; }

    // The record saveToLogbook writes; the misclosure needs the engine's inverse task.
    LogRecordManualObservation makeRecord(bool isApplied) const;

public slots:
    bool reset();
    bool apply();
    // Takes the fix this model drew last off the chart (a fix not accepted as the DR origin).
    void discardFix();
    // While the page is closed its lines are off the chart, and so is a fix not accepted as the
    // DR origin; they come back when it opens again.
    void setPageShown(bool shown);
    int calculate();
    void centerMapOnLop(int row);
    void removeLop(int row);
    void setCalculationType(int type);
    QString getCalculatedCoords() const;
    QVector<double> getCorrection() const;
    void setObjectInfo(QGeoCoordinate coords, std::vector<std::shared_ptr<IChartObject>> objects);
    QStringList getObjectsUnderCursor() const;
    void chooseObjectUnderCursor(int index);
    QStringList getAvalDevices() const;
    void setIsObjectSelectingMode(bool selecting);
    void setIsCalculated(bool calculated);
    bool saveToLogbook(bool isApplied);
    // Removes the drawn fixes older than the own-ship past track (the timer's tick).
    void removeExpiredFixes();

signals:
    void calculationTypeChanged(int type);
    void isObjectSelectingModeChanged(bool selecting);
    void isCalculatedChanged(bool calculated);
    void objectsUnderCursorChanged();
    void devicesListChanged();
    void showInfo(QString text);

private:
    void rereadAvaliableDevices();
    void sendLinesToChart();
    IObservationLayer* observationLayer(bool announceMissingScene = false);
    void readShipAtFixTime();
    void takeOwnShipValues();
    void drawFix();
    std::int32_t fixKind() const;
    std::string positionSourceLabel() const;

    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    std::int64_t m_fixTime = 0;
    std::vector<LopPoint> m_lines;
    double m_shipLat = 0.0;
    double m_shipLon = 0.0;
    std::int32_t m_gnssMode = kNoGnssMode;
    bool m_gnssModeSet = true;
    std::optional<double> m_hdop;
    std::optional<double> m_cog;
    std::optional<double> m_sog;
    std::optional<double> m_hdg;
    std::optional<double> m_stw;
    double m_fixLat = kNaN;
    double m_fixLon = kNaN;
    std::vector<MapObject> m_objectsUnderCursor;
    std::vector<LopSensorData> m_devices;
    QTimer* m_expiryTimer = nullptr;
    std::int64_t m_layerIndex = -1; // the fix this model drew last, -1 none
    bool m_isObjectSelectingMode = false;
    bool m_isCalculated = false;
    bool m_pageShown = true;
    bool m_fixAccepted = false;
    int m_calculationType = -1;
    Services m_services;
    QPointer<RadarSensorSettingsModel> m_radars;
    QPointer<SensorsListModel> m_sensors;
};

} // namespace velmora::ecs::gui
