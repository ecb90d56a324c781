import QtQuick 2.15
import QtQuick.Controls 2.15

// A position cell of the markers table: the degrees and minutes in a masked field and the
// hemisphere beside it. Leaving the field after taking the focus sends the position once; a click
// on the hemisphere turns it and sends at once.
Item {
    id: edit
    property string value: ""            // the role text, for example 55°30.123'N
    property alias inputMask: field.inputMask
    property string positive: "N"
    property string negative: "S"
    property int row: -1
    property bool rowSelected: false
    property bool editing: false
    readonly property string hemisphere: hemisphereLabel.text.slice(-1)
    signal selectRow(int row)
    signal submit(int row, string text)

    implicitHeight: 24 * sf
    implicitWidth: 140 * sf

    function refill() {
        field.text = value.length > 2 ? value.slice(0, -2) : ""
        hemisphereLabel.text = "'" + (value.length > 0 ? value.slice(-1) : positive)
    }
    // The mask's blank is "0": the display text holds every digit, the text drops the zeros.
    function send() { edit.submit(edit.row, field.displayText + hemisphereLabel.text) }
    onValueChanged: if (!field.activeFocus) refill()
    Component.onCompleted: refill()

    TextField {
        id: field
        objectName: "coordinateField"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: hemisphereLabel.left }
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        color: edit.rowSelected ? styles.tableWidget.colorTextHighlighted : styles.tableWidget.colorText
        horizontalAlignment: Text.AlignRight
        verticalAlignment: TextInput.AlignVCenter
        topPadding: 0
        bottomPadding: 0
        // The minutes end where the hemisphere's minute sign begins: "60°03.000'N" reads as one
        // text, as the positions do everywhere else.
        rightPadding: 0
        background: Rectangle {
            color: "transparent"
            border.width: field.hovered || field.activeFocus ? 1 : 0
            border.color: styles.bottomWidget.colorTextControlBorder
        }
        hoverEnabled: true
        onActiveFocusChanged: {
            if (typeof KeyboardModel !== "undefined")
                KeyboardModel.isKeyboardVisible = activeFocus
            if (activeFocus) {
                edit.editing = true
                edit.selectRow(edit.row)
            } else if (edit.editing) {
                edit.editing = false
                edit.send()
            }
        }
        Keys.onReturnPressed: focus = false
        Keys.onEnterPressed: focus = false
        Keys.onEscapePressed: focus = false
        Component.onDestruction: if (activeFocus && typeof KeyboardModel !== "undefined")
                                     KeyboardModel.isKeyboardVisible = false
    }
    Text {
        id: hemisphereLabel
        objectName: "hemisphereLabel"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 20 * sf
        font.family: fontSemiBold.name
        font.pixelSize: 14 * sf
        color: field.color
        MouseArea {
            anchors.fill: parent
            onClicked: {
                hemisphereLabel.text = "'" + (edit.hemisphere === edit.positive ? edit.negative : edit.positive)
                edit.send()
                edit.selectRow(edit.row)
            }
        }
    }
}
