import QtQuick 2.15

// Clock panel with one dial with seconds and a header "HH:mm:ss" whose digits choose the face shown.
Rectangle {
    id: root
    property alias hours: dial.hours
    property alias minutes: dial.minutes
    property alias seconds: dial.seconds
    readonly property alias dial: dial
    readonly property string startTimeString: two(dial.hours) + ":" + two(dial.minutes) + ":" + two(dial.seconds)

    function two(number) { return (number < 10 ? "0" : "") + number }
    function setStartTime(hour, min, sec) { dial.setTime(hour, min, sec) }
    function clear(isStart) { dial.clear(isStart) }

    color: styles.calendarWidget.colorBottomMenuBackground

    Row {
        id: header
        anchors.horizontalCenter: parent.horizontalCenter
        Repeater {
            model: 3
            delegate: Row {
                Text {
                    visible: index > 0
                    text: ":"
                    font.pixelSize: 50
                    color: "grey"
                }
                Text {
                    objectName: "digits" + index
                    text: root.two(index === 0 ? dial.hours : (index === 1 ? dial.minutes : dial.seconds))
                    font.pixelSize: 50
                    color: dial.timeState === index ? "white" : "grey"
                    MouseArea { anchors.fill: parent; onClicked: dial.timeState = index }
                }
            }
        }
    }
    ClockfaceSeconds {
        id: dial
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: height
    }
}
