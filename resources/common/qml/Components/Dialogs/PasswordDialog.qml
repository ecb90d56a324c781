import QtQuick 2.15
import ".."

// Asks for the access password; its owner acts on `apply`, which comes only after the password
// controller accepted the entry. The entry is checked when the officer confirms it (Apply or
// Return), never while typing: the controller slows down after failed checks. Without the
// password controller no entry is correct.
DialogBlank {
    id: root
    property alias title: titleText.text
    property alias applyText: applyButton.text
    property alias cancelEnabled: cancelButton.visible
    readonly property string passFile: ".settingsHash"
    readonly property alias password: entry.text
    readonly property alias correct: entry.correct
    readonly property bool hasController: typeof PasswordController !== "undefined" && PasswordController !== null
    signal apply()
    signal cancel()
    // A result the dialog cannot show itself: "Incorrect password!", or the time to wait.
    signal showInfo(string text)

    // Checks the entry once; applies when it is the access password.
    function confirm() {
        if (!visible || entry.text === "" || !hasController)
            return
        var answer = PasswordController.passwordCheck(passFile, entry.text)
        entry.correct = answer === 1
        if (answer === 1) {
            root.apply()
        } else if (answer === -2) {
            root.showInfo(qsTr("Too many wrong passwords: try again in %1 s").arg(PasswordController.secondsToWait()))
        } else {
            // Emptied: the next try starts from an empty field, whichever keyboard types it.
            entry.text = ""
            root.showInfo(qsTr("Incorrect password!"))
        }
    }

    anchors.centerIn: undefined
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.max(buttons.width, titleMetrics.advanceWidth) + 20 * sf
    height: column.height + 20 * sf

    Keys.onReturnPressed: root.confirm()
    Keys.onEnterPressed: root.confirm()

    onVisibleChanged: {
        if (visible) {
            entry.forceActiveFocus()
        } else {
            entry.text = ""
            entry.correct = false
            eye.plain = false
        }
    }

    TextMetrics { id: titleMetrics; font: titleText.font; text: titleText.text }

    MouseArea {
        width: root.width
        height: titleText.height + 10 * sf
        cursorShape: Qt.SizeAllCursor
        drag.target: root
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: root.parent ? root.parent.width - root.width : 0
        drag.maximumY: root.parent ? root.parent.height - root.height : 0
    }

    Column {
        id: column
        anchors.top: parent.top
        anchors.topMargin: 10 * sf
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * sf

        DialogTitle {
            id: titleText
            width: root.width - 20 * sf
        }
        Row {
            id: passwordRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10 * sf
            TextEditSelka {
                id: entry
                objectName: "passwordEntry"
                property bool correct: false
                width: 300 * sf + (cancelButton.visible ? 5 : 0) - 2 * (20 * sf + 10 * sf)
                echoMode: eye.plain ? TextInput.Normal : TextInput.Password
                selectByMouse: false
                // The entry keeps Return for itself; it confirms the dialog.
                Keys.onReturnPressed: root.confirm()
                Keys.onEnterPressed: root.confirm()
                // An edited entry is no longer the one that was accepted.
                onTextChanged: correct = false
            }
            ConfirmIcon {
                width: 20 * sf
                height: 20 * sf
                anchors.verticalCenter: entry.verticalCenter
                confirmed: entry.correct
            }
            ImageButton {
                id: eye
                property bool plain: false
                width: 20 * sf
                height: 20 * sf
                anchors.verticalCenter: entry.verticalCenter
                color: styles.controls.colorText
                source: plain ? "qrc:/common/icons/Common/Visible_full.svg" : "qrc:/common/icons/Common/Visible_off.svg"
                onClicked: plain = !plain
                onVisibleChanged: if (!visible) plain = false
            }
        }
        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10 * sf
            ButtonDialogSelka {
                id: applyButton
                width: cancelButton.visible ? 150 * sf : 300 * sf
                height: 30 * sf
                text: qsTr("Apply")
                enabled: root.hasController && entry.text !== ""
                onClicked: root.confirm()
            }
            ButtonDialogSelka {
                id: cancelButton
                width: 150 * sf
                height: 30 * sf
                text: qsTr("Cancel")
                onClicked: root.cancel()
            }
        }
    }
}
