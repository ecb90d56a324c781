import QtQuick 2.15

// The main menu beside the single-action bar: the large widgets of the bottom panel and shut-down.
Rectangle {
    id: menu
    property var basement: null
    property var offDialog: null
    property Item bar: null
    readonly property string basementPage: basement ? basement.basementWidgetObjectName : ""
    color: styles.menuWidget.colorSecondLevelBackground
    visible: false
    opacity: 0
    state: "closed"

    function open() {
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

    Column {
        anchors.centerIn: parent
        spacing: 10 * sf
        Repeater {
            model: [
                { name: "buttonSAR", text: "SAR", page: "SAR", tip: 61 },
                { name: "buttonAlerts", text: "ALR", page: "alertsWidget", tip: 28 },
                { name: "buttonLogbook", text: "LOG", page: "Logbook", tip: 31 },
                { name: "buttonRoutes", text: "RTE", page: "Routes", tip: 34 },
                { name: "buttonEncs", text: "ENC", page: "SencWidget", tip: 29 },
                { name: "buttonRadar", text: "RAD", page: "Radar", tip: 44 },
                { name: "buttonManualUpdate", text: "UPD", page: "ManualUpdateRoot", tip: 33 },
                { name: "buttonMarkers", text: "MRK", page: "Markers", tip: 32 },
                { name: "buttonObservation", text: "OBS", page: "ObservationWidget", tip: 101 },
                { name: "buttonHelp", text: "HLP", page: "Help", tip: 30 },
                { name: "buttonTargets", text: "TGT", page: "TargetsTableWidget", tip: 59 },
                { name: "", text: "NTX", page: "navtexWidget", tip: 93 },
                { name: "buttonSettings", text: "SET", page: "Settings", tip: 35 }
            ]
            delegate: MenuButton {
                objectName: modelData.name
                text: modelData.text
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
            text: "OFF"
            tooltipId: 36
            isRemote: true
            contentColor: styles.menuWidget.colorTurnOffIcon
            down: menu.offDialog ? menu.offDialog.visible : false
            onClicked: if (menu.offDialog) menu.offDialog.open()
        }
    }
}
