import QtQuick 2.15
import "qrc:/common/qml/Components"

// Editor of a periodic-date attribute: each value as it is ("CCYYMMDD", "--MMDD" or "--MM"); a
// click asks the page for its periodic-date picker.
Item {
    id: root
    signal removeValueClicked(var index)
    signal addNewValueClicked()
    signal valueChanged(var index, var newValue)
    signal clicked()
    property var currData: []
    property bool isEditable: true
    property bool isListed: false
    property var availableData: ({})

    width: parent ? parent.width : 0
    height: Math.max(values.height, 30 * sf)

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
    Column {
        id: values
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        Repeater {
            model: root.currData
            LabelSelka {
                objectName: "periodicDateValue"
                height: 30 * sf
                text: modelData === undefined || modelData === null ? "" : String(modelData)
            }
        }
    }
}
