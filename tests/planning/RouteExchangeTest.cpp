// Two workstations exchange a route through their stand-in sensor managers: what one writes to
// its route sensor reaches the other as the sensor manager delivers it (file deliveries as event
// 16, RRT sentences as data type 22, delivery reports as event 18, each later than the write).

#include "TransferStation.h"

#include "CapturingLogger.h"

#include <QCoreApplication>

namespace transfertest {
namespace {

// The bridge network between two stations.
class Network {
public:
    // Hooks both stations' sensor notifications. Any event other than 18 is ignored here.
    Network(Station& a, Station& b) : m_stations{&a, &b}
    {
        for (Station* station : m_stations) {
            // Delivery reports arrive after the write, as the dispatcher delivers them.
            station->sensors->setNotify([station](int eventId, std::any const& payload) {
                if (eventId != 18)
                    return;
                auto status = std::any_cast<sensors::SensorWriteStatus>(payload);
                // Queued, so the report reaches the sender's model only when events are next
                // processed, after the write call has returned.
                QMetaObject::invokeMethod(
                    &station->model, [station, status] { station->model.updateSendRouteStatus(status); },
                    Qt::QueuedConnection);
            });
        }
    }

    // Carries everything written since the last call to the station it is addressed to, until
    // nothing is left to carry.
    void carry()
    {
        // Repeats until a whole pass moves nothing, since a delivery can make the receiver write
        // back, for example an acceptance or a report.
        for (bool moved = true; moved;) {
            // Lets queued delivery reports land first, since they may cause further writes.
            QCoreApplication::processEvents();
            moved = false;
            // carryFrom is called before ||, so both directions are carried in every pass instead
            // of the second being cut short.
            for (std::size_t i = 0; i < 2; ++i)
                moved = carryFrom(i) || moved;
        }
    }

private:
    bool carryFrom(std::size_t from)
    {
        Station& sender = *m_stations[from];
        Station& receiver = *m_stations[1 - from];
        bool moved = false;
        auto const files = sender.sensors->writtenFiles();
        // Starts after what was carried last time. Every new entry counts as moved, even one not
        // addressed to the receiver, because the loop's increment sets the flag on continue too.
        for (std::size_t i = m_filesSeen[from]; i < files.size(); ++i, moved = true) {
            auto const& written = files[i];
            if (!addressedTo(written.options, receiver))
                continue;
            // One file per written number in the receiver's incoming folder, holding the written
            // copy.
            QString const path = receiver.incoming() + "/transfer_" + QString::number(written.number);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::fromStdString(written.copy));
            file.close();
            // The number is passed reduced modulo 256, so it stays within 0 to 255.
            receiver.deliver(path, sender.sfi(), option<std::string>(written.options, sensors::WriteOption::MimeType),
                             static_cast<unsigned int>(written.number % 256));
        }
        // All written files are now counted as seen, whether addressed or not.
        m_filesSeen[from] = files.size();
        auto const sentences = sender.sensors->writtenSentences();
        for (std::size_t i = m_sentencesSeen[from]; i < sentences.size(); ++i, moved = true) {
            auto const& written = sentences[i];
            auto rrt = sim::decodeRrt(written.content);
            // Sentences that do not decode as RRT, or that are addressed elsewhere, are dropped.
            if (!rrt || !addressedTo(written.options, receiver))
                continue;
            // The decoded sentence reaches the receiver's model at once, with the sender's SFI and
            // the block identifier from the write options.
            receiver.model.readRrtSentention(sim::rrtEvent(
                rrt, sender.sfi(), option<std::string>(written.options, sensors::WriteOption::BlockIdentifier),
                "routes-1"));
        }
        m_sentencesSeen[from] = sentences.size();
        return moved;
    }

    static bool addressedTo(sensors::WriteOptions const& options, Station const& station)
    {
        // A station is addressed when its SFI is among the write's destination SFIs.
        auto const sfis = option<std::vector<std::string>>(options, sensors::WriteOption::DestinationSfis);
        return std::find(sfis.begin(), sfis.end(), station.sfi()) != sfis.end();
    }

    Station* m_stations[2];
    // Per sender, how many written files and sentences have already been carried.
    std::size_t m_filesSeen[2] = {0, 0};
    std::size_t m_sentencesSeen[2] = {0, 0};
};

class RouteExchangeTest : public CapturedLogTest {
protected:
    testsupport::TempDir m_dir;
    Station m_bridge{m_dir.path() + "/bridge", "EC0001", {"EC0002"}};
    Station m_wing{m_dir.path() + "/wing", "EC0002", {"EC0001"}};
    // Declared after both stations, so it hooks them once they exist.
    Network m_network{m_bridge, m_wing};
};

TEST_F(RouteExchangeTest, ASentRouteIsAcceptedAndShowsReceivedAtTheSender)
{
    m_bridge.addRoute(L"100", L"Fedje_north", 4, kNow - 600);
    m_bridge.start();
    m_wing.start();

    m_bridge.model.sendRouteToReceivers(0, {"EC0002"}, true);
    // Carries the route to the wing and the wing's report back to the bridge.
    m_network.carry();

    // The wing has the route waiting for its operator; the bridge heard 'P'.
    ASSERT_EQ(m_wing.model.receivedRoutes().size(), 1u);
    RouteTranserStruct const& waiting = m_wing.model.receivedRoutes()[0];
    // Status 0: the route is waiting for the wing's operator.
    EXPECT_EQ(waiting.TransferStatus, 0);
    EXPECT_EQ(waiting.RouteName, L"Fedje_north");
    EXPECT_EQ(waiting.RouteVersion, 4);
    EXPECT_EQ(waiting.RouteChangedTime, kNow - 600);
    EXPECT_TRUE(waiting.IsZipped);
    EXPECT_TRUE(m_wing.model.isWaitingReceivedRoute());
    ASSERT_EQ(m_bridge.model.sentRoutes().size(), 1u);
    EXPECT_TRUE(m_bridge.model.sentRoutes()[0].IsProcessed);
    EXPECT_EQ(m_bridge.model.sentRoutes()[0].TransferStatus, 0);
    EXPECT_FALSE(QFile::exists(m_bridge.sentFolder() + "/Fedje_north.rtzp")) << "announced: the spool is free";

    EXPECT_TRUE(m_wing.model.acceptRoute(0));
    // Carries the acceptance back to the bridge.
    m_network.carry();

    // Status 1 after acceptance. The route is imported with its two waypoints.
    EXPECT_EQ(m_wing.model.receivedRoutes()[0].TransferStatus, 1);
    ASSERT_EQ(m_wing.routes.getRoutes()->size(), 1u);
    EXPECT_EQ(m_wing.routes.getRoutes()->front()->name, L"Fedje_north");
    EXPECT_EQ(m_wing.routes.getRoutes()->front()->waypoints.size(), 2u);
    // Switches the model's rows to the sent list before reading the status.
    m_bridge.model.setIsReceivedPage(false);
    EXPECT_EQ(m_bridge.model.index(0, 0).data(RouteTransferModel::StatusRole).toInt(), 1) << "Received";
    EXPECT_EQ(m_bridge.model.index(0, 0).data(RouteTransferModel::ReceiverNameRole).toString(), "EC0002");
}

TEST_F(RouteExchangeTest, ARejectedRouteShowsRejectAndNothingIsImported)
{
    m_bridge.addRoute(L"100", L"Fedje", 4);
    m_bridge.start();
    m_wing.start();

    m_bridge.model.sendRouteToReceivers(0, {"EC0002"});
    m_network.carry();
    EXPECT_TRUE(m_wing.model.rejectRoute(0));
    m_network.carry();

    // Status 2 at the sender after a rejection.
    EXPECT_EQ(m_bridge.model.sentRoutes()[0].TransferStatus, 2);
    EXPECT_TRUE(m_wing.routes.getRoutes()->empty());
    // The rejected file is not left in the received folder.
    EXPECT_TRUE(QDir(m_wing.receivedFolder()).isEmpty());
}

} // namespace
} // namespace transfertest
