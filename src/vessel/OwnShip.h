#pragma once
// Own ship: the front over the chart engine's own-ship object. Motion values, the CCRP outline,
// draught and safety values live in the engine object under their attribute codes; own ship adds
// the antenna-to-CCRP shift of a fix, the position quality values, the datum check, the vessel
// dimensions, the anchor watch and the odometer.
//
// Threads: owned and called on the GUI thread (the event processor hands sensor data over to it);
// the grounding check and the targets worker read the engine getters from their own threads,
// which only lock the engine object's weak reference.

#include "core/RaisedAlert.h"
#include "settings/ChartSceneUpdater.h"
#include "settings/VesselSettings.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/GnssRecords.h>

#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace velmora::ecs::settings { class Settings; }

namespace velmora::ecs::vessel {

class Odometer;

class OwnShip : public QObject {
    Q_OBJECT
public:
    explicit OwnShip(QObject* parent);
    ~OwnShip() override;

    // The settings store own ship works with; the application's when none was handed.
    void setSettings(settings::Settings* settings) { m_settings = settings; }
    settings::Settings* settingsStore() const;
    // How the anchor watch reaches the main scene; the application's GUI shell by default.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_sceneAccess = std::move(access); }

    // Binds the engine's own-ship object, pushes the vessel settings, restores the last position,
    // arms the anchor-watch restore and starts the odometer.
    void initialize();

    // Engine values; NaN without an engine object or when the engine has none.
    Q_INVOKABLE double cog() const;
    Q_INVOKABLE double ctw() const;
    Q_INVOKABLE double hdg() const;
    Q_INVOKABLE double sog() const;
    Q_INVOKABLE double stw() const;
    Q_INVOKABLE double rot() const;
    double ccrpA() const;
    double ccrpB() const;
    double ccrpC() const;
    double ccrpD() const;
    Q_INVOKABLE double safetyHeight() const;
    Q_INVOKABLE double safetyDepth() const;

    // Write one value into the engine; announced whenever the engine accepts it, NaN included.
    void setCog(double cog);
    void setSog(double sog);
    void setRot(double rot);
    void setCtw(double ctw);
    void setStw(double stw, double delta);
    void setHdg(double hdg, double delta);

    // A GNSS fix taken at the antenna, offsets in metres forward and to starboard of the CCRP.
    void SetPosition(double lat, double lon, float offsetX, float offsetY, double deltaLat, double deltaLon);
    void setNoPosition();
    Q_INVOKABLE QGeoCoordinate position() const;
    Q_INVOKABLE float offsetX() const { return m_offsetX; }
    Q_INVOKABLE float offsetY() const { return m_offsetY; }
    Q_INVOKABLE double deltaLat() const { return m_deltaLat; }
    Q_INVOKABLE double deltaLon() const { return m_deltaLon; }

    // Position quality values kept by own ship.
    void setHdop(double hdop) { m_hdop = hdop; }
    Q_INVOKABLE double hdop() const { return m_hdop; }
    void setRMS(double rms);
    Q_INVOKABLE double rms() const { return m_rms; }
    void setGnssModeIndicator(sensors::GnssModeIndicator indicator);
    sensors::GnssModeIndicator gnssModeIndicator() const { return m_gnssModeIndicator; }
    void setCompassModeIndicator(sensors::GnssModeIndicator const& indicator);
    sensors::GnssModeIndicator getCompassModeIndicator() const { return m_compassModeIndicator; }
    void setIsHdgMagnetic(bool isHdgMagnetic);
    Q_INVOKABLE bool getIsHdgMagnetic() const { return m_isHdgMagnetic; }
    void setTalker(QString const& talker);
    Q_INVOKABLE double deltaHeading() const { return m_deltaHeading; }
    Q_INVOKABLE double deltaStw() const { return m_deltaStw; }

    // The GNSS datum; a new record object runs the datum check.
    void setDatumData(std::shared_ptr<sensors::GnssDatumData> record, std::string const& talker);
    std::shared_ptr<sensors::GnssDatumData> getDatumData() const { return m_datum; }
    QString datumName() const;

    // Clears the past track of the engine's own-ship objects 0 and 1.
    Q_INVOKABLE void resetPastTrack();
    Odometer* odometer() const { return m_odometer; }
    Q_INVOKABLE bool resetTripDistance();
    Q_INVOKABLE bool resetTotalDistance();

    // The horizontal outline (barge included) and the vertical values from the vessel settings.
    Q_INVOKABLE void updateVesselDimensions();
    Q_INVOKABLE void updateVesselVerticalDimensions();
    // The strip the hull sweeps in 3 s, widened by the position uncertainty (accuracy in whole
    // metres); false, output untouched, without course and heading or without any speed.
    bool getManeurZoneWidth(int accuracy, double& width) const;
    bool getManeurZoneLength(int accuracy, double& length) const;

    // Anchor watch: a safety circle around the anchor drawn and tested by the main scene.
    Q_INVOKABLE bool activateAnchorWatch(double radius);
    Q_INVOKABLE bool deactivateAnchorWatch();
    bool startAnchorWatch(double lat, double lon, double radius);

    // Moves a position by `a` metres aft and `b` metres to port, turned with the heading; no
    // move without a heading (NaN or above 360).
    void calcCoordOffset(double& lat, double& lon, int a, int b) const;

signals:
    void positionChanged(double lat, double lon);
    void cogChanged(double cog);
    void sogChanged(double sog);
    void hdgChanged(double hdg);
    void stwChanged(double stw);
    void ctwChanged(double ctw);
    void rotChanged(double rot);
    void rmsChanged(double rms);
    void gnssDataChanged(std::shared_ptr<velmora::sensors::GnssDatumData> gnssData);
    void talkerChanged(QString talker);
    void gnssModeIndicatorChanged(velmora::sensors::GnssModeIndicator indicator);
    void aisOwnShipDataListChanged(QStringList list);
    void isHdgMagneticChanged(bool isHdgMagnetic);
    void compassModeIndicatorChanged(velmora::sensors::GnssModeIndicator ind);
    void deviceInUseForNavNameChanged(QString name);
    void anchorWatchEnabledChanged(bool enabled, bool hdg_valid);
    void datumChanged(bool good);
    void dimensionsChanged();
    void verticalDimensionsChanged();

private slots:
    void onVesselSettingsChanged(int setting, QVariant value);
    void restoreAnchorWatch();

private:
    // The engine's own-ship manager (logged when the engine has none); `sdk` keeps the engine,
    // and so the manager, alive while the caller uses it.
    IOwnshipManager* ownshipManager(std::shared_ptr<ISdkManager>& sdk) const;
    // The parts of the manoeuvre zone: run in 3 s, drift angle (radians, 0 to 90 degrees),
    // hull length and beam, position uncertainty; metres.
    struct ZoneTerms {
        double run = 0;
        double drift = 0;
        double length = 0;
        double beam = 0;
        double uncertainty = 0;
    };
    std::optional<ZoneTerms> maneurZoneTerms(int accuracy) const;
    // The main scene, with a log line naming the missing link.
    ISDKScene* mainScene() const;
    double engineValue(int code) const;
    // Writes one value; true when the engine accepted it.
    bool writeEngineValue(int code, double value);
    // Writes one value and announces it when the engine accepted it.
    void writeAndAnnounce(int code, double value, void (OwnShip::*changed)(double));
    void checkDatums();
    void processAnchorWatch();
    void pushVesselSettings(settings::VesselSettings* vessel);
    void restoreLastPosition();
    // Keeps the engine's past track to this run's fixes: it starts at the first one, and a fix
    // further from the last than the manoeuvre zone starts a new segment.
    void followPastTrack(IOwnship& ownship, QGeoCoordinate const& fix);

    float m_offsetX;
    float m_offsetY;
    double m_hdop;
    double m_deltaLat = 0;
    double m_deltaLon = 0;
    double m_deltaHeading = 0;
    double m_deltaStw = 0;
    double m_rms = 0;
    QGeoCoordinate m_lastFix; // invalid until this run's first fix
    std::shared_ptr<bam::IAlertKey> m_anchorAlertKey;
    std::shared_ptr<bam::IAlertKey> m_anchorEscalationKey;
    std::shared_ptr<bam::IAlertFilter> m_anchorAlertFilter;
    RaisedAlert m_anchorAlert;
    RaisedAlert m_anchorEscalation;
    std::shared_ptr<sensors::GnssDatumData> m_datum;
    std::string m_datumTalker;
    sensors::GnssModeIndicator m_gnssModeIndicator = sensors::NoModeIndicator;
    sensors::GnssModeIndicator m_compassModeIndicator = sensors::NoModeIndicator;
    QString m_talker;
    bool m_isHdgMagnetic = false;
    std::shared_ptr<bam::IAlertKey> m_datumAlertKey;
    RaisedAlert m_datumAlert;
    QTimer* m_anchorRestoreTimer = nullptr;
    Odometer* m_odometer = nullptr;
    std::weak_ptr<IOwnship> m_ownship;
    settings::Settings* m_settings = nullptr;
    settings::ChartSceneUpdater::SceneAccess m_sceneAccess;
};

// Vessel settings whose change updates own ship's outline (horizontal, consulted first) or its
// heights and draughts (vertical). BARGE_IS_EXIST stands in both.
extern std::vector<settings::VesselSettings::E_VesselSettings> const kHorizontalDimensionSettings;
extern std::vector<settings::VesselSettings::E_VesselSettings> const kVerticalDimensionSettings;

} // namespace velmora::ecs::vessel

Q_DECLARE_METATYPE(std::shared_ptr<velmora::sensors::GnssDatumData>)
Q_DECLARE_METATYPE(velmora::sensors::GnssModeIndicator)
