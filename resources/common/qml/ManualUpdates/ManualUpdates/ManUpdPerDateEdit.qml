import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods

// Editor of a periodic-date attribute: each value ("CCYYMMDD", "--MMDD" or "--MM") in the operator's
// date pattern as far as it goes; the
// date button (also for an attribute without a value yet, as a new object's periodic start and
// end are) or a click on the row asks the page for its periodic-date picker.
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
                text: modelData === undefined || modelData === null ? ""
                      : Methods.periodicDateText(modelData, CommonModel.getDateFormat())
            }
        }
    }
    ButtonSelka {
        objectName: "periodicDateChoose"
        anchors {
            left: values.right; leftMargin: values.width > 0 ? 10 * sf : 0
            verticalCenter: parent.verticalCenter
        }
        width: 140 * sf
        height: 26 * sf
        enabled: root.isEditable
        text: root.currData && root.currData.length > 0 ? qsTr("Change date") : qsTr("Choose date")
        onClicked: root.clicked()
    }
}
