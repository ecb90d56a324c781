import QtQuick 2.15
import "qrc:/common/qml/Components"

// Ring of round buttons that switch the interaction state; it grows out of the point where it
// opens and stays inside its parent's free part.
Rectangle {
    id: root
    // State types offered, in ring order; a type without a button of its own is left out.
    property var buttons: []
    property real maxHeight: 200 * sf
    // How far down from the parent's top the ring may reach: what lies over the parent's foot
    // (the voyage strip, the bottom panel) is no room for its buttons.
    property real freeHeight: parent ? parent.height : 0
    property int currentStateType: -1
    // Display palette; the icons lie in one folder per palette.
    property int palette: 0
    signal selectedState(int selectedStateType)

    // Icons of the state types that have a button (viewing, EBL/VRM, zoom, object information, loupe,
    // user marker, point of interest, ARPA); the pressed picture adds "_press".
    readonly property var icons: ({
        1: "/touch_cross", 4: "/touch_measure", 5: "/touch_zoom", 6: "/touch_frame",
        7: "/touch_lens", 8: "/touch_cursor_marker", 10: "/touch_cursor_geo", 14: "/touch_arpa"
    })
    readonly property string iconFolder: "qrc:/common/images/CursorIcons/"
                                         + (palette === 0 ? "Day" : (palette === 1 ? "Dusk" : "Night"))
    readonly property var offered: buttons.filter(function(type) { return icons[type] !== undefined })
    function iconOf(type, pressed) { return iconFolder + icons[type] + (pressed ? "_press.png" : ".png") }
    // What each button does, on hover as on the window's other buttons: the icons alone leave
    // measuring and target acquisition to be guessed.
    readonly property var tips: ({
        1: qsTr("Viewing: pan, zoom, pick objects"), 4: qsTr("EBL/VRM: electronic bearing line and range ring"),
        5: qsTr("Zoom to a drawn box"), 6: qsTr("Inspect chart objects"), 7: qsTr("Loupe"),
        8: qsTr("Place and move user markers"), 10: qsTr("Place points of interest"),
        14: qsTr("ARPA: acquire or cancel radar targets")
    })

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
        var cy = parent ? Math.max(half, Math.min(Math.min(parent.height, freeHeight) - half, py)) : py
        x = cx
        y = cy
        height = 0
        openX.to = cx - half
        openY.to = cy - half
        // The ring is shown once the opening runs, when its buttons take no input: a button that
        // became visible enabled under the resting pointer (all of them, at the point where the
        // ring grows out of) would count itself hovered until the pointer left it, which it never
        // does as the button moves away, and keep its tooltip and its hovered size.
        opening.restart()
        visible = true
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
        delegate: TouchButton {
            readonly property int stateType: modelData
            objectName: "radialButton" + stateType
            width: (containsMouse ? 70 : 50) * sf
            height: width
            image.source: root.iconOf(stateType, down)
            image.sourceSize: Qt.size(96, 96)
            onClicked: root.selectedState(stateType)
            TooltipSelka {
                text: root.tips[stateType] || ""
                hovered: parent.containsMouse
            }
        }
    }
}
