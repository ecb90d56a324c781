import QtQuick 2.15
import "qrc:/common/qml/Components"

// Editor of a text attribute: one line of at most 50 characters showing the first value.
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
    height: Math.max(field.height, 30 * sf)

    TextEditSelka {
        id: field
        objectName: "textValue"
        anchors { left: parent.left; right: remove.left; rightMargin: 5 * sf; verticalCenter: parent.verticalCenter }
        height: 30 * sf
        maximumLength: 50
        enabled: root.isEditable
        text: root.currData && root.currData.length > 0 && root.currData[0] !== undefined && root.currData[0] !== null
              ? String(root.currData[0]) : ""
        onTextEdited: root.valueChanged(0, text)
    }
    ManUpdRemoveButton {
        id: remove
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: !root.isMandotary
        onClicked: { forceActiveFocus(); root.removeAttributeClicked() }
    }
}
