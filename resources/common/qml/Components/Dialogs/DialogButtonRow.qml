import QtQuick 2.15

// Apply and "Cancel" buttons at the bottom of the choice dialogs.
Row {
    id: row
    property alias applyText: applyButton.text
    property alias applyEnabled: applyButton.enabled
    property bool cancelVisible: true
    property real buttonWidth: 160
    property real buttonHeight: 40
    signal apply()
    signal cancel()

    spacing: 10 * sf
    ButtonDialogSelka {
        id: applyButton
        width: row.buttonWidth
        height: row.buttonHeight
        text: qsTr("Apply")
        onClicked: row.apply()
    }
    ButtonDialogSelka {
        visible: row.cancelVisible
        width: row.buttonWidth
        height: row.buttonHeight
        text: qsTr("Cancel")
        onClicked: row.cancel()
    }
}
