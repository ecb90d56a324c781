import QtQuick 2.15
import "qrc:/common/qml/Components"

// An image indicator: full opacity while `on`, half otherwise; the tooltip shows while the frame
// is hovered. A `tinted` image is a single-colour icon drawn in the indication text colour.
IndicationBackGround {
    id: indicator
    property url source
    property int tooltipId: -1
    property bool on: true
    property bool tinted: false
    property real imageWidth: 24 * sf
    property real imageHeight: 24 * sf

    target: content

    Item {
        id: content
        anchors.centerIn: parent
        width: indicator.imageWidth
        height: indicator.imageHeight
        opacity: indicator.on ? 1.0 : 0.5
        Image {
            objectName: "indicatorImage"
            anchors.fill: parent
            visible: !indicator.tinted
            source: indicator.tinted ? "" : indicator.source
            sourceSize.width: Math.max(1, width)
            sourceSize.height: Math.max(1, height)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        ImageColored {
            anchors.fill: parent
            visible: indicator.tinted
            source: indicator.tinted ? indicator.source : ""
            color: styles.indicationWidget.colorSideIndicationText
        }
    }
    TooltipSelka {
        tooltipId: indicator.tooltipId
        hovered: indicator.hovered
    }
}
