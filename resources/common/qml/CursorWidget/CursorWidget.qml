import QtQuick 2.15
import "qrc:/common/qml/Components"

// Where the pointer is on the chart: position, and bearing and distance from own ship, with the
// Wi-Fi and battery indicators at the right. A click on the position opens the go-to panel. Where
// position and bearing do not fit side by side, the bearing and distance go under the position and
// the bar is twice as high (`implicitHeight`).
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
    property real lineHeight: 17
    readonly property bool stacked: width < 260 * sf
    implicitHeight: lineHeight * (stacked ? 4 : 2)
    height: implicitHeight
    color: styles.cursorWidget.colorBackground
    readonly property string bearingText: helpMethods.toCourseFormat(peleng)
    // NaN while own ship's position is lost: no bearing or distance from her.
    readonly property bool distanceKnown: isFinite(distance)
    readonly property string distanceText: distanceKnown ? helpMethods.checkDistanceRead(distance).toFixed(1) : qsTr("N/D")

    // One half-line of the bar, with the tooltip of its abbreviation when it has one.
    component Line: Text {
        property int tooltipId: -1
        width: parent.width
        height: root.lineHeight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.family: fontDroid.name
        font.pixelSize: root.lineHeight * 0.75
        // A long distance in a narrow column takes a smaller type rather than an ellipsis.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        color: styles.cursorWidget.colorText
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: parent.tooltipId >= 0
            acceptedButtons: Qt.NoButton
        }
        TooltipSelka {
            tooltipId: typeof TooltipControllerObj !== "undefined" ? parent.tooltipId : -1
            hovered: hover.containsMouse
        }
    }

    Item {
        id: positionHalf
        objectName: "cursorPosition"
        width: root.stacked ? root.width : root.width / 2
        height: root.lineHeight * 2
        Column {
            anchors.fill: parent
            anchors.leftMargin: 2
            anchors.rightMargin: location.width
            Line {
                objectName: "cursorLat"
                text: "\u00a0" + root.lat
            }
            Line {
                objectName: "cursorLon"
                text: root.lon
            }
        }
        ImageColored {
            id: location
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: root.lineHeight * 1.2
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
        anchors.left: root.stacked ? root.left : positionHalf.right
        anchors.leftMargin: 2
        anchors.right: indicators.left
        y: root.stacked ? positionHalf.height : 0
        // Tooltip abbreviations BRG (3) and DIST (11).
        Line {
            objectName: "cursorBearing"
            tooltipId: 3
            textFormat: Text.StyledText
            text: "<small>" + qsTr("BRG") + " </small>" + root.bearingText
        }
        Line {
            objectName: "cursorDistance"
            tooltipId: 11
            textFormat: Text.StyledText
            text: "<small>" + qsTr("DIST") + " </small>" + root.distanceText
                  + (root.distanceKnown ? "<small> " + helpMethods.unitDistanceLabel() + "</small>" : "")
        }
    }
    CursorIndicators {
        id: indicators
        anchors { bottom: parent.bottom; right: parent.right }
        height: root.lineHeight * 2
        width: 50
    }
}
