// launcher-child-host WAY: a process that starts "sleep 600" through the module's launcher, for a
// test that then kills it outright. WAY is "object" (a Launcher on the main thread's event loop) or
// "run" (Launcher::run, waiting on a worker thread).

#include "core/Launcher.h"

#include <QCoreApplication>

#include <thread>

using velmora::ecs::Launcher;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString const way = app.arguments().value(1);
    Launcher::Command const sleep{QStringLiteral("sleep"), {QStringLiteral("600")}};
    Launcher launcher;
    if (way == QLatin1String("object")) {
        if (!launcher.start(sleep))
            return 2;
    } else if (way == QLatin1String("run")) {
        std::thread([&sleep] { Launcher::run(sleep); }).detach();
    } else {
        return 2;
    }
    return app.exec();
}
