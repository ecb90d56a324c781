#pragma once
// Search and rescue and person overboard. View model; lives on the GUI thread (the event
// processor hands event 65 over to it there).
//
// Search and rescue: the commence search point and the search area the operator sets on the
// chart (through the geometry editing state), drawn on the engine's SAR layer, and the search
// pattern the engine generates from them as a new route of the route store.
//
// Person overboard: the engine's man-overboard mark, the "POB" alarm, the state kept in the ECS
// settings across restarts, and event 65 telling the other workstations.

#include <velmora/bam/IAlertManager.h>

#include <QDateTime>
#include <QGeoCoordinate>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class IGeometryEditLayer;
class ISDKScene;
namespace velmora::vlm_sdk {
class ISARLayer;
}

namespace velmora::ecs {
class Routes;
namespace settings {
class Settings;
}
namespace vessel {
class OwnShip;
}
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;
class InteractionStates;

class SARModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMOBActive READ isMOBActive WRITE setIsMOBActive NOTIFY isMOBActiveChanged)
    Q_PROPERTY(QGeoCoordinate commencePoint READ commencePoint WRITE setCommencePoint NOTIFY commencePointChanged)
    // The commence point's degrees as plain numbers: the panel reads them without relying on the
    // coordinate being known to the QML engine as a value type.
    Q_PROPERTY(double commenceLatitude READ commenceLatitude NOTIFY commencePointChanged)
    Q_PROPERTY(double commenceLongitude READ commenceLongitude NOTIFY commencePointChanged)
    Q_PROPERTY(int state READ state WRITE setState NOTIFY stateChanged)
    // Where the commence point came from and when, "Own ship 06:02" (the date too when taken on
    // another day); empty while none was taken.
    Q_PROPERTY(QString commenceSource READ commenceSource NOTIFY commenceSourceChanged)
public:
    // What the operator edits on the chart: nothing, the commence point, the search area.
    enum EditMode { NotEditing = 0, CommencePoint = 1, SearchArea = 2 };
    // Answers of btnGenerateRouteClicked.
    enum GenerationResult { RouteCreated = 0, AreaTooSmall = 1, GenerationFailed = 5 };
    static constexpr int kMobAlertId = 3097;
    // The source name of the module's own event 65, by which its echo is told from another
    // workstation's announcement.
    static constexpr char kEventSource[] = "sar_model";

    // The components the model reads; the application's by default. The state machine by
    // default is window 0's, each missing link logged.
    struct Access {
        std::function<vessel::OwnShip*()> ownShip;
        std::function<settings::Settings*()> settings;
        std::function<GuiShell*()> gui;
        std::function<Routes*()> routes;
        std::function<InteractionStates*()> stateMachine;
    };

    explicit SARModel(QObject* parent = nullptr);
    ~SARModel() override;
    void setAccess(Access access) { m_access = std::move(access); }
    // The local clock that stamps the commence point; the system's by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Once both chart scenes exist: an active person overboard of the last run comes back.
    void initialize();

    bool isMOBActive() const { return m_isMOBActive; }
    QGeoCoordinate commencePoint() const { return m_commencePoint; }
    double commenceLatitude() const { return m_commencePoint.latitude(); }
    double commenceLongitude() const { return m_commencePoint.longitude(); }
    int state() const { return m_state; }
    QString commenceSource() const;
    std::vector<QGeoCoordinate> const& searchArea() const { return m_searchArea; }
    std::vector<QGeoCoordinate> const& editedSearchArea() const { return m_editedSearchArea; }

    // The geometry edited on the chart, taken by the current editing mode: the first point as the
    // commence point (which ends the editing), or the points as the search area.
    void setChangedGeometry(std::vector<QGeoCoordinate> const& points);

public slots:
    void setActiveState(int state);
    void setIsMOBActive(bool active);
    bool isOwnShipPositionValid() const;
    // At own ship's position, announced to the other workstations; false while active or when
    // the mark cannot be shown.
    virtual bool activateMOB();
    // Announced by another workstation (event 65): not announced again.
    virtual bool activateMOB(double lat, double lon);
    // Ends it and announces the ending; false while inactive or when the mark stays.
    virtual bool deactivateMOB();
    double getSpeedFromOwnship() const;
    void setCommenceFromOwnship();
    // Own ship's position, while no pattern is being made: neither a point the operator chose for
    // one since the last generation nor editing on the chart. Quiet without a position.
    void offerOwnshipAsCommencePoint();
    void setCommenceFromMOB();
    // The point typed into the panel's coordinate entries.
    void setCommenceFromEntry(double lat, double lon);
    void setCommenceFromScene(QGeoCoordinate pt);
    void setCommencePoint(QGeoCoordinate point);
    void onWidgetVisibleChanged(bool visible);
    // [code, route name]: 0 created, 1 a parallel-track area of fewer than 3 points, 5 failed.
    QVariantList btnGenerateRouteClicked(QVariantList list);
    void clearSearchArea();
    void saveEditSearchArea();
    void cancelEditSearchArea();
    void setState(int state);
    // The pattern chosen on the panel (0 square, 1 sector, 2 parallel track): the saved search
    // area is drawn only for the parallel track, the one pattern that searches it.
    void setPatternType(int pattern);

signals:
    void isMOBActiveChanged(bool active);
    void commencePointChanged(QGeoCoordinate point);
    void commenceSourceChanged();
    void stateChanged(int state);

private:
    ISDKScene* mainSdkScene() const;
    vlm_sdk::ISARLayer* getSARLayer() const;
    IGeometryEditLayer* geometryEditLayer(ISDKScene* scene) const;
    // Takes the commence point from that source: the operator's choice for a pattern unless it is
    // own ship's position offered.
    void takeCommencePoint(QGeoCoordinate const& point, QString const& source, bool chosen);
    // Own ship's position while no pattern is being made; whether it was taken.
    bool takeOwnshipUnlessChosen();
    // Takes it and shows it on the SAR layer, when there is one.
    void setCommentPointImpl(QGeoCoordinate const& point, QString const& source, bool chosen = true);
    // The saved search area as the chosen pattern shows it: empty unless it is the parallel track.
    std::vector<QGeoCoordinate> shownSearchArea() const;
    bool addMobImpl(QGeoCoordinate const& position) const;
    void sendMobEvent(double lat, double lon, bool active) const;
    void storeMob(bool active, double lat, double lon, bool withPosition) const;
    void raiseMobAlert();
    void rectifyMobAlert();

    Access m_access;
    bool m_isMOBActive = false;
    QGeoCoordinate m_commencePoint{0, 0};
    QString m_commenceOrigin;   // "Own ship", "POB"...; empty while no point was taken
    QDateTime m_commenceTaken;  // local time
    bool m_commenceChosen = false; // by the operator for the pattern in the making
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    std::vector<QGeoCoordinate> m_searchArea;
    std::vector<QGeoCoordinate> m_editedSearchArea;
    int m_state = NotEditing;
    int m_patternType = 0;
    std::shared_ptr<bam::IAlertKey> m_mobAlertKey;
    bool m_widgetVisible = false;
};

} // namespace velmora::ecs::gui
