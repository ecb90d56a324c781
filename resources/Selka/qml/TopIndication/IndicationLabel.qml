import QtQuick 2.15
import "qrc:/common/qml/Components"

// A text indicator: full opacity while `on`, half otherwise; the label carries the tooltip.
IndicationBackGround {
    id: indicator
    property alias text: label.text
    property alias tooltipId: label.tooltipId
    property bool on: true
    property real textSize: 13 * sf

    target: label
    otherHover: label.hovered

    LabelSelka {
        id: label
        anchors.centerIn: parent
        height: implicitHeight
        opacity: indicator.on ? 1.0 : 0.5
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 0.9
        font.pixelSize: indicator.textSize
        color: styles.indicationWidget.colorSideIndicationText
    }
}
