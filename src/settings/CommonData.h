#pragma once
// Run-time data taken up again at the next start ("common_data.json"): route in voyage, own
// ship's last position, scene scales and centres, open widgets, current user. Sets change memory
// only; a 1000 ms timer writes the file when a value changed since the last write.

#include "SettingsStore.h"

#include <QTimer>

#include <atomic>

namespace velmora::ecs::settings {

class CommonData : public SettingsStore {
    Q_OBJECT
public:
    enum E_CommonData {
        ACTIVATED_ROUTE_ID = 0,
        VESSEL_LAST_LAT = 1,
        VESSEL_LAST_LON = 2,
        PREVIOUS_PRESET = 3,
        LOGBOOK_TIME_START = 4,
        LOGBOOK_TIME_STOP = 5,
        LOGBOOK_STDPOS_COLUMNS_VISIBLE = 6,
        LOGBOOK_RAWDATA_COLUMNS_VISIBLE = 7,
        SCENES_SCALES = 8,
        SCENES_POSITION = 9,
        OPENED_BASEMENT_WIDGET = 10,
        OPENED_OVERVIEW_WIDGET_INDEX = 11,
        STANDART_DISPLAY_ENABLED = 12,
        CURRENT_USER = 13,
        BASEMENT_WIDGET_HEIGHT = 14,
        // The name of the route in voyage, to name it when it is no longer stored at the next start.
        ACTIVATED_ROUTE_NAME = 15,
        LENGTH = 16
    };
    Q_ENUM(E_CommonData)

    CommonData(QString const& folder, QObject* parent);
    // Writes what the timer has not written yet.
    ~CommonData() override;

    bool loadCommonData() { return loadSettings(); }
    void saveCommonData();
    // Starts keeping own ship's position and the periodic save.
    void initialize();

public slots:
    QVariant getCommonData(E_CommonData data) const { return getValue(data); }
    // Thread-safe; memory only, the timer writes the file.
    void setCommonData(E_CommonData data, QVariant value);
    void storeLastOwnShipPosition(double latitude, double longitude);
    // Writes the file when a value changed since the last write (the timer's step).
    void saveIfChanged();

protected:
    bool announcesOnLoad() const override { return false; }
    // Files written before the route's name was kept lack it: nothing to restore.
    bool ignoredWhenMissing(int key) const override { return key == ACTIVATED_ROUTE_NAME; }

private:
    QTimer m_saveTimer;
    std::atomic_bool m_dirty{false};
};

} // namespace velmora::ecs::settings
