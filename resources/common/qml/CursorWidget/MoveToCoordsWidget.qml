import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"

// The go-to panel: a position typed in one of three notations centres the main chart on it.
Rectangle {
    id: root
    property int formatIndex: 0
    readonly property real neededHeight: titleBar.height + content.implicitHeight + 30
    signal moved()
    visible: false
    color: styles.bottomWidget.colorBackground

    MouseArea { anchors.fill: parent; onWheel: wheel.accepted = true }

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 24
        color: styles.bottomWidget.colorBarBackground
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 5
            text: qsTr("Go to")
            font.family: fontBold.name
            font.pixelSize: 20
            color: styles.bottomWidget.colorTitleText
        }
        ZorazButtonSelka {
            objectName: "moveToCoordsClose"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            height: parent.height - 4
            text: "\u2715"
            onClicked: root.visible = false
        }
    }
    GridLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; margins: 5 }
        columns: 1
        LabelSelka { text: qsTr("Latitude: ") }
        LatitudeEdit { id: latitudeEdit; objectName: "moveToLatitude"; curFormatIndex: root.formatIndex; Layout.fillWidth: true }
        LabelSelka { text: qsTr("Longitude: ") }
        LongitudeEdit { id: longitudeEdit; objectName: "moveToLongitude"; curFormatIndex: root.formatIndex; Layout.fillWidth: true }
        Repeater {
            model: ["XXX°XX.XXX'", "XXX.XXXXX°", "XXX°XX'XX.XX''"]
            RowLayout {
                RadioButtonSelka {
                    checked: index === root.formatIndex
                    onClicked: root.formatIndex = index
                }
                LabelSelka { text: modelData }
            }
        }
        ButtonSelka {
            objectName: "moveToGo"
            Layout.fillWidth: true
            text: qsTr("Go")
            onClicked: {
                sceneFBO.setGeoCenter(latitudeEdit.getLatDouble(), longitudeEdit.getLonDouble())
                root.moved()
            }
        }
    }
}
