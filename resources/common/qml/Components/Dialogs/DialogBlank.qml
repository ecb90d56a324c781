import QtQuick 2.15
import QtQuick.Window 2.15

// Base of the dialogs: an item centred on its parent above its siblings, opened and closed with a
// short scale and fade. A parent that reaches past the window (a page of a side panel on a small
// screen) would carry the dialog out of sight: it opens moved back inside the window.
Rectangle {
    id: root
    anchors.centerIn: parent
    z: 20
    visible: false
    color: styles.controls.colorDialogBackground
    border.width: 3
    border.color: styles.controls.colorDialogBorder
    // The colour of the labels placed on the dialog (the panels' text colour is as dark as the
    // dialog's background).
    readonly property color surfaceTextColor: styles.controls.colorDialogTitleText

    // The dialog's own surface takes the presses, wheel turns and hovering that its controls do
    // not: nothing beneath it (a row's switch, the chart) reacts to a click on the dialog.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    function open() {
        closing.stop()
        keepInWindow()
        visible = true
        opening.restart()
    }
    // The shift along one axis that brings [start, start + length) inside [0, limit); the start
    // wins where the dialog is larger than the window.
    function shiftInside(start, length, limit) {
        var shift = start + length > limit ? limit - (start + length) : 0
        return start + shift < 0 ? -start : shift
    }
    function keepInWindow() {
        anchors.horizontalCenterOffset = 0
        anchors.verticalCenterOffset = 0
        if (!parent || !Window.window)
            return
        var centred = parent.mapToItem(null, (parent.width - width) / 2, (parent.height - height) / 2)
        anchors.horizontalCenterOffset = shiftInside(centred.x, width, Window.window.width)
        anchors.verticalCenterOffset = shiftInside(centred.y, height, Window.window.height)
    }
    function close() {
        opening.stop()
        closing.restart()
    }

    ParallelAnimation {
        id: opening
        NumberAnimation { target: root; property: "scale"; from: 0.7; to: 1.0; duration: 200; easing.type: Easing.OutQuart }
        NumberAnimation { target: root; property: "opacity"; from: 0.0; to: 1.0; duration: 200; easing.type: Easing.OutQuart }
    }
    SequentialAnimation {
        id: closing
        ParallelAnimation {
            NumberAnimation { target: root; property: "scale"; from: 1.0; to: 0.7; duration: 200; easing.type: Easing.OutQuart }
            NumberAnimation { target: root; property: "opacity"; from: 1.0; to: 0.0; duration: 200; easing.type: Easing.OutQuart }
        }
        ScriptAction { script: root.visible = false }
    }
}
