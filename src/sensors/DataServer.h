#pragma once
// The station's own outputs to other bridge equipment, all through the sensor manager to the
// switched-on sensors of one type: screenshots and chart lists for the voyage data recorder
// (type 11) in fixed slots, voyage and ship static data for the AIS (type 2), an operator-action
// event for the watch alarm (type 7), the alert sentences for the alert management (type 5) and
// AIS text messages.
//
// Threads: everything runs on the GUI thread (the event processor hands events 12 and 18 over to
// it); only the screenshot's encoding and writing run on the thread pool, on a copy of the image.
// The pending-files mutex guards the files awaiting a write status and is never held across a
// call to another module.

#include "settings/ChartSceneUpdater.h"
#include "vessel/AisReportSender.h"

#include <velmora/sensors/SensorRecords.h>

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class QDBusServiceWatcher;
class QDBusAbstractInterface;

namespace velmora::sensors { class ISensorManager; }

namespace velmora::ecs {

class MasterSlaveHandler;
namespace settings { class Settings; }
namespace vessel { class OwnShip; }
namespace voyage { class VoyageProcessor; }

// The AIS channel of a binary message: 0 no preference, 1 A, 2 B, 3 both.
enum class AISChannel : int { NoPreference = 0, A = 1, B = 2, Both = 3 };

class DataServer : public QObject, public vessel::AisReportSender {
    Q_OBJECT
public:
    // The clocks the outputs are timed by; the real ones by default.
    struct Clocks {
        std::function<std::chrono::system_clock::time_point()> system;
        std::function<std::chrono::steady_clock::time_point()> steady;
    };
    // The components read; the application's by default.
    struct Access {
        std::function<settings::Settings*()> settings;
        std::function<vessel::OwnShip*()> ownShip;
        std::function<voyage::VoyageProcessor*()> voyage;
        std::function<MasterSlaveHandler*()> masterSlave;
        // The whole primary screen; a null image when it cannot be grabbed.
        std::function<QImage()> grabScreen;
        settings::ChartSceneUpdater::SceneAccess scenes;
        // The same grab as a function that any thread may run (the pool takes it, so that the GUI
        // thread does not wait for the display); an empty function where there is none.
        std::function<std::function<QImage()>()> screenGrabber;
    };

    explicit DataServer(QObject* parent, Clocks clocks = {});
    ~DataServer() override;
    void setAccess(Access access) { m_access = std::move(access); }

    // Deletes every VDR file still waiting for its write status (and a screenshot being written).
    void cleanup();

    // An alert sentence for the bridge alert management (event 12), written unchanged.
    virtual void sendDataToBam(std::string const& sentence) const;
    // The outcome of a write request to a sensor (event 18); only VDR files are followed.
    virtual void setSensorsWriteStatus(velmora::sensors::SensorWriteStatus const& status);

    // VSD then SSD to every switched-on AIS. False without sensor manager, without settings
    // while an AIS is on, or when a sentence could not be built or a write was refused.
    bool sendDataToAis() const override;
    // Registers an operator action for mouse moves, key presses and touches; consumes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sends "OPERATOR ACTION" to every switched-on watch alarm, at most once every 15 s.
    void registerOperatorAction();
    // One addressed (ABM) or broadcast (BBM) message to the AIS of that id; true when the sensor
    // manager took it. The out arguments get the message number and the sequential identifier.
    bool sendAisTextMessage(std::string const& sensorId, AISChannel channel, bool broadcast, bool safetyRelated,
                            bool flag, unsigned int mmsi, std::string const& text, unsigned long& messageNumber,
                            unsigned char& sequentialId) const;

    // The folder of the VDR files ("/opt/velmora/orvane/var/screenshots").
    static QString screenshotsFolder();
    int timerId() const { return m_timerId; }
    bool gpioAvailable() const { return m_gpioAvailable; }
    // Whether a screenshot is being written on the pool or waits to be handed on.
    bool isShotPending() const { return m_shotOpen; }

    // Talker identifier of every sentence the station sends; written by the system information
    // model, which then emits talkerChanged.
    std::string talker = "EC";

signals:
    void talkerChanged();
    // A slot's screenshot was written and handed on, or could not be written.
    void screenshotDone(bool written);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Shot {
        QString path;
        std::string mimeType;
        std::string vdrId;
        std::chrono::system_clock::time_point slotTime;
    };

    bool sheduleVDR() const;
    bool readVdrSettings();
    QString makeVdrOutPath() const;
    bool shootScreen(QString& path, std::string& mimeType);
    std::string makeChartsUsedInfo() const;
    std::string makeHeader(bool withActive) const;
    void sendVdrFile(std::shared_ptr<velmora::sensors::ISensorManager> const& manager, std::string const& sensorId,
                     std::string const& path, std::string const& mimeType, bool withActive);
    void processVdr();
    void sendChartsList(std::shared_ptr<velmora::sensors::ISensorManager> const& manager,
                        std::string const& vdrId, QString const& basePath, std::chrono::steady_clock::time_point now);
    void onShotWritten();
    void processVdrAlert(bool success) const;
    void terminateVdrAlert() const;
    void processAis();

    Clocks m_clocks;
    Access m_access;
    int m_timerId = 0;
    std::chrono::steady_clock::time_point m_lastOperatorActionTime;
    std::int64_t m_operatorActionInterval = 15;
    std::string m_eveTag = "ECDIS";
    std::string m_eveText = "OPERATOR ACTION";
    std::chrono::steady_clock::time_point m_lastAisTime;
    std::string m_source = "ECDIS.1";
    std::string m_location = "E1";
    bool m_isActive = true;
    std::map<std::uint64_t, std::string> m_pendingFiles;
    std::mutex m_pendingMutex;
    std::string m_vdrSfi = "VR0001";
    int m_imageFormat = 0;
    std::int64_t m_chartsResendInterval = 600;
    std::chrono::system_clock::time_point m_lastVdrTime;
    std::string m_lastChartsInfo;
    std::chrono::steady_clock::time_point m_lastChartsTime;
    QDBusServiceWatcher* m_gpioWatcher = nullptr;
    QDBusAbstractInterface* m_gpioInterface = nullptr;
    bool m_gpioAvailable = false;
    // The screenshot of the last slot, encoded and written on the pool.
    QFutureWatcher<bool> m_shot;
    Shot m_shotInfo;
    // From the start of a screenshot until it is handed on: a written file whose notice has not
    // reached this thread yet still belongs to the server.
    bool m_shotOpen = false;
};

} // namespace velmora::ecs
