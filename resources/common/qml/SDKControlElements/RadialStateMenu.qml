import QtQuick 2.15

// Ring of round buttons that switch the interaction state; it grows out of the point where it
// opens and stays inside its parent.
Rectangle {
    id: root
    // State types offered, in ring order; a type without a button of its own is left out.
    property var buttons: []
    property real maxHeight: 200 * sf
    property int currentStateType: -1
    signal selectedState(int selectedStateType)

    // Short names of the state types that have a button.
    readonly property var labels: ({
        1: qsTr("View"), 4: qsTr("EBL/VRM"), 5: qsTr("Zoom"), 6: qsTr("Info"),
        7: qsTr("Loupe"), 8: qsTr("Marker"), 10: qsTr("POI"), 14: qsTr("ARPA")
    })
    readonly property var offered: buttons.filter(function(type) { return labels[type] !== undefined })

    color: "transparent"
    visible: false
    width: height
    height: 0
    enabled: !opening.running

    onButtonsChanged: close()

    function openInCoords(px, py) {
        opening.stop()
        closing.stop()
        var half = maxHeight / 2
        var cx = parent ? Math.max(half, Math.min(parent.width - half, px)) : px
        var cy = parent ? Math.max(half, Math.min(parent.height - half, py)) : py
        x = cx
        y = cy
        height = 0
        openX.to = cx - half
        openY.to = cy - half
        visible = true
        opening.restart()
    }
    function close() {
        if (!visible || closing.running)
            return
        opening.stop()
        closeX.to = x + height / 2
        closeY.to = y + height / 2
        closing.restart()
    }
    // Hides at once, without the closing animation.
    function hide() {
        opening.stop()
        closing.stop()
        visible = false
        height = 0
    }

    ParallelAnimation {
        id: opening
        NumberAnimation { target: root; property: "height"; to: root.maxHeight; duration: 60 }
        NumberAnimation { id: openX; target: root; property: "x"; duration: 60 }
        NumberAnimation { id: openY; target: root; property: "y"; duration: 60 }
    }
    SequentialAnimation {
        id: closing
        ParallelAnimation {
            NumberAnimation { target: root; property: "height"; to: 0; duration: 60 }
            NumberAnimation { id: closeX; target: root; property: "x"; duration: 60 }
            NumberAnimation { id: closeY; target: root; property: "y"; duration: 60 }
        }
        ScriptAction { script: root.visible = false }
    }

    PathView {
        id: ring
        anchors.fill: parent
        interactive: false
        model: root.offered
        path: Path {
            startX: ring.width / 2
            startY: ring.height * 2 / 12
            PathArc {
                x: ring.width / 2
                y: ring.height * 10 / 12
                radiusX: ring.width / 6
                radiusY: ring.height / 6
                useLargeArc: true
            }
            PathArc {
                x: ring.width / 2
                y: ring.height * 2 / 12
                radiusX: ring.width / 6
                radiusY: ring.height / 6
            }
        }
        delegate: Rectangle {
            readonly property int stateType: modelData
            readonly property bool down: area.pressed
            objectName: "radialButton" + stateType
            width: (area.containsMouse ? 70 : 50) * sf
            height: width
            radius: 45
            color: down || stateType === root.currentStateType ? styles.controls.colorDialogButtonHighlighted
                                                               : styles.controls.colorDialogButton
            border.color: styles.controls.colorDialogBorder
            Text {
                anchors.centerIn: parent
                width: parent.width - 4
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                font.family: fontBold.name
                font.pixelSize: 12 * sf
                color: styles.controls.colorDialogButtonText
                text: root.labels[parent.stateType]
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.selectedState(parent.stateType)
            }
        }
    }
}
