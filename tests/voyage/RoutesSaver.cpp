// Child process of the routes store's kill test: saves one route in a loop, alternating between
// two versions, until it is killed. Arguments: host, port, user.

#include "RouteFixtures.h"
#include "SimRoutesDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    sim::RoutesDatabaseSettings settings;
    settings.host = QString::fromLocal8Bit(argv[1]);
    settings.port = QByteArray(argv[2]).toInt();
    settings.user = QString::fromLocal8Bit(argv[3]);
    sim::SimRoutesDatabase db(settings);
    if (!db.open())
        return 1;
    Route versions[2] = {routefixtures::fullRoute(L"kill-test"), routefixtures::fullRoute(L"kill-test")};
    versions[1].name = L"second version";
    versions[1].waypoints.resize(40, versions[1].waypoints.back());
    for (long round = 0;; ++round) {
        if (!db.writeRoute(versions[round % 2]))
            return 1;
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
