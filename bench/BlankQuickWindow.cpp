// A blank Qt Quick window of the screen's size, the yardstick of the host's start-up: prints
// "firstFrame after N ms" (from the start of main(), as the host times its start) and "firstFrame at
// N ms since the epoch" (for the launcher, who knows when it started the process) when the window
// shows its first frame, and quits.
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::white);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        std::printf("firstFrame after %lld ms\nfirstFrame at %lld ms since the epoch\n",
                    static_cast<long long>(clock.elapsed()),
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        app.quit();
    }, Qt::QueuedConnection);
    window.showFullScreen();
    return app.exec();
}
