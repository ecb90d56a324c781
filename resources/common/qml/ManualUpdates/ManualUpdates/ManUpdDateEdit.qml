import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods

// Editor of a date attribute: each value "CCYYMMDD" shown in the operator's date pattern, anything
// else empty;
// the date button (also for an attribute without a date yet) or a click on the row asks the page
// for its calendar.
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

    function shownDate(value) {
        var text = value === undefined || value === null ? "" : String(value)
        return text.length === 8 ? Methods.convertedDate(text, "yyyyMMdd", CommonModel.getDateFormat()) : ""
    }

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
            LabelSelka { objectName: "dateValue"; height: 30 * sf; text: root.shownDate(modelData) }
        }
    }
    ButtonSelka {
        id: choose
        objectName: "dateChoose"
        anchors {
            left: values.right; leftMargin: values.width > 0 ? 10 * sf : 0
            verticalCenter: parent.verticalCenter
        }
        width: 140 * sf
        height: 26 * sf
        enabled: root.isEditable
        text: root.currData && root.currData.length > 0 && root.shownDate(root.currData[0]) !== ""
              ? qsTr("Change date") : qsTr("Choose date")
        onClicked: root.clicked()
    }
    ManUpdRemoveButton {
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: !root.isMandotary
        onClicked: { forceActiveFocus(); root.removeAttributeClicked() }
    }
}
