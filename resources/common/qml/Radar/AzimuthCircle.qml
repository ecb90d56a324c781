import QtQuick 2.15

// The azimuth scale of radar mode over the main chart scene.
Item {
    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.8
        height: width
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: 1
        antialiasing: true
    }
}
