import QtQuick 2.15
import QtQuick.Controls 2.15

// The tooltip of a component with a `tooltipId`: shown while the pointer is over the owner, only when
// tooltips are enabled and the text for that identifier is not empty. The popup itself is made the
// first time it is to be shown and kept from then on: a window holds many owners, most of which are
// never hovered, and a popup for each of them made the window slow to build.
Item {
    id: tip
    property int tooltipId: -1
    property bool hovered: false
    readonly property string tooltipText: tooltipId < 0 ? "" : TooltipControllerObj.getAbbrevStr(tooltipId)
    readonly property bool shown: hovered && TooltipControllerObj.enabled && tooltipText !== ""
    readonly property alias popup: popupLoader.item

    anchors.fill: parent
    onShownChanged: if (shown) popupLoader.active = true

    Loader {
        id: popupLoader
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            readonly property alias toolTip: toolTip
            ToolTip {
                id: toolTip
                text: tip.tooltipText
                delay: Qt.styleHints.mousePressAndHoldInterval
                // Bound once made, so that the delay holds for the first showing as for the others.
                Component.onCompleted: visible = Qt.binding(function() { return tip.shown })
            }
        }
    }
}
