import QtQuick 2.15
import QtQuick.Controls 2.15

// The tooltip of a component with a `tooltipId`: shown while the pointer is over the owner, only when
// tooltips are enabled and the text for that identifier is not empty.
ToolTip {
    id: tip
    property int tooltipId: -1
    property bool hovered: false
    readonly property string tooltipText: tooltipId < 0 ? "" : TooltipControllerObj.getAbbrevStr(tooltipId)
    text: tooltipText
    visible: hovered && TooltipControllerObj.enabled && tooltipText !== ""
    delay: Qt.styleHints.mousePressAndHoldInterval
}
