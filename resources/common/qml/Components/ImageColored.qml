import QtQuick 2.15
import QtGraphicalEffects 1.15

// An icon tinted with one colour: the overlay keeps each pixel's alpha and replaces its colour.
Item {
    id: root
    property alias source: image.source
    property color color: "black"
    property alias fillMode: image.fillMode
    property alias sourceSize: image.sourceSize
    property real imageMargins: 0
    readonly property alias status: image.status

    implicitWidth: natural.implicitWidth
    implicitHeight: natural.implicitHeight

    // The image at its own size, only for the implicit size.
    Image {
        id: natural
        source: image.source
        visible: false
    }
    Image {
        id: image
        anchors.fill: parent
        anchors.margins: root.imageMargins
        sourceSize.width: Math.max(1, width)
        sourceSize.height: Math.max(1, height)
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: image
        source: image
        color: root.color
    }
}
