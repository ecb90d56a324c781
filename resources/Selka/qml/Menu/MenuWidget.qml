import QtQuick 2.15
import "qrc:/common/qml/Menu"

// The main menu beside the single-action bar: the large widgets of the bottom panel and shut-down.
Rectangle {
    id: menu
    property var basement: null
    property var offDialog: null
    property Item bar: null
    readonly property string basementPage: basement ? basement.basementWidgetObjectName : ""
    readonly property string icons: "qrc:/common/icons/Menu/"
    color: styles.menuWidget.colorSecondLevelBackground
    visible: false
    opacity: 0
    state: "closed"

    // The buttons are made the first time the menu opens, and kept.
    function open() {
        buttons.active = true
        visible = true
        state = "opened"
    }
    function close() { state = "closed" }

    states: [
        State {
            name: "opened"
            AnchorChanges { target: menu; anchors.left: menu.bar ? menu.bar.right : undefined }
            PropertyChanges { target: menu; opacity: 1 }
        },
        State {
            name: "closed"
            AnchorChanges { target: menu; anchors.left: menu.bar ? menu.bar.left : undefined }
            PropertyChanges { target: menu; opacity: 0 }
        }
    ]
    transitions: [
        Transition {
            to: "opened"
            AnchorAnimation { duration: 200 }
            NumberAnimation { property: "opacity"; duration: 200 }
        },
        Transition {
            to: "closed"
            SequentialAnimation {
                ParallelAnimation {
                    AnchorAnimation { duration: 200 }
                    NumberAnimation { property: "opacity"; duration: 200 }
                }
                ScriptAction { script: menu.visible = false }
            }
        }
    ]

    Loader {
        id: buttons
        objectName: "menuButtons"
        anchors.centerIn: parent
        active: false
        sourceComponent: Component {
            Column {
                spacing: 10 * sf
                Repeater {
                    model: [
                        { name: "buttonSAR", icon: menu.icons + "SAR.png", page: "SAR", tip: 61 },
                        { name: "buttonAlerts", icon: menu.icons + "Alert.png", page: "alertsWidget", tip: 28 },
                        { name: "buttonLogbook", icon: menu.icons + "Logbook.png", page: "Logbook", tip: 31 },
                        { name: "buttonRoutes", icon: menu.icons + "Route.png", page: "Routes", tip: 34 },
                        { name: "buttonEncs", icon: menu.icons + "Enc.png", page: "SencWidget", tip: 29 },
                        { name: "buttonRadar", icon: menu.icons + "Radar.png", page: "Radar", tip: 44 },
                        { name: "buttonManualUpdate", icon: menu.icons + "ManualUpdate.png", page: "ManualUpdateRoot", tip: 33 },
                        { name: "buttonMarkers", icon: menu.icons + "Marker.png", page: "Markers", tip: 32 },
                        { name: "buttonObservation", icon: menu.icons + "Observation.png", page: "ObservationWidget", tip: 101 },
                        { name: "buttonHelp", icon: menu.icons + "Help.png", page: "Help", tip: 30 },
                        { name: "buttonTargets", icon: menu.icons + "Target.png", page: "TargetsTableWidget", tip: 59 },
                        { name: "", icon: "qrc:/common/images/Menu/" + styles.paletteString + "/Square/Navtex.png", page: "navtexWidget", tip: 93 },
                        { name: "buttonSettings", icon: menu.icons + "Settings.png", page: "Settings", tip: 35 }
                    ]
                    delegate: MenuButton {
                        objectName: modelData.name
                        src: modelData.icon
                        tooltipId: modelData.tip
                        isRemote: true
                        down: menu.basementPage === modelData.page
                        onClicked: {
                            sdkView.showBasementWidget(modelData.page)
                            menu.close()
                        }
                    }
                }
                MenuButton {
                    objectName: "buttonOff"
                    src: menu.icons + "Off.png"
                    tooltipId: 36
                    isRemote: true
                    contentColor: styles.menuWidget.colorTurnOffIcon
                    down: menu.offDialog ? menu.offDialog.visible : false
                    onClicked: if (menu.offDialog) menu.offDialog.open()
                }
            }
        }
    }
}
