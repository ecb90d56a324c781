#pragma once
// One power device of the UPower service (a battery, the line power, a UPS, ...), as its client
// (UPower) last read it.
//
// The client reads the device on its worker thread: a device is announced with the values read when
// it appeared, and update() asks for a new reading whose values replace these once it is back. A
// device made without the client reads nothing and keeps its zero values.
// Threads: belongs to the GUI thread, like its client.

#include <QDBusObjectPath>
#include <QObject>

class UPower;

class UPowerDevice : public QObject {
    Q_OBJECT
public:
    enum State {
        StateUnknown = 0,
        StateCharging = 1,
        StateDischarging = 2,
        StateEmpty = 3,
        StateFullyCharged = 4,
        StatePendingCharge = 5,
        StatePendingDischarge = 6
    };
    Q_ENUM(State)
    enum Type {
        TypeUnknown = 0,
        TypeLinePower = 1,
        TypeBattery = 2,
        TypeUps = 3,
        TypeMonitor = 4,
        TypeMouse = 5,
        TypeKeyboard = 6,
        TypePda = 7,
        TypePhone = 8
    };
    Q_ENUM(Type)

    UPowerDevice(QDBusObjectPath const& path, QObject* parent);

    // Asks for the device's "Percentage", "TimeToEmpty", "TimeToFull" and "State" again.
    void update();

    QDBusObjectPath objectPath() const { return m_path; }
    Type type() const { return m_type; }
    State state() const { return m_state; }
    int percentage() const { return m_percentage; }
    qint64 timeToEmpty() const { return m_timeToEmpty; }
    qint64 timeToFull() const { return m_timeToFull; }

    // What a reading of the device's properties gave (the client's worker makes them).
    struct Values {
        uint type = 0;
        uint state = 0;
        double percentage = 0.0;
        qint64 timeToEmpty = 0;
        qint64 timeToFull = 0;
    };

private:
    friend class UPower;
    void setType(uint type);
    void setValues(Values const& values);

    QDBusObjectPath m_path;
    UPower* m_client = nullptr; // the client that reads this device; none for a device made by hand
    bool m_reading = false;
    int m_percentage = 0;
    qint64 m_timeToEmpty = 0;
    qint64 m_timeToFull = 0;
    State m_state = StateUnknown;
    Type m_type = TypeUnknown;
};
