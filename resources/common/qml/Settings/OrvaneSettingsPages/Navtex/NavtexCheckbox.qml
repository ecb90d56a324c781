import QtQuick 2.15
import "qrc:/common/qml/Components"

// One station of the filter page: its letter and a check box.
Row {
    id: root
    property string letter: ""
    property alias checked: box.checked
    signal clicked()

    spacing: 8 * sf
    LabelSelka {
        width: 16 * sf
        anchors.verticalCenter: parent.verticalCenter
        text: root.letter
        font.pixelSize: 14 * sf
    }
    CheckBoxSelka {
        id: box
        objectName: "station" + root.letter
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.clicked()
    }
}
