import QtQuick 2.15
import "qrc:/common/qml/Components"

// Editor of an event mark, opened on the chart where the operator clicked the mark: its name and
// description, saved through the event marks of the logbook.
Rectangle {
    id: root
    property int number: -1
    property alias markName: nameField.text
    property alias markText: descriptionField.text
    readonly property var model: typeof LogbookEventsModel !== "undefined" ? LogbookEventsModel : null

    visible: false
    width: 250 * sf
    height: 150 * sf
    radius: 7
    border.width: 1
    border.color: styles.controls.colorDialogBorder
    color: styles.controls.colorDialogBackground

    // Opens at (px, py) of its parent, to the left of or above the point where it would pass the
    // parent's right or bottom edge. The mark shown already keeps the texts being edited.
    function show(px, py, markNumber, name, text) {
        if (visible && markNumber === number)
            return
        var left = px
        var top = py
        if (parent && left + width > parent.width)
            left -= width
        if (parent && top + height > parent.height)
            top -= height
        x = left
        y = top
        number = markNumber
        markName = name
        markText = text
        visible = true
    }
    function hide() {
        visible = false
        number = -1
        markName = ""
        markText = ""
    }
    function close() { hide() }
    function save() {
        if (number === -1 || !model)
            return
        if (model.updateMark(number, nameField.text, descriptionField.text))
            hide()
    }

    Row {
        id: nameRow
        x: 7 * sf
        y: 7 * sf
        spacing: 5 * sf
        LabelSelka { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Name:") }
        TextEditSelka {
            id: nameField
            objectName: "eventMarkName"
            width: root.width - 60 * sf
        }
    }
    LabelSelka {
        id: descriptionLabel
        anchors.top: nameRow.bottom
        anchors.topMargin: 5 * sf
        x: 7 * sf
        text: qsTr("Description:")
    }
    TextAreaSelka {
        id: descriptionField
        objectName: "eventMarkDescription"
        anchors.top: descriptionLabel.bottom
        anchors.topMargin: 3 * sf
        anchors.bottom: buttons.top
        anchors.bottomMargin: 3 * sf
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 7 * sf
        anchors.rightMargin: 7 * sf
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 7 * sf
        spacing: 5 * sf
        ImageButtonSelka {
            objectName: "eventMarkSave"
            width: 25 * sf
            height: 25 * sf
            source: "qrc:/common/icons/ok.svg"
            imageColor: styles.controls.colorText
            onClicked: root.save()
        }
        ImageButtonSelka {
            objectName: "eventMarkClose"
            width: 25 * sf
            height: 25 * sf
            source: "qrc:/common/icons/close.svg"
            imageColor: styles.controls.colorText
            onClicked: root.hide()
        }
    }
}
