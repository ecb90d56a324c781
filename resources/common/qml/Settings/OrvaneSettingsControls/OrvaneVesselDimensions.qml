import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// "Safe vessel clearance": the hull over water and ground at its construction waterline, the
// actual air draught of the under-keel clearance and the current draught with the under-keel
// allowance.
Column {
    id: root
    property var vessel: null
    property var read: function(value) { return value }
    property var write: function(value) { return value }
    property string unit: ""
    property string title: qsTr("Safe vessel clearance")
    property int draughtKey: VesselSettings.VESSEL_DRAUGHT_CURRENT
    property int clearanceKey: VesselSettings.VESSEL_CLEARENCE
    property string namePrefix: "vessel"
    readonly property var ukc: typeof UKCManager !== "undefined" ? UKCManager : null

    spacing: 6 * sf

    LabelSelka { text: root.title; font.bold: true }
    Item {
        width: 300 * sf
        height: 90 * sf
        Rectangle { // water
            y: parent.height * 0.35
            width: parent.width
            height: parent.height * 0.5
            color: styles.controls.colorBackground
            opacity: 0.6
        }
        Rectangle { // ground
            y: parent.height - 8 * sf
            width: parent.width
            height: 8 * sf
            color: styles.controls.colorBorder
        }
        Rectangle { // hull
            x: parent.width * 0.2
            y: parent.height * 0.15
            width: parent.width * 0.6
            height: parent.height * 0.45
            radius: 6 * sf
            color: "transparent"
            border.color: styles.controls.colorBorder
        }
        LabelSelka { x: parent.width * 0.82; y: parent.height * 0.3; text: qsTr("Constr. WL") }
    }
    Row {
        spacing: 8 * sf
        LabelSelka { width: 190 * sf; text: qsTr("Actual air draught") }
        LabelSelka {
            objectName: root.namePrefix + "AirDraught"
            text: root.ukc && !isNaN(root.ukc.safetyHeight)
                  ? Number(root.read(root.ukc.safetyHeight)).toFixed(1) + " " + root.unit : "N/D"
        }
    }
    VesselSettingField {
        objectName: root.namePrefix + "DraughtCurrent"
        vessel: root.vessel
        setting: root.draughtKey
        caption: qsTr("Draught<sub>current</sub>")
        to: 999.9
        unit: root.unit
        read: root.read
        write: root.write
    }
    VesselSettingField {
        objectName: root.namePrefix + "Clearance"
        vessel: root.vessel
        setting: root.clearanceKey
        caption: qsTr("Under keel allowance")
        to: 999.9
        unit: root.unit
        read: root.read
        write: root.write
    }
}
