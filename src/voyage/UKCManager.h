#pragma once
// Under-keel clearance and water level.

#include <QObject>

namespace velmora::ecs {

class UKCManager : public QObject {
    Q_OBJECT
public:
    explicit UKCManager(QObject* parent);
    void initialize();

    // Identifier of the permanent message "UKC safety parameters do not match the entered values".
    static QString const kNoUkcSafety;

    // The values in force, in metres.
    double safetyContour() const { return m_safetyContour; }
    double safetyDepth() const { return m_safetyDepth; }
    double waterLevel() const { return m_waterLevel; }
    void setSafetyContour(double value) { m_safetyContour = value; }
    void setSafetyDepth(double value) { m_safetyDepth = value; }
    void setWaterLevel(double value) { m_waterLevel = value; }

private:
    double m_safetyContour = 0.0;
    double m_safetyDepth = 0.0;
    double m_waterLevel = 0.0;
};

} // namespace velmora::ecs
