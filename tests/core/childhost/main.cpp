// launcher-child-host WAY SCRIPT: a process that starts "sh -c SCRIPT" through the module's
// launcher, for a test that then kills it outright. WAY is "object" (a Launcher on the main
// thread's event loop) or "run" (Launcher::run, waiting on a worker thread).

#include "core/Launcher.h"

#include <QCoreApplication>

#include <thread>

using velmora::ecs::Launcher;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString const way = app.arguments().value(1);
    Launcher::Command const tool{QStringLiteral("sh"), {QStringLiteral("-c"), app.arguments().value(2)}};
    Launcher launcher;
    if (way == QLatin1String("object")) {
        if (!launcher.start(tool))
            return 2;
    } else if (way == QLatin1String("run")) {
        std::thread([&tool] { Launcher::run(tool); }).detach();
    } else {
        return 2;
    }
    return app.exec();
}
