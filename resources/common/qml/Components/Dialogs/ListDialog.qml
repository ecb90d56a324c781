import QtQuick 2.15
import QtQuick.Controls 2.15

// A list of texts, optionally with row selection, and apply and "Cancel"; Return while visible applies.
DialogBlank {
    id: root
    property alias title: titleText.text
    property var listModel: []
    property bool multyselect: false
    property var selectedItems: []
    property bool isApplyEnabledOnEmptyList: true
    property alias applyText: buttons.applyText
    readonly property bool applyEnabled: isApplyEnabledOnEmptyList || selectedItems.length > 0
    signal apply()
    signal cancel()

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

    focus: visible
    Keys.onReturnPressed: if (visible) apply()
    Keys.onEnterPressed: if (visible) apply()

    DialogTitle {
        id: titleText
        anchors.top: parent.top
        anchors.topMargin: 10 * sf
        x: 10 * sf
        width: root.width - 20 * sf
    }
    ListView {
        id: list
        anchors.top: titleText.bottom
        anchors.topMargin: 10 * sf
        anchors.bottom: buttons.top
        anchors.bottomMargin: 10 * sf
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
            width: list.width
            height: rowText.height + 6 * sf
            color: selected ? styles.controls.colorDialogBackground : "transparent"
            Text {
                id: rowText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: "• " + modelData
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
    DialogButtonRow {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * sf
        anchors.horizontalCenter: parent.horizontalCenter
        buttonWidth: 150
        applyEnabled: root.applyEnabled
        onApply: root.apply()
        onCancel: root.cancel()
    }
}
