#pragma once
// The wind the views show: speed, angle and type, the angle to the chart's north, the Beaufort
// number, the references received lately and whether wind data exist. Fed by
// WindModelController; lives on the GUI thread. 9999 for a speed and 361 for an angle mean no value.

#include <QObject>
#include <QSet>
#include <QVariantList>

namespace velmora::ecs::gui {

class WindQmlModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double nordAngle READ nordAngle WRITE setNordAngle NOTIFY nordAngleChanged)
    Q_PROPERTY(bool windAvailable READ windAvailable WRITE setWindAvailable NOTIFY windAvailableChanged)
public:
    enum WindTypes { WIND_TRUE = 0, WIND_MAGNETIC = 1, WIND_RELATIVE = 2, WIND_THEORETICAL = 3, WIND_UNKNOWN = 4 };
    Q_ENUM(WindTypes)

    struct WindInfo {
        double speed = kNoSpeed; // knots
        double angle = kNoAngle; // degrees
        WindTypes type = WIND_UNKNOWN;
    };
    static constexpr double kNoSpeed = 9999.0;
    static constexpr double kNoAngle = 361.0;

    explicit WindQmlModel(QObject* parent = nullptr);
    static void registerQml();

    double nordAngle() const { return m_nordAngle; }
    void setNordAngle(double angle);
    bool windAvailable() const { return m_windAvailable; }
    void setWindAvailable(bool available);
    // Both store and signal at every call.
    void setWindInfo(WindInfo const& info);
    void setAvailableWindTypes(QSet<WindTypes> const& types);
    WindInfo currentWindInfo() const { return m_info; }
    QSet<WindTypes> availableWindTypes() const { return m_availableTypes; }

    Q_INVOKABLE bool isWindTypeAvailable(WindTypes type) const { return m_availableTypes.contains(type); }
    // Empty without wind; else speed (kn), angle, the angle on the bow-up rose, Beaufort number, type.
    Q_INVOKABLE QVariantList windInfo() const;
    // -1 for a speed that is not a number.
    Q_INVOKABLE int getBeaufortScale(double knots) const;

signals:
    void windInfoChanged();
    // Emitted by the wind widget when the operator picks a reference.
    void displayWindTypeChanged(velmora::ecs::gui::WindQmlModel::WindTypes type);
    void availableWindTypesChanged();
    void windAvailableChanged();
    void nordAngleChanged();

private:
    WindInfo m_info;
    bool m_windAvailable = false;
    double m_nordAngle = kNoAngle;
    QSet<WindTypes> m_availableTypes;
};

} // namespace velmora::ecs::gui
