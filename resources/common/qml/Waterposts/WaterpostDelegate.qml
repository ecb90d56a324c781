import QtQuick 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/js/OutsideText.js" as OutsideText

// One row of the post list: the selected row in the selection colour, the activated row in the
// activated colours with a "•" before its name.
Rectangle {
    id: row
    property string name: ""
    property bool selected: false
    property bool activated: false
    property color activatedText: "#1C2A29"
    property color activatedBackground: "#91F1E4"
    signal selectRequested()
    signal activateRequested()

    height: 25 * sf
    color: activated ? activatedBackground : (selected ? styles.controls.colorComboboxRowHighlighted : "transparent")

    LabelSelka {
        objectName: "labelPostName"
        anchors { left: parent.left; right: parent.right; leftMargin: 6 * sf; verticalCenter: parent.verticalCenter }
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: (row.activated ? "\u2022 " : "") + OutsideText.shown(row.name)
        color: row.activated ? row.activatedText : styles.controls.colorText
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.selectRequested()
        onDoubleClicked: row.activateRequested()
    }
}
