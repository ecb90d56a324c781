#pragma once
// The system time page's model. View model; lives on the GUI thread.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

#include <memory>

namespace velmora::ecs::gui {

class TimeSettingModel : public QObject {
    Q_OBJECT
public:
    explicit TimeSettingModel(QObject* parent = nullptr);

    // Keeps the last GNSS date and time.
    virtual void setGnssTime(std::shared_ptr<velmora::sensors::GnssDatetime> time);
    std::shared_ptr<velmora::sensors::GnssDatetime> gnssTime() const { return m_gnssTime; }

private:
    std::shared_ptr<velmora::sensors::GnssDatetime> m_gnssTime;
};

} // namespace velmora::ecs::gui
