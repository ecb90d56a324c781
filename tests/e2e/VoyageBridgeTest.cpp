// A voyage on the simulated bridge: a stored sample route, its key left in the common data by an
// earlier run, is activated again at start; the engine's answer (event 36) comes through the
// dispatcher thread; with the ship set off the route the cross-track alarm stands, and the end of
// the voyage takes every voyage alert away.

#include "BridgeFixture.h"
#include "SimShip.h"
#include "SimSiblings.h"

#include <PostgresServer.h>

#include <QFile>
#include <QJsonDocument>
#include <QAbstractItemModel>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>

#include <velmora/event_dispatch/Events.h>

namespace {

class VoyageBridgeTest : public BridgeTest {
protected:
    QObject* contextObject(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
        return context ? context->contextProperty(name).value<QObject*>() : nullptr;
    }
    // The key the route store logged for the route of that name; empty until then.
    std::string loadedKey(std::string const& name)
    {
        std::string const marker = "route loaded: ";
        for (sim::LoggedLine const& line : logger().linesContaining(marker)) {
            std::size_t const at = line.text.find(marker);
            std::string const rest = line.text.substr(at + marker.size());
            std::size_t const blank = rest.find(' ');
            if (blank != std::string::npos && rest.substr(blank + 1) == name)
                return rest.substr(0, blank);
        }
        return {};
    }
    void storeActiveRoute(std::string const& uid)
    {
        QString const path = configFolder() + "/common_data.json";
        QFile file(path);
        QJsonObject data;
        if (file.open(QIODevice::ReadOnly))
            data = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        data.insert("ACTIVATED_ROUTE_ID", QString::fromStdString(uid));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(data).toJson());
    }
    std::vector<std::string> voyageAlerts()
    {
        std::vector<std::string> keys;
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            for (char const* mnemonic : {"XTDError.", "XTDPredictError.", "TurnCourse.", "TwolIn.", "ActiveVoyageEvent_"}) {
                if (alert.key.rfind(mnemonic, 0) == 0)
                    keys.push_back(alert.key);
            }
        }
        return keys;
    }
    // The voyage summary the strips read: the route's rows with the engine's depths, and the
    // tracking steps' values.
    void expectVoyageSummary(QString const& routeName)
    {
        auto* summary = qobject_cast<QAbstractItemModel*>(contextObject("VoyageModel"));
        ASSERT_NE(summary, nullptr);
        auto call = [summary](char const* method, auto result) {
            using Result = decltype(result);
            EXPECT_TRUE(QMetaObject::invokeMethod(
                summary, method, QReturnArgument<Result>(QMetaType::typeName(qMetaTypeId<Result>()), result)))
                << method;
            return result;
        };
        EXPECT_EQ(call("voyageName", QString()), routeName);
        ASSERT_GT(summary->rowCount(), 1);
        int const depthRole = summary->roleNames().key("DepthRole");
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                for (int row = 0; row < summary->rowCount(); ++row) {
                    if (summary->data(summary->index(row, 0), depthRole).toDouble() > 0.0)
                        return true;
                }
                return false;
            },
            "the depths under the waypoints", 20000));
        EXPECT_TRUE(testsupport::waitFor([&] { return call("nextWpIndex", 0) > 0; }, "a tracking step", 20000));
        EXPECT_GT(call("distanceToEnd", 0.0), 0.0);
        EXPECT_GT(call("voyageDistance", 0.0), 0.0);
    }
    bool engineAnswered(int eventId)
    {
        for (sim::SentEvent const& event : session().bridge().dispatcher()->sentEvents()) {
            if (event.eventId == eventId && event.identity.source == "engine")
                return true;
        }
        return false;
    }
};

TEST_F(VoyageBridgeTest, AStoredRouteIsActivatedAtStartTrackedOffItsTrackAndEnded)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    std::string uid;
    ASSERT_TRUE(testsupport::waitFor([&] { return !(uid = loadedKey("Sound south")).empty(); },
                                     "the sample routes loaded", 20000));
    session().stop();
    storeActiveRoute(uid);

    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    QObject* voyage = contextObject("VoyageProcessor");
    ASSERT_NE(voyage, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return voyage->property("isVoyageActivated").toBool(); },
                                     "the voyage started", 20000));
    EXPECT_TRUE(engineAnswered(velmora::event_dispatch::VoyageActivated));
    EXPECT_TRUE(voyageAlerts().empty()) << "on track";
    expectVoyageSummary("Sound south");

    velmora::event_dispatch::EventIdentity identity;
    identity.source = "test";
    session().bridge().dispatcher()->send(sim::ShipOffset::kEventId, sim::ShipOffset{90.0, 600.0}, identity);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            auto const keys = voyageAlerts();
            return std::find(keys.begin(), keys.end(), "XTDError.3024") != keys.end();
        },
        "the cross-track alarm", 20000));

    ASSERT_TRUE(QMetaObject::invokeMethod(voyage, "deactivateVoyage"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !voyage->property("isVoyageActivated").toBool(); },
                                     "the voyage ended", 20000));
    EXPECT_TRUE(engineAnswered(velmora::event_dispatch::VoyageDeactivated));
    EXPECT_TRUE(voyageAlerts().empty());
    EXPECT_FALSE(voyage->property("isVoyageStatusProcessing").toBool());
}

} // namespace
