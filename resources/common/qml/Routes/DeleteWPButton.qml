import QtQuick 2.15

// The round button that deletes the waypoint or event mark the route editing state offers on the
// chart; its picture follows the window's palette.
Item {
    id: root
    // Across, in pixels.
    property real size: 70
    // The window's palette: 0 day, 1 dusk, anything else night.
    property int palette: 0
    readonly property string paletteFolder: palette === 0 ? "Day" : (palette === 1 ? "Dusk" : "Night")
    // True while the button is held down.
    readonly property bool down: area.pressed
    signal clicked()

    width: size
    height: size

    Image {
        id: picture
        objectName: "deleteWPButtonImage"
        anchors.fill: parent
        sourceSize.width: width
        sourceSize.height: height
        source: "qrc:/common/images/Routes/" + root.paletteFolder + "/deleteWPButton.png"
        opacity: root.down ? 0.7 : 1.0
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
