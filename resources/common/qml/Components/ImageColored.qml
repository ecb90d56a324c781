import QtQuick 2.15

// An icon tinted with one colour: each pixel keeps its alpha and takes the colour. The tint is drawn
// by this item itself from the picture's texture (three objects an icon, where an overlay effect
// made seven and rendered every icon once more off screen).
ShaderEffect {
    id: root
    property alias source: image.source
    property color color: "black"
    property alias fillMode: image.fillMode
    property alias sourceSize: image.sourceSize
    property real imageMargins: 0
    readonly property alias status: image.status

    implicitWidth: natural.implicitWidth
    implicitHeight: natural.implicitHeight

    // The picture and where it is painted in this item, as fractions of the item's size.
    readonly property Image picture: image
    readonly property rect area: width > 0 && height > 0
                                 ? Qt.rect((image.x + (image.width - image.paintedWidth) / 2) / width,
                                           (image.y + (image.height - image.paintedHeight) / 2) / height,
                                           image.paintedWidth / width, image.paintedHeight / height)
                                 : Qt.rect(0, 0, 1, 1)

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

    fragmentShader: "
        varying highp vec2 qt_TexCoord0;
        uniform highp float qt_Opacity;
        uniform lowp sampler2D picture;
        uniform highp vec4 area;
        uniform highp vec4 color;
        void main() {
            highp vec2 at = (qt_TexCoord0 - area.xy) / area.zw;
            highp vec4 pixelColor = any(lessThan(at, vec2(0.0))) || any(greaterThan(at, vec2(1.0)))
                                    ? vec4(0.0) : texture2D(picture, at);
            gl_FragColor = vec4(mix(pixelColor.rgb / max(pixelColor.a, 0.00390625),
                                    color.rgb / max(color.a, 0.00390625), color.a) * pixelColor.a,
                                pixelColor.a) * qt_Opacity;
        }"
}
