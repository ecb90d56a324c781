// The replay keeps its rate by the clock while the event loop is busy with other work.

#include "NmeaReplay.h"
#include "SimShip.h"

#include <TestSupport.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

using sim::SimShip;

// A GUI thread busy most of the time: every 60 ms it is held for 50 ms.
class BusyEventLoop {
public:
    BusyEventLoop()
    {
        m_timer.setInterval(60);
        QObject::connect(&m_timer, &QTimer::timeout, [] { QThread::msleep(50); });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

TEST(NmeaReplayPaceTest, TwoThousandLinesAtFiveHundredASecondTakeFiveSecondsOnABusyLoop)
{
    constexpr int kLines = 2000;
    constexpr double kRate = 500;
    testsupport::TempDir dir;
    QFile file(dir.filePath("capture.nmea"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < kLines; ++i)
        file.write((SimShip::sentence("HEHDT," + std::to_string(i % 360) + ".0,T") + "\r\n").c_str());
    file.close();
    auto dispatcher = std::make_shared<sim::SimEventDispatcher>();
    sim::NmeaReplay replay(dispatcher, std::make_shared<sim::SimSensorManager>(), {});
    QString error;
    ASSERT_TRUE(replay.load(file.fileName(), error)) << error.toStdString();

    BusyEventLoop busy;
    QElapsedTimer clock;
    clock.start();
    replay.start(kRate);
    while (!replay.finished() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    double const seconds = double(clock.elapsed()) / 1000.0;

    EXPECT_EQ(replay.counts().delivered, kLines);
    // Asked for by the replay's contract: the rate holds within a generous second either way.
    EXPECT_GE(seconds, 4.0) << "ahead of the rate";
    EXPECT_LE(seconds, 6.0) << "behind the rate";
    dispatcher->stop();
}

} // namespace
