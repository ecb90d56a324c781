#pragma once
// One workstation of the route exchange tests: the stand-in sensor manager with its route sensor,
// routes module files read and written as RTZ and RTZP, the route store and route list, the
// voyage processor and the route exchange model, all in a folder of its own. Helpers play the
// other workstations: they deliver files and RRT sentences as the sensor manager hands them on.

#include "FakeRoutesDatabase.h"
#include "RtzFile.h"
#include "SimRouteSensor.h"
#include "SimSensorManager.h"

#include "gui/GuiBase.h"
#include "planning/RouteTransferModel.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <string>

namespace transfertest {

using velmora::ecs::Routes;
using velmora::ecs::gui::RouteTranserStruct;
using velmora::ecs::gui::RouteTransferModel;
using velmora::ecs::gui::RoutesListModel;
using velmora::ecs::voyage::VoyageProcessor;
namespace sensors = velmora::sensors;

inline constexpr qint64 kNow = 1'700'000'000;

// The routes module with real route files: the spool writes "<name>.rtz(p)", reading and importing
// parse the file; imports store the route under the proposed key.
class FileRoutesManager : public FakeRoutesDatabaseManager {
public:
    bool spoolRoute(Route const& route, QString const& folder, bool zipped) override
    {
        QString const name = QString::fromStdWString(route.name);
        return sim::rtz::writeFile(QDir(folder).filePath(name + (zipped ? ".rtzp" : ".rtz")), route, zipped);
    }
    bool readRouteFile(QString const& path, bool zipped, std::int32_t& version, std::int64_t& changeTime) override
    {
        QString reason;
        return sim::rtz::readVersion(path, zipped, version, changeTime, reason);
    }
    bool importRoute(QString const& path, std::wstring& newUid, bool zipped, std::wstring const& newName) override
    {
        Route route;
        QString reason;
        if (refuseImport || !sim::rtz::readFile(path, zipped, route, reason))
            return false;
        route.uid = newUid;
        if (!newName.empty())
            route.name = newName;
        db->store(route);
        return true;
    }
};

// A GUI shell without a window, holding the route list.
class BareGui : public velmora::ecs::gui::GuiBase {
public:
    BareGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

// A route of two waypoints.
inline std::shared_ptr<Route> makeRoute(std::wstring const& uid, std::wstring const& name, std::int32_t version,
                                        std::int64_t changedTime)
{
    auto route = std::make_shared<Route>();
    route->uid = uid;
    route->name = name;
    route->version = version;
    route->changedTime = changedTime;
    route->createdTime = changedTime;
    for (int i = 0; i < 2; ++i) {
        Waypoint waypoint;
        waypoint.id = i;
        waypoint.position = QGeoCoordinate(60.0 + 0.1 * i, 4.8);
        waypoint.plannedSpeed = 10.0;
        route->waypoints.push_back(waypoint);
    }
    return route;
}

class Station {
public:
    // `root`: the station's own folder; `peers`: the SFIs of the other workstations.
    Station(QString root, std::string sfi, QStringList peers) : m_root(std::move(root)), m_peers(std::move(peers))
    {
        sensors->setOwnSfi(std::move(sfi));
        setRouteSensor(true);
        routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(files); },
                          [] { return nullptr; }, [] { return nullptr; }, [this] { return clock; }});
        RoutesListModel::Access listAccess;
        listAccess.routes = [this] { return &routes; };
        listAccess.gui = [this] { return &gui; };
        listAccess.sdk = [] { return nullptr; };
        listAccess.voyageProcessor = [this] { return &voyage; };
        listAccess.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(files); };
        listAccess.ecsSettings = [] { return nullptr; };
        listAccess.dateFormat = [] { return QString(); };
        list.setAccess(listAccess);
        gui.routesListModel = &list;
        gui.routeTransferModel = &model;
        model.setAccess(access());
        QDir().mkpath(incoming());
    }

    RouteTransferModel::Access access()
    {
        RouteTransferModel::Access access;
        access.gui = [this] { return &gui; };
        access.sensorManager = [this] { return std::static_pointer_cast<sensors::ISensorManager>(sensors); };
        access.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(files); };
        access.routes = [this] { return &routes; };
        access.voyageProcessor = [this] { return &voyage; };
        access.applicationDataPath = [this] { return m_root + "/data"; };
        access.sentRoutesFolder = [this] { return sentFolder(); };
        access.receivedRoutesFolder = [this] { return receivedFolder(); };
        access.workstationSfis = [this] { return m_peers; };
        access.secondsSinceEpoch = [this] { return clock; };
        return access;
    }

    // The lists' folder and files.
    QString listsFolder() const { return m_root + "/data/routes_plugin"; }
    QString sentList() const { return listsFolder() + "/sentRoutes.json"; }
    QString receivedList() const { return listsFolder() + "/receivedRoutes.json"; }
    QString sentFolder() const { return m_root + "/spool/sentRoutes"; }
    QString receivedFolder() const { return m_root + "/spool/receivedRoutes"; }
    // Where the sensor manager puts the files it receives.
    QString incoming() const { return m_root + "/incoming"; }
    QString root() const { return m_root; }
    std::string sfi() const { return sensors->getOwnSfi(); }

    void start()
    {
        list.initialize();
        model.initialize();
    }

    // A route of the store and the route list; its row in the list is the order of adding.
    void addRoute(std::wstring const& uid, std::wstring const& name, std::int32_t version = 3,
                  std::int64_t changedTime = kNow - 3600)
    {
        routes.addRoute(makeRoute(uid, name, version, changedTime));
    }

    // The route list's row of the route of that name; -1 when none.
    int rowOf(std::wstring const& name) const
    {
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.getRouteNameByIndex(row) == QString::fromStdWString(name))
                return row;
        }
        return -1;
    }

    int rowOfKey(QString const& uid) const
    {
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.index(row, 0).data(RoutesListModel::UidRole).toString() == uid)
                return row;
        }
        return -1;
    }

    // The route sensor (type 12) beside a position sensor; none when `present` is false.
    void setRouteSensor(bool present, bool active = true)
    {
        std::vector<sensors::SensorConfig> configs(1);
        configs[0].type = sensors::Position;
        configs[0].id = "gnss-1";
        configs[0].active = true;
        if (present) {
            sensors::SensorConfig route;
            route.type = sensors::RoutesSensor;
            route.id = "routes-1";
            route.active = active;
            configs.push_back(route);
        }
        sensors->setSensorConfigs(configs);
    }

    // A file delivery (event 16) as the sensor manager reports it.
    void deliver(QString const& path, std::string const& senderSfi, std::string const& mime, unsigned int block)
    {
        auto data = std::make_shared<sensors::BinaryFileData>();
        data->path = path.toStdString();
        data->properties[sensors::MEIProperty::SenderSfi] = senderSfi;
        data->properties[sensors::MEIProperty::MimeType] = mime;
        data->properties[sensors::MEIProperty::BlockNumber] = block;
        model.addNewReceivedRoute(sensors::SensorBinaryDataEvent{data, "routes-1"});
    }

    // A route file of another station written into the incoming folder and delivered.
    QString deliverRoute(std::string const& senderSfi, unsigned int block, std::wstring const& name,
                         std::int32_t version = 7, std::int64_t changedTime = kNow - 7200, bool zipped = false)
    {
        QString const path = incoming() + "/" + QString::number(block) + "_" + QString::fromStdString(senderSfi) +
                             (zipped ? ".rtzp" : ".rtz");
        sim::rtz::writeFile(path, *makeRoute(L"1", name, version, changedTime), zipped);
        deliver(path, senderSfi, zipped ? "application/zip" : "application/xml", block);
        return path;
    }

    // An RRT sentence of another station as the sensor manager hands it on (data type 22).
    void hearRrt(std::string const& senderSfi, std::string const& blockId, std::string const& routeName,
                 std::string const& version, char routeStatus, char transferStatus, char answer)
    {
        auto rrt = std::make_shared<sensors::RouteSentenceRRT>();
        rrt->routeName = routeName;
        rrt->routeVersion = version;
        rrt->routeStatus = routeStatus;
        rrt->transferStatus = transferStatus;
        rrt->intendedAppStatus = answer;
        model.readRrtSentention(sim::rrtEvent(rrt, senderSfi, blockId, "routes-1"));
    }
    // The sender's announcement of a delivered file.
    void hearAnnouncement(std::string const& senderSfi, std::string const& blockId, std::string const& routeName,
                          char routeStatus = 'A')
    {
        hearRrt(senderSfi, blockId, routeName, "7", routeStatus, 0, 0);
    }
    // A receiver's answer about a route this station sent.
    void hearAnswer(std::string const& receiverSfi, std::string const& routeName, std::string const& version,
                    char answer, char transferStatus = 'A')
    {
        hearRrt(receiverSfi, std::string(), routeName, version, 'A', transferStatus, answer);
    }

    // The RRT sentences this station wrote, decoded, with their write options.
    struct Sentence {
        std::shared_ptr<sensors::RouteSentenceRRT> rrt;
        sensors::WriteOptions options;
    };
    std::vector<Sentence> sentences() const
    {
        std::vector<Sentence> decoded;
        for (auto const& written : sensors->writtenSentences())
            decoded.push_back({sim::decodeRrt(written.content), written.options});
        return decoded;
    }

    qint64 clock = kNow;
    std::shared_ptr<sim::SimSensorManager> sensors = std::make_shared<sim::SimSensorManager>();
    std::shared_ptr<FileRoutesManager> files = std::make_shared<FileRoutesManager>();
    Routes routes{nullptr};
    BareGui gui;
    RoutesListModel list;
    VoyageProcessor voyage{nullptr};
    RouteTransferModel model;

private:
    QString m_root;
    QStringList m_peers;
};

// The option of a write, or the default when it is missing or of another type.
template <typename T>
T option(sensors::WriteOptions const& options, sensors::WriteOption key, T fallback = T())
{
    auto const found = options.find(key);
    if (found == options.end())
        return fallback;
    T const* value = std::any_cast<T>(&found->second);
    return value ? *value : fallback;
}

} // namespace transfertest
