#pragma once
// The operator's user markers: up to four numbered points on the chart, kept by the markers
// module's store, watched by distance and bearing from own ship and drawn by the markers layers
// of both chart scenes. The table of the markers widget (roles 257 to 262); the chart's
// user-marker state creates, moves and deletes markers through it.
//
// Threads: GUI thread only (own ship's position reaches it through an automatic connection).

#include <velmora/markers/IMarkers.h>

#include <QAbstractTableModel>
#include <QGeoCoordinate>

#include <functional>
#include <memory>
#include <vector>

class ISdkManager;
class ISDKScene;

namespace velmora::ecs {
namespace vessel {
class OwnShip;
}
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;

class MarkersModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool btnPlacePressed READ btnPlacePressed WRITE setBtnPlacePressed NOTIFY btnPlacePressedChanged)
    Q_PROPERTY(bool btnReplacePressed READ btnReplacePressed WRITE setBtnReplacePressed NOTIFY
                   btnReplacePressedChanged)
public:
    enum Roles { IndexRole = 257, LatRole, LonRole, DistanceRole, PelengRole, ReversePelengRole };
    static constexpr int kMaxMarkers = 4;

    using StoreAccess = std::function<std::shared_ptr<IMarkersDatabase>()>;
    // The components beyond the store; the application's by default.
    struct Access {
        std::function<vessel::OwnShip*()> ownShip;
        std::function<GuiShell*()> gui;
        std::function<std::shared_ptr<ISdkManager>()> sdk;
    };
    // The store is fetched anew for every operation; by default the application's. The markers
    // are loaded from it here.
    explicit MarkersModel(QObject* parent = nullptr, StoreAccess store = {});
    void setAccess(Access access) { m_access = std::move(access); }

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    std::vector<Marker> const& markers() const { return m_markers; }
    bool btnPlacePressed() const { return m_btnPlacePressed; }
    bool btnReplacePressed() const { return m_btnReplacePressed; }

    // Once both chart scenes exist: draws the markers and follows own ship from then on.
    void initialize();
    // Moves the marker of that number (a drag on the chart); an unknown number changes nothing.
    void updateMarkerPosition(int id, QGeoCoordinate const& position);
    // Distance and bearings of every marker from that position; a marker the engine cannot
    // measure keeps its values.
    void calculateMarkers(QGeoCoordinate const& from);
    // Measures from own ship and hands the markers to the markers layers of both scenes.
    void sendMarkersToSdk();

public slots:
    void setBtnPlacePressed(bool pressed);
    void setBtnReplacePressed(bool pressed);
    void btnMarkerDeleteClicked(int row);
    void markerCenterMap(int row);
    // Position texts as the table shows them, for example "55°30.123'N"; a row outside the
    // table or a text that is no position changes nothing.
    void setMarkerLatitude(int row, QString latitude);
    void setMarkerLongitude(int row, QString longitude);
    // Nothing while four markers exist; else the lowest free number 1 to 4 at that position. A
    // position on an existing marker is refused with a message to the officer.
    void createMarker(QGeoCoordinate coords);
    void deleteMarker(int id);
    void placeMarkerInCenter();
    void onOwnshipPositionChanged(double lat, double lon);

signals:
    void btnPlacePressedChanged(bool pressed);
    void btnReplacePressedChanged(bool pressed);
    // A refused marker, told on the markers widget: markers are placed only while it is shown.
    void showInfo(QString info);

private:
    std::shared_ptr<IMarkersDatabase> store() const;
    std::vector<Marker>::iterator find(int number);
    ISDKScene* sdkScene(QString const& name, bool logMissingItem) const;
    void removeMarker(int number);
    // The degrees of a position text, limited to `limit`; false for a text that is no position.
    static bool parseCoordinate(QString text, double limit, QChar negative, double& degrees);
    void setMarkerCoordinate(int row, QString const& text, bool latitude);

    StoreAccess m_store;
    Access m_access;
    std::vector<Marker> m_markers;
    bool m_btnPlacePressed = false;
    bool m_btnReplacePressed = false;
};

} // namespace velmora::ecs::gui
