import QtQuick 2.15
import vlm.settings 1.3
import ApplicationType 1.0
import "qrc:/common/qml/Components"

// The "Odometer" page: trip and total distance as the navigation panel model relays them from
// own ship's odometer, the threshold of a counted step, and the two resets ("Reset Total" only
// with service privileges).
Item {
    id: page
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var gui: typeof Gui !== "undefined" ? Gui : null
    readonly property var navigation: typeof NavigationWidgetModel !== "undefined" ? NavigationWidgetModel : null
    readonly property var ownShip: typeof OwnShip !== "undefined" ? OwnShip : null
    readonly property bool privileged: gui !== null && Boolean(gui.isAdminPrivilegesEnabled)
    readonly property bool isTour: gui !== null && gui.getApplicationType !== undefined
                                   && gui.getApplicationType() === ApplicationType.Selka_Tour
    property real tripDistance: NaN
    property real totalDistance: NaN
    property bool unitNm: ecs ? Number(ecs.getSetting(EcsSettings.UNITS_DISTANCE)) === 0 : true
    // Which reset the confirmation applies: "trip" or "total".
    property string pendingReset: ""

    function read(miles) { return unitNm ? miles : miles * 1.852 }
    function write(value) { return unitNm ? value : value / 1.852 }
    function unitLabel() { return unitNm ? qsTr("NM") : qsTr("km") }
    function distanceText(miles) {
        return isNaN(miles) || miles < 0 ? qsTr("N/D") : Number(read(miles)).toFixed(1) + " " + unitLabel()
    }

    Component.onCompleted: {
        if (navigation && navigation.getTripDistance !== undefined) {
            tripDistance = navigation.getTripDistance()
            totalDistance = navigation.getTotalDistance()
        }
    }
    Connections {
        target: page.navigation
        ignoreUnknownSignals: true
        function onOdometerDistanceChanged(trip, total) {
            page.tripDistance = trip
            page.totalDistance = total
        }
    }
    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.UNITS_DISTANCE)
                page.unitNm = Number(value) === 0
            else if (key === EcsSettings.ODOMETER_TRASHHOLD && !threshold.inputFocus)
                threshold.displayValue = Number(page.read(Number(value))).toFixed(2)
        }
    }

    Column {
        x: 10 * sf
        y: 10 * sf
        spacing: 12 * sf

        Grid {
            columns: 2
            rowSpacing: 10 * sf
            columnSpacing: 12 * sf
            LabelSelka { width: 180 * sf; text: qsTr("Trip distance") + ":" }
            LabelSelka { objectName: "labelTrip"; text: page.distanceText(page.tripDistance) }
            LabelSelka { width: 180 * sf; text: qsTr("Total distance") + ":" }
            LabelSelka { objectName: "labelTotal"; text: page.distanceText(page.totalDistance) }
            LabelSelka { width: 180 * sf; text: qsTr("Threshold distance") + ":" }
            Row {
                spacing: 8 * sf
                SpinBoxSelka {
                    id: threshold
                    objectName: "spinBoxThreshold"
                    from: 0.0
                    to: 999
                    decimals: 2
                    step: 0.1
                    controlStep: 0.01
                    displayValue: page.ecs ? Number(page.read(Number(page.ecs.getSetting(EcsSettings.ODOMETER_TRASHHOLD)))).toFixed(2) : ""
                    onValueChanged: if (page.ecs) page.ecs.setSetting(EcsSettings.ODOMETER_TRASHHOLD, page.write(value))
                }
                LabelSelka { text: page.unitLabel(); anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Row {
            spacing: 12 * sf
            ButtonSelka {
                objectName: "buttonResetTrip"
                width: 150 * sf
                text: qsTr("Reset Trip")
                onClicked: page.pendingReset = "trip"
            }
            ButtonSelka {
                objectName: "buttonResetTotal"
                width: 150 * sf
                text: qsTr("Reset Total")
                enabled: page.privileged
                onClicked: page.pendingReset = "total"
            }
            ButtonSelka {
                objectName: "buttonPrivileges"
                width: 180 * sf
                visible: !page.isTour
                text: page.privileged ? qsTr("Cancel privileges") : qsTr("Service privileges")
                onClicked: {
                    if (!page.gui)
                        return
                    if (page.privileged)
                        page.gui.setIsAdminPrivilegesEnabled(false)
                    else
                        page.gui.openWidget("adminPassDialog")
                }
            }
        }
    }

    // The confirmation of a reset.
    Rectangle {
        objectName: "resetDialog"
        visible: page.pendingReset !== ""
        anchors.centerIn: parent
        width: 360 * sf
        height: 110 * sf
        color: styles.controls.colorDialogBackground
        border.color: styles.controls.colorDialogBorder
        Column {
            anchors.centerIn: parent
            spacing: 14 * sf
            LabelSelka {
                objectName: "labelResetTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.pendingReset === "total" ? qsTr("Reset total distance?") : qsTr("Reset trip distance?")
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12 * sf
                ButtonSelka {
                    objectName: "buttonResetApply"
                    width: 100 * sf
                    text: qsTr("Reset")
                    onClicked: {
                        if (page.ownShip) {
                            if (page.pendingReset === "total")
                                page.ownShip.resetTotalDistance()
                            else
                                page.ownShip.resetTripDistance()
                        }
                        page.pendingReset = ""
                    }
                }
                ButtonSelka {
                    objectName: "buttonResetCancel"
                    width: 100 * sf
                    text: qsTr("Cancel")
                    onClicked: page.pendingReset = ""
                }
            }
        }
    }
}
