import QtQuick 2.15
import "qrc:/common/qml/Components"

// Editor of a number attribute: one spin box per value, 0 to 100000000 with one decimal.
Item {
    id: root
    signal removeValueClicked(var index)
    signal addNewValueClicked()
    signal valueChanged(var index, var newValue)
    signal removeAttributeClicked()
    signal clicked()
    property var currData: []
    property bool isEditable: true
    property bool isListed: false
    property bool isMandotary: false
    property var availableData: ({})

    width: parent ? parent.width : 0
    height: Math.max(values.height, 30 * sf)

    Column {
        id: values
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        spacing: 2 * sf
        Repeater {
            model: root.currData
            SpinBoxSelka {
                objectName: "numberValue"
                // An unset value shows blank, not as a 0 the officer never gave.
                readonly property bool unset: modelData === undefined || modelData === null || modelData === ""
                readonly property real shown: Number(modelData) || 0
                width: 120 * sf
                from: 0
                to: 100000000
                decimals: 1
                step: 1
                enabled: root.isEditable
                value: shown
                displayValue: unset ? "" : shown.toFixed(decimals)
                onValueChanged: if (value !== shown) root.valueChanged(index, value)
            }
        }
    }
    ManUpdRemoveButton {
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: !root.isMandotary
        onClicked: { forceActiveFocus(); root.removeAttributeClicked() }
    }
}
