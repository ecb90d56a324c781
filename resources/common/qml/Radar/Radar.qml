import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The radar overlay widget of the bottom panel: the overlay colour, and one delegate per
// configured radar to make it the current radar and operate it. The radar list is read again each
// time the widget is shown.
Rectangle {
    id: widget
    objectName: "Radar"
    color: styles.bottomWidget.colorBackground

    readonly property var radar: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    property var names: []
    // The radar module's id of each delegate's radar (ids may have gaps after a delete).
    property var ids: []
    property int requestedRadar: -1

    // The delegates are built again each time, also when the names did not change (the
    // repeater keeps its delegates for an equal list).
    function readNames() {
        names = []
        ids = radar ? radar.getRadarIds() : []
        names = radar ? radar.getRadarsNames() : []
    }
    // Asks before another radar takes the place of the current one.
    function confirmSwitch(index) {
        var current = radar ? radar.currentRadarIndex : -1
        var row = ids.indexOf(current)
        var currentName = row >= 0 ? names[row] : ""
        requestedRadar = index
        confirmation.title = qsTr("Active radar") + " \"" + currentName + "\"" + qsTr(" will be turned off. Continue?")
        confirmation.open()
    }

    Component.onCompleted: readNames()
    onVisibleChanged: if (visible) readNames()

    Rectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
        Text {
            anchors.centerIn: parent
            text: qsTr("Radar overlay settings")
            font.family: fontSemiBold.name
            font.pixelSize: 20 * sf
            color: styles.bottomWidget.colorTitleText
        }
        WidgetSpecButtons {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
    }

    // Every radar's panel is whole; what does not fit scrolls, with scroll bars that say so.
    Flickable {
        id: content
        objectName: "radarOverlayScroller"
        anchors { top: titleBar.bottom; left: parent.left; right: parent.right; bottom: bottomBar.top; margins: 10 * sf }
        contentWidth: Math.max(width, column.width)
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: "radarOverlayScrollBar"
            policy: content.contentHeight > content.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ScrollBar.horizontal: ScrollBar {
            policy: content.contentWidth > content.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            spacing: 10 * sf

            Row {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Radar overlay color:"); anchors.verticalCenter: parent.verticalCenter }
                ComboBoxSelka {
                    objectName: "radarOverlayColor"
                    autoWidth: false
                    width: 100 * sf
                    model: [qsTr("Green"), qsTr("Yellow"), qsTr("Red")]
                    Component.onCompleted: {
                        var stored = widget.ecs ? Math.round(Number(widget.ecs.getSetting(EcsSettings.RADAR_OVERLAY_COLOR))) : 0
                        currentIndex = stored >= 0 && stored < count ? stored : 0
                    }
                    onActivated: if (widget.ecs) widget.ecs.setSetting(EcsSettings.RADAR_OVERLAY_COLOR, index)
                }
            }
            Flow {
                id: grid
                objectName: "radarCells"
                width: content.width
                Repeater {
                    id: radars
                    model: widget.names
                    Item {
                        id: cell
                        readonly property int radarIndex: index < widget.ids.length ? widget.ids[index] : -1
                        readonly property alias delegate: radarDelegate
                        width: radarDelegate.neededWidth + 20 * sf
                        height: radarDelegate.neededHeight + 30 * sf
                        RadarViewDelegate {
                            id: radarDelegate
                            objectName: "radarDelegate" + cell.radarIndex
                            width: parent.width
                            height: parent.height
                            radar_index: cell.radarIndex
                            name: modelData
                            onConfirmSwitch: widget.confirmSwitch(cell.radarIndex)
                        }
                        Rectangle {
                            objectName: "radarDisabledLayer" + cell.radarIndex
                            anchors.fill: parent
                            visible: !radarDelegate.enabled
                            color: "grey"
                            opacity: 0.5
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors { bottom: parent.bottom; left: parent.left; right: parent.right }
        height: 24 * sf
        color: styles.bottomWidget.colorBarBackground
    }

    SimpleDialog {
        id: confirmation
        objectName: "radarSwitchDialog"
        applyText: qsTr("Continue")
        onApply: {
            if (widget.requestedRadar >= 0 && widget.radar)
                widget.radar.setCurrentRadarIndex(widget.requestedRadar)
            widget.requestedRadar = -1
            close()
        }
        onCancel: {
            widget.requestedRadar = -1
            close()
        }
    }
}
