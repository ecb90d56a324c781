import QtQuick 2.15
import vlm.settings 1.3
import "../Components"

// Asks for the radius of the safety circle and activates the anchor watch. Without a heading it
// only says that one is required. Dragged by its top strip, kept inside its parent.
Rectangle {
    id: dialog
    visible: false
    width: 500 * sf
    height: (speed >= atAnchorSpeed && hasHeading ? 140 : 110) * sf
    color: styles.controls.colorDialogBackground
    border.color: styles.controls.colorDialogBorder
    border.width: 1

    readonly property var ownShip: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property var vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
    readonly property real maximumRadius: 4000
    property real minimumRadius: 0
    property bool hasHeading: false
    // A ship making way is not at anchor: the dialog says so before the watch is activated.
    readonly property real atAnchorSpeed: 3
    property real speed: NaN

    function open() { visible = true }
    function close() { visible = false }
    function setting(key) {
        var value = vessel ? Number(vessel.getSetting(key)) : 0
        return isNaN(value) ? 0 : value
    }
    function headingValid(heading) {
        return heading !== undefined && !isNaN(heading) && heading !== 361
    }
    // The circle holds at least the hull's length or beam.
    function prepare() {
        minimumRadius = Math.min(maximumRadius, Math.max(setting(VesselSettings.VESSEL_CCRP_A) + setting(VesselSettings.VESSEL_CCRP_B),
                                                         setting(VesselSettings.VESSEL_CCRP_C) + setting(VesselSettings.VESSEL_CCRP_D)))
        radius.displayValue = Number(Math.min(maximumRadius, Math.max(minimumRadius, setting(VesselSettings.ANCHOR_WATCH_RADIUS)))).toFixed(0)
        hasHeading = ownShip ? headingValid(ownShip.hdg()) : false
        speed = ownShip && typeof ownShip.sog === "function" ? Number(ownShip.sog()) : NaN
    }

    onVisibleChanged: if (visible) prepare()

    Connections {
        target: dialog.ownShip
        ignoreUnknownSignals: true
        function onHdgChanged(heading) { dialog.hasHeading = dialog.headingValid(heading) }
    }

    MouseArea {
        objectName: "dragStrip"
        width: parent.width
        height: 24 * sf
        drag.target: dialog
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: dialog.parent ? dialog.parent.width - dialog.width : 0
        drag.maximumY: dialog.parent ? dialog.parent.height - dialog.height : 0
    }

    Column {
        objectName: "activationContent"
        anchors.centerIn: parent
        spacing: 10 * sf
        visible: dialog.hasHeading

        LabelSelka {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Activate anchor watch?")
            color: styles.controls.colorDialogTitleText
            font.bold: true
        }
        LabelSelka {
            objectName: "labelUnderWay"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: dialog.speed >= dialog.atAnchorSpeed
            text: qsTr("Own ship is making %1 kn: is she at anchor?").arg(Number(dialog.speed).toFixed(1))
            color: styles.controls.colorDialogTitleText
        }
        Row {
            spacing: 8 * sf
            anchors.horizontalCenter: parent.horizontalCenter
            LabelSelka {
                text: qsTr("Radius of the safety circle:")
                color: styles.controls.colorDialogTitleText
                anchors.verticalCenter: parent.verticalCenter
            }
            SpinBoxSelka {
                id: radius
                objectName: "spinBoxRadius"
                from: dialog.minimumRadius
                to: dialog.maximumRadius
                decimals: 0
                step: 10
                controlStep: 10
            }
            LabelSelka { text: qsTr("m."); color: styles.controls.colorDialogTitleText; anchors.verticalCenter: parent.verticalCenter }
            ButtonSelka {
                objectName: "buttonActivate"
                text: qsTr("Activate")
                width: 90 * sf
                onClicked: {
                    radius.commit()
                    if (dialog.ownShip)
                        dialog.ownShip.activateAnchorWatch(radius.value)
                    dialog.close()
                }
            }
            ButtonSelka {
                objectName: "buttonCancel"
                text: qsTr("Cancel")
                width: 90 * sf
                onClicked: dialog.close()
            }
        }
    }

    Column {
        objectName: "noCourseContent"
        anchors.centerIn: parent
        spacing: 10 * sf
        visible: !dialog.hasHeading

        LabelSelka {
            objectName: "labelNoCourse"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("A course is required for anchor watch")
            color: styles.controls.colorDialogTitleText
        }
        ButtonSelka {
            objectName: "buttonOk"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Ok")
            width: 90 * sf
            onClicked: dialog.close()
        }
    }
}
