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
    // Panel text, except on a surface that declares its own text colour (a dialog's dark
    // background): the nearest such surface decides.
    color: {
        for (var surface = label.parent; surface; surface = surface.parent) {
            if (surface.surfaceTextColor !== undefined)
                return surface.surfaceTextColor
        }
        return styles.bottomWidget.colorText
    }
    opacity: enabled ? 1.0 : 0.5

    HoverHandler { id: hover }
    TooltipSelka {
        tooltipId: label.tooltipId
        hovered: hover.hovered
    }
}
