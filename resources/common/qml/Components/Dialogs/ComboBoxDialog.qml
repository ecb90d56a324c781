import QtQuick 2.15
import ".."

// A choice from a list, with apply and "Cancel".
DialogBlank {
    id: root
    property alias title: titleLabel.text
    property alias model: combo.model
    property alias textRole: combo.textRole
    property alias currentIndex: combo.currentIndex
    readonly property alias currentText: combo.displayText
    property alias editText: combo.editText
    property alias editable: combo.editable
    property alias validator: combo.textValidator
    property alias applyText: buttons.applyText
    property alias btnApplyEnabled: buttons.applyEnabled
    property alias btnCancelVisible: buttons.cancelVisible
    signal apply()
    signal cancel()

    function setFocus() {
        combo.forceActiveFocus()
    }

    width: 400 * sf
    // Tall enough for the open list of up to eight entries between the box and the buttons.
    height: Math.max(200 * sf, 150 * sf + Math.min(combo.count, 8) * 20 * sf)

    LabelSelka {
        id: titleLabel
        anchors.top: parent.top
        anchors.topMargin: 15 * sf
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 18 * sf
        color: styles.controls.colorDialogTitleText
    }
    // Under the title, its open list ending above the buttons: the list never covers them.
    ComboBoxSelka {
        id: combo
        autoWidth: false
        anchors.top: titleLabel.bottom
        anchors.topMargin: 20 * sf
        x: 20 * sf
        width: root.width - 40 * sf
        popupMaxHeight: Math.max(20 * sf, buttons.y - combo.y - combo.height - 5 * sf)
    }
    DialogButtonRow {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15 * sf
        anchors.horizontalCenter: parent.horizontalCenter
        onApply: root.apply()
        onCancel: root.cancel()
    }
}
