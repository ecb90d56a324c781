#pragma once
// Constant tables of components that read them (navigation panel, wind display, chart objects,
// manual updates, sensor list, network connections, radar settings, table views, on-screen
// keyboard). Each table keeps the order and the values its readers rely on. Keys and values that
// stand for enumerations of the sensor manager, the chart engine or a view model are held as
// their integer values.
//
// Built while the library loads and never changed: any thread may read them.

#include <velmora/sdk/ISdk.h>

#include <QString>
#include <QVector>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmora::ecs::gui {

// The sensor type and sensor data type that feed one row of the navigation panel.
struct NavDataInfo {
    int sensorType;
    int sensorDataType;
    bool operator==(NavDataInfo const& other) const
    {
        return sensorType == other.sensorType && sensorDataType == other.sensorDataType;
    }
};

// NavigationWidgetModel::E_NavDataRoles -> feeding sensor; WL_ROLE (7) and RIV_ROLE (8) have no row.
extern std::map<int, NavDataInfo> const kNavDataSources;
// GNSS mode indicators (NMEA mode letters) that put a heading value into warning or error.
extern std::vector<int> const kGnssWarningModes;
extern std::vector<int> const kGnssErrorModes;

// Portrayal parameter name -> the chart engine's parameter code (ChartObjectsModel).
extern std::map<QString, PortrayalParameterScene> const kPortrayalParameters;

// velmora::sensors::TransmissionGroup 0 to 38 -> group name (SensorsListModel).
extern std::map<int, QString> const kTransmissionGroupNames;

// Bond modes offered by NetworkConnectionsModel, in the order shown.
extern QVector<QString> const bond_modes;

// RadarSensorSettingsModel::E_RadarSettings keys whose settings are renamed:
// ONWA_pulse_list (1217) and ONWA_interference_rejection_list (1219).
extern QVector<int> const keys_to_rename;

// Class constants of components still to come; each class takes them by deriving from these.
// The one name the chart engine gives its user-chart dataset and cell: the object editor and the
// history tree compare against the same constant.
struct UserChartConstants {
    static QString const kUserChartDatasetName;
};
struct ManualUpdatesObjectEditorModelConstants : UserChartConstants {};
struct ManualUpdatesHistoryTreeModelConstants : UserChartConstants {};
struct ManualUpdatesDictionaryModelConstants {
    static std::wstring const kMOstring;
};
struct TableViewManagerConstants {
    static QString const kTableViewSettingsFolder;
};
struct VirtualKeyboardModelConstants {
    // Keyboard layouts for which the on-screen keyboard has a layout of its own.
    static std::vector<std::string> const m_supportedSymbols;
};

} // namespace velmora::ecs::gui

namespace convert {

// WindQmlModel::WindTypes.
enum WindQmlType { WIND_TRUE = 0, WIND_MAGNETIC = 1, WIND_RELATIVE = 2, WIND_THEORETICAL = 3, WIND_UNKNOWN = 4 };

// Anemometer wind reference (AnemometerData::WindType) -> WindQmlModel::WindTypes.
extern std::vector<std::pair<int, int>> const& wind_types;

// The display wind type of an anemometer's wind reference: the first pair that matches, else
// WIND_UNKNOWN.
int windTypeOf(int windReference);

} // namespace convert
