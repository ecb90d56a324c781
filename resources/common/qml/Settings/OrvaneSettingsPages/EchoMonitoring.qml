import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The "Monitoring" section of the "Echo" page: the under-keel clearance alarms and the control
// depth. The safety-contour alarm is switched in the settings file only.
Column {
    id: section
    spacing: 8 * sf

    property var echo: null
    property var model: null
    property bool unitMetres: true
    readonly property string unit: unitMetres ? qsTr("m") : qsTr("ft")

    function read(metres) { return unitMetres ? metres : metres / 0.3048 }
    function write(value) { return unitMetres ? value : value * 0.3048 }
    function shown(metres) { return isNaN(metres) ? "" : Number(read(metres)).toFixed(1) }

    Connections {
        target: section.echo
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EchoSettings.ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH && !approachBox.inputFocus)
                approachBox.displayValue = section.shown(Number(value))
        }
    }
    Connections {
        target: section.model
        ignoreUnknownSignals: true
        function onControlLineDepthChanged(value) {
            if (!controlBox.inputFocus)
                controlBox.displayValue = section.shown(value)
        }
    }

    LabelSelka { text: qsTr("Monitoring"); font.pixelSize: 16 * sf }
    SettingCheckBox {
        objectName: "checkBoxClearance"
        text: qsTr("Under keel clearance")
        source: section.echo
        setting: EchoSettings.ALARMS_DEPTH_CLEARENCE
    }
    Row {
        spacing: 12 * sf
        SettingCheckBox {
            objectName: "checkBoxClearanceApproach"
            anchors.verticalCenter: parent.verticalCenter
            width: 260 * sf
            text: qsTr("Under keel clearance approach")
            source: section.echo
            setting: EchoSettings.ALARMS_DEPTH_CLEARENCE_APPROACH
        }
        SpinBoxSelka {
            id: approachBox
            objectName: "spinBoxApproachDepth"
            from: 0
            to: section.unitMetres ? 50.0 : 164.0
            step: 0.1
            decimals: 1
            displayValue: section.echo ? section.shown(Number(section.echo.getSetting(EchoSettings.ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH))) : ""
            onValueChanged: if (section.echo) section.echo.setSetting(EchoSettings.ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH, section.write(value))
        }
        LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: section.unit }
    }
    SettingCheckBox {
        objectName: "checkBoxControlDepth"
        text: qsTr("Control depth crossing")
        source: section.echo
        setting: EchoSettings.ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH
    }
    Row {
        spacing: 12 * sf
        LabelSelka { anchors.verticalCenter: parent.verticalCenter; width: 260 * sf; text: qsTr("Control depth") }
        SpinBoxSelka {
            id: controlBox
            objectName: "spinBoxControlDepth"
            from: 0
            to: section.unitMetres ? 200.0 : 656.17
            step: 0.1
            decimals: 1
            displayValue: section.model ? section.shown(section.model.controlLineDepth) : ""
            onValueChanged: if (section.echo) section.echo.setSetting(EchoSettings.ALARMS_DEPTH_CONTROL_DEPTH, section.write(value))
        }
        LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: section.unit }
    }
}
