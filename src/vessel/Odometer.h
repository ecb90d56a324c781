#pragma once
// The odometer: the distance own ship sails over ground, as a trip distance the operator resets
// and a total distance that only service privileges reset. Counted every 30 s from own ship's
// position by the chart engine's inverse geodesic task, in nautical miles, and kept in the file
// "Odometer" of the folder "Odometer" below the seventh application path. GUI thread only.

#include <QGeoCoordinate>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace velmora::ecs::vessel {

class OwnShip;

class Odometer : public QObject {
    Q_OBJECT
public:
    explicit Odometer(QObject* parent);

    bool initialize(OwnShip* ownShip);
    double tripDistance() const { return m_tripDistance; }
    double totalDistance() const { return m_totalDistance; }
    // Adds the step from the last counted position; with the threshold a shorter step is not
    // counted and measured again from the same point next time.
    bool doCalcDistance(bool useThreshold);
    void saveDistances() const;
    // Whether the caller may reset the total distance; the GUI shell's service privileges by
    // default.
    void setPrivilegeCheck(std::function<bool()> check) { m_hasPrivileges = std::move(check); }

    Q_INVOKABLE bool resetTripDistance();
    Q_INVOKABLE bool resetTotalDistance();

signals:
    void distanceChanged(double tripDistance, double totalDistance);

public slots:
    void calcDistance();

private:
    void readDistances();
    bool resetDistance(double& distance);

    bool m_initialized = false;
    OwnShip* m_ownShip = nullptr;
    QGeoCoordinate m_lastPosition;
    QTimer* m_timer = nullptr;
    double m_threshold = 0;
    double m_tripDistance = 0;
    double m_totalDistance = 0;
    QString const m_name = QStringLiteral("Odometer");
    QString m_dataFilePath;
    std::function<bool()> m_hasPrivileges;
};

} // namespace velmora::ecs::vessel
