#pragma once
// Route exchange with the other workstations of the bridge ("RoutesTransferModel"): the routes
// this workstation sent (one entry per receiver) and those it received, kept in
// "sentRoutes.json" and "receivedRoutes.json" and shown one list at a time as a table.
//
// Sending: the route goes as an RTZ or RTZP file to the route sensor (type 12); when the sensor
// manager reports the file delivered (event 18) an RRT sentence announces it; the receiver's RRT
// answers set the entry's status, and an entry without answer turns to 5 after 15 seconds.
// Receiving: a delivered file (event 16) becomes an entry at -1; the sender's announcement moves
// the file into the received-routes folder and makes the entry wait for the operator, whose
// decision (accept, reject) is answered to the sender.
//
// Files and RRT sentences come from the network: only the bridge's workstations are heard, the
// received file is stored under a name the model makes, and names of outgoing files are checked.
//
// Threads: the model, its lists and its timer belong to the GUI thread; the event processor and
// the sensor data processor hand it their events there.

#include "RouteTranserStruct.h"

#include <velmora/sensors/SensorRecords.h>

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class IRoutesDatabaseManager;
class QTimer;

namespace kalvrin::nmea::data { class NmeaRRT; }
namespace velmora::sensors { class ISensorManager; }
namespace velmora::ecs {
class Routes;
namespace voyage { class VoyageProcessor; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;

class RouteTransferModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool isReceivedPage READ isReceivedPage WRITE setIsReceivedPage NOTIFY isReceivedPageChanged)
    Q_PROPERTY(QStringList receiversNames READ receiversNames WRITE setReceiversNames NOTIFY receiversNamesChanged)
    Q_PROPERTY(bool isWaitingReceivedRoute READ isWaitingReceivedRoute WRITE setIsWaitingReceivedRoute NOTIFY
                   isWaitingReceivedRouteChanged)
public:
    enum Roles {
        RouteNameRole = 257,
        RouteVersionRole,
        RouteTimeChangedRole,
        SenderNameRole,
        ReceiverNameRole,
        StatusRole,
        TimeSentRole,
        TimeReceivedRole,
        IsMonitoredRole,
    };

    static constexpr int kReplyCheckMs = 5000;
    static constexpr qint64 kReplyTimeoutSeconds = 15;
    // Route files larger than this are not taken from the network (the route file reader's cap).
    static constexpr qint64 kMaxRouteFileBytes = 32 * 1024 * 1024;
    static constexpr char kSentRoutesFolder[] = "/opt/velmora/orvane/var/spool/sentRoutes";
    static constexpr char kReceivedRoutesFolder[] = "/opt/velmora/orvane/var/spool/receivedRoutes";

    // Where the model finds its collaborators; each left empty is the application's, fetched
    // anew for each use.
    struct Access {
        std::function<GuiShell*()> gui;
        std::function<std::shared_ptr<sensors::ISensorManager>()> sensorManager;
        std::function<std::shared_ptr<IRoutesDatabaseManager>()> databaseManager;
        std::function<Routes*()> routes;
        std::function<voyage::VoyageProcessor*()> voyageProcessor;
        // The host's application path of index 4; empty without the settings store.
        std::function<QString()> applicationDataPath;
        // The spool folders of outgoing and received route files.
        std::function<QString()> sentRoutesFolder;
        std::function<QString()> receivedRoutesFolder;
        // The SFIs of the other workstations of the bridge, the only peers heard.
        std::function<QStringList()> workstationSfis;
        std::function<qint64()> secondsSinceEpoch;
    };

    explicit RouteTransferModel(QObject* parent = nullptr);
    void setAccess(Access access);

    // Makes the lists' folder, reads both lists, starts the reply check; false without the
    // settings store.
    bool initialize();

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int columnCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isReceivedPage() const { return m_isReceivedPage; }
    QStringList receiversNames() const { return m_receiversNames; }
    bool isWaitingReceivedRoute() const { return m_isWaitingReceivedRoute; }

    // The lists, row 0 first (for the views' tests and the shell).
    std::deque<RouteTranserStruct> const& receivedRoutes() const { return m_received; }
    std::deque<RouteTranserStruct> const& sentRoutes() const { return m_sent; }
    QString listsFolder() const { return m_folder; }

    // A route file received from another station (event 16).
    virtual void addNewReceivedRoute(velmora::sensors::SensorBinaryDataEvent const& event);
    // The delivery report of a write to the route sensor (event 18).
    virtual void updateSendRouteStatus(velmora::sensors::SensorWriteStatus const& status);
    // An RRT sentence (data kind 22): an answer to a sent route, or the announcement of a
    // received one when it carries a block identifier.
    virtual void readRrtSentention(velmora::sensors::SensorDataEvent const& event);

    // The identifier of the first enabled sensor of type 12; empty when there is none.
    QString getCurrentRouteSensorId() const;
    bool createRrtSentence(RouteTranserStruct const& entry, QString& sentence) const;
    // Deletes the spooled file once no receiver of the same route waits for its announcement.
    bool checkRouteToDelete(RouteTranserStruct const& entry);
    // Entries sent more than 15 seconds ago without a final answer turn to 5.
    void checkForRepliesTimeout();
    void checkForWaitingRoutes();

public slots:
    void setIsReceivedPage(bool isReceivedPage);
    void removeRoute(int index);
    void removeAllRoutes();
    void setReceiversNames(QStringList receiversNames);
    // routeIndex: a row of the route list; receiversList: the receivers' SFIs.
    void sendRouteToReceivers(int routeIndex, QStringList receiversList, bool isZip = false);
    // Indexes address the received list whichever list is shown. Modes: 0 import, 1 replace
    // the route dublicateUid, 2 import as a copy named "<name>_copy".
    bool acceptRoute(int index, QString dublicateUid = QString(), int saveMode = 0);
    bool rejectRoute(int index);
    // The key of a listed route equal to the received one (name, version, time of last change).
    QString isRouteExistInSystem(int index);
    bool isActiveRouteSensor();
    void setIsWaitingReceivedRoute(bool isWaitingReceivedRoute);
    bool isRouteMonitored(int row);

signals:
    void isReceivedPageChanged(bool isReceivedPage);
    void receiversNamesChanged(QStringList receiversNames);
    void isWaitingReceivedRouteChanged(bool isWaitingReceivedRoute);
    void showInfo(QString info);

private:
    std::deque<RouteTranserStruct>& list(bool received) { return received ? m_received : m_sent; }
    std::deque<RouteTranserStruct> const& shownList() const { return m_isReceivedPage ? m_received : m_sent; }
    // Adds at row 0, announcing the row when that list is shown.
    void insertFront(bool received, RouteTranserStruct entry);
    // Announces a change of rows of that list when it is shown (row -1: every row).
    void announceRows(bool received, int row = -1, int column = -1);
    QString listFile(bool received) const;
    bool readJson(bool received);
    bool saveJson(bool received);

    // Sending side.
    void readAnswer(velmora::sensors::RouteSentenceRRT const& rrt, std::string const& sfi);
    // Receiving side.
    void readAnnouncement(velmora::sensors::RouteSentenceRRT const& rrt, std::string const& sfi,
                          std::string const& blockId);
    void sendAnswerRrt(RouteTranserStruct const& entry, char answer);
    // A free name in the received-routes folder for the entry's file; empty when none lies there.
    QString receivedFilePath(RouteTranserStruct const& entry) const;
    // The route sensor's id; empty, logged "No working route sensor", when there is none.
    std::string workingRouteSensor() const;
    bool isBridgeWorkstation(std::string const& sfi) const;
    // The spool folder of the received or the sent list's files.
    QString spoolFolder(bool received) const;
    // Whether the path resolves into that list's spool folder: the only files the model reads
    // or deletes for an entry.
    bool isSpooled(bool received, std::string const& path) const;
    // Deletes the file if it exists; false (logged) when it cannot be deleted or lies outside
    // that list's spool folder.
    bool removeSpooledFile(bool received, std::string const& path) const;

    std::shared_ptr<sensors::ISensorManager> sensorManager() const;
    std::shared_ptr<IRoutesDatabaseManager> databaseManager() const;
    Routes* routes() const;
    GuiShell* gui() const;
    voyage::VoyageProcessor* voyageProcessor() const;
    QString sentFolder() const;
    QString receivedFolder() const;
    qint64 now() const;

    Access m_access;
    std::deque<RouteTranserStruct> m_received;
    std::deque<RouteTranserStruct> m_sent;
    bool m_isReceivedPage = true;
    QStringList m_receiversNames;
    QString m_folder;
    bool m_isWaitingReceivedRoute = false;
    QTimer* m_replyTimer = nullptr;
};

} // namespace velmora::ecs::gui
