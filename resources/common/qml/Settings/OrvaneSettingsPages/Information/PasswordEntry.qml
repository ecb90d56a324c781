import QtQuick 2.15
import "qrc:/common/qml/Components"

// One password field with the mark of whether its entry is accepted and the eye button that
// shows it in plain text. The owner decides `accepted`.
Row {
    id: root
    property alias text: field.text
    property alias readOnly: field.readOnly
    property bool accepted: false
    property real fieldWidth: 220 * sf
    // Return or Enter in the field, for an owner that acts on it; the key still goes on to the parents.
    signal returnPressed()

    spacing: 10 * sf

    TextEditSelka {
        id: field
        objectName: root.objectName + "Field"
        width: root.fieldWidth
        echoMode: eye.plain ? TextInput.Normal : TextInput.Password
        selectByMouse: false
        Keys.onReturnPressed: {
            root.returnPressed()
            event.accepted = false
        }
        Keys.onEnterPressed: {
            root.returnPressed()
            event.accepted = false
        }
    }
    ConfirmIcon {
        objectName: root.objectName + "Mark"
        width: 20 * sf
        height: 20 * sf
        anchors.verticalCenter: field.verticalCenter
        confirmed: root.accepted
    }
    ImageButton {
        id: eye
        property bool plain: false
        width: 20 * sf
        height: 20 * sf
        anchors.verticalCenter: field.verticalCenter
        color: styles.controls.colorText
        source: plain ? "qrc:/common/icons/Common/Visible_full.svg" : "qrc:/common/icons/Common/Visible_off.svg"
        onClicked: plain = !plain
        onVisibleChanged: if (!visible) plain = false
    }
}
