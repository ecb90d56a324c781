import QtQuick 2.15
import "qrc:/Selka/js/Scales.js" as Scales

// The scale of the overview chart, in a translucent box.
Rectangle {
    property real scale: 0
    width: 150 * sf
    height: 30 * sf
    color: styles.labelOverviewScale.colorBackground
    border.width: 1
    border.color: styles.labelOverviewScale.colorText
    Text {
        objectName: "overviewScaleText"
        anchors.centerIn: parent
        width: parent.width - 8 * sf
        horizontalAlignment: Text.AlignHCenter
        text: Scales.scaleText(parent.scale)
        font.family: "Arial"
        font.pointSize: 14 * sf
        // A large denominator in a narrow column shrinks rather than run out of the box.
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 8
        color: styles.labelOverviewScale.colorText
    }
}
