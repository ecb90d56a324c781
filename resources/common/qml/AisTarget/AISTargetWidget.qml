import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/common/qml/Components"

// The AIS page of the side panel: the selected AIS target's page by its kind of station, read once
// a second, and the rendezvous page. Without an AIS target selected it says so. The page draws its
// own background, the one its text colours are made for.
Item {
    id: widget
    objectName: "aisTargetWidget"
    anchors.fill: parent

    readonly property var model: typeof AisModel !== "undefined" ? AisModel : null
    readonly property var targets: typeof Targets !== "undefined" ? Targets : null
    property bool aisTargetSelected: targets ? targets.isTargetSelected() === 0 : false
    readonly property int rendezvousPage: 4

    // The page of a kind of station: vessel, base station, SAR aircraft, aid to navigation.
    function pageOf(type) {
        switch (type) {
        case 4: return 1
        case 5: return 2
        case 7:
        case 8: return 3
        default: return 0
        }
    }
    function choosePage() {
        pages.currentIndex = pageOf(model ? model.getSelectedTargetType() : -1)
        refresh()
    }
    function refresh() {
        var page = pages.children[pages.currentIndex]
        if (page && page.updateData)
            page.updateData()
    }

    Connections {
        target: widget.targets
        ignoreUnknownSignals: true
        function onTargetSelected(type, foid) {
            widget.aisTargetSelected = type === 0
            if (widget.aisTargetSelected)
                widget.choosePage()
        }
    }
    Component.onCompleted: if (aisTargetSelected) choosePage()

    Timer {
        interval: 1000
        repeat: true
        running: widget.aisTargetSelected && pages.currentIndex !== widget.rendezvousPage
        onTriggered: widget.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: styles.aisTargetWidget.colorBackground
    }

    StackLayout {
        id: pages
        anchors.fill: parent
        visible: widget.aisTargetSelected
        AisVesselInfo { onRendezvousRequested: pages.currentIndex = widget.rendezvousPage }
        AisBaseStationInfo {}
        AisSARInfo {}
        AisAtoNInfo {}
        AisRendezvousInfo { onBack: widget.choosePage() }
    }

    LabelSelka {
        objectName: "aisNoTarget"
        anchors.centerIn: parent
        visible: !widget.aisTargetSelected
        text: qsTr("No target selected")
        color: styles.aisTargetWidget.colorHeadText
        font.pixelSize: 16 * sf
    }
}
