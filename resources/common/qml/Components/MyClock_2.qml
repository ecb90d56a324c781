import QtQuick 2.15

// Clock panel with one dial and a header "HH:mm" whose digits choose the face shown.
Rectangle {
    id: root
    property alias hours: dial.hours
    property alias minutes: dial.minutes
    readonly property alias dial: dial
    readonly property string timeString: (dial.hours < 10 ? "0" : "") + dial.hours + ":" + (dial.minutes < 10 ? "0" : "") + dial.minutes

    function setTime(hour, mins) { dial.setTime(hour, mins) }

    color: styles.calendarWidget.colorBottomMenuBackground

    Row {
        id: header
        anchors.horizontalCenter: parent.horizontalCenter
        Text {
            text: (dial.hours < 10 ? "0" : "") + dial.hours
            font.pixelSize: 50
            color: dial.isHours ? "white" : "grey"
            MouseArea { anchors.fill: parent; onClicked: dial.isHours = 1 }
        }
        Text { text: ":"; font.pixelSize: 50; color: "grey" }
        Text {
            text: (dial.minutes < 10 ? "0" : "") + dial.minutes
            font.pixelSize: 50
            color: dial.isHours ? "grey" : "white"
            MouseArea { anchors.fill: parent; onClicked: dial.isHours = 0 }
        }
    }
    Clockface {
        id: dial
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: height
    }
}
