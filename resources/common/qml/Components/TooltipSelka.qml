import QtQuick 2.15

// The tooltip of a component with a `tooltipId` (or a `text` of its own, for a control the tooltip
// texts do not name): shown while the pointer is over the owner, only when tooltips are enabled and
// the text is not empty. The popup itself is made the
// first time it is to be shown and kept from then on: a window holds many owners, most of which are
// never hovered, and a popup for each of them made the window slow to build.
Item {
    id: tip
    property int tooltipId: -1
    property string text: ""
    property bool hovered: false
    readonly property string tooltipText: text !== "" ? text
                                                      : (tooltipId < 0 ? "" : TooltipControllerObj.getAbbrevStr(tooltipId))
    // Only while the owner is shown: an owner hidden under the resting pointer (its page replaced,
    // its menu closed) still counts as hovered, since the pointer never left it.
    readonly property bool shown: hovered && visible && TooltipControllerObj.enabled && tooltipText !== ""
    // Null until the tooltip is first to be shown. A file of its own, read then: neither a loader
    // nor a component stands in each owner beforehand.
    readonly property Item popup: madePopup
    property Item madePopup: null

    anchors.fill: parent
    onShownChanged: {
        if (!shown || madePopup)
            return
        var component = Qt.createComponent("TooltipPopup.qml")
        madePopup = component.status === Component.Ready ? component.createObject(tip, { owner: tip }) : null
        if (!madePopup)
            console.warn("no tooltip: " + component.errorString())
    }
}
