import QtQuick 2.15
import ".."

// A choice from a list and a text, with apply and "Cancel".
DialogBlank {
    id: root
    property alias title: titleLabel.text
    property alias model: combo.model
    property alias comboCurrentIndex: combo.currentIndex
    readonly property alias comboDisplayText: combo.displayText
    property alias editable: combo.editable
    property alias validator: edit.validator
    property alias editText: edit.text
    property alias applyText: buttons.applyText
    property alias btnApplyEnabled: buttons.applyEnabled
    property alias btnCancelVisible: buttons.cancelVisible
    signal apply()
    signal cancel()

    function setFocus() {
        combo.forceActiveFocus()
    }

    width: 400 * sf
    height: 200 * sf

    Column {
        anchors.fill: parent
        anchors.margins: 10 * sf
        spacing: 10 * sf
        LabelSelka {
            id: titleLabel
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 18 * sf
            color: styles.controls.colorDialogTitleText
        }
        ComboBoxSelka {
            id: combo
            autoWidth: false
            width: parent.width
        }
        TextEditSelka {
            id: edit
            width: parent.width
            font.family: fontBold.name
            font.pixelSize: 14 * sf
            color: styles.bottomWidget.colorControlText
        }
        DialogButtonRow {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            onApply: root.apply()
            onCancel: root.cancel()
        }
    }
}
