import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"

// The receivers of a route: the file format, the workstations ("name;SFI" each), optionally
// several of them selected, and the apply button, "Send all" and "Cancel". Return while visible
// applies, as the apply button does only while it is enabled.
DialogBlank {
    id: root
    property bool isApplyEnabledOnEmptyList: true
    readonly property bool isRtz: formatBox.currentIndex === 0
    property bool multyselect: false
    property alias title: titleText.text
    property string applyText: qsTr("Apply")
    property var listModel: []
    // The indexes of the selected elements of `listModel`.
    property var selectedItems: []
    readonly property bool applyEnabled: isApplyEnabledOnEmptyList || selectedItems.length > 0
    readonly property real buttonWidth: (width - 40 * sf) / 3
    signal apply()
    signal cancel()
    signal sendAll()

    function clearSelection() {
        selectedItems = []
    }
    function toggle(index) {
        var items = selectedItems.slice()
        var at = items.indexOf(index)
        if (at >= 0)
            items.splice(at, 1)
        else
            items.push(index)
        selectedItems = items
    }
    // "name;SFI" as "• name (SFI)".
    function shownText(element) {
        var text = String(element)
        var separator = text.indexOf(";")
        var name = separator < 0 ? text : text.substring(0, separator)
        var sfi = separator < 0 ? "" : text.substring(separator + 1)
        return "• " + name + " (" + sfi + ")"
    }

    focus: visible
    Keys.onReturnPressed: if (visible && applyEnabled) apply()
    Keys.onEnterPressed: if (visible && applyEnabled) apply()

    Row {
        id: formatRow
        anchors { top: parent.top; topMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
        spacing: 10 * sf
        LabelSelka {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Format:")
        }
        ComboBoxSelka {
            id: formatBox
            objectName: "receiversFormat"
            model: ["RTZ", "RTZP"]
        }
    }
    DialogTitle {
        id: titleText
        anchors { top: formatRow.bottom; topMargin: 6 * sf }
        x: 10 * sf
        width: root.width - 20 * sf
    }
    ListView {
        id: list
        objectName: "receiversList"
        anchors { top: titleText.bottom; topMargin: 6 * sf; bottom: buttons.top; bottomMargin: 6 * sf }
        x: 10 * sf
        width: root.width - 20 * sf
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.listModel
        ScrollBar.vertical: ScrollBar {}
        Rectangle {
            anchors.fill: parent
            z: -1
            color: styles.controls.colorBackground
        }
        delegate: Rectangle {
            readonly property bool selected: root.selectedItems.indexOf(index) >= 0
            objectName: "receiver" + index
            width: list.width
            height: rowText.height + 6 * sf
            color: selected ? styles.controls.colorDialogBackground : "transparent"
            Text {
                id: rowText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: root.shownText(modelData)
                wrapMode: Text.WordWrap
                font.family: fontBold.name
                font.bold: true
                font.pixelSize: 14 * sf
                color: parent.selected ? styles.controls.colorTextHighlighted : styles.controls.colorText
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.multyselect
                onClicked: root.toggle(index)
            }
        }
    }
    Row {
        id: buttons
        anchors { bottom: parent.bottom; bottomMargin: 10 * sf; horizontalCenter: parent.horizontalCenter }
        spacing: 10 * sf
        ButtonDialogSelka {
            objectName: "receiversApply"
            width: root.buttonWidth
            height: 35 * sf
            text: root.applyText
            enabled: root.applyEnabled
            onClicked: root.apply()
        }
        ButtonDialogSelka {
            objectName: "receiversSendAll"
            width: root.buttonWidth
            height: 35 * sf
            text: qsTr("Send all")
            onClicked: root.sendAll()
        }
        ButtonDialogSelka {
            objectName: "receiversCancel"
            width: root.buttonWidth
            height: 35 * sf
            text: qsTr("Cancel")
            onClicked: root.cancel()
        }
    }
}
