import QtQuick 2.15
import "qrc:/common/qml/Components"

// Zoom button of the overview chart. It clicks when the pointer is released after a press on it,
// wherever the release happens. A minus icon is drawn as a thin bar.
Rectangle {
    id: root
    property alias source: icon.source
    property bool isMinus: false
    readonly property alias down: area.pressed
    signal clicked()

    width: 40 * sf
    height: 40 * sf
    color: down ? styles.naviWidget.colorTextMain : styles.naviWidget.colorBackground

    ImageColored {
        id: icon
        anchors.centerIn: parent
        width: parent.width - 10 * sf
        height: root.isMinus ? 5 * sf : parent.height - 10 * sf
        fillMode: root.isMinus ? Image.Stretch : Image.PreserveAspectFit
        color: styles.menuWidget.colorFirstLevelContent
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onReleased: root.clicked()
    }
}
