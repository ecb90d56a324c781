#pragma once
// Under-keel clearance and water level.

#include <QObject>

namespace velmora::ecs {

class UKCManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(double safetyDepth READ safetyDepth WRITE setSafetyDepth NOTIFY safetyDepthChanged)
    Q_PROPERTY(double waterLevel READ waterLevel WRITE setWaterLevel NOTIFY waterLevelChanged)
    Q_PROPERTY(bool ukcEnabled READ ukcEnabled WRITE setUkcEnabled NOTIFY ukcEnabledChanged)
public:
    explicit UKCManager(QObject* parent);
    void initialize();

    // Identifier of the permanent message "UKC safety parameters do not match the entered values".
    static QString const kNoUkcSafety;

    // The safety contour in force, metres.
    double safetyContour() const { return m_safetyContour; }
    void setSafetyContour(double value) { m_safetyContour = value; }
    // The safety depth in force, metres.
    double safetyDepth() const { return m_safetyDepth; }
    // The water level above chart datum in use, metres.
    double waterLevel() const { return m_waterLevel; }
    // Whether under-keel clearance management is on.
    bool ukcEnabled() const { return m_ukcEnabled; }
    // The setters only store and announce a real change.
    void setSafetyDepth(double depth);
    void setWaterLevel(double level);
    void setUkcEnabled(bool enabled);

signals:
    void safetyDepthChanged();
    void waterLevelChanged();
    void ukcEnabledChanged();

private:
    double m_safetyContour = 0.0;
    double m_safetyDepth = 0.0;
    double m_waterLevel = 0.0;
    bool m_ukcEnabled = true;
};

} // namespace velmora::ecs
