#pragma once
// The navigation data panel. View model; lives on the GUI thread.
// Keeps the sensor troubles that are active (events 23 and 24) and words them for the panel.
// The event processor hands the troubles over to the GUI thread, so the list needs no lock.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QStringList>

#include <list>

namespace velmora::ecs::gui {

class NavigationWidgetModel : public QObject {
    Q_OBJECT
public:
    explicit NavigationWidgetModel(QObject* parent = nullptr);

    // A sensor trouble began (event 23); an equal one already listed is ignored.
    virtual void sensorStatusAdded(velmora::sensors::SensorTrouble const& trouble);
    // A sensor trouble ended (event 24); one not listed is ignored.
    virtual void sensorStatusRemoved(velmora::sensors::SensorTrouble const& trouble);

    // The operator texts of the listed troubles, in arrival order; a kind without a text is left out.
    Q_INVOKABLE QStringList sensorsStatusList() const;
    // The name of a data type; "Unknown type" for a number without one.
    QString translateSensorDatatype(velmora::sensors::SensorDatatype const& type) const;

signals:
    void sensorsStatusChanged();

private:
    std::list<velmora::sensors::SensorTrouble> m_troubles;
};

} // namespace velmora::ecs::gui
