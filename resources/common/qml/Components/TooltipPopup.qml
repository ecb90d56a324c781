import QtQuick 2.15
import QtQuick.Controls 2.15

// The popup of a TooltipSelka (`owner`), made the first time the owner's tooltip is to be shown.
// It takes no input: a press, a click or a hover where it shows goes to what lies under it (a
// tooltip that slid over the next button took the click meant for that button), and the owner's
// hover alone decides how long it shows.
Item {
    id: popup
    property Item owner: null
    readonly property alias toolTip: toolTip

    anchors.fill: parent

    ToolTip {
        id: toolTip
        text: popup.owner ? popup.owner.tooltipText : ""
        delay: Qt.styleHints.mousePressAndHoldInterval
        // Bound once made, so that the delay holds for the first showing as for the others.
        Component.onCompleted: {
            visible = Qt.binding(function() { return popup.owner !== null && popup.owner.shown })
            // The popup's own item is the background's parent; it contains no point of the window.
            background.parent.containmentMask = nowhere
        }
    }
    Item { id: nowhere }
}
