import QtQuick 2.15
import QtQuick.Controls 2.15

// Standard label with an optional tooltip.
Label {
    id: label
    property int tooltipId: -1
    readonly property alias hovered: hover.hovered

    height: 20 * sf
    font.family: fontBold.name
    font.bold: true
    font.pixelSize: 12 * sf
    verticalAlignment: Text.AlignVCenter
    color: styles.bottomWidget.colorText
    opacity: enabled ? 1.0 : 0.5

    HoverHandler { id: hover }
    TooltipSelka {
        tooltipId: label.tooltipId
        hovered: hover.hovered
    }
}
