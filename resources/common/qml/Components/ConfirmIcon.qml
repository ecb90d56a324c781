import QtQuick 2.15

// Success or failure mark.
Rectangle {
    id: root
    property bool confirmed: false
    property int palette: sdkView.palette
    readonly property string paletteFolder: palette === 1 ? "Dusk" : (palette === 2 ? "Night" : "Day")

    width: 20
    height: 20
    color: "transparent"

    Image {
        anchors.fill: parent
        sourceSize.width: width
        sourceSize.height: height
        source: "qrc:/common/images/Settings/" + root.paletteFolder + "/"
                + (root.confirmed ? "confirmed.png" : "error.png")
    }
}
