import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../../OrvaneSettingsControls"

// Closest point of approach: whether it is computed and alerted, and the CPA and TCPA limits.
Item {
    id: page
    anchors.fill: parent
    readonly property var targets: typeof Settings !== "undefined" && Settings !== null ? Settings.Targets : null

    Column {
        x: 10 * sf
        y: 10 * sf
        spacing: 14 * sf

        SettingCheckBox {
            objectName: "dontCalculateCpaTcpa"
            text: qsTr("Don't calculate CPA/TCPA")
            source: page.targets
            setting: TargetsSettings.AIS_DONT_CALCULATE_CPA_TCPA
        }
        SettingCheckBox {
            objectName: "cpaTcpaAlarm"
            text: qsTr("CPA/TCPA alarm")
            source: page.targets
            setting: TargetsSettings.AIS_CPA_TCPA_ALERT
        }
        TargetDistanceField {
            objectName: "cpa"
            vessel: page.targets
            setting: TargetsSettings.AIS_CPA
            caption: qsTr("Closest point of approach")
        }
        // Stored in seconds, entered in minutes.
        VesselSettingField {
            objectName: "tcpa"
            vessel: page.targets
            setting: TargetsSettings.AIS_TCPA
            caption: qsTr("Time to closest point of approach")
            captionWidth: 260 * sf
            to: 180
            step: 0.5
            decimals: 1
            unit: qsTr("min")
            read: function(value) { return value / 60 }
            write: function(value) { return value * 60 }
        }
    }
}
