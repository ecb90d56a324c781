import QtQuick 2.15
import "qrc:/common/qml/Components"

// Where the pointer is on the chart: position, and bearing and distance from own ship. A click on
// the position opens the go-to panel.
Rectangle {
    id: root
    property string lat: "00°00.000"
    property string lon: "000°00.000"
    property real peleng: 0
    property real distance: 0
    property alias wifiExist: indicators.wifiExist
    property alias wifiEnabled: indicators.wifiEnabled
    property alias isWifiConnected: indicators.isWifiConnected
    property alias wifiInfo: indicators.wifiInfo
    signal coordsClicked()
    height: 35
    color: styles.cursorWidget.colorBackground
    readonly property real lineHeight: height / 2
    readonly property string bearingText: helpMethods.toCourseFormat(peleng)
    readonly property string distanceText: helpMethods.checkDistanceRead(distance).toFixed(1)

    Item {
        id: positionHalf
        objectName: "cursorPosition"
        width: root.width / 2
        height: root.height
        Column {
            anchors.fill: parent
            anchors.leftMargin: 2
            anchors.rightMargin: location.width
            Text {
                objectName: "cursorLat"
                width: parent.width
                height: root.lineHeight
                text: "\u00a0" + root.lat
                elide: Text.ElideRight
                font.family: fontDroid.name
                font.pixelSize: root.lineHeight * 0.8
                color: styles.cursorWidget.colorText
            }
            Text {
                objectName: "cursorLon"
                width: parent.width
                height: root.lineHeight
                text: root.lon
                elide: Text.ElideRight
                font.family: fontDroid.name
                font.pixelSize: root.lineHeight * 0.8
                color: styles.cursorWidget.colorText
            }
        }
        ImageColored {
            id: location
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: root.height * 0.6
            width: height
            source: "qrc:/common/icons/Common/Location.svg"
            color: styles.cursorWidget.colorContent
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.coordsClicked()
        }
    }
    Column {
        anchors.left: positionHalf.right
        anchors.leftMargin: 2
        anchors.right: indicators.left
        Text {
            objectName: "cursorBearing"
            width: parent.width
            height: root.lineHeight
            textFormat: Text.StyledText
            text: "<small>" + qsTr("BRG") + " </small>" + root.bearingText
            elide: Text.ElideRight
            font.family: fontDroid.name
            font.pixelSize: root.lineHeight * 0.8
            color: styles.cursorWidget.colorText
        }
        Text {
            objectName: "cursorDistance"
            width: parent.width
            height: root.lineHeight
            textFormat: Text.StyledText
            text: "<small>" + qsTr("DIST") + " </small>" + root.distanceText + "<small> " + helpMethods.unitDistanceLabel() + "</small>"
            elide: Text.ElideRight
            font.family: fontDroid.name
            font.pixelSize: root.lineHeight * 0.8
            color: styles.cursorWidget.colorText
        }
    }
    CursorIndicators {
        id: indicators
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: 50
    }
}
