import QtQuick 2.15

// Base of the dialogs: an item centred on its parent above its siblings, opened and closed with a
// short scale and fade.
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
        visible = true
        opening.restart()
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
