import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The hull plan with the barge drawn on its side (0 port, 1 starboard, 2 ahead, 3 astern) and
// the barge's length "E" and width "F".
Row {
    id: root
    property var vessel: null
    property int side: 0

    spacing: 16 * sf

    // Counts the vessel settings' changes, so that the drawings follow them.
    property int revision: 0
    Connections {
        target: root.vessel
        ignoreUnknownSignals: true
        function onSettingChanged() { ++root.revision }
    }

    function value(key) {
        root.revision
        var number = vessel ? Number(vessel.getSetting(key)) : 0
        return isNaN(number) ? 0 : number
    }

    Column {
        spacing: 6 * sf
        VesselSettingField {
            objectName: "bargeLength"
            vessel: root.vessel
            setting: VesselSettings.BARGE_LENGTH
            caption: "E"
            captionWidth: 30 * sf
            unit: qsTr("m")
        }
        VesselSettingField {
            objectName: "bargeWidth"
            vessel: root.vessel
            setting: VesselSettings.BARGE_WIDTH
            caption: "F"
            captionWidth: 30 * sf
            unit: qsTr("m")
        }
    }
    Item {
        width: 160 * sf
        height: 200 * sf
        Rectangle {
            id: ship
            width: 30 * sf
            height: 90 * sf
            anchors.centerIn: parent
            radius: width / 3
            color: "transparent"
            border.color: styles.controls.colorBorder
            border.width: 2
        }
        Rectangle {
            objectName: "bargeShape"
            readonly property bool alongside: root.side === 0 || root.side === 1
            width: alongside ? 26 * sf : 30 * sf
            height: alongside ? 90 * sf : 50 * sf
            color: "transparent"
            border.color: styles.controls.colorBorder
            x: root.side === 0 ? ship.x - width - 2 : root.side === 1 ? ship.x + ship.width + 2 : ship.x
            y: root.side === 2 ? ship.y - height - 2 : root.side === 3 ? ship.y + ship.height + 2 : ship.y
        }
    }
}
