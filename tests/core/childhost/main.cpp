// launcher-child-host WAY SCRIPT: a process that starts "sh -c SCRIPT" through the module's
// launcher, for a test that then ends it: killed outright, or in order on SIGTERM (its event loop
// quits and its launcher goes, as the bridge's host ends). WAY is "object" (a Launcher on the main
// thread's event loop) or "run" (Launcher::run, waiting on a worker thread).

#include "core/Launcher.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <thread>

using velmora::ecs::Launcher;

namespace {

volatile std::sig_atomic_t endAsked = 0;

void askToEnd(int)
{
    endAsked = 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGTERM, askToEnd);
    QTimer endWatch;
    QObject::connect(&endWatch, &QTimer::timeout, &app, [] {
        if (endAsked)
            QCoreApplication::quit();
    });
    endWatch.start(20);

    QString const way = app.arguments().value(1);
    Launcher::Command const tool{QStringLiteral("sh"), {QStringLiteral("-c"), app.arguments().value(2)}};
    Launcher launcher;
    if (way == QLatin1String("object")) {
        if (!launcher.start(tool))
            return 2;
    } else if (way == QLatin1String("run")) {
        std::thread([tool] { Launcher::run(tool); }).detach();
    } else {
        return 2;
    }
    return app.exec();
}
